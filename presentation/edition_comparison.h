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
#include "presentation/shown_texts.h"
#include "quote/selection.h"

namespace quote {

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
