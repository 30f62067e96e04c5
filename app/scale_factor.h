// QT_SCALE_FACTOR as the program takes it, before the application object
// exists: Qt rounds the desktop's scale to a whole factor, and a factor
// below 1 is taken away from Qt, which draws widgets wrongly below 1, and
// left to the window's own shrinking (app/screen_fit.h).
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace buyqv8 {

// The largest factor at which the window still draws whole on the common
// screens. Above it the layout, shrunk to fit, is rounded to whole pixels of
// the layout that are this many screen pixels each: on a 1920 x 1080 screen
// at 3.5 the circles sit above their captions' middle, at 4 they are smaller
// than their text, and at 8 the frames are 4 pixels thick and the check
// boxes touch their captions.
inline constexpr double kLargestScaleFactor = 3;

struct ScaleFactor {
  // 1 when unset or empty.
  double factor = 1;
  // The line to print, set when the value is not a number above zero and at
  // most kLargestScaleFactor.
  std::optional<QString> refusal;
};
ScaleFactor ReadScaleFactor(const QByteArray& value);

// Returns the part of QT_SCALE_FACTOR below 1 (1 when there is none) for
// FitToScreen, or the exit status after printing why the value is refused.
struct ScaleSetUp {
  double belowOne = 1;
  std::optional<int> exitStatus;
};
ScaleSetUp SetUpScale();

}  // namespace buyqv8
