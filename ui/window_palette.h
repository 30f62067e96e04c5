// The window's colours: the desktop's own, light or dark, with the button
// face as the window's background, as the layout was drawn, and disabled
// captions dark enough to read.
#pragma once

#include <QColor>
#include <QPalette>

namespace buyqv8 {

// A disabled caption keeps at least this contrast against the window: a
// little above 3 : 1, the least that small text stays legible at, since the
// anti-aliased strokes of 12-pixel glyphs come out lighter than their
// colour. Enabled captions keep the desktop's colour, which has far more.
inline constexpr double kDisabledCaptionContrast = 3.5;

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

QPalette WindowPalette(const QPalette& desktop);

}  // namespace buyqv8
