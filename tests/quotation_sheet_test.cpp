#include "quote/quotation_sheet.h"

#include <gtest/gtest.h>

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
  std::string label, amount;
  bool amountRight;
};

std::vector<Row> TableRows(const std::string& html) {
  static const std::regex row(R"(<tr><td>([^<]*)</td><td( align="right" style="text-align: right")?>((?:[^<]|<br>)*)</td></tr>)");
  std::vector<Row> rows;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], (*it)[3], (*it)[2].matched});
  return rows;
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
    for (const std::string& html : {Utf8(CopyHtml(q)), Utf8(PageHtml(sheet))}) {
      std::vector<Row> rows = TableRows(html);
      // The page starts with the choices: one row per group, left-aligned.
      if (html.find("<h1>") != std::string::npos) {
        ASSERT_GE(rows.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(rows[i].amountRight);
        rows.erase(rows.begin(), rows.begin() + 5);
      }
      ASSERT_EQ(rows.size(), q.items.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const ItemCells cells = SplitItemLine(q.items[i]);
        EXPECT_EQ(rows[i].label, Utf8(EscapeHtml(cells.label)));
        EXPECT_EQ(rows[i].amount, Utf8(cells.amount));
        EXPECT_TRUE(rows[i].amountRight);
      }
      std::size_t at = 0;
      for (const auto& note : q.notes) {
        at = html.find("<p>" + Utf8(EscapeHtml(ShownLine(note))) + "</p>", at);
        EXPECT_NE(at, std::string::npos) << Utf8(note);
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

TEST(QuotationSheetTest, PageHoldsTitleProgramTimeChoicesItemsAndNotesInOrder) {
  const QuotationSheet sheet{kTypical, BuildQuotation(kTypical), u"2026/12/15 06:45", u"BuyQV8 1.0.0.4"};
  const std::u16string html = PageHtml(sheet);
  std::vector<std::u16string> inOrder = {u"<h1>QV8 購入シミュレーション結果</h1>", u"BuyQV8 1.0.0.4",
                                         u"計算日時: 2026/12/15 06:45",      u"<h2>選択内容</h2>",
                                         u"<td>Dravon Add-on Pack (新規)</td>", u"<h2>購入製品:</h2>"};
  for (const auto& line : sheet.quotation.items) inOrder.push_back(EscapeHtml(SplitItemLine(line).amount));
  inOrder.push_back(u"<h2>注意事項:</h2>");
  for (const auto& note : sheet.quotation.notes) inOrder.push_back(EscapeHtml(ShownLine(note)));
  std::size_t at = 0;
  for (const auto& piece : inOrder) {
    at = html.find(piece, at);
    ASSERT_NE(at, std::u16string::npos) << Utf8(piece);
  }
  // A pack group with nothing checked says so.
  const PurchaseSelection plain{};
  EXPECT_NE(PageHtml({plain, BuildQuotation(plain), u"", u""}).find(u"<td>なし</td>"), std::u16string::npos);
}

}  // namespace
}  // namespace quote
