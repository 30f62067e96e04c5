// Ends a start-up probe right after its window's first paint has reached the
// window system. The exit is queued from the top-level widget's first paint
// event, so it runs only when that paint pass is over: every child drawn and
// the backing store flushed. On X11 one round trip then makes sure the server
// has taken the image. The process ends there, without tearing anything
// down: exit is not start-up, and Qt's font database destructor alone would
// start fontconfig only to free it.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace bench {

class ExitAfterFirstPaint : public QObject {
 public:
  // With `report`, prints what happened when to stderr before exiting: for
  // checking the probe, never while timing it.
  ExitAfterFirstPaint(QWidget* window, bool report) : m_window(window), m_report(report) {
    m_clock.start();
    window->installEventFilter(this);
  }

  void WatchWindowHandle() {
    if (m_window->windowHandle() != nullptr) m_window->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && m_exposeMs < 0) m_exposeMs = Ms();
    if (watched == m_window && event->type() == QEvent::Paint && m_paintMs < 0) {
      m_paintMs = Ms();
      QMetaObject::invokeMethod(this, &ExitAfterFirstPaint::Exit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  double Ms() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }

  void Exit() {
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 != nullptr && x11->connection() != nullptr) {
      xcb_connection_t* c = x11->connection();
      std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    const double syncedMs = Ms();
    if (m_report) {
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::fprintf(stderr, "first expose: %.2f ms after show\n", m_exposeMs);
      std::fprintf(stderr, "first paint:  %.2f ms after show\n", m_paintMs);
      std::fprintf(stderr, "at server:    %.2f ms after show\n", syncedMs);
      std::fprintf(stderr, "peak RSS:     %ld KiB\n", usage.ru_maxrss);
      std::fprintf(stderr, "font:         %s, line height %d px\n", qPrintable(QFontInfo(m_window->font()).family()),
                   QFontMetrics(m_window->font()).height());
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }

  QWidget* m_window;
  bool m_report;
  QElapsedTimer m_clock;
  double m_exposeMs = -1;
  double m_paintMs = -1;
};

// Shows `window` and runs the event loop until its first paint has reached
// the window system, where the process ends.
inline int ShowUntilFirstPaint(QWidget& window, bool report) {
  ExitAfterFirstPaint exitAfterPaint(&window, report);
  window.show();
  exitAfterPaint.WatchWindowHandle();
  return QCoreApplication::exec();
}

inline bool HasArg(int argc, char** argv, const char* arg) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], arg) == 0) return true;
  return false;
}

}  // namespace bench
