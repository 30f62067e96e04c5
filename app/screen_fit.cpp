#include "screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>
#include <QList>
#include <QPlainTextEdit>
#include <QWidget>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <algorithm>
#include <cmath>

#include "ui/window_frame.h"

namespace buyqv8 {

double FitScale(QSize window, QMargins frame, QSize available, double desired) {
  const QSize framed = window.grownBy(frame);
  const auto fits = [&](double scale) {
    // Qt rounds device sizes up at most by one pixel.
    return std::ceil(framed.width() * scale) <= available.width() &&
           std::ceil(framed.height() * scale) <= available.height();
  };
  if (fits(desired)) return desired;
  const double largest = std::min(static_cast<double>(available.width()) / framed.width(),
                                  static_cast<double>(available.height()) / framed.height());
  // Above 1 Qt scales, and at arbitrary fractions (1.3, say) its frames lose
  // a border line to rounding; quarters draw cleanly. Below 1 the layout
  // shrinks its own whole-pixel geometry, so any hundredth will do.
  const double step = largest >= 1 ? 4 : 100;
  return std::max(kSmallestScale, std::floor(largest * step) / step);
}

void PreferWholeScaleFactors() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // Qt would make up the difference between the desktop's 150 % and the
  // factor 2 by drawing the style's parts (check marks, frames) at 72 dots
  // per inch; the layout is in pixels, so everything scales alike. Only an
  // environment variable sets this; the user's own setting wins.
  if (!qEnvironmentVariableIsSet("QT_DPI_ADJUSTMENT_POLICY")) qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
}

void ZoomLayout(QWidget& window, double zoom) {
  const auto scaled = [zoom](int pixels) { return static_cast<int>(std::lround(pixels * zoom)); };
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pixelSize() > 0) {
      QFont font = widget->font();
      const int pixels = font.pixelSize();
      // Rounded down: text never outgrows its control.
      font.setPixelSize(static_cast<int>(pixels * zoom));
      // Tab stops shrink with the text, so that columns stay as they were.
      if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        const double ratio = static_cast<double>(font.pixelSize()) / pixels;
        QTextOption option = edit->document()->defaultTextOption();
        QList<QTextOption::Tab> tabs = option.tabs();
        for (QTextOption::Tab& tab : tabs) tab.position *= ratio;
        option.setTabs(tabs);
        option.setTabStopDistance(option.tabStopDistance() * ratio);
        edit->document()->setDefaultTextOption(option);
      }
      widget->setFont(font);
    }
    if (widget == &window) continue;
    const QRect g = widget->geometry();
    widget->setGeometry(QRect(QPoint(scaled(g.left()), scaled(g.top())),
                              QPoint(scaled(g.left() + g.width()) - 1, scaled(g.top() + g.height()) - 1)));
  }
  window.setFixedSize(scaled(window.width()), scaled(window.height()));
}

void FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const double desired = screen->devicePixelRatio();
  const QSize available = (QSizeF(screen->availableGeometry().size()) * desired).toSize();
  const double scale = FitScale(window.size(), kFrameAllowance, available, desired);
  if (scale == desired) return;

  // Qt 6.4 paints widgets wrongly at factors below 1 (parts of the window
  // stay blank), so Qt scales down to 1 at most and the rest is done by
  // shrinking the layout's geometry and fonts.
  const double qtScale = std::min(desired, std::max(scale, 1.0));
  if (qtScale != desired) {
    // Qt has no public call to change its scale once the application object
    // exists. Its global factor (what QT_SCALE_FACTOR sets) multiplies every
    // screen's factor; it must change before any native window exists, which
    // the window has not yet.
    const double global = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
    QHighDpiScaling::setGlobalFactor(global * qtScale / desired);
  }
  if (scale < qtScale) ZoomLayout(window, scale / qtScale);
}

}  // namespace buyqv8
