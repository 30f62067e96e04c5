#include "quote/quotation_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "quote/window_texts.h"

namespace quote {
namespace {

constexpr PurchaseSelection kTypical{ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, true,
                                     AddOnChoice::None, AddOnChoice::New};

// The HTML as UTF-8, for std::regex.
std::string Utf8(const std::u16string& s) {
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
std::vector<Row> TableRows(const std::string& html) {
  static const std::regex row(
      R"re(<tr(?: style="[^"]*")?><td align="left" style="white-space: pre-wrap; text-align: left[^"]*">([^<]*)</td>)re"
      R"re(<td align="(left|right)" style="white-space: pre-wrap; text-align: \2[^"]*">((?:[^<]|<br>)*)</td></tr>)re");
  std::vector<Row> rows;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], (*it)[3], (*it)[2] == "right"});
  return rows;
}

// Finds each piece after the one before; empty if all are there in order,
// else the first piece missing.
std::u16string MissingInOrder(const std::u16string& text, const std::vector<std::u16string>& pieces) {
  std::size_t at = 0;
  for (const auto& piece : pieces) {
    at = text.find(piece, at);
    if (at == std::u16string::npos) return piece;
    at += piece.size();
  }
  return {};
}

TEST(QuotationSheetTest, ShownLinesUseTheYenMarkAndKeepEverythingElse) {
  EXPECT_EQ(ShownLine(u"・Vantrel \t\\131,000"), u"・Vantrel \t¥131,000");
  EXPECT_EQ(ShownText({u"a\t\\1", u"", u"b"}), u"a\t¥1\n\nb");
  EXPECT_EQ(ShownText({}), u"");
}

TEST(QuotationSheetTest, SplitItemLine) {
  struct Case {
    std::u16string_view line, label, amount;
  };
  for (const Case& c : {
           Case{u"・Korvane QV8 Corvalo キャンペーン \t\\67,000", u"・Korvane QV8 Corvalo キャンペーン", u"¥67,000"},
           Case{u"　合計金額: \t\\192,000", u"　合計金額:", u"¥192,000"},
           Case{u"", u"", u""},
           Case{u"no amount ", u"no amount ", u""},
       }) {
    const ItemCells cells = SplitItemLine(c.line);
    EXPECT_EQ(cells.label, c.label);
    EXPECT_EQ(cells.amount, c.amount);
  }
}

TEST(QuotationSheetTest, EscapeHtml) {
  EXPECT_EQ(EscapeHtml(u"a<b>&\"c'・¥"), u"a&lt;b&gt;&amp;&quot;c&#39;・¥");
}

TEST(QuotationSheetTest, CopyTextIsTheItemsABlankLineAndTheNotes) {
  const Quotation q = BuildQuotation(kTypical);
  EXPECT_EQ(CopyText(q), ShownText(q.items) + u"\n\n" + ShownText(q.notes));
  EXPECT_TRUE(CopyText(q).starts_with(u"・Korvane QV8 Corvalo バージョンアップ・キャンペーン \t¥67,000\n"));
  EXPECT_TRUE(CopyText(q).ends_with(u"\t¥66,600\n\n※ Dravon C/S Add-On Pack のサブスクリプションがショップに存在しない"
                                    u"場合にはベリントスにお問い合わせください。\n※ モバイル開発 (iOS / Android) は含まれません。"
                                    u"\n※ 金額はすべて税抜です。"));
}

TEST(QuotationSheetTest, EveryHtmlHasOneTableRowPerItemLineWithTheAmountRightAligned) {
  // Every selection, so that no label or note ever breaks the markup.
  for (const PurchaseSelection& s : AllSelections()) {
    const Quotation q = BuildQuotation(s);
    const QuotationSheet sheet{s, q, u"2026/12/15 06:45", u"BuyQV8 1.0.0.4"};
    const std::string copy = Utf8(CopyHtml(q));
    const std::string page = Utf8(PageHtml(sheet));
    for (const bool isPage : {false, true}) {
      const std::string& html = isPage ? page : copy;
      std::vector<Row> rows = TableRows(html);
      // The page starts with the choices, one row per group, and ends with
      // the notes, each with its mark in a cell of its own.
      if (isPage) {
        ASSERT_EQ(rows.size(), 5 + q.items.size() + q.notes.size());
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(rows[i].secondRight);
        rows.erase(rows.begin(), rows.begin() + 5);
        for (std::size_t i = 0; i < q.notes.size(); ++i) {
          const Row& note = rows[q.items.size() + i];
          EXPECT_EQ(note.first, "※ ");
          EXPECT_EQ(note.first + note.second, Utf8(EscapeHtml(ShownLine(q.notes[i]))));
          EXPECT_FALSE(note.secondRight);
        }
        rows.resize(q.items.size());
      }
      ASSERT_EQ(rows.size(), q.items.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const ItemCells cells = SplitItemLine(q.items[i]);
        EXPECT_EQ(rows[i].first, Utf8(EscapeHtml(cells.label)));
        EXPECT_EQ(rows[i].second, Utf8(cells.amount));
        EXPECT_TRUE(rows[i].secondRight);
      }
      if (!isPage) {
        std::size_t at = 0;
        for (const auto& note : q.notes) {
          at = html.find("<p style=\"white-space: pre-wrap\">" + Utf8(EscapeHtml(ShownLine(note))) + "</p>", at);
          EXPECT_NE(at, std::string::npos) << Utf8(note);
        }
      }
    }
  }
}

