// The scale the window is drawn at. The layout is fixed in pixels, so whole
// scale factors are preferred (1.5 becomes 2, 1.25 becomes 1); where the
// window with its frame does not fit into the screen's available area at
// that scale, it is drawn at the largest scale that fits: by Qt down to a
// factor of 1, below that by shrinking the layout at run time (the stored
// layout does not change).
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace buyqv8 {

// The smallest scale FitScale gives, however small the screen.
inline constexpr double kSmallestScale = 0.5;

// The scale for a window of `window` pixels with `frame` around it (both at
// scale 1) on an available area of `available` device pixels: `desired` (the
// desktop's) when it fits, else the largest that does: in quarters above 1,
// in hundredths below.
double FitScale(QSize window, QMargins frame, QSize available, double desired);

// Before the application object exists: Qt rounds the desktop's scale to a
// whole factor.
void PreferWholeScaleFactors();

// After the application object exists and before `window` gets its native
// window: scales the program down when `window` does not fit on its screen.
void FitToScreen(QWidget& window);

// Shrinks `window`'s layout by `zoom` (below 1): the window's size, every
// child's geometry, the fonts set on them and the text boxes' tab stops.
void ZoomLayout(QWidget& window, double zoom);

}  // namespace buyqv8
