// The program's start-up, shared by app/BuyQV8.cpp and the start-up
// benchmark, in the order it runs: the language of its terminal lines, the
// command line, the display, the scale, the application object with its
// name, version and icon; then the caller creates the window
// (MakeInWindowFont), StartUp sets it up for its screen (SetUpWindow), and
// the caller shows it.
#pragma once

#include <QApplication>
#include <memory>
#include <optional>

#include "Application.h"
#include "app/display.h"
#include "ui/window_font.h"

namespace buyqv8 {

class StartUp {
 public:
  StartUp(int argc, char* argv[]);

  // Set when the program ends before its window: after --help or --version,
  // a wrong argument, an unsupported platform, no display or none that
  // answers, or a refused QT_SCALE_FACTOR.
  std::optional<int> ExitStatus() const { return m_exitStatus; }

  // The part of QT_SCALE_FACTOR below 1 that the window draws itself
  // (FitToScreen); 1 when there is none.
  double ScaleBelowOne() const { return m_scaleBelowOne; }

  // Before `window` is first shown: fits it to the primary screen (and to
  // any screen it moves to), keeps Qt's Wayland maximize button from acting
  // and, on X11, places it.
  void SetUpWindow(QWidget& window) const;

 private:
  DisplayCheck m_display;
  std::optional<QtArguments> m_qtArguments;
  std::optional<TApplication> m_application;
  std::optional<int> m_exitStatus;
  double m_scaleBelowOne = 1;
};

// The line when Qt's Japanese translation is not in `folder`.
QString MissingQtTranslation(const QString& folder);

// Builds a window with the window's font as the application font meanwhile,
// then puts the application font back. Otherwise building the window opens
// the default font's face, though nothing in the window shows it; setting
// the window's own font earlier does not spare that.
template <class Window>
std::unique_ptr<Window> MakeInWindowFont() {
  struct Restore {
    QFont saved = QApplication::font();
    ~Restore() { QApplication::setFont(saved); }
  } restore;
  QApplication::setFont(WindowFont(15));
  return std::make_unique<Window>();
}

}  // namespace buyqv8
