// The printed page's HTML, as Qt's rich text lays it out (ui/quotation_page).
#include "ui/quotation_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden_text.h"
#include "html_rows.h"
#include "typical_quotation.h"

namespace buyqv8 {
namespace {

using html_rows::TableRows;
using html_rows::Utf8;

quote::QuotationSheet Sheet(const quote::PurchaseSelection& s) {
  return {s, quote::BuildQuotation(s), u",", u"2026/12/15 06:45", u"BuyQV8 1.0.0.4"};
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

TEST(QuotationPageTest, EveryPageHasTheChoicesOneRowPerBoxLineAndTheNotesWithTheirMarks) {
  // Every selection, so that no label or note ever breaks the markup.
  for (const quote::PurchaseSelection& s : quote::AllSelections()) {
    const quote::QuotationSheet sheet = Sheet(s);
    const quote::Quotation& q = sheet.quotation;
    std::vector<html_rows::Row> rows = TableRows(Utf8(PageHtml(sheet)));
    const std::vector<std::u16string> lines = quote::ItemLines(q, u",", u'\u00A5');
    // The choices, one row per group; the items box's lines; the notes, each
    // with its mark in a cell of its own.
    ASSERT_EQ(rows.size(), 5 + lines.size() + q.notes.size());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(rows[i].secondRight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const html_rows::Row& row = rows[5 + i];
      EXPECT_EQ(row.second.empty() ? row.first : row.first + " \t" + row.second,
                Utf8(quote::EscapeHtml(lines[i])));
      EXPECT_TRUE(row.secondRight);
    }
    for (std::size_t i = 0; i < q.notes.size(); ++i) {
      const html_rows::Row& note = rows[5 + lines.size() + i];
      EXPECT_EQ(note.first, "※ ");
      EXPECT_EQ(note.first + note.second, Utf8(quote::EscapeHtml(q.notes[i])));
      EXPECT_FALSE(note.secondRight);
    }
  }
}

TEST(QuotationPageTest, PageReadsAsAQuotationFromTheTimeToTheStatement) {
  const std::u16string html = PageHtml(Sheet(typical::kSelection));
  const auto cell = [](std::u16string_view text) { return u">" + std::u16string(text) + u"</td>"; };
  std::u16string product(typical::kItems[0].label);
  product.pop_back();
  // The time at the top right, above the title; headings without a colon;
  // column headings over the items; the total in bold under a rule, the
  // renewal estimate under it; the notes; the statement last.
  const std::vector<std::u16string> inOrder = {
      u"<p align=\"right\" style=\"text-align: right\">計算日時: 2026/12/15 06:45</p>",
      u"<h1 align=\"center\" style=\"text-align: center\">QV8 購入シミュレーション結果</h1>",
      u"<h3>選択内容</h3>",
      cell(u"Dravon Add-on Pack (新規)"),
      u"<h3>購入製品</h3>",
      u"<th align=\"left\" style=\"white-space: pre-wrap; text-align: left; border-bottom: 1px solid #000000\">品目</th>",
      u"<th align=\"right\" style=\"white-space: pre-wrap; text-align: right; border-bottom: 1px solid #000000\">"
      u"金額（税抜）</th>",
      cell(product),
      u"<tr style=\"font-weight: bold\"><td align=\"left\" style=\"white-space: pre-wrap; text-align: left; "
      u"border-top: 1.5px solid #000000\">　合計金額:</td>",
      cell(u"¥" + std::u16string(typical::kTotal.written)) + u"</tr>",
      cell(u"　次回更新額 (暫定):"),
      cell(u"¥" + std::u16string(typical::kRenewal.written)) + u"</tr>",
      u"<h3>注意事項</h3>",
      cell(u"※ "),
      cell(u"金額はすべて税抜です。"),
      u"<p style=\"margin-top: 18px; line-height: 125%\">この結果は購入シミュレーションによる試算であり、ベリントスの見積書ではありません。"
      u"正確な価格はベリントスにお問い合わせください。</p>\n</body>",
  };
  EXPECT_EQ(Utf8(MissingInOrder(html, inOrder)), "");
  // Only the total is emphasised, and only once.
  EXPECT_EQ(html.find(u"font-weight: bold"), html.rfind(u"font-weight: bold"));
  // A pack group with nothing checked says so.
  EXPECT_NE(PageHtml(Sheet({})).find(u">なし</td>"), std::u16string::npos);
}

TEST(QuotationPageTest, EveryBlankOfALineIsKeptOnThePage) {
  // "Quelloro  版": HTML without pre-wrap would draw one blank.
  const quote::QuotationSheet sheet = Sheet({quote::ProductKind::Lumetra, quote::Sku::Quelloro,
                                             quote::UserCategory::NewUser, false});
  EXPECT_NE(PageHtml(sheet).find(u"\">Quelloro  版の正確な価格はベリントスにお問い合わせください。</td>"),
            std::u16string::npos);
}

TEST(QuotationPageTest, FooterIsTheProgramEscaped) {
  quote::QuotationSheet sheet = Sheet(typical::kSelection);
  sheet.program = u"BuyQV8 <1.0> & more";
  EXPECT_EQ(PageFooterHtml(sheet), u"<p align=\"right\" style=\"color: #555555\">BuyQV8 &lt;1.0&gt; &amp; more</p>");
}

// Every page byte for byte against its golden file, as the all-selections
// test holds the engine's texts.
TEST(QuotationPageTest, EveryPageIsAsWritten) {
  golden::ExpectGolden("printed_page.txt",
                       golden::Document(quote::AllSelections(),
                                        [](const quote::PurchaseSelection& s) { return PageHtml(Sheet(s)); }));
}

}  // namespace
}  // namespace buyqv8
