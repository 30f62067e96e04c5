// The edition comparison: every cell against the quotation of its own
// edition and subscription, for every selection; the cells the option rules
// forbid, with their reasons; and the worked comparisons written out by hand
// in tests/worked_quotations.json.
#include "presentation/edition_comparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "choice_states.h"
#include "html_rows.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"
#include "worked_quotations.h"

namespace quote {
namespace {

std::string U8(std::u16string_view text) { return html_rows::Utf8(std::u16string(text)); }

// The choices as the window leaves them, worked out here from what a user
// sees: Vantrel has no Fennix (the edition moves to Corvalo), Fennix is never
// joined, the packs stay only with Corvalo, Aerolis never with Vantrel, and
// a new user's upgrade boxes are cleared.
PurchaseSelection AsTheWindowLeavesIt(PurchaseSelection s) {
  const bool corvalo = s.sku == Sku::Corvalo;
  const auto kept = [&](AddOnChoice choice, bool aerolis) {
    if (!corvalo || (aerolis && s.product == ProductKind::Vantrel)) return AddOnChoice::None;
    if (choice == AddOnChoice::Upgrade && s.category == UserCategory::NewUser) return AddOnChoice::None;
    return choice;
  };
  s.aerolis = kept(s.aerolis, true);
  s.dravon = kept(s.dravon, false);
  if (s.product == ProductKind::Vantrel && s.sku == Sku::Fennix) s.sku = Sku::Corvalo;
  if (s.sku == Sku::Fennix) s.withSubscription = false;
  return s;
}

std::string Describe(const PurchaseSelection& s) {
  return "product " + std::to_string(int(s.product)) + " sku " + std::to_string(int(s.sku)) + " category " +
         std::to_string(int(s.category)) + " sub " + std::to_string(s.withSubscription) + " aerolis " +
         std::to_string(int(s.aerolis)) + " dravon " + std::to_string(int(s.dravon));
}

// Every selection, each of the 3 × 4 × 9 products, customers and packs with
// each edition and subscription as the current one. Pack choices the rules
// do not allow (Aerolis with Vantrel, upgrades for a new user, any pack with
// an edition other than Corvalo) are settled away first, as in the window:
// the comparison prices the packs the user is left with.
TEST(EditionComparisonTest, EveryCellIsTheQuotationOfItsEditionAndSubscription) {
  int priced = 0, forbidden = 0;
  for (const PurchaseSelection& chosen : AllSelections()) {
    SCOPED_TRACE(Describe(chosen));
    const PurchaseSelection current = AsTheWindowLeavesIt(chosen);
    const EditionComparison comparison = CompareEditions(chosen);
    EXPECT_EQ(comparison.current, current);
    const ComparisonTable table = ComparisonTableOf(comparison, u",");
    // Columns: joined total, joined renewal, not joined total.
    ASSERT_EQ(table.columns.size(), 3u);
    for (const ComparisonColumn& column : table.columns)
      EXPECT_EQ(column.current, (column.subscription == 0) == current.withSubscription);

    for (std::size_t e = 0; e < kSkuCount; ++e) {
      const ComparisonRow& row = comparison.rows[e];
      const auto sku = static_cast<Sku>(e);
      ASSERT_EQ(row.sku, sku);
      EXPECT_EQ(table.rows[e].current, sku == current.sku);
      for (const bool joined : {true, false}) {
        SCOPED_TRACE(testing::Message() << "edition " << e << " joined " << joined);
        const ComparisonCell& cell = row.cells[joined ? 0 : 1];
        const auto& shown = table.rows[e].cells;
        const std::size_t totalColumn = joined ? 0 : 2;

        const bool noFennixForVantrel = sku == Sku::Fennix && chosen.product == ProductKind::Vantrel;
        const bool fennixJoined = sku == Sku::Fennix && joined;
        if (noFennixForVantrel || fennixJoined) {
          ++forbidden;
          ASSERT_FALSE(cell.Available());
          EXPECT_EQ(kChoiceControlFields[*cell.refusedControl].name,
                    noFennixForVantrel ? "rbFennix" : "rbWithSubScription");
          EXPECT_EQ(cell.reason, noFennixForVantrel ? kVantrelHasNoFennixReason : kFennixHasNoSubscriptionReason);
          EXPECT_EQ(cell.total, 0);
          EXPECT_FALSE(cell.renewal);
          EXPECT_EQ(shown[totalColumn].text, kComparisonNotAvailable);
          EXPECT_FALSE(shown[totalColumn].available);
          // The notes say why, in the rules' words.
          const std::u16string why = noFennixForVantrel
                                         ? u"※ Fennix は選択できません（" + std::u16string(cell.reason) + u"）。"
                                         : u"※ Fennix で「加入する」は選択できません（" + std::u16string(cell.reason) + u"）。";
          EXPECT_EQ(std::count(table.notes.begin(), table.notes.end(), why), 1) << U8(why);
          continue;
        }

        ++priced;
        ASSERT_TRUE(cell.Available());
        const bool corvalo = sku == Sku::Corvalo;
        const PurchaseSelection expected{chosen.product,
                                         sku,
                                         chosen.category,
                                         joined,
                                         corvalo ? current.aerolis : AddOnChoice::None,
                                         corvalo ? current.dravon : AddOnChoice::None};
        EXPECT_EQ(cell.selection, expected);
        const Quotation quotation = BuildQuotation(expected);
        EXPECT_EQ(cell.total, quotation.total);
        EXPECT_EQ(cell.renewal, quotation.renewal);
        EXPECT_EQ(shown[totalColumn].text, FormatAmount(quotation.total, u",", kYenMark));
        if (joined) {
          EXPECT_EQ(shown[1].text, FormatAmount(*quotation.renewal, u",", kYenMark));
        }
      }
    }
  }
  EXPECT_EQ(priced, 1080 * 10 - 1080 - 1080 / 3);
  EXPECT_EQ(forbidden, 1080 + 1080 / 3);
}

// Every selection as above: each priced cell stands against the current
// quotation by its total (and renewal estimate, where both have one) minus
// the current one, and choosing it is clicking its edition and then its
// subscription choice on the window's controls as they are.
TEST(EditionComparisonTest, EveryCellsDifferenceAndChoiceAreThoseOfItsControls) {
  int chosen = 0;
  for (const PurchaseSelection& given : AllSelections()) {
    SCOPED_TRACE(Describe(given));
    const EditionComparison comparison = CompareEditions(given);
    const Quotation current = BuildQuotation(comparison.current);
    const ComparisonTable table = ComparisonTableOf(comparison, u",");
    const ChoiceControls controls = SettledControls(given);
    for (std::size_t e = 0; e < kSkuCount; ++e) {
      for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const ComparisonColumn& column = table.columns[c];
        SCOPED_TRACE(testing::Message() << "edition " << e << " column " << c);
        const ComparisonCell& cell = comparison.rows[e].cells[column.subscription];
        const ComparisonTableCell& shown = table.rows[e].cells[c];
        const bool isCurrent =
            static_cast<Sku>(e) == comparison.current.sku && (column.subscription == 0) == comparison.current.withSubscription;
        EXPECT_EQ(shown.current, isCurrent);
        if (!cell.Available()) {
          EXPECT_EQ(shown.difference, u"");
          EXPECT_EQ(shown.choose, u"");
          continue;
        }
        const std::int32_t amount = column.renewal ? cell.renewal.value_or(0) : cell.total;
        const std::optional<std::int32_t> base = column.renewal ? current.renewal : std::optional(current.total);
        if (isCurrent) {
          EXPECT_EQ(shown.difference, kComparisonCurrentCell);
          EXPECT_EQ(shown.choose, u"");
        } else if (!base || (column.renewal && !cell.renewal)) {
          EXPECT_EQ(shown.difference, u"");
        } else {
          const std::int32_t difference = amount - *base;
          const std::u16string sign = difference > 0 ? u"+" : difference < 0 ? u"\u2212" : u"\u00B1";
          EXPECT_EQ(shown.difference, u"差額 " + sign + FormatAmount(std::abs(difference), u",", kYenMark));
        }
        if (isCurrent || column.renewal) continue;

        // Its controls clicked as a user clicks them.
        const std::array<std::size_t, 2> clicks = ChoiceClicks(static_cast<Sku>(e), column.subscription);
        const ChoiceControls edition = test::ClickOn(controls, clicks[0]).settled;
        const ChoiceControls both = test::ClickOn(edition, clicks[1]).settled;
        EXPECT_EQ(ReadSelection(both), cell.selection);
        EXPECT_EQ(BuildQuotation(ReadSelection(both)).total, cell.total);
        const std::u16string_view editionCaption = CaptionOf(kChoiceControlFields[clicks[0]].name);
        const std::u16string_view choiceCaption = CaptionOf(kChoiceControlFields[clicks[1]].name);
        EXPECT_EQ(shown.choose, std::u16string(editionCaption) + u"・" + std::u16string(choiceCaption) + u" を選ぶ");
        EXPECT_EQ(ChosenText(static_cast<Sku>(e), column.subscription),
                  std::u16string(editionCaption) + u"・" + std::u16string(choiceCaption) + u" を選びました。");
        ++chosen;
      }
    }
  }
  // Every priced cell but the current one of each selection.
  EXPECT_EQ(chosen, 1080 * 10 - 1080 - 1080 / 3 - 1080);
}

// The cells of each row of a table in the copied HTML: its header cell, then
// each cell with its alignment.
struct HtmlRow {
  std::string style;
  std::vector<std::string> cells;
  std::vector<std::string> aligns;
};
std::vector<HtmlRow> HtmlTableRows(const std::string& html) {
  static const std::regex row(R"re(<tr( style="[^"]*")?>(.*)</tr>)re");
  static const std::regex cell(
      R"re(<(th|td) align="(left|right)" style="white-space: pre-wrap; text-align: \2">([^<]*)</\1>)re");
  std::vector<HtmlRow> rows;
  for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator(); ++r) {
    HtmlRow& parsed = rows.emplace_back();
    parsed.style = (*r)[1];
    const std::string cells = (*r)[2];
    for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c) {
      parsed.cells.push_back((*c)[3]);
      parsed.aligns.push_back((*c)[2]);
    }
  }
  return rows;
}

