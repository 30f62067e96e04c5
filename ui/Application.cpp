#include "Application.h"

#include <QLibraryInfo>
#include <QMessageBox>

#include "presentation/window_texts.h"
#include "ui/desktop_texts.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt's own texts (a text box's menu, a message box's buttons) follow the
  // window, which is Japanese whatever the system language.
  if (m_qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&m_qtTranslator);
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // Last resort only: the window's handlers catch their own failures, because
  // Qt does not support an exception unwinding through its event delivery
  // (for one, the copy of the mouse event is never freed).
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
  }
  return false;
}

void TApplication::ShowException(const std::exception_ptr& failure) {
  QString message;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    message = QString::fromLocal8Bit(e.what());
  } catch (...) {
    message = buyqv8::DesktopText(quote::kUnknownErrorText);
  }
  // Keep going: the message box runs its own loop, and the window stays usable.
  QMessageBox::critical(activeWindow(), buyqv8::DesktopText(quote::kWindowTitle), message);
}
