// What each call of the web edition's engine answers, as plain C++ over the
// quote library: JSON text in UTF-16 for records, bit masks for the choice
// controls (quote/choice_controls.h). The binding (engine_binding.cpp) hands
// these across to the page; the parity test's native side writes the same
// answers from a native build, so the two can be compared byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quote/choice_controls.h"

namespace buyqv8::web {

// Every text the page shows outside a result, the controls' names in the
// order of the masks, their groups, and the window's initial state of the
// controls.
std::u16string TextsAnswer();

// What the page asks the rules to do before they settle.
enum class RulesAction : int {
  RulesOnly = 0,
  RadioClick = 1,     // CheckRadio on the control first
  PackBoxChange = 2,  // ExcludePair for the pack box first
};

// The controls after `action` on the control at `index` (ignored when out of
// range or not a control the action applies to) and the settled rules.
quote::ChoiceMasks RulesAnswer(quote::ChoiceMasks given, int action, int index);

// Why each disabled control is disabled, as the window's tooltips say it: an
// array in the order of the masks, "" for an enabled control.
std::u16string ReasonsAnswer(quote::ChoiceMasks controls);

// The parts of a quotation's answer; a press of 計算実行 asks only for what
// the page shows, a copy only for the clipboard's.
inline constexpr std::uint32_t kShownPart = 1;  // rows, shownNotes, choices
inline constexpr std::uint32_t kLinesPart = 2;  // items, notes: the engine's lines
inline constexpr std::uint32_t kCopyPart = 4;   // copyText, copyHtml
inline constexpr std::uint32_t kAllParts = kShownPart | kLinesPart | kCopyPart;

// The quotation for the checked controls with amounts grouped by
// `groupSeparator`, as `parts` asks.
std::u16string QuotationAnswer(std::uint32_t checked, std::u16string_view groupSeparator, std::uint32_t parts);

// The page's own texts: what its buttons answer, and for its tests the texts
// it is built with.
std::u16string PageTextsAnswer();

// The web edition's texts as an installed app: its name and short name for
// the manifest the build writes, and what the page says once a new version
// has replaced the stored one.
std::u16string AppTextsAnswer();

// The controls an address's query stands for, settled by the rules, and what
// of it was dropped: {"checked":N,"enabled":N,"dropped":"..."}.
std::u16string ReadQueryAnswer(std::string_view query);

// The query, without "?", for the checked controls.
std::u16string WriteQueryAnswer(std::uint32_t checked);

// What the rules changed from the controls right after a click to the
// settled ones, as one text; empty when nothing.
std::u16string RulesSaidAnswer(quote::ChoiceMasks touched, quote::ChoiceMasks settled);

// The sentence said after a calculation of the checked controls.
std::u16string CalculatedSaidAnswer(std::uint32_t checked, std::u16string_view groupSeparator);

// The parts of a comparison's answer: kShownPart the table (title, basis,
// edition heading, columns, rows, notes), kCopyPart the comparison's
// copyText and copyHtml, and this one the quotation's copy followed by the
// comparison's, for a copy while the comparison is shown.
inline constexpr std::uint32_t kWithQuotationPart = 8;

// The edition comparison for the checked controls, as `parts` asks.
std::u16string ComparisonAnswer(std::uint32_t checked, std::u16string_view groupSeparator, std::uint32_t parts);

}  // namespace buyqv8::web
