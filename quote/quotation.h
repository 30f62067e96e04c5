// Turns one purchase selection into the lines the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quote/selection.h"

namespace quote {

struct Quotation {
  std::vector<std::u16string> items;  // priced items, blank line, total, renewal estimate
  std::vector<std::u16string> notes;  // caveats, the tax note last
};

// A tab, U+005C (the yen mark in the Japanese system font) and the amount
// grouped by three with the given separator, e.g. u"\t\\131,000".
std::u16string FormatAmountCell(std::int32_t amount, std::u16string_view groupSeparator = u",");

// The subscription amounts raised by 4 % and rounded to hundreds, halves away
// from zero.
std::int32_t RenewalEstimate(std::int32_t renewalBase);

Quotation BuildQuotation(const PurchaseSelection& selection, std::u16string_view groupSeparator = u",");

}  // namespace quote
