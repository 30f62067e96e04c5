// The program's start-up up to its window, shared by app/BuyQV8.cpp and the
// start-up benchmark: the command line, the display, the application object
// with its name, version and icon. After it, the caller creates the window,
// fits it to its screen (FitToScreen) and shows it.
#pragma once

#include <optional>

#include "Application.h"
#include "app/display.h"

namespace buyqv8 {

class StartUp {
 public:
  StartUp(int argc, char* argv[]);

  // Set when the program ends before its window: after --help or --version,
  // a wrong argument, or with no display.
  std::optional<int> ExitStatus() const { return m_exitStatus; }

 private:
  QtArguments m_qtArguments;
  std::optional<TApplication> m_application;
  std::optional<int> m_exitStatus;
};

}  // namespace buyqv8
