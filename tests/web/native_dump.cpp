// The native engine's side of the web edition's parity test, as JSON on
// standard output: the texts record; for every selection the web engine's
// whole quotation answer; for every state of the choice controls the window
// can reach, and for many arbitrary ones, the masks the option rules answer
// after a click. Every answer is the binding's own (web/engine_answers.h),
// built natively.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "quote/choice_controls.h"
#include "quote/option_rules.h"
#include "quote/selection.h"
#include "web/engine_answers.h"
#include "web/json_text.h"

namespace {

using namespace buyqv8::web;
using quote::ChoiceMasks;

bool IsPackBox(std::size_t i) { return quote::PackBoxOf(quote::kChoiceControlFields[i].flag).has_value(); }

// One rules case: the masks handed over, the action and the control, and the
// masks that result.
struct RulesCase {
  ChoiceMasks given;
  RulesAction action;
  int index;
  ChoiceMasks result;
};

RulesCase Run(ChoiceMasks given, RulesAction action, int index) {
  return {given, action, index, RulesAnswer(given, static_cast<int>(action), index)};
}

std::uint64_t Key(ChoiceMasks masks) { return std::uint64_t{masks.checked} << 32 | masks.enabled; }

// Every state reachable from the window's initial one by clicks on enabled
// controls, with each click taken from it.
std::vector<RulesCase> ReachableCases() {
  std::vector<RulesCase> cases{Run(quote::ToMasks(quote::kInitialChoiceControls), RulesAction::RulesOnly, -1)};
  std::set<std::uint64_t> seen{Key(cases.front().result)};
  std::vector<ChoiceMasks> queue{cases.front().result};
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const ChoiceMasks state = queue[q];
    for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
      if ((state.enabled >> i & 1u) == 0) continue;
      const int index = static_cast<int>(i);
      const RulesCase click = IsPackBox(i)
                                  ? Run({state.checked ^ (1u << i), state.enabled}, RulesAction::PackBoxChange, index)
                                  : Run(state, RulesAction::RadioClick, index);
      if (seen.insert(Key(click.result)).second) queue.push_back(click.result);
      cases.push_back(click);
    }
  }
  return cases;
}

std::vector<RulesCase> ArbitraryCases(int count) {
  std::mt19937 random(20261215);  // fixed: the same cases on every run
  std::uniform_int_distribution<std::uint32_t> masks(0, quote::kAllChoiceControls);
  std::uniform_int_distribution<int> actions(0, 2);
  std::uniform_int_distribution<int> controls(-1, static_cast<int>(quote::kChoiceControlCount) - 1);
  std::vector<RulesCase> cases;
  while (static_cast<int>(cases.size()) < count) {
    const auto action = static_cast<RulesAction>(actions(random));
    int index = controls(random);
    // Each action only for the controls it is defined on.
    if (action == RulesAction::RadioClick && index >= 0 && IsPackBox(static_cast<std::size_t>(index))) continue;
    if (action == RulesAction::PackBoxChange && (index < 0 || !IsPackBox(static_cast<std::size_t>(index)))) continue;
    if (action == RulesAction::RulesOnly) index = -1;
    const ChoiceMasks given{masks(random), masks(random)};
    cases.push_back(Run(given, action, index));
  }
  return cases;
}

void AppendCases(std::u16string& out, const std::vector<RulesCase>& cases) {
  out.push_back(u'[');
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const RulesCase& c = cases[i];
    if (i != 0) out.append(u",\n");
    out.push_back(u'[');
    for (const long long v : {static_cast<long long>(c.given.checked), static_cast<long long>(c.given.enabled),
                              static_cast<long long>(c.action), static_cast<long long>(c.index),
                              static_cast<long long>(c.result.checked), static_cast<long long>(c.result.enabled)}) {
      if (out.back() != u'[') out.push_back(u',');
      AppendJsonNumber(out, v);
    }
    out.push_back(u']');
  }
  out.push_back(u']');
}

void AppendQuotations(std::u16string& out, std::u16string_view separator, int every) {
  out.push_back(u'[');
  const auto all = quote::AllSelections();
  for (std::size_t n = 0; n < all.size(); n += static_cast<std::size_t>(every)) {
    const quote::PurchaseSelection& s = all[n];
    const std::uint32_t checked = quote::ToMasks(quote::CheckedControls(s)).checked;
    if (quote::ReadSelection(quote::FromMasks({checked, 0})) != s) {
      std::cerr << "native_dump: the masks do not stand for selection " << n << '\n';
      std::exit(1);
    }
    if (n != 0) out.append(u",\n");
    out.push_back(u'{');
    AppendJsonKey(out, "checked");
    AppendJsonNumber(out, checked);
    out.push_back(u',');
    AppendJsonKey(out, "answer");
    out.append(QuotationAnswer(checked, separator, kAllParts));
    out.push_back(u'}');
  }
  out.push_back(u']');
}

// UTF-16 to UTF-8 (the engine's texts hold no surrogates).
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

int main() {
  std::u16string out = u"{";
  AppendJsonKey(out, "texts");
  out.append(TextsAnswer());
  out.append(u",\n");
  AppendJsonKey(out, "quotations");
  out.append(u"{\"44\":");
  AppendQuotations(out, u",", 1);
  // Other locales' separators, on a sample of the selections.
  out.append(u",\n\"46\":");
  AppendQuotations(out, u".", 7);
  out.append(u",\n\"160\":");
  AppendQuotations(out, u"\u00A0", 7);
  out.append(u",\n\"0\":");
  AppendQuotations(out, u"", 7);
  out.append(u"},\n");
  AppendJsonKey(out, "reachable");
  AppendCases(out, ReachableCases());
  out.append(u",\n");
  AppendJsonKey(out, "arbitrary");
  AppendCases(out, ArbitraryCases(20000));
  out.append(u"}\n");
  std::cout << Utf8(out);
  return 0;
}
