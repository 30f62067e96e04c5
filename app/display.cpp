#include "display.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/terminal_language.h"
#include "app/terminal_text.h"
#include "buyqv8_config.h"

namespace buyqv8 {

namespace {

class DisplayTexts {
  BUYQV8_TERMINAL_TR_FUNCTIONS(Display)
};

// The plugins of a platform list, each without its options ("xcb:opt=1").
QStringList PluginNames(const QByteArray& platform) {
  QStringList names;
  for (const QString& entry : QString::fromLocal8Bit(platform).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    names.append(entry.section(QLatin1Char(':'), 0, 0));
  }
  return names;
}

QString Quoted(const QString& name) {
  const TerminalText text = ForTerminal(name);
  const QString quoted = QLatin1Char('"') + text.shown + QLatin1Char('"');
  return text.shortened ? WithLength(quoted, name.size()) : quoted;
}

// The Wayland socket Qt's plugin connects to.
QByteArray WaylandSocket() {
  const QByteArray socket = qgetenv("WAYLAND_DISPLAY");
  return socket.isEmpty() ? QByteArray("wayland-0") : socket;
}

void PrintLine(const QString& line) { std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData()); }

// The display of plugin `name` ("wayland" or "xcb"), with its value from
// the environment as shown.
QString DisplayOf(const QString& name) {
  if (name == QLatin1StringView("wayland")) {
    //: %1: the value of WAYLAND_DISPLAY, in quotes.
    return DisplayTexts::tr("the Wayland display %1 (WAYLAND_DISPLAY)").arg(QuotedForTerminal(WaylandSocket()));
  }
  //: %1: the value of DISPLAY, in quotes.
  return DisplayTexts::tr("the X11 display %1 (DISPLAY)").arg(QuotedForTerminal(qgetenv("DISPLAY")));
}

QString CannotOpen(const QString& name) {
  //: %1: a display, as "the X11 display ... (DISPLAY)" names it.
  return DisplayTexts::tr("cannot open %1").arg(DisplayOf(name));
}

// Reasons one after the other in one line.
QString JoinReasons(const QStringList& reasons) {
  QString line = reasons.value(0);
  for (qsizetype i = 1; i < reasons.size(); ++i) {
    //: Two reasons in one line, one after the other.
    line = DisplayTexts::tr("%1; %2").arg(line, reasons[i]);
  }
  return line;
}

}  // namespace

bool IsSupportedPlatform(const QString& name) {
  return name == QLatin1StringView("wayland") || name == QLatin1StringView("xcb") ||
         name == QLatin1StringView("offscreen");
}

std::optional<QString> UnsupportedPlatform(const QByteArray& qpaPlatform) {
  if (qpaPlatform.isEmpty()) return std::nullopt;
  QStringList names = PluginNames(qpaPlatform);
  // A list of nothing (";") names no plugin Qt could start.
  if (names.isEmpty()) names.append(QString());
  for (const QString& name : names) {
    if (IsSupportedPlatform(name)) continue;
    return QStringLiteral(BUYQV8_NAME ": ") +
           DisplayTexts::tr("the Qt platform %1 (QT_QPA_PLATFORM) is not supported; "
                            "%2 runs on \"wayland\" and \"xcb\", and on \"offscreen\" for tests")
               .arg(Quoted(name), QStringLiteral(BUYQV8_NAME));
  }
  return std::nullopt;
}

QByteArray ChoosePlatform(const QByteArray& qpaPlatform, const QByteArray& display,
                          const QByteArray& waylandDisplay) {
  if (!qpaPlatform.isEmpty()) return qpaPlatform;
  if (!waylandDisplay.isEmpty()) return display.isEmpty() ? "wayland" : "wayland;xcb";
  return display.isEmpty() ? QByteArray() : "xcb";
}

std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay, bool displaySet, bool waylandDisplaySet) {
  // A chosen platform (offscreen, ...) needs no display; if it cannot start,
  // PlatformStartGuard says so.
  if (!ChoosePlatform(qpaPlatform, display, waylandDisplay).isEmpty()) return std::nullopt;
  QString line;
  if (displaySet && waylandDisplaySet) {
    line = DisplayTexts::tr("no display: WAYLAND_DISPLAY and DISPLAY are empty; %1 needs a Wayland or X11 display");
  } else if (displaySet) {
    line = DisplayTexts::tr(
        "no display: WAYLAND_DISPLAY is not set and DISPLAY is empty; %1 needs a Wayland or X11 display");
  } else if (waylandDisplaySet) {
    line = DisplayTexts::tr(
        "no display: WAYLAND_DISPLAY is empty and DISPLAY is not set; %1 needs a Wayland or X11 display");
  } else {
    line = DisplayTexts::tr("no display: neither WAYLAND_DISPLAY nor DISPLAY is set; %1 needs a Wayland or X11 display");
  }
  return QStringLiteral(BUYQV8_NAME ": ") + line.arg(QStringLiteral(BUYQV8_NAME));
}

