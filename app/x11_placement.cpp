#include "x11_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "app/display.h"
#include "app/window_frame.h"

namespace buyqv8 {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The four CARDINALs of `property` on `window`, if it has them.
std::optional<QMargins> FrameProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* extents = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // left, right, top, bottom
  return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
}

bool Supports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature) {
  const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
  const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, atoms + count, feature) != atoms + count;
}

// How long a window manager that offers to tell the frame may take to
// answer; one that answers does so at once.
constexpr auto kFrameAnswerTimeout = std::chrono::seconds(2);

}  // namespace

std::optional<QMargins> ReportedFrame(QWidget& window) {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return std::nullopt;
  // The native window, not yet mapped: the window manager frames it by the
  // decorations it asks for, which Qt sets as it creates it.
  const auto id = static_cast<xcb_window_t>(window.winId());
  const ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
  if (!geometry) return std::nullopt;
  const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !Supports(connection, geometry->root, request))
    return std::nullopt;
  // The window manager's answer to this request is _NET_FRAME_EXTENTS on
  // the window, set before it is mapped.
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = request;
  xcb_send_event(connection, 0, geometry->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
  // Qt reads the connection's events itself, so the property is asked for
  // until it is there.
  const auto end = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
  do {
    if (std::optional<QMargins> frame = FrameProperty(connection, id, extents)) return frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

QPoint CentredPosition(QSize window, double ratio, QMargins frame, QRect area, bool ofClient) {
  // In device pixels, where the frame is; the window's own size is Qt's
  // logical size times its ratio.
  const double width = std::round(window.width() * ratio) + frame.left() + frame.right();
  const double height = std::round(window.height() * ratio) + frame.top() + frame.bottom();
  const double areaLeft = area.left() * ratio;
  const double areaTop = area.top() * ratio;
  double left = std::max(areaLeft, areaLeft + (area.width() * ratio - width) / 2);
  double top = std::max(areaTop, areaTop + (area.height() * ratio - height) / 2);
  if (ofClient) {
    left += frame.left();
    top += frame.top();
  }
  return QPoint(int(std::lround(left / ratio)), int(std::lround(top / ratio)));
}

void PlaceOnX11Screen(QWidget& window) {
  if (OnWayland()) return;
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  const double ratio = screen->devicePixelRatio();
  const std::optional<QMargins> reported =
      QGuiApplication::platformName() == QLatin1StringView("xcb") ? ReportedFrame(window) : std::nullopt;
  // Where none is reported, the allowance scales with the window.
  const QMargins allowance(int(std::lround(kFrameAllowance.left() * ratio)), int(std::lround(kFrameAllowance.top() * ratio)),
                           int(std::lround(kFrameAllowance.right() * ratio)),
                           int(std::lround(kFrameAllowance.bottom() * ratio)));
  // Qt places a window not yet created by its frame's corner, and one
  // created (to ask for its frame) by its client area's, which the window
  // manager then frames where it is.
  window.move(CentredPosition(window.size(), ratio, reported.value_or(allowance), screen->availableGeometry(),
                              window.testAttribute(Qt::WA_WState_Created)));
}

}  // namespace buyqv8
