// The scale the window is drawn at. The layout is fixed in pixels, so Qt
// draws at whole factors (1.5 becomes 2, 1.25 becomes 1); where the window
// with its frame does not fit into the screen's free area at that scale, the
// window shrinks its own layout (app/layout_zoom.h) to the largest scale
// that fits, and again whenever it moves to another screen.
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
// in hundredths below; never below kSmallestScale.
double FitScale(QSize window, QMargins frame, QSize available, double desired);

// After the application object exists and before `window` is first shown:
// puts `window` on the primary screen and fits it there, `belowOne` (the part
// of QT_SCALE_FACTOR below 1, app/scale_factor.h) included; fits it again from
// the stored layout whenever it moves to another screen.
void FitToScreen(QWidget& window, double belowOne = 1);

}  // namespace buyqv8
