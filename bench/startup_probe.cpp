// The program's start-up as app/BuyQV8.cpp does it, through the same steps,
// ending right after the window's first paint. --report prints timings, peak
// memory and the font the window got.
#include "Unit1.h"
#include "app/startup.h"
#include "bench/first_paint.h"

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  // The program takes no arguments; --report is the probe's own.
  const buyqv8::StartUp startUp(1, argv);
  if (const std::optional<int> status = startUp.ExitStatus()) return *status;

  const auto Form1 = buyqv8::MakeInWindowFont<TForm1>();
  startUp.SetUpWindow(*Form1);
  return bench::ShowUntilFirstPaint(*Form1, report);
}
