// Every edition's price side by side for the chosen product and customer:
// each edition with the subscription joined and not joined, priced by
// BuildQuotation. Which edition and subscription can be chosen, and why not,
// is what the option rules answer when the controls are set that way, so a
// combination they forbid is shown with their reason and never priced.
// Every text form of the comparison (the table both front ends show, the
// clipboard's text and HTML) is written here from the typed comparison.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quote/choice_controls.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"
#include "quote/selection.h"

namespace quote {

inline constexpr std::u16string_view kEditionComparisonTitle = u"エディション比較";
// A label of the quotation's total or renewal line without its lead-in
// blank and its colon: the words the comparison heads its amounts with.
constexpr std::u16string_view LabelWords(std::u16string_view label) {
  while (!label.empty() && label.front() == u'\u3000') label.remove_prefix(1);
  while (!label.empty() && (label.back() == u' ' || label.back() == u':')) label.remove_suffix(1);
  return label;
}
inline constexpr std::u16string_view kComparisonTotalHeading = LabelWords(kTotalLabel);
inline constexpr std::u16string_view kComparisonRenewalHeading = LabelWords(kRenewalLabel);
static_assert(kComparisonTotalHeading == u"合計金額" && kComparisonRenewalHeading == u"次回更新額 (暫定)");
// After the edition and the subscription of the current selection.
inline constexpr std::u16string_view kComparisonCurrentMark = u"（選択中）";
// A cell the option rules do not let the user choose.
inline constexpr std::u16string_view kComparisonNotAvailable = u"選択できません";
// The notes under the table: %1 an edition, %2 the packs counted in it.
inline constexpr std::u16string_view kComparisonPacksNote = u"※ %1 の金額には %2 を含みます。";
// %1 an edition, %2 the rules' reason.
inline constexpr std::u16string_view kComparisonEditionRefusedNote = u"※ %1 は選択できません（%2）。";
// %1 an edition, %2 the refused subscription choice, %3 the rules' reason.
inline constexpr std::u16string_view kComparisonChoiceRefusedNote = u"※ %1 で「%2」は選択できません（%3）。";
// Between the captions of several packs.
inline constexpr std::u16string_view kComparisonListSeparator = u"、";
// Beside an amount: its difference from the current quotation's, %1 the
// amount signed (kComparisonPlus, kComparisonMinus, or kComparisonNoChange
// for none) and grouped as the amounts are.
inline constexpr std::u16string_view kComparisonDifference = u"差額 %1";
inline constexpr char16_t kComparisonPlus = u'+';
inline constexpr char16_t kComparisonMinus = u'\u2212';
inline constexpr char16_t kComparisonNoChange = u'\u00B1';
// Beside the current quotation's own amounts, instead of a difference.
inline constexpr std::u16string_view kComparisonCurrentCell = u"選択中";
// A cell of the copied table: %1 the amount, %2 what stands beside it.
inline constexpr std::u16string_view kComparisonCopiedCell = u"%1（%2）";
// What chooses a cell, as its button is named, and what is said once it
// is chosen: %1 the edition, %2 the subscription choice.
inline constexpr std::u16string_view kComparisonChooseName = u"%1・%2 を選ぶ";
inline constexpr std::u16string_view kComparisonChosenText = u"%1・%2 を選びました。";
// The short caption of a cell's button where the cell names its choice.
inline constexpr std::u16string_view kComparisonChooseCaption = u"選ぶ";

// One edition with one subscription choice.
struct ComparisonCell {
  // The choices as the rules leave them once the edition and the
  // subscription are chosen: what an available cell prices.
  PurchaseSelection selection;
  // Empty when the rules let the user choose it; else the control they
  // refuse (the edition's or the subscription's button) and why.
  std::optional<std::size_t> refusedControl;  // an index into kChoiceControlFields
  std::u16string_view reason;
  // BuildQuotation's, for an available cell only.
  std::int32_t total = 0;
  std::optional<std::int32_t> renewal;
  // Against the current quotation, for an available cell: its total minus
  // the current total, and its renewal estimate minus the current one where
  // both have one.
  std::int32_t totalDifference = 0;
  std::optional<std::int32_t> renewalDifference;
  // The current quotation's own cell.
  bool current = false;

