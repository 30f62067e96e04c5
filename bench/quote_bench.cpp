// The engine's two hot paths: building a quotation with the texts of the
// window's two boxes, and settling the option rules. Figures only; the tests
// own correctness.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "presentation/edition_comparison.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"

namespace {

using quote::AddOnChoice;
using quote::ProductKind;
using quote::PurchaseSelection;
using quote::Sku;
using quote::UserCategory;

// What a press of 計算実行 asks of the engine: the quotation and the text
// of each box, amounts grouped with a comma.
struct Built {
  quote::Quotation quotation;
  std::u16string items, notes;
};

Built Build(const PurchaseSelection& s) {
  Built built{quote::BuildQuotation(s), {}, {}};
  built.items = quote::ItemsBoxText(built.quotation, u",");
  built.notes = quote::NotesBoxText(built.quotation);
  return built;
}

std::size_t OutputChars(const Built& b) { return b.items.size() + b.notes.size(); }

// The selection whose quotation has the most text: the slowest single build.
PurchaseSelection LongestSelection() {
  PurchaseSelection best;
  std::size_t most = 0;
  for (const PurchaseSelection& s : quote::AllSelections()) {
    const std::size_t n = OutputChars(Build(s));
    if (n > most) most = n, best = s;
  }
  return best;
}

void BuildOne(benchmark::State& state, PurchaseSelection s) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    Built b = Build(s);
    benchmark::DoNotOptimize(b);
  }
}

// What a user typically asks: Korvane Corvalo, QV7 to QV3, subscribed, Dravon new.
void BM_BuildQuotation_Typical(benchmark::State& state) {
  BuildOne(state, {ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, true, AddOnChoice::None,
                   AddOnChoice::New});
}
BENCHMARK(BM_BuildQuotation_Typical);

void BM_BuildQuotation_Longest(benchmark::State& state) { BuildOne(state, LongestSelection()); }
BENCHMARK(BM_BuildQuotation_Longest);

void BM_BuildQuotation_All1080(benchmark::State& state) {
  constexpr auto all = quote::AllSelections();
  for (auto _ : state) {
    for (const PurchaseSelection& s : all) {
      Built b = Build(s);
      benchmark::DoNotOptimize(b);
    }
  }
  state.counters["selections"] = static_cast<double>(all.size());
  state.counters["per_selection"] = benchmark::Counter(
      static_cast<double>(all.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildQuotation_All1080)->Unit(benchmark::kMicrosecond);

// A state the rules settle in two passes: Korvane Fennix settled, then the
// product switched to Vantrel (Fennix goes, Corvalo comes, then the
// subscription and the packs open up again).
quote::ChoiceControls TwoPassState() {
  quote::ChoiceControls c = quote::kInitialChoiceControls;
  quote::CheckRadio(c, &quote::ChoiceControls::rbKorvane);
  quote::ApplyOptionRules(c);
  quote::CheckRadio(c, &quote::ChoiceControls::rbFennix);
  quote::ApplyOptionRules(c);
  quote::CheckRadio(c, &quote::ChoiceControls::rbVantrel);
  return c;
}

void BM_ApplyOptionRules_TwoPasses(benchmark::State& state) {
  const quote::ChoiceControls start = TwoPassState();
  {
    quote::ChoiceControls probe = start;
    if (quote::ApplyOptionRules(probe) != 2) state.SkipWithError("start state does not need two passes");
  }
  for (auto _ : state) {
    quote::ChoiceControls c = start;
    benchmark::DoNotOptimize(c);
    int passes = quote::ApplyOptionRules(c);
    benchmark::DoNotOptimize(passes);
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_ApplyOptionRules_TwoPasses);

// What opening エディション比較 asks of the engine: the comparison (ten
// cells, each settled by the rules and priced by the builder), its table
// and its clipboard text and HTML, for the typical choice.
void BM_CompareEditions_Typical(benchmark::State& state) {
  const PurchaseSelection s{ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, true, AddOnChoice::Upgrade,
                            AddOnChoice::Upgrade};
  for (auto _ : state) {
    benchmark::DoNotOptimize(s);
    const quote::EditionComparison comparison = quote::CompareEditions(s);
    quote::ComparisonTable table = quote::ComparisonTableOf(comparison, u",");
    std::u16string text = quote::ComparisonCopyText(comparison, u",");
    std::u16string html = quote::ComparisonCopyHtml(comparison, u",");
    benchmark::DoNotOptimize(table);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(html);
  }
}
BENCHMARK(BM_CompareEditions_Typical)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
