// What the web page says about the choices and the result besides the
// quotation itself: the sentence a screen reader hears after a calculation,
// and what the option rules changed that the user did not touch. Their words
// are the page's (page_texts.h).
#pragma once

#include <string>
#include <string_view>

#include "quote/option_rules.h"
#include "quote/quotation.h"

namespace quote {

// The sentence said after a calculation, with the total as the result shows
// it, grouped by `groupSeparator`.
std::u16string CalculatedText(const Quotation& quotation, std::u16string_view groupSeparator);

// What the rules changed between `touched` (the controls right after the
// user's click, before any rule) and `settled` (after the pair rule and the
// option rules), one sentence for each change and reason: boxes unchecked,
// radio buttons moved, choices disabled (unless a sentence before already
// gave their reason) and enabled. Empty when the rules changed nothing.
std::u16string RulesChangeText(const ChoiceControls& touched, const ChoiceControls& settled);

}  // namespace quote
