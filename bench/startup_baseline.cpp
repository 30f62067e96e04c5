// The floor the toolkit sets: an empty window of the program's size and font,
// ending right after its first paint. --report as for startup_probe.
#include <QApplication>
#include <QWidget>

#include "bench/first_paint.h"
#include "ui/window_font.h"

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(1034, 778);
  window.setFont(buyqv8::WindowFont(15));
  bench::QuitAfterFirstPaint quit(&window, report);
  window.show();
  quit.WatchWindowHandle();
  return QApplication::exec();
}
