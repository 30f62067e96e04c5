/*
 * Checks the texts that reach the user from a calculated quotation: the two boxes, the table
 * cells, the copied text and HTML, the time and the list of choices. Most cases build a quotation
 * with BuildQuotation, pass it to one formatting function and compare the result with the typical
 * quotation's constants or with another function's output. The note and copied HTML tests go
 * through AllSelections instead and check relations that hold for whatever wording comes out. No
 * state passes between tests, so they can run in any order.
 */
#include "presentation/quotation_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "html_rows.h"
#include "presentation/window_texts.h"
#include "typical_quotation.h"

namespace quote {
namespace {

using html_rows::TableRows;
using html_rows::Utf8;

TEST(QuotationSheetTest, BoxesShowTheYenMarkAndKeepEverythingElse) {
  const Quotation q = BuildQuotation(typical::kSelection);
  EXPECT_EQ(ItemsBoxText(q, u","), typical::ItemsText());
  EXPECT_EQ(NotesBoxText(q), typical::NotesText());
  // A default quotation has no notes and gives an empty text, not a lone mark or line break.
  EXPECT_EQ(NotesBoxText({}), u"");
}

TEST(QuotationSheetTest, TableCellsAreTheLabelWithoutItsBlankAndTheAmountWithTheYenMark) {
  const Quotation q = BuildQuotation(typical::kSelection);
  std::vector<std::pair<std::u16string, std::u16string>> cells;
  for (const ItemsRow& row : ItemsRows(q)) {
    const TableCells c = TableCellsOf(row, u",");
    cells.emplace_back(c.label, c.amount);
  }
  // An item's stored label ends in the blank that the box shows before the tab. The table has no
  // tab, so the expected label loses that last character; a label must not be empty here, as
  // pop_back needs one.
  const auto expected = [](const typical::Item& item) {
    std::u16string label(item.label);
    label.pop_back();
    return std::pair{label, u"¥" + std::u16string(item.written)};
  };
  // Seven rows: four items, an empty one that keeps its place as a pair of empty cells, then the
  // total and the renewal estimate.
  EXPECT_EQ(cells, (std::vector<std::pair<std::u16string, std::u16string>>{
                       expected(typical::kItems[0]), expected(typical::kItems[1]), expected(typical::kItems[2]),
                       expected(typical::kItems[3]), {u"", u""}, expected(typical::kTotal),
                       expected(typical::kRenewal)}));
}

TEST(QuotationSheetTest, EveryNoteHangsAfterItsMarkAndNoItemLineDoes) {
  for (const PurchaseSelection& s : AllSelections()) {
    const Quotation q = BuildQuotation(s);
    for (const std::u16string& note : q.notes) {
      const NoteParts parts = SplitNote(note);
      EXPECT_EQ(parts.mark, u"※ ");
      // Mark and text together must give back the note, so splitting loses and adds nothing.
      EXPECT_EQ(std::u16string(parts.mark) + std::u16string(parts.text), note);
      EXPECT_FALSE(parts.text.empty());
    }
    for (const std::u16string& line : ItemLines(q)) {
      EXPECT_TRUE(SplitNote(line).mark.empty()) << Utf8(line);
      EXPECT_EQ(SplitNote(line).text, line);
    }
  }
}

TEST(QuotationSheetTest, AMarkIsOneCharacterThatIsNoBlankAndTheBlankAfterIt) {
  EXPECT_EQ(SplitNote(u"* a b").mark, u"* ");
  EXPECT_EQ(SplitNote(u"* a b").text, u"a b");
  // A mark beyond the first plane, in two code units.
  EXPECT_EQ(SplitNote(u"\U0001F4CC note").mark, u"\U0001F4CC ");
  // The mark takes three code units, a surrogate pair and the blank, so the text starts at index
  // 3; counting one unit per character would cut the pair.
  EXPECT_EQ(SplitNote(u"\U0001F4CC note").text, u"note");
  // In order: nothing at all, a mark without a blank, an ideographic space in place of the blank,
  // two characters before it, and three lines whose first character is itself a blank. Each comes
  // back whole as text.
  for (const std::u16string_view plain : {u"", u"※", u"※　note", u"※※ note", u"  note", u"\u3000 note", u"\t note"}) {
    EXPECT_TRUE(SplitNote(plain).mark.empty()) << Utf8(std::u16string(plain));
    EXPECT_EQ(SplitNote(plain).text, plain);
  }
}

TEST(QuotationSheetTest, CalculatedAtIsZeroPadded) {
  EXPECT_EQ(CalculatedAtText(2026, 12, 15, 6, 45), u"2026/12/15 06:45");
  EXPECT_EQ(CalculatedAtText(2027, 1, 2, 0, 0), u"2027/01/02 00:00");
  EXPECT_EQ(CalculatedAtText(999, 10, 31, 23, 59), u"0999/10/31 23:59");
}

TEST(QuotationSheetTest, EscapeHtml) {
  // The input holds both < and &, so replacing & after < would show up here as &amp;lt;.
  EXPECT_EQ(EscapeHtml(u"a<b>&\"c'・¥"), u"a&lt;b&gt;&amp;&quot;c&#39;・¥");
}

TEST(QuotationSheetTest, CopyTextIsTheItemsABlankLineAndTheNotes) {
  EXPECT_EQ(CopyText(BuildQuotation(typical::kSelection), u","),
            typical::ItemsText() + u"\n\n" + typical::NotesText());
}

TEST(QuotationSheetTest, EveryCopiedHtmlHasOneTableRowPerBoxLineWithTheAmountRightAligned) {
  // Every selection, so that no label or note ever breaks the markup.
  for (const PurchaseSelection& s : AllSelections()) {
    const Quotation q = BuildQuotation(s);
    const std::string html = Utf8(CopyHtml(q, u","));
    // Each row as the box shows its line: the label, the blank before the
    // tab, the amount; the blank line empty.
    const std::u16string box = ItemsBoxText(q, u",");
    std::vector<std::string> lines;
    // Splits at line breaks and keeps empty lines: "a\n\nb" gives "a", "" and "b". After the last
    // piece `to` is npos, so `from` wraps to 0, but the condition ends the loop before it is used.
    for (std::size_t from = 0, to = 0; to != std::u16string::npos; from = to + 1) {
      to = box.find(u'\n', from);
      lines.push_back(Utf8(EscapeHtml(box.substr(from, to == std::u16string::npos ? to : to - from))));
    }
    const std::vector<html_rows::Row> rows = TableRows(html);
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(rows.size(), lines.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].second.empty() ? rows[i].first : rows[i].first + " \t" + rows[i].second, lines[i]);
      EXPECT_TRUE(rows[i].secondRight);
    }
    // Each search starts where the previous note was found, so the paragraphs must follow the
    // notes' order; after a miss `at` is npos and the later notes fail too.
    std::size_t at = 0;
    for (const auto& note : q.notes) {
      at = html.find("<p style=\"white-space: pre-wrap\">" + Utf8(EscapeHtml(note)) + "</p>", at);
      EXPECT_NE(at, std::string::npos) << Utf8(note);
    }
  }
}

