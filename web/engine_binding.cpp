// The engine as the web page calls it: a few plain C functions over numbers,
// each answering with one JSON text in UTF-16 that the page decodes, or with
// one number. What each answer holds is engine_answers.h; here it only
// crosses to the page. The page holds no price, rule, caption or note of its
// own; it maps its controls to these records and back, as the window does.
//
// The choice controls travel as two bit masks, checked and enabled, with bit
// i for kChoiceControlFields[i].
#include <cstdint>
#include <string>
#include <utility>

#include "quote/choice_controls.h"
#include "presentation/quotation_sheet.h"
#include "web/engine_answers.h"

namespace {

// The answer of the last call; the page copies it out before the next call.
std::u16string g_answer;

const char16_t* Answer(std::u16string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

// A UTF-16 code unit between groups of three digits, 0 for none.
std::u16string GroupSeparator(std::uint32_t separator) {
  std::u16string text;
  if (separator != 0) text.push_back(static_cast<char16_t>(separator));
  return text;
}

}  // namespace

extern "C" {

// The length in UTF-16 code units of the last answer.
std::uint32_t buyqv8_answer_length() { return static_cast<std::uint32_t>(g_answer.size()); }

const char16_t* buyqv8_texts() { return Answer(buyqv8::web::TextsAnswer()); }

// `action` is a buyqv8::web::RulesAction. Answers checked + enabled *
// 2^(number of controls), exact in a double.
double buyqv8_rules(std::uint32_t checked, std::uint32_t enabled, int action, int index) {
  const quote::ChoiceMasks masks = buyqv8::web::RulesAnswer({checked, enabled}, action, index);
  return static_cast<double>(masks.checked) +
         static_cast<double>(masks.enabled) * (static_cast<double>(quote::kAllChoiceControls) + 1);
}

const char16_t* buyqv8_reasons(std::uint32_t checked, std::uint32_t enabled) {
  return Answer(buyqv8::web::ReasonsAnswer({checked, enabled}));
}

// `separator` is a UTF-16 code unit, 0 for none, between groups of three
// digits; `parts` a sum of the buyqv8::web::k*Part.
const char16_t* buyqv8_quotation(std::uint32_t checked, std::uint32_t separator, std::uint32_t parts) {
  return Answer(buyqv8::web::QuotationAnswer(checked, GroupSeparator(separator), parts));
}

// The time of a calculation as the printed page writes it.
const char16_t* buyqv8_calculated_at(int year, int month, int day, int hour, int minute) {
  return Answer(quote::CalculatedAtText(year, month, day, hour, minute));
}

// The edition comparison for the checked controls; `separator` as for
// buyqv8_quotation, `parts` a sum of kShownPart, kCopyPart and
// kWithQuotationPart.
const char16_t* buyqv8_comparison(std::uint32_t checked, std::uint32_t separator, std::uint32_t parts) {
  return Answer(buyqv8::web::ComparisonAnswer(checked, GroupSeparator(separator), parts));
}

}  // extern "C"

namespace {

// The query of the page's address, as buyqv8_query_buffer hands it over.
std::string g_query;

}  // namespace

extern "C" {

const char16_t* buyqv8_page_texts() { return Answer(buyqv8::web::PageTextsAnswer()); }

// The page hands the query of its address over in this buffer of `length`
// bytes, then reads it with buyqv8_read_query.
char* buyqv8_query_buffer(std::uint32_t length) {
  g_query.assign(length, '\0');
  return g_query.data();
}

const char16_t* buyqv8_read_query() { return Answer(buyqv8::web::ReadQueryAnswer(g_query)); }

const char16_t* buyqv8_write_query(std::uint32_t checked) { return Answer(buyqv8::web::WriteQueryAnswer(checked)); }

const char16_t* buyqv8_rules_said(std::uint32_t touchedChecked, std::uint32_t touchedEnabled,
                                  std::uint32_t settledChecked, std::uint32_t settledEnabled) {
  return Answer(buyqv8::web::RulesSaidAnswer({touchedChecked, touchedEnabled}, {settledChecked, settledEnabled}));
}

// `separator` as for buyqv8_quotation.
const char16_t* buyqv8_calculated_said(std::uint32_t checked, std::uint32_t separator) {
  return Answer(buyqv8::web::CalculatedSaidAnswer(checked, GroupSeparator(separator)));
}

// The web edition's texts as an installed app (engine_answers.h).
const char16_t* buyqv8_app_texts() { return Answer(buyqv8::web::AppTextsAnswer()); }

}  // extern "C"
