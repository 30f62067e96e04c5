// The application object. An exception that escapes an event handler is
// shown in a message box and the program goes on running.
#pragma once

#include <QApplication>

class TApplication : public QApplication {
  Q_OBJECT

 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowException(const QString& message);
};
