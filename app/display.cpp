#include "display.h"

#include <QList>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "buyqv8_config.h"

namespace buyqv8 {

std::optional<QString> MissingDisplay(const QByteArray& qpaPlatform, const QByteArray& display,
                                      const QByteArray& waylandDisplay) {
  // A chosen platform (offscreen, ...) needs no display; if it cannot start,
  // PlatformStartGuard says so.
  if (!qpaPlatform.isEmpty() || !display.isEmpty()) return std::nullopt;
  if (!waylandDisplay.isEmpty()) {
    return QStringLiteral(BUYQV8_NAME
                          ": no X11 display: this Wayland session has no XWayland (DISPLAY is not set); "
                          "BuyQV8 needs an X11 display (XWayland)");
  }
  return QStringLiteral(BUYQV8_NAME ": no display: DISPLAY is not set; BuyQV8 needs an X11 display");
}

std::optional<int> CheckDisplay() {
  const std::optional<QString> missing =
      MissingDisplay(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
  if (!missing) return std::nullopt;
  std::fprintf(stderr, "%s\n", missing->toLocal8Bit().constData());
  return 1;
}

QtArguments::QtArguments(const char* program) : m_program(program), m_platform(qgetenv("QT_QPA_PLATFORM")) {
  m_argv[0] = m_program.data();
  if (m_platform.isEmpty()) {
    m_platform = "xcb";
    m_argv[1] = m_platformOption.data();
    m_argv[2] = m_platform.data();
    m_argc = 3;
  }
}

QString PlatformFailure(const QByteArray& platform, const QStringList& messages) {
  const QString name = QString::fromLocal8Bit(platform);
  for (const QString& message : messages) {
    if (message.startsWith(QLatin1StringView("qt.qpa.xcb: could not connect to display"))) {
      return QStringLiteral(BUYQV8_NAME ": cannot open the X11 display \"%1\" (DISPLAY)")
          .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")));
    }
    if (message.startsWith(QLatin1StringView("qt.qpa.plugin: Could not find the Qt platform plugin"))) {
      // Either the user chose a platform, or the X11 plugin the program asks for is not installed.
      const QString source = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                 ? QStringLiteral("Debian package libqt6gui6")
                                 : QStringLiteral("QT_QPA_PLATFORM");
      return QStringLiteral(BUYQV8_NAME ": there is no Qt platform plugin \"%1\" (%2)").arg(name, source);
    }
  }
  QString line = QStringLiteral(BUYQV8_NAME ": the Qt platform plugin \"%1\" could not start").arg(name);
  if (!messages.isEmpty()) line += QStringLiteral(": ") + messages.constLast();
  return line;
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
    g_held->append({type, QByteArray(context.category), text});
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
