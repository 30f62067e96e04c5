// The application object. It shows Qt's own texts in Japanese, as the rest of
// the window, and shows a failure in a message box so that the program goes
// on running.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <exception>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  // Whether Qt's own texts are Japanese: false when Qt's Japanese
  // translation (Debian package qt6-translations-l10n) is not installed.
  bool HasQtTextsInJapanese() const { return !m_qtTranslator.isEmpty(); }

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows a caught exception: its own text, or a fixed one when it is not a
  // standard exception.
  static void ShowException(const std::exception_ptr& failure);

 private:
  QTranslator m_qtTranslator;
};