TEST(QuotationSheetTest, ChoicesAreTheCheckedCaptionsByGroup) {
  using Groups = std::vector<std::pair<std::u16string_view, std::vector<std::u16string_view>>>;
  // Returns views, not copies, so the captions must outlive the list that DescribeChoices returns.
  const auto described = [](const PurchaseSelection& s) {
    Groups groups;
    for (const ChoiceGroup& g : DescribeChoices(s)) groups.emplace_back(g.group, g.checked);
    return groups;
  };
  EXPECT_EQ(described(typical::kSelection), (Groups{{u"ユーザ", {u"QV7～QV3 ユーザ"}},
                                                    {u"製品", {u"Korvane"}},
                                                    {u"SKU", {u"Corvalo"}},
                                                    {u"アドオンパック (Corvalo のみ)", {u"Dravon Add-on Pack (新規)"}},
                                                    {u"アップデートサブスクリプション", {u"加入する"}}}));
  // A group with nothing checked stays in the list with no captions, which keeps the add-on group
  // at index 3 for the checks below.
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
  EXPECT_EQ(described({ProductKind::Vantrel, Sku::Corvalo, UserCategory::NewUser, true, AddOnChoice::New,
                       AddOnChoice::New})[3]
                .second,
            (std::vector<std::u16string_view>{u"Aerolis Add-on Pack (新規)", u"Dravon Add-on Pack (新規)"}));
}

TEST(QuotationSheetTest, EveryBlankOfALineIsKeptInTheCopy) {
  // A note with two blanks in a row ("Quelloro  版"): HTML without
  // pre-wrap would draw one.
  const Quotation q = BuildQuotation({ProductKind::Lumetra, Sku::Quelloro, UserCategory::NewUser, false});
  const std::u16string note = u"※ Quelloro  版の正確な価格はベリントスにお問い合わせください。";
  // Confirms first that the engine still writes the two blanks; otherwise the search below would
  // fail for a reason unrelated to the HTML.
  ASSERT_NE(std::find(q.notes.begin(), q.notes.end(), note), q.notes.end());
  EXPECT_NE(CopyHtml(q, u",").find(u"<p style=\"white-space: pre-wrap\">" + note + u"</p>"), std::u16string::npos);
  // Every element that holds text keeps its blanks: each cell and each
  // paragraph of the copy.
  const std::regex unkept(R"re(<(td|th|p)(?![^>]*white-space: pre-wrap)[^>]*>[^<])re");
  // The pattern matches an opening td, th or p tag that lacks pre-wrap and is followed directly by
  // text. Empty elements, such as the blank row's cells, do not match, as the next character is
  // then <.
  EXPECT_FALSE(std::regex_search(Utf8(CopyHtml(q, u",")), unkept)) << Utf8(CopyHtml(q, u","));
}

}  // namespace
}  // namespace quote
