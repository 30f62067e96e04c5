#include "x11_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/display.h"
#include "app/window_frame.h"

namespace buyqv8 {
namespace {

void PlaceOnScreen(QWidget& window, const QScreen& screen) {
  // Before the first show creates the native window, Qt asks the window
  // manager to put the frame's corner, not the client area's, at the point,
  // so the title bar never starts above it. The frame is not known yet.
  const QRect area = screen.availableGeometry();
  QRect frame = QRect(QPoint(), window.size()).marginsAdded(kFrameAllowance);
  frame.moveCenter(area.center());
  window.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

}  // namespace

void PlaceOnX11Screen(QWidget& window) {
  if (OnWayland()) return;
  if (const QScreen* screen = window.screen()) PlaceOnScreen(window, *screen);
}

}  // namespace buyqv8
