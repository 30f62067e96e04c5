// JSON text over UTF-16 strings, as the web edition's binding hands records
// to the page and the parity test's native side writes them: strings are
// written code unit for code unit, so both sides compare byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace buyqv8::web {

inline void AppendJsonString(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  for (const char16_t c : text) {
    switch (c) {
      case u'"': out.append(u"\\\""); break;
      case u'\\': out.append(u"\\\\"); break;
      case u'\n': out.append(u"\\n"); break;
      case u'\t': out.append(u"\\t"); break;
      default:
        if (c < 0x20) {
          constexpr std::u16string_view kHex = u"0123456789abcdef";
          out.append(u"\\u00").push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back(u'"');
}

inline void AppendJsonString(std::u16string& out, std::string_view ascii) {
  std::u16string wide(ascii.begin(), ascii.end());
  AppendJsonString(out, std::u16string_view(wide));
}

template <typename Strings>
void AppendJsonStrings(std::u16string& out, const Strings& texts) {
  out.push_back(u'[');
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out.push_back(u',');
    first = false;
    AppendJsonString(out, std::u16string_view(text));
  }
  out.push_back(u']');
}

// An array of `items`, each written by `write(item)`.
template <typename Items, typename Write>
void AppendJsonArray(std::u16string& out, const Items& items, Write write) {
  out.push_back(u'[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back(u',');
    first = false;
    write(item);
  }
  out.push_back(u']');
}

// A short array of mixed values, e.g. [caption, current, [cells]]: a text,
// a bool, an array of texts, or a function that writes its value itself.
template <typename... Values>
void AppendJsonTuple(std::u16string& out, const Values&... values) {
  out.push_back(u'[');
  bool first = true;
  const auto append = [&](const auto& value) {
    if (!first) out.push_back(u',');
    first = false;
    using Value = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, bool>) {
      out.append(value ? u"true" : u"false");
    } else if constexpr (std::is_invocable_v<const Value&>) {
      value();
    } else if constexpr (std::is_convertible_v<const Value&, std::u16string_view>) {
      AppendJsonString(out, std::u16string_view(value));
    } else {
      AppendJsonStrings(out, value);
    }
  };
  (append(values), ...);
  out.push_back(u']');
}

// `"key":` for an object member.
inline void AppendJsonKey(std::u16string& out, std::string_view key) {
  AppendJsonString(out, key);
  out.push_back(u':');
}

inline void AppendJsonNumber(std::u16string& out, long long value) {
  const std::string digits = std::to_string(value);
  out.append(digits.begin(), digits.end());
}

}  // namespace buyqv8::web
