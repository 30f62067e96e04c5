// The worked quotations and comparisons of tests/worked_quotations.json,
// written out by hand from the price list and read here for the C++ tests
// (the JavaScript tests read the same file), so that a price is written in
// one place. The reader takes the small part of JSON the file uses: objects,
// arrays, strings and null.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quote/quotation.h"
#include "quote/selection.h"

#ifndef BUYQV8_WORKED_QUOTATIONS
#error "BUYQV8_WORKED_QUOTATIONS names tests/worked_quotations.json"
#endif

namespace worked {

// A value of the file.
struct Json {
  enum class Kind { Null, String, Array, Object } kind = Kind::Null;
  std::string text;  // UTF-8
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  bool IsNull() const { return kind == Kind::Null; }
  const Json& operator[](std::string_view key) const {
    for (const auto& [name, value] : members)
      if (name == key) return value;
    throw std::runtime_error("worked_quotations.json: no \"" + std::string(key) + "\"");
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
};

class JsonReader {
 public:
  explicit JsonReader(std::string text) : text_(std::move(text)) {}
  Json Read() {
    Json value = Value();
    Blanks();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("worked_quotations.json at byte " + std::to_string(at_) + ": " + what);
  }
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected ") + c);
  }
  bool Word(std::string_view word) {
    if (text_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        if (at_ >= text_.size()) break;
        switch (c = text_[at_++]) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case '"': case '\\': case '/': break;
          default: Fail("an escape the file does not use");
        }
      }
      out.push_back(c);
    }
    Expect('"');
    return out;
  }
  Json Value() {
    Json value;
    Blanks();
    if (at_ < text_.size() && text_[at_] == '"') {
      value.kind = Json::Kind::String;
      value.text = String();
    } else if (Take('[')) {
      value.kind = Json::Kind::Array;
      if (!Take(']')) {
        do value.items.push_back(Value());
        while (Take(','));
        Expect(']');
      }
    } else if (Take('{')) {
      value.kind = Json::Kind::Object;
      if (!Take('}')) {
        do {
          std::string key = String();
          Expect(':');
          value.members.emplace_back(std::move(key), Value());
        } while (Take(','));
        Expect('}');
      }
    } else if (!Word("null")) {
      Fail("a value the file does not use");
    }
    return value;
  }

  std::string text_;
  std::size_t at_ = 0;
};

inline const Json& File() {
  static const Json file = [] {
    std::ifstream in(BUYQV8_WORKED_QUOTATIONS, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " BUYQV8_WORKED_QUOTATIONS);
    std::ostringstream text;
    text << in.rdbuf();
    return JsonReader(text.str()).Read();
  }();
  return file;
}

inline std::u16string U16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

// "korvane corvalo qv7 sub dravon=new", as the golden files head a selection.
inline quote::PurchaseSelection Selection(std::string_view written) {
  const auto index = [&](std::string_view word, std::initializer_list<std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names.begin()[i] == word) return static_cast<std::uint8_t>(i);
    throw std::runtime_error("worked_quotations.json: unknown \"" + std::string(word) + "\" in \"" +
                             std::string(written) + "\"");
  };
  std::vector<std::string_view> words;
  for (std::size_t from = 0; from < written.size();) {
    const std::size_t end = std::min(written.find(' ', from), written.size());
    words.push_back(written.substr(from, end - from));
    from = end + 1;
  }
  if (words.size() < 4) throw std::runtime_error("worked_quotations.json: short selection");
  quote::PurchaseSelection s{static_cast<quote::ProductKind>(index(words[0], {"vantrel", "korvane", "lumetra"})),
                             static_cast<quote::Sku>(index(words[1], {"fennix", "corvalo", "maristan", "quelloro", "zentavo"})),
                             static_cast<quote::UserCategory>(index(words[2], {"florenta", "qv7", "qv2", "new"})),
                             index(words[3], {"nosub", "sub"}) == 1};
  for (std::size_t w = 4; w < words.size(); ++w) {
    const std::string_view pack = words[w].substr(0, words[w].find('=') + 1);
    const auto choice = static_cast<quote::AddOnChoice>(index(words[w].substr(pack.size()), {"-", "upg", "new"}));
    if (pack == "aerolis=") s.aerolis = choice;
    else if (pack == "dravon=") s.dravon = choice;
    else index(words[w], {});
  }
  return s;
}