// The typical comparison's current cell: joined, with both packs.
const worked::Comparison& Typical() { return worked::ComparisonNamed("typical"); }
std::u16string TypicalTotal() { return Typical().rows[1].cells[0]->amount; }

TEST(EditionComparisonTest, WorkedComparisonsAsCopied) {
  for (const worked::Comparison& w : worked::Comparisons()) {
    SCOPED_TRACE(w.name);
    const EditionComparison comparison = CompareEditions(w.selection);
    EXPECT_EQ(U8(ComparisonCopyText(comparison, u",")), U8(worked::CopiedText(w)));

    // The HTML holds the same table: the heading row, then one row per
    // edition, the current one bold, the edition left and every amount
    // right-aligned.
    std::vector<std::vector<std::string>> lines;
    std::string text = U8(worked::CopiedText(w));
    const std::size_t tableStart = text.find("SKU\t");
    const std::size_t tableEnd = text.find("\n\n", tableStart);
    std::string tableText = text.substr(tableStart, tableEnd - tableStart);
    for (std::size_t from = 0; from <= tableText.size();) {
      std::size_t end = tableText.find('\n', from);
      if (end == std::string::npos) end = tableText.size();
      std::vector<std::string>& cells = lines.emplace_back();
      const std::string line = tableText.substr(from, end - from);
      for (std::size_t c = 0; c <= line.size();) {
        std::size_t tab = line.find('\t', c);
        if (tab == std::string::npos) tab = line.size();
        cells.push_back(line.substr(c, tab - c));
        c = tab + 1;
      }
      from = end + 1;
    }
    const std::vector<HtmlRow> rows = HtmlTableRows(U8(ComparisonCopyHtml(comparison, u",")));
    ASSERT_EQ(rows.size(), lines.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].cells, lines[r]) << r;
      EXPECT_EQ(rows[r].aligns, (std::vector<std::string>{"left", "right", "right", "right"})) << r;
      const bool current = lines[r][0].ends_with("（選択中）");
      EXPECT_EQ(rows[r].style, current ? " style=\"font-weight: bold\"" : "") << r;
    }
    // Its notes, one paragraph each, as the text has them.
    const std::string html = U8(ComparisonCopyHtml(comparison, u","));
    const std::string notes = text.substr(tableEnd + 2);
    for (std::size_t from = 0; from < notes.size();) {
      std::size_t end = notes.find('\n', from);
      if (end == std::string::npos) end = notes.size();
      EXPECT_NE(html.find("<p style=\"white-space: pre-wrap\">" + notes.substr(from, end - from) + "</p>"),
                std::string::npos)
          << notes.substr(from, end - from);
      from = end + 1;
    }
  }
}

