// One press of 計算実行 as the user sees it: on a shown window, from the click
// to both text boxes laid out, and to both boxes painted. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <chrono>
#include <cstdio>
#include <memory>

#include "Application.h"
#include "Unit1.h"

namespace {

// Counts paint events on a widget, to tell when a box has really been drawn.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

struct Window {
  TForm1 form;
  QPushButton* button = nullptr;
  QPlainTextEdit* memos[2] = {};
  PaintCounter counters[2];
  PaintCounter formPaints;
  bool shown = false;

  Window() {
    button = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    memos[0] = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    memos[1] = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo2"));
    for (int i = 0; i < 2; ++i) memos[i]->viewport()->installEventFilter(&counters[i]);
    form.installEventFilter(&formPaints);
    form.show();
    // On a real window system the first paint waits for the server's expose.
    QElapsedTimer waited;
    waited.start();
    while (formPaints.paints == 0 && waited.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    shown = formPaints.paints > 0;
    Settle();
  }

  // Lets pending layout and paints run until nothing is left.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  void Click(const char* name) {
    form.findChild<QAbstractButton*>(QLatin1StringView(name))->click();
    Settle();
  }

  // Alternates between two selections with different texts, as a user who
  // changes a choice and presses again. Not timed.
  void Choose(bool typical) {
    if (typical) {
      Click("rbKorvane");
      if (!form.findChild<QAbstractButton*>(QStringLiteral("chbDravonNew"))->isChecked()) Click("chbDravonNew");
    } else {
      Click("rbVantrel");
      if (form.findChild<QAbstractButton*>(QStringLiteral("chbDravonNew"))->isChecked()) Click("chbDravonNew");
    }
  }

  // Lays out every block of both boxes, as drawing them would.
  void LayOut() {
    for (QPlainTextEdit* memo : memos) {
      QAbstractTextDocumentLayout* layout = memo->document()->documentLayout();
      for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        benchmark::DoNotOptimize(layout->blockBoundingRect(b));
    }
  }

  // Runs the event loop until both boxes have been painted since `before`.
  bool PaintBoth(const int before[2]) {
    for (int i = 0; i < 50; ++i) {
      QCoreApplication::processEvents();
      if (counters[0].paints > before[0] && counters[1].paints > before[1]) return true;
    }
    return false;
  }
};

std::unique_ptr<Window> g_window;

using Clock = std::chrono::steady_clock;

// Press, then both boxes painted: what the user waits for.
void PressToPainted(benchmark::State& state) {
  Window& w = *g_window;
  bool typical = false;
  for (auto _ : state) {
    typical = !typical;
    w.Choose(typical);
    const int before[2] = {w.counters[0].paints, w.counters[1].paints};
    const auto start = Clock::now();
    w.button->click();
    const bool painted = w.PaintBoth(before);
    const auto end = Clock::now();
    if (!painted) {
      state.SkipWithError("a box was not painted after the press");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

// Press, then both boxes laid out, without drawing them.
void PressToLaidOut(benchmark::State& state) {
  Window& w = *g_window;
  bool typical = false;
  for (auto _ : state) {
    typical = !typical;
    w.Choose(typical);
    const auto start = Clock::now();
    w.button->click();
    w.LayOut();
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    Window::Settle();
  }
}

// The first press after the window opened: glyph caches still cold.
double g_firstPressSeconds = 0;

void FirstPress(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(g_firstPressSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  TApplication app(argc, argv);
  g_window = std::make_unique<Window>();
  if (!g_window->shown) {
    std::fprintf(stderr, "the window was never painted\n");
    return 1;
  }

  {
    // Typical choices made, then the very first press, timed once.
    g_window->Choose(true);
    const int before[2] = {g_window->counters[0].paints, g_window->counters[1].paints};
    const auto start = Clock::now();
    g_window->button->click();
    const bool painted = g_window->PaintBoth(before);
    g_firstPressSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!painted) {
      std::fprintf(stderr, "the first press did not paint both boxes\n");
      return 1;
    }
  }

  benchmark::RegisterBenchmark("BM_Calculate_FirstPressToPainted", FirstPress)
      ->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Calculate_PressToPainted", PressToPainted)
      ->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Calculate_PressToLaidOut", PressToLaidOut)
      ->UseManualTime()->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_window.reset();
  return 0;
}
