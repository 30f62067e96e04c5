// The native engine's side of the web edition's parity test, as JSON on
// standard output: the texts records; for every selection the web engine's
// whole quotation answer and whole edition comparison answer; for every
// state of the choice controls the window can reach, and for many arbitrary
// ones, the masks the option rules answer after a click; and the page's own
// answers: for every reachable state the address it writes and what reading
// that address gives, the sentence after a calculation and what the rules
// said after each click, and what reading each of a table of hostile queries
// gives. Every answer is the binding's own (web/engine_answers.h), built
// natively.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

// The controls as the page reads them right after the click of a case,
// before any rule: a radio button checked in its group (a pack box's case
// is given toggled already).
ChoiceMasks Touched(const RulesCase& c) {
  if (c.action != RulesAction::RadioClick) return c.given;
  quote::ChoiceControls controls = quote::FromMasks(c.given);
  quote::CheckRadio(controls, quote::kChoiceControlFields[static_cast<std::size_t>(c.index)].flag);
  return quote::ToMasks(controls);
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

// An answer for the checked controls of a selection, as the page asks for it.
using SelectionAnswer = std::u16string (*)(std::uint32_t checked, std::u16string_view separator, std::uint32_t parts);

void AppendAnswers(std::u16string& out, SelectionAnswer answer, std::uint32_t parts, std::u16string_view separator,
                   int every) {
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
    out.append(answer(checked, separator, parts));
    out.push_back(u'}');
  }
  out.push_back(u']');
}

// Queries no page writes, as bytes: unknown, repeated, empty and overruled
// keys, any case, percent escapes, bytes outside ASCII and invalid UTF-8,
// NUL and control characters, markup, and lengths past what is shown.
std::vector<std::string> HostileQueries() {
  using namespace std::string_literals;
  return {
      ""s, "?"s, "?&"s, "?&&&"s, "?="s, "?=korvane"s, "?product"s, "?product="s, "?product=&edition="s,
      "?PRODUCT=Korvane&Edition=FENNIX"s, "?product=%6Borvane"s, "?product=korvane%00"s, "?product=korvane\0"s,
      "?product=korvane&product=korvane"s, "?product=korvane&PRODUCT=lumetra&user=new"s,
      "?product=vantrel&edition=fennix"s, "?edition=fennix&sub=1&product=korvane"s,
      "?aerolis=upg&user=new&product=korvane"s, "?aerolis=upg&aerolis=new&dravon=both"s,
      "?product=korvane&edition=fennix&aerolis=upg&dravon=new&sub=1"s, "?user=florenta&product=lumetra&aerolis=new"s,
      "?sub=maybe&sub=0"s, "?a&b&c&d&e&f&g&h"s, "?a=1&b=2&c=3&d=4&e=5&f=6&g=7&product=korvane"s,
      "?user=qv7;product=korvane"s, "?user=qv7+&product=+korvane"s, "??product=korvane"s,
      "?product=korvane#edition=fennix"s, "?%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E=1"s,
      "?<script>alert(\"x\")</script>=1&\\=\\"s, "?\xe8\xa3\xbd\xe5\x93\x81=korvane&product=\xe3\x82\xb3"s,
      "?product=\xff\xfe&\x80=\xc3"s, "?\x01\x02\t\n\r=\x7f"s, "?product=" + std::string(5000, 'x'),
      std::string(3000, '&') + "product=korvane", "?" + std::string(200, '=') + "&edition=corvalo",
  };
}

// A query as the array of its bytes, which JSON text cannot hold for every
// byte string.
void AppendBytes(std::u16string& out, std::string_view bytes) {
  AppendJsonArray(out, bytes, [&](char c) { AppendJsonNumber(out, static_cast<unsigned char>(c)); });
}

// The group separators the page may hand over: the code unit, and the text.
constexpr std::pair<std::uint32_t, std::u16string_view> kSeparators[] = {
    {44, u","}, {46, u"."}, {160, u"\u00A0"}, {0, u""}};

