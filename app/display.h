// The display the window opens on. BuyQV8 runs on X11, and on a Wayland
// desktop through XWayland. Without a display, or when Qt's platform plugin
// cannot start, the program says so in one line and ends with exit status 1
// instead of Qt's abort.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace buyqv8 {

// The line to print when no display can be reached, from the values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY; nothing when Qt may try.
std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay);

// MissingDisplay over the environment; prints the line. Returns 1 when there is no display.
std::optional<int> CheckDisplay();

// The arguments Qt gets: the program's path and, unless QT_QPA_PLATFORM
// chooses, "-platform xcb", so that a system with Qt's Wayland plugin still
// takes the X11 path the window is built and tested for. Qt keeps references
// to them, so they live as long as the application object.
class QtArguments {
 public:
  explicit QtArguments(const char* program);
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;

  int& Argc() { return m_argc; }
  char** Argv() { return m_argv; }
  // The platform plugin Qt is asked for.
  const QByteArray& Platform() const { return m_platform; }

 private:
  QByteArray m_program;
  QByteArray m_platformOption = "-platform";
  QByteArray m_platform;
  int m_argc = 1;
  char* m_argv[4] = {};
};

// While it lives (around the construction of the application object), Qt's
// messages are held back. Qt ends a platform plugin that cannot start with a
// fatal message and an abort; instead the program prints one line naming
// what failed and ends with exit status 1. Otherwise the held messages go on
// to the usual output when the guard ends.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(const QByteArray& platform);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

// The line for a platform plugin that could not start, from the messages Qt
// gave before its fatal one, each as "category: message".
QString PlatformFailure(const QByteArray& platform, const QStringList& messages);

}  // namespace buyqv8
