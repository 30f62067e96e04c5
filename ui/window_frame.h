// Room for a window manager's title bar and borders around the window, in the
// window's own pixels (it scales with the window). Start-up fits the window
// plus this room into the screen; the window, which is placed before the
// window manager has framed it, centres itself as if framed so.
#pragma once

#include <QMargins>

namespace buyqv8 {

inline constexpr QMargins kFrameAllowance(8, 40, 8, 8);

}  // namespace buyqv8
