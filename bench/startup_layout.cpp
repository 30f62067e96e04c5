// A reference between the floor and the program: the window's stored layout
// with the window's fonts, as the toolkit alone builds it. No icon, no option
// rules, no application subclass. The program's time over this one is what
// its own code costs; this one's time over the empty window is what the
// toolkit charges for the window's content. --report as for startup_probe.
#include <QApplication>

#include "bench/first_paint.h"
#include "ui/window_font.h"
#include "ui_Unit1.h"

namespace {

class LayoutOnly : public QWidget, private Ui::TForm1 {
  Q_OBJECT

 public:
  LayoutOnly() {
    setupUi(this);
    setFont(buyqv8::WindowFont(15));
    for (QPlainTextEdit* memo : {Memo1, Memo2}) memo->setFont(buyqv8::WindowFont(13));
  }

 public slots:
  // The stored layout connects these; here they do nothing.
  void Button1Click() {}
  void chbAerolisClick() {}
  void chbDravonClick() {}
};

}  // namespace

int main(int argc, char* argv[]) {
  const bool report = bench::HasArg(argc, argv, "--report");
  QApplication app(argc, argv);
  LayoutOnly window;
  return bench::ShowUntilFirstPaint(window, report);
}

#include "startup_layout.moc"
