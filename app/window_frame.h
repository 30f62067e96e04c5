// Room around the window that the window itself cannot measure before it is
// shown: where the display places and frames it, start-up fits the window
// plus this room into the screen's free area.
#pragma once

#include <QMargins>

namespace buyqv8 {

// An X11 window manager's title bar and borders, in the window's own pixels
// (they scale with the window), where it does not report the frame it will
// draw before the window is shown (app/x11_placement.h).
inline constexpr QMargins kFrameAllowance(8, 40, 8, 8);

// On Wayland the client learns nothing about the desktop's panels: Qt
// reports the whole output as free. Room for a panel above or below the
// window, in the output's logical pixels: GNOME's and weston's top bar take
// 32, KDE Plasma's default panel 44.
inline constexpr int kPanelAllowance = 48;

}  // namespace buyqv8
