// Start-up: the command line, the display and the scale, the one window set
// up for its screen (app/startup.h), and the event loop until it closes.
#include "Unit1.h"
#include "app/startup.h"

int main(int argc, char* argv[]) {
  const buyqv8::StartUp startUp(argc, argv);
  if (const std::optional<int> status = startUp.ExitStatus()) return *status;

  const auto Form1 = buyqv8::MakeInWindowFont<TForm1>();
  startUp.SetUpWindow(*Form1);
  Form1->show();
  return TApplication::exec();
}
