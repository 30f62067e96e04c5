// Turns one purchase selection into a quotation: the priced items, the total,
// the renewal estimate and the notes, as values. The lines the window's items
// box shows are written from it here (ItemLines); every other form of the
// result is written from it in quotation_sheet.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quote/selection.h"

namespace quote {

// What an item prices.
enum class ItemKind : std::uint8_t { Product, Subscription, Pack, PackSubscription };

struct QuotationItem {
  std::u16string label;  // what its line says before the amount, ending with the blank that parts them
  std::int32_t amount = 0;
  ItemKind kind = ItemKind::Product;

  friend bool operator==(const QuotationItem&, const QuotationItem&) = default;
};

struct Quotation {
  std::vector<QuotationItem> items;     // in the order they are priced
  std::int32_t total = 0;               // the sum of the items' amounts
  std::optional<std::int32_t> renewal;  // the renewal estimate, for subscribers only
  std::vector<std::u16string> notes;    // caveats, the tax note last

  friend bool operator==(const Quotation&, const Quotation&) = default;
};

inline constexpr std::u16string_view kTotalLabel = u"　合計金額: ";
inline constexpr std::u16string_view kRenewalLabel = u"　次回更新額 (暫定): ";

// The rows of the items box, in order: every item, a blank row, the total
// and, for subscribers, the renewal estimate. Every form that lists the items
// takes them from here.
enum class RowKind : std::uint8_t { Item, Blank, Total, Renewal };
struct ItemsRow {
  RowKind kind = RowKind::Blank;
  std::u16string_view label;           // empty for the blank row
  std::optional<std::int32_t> amount;  // none for the blank row
};
// The rows point into `quotation`, which must outlive them.
std::vector<ItemsRow> ItemsRows(const Quotation& quotation);

// The engine writes the yen mark as U+005C, which the Japanese system font
// draws as the yen mark; what the window, the clipboard and the page show
// has U+00A5, which every font draws so.
inline constexpr char16_t kEngineYenMark = u'\\';
inline constexpr char16_t kYenMark = u'\u00A5';

// The mark and the amount grouped by three with the given separator, e.g.
// u"¥131,000".
std::u16string FormatAmount(std::int32_t amount, std::u16string_view groupSeparator, char16_t yenMark);

// A tab, the mark (U+005C unless given) and the amount grouped by three with
// the given separator, e.g. u"\t\\131,000": the amount as an item line ends.
std::u16string FormatAmountCell(std::int32_t amount, std::u16string_view groupSeparator = u",",
                                char16_t yenMark = kEngineYenMark);

// The items box's lines: each row's label, then for a row with an amount its
// amount cell with `yenMark`. With U+005C these are the engine's lines.
std::vector<std::u16string> ItemLines(const Quotation& quotation, std::u16string_view groupSeparator = u",",
                                      char16_t yenMark = kEngineYenMark);

// The subscription amounts raised by 4 % and rounded to hundreds, halves away
// from zero.
std::int32_t RenewalEstimate(std::int32_t renewalBase);

Quotation BuildQuotation(const PurchaseSelection& selection);

}  // namespace quote
