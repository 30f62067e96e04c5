// Qt 6.4's Wayland title bar draws a maximize button even on a window of
// fixed size; its click only marks the window maximized.
#pragma once

class QWidget;

namespace buyqv8 {

// For as long as `window` lives, takes its maximized mark back as soon as it
// is set, so the button does nothing.
void KeepUnmaximized(QWidget& window);

}  // namespace buyqv8
