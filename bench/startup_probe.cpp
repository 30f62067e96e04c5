// The program's start-up as app/BuyQV8.cpp does it, ending right after the
// window's first paint. --report prints timings, peak memory and the font
// the window got.
#include <QIcon>

#include "Application.h"
#include "Unit1.h"
#include "bench/first_paint.h"
#include "ui/window_font.h"

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  TApplication app(argc, argv);
  TApplication::setApplicationName(QStringLiteral("BuyQV8"));
  TApplication::setApplicationVersion(QStringLiteral("bench"));
  TApplication::setDesktopFileName(QStringLiteral("buyqv8"));

  // The sizes a window manager shows; the 256-pixel image is for the
  // installed icon theme, and decoding it here only slowed start-up.
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addFile(QStringLiteral(":/icons/buyqv8-%1.png").arg(size), QSize(size, size));
  TApplication::setWindowIcon(icon);

  const auto Form1 = buyqv8::MakeInWindowFont<TForm1>();
  return bench::ShowUntilFirstPaint(*Form1, report);
}
