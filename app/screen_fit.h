// The scale the window is drawn at and where it opens. The layout is fixed in
// pixels, so Qt draws at whole factors (1.5 becomes 2, 1.25 becomes 1); where
// the window with its frame does not fit into the screen's free area at that
// scale, the window shrinks its own layout (the stored layout does not
// change) to the largest scale that fits.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <QString>
#include <optional>

class QScreen;
class QWidget;

namespace buyqv8 {

// The smallest scale FitScale gives, however small the screen.
inline constexpr double kSmallestScale = 0.5;

// The scale for a window of `window` pixels with `frame` around it (both at
// scale 1) on an available area of `available` device pixels: `desired` (the
// desktop's) when it fits, else the largest that does: in quarters above 1,
// in hundredths below; never below kSmallestScale.
double FitScale(QSize window, QMargins frame, QSize available, double desired);

// QT_SCALE_FACTOR as the program takes it.
struct ScaleFactor {
  // 1 when unset or empty.
  double factor = 1;
  // The line to print, set when the value is not a finite number above zero.
  std::optional<QString> refusal;
};
ScaleFactor ReadScaleFactor(const QByteArray& value);

// Before the application object exists: Qt rounds the desktop's scale to a
// whole factor, and a QT_SCALE_FACTOR below 1 is taken away from Qt, which
// draws widgets wrongly below 1. Returns that factor (1 when there is none)
// for FitToScreen, or the exit status after printing why the value is
// refused.
struct ScaleSetUp {
  double belowOne = 1;
  std::optional<int> exitStatus;
};
ScaleSetUp SetUpScale();

// After the application object exists and before `window` is first shown:
// fits `window` to its screen, `belowOne` (from SetUpScale) included, and
// places it on X11; fits it again from the stored layout whenever it moves
// to another screen.
void FitToScreen(QWidget& window, double belowOne = 1);

// Centres `window`, as if framed by kFrameAllowance, on the available area
// of `screen`, never left of or above it. Before the first show.
void PlaceOnScreen(QWidget& window, const QScreen& screen);

// Shrinks `window`'s layout by `zoom` (below 1): the window's size, every
// child's geometry and the fonts set on them.
void ZoomLayout(QWidget& window, double zoom);

}  // namespace buyqv8