// The page's own answers (see the top of this file).
void AppendPageAnswers(std::u16string& out, const std::vector<RulesCase>& reachable) {
  AppendJsonKey(out, "pageTexts");
  out.append(PageTextsAnswer());
  out.append(u",\n");
  AppendJsonKey(out, "appTexts");
  out.append(AppTextsAnswer());
  out.append(u",\n");

  std::set<std::uint32_t> states;
  for (const RulesCase& c : reachable) states.insert(c.result.checked);
  // [checked, the query written, what reading it gives]
  AppendJsonKey(out, "addresses");
  AppendJsonArray(out, states, [&](std::uint32_t checked) {
    const std::u16string query = WriteQueryAnswer(checked);
    out.push_back(u'[');
    AppendJsonNumber(out, checked);
    out.push_back(u',');
    AppendJsonString(out, query);
    out.push_back(u',');
    out.append(ReadQueryAnswer(std::string(query.begin(), query.end())));
    out.append(u"]\n");
  });
  out.append(u",\n");
  // {separator: [[checked, the sentence], ...]}
  AppendJsonKey(out, "calculatedSaid");
  out.push_back(u'{');
  for (const auto& [code, separator] : kSeparators) {
    if (out.back() != u'{') out.push_back(u',');
    AppendJsonKey(out, std::to_string(code));
    AppendJsonArray(out, states, [&](std::uint32_t checked) {
      out.push_back(u'[');
      AppendJsonNumber(out, checked);
      out.push_back(u',');
      AppendJsonString(out, CalculatedSaidAnswer(checked, separator));
      out.push_back(u']');
    });
  }
  out.append(u"},\n");
  // [touched checked, enabled, settled checked, enabled, what was said]
  AppendJsonKey(out, "rulesSaid");
  AppendJsonArray(out, reachable, [&](const RulesCase& c) {
    const ChoiceMasks touched = Touched(c);
    out.push_back(u'[');
    for (const std::uint32_t mask : {touched.checked, touched.enabled, c.result.checked, c.result.enabled}) {
      AppendJsonNumber(out, mask);
      out.push_back(u',');
    }
    AppendJsonString(out, RulesSaidAnswer(touched, c.result));
    out.append(u"]\n");
  });
  out.append(u",\n");
  // [the query's bytes, what reading it gives]
  AppendJsonKey(out, "hostileQueries");
  AppendJsonArray(out, HostileQueries(), [&](const std::string& query) {
    out.push_back(u'[');
    AppendBytes(out, query);
    out.push_back(u',');
    out.append(ReadQueryAnswer(query));
    out.push_back(u']');
  });
  out.append(u",\n");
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
  const struct {
    std::string_view key;
    SelectionAnswer answer;
    std::uint32_t parts;
  } answers[] = {{"quotations", QuotationAnswer, kAllParts},
                 {"comparisons", ComparisonAnswer, kShownPart | kCopyPart | kWithQuotationPart}};
  for (const auto& [key, answer, parts] : answers) {
    AppendJsonKey(out, key);
    out.append(u"{\"44\":");
    AppendAnswers(out, answer, parts, u",", 1);
    // Other locales' separators, on a sample of the selections.
    out.append(u",\n\"46\":");
    AppendAnswers(out, answer, parts, u".", 7);
    out.append(u",\n\"160\":");
    AppendAnswers(out, answer, parts, u"\u00A0", 7);
    out.append(u",\n\"0\":");
    AppendAnswers(out, answer, parts, u"", 7);
    out.append(u"},\n");
  }
  const std::vector<RulesCase> reachable = ReachableCases();
  AppendPageAnswers(out, reachable);
  AppendJsonKey(out, "reachable");
  AppendCases(out, reachable);
  out.append(u",\n");
  AppendJsonKey(out, "arbitrary");
  AppendCases(out, ArbitraryCases(20000));
  out.append(u"}\n");
  std::cout << Utf8(out);
  return 0;
}