// "192,000" as a number.
inline std::int32_t Amount(std::string_view written) {
  std::int32_t amount = 0;
  for (const char c : written)
    if (c != ',') amount = amount * 10 + (c - '0');
  return amount;
}

inline std::vector<std::u16string> Texts(const Json& array) {
  std::vector<std::u16string> texts;
  for (const Json& item : array.items) texts.push_back(U16(item.text));
  return texts;
}

inline std::vector<std::string> Names(const Json& array) {
  std::vector<std::string> names;
  for (const Json& item : array.items) names.push_back(item.text);
  return names;
}

struct Item {
  std::u16string label;
  std::int32_t amount;
  quote::ItemKind kind;
  std::u16string written;  // the amount as the boxes write it, grouped with a comma
};

struct Quotation {
  std::string name;
  quote::PurchaseSelection selection;
  std::optional<std::vector<std::string>> clicks;  // none for a selection no user reaches
  std::vector<Item> items;
  Item total;
  std::optional<Item> renewal;
  std::vector<std::u16string> notes;
};

inline const std::vector<Quotation>& Quotations() {
  static const std::vector<Quotation> quotations = [] {
    std::vector<Quotation> all;
    for (const Json& q : File()["quotations"].items) {
      Quotation& quotation = all.emplace_back();
      quotation.name = q["name"].text;
      quotation.selection = Selection(q["selection"].text);
      if (!q["clicks"].IsNull()) quotation.clicks = Names(q["clicks"]);
      for (const Json& item : q["items"].items) {
        const std::string& kind = item[0].text;
        quotation.items.push_back({U16(item[1].text), Amount(item[2].text),
                                   kind == "product"        ? quote::ItemKind::Product
                                   : kind == "subscription" ? quote::ItemKind::Subscription
                                   : kind == "pack"         ? quote::ItemKind::Pack
                                                            : quote::ItemKind::PackSubscription,
                                   U16(item[2].text)});
      }
      quotation.total = {U16(File()["totalLabel"].text), Amount(q["total"].text), {}, U16(q["total"].text)};
      if (!q["renewal"].IsNull())
        quotation.renewal = Item{U16(File()["renewalLabel"].text), Amount(q["renewal"].text), {}, U16(q["renewal"].text)};
      quotation.notes = Texts(q["notes"]);
    }
    return all;
  }();
  return quotations;
}

inline const Quotation& QuotationNamed(std::string_view name) {
  for (const Quotation& q : Quotations())
    if (q.name == name) return q;
  throw std::runtime_error("worked_quotations.json: no quotation \"" + std::string(name) + "\"");
}

// The lines of the items box: each item, a blank line, the total and the
// renewal estimate where there is one, every amount after a tab and
// `yenMark`.
inline std::vector<std::u16string> ItemLines(const Quotation& q, char16_t yenMark) {
  const auto line = [yenMark](const Item& item) { return item.label + u'\t' + yenMark + item.written; };
  std::vector<std::u16string> lines;
  for (const Item& item : q.items) lines.push_back(line(item));
  lines.emplace_back();
  lines.push_back(line(q.total));
  if (q.renewal) lines.push_back(line(*q.renewal));
  return lines;
}

inline std::u16string Joined(const std::vector<std::u16string>& lines, std::u16string_view between = u"\n") {
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text.append(i ? between : u"").append(lines[i]);
  return text;
}

// What the items box and the notes box show, U+00A5 for the yen mark.
inline std::u16string ItemsText(const Quotation& q) { return Joined(ItemLines(q, u'\u00A5')); }
inline std::u16string NotesText(const Quotation& q) { return Joined(q.notes); }

// One cell of a comparison: the amount with what stands beside it (選択中, or
// the difference from the current quotation, or nothing); none where the
// rules refuse the cell (選択できません).
struct ComparisonCell {
  std::u16string amount;
  std::u16string mark;
};
struct ComparisonRow {
  std::u16string edition;  // as its header cell reads, （選択中） on the current one
  std::vector<std::optional<ComparisonCell>> cells;
};
struct Comparison {
  std::string name;
  quote::PurchaseSelection selection;
  std::optional<std::vector<std::string>> clicks;  // none for a selection no user reaches
  std::u16string user, product;
  std::vector<std::u16string> packs, columns, notes;
  std::vector<ComparisonRow> rows;
};

