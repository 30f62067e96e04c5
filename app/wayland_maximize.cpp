/*
 * Watches a window for state changes that leave it maximized and clears that state again, through
 * an event filter the window owns as its QObject child.
 */
#include "wayland_maximize.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace buyqv8 {
namespace {

class MaximizeUndoer : public QObject {
 public:
  explicit MaximizeUndoer(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_window && event->type() == QEvent::WindowStateChange &&
        m_window.windowState().testFlag(Qt::WindowMaximized)) {
      // Queued, so the state changes after this event's delivery. Other state flags are kept, and
      // the resulting change event no longer matches.
      QMetaObject::invokeMethod(
          this, [this] { m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized); },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& m_window;
};

}  // namespace

void KeepUnmaximized(QWidget& window) { new MaximizeUndoer(window); }

}  // namespace buyqv8
