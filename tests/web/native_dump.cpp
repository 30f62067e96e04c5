// The native engine's side of the web edition's parity test, as JSON on
// standard output: for every selection its items, notes, clipboard text and
// HTML; for every state of the choice controls the window can reach, and for
// many arbitrary ones, the record the option rules make of it after a click.
//
// Control states travel as bit masks (bit i for kChoiceControlFields[i]), as
// the web binding takes them.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "quote/quotation_sheet.h"
#include "quote/selection.h"
#include "web/json_text.h"

namespace {

using namespace buyqv8::web;
using Masks = std::pair<std::uint32_t, std::uint32_t>;  // checked, enabled
constexpr std::size_t kFields = quote::kChoiceControlFields.size();

Masks ToMasks(const quote::ChoiceControls& c) {
  Masks m{0, 0};
  for (std::size_t i = 0; i < kFields; ++i) {
    const quote::ChoiceFlag flag = c.*quote::kChoiceControlFields[i].flag;
    m.first |= static_cast<std::uint32_t>(flag.checked) << i;
    m.second |= static_cast<std::uint32_t>(flag.enabled) << i;
  }
  return m;
}

quote::ChoiceControls FromMasks(Masks m) {
  quote::ChoiceControls c;
  for (std::size_t i = 0; i < kFields; ++i)
    c.*quote::kChoiceControlFields[i].flag = {(m.first >> i & 1u) != 0, (m.second >> i & 1u) != 0};
  return c;
}

bool IsPackBox(std::size_t i) { return quote::PackBoxOf(quote::kChoiceControlFields[i].flag).has_value(); }

// One rules case: the masks handed over, the action (0 rules only, 1 a radio
// click, 2 a pack box change) and the control, and the masks that result.
struct RulesCase {
  Masks given;
  int action;
  int index;
  Masks result;
};

RulesCase Run(Masks given, int action, int index) {
  quote::ChoiceControls c = FromMasks(given);
  if (index >= 0) {
    const auto i = static_cast<std::size_t>(index);
    if (action == 1) quote::CheckRadio(c, quote::kChoiceControlFields[i].flag);
    if (action == 2) quote::ExcludePair(c, *quote::PackBoxOf(quote::kChoiceControlFields[i].flag));
  }
  quote::ApplyOptionRules(c);
  return {given, action, index, ToMasks(c)};
}

// Every state reachable from the window's initial one by clicks on enabled
// controls, with each click taken from it.
std::vector<RulesCase> ReachableCases() {
  std::vector<RulesCase> cases;
  quote::ChoiceControls initial = quote::kInitialChoiceControls;
  quote::ApplyOptionRules(initial);
  std::map<Masks, bool> seen{{ToMasks(initial), true}};
  std::vector<Masks> queue{ToMasks(initial)};
  cases.push_back(Run(ToMasks(quote::kInitialChoiceControls), 0, -1));
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const Masks state = queue[q];
    for (std::size_t i = 0; i < kFields; ++i) {
      if ((state.second >> i & 1u) == 0) continue;
      RulesCase click = IsPackBox(i) ? Run({state.first ^ (1u << i), state.second}, 2, static_cast<int>(i))
                                     : Run(state, 1, static_cast<int>(i));
      if (seen.emplace(click.result, true).second) queue.push_back(click.result);
      cases.push_back(click);
    }
  }
  return cases;
}

std::vector<RulesCase> ArbitraryCases(int count) {
  std::mt19937 random(20261215);  // fixed: the same cases on every run
  std::uniform_int_distribution<std::uint32_t> masks(0, (1u << kFields) - 1);
  std::uniform_int_distribution<int> actions(0, 2);
  std::uniform_int_distribution<int> controls(-1, static_cast<int>(kFields) - 1);
  std::vector<RulesCase> cases;
  while (static_cast<int>(cases.size()) < count) {
    const int action = actions(random);
    int index = controls(random);
    // Each action only for the controls it is defined on.
    if (action == 1 && index >= 0 && IsPackBox(static_cast<std::size_t>(index))) continue;
    if (action == 2 && (index < 0 || !IsPackBox(static_cast<std::size_t>(index)))) continue;
    if (action == 0) index = -1;
    const Masks given{masks(random), masks(random)};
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
    for (const long long v : {static_cast<long long>(c.given.first), static_cast<long long>(c.given.second),
                              static_cast<long long>(c.action), static_cast<long long>(c.index),
                              static_cast<long long>(c.result.first), static_cast<long long>(c.result.second)}) {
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
  bool first = true;
  for (std::size_t n = 0; n < all.size(); n += static_cast<std::size_t>(every)) {
    const quote::PurchaseSelection& s = all[n];
    // The selection as checked controls: one button per group, each pack's
    // upgrade or new box.
    std::uint32_t checked = 0;
    checked |= 1u << static_cast<int>(s.product);
    checked |= 1u << (3 + static_cast<int>(s.sku));
    checked |= 1u << (8 + static_cast<int>(s.category));
    checked |= 1u << (s.withSubscription ? 12 : 13);
    if (s.aerolis != quote::AddOnChoice::None) checked |= 1u << (13 + static_cast<int>(s.aerolis));
    if (s.dravon != quote::AddOnChoice::None) checked |= 1u << (15 + static_cast<int>(s.dravon));
    if (quote::ReadSelection(FromMasks({checked, 0})) != s) {
      std::cerr << "native_dump: the masks do not stand for selection " << n << '\n';
      std::exit(1);
    }
    const quote::Quotation q = quote::BuildQuotation(s, separator);
    if (!first) out.append(u",\n");
    first = false;
    out.push_back(u'{');
    AppendJsonKey(out, "checked");
    AppendJsonNumber(out, checked);
    out.push_back(u',');
    AppendJsonKey(out, "items");
    AppendJsonStrings(out, q.items);
    out.push_back(u',');
    AppendJsonKey(out, "notes");
    AppendJsonStrings(out, q.notes);
    out.push_back(u',');
    AppendJsonKey(out, "copyText");
    AppendJsonString(out, std::u16string_view(quote::CopyText(q)));
    out.push_back(u',');
    AppendJsonKey(out, "copyHtml");
    AppendJsonString(out, std::u16string_view(quote::CopyHtml(q)));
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