  bool Available() const { return !refusedControl; }
  friend bool operator==(const ComparisonCell&, const ComparisonCell&) = default;
};

// The subscription choices in the order of their group: joining first.
inline constexpr std::size_t kSubscriptionChoiceCount = kSubscriptionGroup.count;

struct ComparisonRow {
  Sku sku = Sku::Fennix;
  std::array<ComparisonCell, kSubscriptionChoiceCount> cells;
  // The notes of this edition's quotations that say the vendor gives the
  // exact price, as the quotation words them.
  std::vector<std::u16string> vendorNotes;

  friend bool operator==(const ComparisonRow&, const ComparisonRow&) = default;
};

struct EditionComparison {
  PurchaseSelection current;  // the selection as the rules settle it: its row and column are marked
  std::array<ComparisonRow, kSkuCount> rows;
  // The current quotation's note that its amounts exclude tax, which holds
  // for the table's amounts too.
  std::u16string taxNote;

  friend bool operator==(const EditionComparison&, const EditionComparison&) = default;
};

// The comparison for the product, customer and packs of `selection`, which
// is settled by the option rules first, as the window's controls are.
EditionComparison CompareEditions(const PurchaseSelection& selection);

// The comparison as a table of texts, as every front end shows and copies it.
struct ComparisonColumn {
  std::size_t subscription;         // 0 joining, 1 not joining
  bool renewal;                     // the renewal estimate rather than the total
  std::u16string subscriptionText;  // the choice's caption, marked when current
  std::u16string_view heading;      // what the amounts are
  bool current;
};
struct ComparisonTableCell {
  std::u16string text;  // the amount with the yen mark U+00A5, or kComparisonNotAvailable
  bool available;
  // Beside the amount: its kComparisonDifference, or kComparisonCurrentCell;
  // empty where there is nothing to set it against.
  std::u16string difference;
  bool current;
  // The name of what chooses this cell's edition and subscription choice
  // (kComparisonChooseName); empty for a cell that cannot be chosen, or is
  // the current choice already.
  std::u16string choose;
};
struct ComparisonTableRow {
  Sku sku;
  std::u16string edition;  // the edition's caption, marked when current
  bool current;
  std::vector<ComparisonTableCell> cells;  // one per column
};
struct ComparisonTable {
  std::vector<ChoiceGroup> basis;  // the customer, the product and the packs, in the window's order
  std::u16string_view editionHeading;  // the edition column's: the window's caption of the editions' group
  std::vector<ComparisonColumn> columns;
  std::vector<ComparisonTableRow> rows;
  std::vector<std::u16string> notes;
};
ComparisonTable ComparisonTableOf(const EditionComparison& comparison, std::u16string_view groupSeparator);

// Choosing a cell from the table is clicking, in this order, its edition's
// button and its subscription choice's (indices into
// kChoiceControlFields); the option rules settle after each click, as they
// do for the user's own.
std::array<std::size_t, 2> ChoiceClicks(Sku sku, std::size_t subscription);
// What chooses a cell (kComparisonChooseName), and what is said once it is
// chosen (kComparisonChosenText).
std::u16string ChooseName(Sku sku, std::size_t subscription);
std::u16string ChosenText(Sku sku, std::size_t subscription);

// A basis line of the text form: u"ユーザ: QV7～QV3 ユーザ", several packs
// parted by kComparisonListSeparator, kNoChoiceText for none.
std::u16string BasisLine(const ChoiceGroup& group);
// A column's heading on one line: the choice, a blank, what the amounts are.
std::u16string ColumnHeading(const ComparisonColumn& column);

// The clipboard's text: the title, the basis lines, a blank line, the table
// with tabs between its cells, each amount followed by what stands beside
// it (kComparisonCopiedCell), a blank line, the notes.
std::u16string ComparisonCopyText(const EditionComparison& comparison, std::u16string_view groupSeparator);
// The same as HTML: the title and basis as paragraphs, the table (amounts
// right-aligned, the current row bold), the notes.
std::u16string ComparisonCopyHtml(const EditionComparison& comparison, std::u16string_view groupSeparator);

// The quotation's copy followed by the comparison's, for a front end that
// copies both when the comparison is shown.
std::u16string CopyTextWithComparison(const Quotation& quotation, const EditionComparison& comparison,
                                      std::u16string_view groupSeparator);
std::u16string CopyHtmlWithComparison(const Quotation& quotation, const EditionComparison& comparison,
                                      std::u16string_view groupSeparator);

}  // namespace quote
