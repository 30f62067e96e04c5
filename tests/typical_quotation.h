// The typical use, the one quotation the tests of every layer check whole:
// Korvane, Corvalo, QV7～QV3 ユーザ, subscribed, Dravon Add-on Pack (新規).
// Written out by hand from the price list, so that no test takes what it
// expects from the engine it checks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quote/quotation.h"
#include "quote/selection.h"

namespace typical {

inline constexpr quote::PurchaseSelection kSelection{quote::ProductKind::Korvane, quote::Sku::Corvalo,
                                                     quote::UserCategory::QV7ToQV3, true, quote::AddOnChoice::None,
                                                     quote::AddOnChoice::New};

struct Item {
  std::u16string_view label;
  std::int32_t amount;
  quote::ItemKind kind;
  std::u16string_view written;  // the amount as the boxes write it, grouped with a comma
};

inline constexpr std::array<Item, 4> kItems = {{
    {u"・Korvane QV8 Corvalo バージョンアップ・キャンペーン ", 67'000, quote::ItemKind::Product, u"67,000"},
    {u"・Korvane QV8 Corvalo アップデートサブスクリプション ", 42'000, quote::ItemKind::Subscription, u"42,000"},
    {u"・Dravon C/S Add-On Pack for QV8 Corvalo キャンペーン ", 61'000, quote::ItemKind::Pack, u"61,000"},
    {u"・Dravon C/S Add-On Pack for QV8 Corvalo アップデートサブスクリプション ", 22'000,
     quote::ItemKind::PackSubscription, u"22,000"},
}};
inline constexpr Item kTotal{u"　合計金額: ", 192'000, {}, u"192,000"};
// The two subscriptions, 64,000, raised by 4 % (66,560) and rounded to hundreds.
inline constexpr Item kRenewal{u"　次回更新額 (暫定): ", 66'600, {}, u"66,600"};

inline constexpr std::array<std::u16string_view, 3> kNotes = {
    u"※ Dravon C/S Add-On Pack のサブスクリプションがショップに存在しない場合にはベリントスにお問い合わせください。",
    u"※ モバイル開発 (iOS / Android) は含まれません。",
    u"※ 金額はすべて税抜です。",
};

// The lines of the items box: each item, a blank line, the total and the
// renewal estimate, every amount after a tab and `yenMark`.
inline std::array<std::u16string, kItems.size() + 3> ItemLines(char16_t yenMark) {
  const auto line = [yenMark](const Item& item) {
    return std::u16string(item.label) + u'\t' + yenMark + std::u16string(item.written);
  };
  std::array<std::u16string, kItems.size() + 3> lines;
  for (std::size_t i = 0; i < kItems.size(); ++i) lines[i] = line(kItems[i]);
  lines[kItems.size() + 1] = line(kTotal);
  lines[kItems.size() + 2] = line(kRenewal);
  return lines;
}

// What the items box and the notes box show, U+00A5 for the yen mark.
inline std::u16string ItemsText() {
  std::u16string text;
  for (const std::u16string& line : ItemLines(u'\u00A5')) text.append(text.empty() ? u"" : u"\n").append(line);
  return text;
}

inline std::u16string NotesText() {
  std::u16string text;
  for (const std::u16string_view note : kNotes) text.append(text.empty() ? u"" : u"\n").append(note);
  return text;
}

}  // namespace typical
