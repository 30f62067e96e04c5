#include "startup.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>

#include "app/command_line.h"
#include "app/scale_factor.h"
#include "app/screen_fit.h"
#include "app/terminal_language.h"
#include "app/wayland_maximize.h"
#include "app/x11_placement.h"
#include "buyqv8_config.h"

namespace buyqv8 {

namespace {

class StartUpTexts {
  BUYQV8_TERMINAL_TR_FUNCTIONS(StartUp)
};

// The program keeps nothing between runs, but Qt's file dialog (behind the
// print dialog's "..." button) stores its history and view in the user's
// QtProject.conf, even when cancelled. Qt's user settings go to a folder
// below a file instead, which can never be made: nothing is read or written.
void KeepQtSettingsUnwritten() {
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null/no-settings"));
  }
}

}  // namespace

QString MissingQtTranslation(const QString& folder) {
  return QStringLiteral(BUYQV8_NAME ": ") +
         StartUpTexts::tr("no qtbase_ja.qm in %1 (package qt6-translations-l10n); Qt's own texts stay in English")
             .arg(folder);
}

StartUp::StartUp(int argc, char* argv[]) {
  ChooseTerminalLanguage();
  m_exitStatus = HandleCommandLine(argc, argv);
  if (!m_exitStatus) m_exitStatus = CheckPlatform();
  if (m_exitStatus) return;
  const ScaleSetUp scale = SetUpScale();
  m_exitStatus = scale.exitStatus;
  if (m_exitStatus) return;
  m_scaleBelowOne = scale.belowOne;
  // Last before Qt, as it may wait for a display.
  m_display = ReachDisplays();
  m_exitStatus = m_display.exitStatus;
  if (m_exitStatus) return;

  KeepSessionBusFromAutolaunching();
  KeepQtSettingsUnwritten();
  m_qtArguments.emplace(argc > 0 ? argv[0] : BUYQV8_NAME, m_display.list.platform);
  {
    const PlatformStartGuard guard(m_display.list);
    m_application.emplace(m_qtArguments->Argc(), m_qtArguments->Argv());
  }
  if (!m_application->HasQtTextsInJapanese()) {
    // The window works without them, with those few texts in English.
    qWarning("%s", qPrintable(MissingQtTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
  }
  TApplication::setApplicationName(QStringLiteral(BUYQV8_NAME));
  TApplication::setApplicationVersion(QStringLiteral(BUYQV8_VERSION));
  TApplication::setDesktopFileName(QStringLiteral("buyqv8"));

  // The sizes a window manager shows; the 256-pixel image is for the
  // installed icon theme, and decoding it here would slow start-up.
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addFile(QStringLiteral(":/icons/buyqv8-%1.png").arg(size), QSize(size, size));
  TApplication::setWindowIcon(icon);
}

void StartUp::SetUpWindow(QWidget& window) const {
  FitToScreen(window, m_scaleBelowOne);
  KeepUnmaximized(window);
  PlaceOnX11Screen(window);
}

}  // namespace buyqv8
