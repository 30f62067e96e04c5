// The display the window opens on. Like other Qt 6 programs on a Linux
// desktop, BuyQV8 runs natively on Wayland when WAYLAND_DISPLAY is set and
// Qt's Wayland plugin starts, else on X11 (on a Wayland desktop through
// XWayland); QT_QPA_PLATFORM, when set, decides instead. A platform the
// program does not support, no display, a display that does not answer
// (app/display_probe.h), or no platform plugin that can start: the program
// says so in one line and ends with exit status 1 instead of waiting or
// Qt's abort.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/display_probe.h"

namespace buyqv8 {

// Whether the program runs on the platform plugin `name`: "wayland" and
// "xcb" show the window on a desktop, "offscreen" draws it in memory for
// tests. Qt's others draw where no desktop user sees the window (minimal,
// linuxfb, eglfs, vkkhrdisplay take the whole screen or nothing) or serve it
// to the network (vnc).
bool IsSupportedPlatform(const QString& name);

// The line to print when QT_QPA_PLATFORM (a list, "name[:options];...")
// names a plugin the program does not support; nothing when it is empty or
// names supported ones only.
std::optional<QString> UnsupportedPlatform(const QByteArray& qpaPlatform);

// The platform plugins Qt is asked for, in order, from the values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY: QT_QPA_PLATFORM as given,
// else "wayland;xcb", "wayland" or "xcb" by the displays that are set
// (without WAYLAND_DISPLAY, Qt's Wayland plugin would still try the default
// socket); empty when there is no display.
QByteArray ChoosePlatform(const QByteArray& qpaPlatform, const QByteArray& display,
                          const QByteArray& waylandDisplay);

// The line to print when no display can be reached; nothing when Qt may try.
// It tells a display variable set to nothing (`displaySet`,
// `waylandDisplaySet`) from one not set.
std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay, bool displaySet = false,
                                      bool waylandDisplaySet = false);

// A plugin of the chosen platform list not handed to Qt, and why.
struct SkippedPlugin {
  QString name;
  QString reason;
};

// The platform list before Qt starts.
struct PlatformList {
  QByteArray chosen;              // ChoosePlatform's
  QByteArray platform;            // what Qt is asked for: `chosen` less `skipped`
  QList<SkippedPlugin> skipped;   // those whose display does not answer
};

// Asks the display of each plugin of `chosen` in turn with `ask` (given a
// plugin's name, "wayland" or "xcb") and takes out those that do not answer
// and those at an address no socket can have (libwayland would print that
// path whole), each with its reason. It stops at the first that answers, or
// that needs no display: Qt starts that one, and a display the program does
// not use is not woken (GNOME starts XWayland when its socket is first used).
PlatformList SkipMuteDisplays(const QByteArray& chosen, const std::function<DisplayAnswer(const QString&)>& ask);

// Over the environment: the platform is supported and there is a display.
// Returns the exit status after printing why not.
std::optional<int> CheckPlatform();

// Over the environment, after CheckPlatform: the platform list with each
// display that does not answer within kAnswerTimeout taken out. When
// nothing is left, prints why and sets the exit status.
struct DisplayCheck {
  PlatformList list;
  std::optional<int> exitStatus;
};
DisplayCheck ReachDisplays();

// Once the application object exists: whether Qt runs on Wayland (its
// "wayland" plugin or a variant such as "wayland-egl").
bool OnWayland();

// The session bus address to set before Qt starts, from the values of
// DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR and whether $XDG_RUNTIME_DIR/bus
// exists; nothing to leave the environment as it is. With no session bus to
// reach, libdbus would "autolaunch" one through dbus-launch on the X11
// display: a bus daemon that outlives the program and writes under ~/.dbus.
// The program needs no bus of its own, so it is given an address that
// cannot exist instead.
std::optional<QByteArray> SessionBusAddress(const QByteArray& address, const QByteArray& runtimeDir,
                                            bool runtimeBusExists);

// SessionBusAddress over the environment; sets the address it gives.
void KeepSessionBusFromAutolaunching();

// The arguments Qt gets: the program's path and "-platform" with the list
// (which Qt takes over QT_QPA_PLATFORM). Qt keeps references to them, so
// they live as long as the application object.
class QtArguments {
 public:
  QtArguments(const char* program, const QByteArray& platform);
  QtArguments(const QtArguments&) = delete;
  QtArguments& operator=(const QtArguments&) = delete;

  int& Argc() { return m_argc; }
  char** Argv() { return m_argv; }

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
// what failed, the displays that did not answer included, and ends with
// exit status 1. Otherwise, when the guard ends, a line for each display
// that did not answer names the platform Qt runs on, and the held messages
// go on to the usual output. Without XDG_RUNTIME_DIR, Qt starts without a
// runtime folder of its own making and without its English line about it.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(const PlatformList& list);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

// The line, once Qt has started on `platform`, for a display that was
// passed over.
QString PassedOver(const SkippedPlugin& skipped, const QString& platform);

// The line for platform plugins that could not start, one reason for each
// plugin of `platform` ("wayland;xcb"): the reason of a skipped one, or one
// from the messages Qt gave before its fatal one, each as "category: message".
QString PlatformFailure(const QByteArray& platform, const QStringList& messages,
                        const QList<SkippedPlugin>& skipped = {});

}  // namespace buyqv8
