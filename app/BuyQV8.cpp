// Start-up: the application object, the one window, and the event loop until
// the window closes.
#include <QIcon>

#include "Application.h"
#include "Unit1.h"
#include "ui/window_font.h"

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  TApplication::setApplicationName(QStringLiteral("BuyQV8"));
  TApplication::setApplicationVersion(QStringLiteral(BUYQV8_VERSION));
  TApplication::setDesktopFileName(QStringLiteral("buyqv8"));

  // The sizes a window manager shows; the 256-pixel image is for the
  // installed icon theme, and decoding it here only slowed start-up.
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addFile(QStringLiteral(":/icons/buyqv8-%1.png").arg(size), QSize(size, size));
  TApplication::setWindowIcon(icon);

  const auto Form1 = buyqv8::MakeInWindowFont<TForm1>();
  Form1->show();
  return TApplication::exec();
}