inline const std::vector<Comparison>& Comparisons() {
  static const std::vector<Comparison> comparisons = [] {
    std::vector<Comparison> all;
    for (const Json& c : File()["comparisons"].items) {
      Comparison& comparison = all.emplace_back();
      comparison.name = c["name"].text;
      comparison.selection = Selection(c["selection"].text);
      if (!c["clicks"].IsNull()) comparison.clicks = Names(c["clicks"]);
      comparison.user = U16(c["user"].text);
      comparison.product = U16(c["product"].text);
      comparison.packs = Texts(c["packs"]);
      comparison.columns = Texts(c["columns"]);
      comparison.notes = Texts(c["notes"]);
      for (const Json& r : c["rows"].items) {
        ComparisonRow& row = comparison.rows.emplace_back();
        row.edition = U16(r[0].text);
        for (std::size_t i = 1; i < r.items.size(); ++i) {
          if (r[i].IsNull()) row.cells.emplace_back();
          else row.cells.push_back(ComparisonCell{U16(r[i][0].text), r[i].items.size() > 1 ? U16(r[i][1].text) : u""});
        }
      }
    }
    return all;
  }();
  return comparisons;
}

inline const Comparison& ComparisonNamed(std::string_view name) {
  for (const Comparison& c : Comparisons())
    if (c.name == name) return c;
  throw std::runtime_error("worked_quotations.json: no comparison \"" + std::string(name) + "\"");
}

// A cell's text: `open` and `close` around what stands beside the amount
// (（ and ） as copied, a blank and nothing in the window's table).
inline std::u16string CellText(const std::optional<ComparisonCell>& cell, std::u16string_view open,
                               std::u16string_view close) {
  if (!cell) return u"選択できません";
  if (cell->mark.empty()) return cell->amount;
  return cell->amount + std::u16string(open) + cell->mark + std::u16string(close);
}

// The table's lines, a heading line first, cells parted by tabs.
inline std::vector<std::u16string> TableLines(const Comparison& c, std::u16string_view open, std::u16string_view close) {
  std::vector<std::u16string> lines{u"SKU\t" + Joined(c.columns, u"\t")};
  for (const ComparisonRow& row : c.rows) {
    std::u16string line = row.edition;
    for (const auto& cell : row.cells) line += u'\t' + CellText(cell, open, close);
    lines.push_back(line);
  }
  return lines;
}

// The comparison as copied.
inline std::u16string CopiedText(const Comparison& c) {
  return u"エディション比較\nユーザ: " + c.user + u"\n製品: " + c.product + u"\nアドオンパック (Corvalo のみ): " +
         (c.packs.empty() ? u"なし" : Joined(c.packs, u"、")) + u"\n\n" + Joined(TableLines(c, u"（", u"）")) +
         u"\n\n" + Joined(c.notes);
}

// A row of the price list: the selection's product line and total.
struct PriceListRow {
  quote::PurchaseSelection selection;
  std::string written;  // the selection as the file writes it, for a failure to name
  std::u16string productLine;  // as the engine writes it: the yen mark as U+005C
  std::int32_t total;
};

inline const std::vector<PriceListRow>& PriceList() {
  static const std::vector<PriceListRow> rows = [] {
    std::vector<PriceListRow> all;
    for (const Json& group : File()["priceList"]["groups"].items)
      for (const Json& row : group["rows"].items)
        all.push_back({Selection(row[0].text), row[0].text, U16(row[1].text) + u"\t\\" + U16(row[2].text),
                       Amount(row[3].text)});
    return all;
  }();
  return rows;
}

// A pack's price for the Aerolis choice of a selection.
struct PackPriceRow {
  quote::PurchaseSelection selection;
  std::string written;  // the selection as the file writes it, for a failure to name
  std::u16string label;
  std::int32_t amount;
};

inline const std::vector<PackPriceRow>& PackPrices() {
  static const std::vector<PackPriceRow> rows = [] {
    std::vector<PackPriceRow> all;
    for (const Json& row : File()["packPrices"]["rows"].items)
      all.push_back({Selection(row[0].text), row[0].text, U16(row[1].text), Amount(row[2].text)});
    return all;
  }();
  return rows;
}

inline std::int32_t PackSubscriptionPrice() { return Amount(File()["packPrices"]["subscription"].text); }

}  // namespace worked
