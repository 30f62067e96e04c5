// The window's colours: the desktop's own, light or dark, with the button
// face as the window's background, as the layout was drawn, disabled
// captions dark enough to read, and the outlines of the choices and of the
// focus that a user has to see.
#pragma once

#include <QColor>
#include <QPalette>

class QStyle;

namespace buyqv8 {

// A disabled caption keeps at least this contrast against the window: a
// little above 3 : 1, the least that small text stays legible at, since the
// anti-aliased strokes of 12-pixel glyphs come out lighter than their
// colour. Enabled captions keep the desktop's colour, which has far more.
inline constexpr double kDisabledCaptionContrast = 3.5;

// What a user must see of a control other than text (an unchecked radio
// button or check box, the focus) keeps at least this contrast against the
// window, as WCAG 2 asks of user interface components.
inline constexpr double kOutlineContrast = 3.0;

// A disabled choice's indicator keeps at least this contrast against the
// window: less than an enabled one's, so that it reads as not to be taken,
// but in sight.
inline constexpr double kDisabledOutlineContrast = 2.0;

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

QPalette WindowPalette(const QPalette& desktop);

// The palette for the window's radio buttons and check boxes: the window's,
// except where the style draws their indicators' outlines too faint against
// the window. The style derives the outlines from the Window colour, which
// these buttons do not fill, and a focused one's from the Highlight colour;
// each moves towards the text colour until what the style draws keeps
// kOutlineContrast, a disabled one's kDisabledOutlineContrast.
QPalette ChoicePalette(const QPalette& window, const QStyle& style);

// The colour of the focus frame round the result boxes and the button: the
// desktop's highlight, or nearer the text colour where that is too faint.
QColor FocusFrameColor(const QPalette& window);

}  // namespace buyqv8
