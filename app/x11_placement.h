// Where the window opens on X11. A Wayland client cannot place its window:
// there the compositor chooses.
#pragma once

class QWidget;

namespace buyqv8 {

// On X11, before the first show: centres `window`, as if framed by
// kFrameAllowance (app/window_frame.h), on the available area of its
// screen, never left of or above it. Nothing on Wayland.
void PlaceOnX11Screen(QWidget& window);

}  // namespace buyqv8
