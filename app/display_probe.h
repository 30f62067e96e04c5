// Whether a display server answers, asked before Qt connects to it. Qt's X11
// and Wayland plugins wait without end for a server that accepts the
// connection and never replies; the program asks first, with a time limit,
// in the protocol's own first words: the start of X's connection setup, and
// Wayland's sync request. A display it cannot reach at all is left to Qt,
// which says why it cannot open it.
#pragma once

#include <QByteArray>
#include <chrono>

namespace buyqv8 {

// How long a display has to answer.
inline constexpr std::chrono::seconds kAnswerTimeout{5};

enum class DisplayAnswer {
  Answered,       // the server replied, or closed the connection
  Mute,           // connected (or connecting), and nothing within the time
  NotReached,     // no server to connect to, or an address this does not read
  Unaddressable,  // a socket path longer than any socket can have
};

// The X11 display `display` (a DISPLAY value: [protocol/][host]:number[.screen];
// a local one through its socket in /tmp/.X11-unix, abstract or not, a remote
// one over TCP on port 6000 + number, as Xlib and xcb reach it).
DisplayAnswer AskX11Display(const QByteArray& display, std::chrono::milliseconds timeout);

// The Wayland display `name` (a WAYLAND_DISPLAY value, "wayland-0" when
// empty): a socket in `runtimeDir` (XDG_RUNTIME_DIR), or the path itself
// when it is absolute, as libwayland reaches it.
DisplayAnswer AskWaylandDisplay(const QByteArray& name, const QByteArray& runtimeDir,
                                std::chrono::milliseconds timeout);

}  // namespace buyqv8
