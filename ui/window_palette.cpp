#include "ui/window_palette.h"

#include <algorithm>
#include <cmath>

namespace buyqv8 {
namespace {

double RelativeLuminance(const QColor& color) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor rgb = color.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double t) {
  const auto channel = [t](float a, float b) { return a + (b - a) * t; };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()));
}

// The desktop's disabled colour where it is readable; otherwise the first
// step from the background towards the enabled colour that is. Where even
// the enabled colour falls short, that colour.
QColor ReadableDisabled(const QColor& disabled, const QColor& enabled, const QColor& background) {
  if (ContrastRatio(disabled, background) >= kDisabledCaptionContrast) return disabled;
  constexpr int kSteps = 64;
  for (int i = 1; i < kSteps; ++i) {
    const QColor mixed = Mix(background, enabled, double(i) / kSteps);
    if (ContrastRatio(mixed, background) >= kDisabledCaptionContrast) return mixed;
  }
  return enabled;
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WindowPalette(const QPalette& desktop) {
  QPalette palette = desktop;
  const QColor face = desktop.color(QPalette::Active, QPalette::Button);
  palette.setColor(QPalette::Window, face);
  // Captions of radio buttons, check boxes and group boxes are drawn in
  // WindowText on the window, a push button's in ButtonText on its face.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role,
                     ReadableDisabled(desktop.color(QPalette::Disabled, role),
                                      desktop.color(QPalette::Active, role), face));
  }
  return palette;
}

}  // namespace buyqv8
