#include "display.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "buyqv8_config.h"

namespace buyqv8 {

QByteArray ChoosePlatform(const QByteArray& qpaPlatform, const QByteArray& display,
                          const QByteArray& waylandDisplay) {
  if (!qpaPlatform.isEmpty()) return qpaPlatform;
  if (!waylandDisplay.isEmpty()) return display.isEmpty() ? "wayland" : "wayland;xcb";
  return display.isEmpty() ? QByteArray() : "xcb";
}

std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay) {
  // A chosen platform (offscreen, ...) needs no display; if it cannot start,
  // PlatformStartGuard says so.
  if (!ChoosePlatform(qpaPlatform, display, waylandDisplay).isEmpty()) return std::nullopt;
  return QStringLiteral(BUYQV8_NAME ": no display: neither WAYLAND_DISPLAY nor DISPLAY is set; "
                        "BuyQV8 needs a Wayland or X11 display");
}

std::optional<int> CheckDisplay() {
  const std::optional<QString> missing =
      MissingDisplay(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
  if (!missing) return std::nullopt;
  std::fprintf(stderr, "%s\n", missing->toLocal8Bit().constData());
  return 1;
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

QtArguments::QtArguments(const char* program)
    : m_program(program),
      m_platform(ChoosePlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"))) {
  m_argv[0] = m_program.data();
  // Qt reads QT_QPA_PLATFORM itself; the option would only repeat it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !m_platform.isEmpty()) {
    m_argv[1] = m_platformOption.data();
    m_argv[2] = m_platform.data();
    m_argc = 3;
  }
}

namespace {

// Where the platform plugin that is not installed comes from on Debian.
QString PluginSource(const QString& name) {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return QStringLiteral("QT_QPA_PLATFORM");
  if (name == QLatin1StringView("wayland")) return QStringLiteral("Debian package qt6-wayland");
  return QStringLiteral("Debian package libqt6gui6");
}

// Why one plugin could not start, from Qt's messages.
QString PluginFailure(const QString& name, const QStringList& messages, bool onlyPlugin) {
  const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
  for (const QString& message : messages) {
    if (name == QLatin1StringView("xcb") && message.startsWith(QLatin1StringView("qt.qpa.xcb: could not connect to display"))) {
      return QStringLiteral("cannot open the X11 display \"%1\" (DISPLAY)")
          .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
    }
    if (name == QLatin1StringView("wayland") && message.contains(QLatin1StringView("Failed to create wl_display"))) {
      QString socket = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
      if (socket.isEmpty()) socket = QStringLiteral("wayland-0");
      return QStringLiteral("cannot open the Wayland display \"%1\" (WAYLAND_DISPLAY)").arg(socket);
    }
    if (message.startsWith(QLatin1StringView("qt.qpa.plugin: Could not find the Qt platform plugin ") + quoted)) {
      return QStringLiteral("there is no Qt platform plugin %1 (%2)").arg(quoted, PluginSource(name));
    }
  }
  QString reason = QStringLiteral("the Qt platform plugin %1 could not start").arg(quoted);
  // With one plugin, Qt's last word is about it; with several, only a message that names it is.
  for (auto message = messages.crbegin(); message != messages.crend(); ++message) {
    if (onlyPlugin || message->contains(quoted)) return reason + QStringLiteral(": ") + *message;
  }
  return reason;
}

}  // namespace

QString PlatformFailure(const QByteArray& platform, const QStringList& messages) {
  const QStringList names = QString::fromLocal8Bit(platform).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  QStringList reasons;
  for (const QString& name : names) reasons.append(PluginFailure(name, messages, names.size() == 1));
  if (reasons.isEmpty()) reasons.append(PluginFailure(QString::fromLocal8Bit(platform), messages, true));
  return QStringLiteral(BUYQV8_NAME ": ") + reasons.join(QStringLiteral("; "));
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
const QByteArray* g_platform = nullptr;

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
  std::fprintf(stderr, "%s\n", PlatformFailure(*g_platform, messages).toLocal8Bit().constData());
  // Qt would abort next; the program has failed to start, it has not crashed.
  std::_Exit(1);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(const QByteArray& platform) {
  g_held = new QList<HeldMessage>;
  g_platform = &platform;
  g_previousHandler = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(g_previousHandler);
  for (const HeldMessage& held : *g_held) {
    qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()), held.text);
  }
  delete g_held;
  g_held = nullptr;
  g_platform = nullptr;
}

}  // namespace buyqv8
