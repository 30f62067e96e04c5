// Start-up: the command line, the display and the scale (app/startup.h), the
// one window fitted to the primary screen (app/screen_fit.h), and the event
// loop until it closes.
#include "Unit1.h"
#include "app/screen_fit.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
  const buyqv8::StartUp startUp(argc, argv);
  if (const std::optional<int> status = startUp.ExitStatus()) return *status;

  const auto Form1 = buyqv8::MakeInWindowFont<TForm1>();
  buyqv8::FitToScreen(*Form1, startUp.ScaleBelowOne());
  Form1->show();
  return TApplication::exec();
}
