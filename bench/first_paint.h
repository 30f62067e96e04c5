// Ends a start-up probe right after its window's first paint. The quit is
// queued from the top-level widget's first paint event, so it runs only when
// that paint pass is over: every child drawn and the backing store flushed to
// the window system.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace bench {

class QuitAfterFirstPaint : public QObject {
 public:
  // With `report`, prints what happened when to stderr once the window is
  // gone: for checking the probe, never while timing it.
  QuitAfterFirstPaint(QWidget* window, bool report) : m_window(window), m_report(report) {
    m_clock.start();
    window->installEventFilter(this);
  }

  void WatchWindowHandle() {
    if (m_window->windowHandle() != nullptr) m_window->windowHandle()->installEventFilter(this);
  }

  ~QuitAfterFirstPaint() override {
    if (!m_report) return;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "first expose: %.2f ms after show\n", m_exposeMs);
    std::fprintf(stderr, "first paint:  %.2f ms after show\n", m_paintMs);
    std::fprintf(stderr, "peak RSS:     %ld KiB\n", usage.ru_maxrss);
    std::fprintf(stderr, "font:         %s, line height %d px\n", qPrintable(QFontInfo(m_window->font()).family()),
                 QFontMetrics(m_window->font()).height());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && m_exposeMs < 0) m_exposeMs = Ms();
    if (watched == m_window && event->type() == QEvent::Paint && m_paintMs < 0) {
      m_paintMs = Ms();
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  double Ms() const { return static_cast<double>(m_clock.nsecsElapsed()) / 1e6; }

  QWidget* m_window;
  bool m_report;
  QElapsedTimer m_clock;
  double m_exposeMs = -1;
  double m_paintMs = -1;
};

inline bool HasArg(int argc, char** argv, const char* arg) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], arg) == 0) return true;
  return false;
}

}  // namespace bench