PlatformList SkipMuteDisplays(const QByteArray& chosen, const std::function<DisplayAnswer(const QString&)>& ask) {
  PlatformList list{chosen, {}, {}};
  QList<QByteArray> kept;
  bool asking = true;
  for (const QByteArray& entry : chosen.split(';')) {
    if (entry.isEmpty()) continue;
    const QString name = QString::fromLocal8Bit(entry.split(':').constFirst());
    const bool hasDisplay = name == QLatin1StringView("wayland") || name == QLatin1StringView("xcb");
    if (asking && hasDisplay) {
      const DisplayAnswer answer = ask(name);
      if (answer == DisplayAnswer::Mute) {
        //: %1: a display, as "the X11 display ... (DISPLAY)" names it.
        list.skipped.append({name, DisplayTexts::tr("%1 does not answer").arg(DisplayOf(name))});
        continue;
      }
      if (answer == DisplayAnswer::Unaddressable) {
        list.skipped.append({name, CannotOpen(name)});
        continue;
      }
      // One that cannot be reached stays for Qt to say why, and the next is asked.
      asking = answer == DisplayAnswer::NotReached;
    } else {
      asking = false;
    }
    kept.append(entry);
  }
  list.platform = kept.join(';');
  return list;
}

std::optional<int> CheckPlatform() {
  const QByteArray qpaPlatform = qgetenv("QT_QPA_PLATFORM");
  std::optional<QString> refusal = UnsupportedPlatform(qpaPlatform);
  if (!refusal) {
    refusal = MissingDisplay(qpaPlatform, qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
                             qEnvironmentVariableIsSet("DISPLAY"), qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
  }
  if (!refusal) return std::nullopt;
  PrintLine(*refusal);
  return 1;
}

DisplayCheck ReachDisplays() {
  const QByteArray display = qgetenv("DISPLAY");
  const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
  DisplayCheck check;
  const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
  // A socket handed over in WAYLAND_SOCKET is the compositor's own
  // connection for this program: only Qt may use it.
  const bool socketGiven = qEnvironmentVariableIsSet("WAYLAND_SOCKET");
  const QByteArray chosen = ChoosePlatform(qgetenv("QT_QPA_PLATFORM"), display, waylandDisplay);
  check.list = SkipMuteDisplays(chosen, [&](const QString& name) {
    if (name == QLatin1StringView("xcb")) return AskX11Display(display, kAnswerTimeout);
    if (socketGiven) return DisplayAnswer::Answered;
    return AskWaylandDisplay(waylandDisplay, runtimeDir, kAnswerTimeout);
  });
  if (check.list.platform.isEmpty()) {
    PrintLine(PlatformFailure(check.list.chosen, {}, check.list.skipped));
    check.exitStatus = 1;
  }
  return check;
}

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")); }

std::optional<QByteArray> SessionBusAddress(const QByteArray& address, const QByteArray& runtimeDir,
                                            bool runtimeBusExists) {
  // A bus the session has, given or at the place libdbus looks next, is used as it is.
  if (!address.isEmpty() || (!runtimeDir.isEmpty() && runtimeBusExists)) return std::nullopt;
  // A path below a file is no socket and can never become one.
  return QByteArray("unix:path=/dev/null/no-session-bus");
}

void KeepSessionBusFromAutolaunching() {
  const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
  const bool runtimeBusExists =
      !runtimeDir.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtimeDir) + QStringLiteral("/bus"));
  if (const std::optional<QByteArray> address =
          SessionBusAddress(qgetenv("DBUS_SESSION_BUS_ADDRESS"), runtimeDir, runtimeBusExists)) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", *address);
  }
}

QtArguments::QtArguments(const char* program, const QByteArray& platform)
    : m_program(program), m_platform(platform) {
  m_argv[0] = m_program.data();
  if (!m_platform.isEmpty()) {
    m_argv[1] = m_platformOption.data();
    m_argv[2] = m_platform.data();
    m_argc = 3;
  }
}

namespace {

// Where the platform plugin that is not installed comes from on Debian.
QString PluginSource(const QString& name) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return QStringLiteral("QT_QPA_PLATFORM");
  return DisplayTexts::tr("Debian package %1")
      .arg(name == QLatin1StringView("wayland") ? QStringLiteral("qt6-wayland") : QStringLiteral("libqt6gui6"));
}

// Why one plugin could not start, from Qt's messages.
QString PluginFailure(const QString& name, const QStringList& messages, bool onlyPlugin) {
  const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
  for (const QString& message : messages) {
    if ((name == QLatin1StringView("xcb") && message.startsWith(QLatin1StringView("qt.qpa.xcb: could not connect to display"))) ||
        (name == QLatin1StringView("wayland") && message.contains(QLatin1StringView("Failed to create wl_display")))) {
      return CannotOpen(name);
    }
    if (message.startsWith(QLatin1StringView("qt.qpa.plugin: Could not find the Qt platform plugin ") + quoted)) {
      //: %1: the plugin's name, in quotes; %2: "Debian package ..." or QT_QPA_PLATFORM.
      return DisplayTexts::tr("there is no Qt platform plugin %1 (%2)").arg(Quoted(name), PluginSource(name));
    }
  }
  // With one plugin, Qt's last word is about it; with several, only a message that names it is.
  for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
    if (onlyPlugin || message->contains(quoted)) {
      // Qt's words, as it wrote them; they may quote the environment (a plugin path, a display).
      //: %2: Qt's own message, in English.
      return DisplayTexts::tr("the Qt platform plugin %1 could not start: %2")
          .arg(Quoted(name), ForTerminal(*message, kShownMessageLength).shown);
    }
  }
  return DisplayTexts::tr("the Qt platform plugin %1 could not start").arg(Quoted(name));
}

}  // namespace

