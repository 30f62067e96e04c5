#include "Application.h"

#include <QMessageBox>
#include <exception>

#include "quote/window_texts.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowException(QString::fromStdU16String(std::u16string(quote::kUnknownErrorText)));
  }
  return false;
}

void TApplication::ShowException(const QString& message) {
  // Keep going: the message box runs its own loop, and the window stays usable.
  QMessageBox::critical(activeWindow(), applicationName(), message);
}
