/*
 * Builds the output in one pass over the pattern, so a %1 inside an inserted argument stays
 * literal.
 */
#include "quote/text_fill.h"

#include <cstddef>

namespace quote {

std::u16string FormatText(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  out.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char16_t next = at + 1 < pattern.size() ? pattern[at + 1] : u'\0';
    // Without a digit the index is arguments.size(), which never matches; with two arguments, %3
    // gives 2 and stays.
    const std::size_t index = next >= u'1' && next <= u'9' ? static_cast<std::size_t>(next - u'1') : arguments.size();
    if (pattern[at] == u'%' && index < arguments.size()) {
      out.append(arguments.begin()[index]);
      ++at;
    } else {
      out.push_back(pattern[at]);
    }
  }
  return out;
}

}  // namespace quote
