// Shared by the tests of the copied HTML and of the printed page: the HTML
// as UTF-8, for std::regex, and the two-cell rows of its tables.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace html_rows {

inline std::string Utf8(const std::u16string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct Row {
  std::string first, second;
  bool secondRight;
};

// The two-cell rows of an HTML table. Every cell keeps the blanks of its
// text.
inline std::vector<Row> TableRows(const std::string& html) {
  static const std::regex row(
      R"re(<tr(?: style="[^"]*")?><td align="left" style="white-space: pre-wrap; text-align: left[^"]*">([^<]*)</td>)re"
      R"re(<td align="(left|right)" style="white-space: pre-wrap; text-align: \2[^"]*">((?:[^<]|<br>)*)</td></tr>)re");
  std::vector<Row> rows;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], (*it)[3], (*it)[2] == "right"});
  return rows;
}

}  // namespace html_rows
