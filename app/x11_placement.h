// Where the window opens on X11. A Wayland client cannot place its window:
// there the compositor chooses.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace buyqv8 {

// The frame the X11 window manager will draw around `window`, in device
// pixels, asked for before the window is shown (_NET_REQUEST_FRAME_EXTENTS,
// answered in _NET_FRAME_EXTENTS); nothing where the window manager does
// not offer it or does not answer. Creates the native window.
std::optional<QMargins> ReportedFrame(QWidget& window);

// Where a window of logical size `window` at device pixel ratio `ratio`
// goes so that its frame `frame` (device pixels) is centred on the logical
// area `area`, never left of or above it: the frame's top left corner, or
// with `ofClient` the client area's, in logical pixels.
QPoint CentredPosition(QSize window, double ratio, QMargins frame, QRect area, bool ofClient);

// On X11, before the first show: centres `window` with its frame on the
// available area of its screen, never left of or above it. The frame is the
// one the window manager reports, or kFrameAllowance (app/window_frame.h)
// where it reports none. Nothing on Wayland.
void PlaceOnX11Screen(QWidget& window);

}  // namespace buyqv8
