#include "scale_factor.h"

#include <QGuiApplication>
#include <cstdio>

#include "app/terminal_language.h"
#include "app/terminal_text.h"
#include "buyqv8_config.h"

namespace buyqv8 {

namespace {

class ScaleFactorTexts {
  BUYQV8_TERMINAL_TR_FUNCTIONS(ScaleFactor)
};

}  // namespace

ScaleFactor ReadScaleFactor(const QByteArray& value) {
  if (value.isEmpty()) return {};
  // Parsed as Qt parses it.
  bool ok = false;
  const double factor = value.toDouble(&ok);
  if (ok && factor > 0 && factor <= kLargestScaleFactor) return {factor, std::nullopt};
  // Both at once, so that a "%2" in the value stays as it is.
  return {1, QStringLiteral(BUYQV8_NAME ": ") +
                 ScaleFactorTexts::tr("QT_SCALE_FACTOR is %1, not a number above zero and at most %2")
                     .arg(QuotedForTerminal(value), QString::number(kLargestScaleFactor))};
}

ScaleSetUp SetUpScale() {
  const ScaleFactor scale = ReadScaleFactor(qgetenv("QT_SCALE_FACTOR"));
  if (scale.refusal) {
    std::fprintf(stderr, "%s\n", scale.refusal->toLocal8Bit().constData());
    return {1, 1};
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // Qt would make up the difference between the desktop's 150 % and the
  // factor 2 by drawing the style's parts (check marks, frames) at 72 dots
  // per inch; the layout is in pixels, so everything scales alike. Only an
  // environment variable sets this; the user's own setting wins.
  if (!qEnvironmentVariableIsSet("QT_DPI_ADJUSTMENT_POLICY")) qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
  if (scale.factor >= 1) return {};
  // Qt 6.4 paints widgets wrongly at factors below 1 (most controls stay
  // blank): Qt stays at 1 and the window shrinks its own layout instead.
  qunsetenv("QT_SCALE_FACTOR");
  return {scale.factor, std::nullopt};
}

}  // namespace buyqv8