TEST(EditionComparisonTest, AmountsGroupWithTheFrontEndsSeparator) {
  // The typical total with `separator` for each comma.
  const auto grouped = [](std::u16string_view separator) {
    std::u16string text;
    for (const char16_t c : TypicalTotal()) c == u',' ? text.append(separator) : text.append(1, c);
    return U8(text);
  };
  const EditionComparison comparison = CompareEditions(Typical().selection);
  EXPECT_EQ(U8(ComparisonTableOf(comparison, u"\u00A0").rows[1].cells[0].text), grouped(u"\u00A0"));
  EXPECT_EQ(U8(ComparisonTableOf(comparison, u"").rows[1].cells[0].text), grouped(u""));
}

// Copied while the comparison is shown: the quotation first, then the
// comparison, in one text and one HTML document.
TEST(EditionComparisonTest, CopiedWithTheQuotation) {
  const PurchaseSelection s = Typical().selection;
  const Quotation quotation = BuildQuotation(s);
  const EditionComparison comparison = CompareEditions(s);
  EXPECT_EQ(CopyTextWithComparison(quotation, comparison, u","),
            CopyText(quotation, u",") + u"\n\n" + worked::CopiedText(Typical()));
  const std::string html = U8(CopyHtmlWithComparison(quotation, comparison, u","));
  EXPECT_TRUE(html.starts_with(U8(kHtmlHead) + "</head><body>\n<table>\n"));
  EXPECT_TRUE(html.ends_with("</body></html>\n"));
  EXPECT_EQ(html.find("<html>", 1), std::string::npos);
  // Both tables: the quotation's items before the comparison's editions.
  const std::size_t total = html.find(U8(TypicalTotal()));
  const std::size_t edition = html.find(">Corvalo（選択中）<");
  ASSERT_NE(total, std::string::npos);
  ASSERT_NE(edition, std::string::npos);
  EXPECT_LT(total, edition);
  EXPECT_LT(html.find("合計金額:"), html.find("エディション比較"));
}

}  // namespace
}  // namespace quote
