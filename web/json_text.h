// JSON text as the web edition's engine and the page speak it. The engine
// answers in UTF-16, written by JsonWriter code unit for code unit, so the
// page's engine and the parity test's native side compare byte for byte; the
// page's requests arrive in UTF-8 and are read by ReadJson.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace buyqv8::web {

// One code point as UTF-8.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Writes one JSON value, placing the commas itself: members and items are
// written in order, an object's or an array's content by a function.
class JsonWriter {
 public:
  template <typename Content>
  JsonWriter& Object(Content content) {
    Open(u'{');
    content();
    return Close(u'}');
  }

  template <typename Content>
  JsonWriter& Array(Content content) {
    Open(u'[');
    content();
    return Close(u']');
  }

  // An array of `items`, each written by `write(item)`.
  template <typename Items, typename Write>
  JsonWriter& Array(const Items& items, Write write) {
    return Array([&] {
      for (const auto& item : items) write(item);
    });
  }

  // An array of texts.
  template <typename Texts>
  JsonWriter& Strings(const Texts& texts) {
    return Array(texts, [&](const auto& text) { String(std::u16string_view(text)); });
  }

  // `"key":`, then the member's value.
  JsonWriter& Key(std::string_view key) {
    String(key);
    m_out.push_back(u':');
    m_comma = false;
    return *this;
  }

  JsonWriter& String(std::u16string_view text) {
    Separate();
    m_out.push_back(u'"');
    for (const char16_t c : text) {
      switch (c) {
        case u'"': m_out.append(u"\\\""); break;
        case u'\\': m_out.append(u"\\\\"); break;
        case u'\n': m_out.append(u"\\n"); break;
        case u'\t': m_out.append(u"\\t"); break;
        default:
          if (c < 0x20) {
            constexpr std::u16string_view kHex = u"0123456789abcdef";
            m_out.append(u"\\u00").push_back(kHex[c >> 4]);
            m_out.push_back(kHex[c & 0xF]);
          } else {
            m_out.push_back(c);
          }
      }
    }
    m_out.push_back(u'"');
    m_comma = true;
    return *this;
  }

  JsonWriter& String(std::string_view ascii) { return String(std::u16string(ascii.begin(), ascii.end())); }

  JsonWriter& Bool(bool value) { return Raw(value ? u"true" : u"false"); }

  JsonWriter& Number(long long value) {
    const std::string digits = std::to_string(value);
    return Raw(std::u16string(digits.begin(), digits.end()));
  }

  // A value written elsewhere as JSON text, whole.
  JsonWriter& Raw(std::u16string_view json) {
    Separate();
    m_out.append(json);
    m_comma = true;
    return *this;
  }

  // A line break between values, for a reader of a long text; JSON ignores it.
  JsonWriter& LineBreak() {
    m_out.push_back(u'\n');
    return *this;
  }

  std::u16string Take() { return std::move(m_out); }

 private:
  void Separate() {
    if (m_comma) m_out.push_back(u',');
  }
  void Open(char16_t bracket) {
    Separate();
    m_out.push_back(bracket);
    m_comma = false;
  }
  JsonWriter& Close(char16_t bracket) {
    m_out.push_back(bracket);
    m_comma = true;
    return *this;
  }

  std::u16string m_out;
  bool m_comma = false;  // a value was written at this level
};

// A request's value as read: texts are kept as their UTF-8 bytes (a byte
// that is not UTF-8 passes through as it is, as an address's may), numbers
// as whole numbers (a request holds no other).
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<JsonValue> items;    // an array's, or an object's values
  std::vector<std::string> keys;   // an object's keys, one per item

  // The member `key` of an object, nullptr when there is none.
  const JsonValue* Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
  bool IsTrue() const { return kind == Kind::Bool && boolean; }
};

namespace json_detail {

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  bool Read(JsonValue& value) {
    if (!Value(value, 0)) return false;
    Blank();
    return m_at == m_text.size();
  }

