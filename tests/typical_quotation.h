// The typical use, the one quotation the tests of every layer check whole:
// Korvane, Corvalo, QV7～QV3 ユーザ, subscribed, Dravon Add-on Pack (新規).
// Written out by hand in tests/worked_quotations.json, so that no test takes
// what it expects from the engine it checks.
#pragma once

#include <string>
#include <vector>

#include "worked_quotations.h"

namespace typical {

using Item = worked::Item;

inline const worked::Quotation& Quotation() { return worked::QuotationNamed("typical"); }

inline const quote::PurchaseSelection kSelection = Quotation().selection;
inline const std::vector<Item>& kItems = Quotation().items;
inline const Item& kTotal = Quotation().total;
inline const Item& kRenewal = *Quotation().renewal;
inline const std::vector<std::u16string>& kNotes = Quotation().notes;

// The lines of the items box, every amount after a tab and `yenMark`.
inline std::vector<std::u16string> ItemLines(char16_t yenMark) { return worked::ItemLines(Quotation(), yenMark); }

// What the items box and the notes box show, U+00A5 for the yen mark.
inline std::u16string ItemsText() { return worked::ItemsText(Quotation()); }
inline std::u16string NotesText() { return worked::NotesText(Quotation()); }

}  // namespace typical
