// The engine as the web page calls it: a few plain C functions over numbers,
// each answering with one JSON text in UTF-16 that the page decodes. The page
// holds no price, rule, caption or note of its own; it maps its controls to
// these records and back, as the window does.
//
// The choice controls travel as two bit masks, checked and enabled, with bit
// i for kChoiceControlFields[i].
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "buyqv8_config.h"
#include "quote/address_query.h"
#include "quote/choice_messages.h"
#include "quote/option_rules.h"
#include "quote/page_texts.h"
#include "quote/quotation.h"
#include "quote/quotation_sheet.h"
#include "quote/window_texts.h"
#include "web/json_text.h"

namespace {

using namespace buyqv8::web;

constexpr std::uint32_t kAllControls = (1u << quote::kChoiceControlFields.size()) - 1;

// The answer of the last call; the page copies it out before the next call.
std::u16string g_answer;

const char16_t* Answer(std::u16string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

quote::ChoiceControls FromMasks(std::uint32_t checked, std::uint32_t enabled) {
  quote::ChoiceControls controls;
  for (std::size_t i = 0; i < quote::kChoiceControlFields.size(); ++i)
    controls.*quote::kChoiceControlFields[i].flag = {(checked >> i & 1u) != 0, (enabled >> i & 1u) != 0};
  return controls;
}

void ToMasks(const quote::ChoiceControls& controls, std::uint32_t& checked, std::uint32_t& enabled) {
  checked = enabled = 0;
  for (std::size_t i = 0; i < quote::kChoiceControlFields.size(); ++i) {
    const quote::ChoiceFlag flag = controls.*quote::kChoiceControlFields[i].flag;
    checked |= static_cast<std::uint32_t>(flag.checked) << i;
    enabled |= static_cast<std::uint32_t>(flag.enabled) << i;
  }
}

void AppendTextMember(std::u16string& out, std::string_view key, std::u16string_view text) {
  AppendJsonKey(out, key);
  AppendJsonString(out, text);
  out.push_back(u',');
}

// Replaces each field of a QDateTime-style pattern (yyyy, MM, dd, HH, mm)
// with its zero-padded value; other characters stay as they are.
std::u16string FormatDateTime(std::u16string_view pattern, const int (&values)[5]) {
  constexpr std::u16string_view kFields[] = {u"yyyy", u"MM", u"dd", u"HH", u"mm"};
  std::u16string out;
  for (std::size_t at = 0; at < pattern.size();) {
    bool matched = false;
    for (std::size_t f = 0; f < std::size(kFields) && !matched; ++f) {
      if (pattern.substr(at, kFields[f].size()) != kFields[f]) continue;
      std::string digits = std::to_string(values[f]);
      digits.insert(0, kFields[f].size() > digits.size() ? kFields[f].size() - digits.size() : 0, '0');
      out.append(digits.begin(), digits.end());
      at += kFields[f].size();
      matched = true;
    }
    if (!matched) out.push_back(pattern[at++]);
  }
  return out;
}

}  // namespace

extern "C" {

// The length in UTF-16 code units of the last answer.
std::uint32_t buyqv8_answer_length() { return static_cast<std::uint32_t>(g_answer.size()); }

// Every text the page shows outside a result, the controls' names in the
// order of the masks, and the window's initial state of the controls.
const char16_t* buyqv8_texts() {
  std::u16string out = u"{";
  AppendJsonKey(out, "program");
  AppendJsonString(out, std::string_view(BUYQV8_PROGRAM));
  out.push_back(u',');
  AppendTextMember(out, "windowTitle", quote::kWindowTitle);
  AppendTextMember(out, "copy", quote::kCopyQuotationText);
  AppendTextMember(out, "print", quote::kPrintButtonText);
  AppendTextMember(out, "pageTitle", quote::kPageTitle);
  AppendTextMember(out, "itemsHeading", quote::kItemsHeading);
  AppendTextMember(out, "notesHeading", quote::kNotesHeading);
  AppendTextMember(out, "itemColumn", quote::kItemColumnHeading);
  AppendTextMember(out, "amountColumn", quote::kAmountColumnHeading);
  AppendTextMember(out, "statement", quote::kSimulationStatement);
  AppendTextMember(out, "calculatedAtLabel", quote::kCalculatedAtLabel);
  AppendTextMember(out, "choicesHeading", quote::kChoicesHeading);
  AppendTextMember(out, "noChoice", quote::kNoChoiceText);
  AppendTextMember(out, "unknownError", quote::kUnknownErrorText);
  AppendTextMember(out, "copied", quote::kCopiedText);
  AppendTextMember(out, "copyFailed", quote::kCopyFailedText);
  AppendJsonKey(out, "captions");
  out.push_back(u'{');
  bool first = true;
  for (const auto& [name, caption] : quote::kControlCaptions) {
    if (!first) out.push_back(u',');
    first = false;
    AppendJsonKey(out, name);
    AppendJsonString(out, caption);
  }
  out.append(u"},");
  AppendJsonKey(out, "fields");
  out.push_back(u'[');
  for (std::size_t i = 0; i < quote::kChoiceControlFields.size(); ++i) {
    if (i != 0) out.push_back(u',');
    AppendJsonString(out, quote::kChoiceControlFields[i].name);
  }
  out.append(u"],");
  std::uint32_t checked = 0;
  std::uint32_t enabled = 0;
  ToMasks(quote::kInitialChoiceControls, checked, enabled);
  AppendJsonKey(out, "initialChecked");
  AppendJsonNumber(out, checked);
  out.push_back(u',');
  AppendJsonKey(out, "initialEnabled");
  AppendJsonNumber(out, enabled);
  out.push_back(u'}');
  return Answer(std::move(out));
}

// action 0: the rules alone; 1: a click on the radio button `index` first
// (CheckRadio); 2: a change of the pack box `index` first (ExcludePair).
// Answers checked | enabled * 2^18, exact in a double.
double buyqv8_rules(std::uint32_t checked, std::uint32_t enabled, int action, int index) {
  quote::ChoiceControls controls = FromMasks(checked & kAllControls, enabled & kAllControls);
  const auto fields = quote::kChoiceControlFields;
  if (index >= 0 && static_cast<std::size_t>(index) < fields.size()) {
    const auto control = fields[static_cast<std::size_t>(index)].flag;
    if (action == 1) quote::CheckRadio(controls, control);
    if (action == 2) {
      if (const std::optional<quote::PackBox> box = quote::PackBoxOf(control)) quote::ExcludePair(controls, *box);
    }
  }
  quote::ApplyOptionRules(controls);
  ToMasks(controls, checked, enabled);
  return static_cast<double>(checked) + static_cast<double>(enabled) * static_cast<double>(kAllControls + 1);
}

// Why each disabled control is disabled, as the window's tooltips say it: an
// array in the order of the masks, "" for an enabled control.
const char16_t* buyqv8_reasons(std::uint32_t checked, std::uint32_t enabled) {
  const quote::ChoiceReasons reasons = quote::DisabledReasons(FromMasks(checked & kAllControls, enabled & kAllControls));
  std::u16string out;
  AppendJsonStrings(out, reasons);
  return Answer(std::move(out));
}

// The parts of a quotation's answer; a press of 計算実行 asks only for what
// the page shows, a copy only for the clipboard's.
constexpr std::uint32_t kShownPart = 1;   // rows, shownNotes, choices
constexpr std::uint32_t kLinesPart = 2;   // items, notes: the engine's lines
constexpr std::uint32_t kCopyPart = 4;    // copyText, copyHtml

// The quotation for the checked controls, with `separator` (a UTF-16 code
// unit, 0 for none) between groups of three digits: the engine's lines, the
// result as shown, copied and printed, as `parts` asks.
const char16_t* buyqv8_quotation(std::uint32_t checked, std::uint32_t separator, std::uint32_t parts) {
  const quote::PurchaseSelection selection = quote::ReadSelection(FromMasks(checked, kAllControls));
  std::u16string groupSeparator;
  if (separator != 0) groupSeparator.push_back(static_cast<char16_t>(separator));
  const quote::Quotation quotation = quote::BuildQuotation(selection, groupSeparator);

  std::u16string out = u"{";
  if ((parts & kLinesPart) != 0) {
    AppendJsonKey(out, "items");
    AppendJsonStrings(out, quotation.items);
    out.push_back(u',');
    AppendJsonKey(out, "notes");
    AppendJsonStrings(out, quotation.notes);
    out.push_back(u',');
  }
  if ((parts & kCopyPart) != 0) {
    AppendTextMember(out, "copyText", quote::CopyText(quotation));
    AppendTextMember(out, "copyHtml", quote::CopyHtml(quotation));
  }
  if ((parts & kShownPart) != 0) {
    // The item table: label, amount, and the row's part in the result. The
    // blank line parts the items from the total, which the renewal estimate
    // follows.
    AppendJsonKey(out, "rows");
    out.push_back(u'[');
    bool afterBlank = false;
    bool totalSeen = false;
    for (std::size_t i = 0; i < quotation.items.size(); ++i) {
      const std::u16string& line = quotation.items[i];
      std::u16string_view kind = u"item";
      if (line.empty()) {
        kind = u"blank";
        afterBlank = true;
      } else if (afterBlank) {
        kind = totalSeen ? u"renewal" : u"total";
        totalSeen = true;
      }
      const quote::ItemCells cells = quote::SplitItemLine(line);
      if (i != 0) out.push_back(u',');
      out.push_back(u'[');
      AppendJsonString(out, cells.label);
      out.push_back(u',');
      AppendJsonString(out, cells.amount);
      out.push_back(u',');
      AppendJsonString(out, kind);
      out.push_back(u']');
    }
    out.append(u"],");
    AppendJsonKey(out, "shownNotes");
    out.push_back(u'[');
    for (std::size_t i = 0; i < quotation.notes.size(); ++i) {
      if (i != 0) out.push_back(u',');
      AppendJsonString(out, quote::ShownLine(quotation.notes[i]));
    }
    out.append(u"],");
    AppendJsonKey(out, "choices");
    out.push_back(u'[');
    bool first = true;
    for (const quote::ChoiceGroup& group : quote::DescribeChoices(selection)) {
      if (!first) out.push_back(u',');
      first = false;
      out.push_back(u'[');
      AppendJsonString(out, group.group);
      out.push_back(u',');
      AppendJsonStrings(out, group.checked);
      out.push_back(u']');
    }
    out.append(u"],");
  }
  if (out.back() == u',') out.pop_back();
  out.push_back(u'}');
  return Answer(std::move(out));
}

// The time of a calculation as the printed page writes it.
const char16_t* buyqv8_calculated_at(int year, int month, int day, int hour, int minute) {
  const int values[5] = {year, month, day, hour, minute};
  return Answer(FormatDateTime(quote::kCalculatedAtFormat, values));
}

}  // extern "C"

namespace {

// The query of the page's address, as buyqv8_query_buffer hands it over.
std::string g_query;

void AppendNumberMember(std::u16string& out, std::string_view key, long long value) {
  AppendJsonKey(out, key);
  AppendJsonNumber(out, value);
  out.push_back(u',');
}

}  // namespace

extern "C" {

// The page's own texts: what its buttons answer, and for its tests those it
// is built with.
const char16_t* buyqv8_page_texts() {
  std::u16string out = u"{";
  AppendTextMember(out, "linkCopied", quote::kLinkCopiedText);
  AppendTextMember(out, "copyLink", quote::kCopyLinkText);
  AppendTextMember(out, "description", quote::kPageDescription);
  AppendTextMember(out, "engineFailed", quote::kEngineFailedText);
  AppendTextMember(out, "hint", quote::PageHintText());
  AppendTextMember(out, "stale", quote::PageStaleText());
  out.back() = u'}';
  return Answer(std::move(out));
}

// The page hands the query of its address over in this buffer of `length`
// bytes, then reads it with buyqv8_read_query.
char* buyqv8_query_buffer(std::uint32_t length) {
  g_query.assign(length, '\0');
  return g_query.data();
}

// The controls the query in the buffer stands for, settled by the rules, and
// what of it was dropped: {"checked":N,"enabled":N,"dropped":"..."}.
const char16_t* buyqv8_read_query() {
  const quote::AddressReading reading = quote::ReadAddressQuery(g_query);
  std::uint32_t checked = 0;
  std::uint32_t enabled = 0;
  ToMasks(reading.controls, checked, enabled);
  std::u16string out = u"{";
  AppendNumberMember(out, "checked", checked);
  AppendNumberMember(out, "enabled", enabled);
  AppendTextMember(out, "dropped", quote::DroppedText(reading));
  out.back() = u'}';
  return Answer(std::move(out));
}

// The query, without "?", for the checked controls.
const char16_t* buyqv8_write_query(std::uint32_t checked) {
  const std::string query = quote::WriteAddressQuery(FromMasks(checked & kAllControls, kAllControls));
  return Answer(std::u16string(query.begin(), query.end()));
}

// What the rules changed from the controls right after a click to the
// settled ones, as one text; empty when nothing.
const char16_t* buyqv8_rules_said(std::uint32_t touchedChecked, std::uint32_t touchedEnabled,
                                  std::uint32_t settledChecked, std::uint32_t settledEnabled) {
  return Answer(quote::RulesChangeText(FromMasks(touchedChecked & kAllControls, touchedEnabled & kAllControls),
                                       FromMasks(settledChecked & kAllControls, settledEnabled & kAllControls)));
}

// The sentence said after a calculation of the checked controls, amounts
// grouped by `separator` as in buyqv8_quotation.
const char16_t* buyqv8_calculated_said(std::uint32_t checked, std::uint32_t separator) {
  const std::u16string groupSeparator(separator != 0 ? 1 : 0, static_cast<char16_t>(separator));
  return Answer(quote::CalculatedText(
      quote::BuildQuotation(quote::ReadSelection(FromMasks(checked & kAllControls, kAllControls)), groupSeparator)));
}

}  // extern "C"
