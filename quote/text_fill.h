// Fills the numbered places of a text: every text with a part that varies
// (a note naming a pack, a sentence naming a control) marks it %1 ... %9,
// and this is the one place that fills them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace quote {

// `pattern` with %1 ... %9 replaced by the arguments in order; a % before
// anything else, or before a number with no argument, stays as it is.
std::u16string FormatText(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

}  // namespace quote
