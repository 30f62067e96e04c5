// A second reference below the floor: an empty window of the program's size
// and font request, which never draws a glyph, ending right after its first
// paint. --report as for startup_probe.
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
  bench::ExitAfterFirstPaint exitAfterPaint(&window, report);
  window.show();
  exitAfterPaint.WatchWindowHandle();
  return QApplication::exec();
}
