// The program's start-up as app/BuyQV8.cpp does it, ending right after the
// window's first paint. --report prints timings, peak memory and the font
// the window got.
#include <QIcon>

#include "Application.h"
#include "Unit1.h"
#include "bench/first_paint.h"

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  TApplication app(argc, argv);
  TApplication::setApplicationName(QStringLiteral("BuyQV8"));
  TApplication::setApplicationVersion(QStringLiteral("bench"));
  TApplication::setDesktopFileName(QStringLiteral("buyqv8"));

  QIcon icon;
  for (int size : {16, 24, 32, 48, 256}) icon.addFile(QStringLiteral(":/icons/buyqv8-%1.png").arg(size), QSize(size, size));
  TApplication::setWindowIcon(icon);

  TForm1 Form1;
  bench::QuitAfterFirstPaint quit(&Form1, report);
  Form1.show();
  quit.WatchWindowHandle();
  return TApplication::exec();
}
