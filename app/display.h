// The display the window opens on. Like other Qt 6 programs on a Linux
// desktop, BuyQV8 runs natively on Wayland when WAYLAND_DISPLAY is set and
// Qt's Wayland plugin starts, else on X11 (on a Wayland desktop through
// XWayland); QT_QPA_PLATFORM, when set, decides instead. Without a display,
// or when no platform plugin can start, the program says so in one line and
// ends with exit status 1 instead of Qt's abort.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace buyqv8 {

// The platform plugins Qt is asked for, in order, from the values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY: QT_QPA_PLATFORM as given,
// else "wayland;xcb", "wayland" or "xcb" by the displays that are set
// (without WAYLAND_DISPLAY, Qt's Wayland plugin would still try the default
// socket); empty when there is no display.
QByteArray ChoosePlatform(const QByteArray& qpaPlatform, const QByteArray& display,
                          const QByteArray& waylandDisplay);

// The line to print when no display can be reached; nothing when Qt may try.
std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay);

// MissingDisplay over the environment; prints the line. Returns 1 when there is no display.
std::optional<int> CheckDisplay();

// The session bus address to set before Qt starts, from the values of
// DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR and whether $XDG_RUNTIME_DIR/bus
// exists; nothing to leave the environment as it is. With no session bus to
// reach, libdbus would "autolaunch" one through dbus-launch on the X11
// display: a bus daemon that outlives the program and writes under ~/.dbus.
// The program needs no bus of its own, so it is given an address that
// cannot exist instead.
std::optional<QByteArray> SessionBusAddress(const QByteArray& address, const QByteArray& runtimeDir,
                                            bool runtimeBusExists);

// Once the application object exists: whether Qt runs on Wayland (its
// "wayland" plugin or a variant such as "wayland-egl").
bool OnWayland();

// SessionBusAddress over the environment; sets the address it gives.
void KeepSessionBusFromAutolaunching();

// The arguments Qt gets: the program's path and, unless QT_QPA_PLATFORM
// chooses, "-platform" with ChoosePlatform's list. Qt keeps references to
// them, so they live as long as the application object.
class QtArguments {
 public:
  explicit QtArguments(const char* program);
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;

  int& Argc() { return m_argc; }
  char** Argv() { return m_argv; }
  // The platform plugins Qt is asked for.
  const QByteArray& Platform() const { return m_platform; }

 private:
  QByteArray m_program;
  QByteArray m_platformOption = "-platform";
  QByteArray m_platform;
  int m_argc = 1;
  char* m_argv[4] = {};
};

// While it lives (around the construction of the application object), Qt's
// messages are held back. Qt ends when no platform plugin can start with a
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

// The line for platform plugins that could not start, one reason for each
// plugin of `platform` ("wayland;xcb"), from the messages Qt gave before its
// fatal one, each as "category: message".
QString PlatformFailure(const QByteArray& platform, const QStringList& messages);

}  // namespace buyqv8