QString PlatformFailure(const QByteArray& platform, const QStringList& messages, const QList<SkippedPlugin>& skipped) {
  QStringList names = PluginNames(platform);
  if (names.isEmpty()) names.append(QString::fromLocal8Bit(platform));
  const auto skippedReason = [&](const QString& name) -> const QString* {
    for (const SkippedPlugin& plugin : skipped) {
      if (plugin.name == name) return &plugin.reason;
    }
    return nullptr;
  };
  const auto tried = std::count_if(names.cbegin(), names.cend(), [&](const QString& name) { return !skippedReason(name); });
  QStringList reasons;
  for (const QString& name : names) {
    const QString* reason = skippedReason(name);
    reasons.append(reason != nullptr ? *reason : PluginFailure(name, messages, tried == 1));
  }
  return QStringLiteral(BUYQV8_NAME ": ") + JoinReasons(reasons);
}

QString PassedOver(const SkippedPlugin& skipped, const QString& platform) {
  //: %1: why a display was passed over; %2: the Qt platform the program runs on, in quotes.
  return QStringLiteral(BUYQV8_NAME ": ") + DisplayTexts::tr("%1; running on %2").arg(skipped.reason, Quoted(platform));
}

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// The guard's state; a message handler is a plain function.
QtMessageHandler g_previousHandler = nullptr;
QList<HeldMessage>* g_held = nullptr;
const PlatformList* g_list = nullptr;
// TMPDIR as it was while Qt's runtime folder lookup is sent astray.
std::optional<QByteArray> g_savedTempDir;
bool g_tempDirRedirected = false;

// Qt looks a file up in the runtime folder while it starts. Without
// XDG_RUNTIME_DIR it says so in English and makes runtime-USER in the
// temporary folder, which a program that keeps nothing must not leave
// behind. The user's own /run/user/UID, where the system made one, stands
// in for the variable; without it, the temporary folder is one that cannot
// exist while Qt starts (no later step looks there), and Qt's lines about
// it are dropped.
void SetRuntimeFolderForQt() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QByteArray own = "/run/user/" + QByteArray::number(::geteuid());
  struct stat status {};
  if (::stat(own.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
      (status.st_mode & 07777) == 0700) {
    qputenv("XDG_RUNTIME_DIR", own);
    return;
  }
  g_tempDirRedirected = true;
  g_savedTempDir = qEnvironmentVariableIsSet("TMPDIR") ? std::optional<QByteArray>(qgetenv("TMPDIR")) : std::nullopt;
  qputenv("TMPDIR", "/dev/null/no-runtime-folder");
}

void RestoreTempDir() {
  if (!g_tempDirRedirected) return;
  g_tempDirRedirected = false;
  if (g_savedTempDir) qputenv("TMPDIR", *g_savedTempDir);
  else qunsetenv("TMPDIR");
}

bool IsRuntimeFolderMessage(const QString& text) {
  return text.startsWith(QLatin1StringView("QStandardPaths: XDG_RUNTIME_DIR not set")) ||
         text.startsWith(QLatin1StringView("QStandardPaths: error creating runtime directory"));
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    // Messages without a category (qErrnoWarning's) are Qt's "default" ones.
    g_held->append({type, QByteArray(context.category ? context.category : "default"), text});
    return;
  }
  QStringList messages;
  for (const HeldMessage& held : *g_held) {
    messages.append(QString::fromLatin1(held.category) + QStringLiteral(": ") + held.text.section(QLatin1Char('\n'), 0, 0));
  }
  PrintLine(PlatformFailure(g_list->chosen, messages, g_list->skipped));
  // Qt would abort next; the program has failed to start, it has not crashed.
  std::_Exit(1);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(const PlatformList& list) {
  g_held = new QList<HeldMessage>;
  g_list = &list;
  g_previousHandler = qInstallMessageHandler(HoldMessage);
  SetRuntimeFolderForQt();
}

PlatformStartGuard::~PlatformStartGuard() {
  const bool redirected = g_tempDirRedirected;
  RestoreTempDir();
  qInstallMessageHandler(g_previousHandler);
  // Started on another plugin: why the first choice was passed over.
  for (const SkippedPlugin& skipped : g_list->skipped) PrintLine(PassedOver(skipped, QGuiApplication::platformName()));
  // Qt's words may quote the environment (a display, a plugin path).
  for (const HeldMessage& held : *g_held) {
    if (redirected && IsRuntimeFolderMessage(held.text)) continue;
    qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()),
                      ForTerminal(held.text, kShownMessageLength).shown);
  }
  delete g_held;
  g_held = nullptr;
  g_list = nullptr;
}

}  // namespace buyqv8
