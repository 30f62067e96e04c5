#include "ui/window_palette.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <array>
#include <cmath>

namespace buyqv8 {
namespace {

// The relative luminance of an 8-bit colour as WCAG 2 defines it, its
// channels linearised by table: it runs for every pixel of an indicator.
double RelativeLuminance(QRgb pixel) {
  static const std::array<double, 256> linear = [] {
    std::array<double, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
      const double c = double(i) / 255;
      table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  return 0.2126 * linear[qRed(pixel)] + 0.7152 * linear[qGreen(pixel)] + 0.0722 * linear[qBlue(pixel)];
}

double Contrast(double luminanceA, double luminanceB) {
  return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

QColor Mix(const QColor& from, const QColor& to, double t) {
  const auto channel = [t](float a, float b) { return a + (b - a) * t; };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()));
}

// `wanted` where it keeps `contrast` against the background; otherwise the
// first step from the background towards `fallback` that does. Where even
// `fallback` falls short, that colour.
QColor Readable(const QColor& wanted, const QColor& fallback, const QColor& background, double contrast) {
  if (ContrastRatio(wanted, background) >= contrast) return wanted;
  constexpr int kSteps = 64;
  for (int i = 1; i < kSteps; ++i) {
    const QColor mixed = Mix(background, fallback, double(i) / kSteps);
    if (ContrastRatio(mixed, background) >= contrast) return mixed;
  }
  return fallback;
}

// The strongest contrast against the background of the pixels in one column
// range of an image: that of the darkest or the lightest.
double StrongestContrast(const QImage& image, int left, int right, const QColor& background) {
  const double behind = RelativeLuminance(background.rgb());
  double darkest = behind, lightest = behind;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = left; x < right; ++x) {
      const double luminance = RelativeLuminance(line[x]);
      darkest = std::min(darkest, luminance);
      lightest = std::max(lightest, luminance);
    }
  }
  return std::max(Contrast(behind, darkest), Contrast(behind, lightest));
}

// The weaker of the contrasts that a radio button's and a check box's
// unchecked indicators, as the style draws them with `palette` in `state`,
// keep against the window's background: each its strongest pixel, which is
// its outline.
double IndicatorContrast(const QStyle& style, const QPalette& palette, const QColor& background,
                         QStyle::State state) {
  const QSize radio(style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth),
                    style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
  const QSize check(style.pixelMetric(QStyle::PM_IndicatorWidth), style.pixelMetric(QStyle::PM_IndicatorHeight));
  QImage image(radio.width() + check.width(), std::max(radio.height(), check.height()), QImage::Format_RGB32);
  image.fill(background);
  QStyleOptionButton option;
  option.palette = palette;
  option.palette.setCurrentColorGroup(state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled);
  option.state = state | QStyle::State_Off;
  {
    QPainter painter(&image);
    option.rect = QRect(QPoint(0, 0), radio);
    style.drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter);
    option.rect = QRect(QPoint(radio.width(), 0), check);
    style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
  }
  return std::min(StrongestContrast(image, 0, radio.width(), background),
                  StrongestContrast(image, radio.width(), image.width(), background));
}

// `palette` with `role` of `groups` moved from its own colour towards
// `towards` by the least step (of 1/16 of the way) at which the indicators
// drawn in `state` keep `contrast` against `background`; as it is where they
// do already. The style derives its outlines from that colour; it darkens
// (or lightens) them steadily on the way, so the way is halved a few times,
// each step drawn by the style.
QPalette Strengthened(const QPalette& palette, const QStyle& style, const QColor& background, QStyle::State state,
                      double contrast, QPalette::ColorRole role, std::initializer_list<QPalette::ColorGroup> groups,
                      const QColor& towards) {
  if (IndicatorContrast(style, palette, background, state) >= contrast) return palette;
  const QColor from = palette.color(*groups.begin(), role);
  const auto with = [&](double way) {
    QPalette moved = palette;
    for (const QPalette::ColorGroup group : groups) moved.setColor(group, role, Mix(from, towards, way));
    return moved;
  };
  double enough = 1, tooLittle = 0;
  for (int i = 0; i < 4; ++i) {
    const double middle = (enough + tooLittle) / 2;
    if (IndicatorContrast(style, with(middle), background, state) >= contrast)
      enough = middle;
    else
      tooLittle = middle;
  }
  return with(enough);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  return Contrast(RelativeLuminance(a.rgb()), RelativeLuminance(b.rgb()));
}

QPalette WindowPalette(const QPalette& desktop) {
  QPalette palette = desktop;
  const QColor face = desktop.color(QPalette::Active, QPalette::Button);
  palette.setColor(QPalette::Window, face);
  // Captions of radio buttons, check boxes and group boxes are drawn in
  // WindowText on the window, a push button's in ButtonText on its face.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role,
                     Readable(desktop.color(QPalette::Disabled, role), desktop.color(QPalette::Active, role), face,
                              kDisabledCaptionContrast));
  }
  return palette;
}

QPalette ChoicePalette(const QPalette& window, const QStyle& style) {
  const QColor background = window.color(QPalette::Active, QPalette::Window);
  const QColor text = window.color(QPalette::Active, QPalette::WindowText);
  // These buttons do not fill their background, so their Window colour
  // serves the outlines alone: unchecked, and disabled.
  QPalette palette = Strengthened(window, style, background, QStyle::State_Enabled, kOutlineContrast,
                                  QPalette::Window, {QPalette::Active, QPalette::Inactive}, text);
  palette = Strengthened(palette, style, background, QStyle::State_None, kDisabledOutlineContrast, QPalette::Window,
                         {QPalette::Disabled}, text);
  // A focused indicator's outline comes from the Highlight colour.
  return Strengthened(palette, style, background,
                      QStyle::State_Enabled | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
                      kOutlineContrast, QPalette::Highlight, {QPalette::Active, QPalette::Inactive}, text);
}

QColor FocusFrameColor(const QPalette& window) {
  return Readable(window.color(QPalette::Active, QPalette::Highlight),
                  window.color(QPalette::Active, QPalette::WindowText), window.color(QPalette::Active, QPalette::Window),
                  kOutlineContrast);
}

}  // namespace buyqv8
