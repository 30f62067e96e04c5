// The floor: the least a window with Japanese text costs. One QLabel with one
// line of Japanese on a window of the program's size and font, ending right
// after its first paint as the probe does. Built as startup_empty without the
// label: a second reference that draws no glyph. --report as for
// startup_probe.
#include <QApplication>
#include <QLabel>
#include <QString>

#include <string>

#include "bench/first_paint.h"
#include "presentation/window_texts.h"
#include "ui/window_font.h"

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(1034, 778);
  window.setFont(buyqv8::WindowFont(15));
#ifndef BUYQV8_BENCH_EMPTY_WINDOW
  QLabel line(QString::fromStdU16String(std::u16string(quote::kWindowTitle)), &window);
  line.move(16, 16);
#endif
  return bench::ShowUntilFirstPaint(window, report);
}