 private:
  static constexpr int kDepth = 16;  // far more than any request nests

  void Blank() {
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' ||
                                    m_text[m_at] == '\t'))
      ++m_at;
  }
  bool Take(char c) {
    Blank();
    if (m_at >= m_text.size() || m_text[m_at] != c) return false;
    ++m_at;
    return true;
  }
  bool Word(std::string_view word) {
    if (m_text.substr(m_at, word.size()) != word) return false;
    m_at += word.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    if (depth > kDepth) return false;
    Blank();
    if (m_at >= m_text.size()) return false;
    const char c = m_text[m_at];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return String(value.text);
    }
    if (Word("true") || Word("false")) {
      value.kind = JsonValue::Kind::Bool;
      value.boolean = c == 't';
      return true;
    }
    if (Word("null")) return true;
    return Number(value);
  }

  bool Number(JsonValue& value) {
    const bool negative = m_at < m_text.size() && m_text[m_at] == '-';
    if (negative) ++m_at;
    const std::size_t start = m_at;
    long long number = 0;
    for (; m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9'; ++m_at) {
      if (m_at - start >= 15) return false;  // beyond any count or date
      number = number * 10 + (m_text[m_at] - '0');
    }
    if (m_at == start) return false;
    value.kind = JsonValue::Kind::Number;
    value.number = negative ? -number : number;
    return true;
  }

  bool Object(JsonValue& value, int depth) {
    ++m_at;
    value.kind = JsonValue::Kind::Object;
    if (Take('}')) return true;
    do {
      Blank();
      std::string key;
      if (m_at >= m_text.size() || m_text[m_at] != '"' || !String(key) || !Take(':')) return false;
      value.keys.push_back(std::move(key));
      if (!Value(value.items.emplace_back(), depth + 1)) return false;
    } while (Take(','));
    return Take('}');
  }

  bool Array(JsonValue& value, int depth) {
    ++m_at;
    value.kind = JsonValue::Kind::Array;
    if (Take(']')) return true;
    do {
      if (!Value(value.items.emplace_back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']');
  }

  bool Hex4(char32_t& unit) {
    if (m_text.size() - m_at < 4) return false;
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = m_text[m_at++];
      const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
                        : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (digit < 0) return false;
      unit = unit * 16 + static_cast<char32_t>(digit);
    }
    return true;
  }

  bool String(std::string& out) {
    ++m_at;  // the opening quote
    while (m_at < m_text.size()) {
      const char c = m_text[m_at++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (m_at >= m_text.size()) return false;
      switch (const char e = m_text[m_at++]) {
        case '"': case '\\': case '/': out.push_back(e); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          char32_t unit = 0;
          if (!Hex4(unit)) return false;
          // A surrogate pair is one character; a lone surrogate is none.
          if (unit >= 0xD800 && unit < 0xDC00 && m_text.substr(m_at, 2) == "\\u") {
            m_at += 2;
            char32_t low = 0;
            if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xD800 && unit < 0xE000) {
            return false;
          }
          AppendUtf8(out, unit);
          break;
        }
        default: return false;
      }
    }
    return false;
  }

  std::string_view m_text;
  std::size_t m_at = 0;
};

}  // namespace json_detail

// The request `text` as a value; nullopt for text that is not JSON.
inline std::optional<JsonValue> ReadJson(std::string_view text) {
  JsonValue value;
  if (!json_detail::Reader(text).Read(value)) return std::nullopt;
  return value;
}

// UTF-8 to UTF-16 (a byte that is not UTF-8 stands for itself, as Latin-1).
inline std::u16string Utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char lead = byte(i);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool whole = length != 0 && i + length <= utf8.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (byte(i + k) & 0xC0) == 0x80;
    if (!whole) {
      out.push_back(lead);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = c << 6 | (byte(i + k) & 0x3F);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return out;
}

}  // namespace buyqv8::web