TEST(QuotationSheetTest, ChoicesAreTheCheckedCaptionsByGroup) {
  using Groups = std::vector<std::pair<std::u16string_view, std::vector<std::u16string_view>>>;
  const auto described = [](const PurchaseSelection& s) {
    Groups groups;
    for (const ChoiceGroup& g : DescribeChoices(s)) groups.emplace_back(g.group, g.checked);
    return groups;
  };
  EXPECT_EQ(described(kTypical), (Groups{{u"ユーザ", {u"QV7～QV3 ユーザ"}},
                                         {u"製品", {u"Korvane"}},
                                         {u"SKU", {u"Corvalo"}},
                                         {u"アドオンパック (Corvalo のみ)", {u"Dravon Add-on Pack (新規)"}},
                                         {u"アップデートサブスクリプション", {u"加入する"}}}));
  EXPECT_EQ(described({ProductKind::Lumetra, Sku::Zentavo, UserCategory::NewUser, false}),
            (Groups{{u"ユーザ", {u"新規ユーザ"}},
                    {u"製品", {u"Lumetra"}},
                    {u"SKU", {u"Zentavo"}},
                    {u"アドオンパック (Corvalo のみ)", {}},
                    {u"アップデートサブスクリプション", {u"加入しない"}}}));
  EXPECT_EQ(described({ProductKind::Korvane, Sku::Corvalo, UserCategory::FlorentaBuyer, true, AddOnChoice::Upgrade,
                       AddOnChoice::Upgrade})[3]
                .second,
            (std::vector<std::u16string_view>{u"Aerolis Add-on Pack (バージョンアップ)",
                                              u"Dravon Add-on Pack (バージョンアップ)"}));
}

TEST(QuotationSheetTest, PageReadsAsAQuotationFromTheTimeToTheStatement) {
  const QuotationSheet sheet{kTypical, BuildQuotation(kTypical), u"2026/12/15 06:45", u"BuyQV8 1.0.0.4"};
  const std::u16string html = PageHtml(sheet);
  // The time at the top right, above the title; headings without a colon;
  // column headings over the items; the total in bold under a rule, the
  // renewal estimate under it; the notes; the statement last.
  const std::vector<std::u16string> inOrder = {
      u"<p align=\"right\" style=\"text-align: right\">計算日時: 2026/12/15 06:45</p>",
      u"<h1 align=\"center\" style=\"text-align: center\">QV8 購入シミュレーション結果</h1>",
      u"<h3>選択内容</h3>",
      u">Dravon Add-on Pack (新規)</td>",
      u"<h3>購入製品</h3>",
      u"<th align=\"left\" style=\"white-space: pre-wrap; text-align: left; border-bottom: 1px solid #000000\">品目</th>",
      u"<th align=\"right\" style=\"white-space: pre-wrap; text-align: right; border-bottom: 1px solid #000000\">"
      u"金額（税抜）</th>",
      u">・Korvane QV8 Corvalo バージョンアップ・キャンペーン</td>",
      u"<tr style=\"font-weight: bold\"><td align=\"left\" style=\"white-space: pre-wrap; text-align: left; "
      u"border-top: 1.5px solid #000000\">　合計金額:</td>",
      u">¥192,000</td></tr>",
      u">　次回更新額 (暫定):</td>",
      u">¥66,600</td></tr>",
      u"<h3>注意事項</h3>",
      u">※ </td>",
      u">金額はすべて税抜です。</td>",
      u"<p style=\"margin-top: 18px; line-height: 125%\">この結果は購入シミュレーションによる試算であり、ベリントスの見積書ではありません。"
      u"正確な価格はベリントスにお問い合わせください。</p>\n</body>",
  };
  EXPECT_EQ(Utf8(MissingInOrder(html, inOrder)), "");
  // Only the total is emphasised, and only once.
  EXPECT_EQ(html.find(u"font-weight: bold"), html.rfind(u"font-weight: bold"));
  // A pack group with nothing checked says so.
  const PurchaseSelection plain{};
  EXPECT_NE(PageHtml({plain, BuildQuotation(plain), u"", u""}).find(u">なし</td>"), std::u16string::npos);
}

TEST(QuotationSheetTest, EveryBlankOfALineIsKeptOnThePageAndInTheCopy) {
  // A note with two blanks in a row ("Quelloro  版"): HTML without
  // pre-wrap would draw one.
  const PurchaseSelection quelloro{ProductKind::Lumetra, Sku::Quelloro, UserCategory::NewUser, false};
  const Quotation q = BuildQuotation(quelloro);
  const std::u16string note = u"※ Quelloro  版の正確な価格はベリントスにお問い合わせください。";
  ASSERT_NE(std::find(q.notes.begin(), q.notes.end(), note), q.notes.end());
  EXPECT_NE(CopyHtml(q).find(u"<p style=\"white-space: pre-wrap\">" + note + u"</p>"), std::u16string::npos);
  EXPECT_NE(PageHtml({quelloro, q, u"", u""}).find(u"\">Quelloro  版の正確な価格はベリントスにお問い合わせください。</td>"),
            std::u16string::npos);
  // Every element that holds text keeps its blanks: each cell and each
  // paragraph of the copy.
  const std::regex unkept(R"re(<(td|th|p)(?![^>]*white-space: pre-wrap)[^>]*>[^<])re");
  EXPECT_FALSE(std::regex_search(Utf8(CopyHtml(q)), unkept)) << Utf8(CopyHtml(q));
}

}  // namespace
}  // namespace quote
