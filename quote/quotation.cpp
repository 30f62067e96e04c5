/*
 * Turns a PurchaseSelection into priced item lines, a total, a renewal estimate and notes, and
 * renders the result as text rows. BuildQuotation prices each part through PriceBook and adds it
 * to the sums as it goes, then picks the notes from the same selection. ItemsRows fixes the order
 * of the rows, and ItemLines builds on it, so both give the same layout. The amount formatters
 * share AppendAmount and differ only in the leading tab.
 */
#include "quote/quotation.h"

#include <cstddef>

#include "quote/price_book.h"
#include "quote/text_fill.h"

namespace quote {
namespace {

constexpr std::u16string_view kItemHead = u"・";

constexpr std::u16string_view kNoteUpdatesButNotNextVersion =
    u"※ Update / Hotfix を入手できますが、次期バージョンは入手できません。";
constexpr std::u16string_view kNoteNoUpdates = u"※ Update / Hotfix を入手する事はできません。";
// %1 appears three times and is filled from the single argument that BuildQuotation passes.
constexpr std::u16string_view kNotePackUpgradeOwnersOnly =
    u"※ %1 のバージョンアップ版は、既に %1 を所持しているユーザだけが購入できます。"
    u"本体がバージョンアップ対象であっても、%1 を所持していなければ新規購入となります。";
constexpr std::u16string_view kNotePackAskShop =
    u"※ %1 のサブスクリプションがショップに存在しない場合にはベリントスにお問い合わせください。";
constexpr std::u16string_view kNoteFennixSamePrice = u"※ Fennix 版はどの条件でも同一価格となります。";
constexpr std::u16string_view kNoteNoSource = u"※ ソースコードは付属しません。";
constexpr std::u16string_view kNoteNoMobile = u"※ モバイル開発 (iOS / Android) は含まれません。";
constexpr std::u16string_view kNoteDravonLocalOnly = u"※ Dravon はローカル接続のみとなります。";
constexpr std::u16string_view kNoteAskExactPrice = u"※ %1 版の正確な価格はベリントスにお問い合わせください。";
constexpr std::u16string_view kNoteTaxExcluded = u"※ 金額はすべて税抜です。";

std::u16string Line(std::u16string_view a, std::u16string_view b, std::u16string_view c = {}) {
  std::u16string line;
  line.reserve(a.size() + b.size() + c.size());
  line.append(a).append(b).append(c);
  return line;
}

// Appends the mark and the grouped amount to `out`, growing it once at most.
void AppendAmount(std::u16string& out, std::int32_t amount, std::u16string_view groupSeparator, char16_t yenMark) {
  // Work on the magnitude in 64 bits so that INT32_MIN has one too.
  const bool negative = amount < 0;
  // Converting to unsigned and subtracting from zero wraps by definition, where negating INT32_MIN
  // as a 32-bit int would overflow. For -5 the wrapped value is 2^64 - 5, and the subtraction
  // gives 5.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(amount))
                                     : static_cast<std::uint64_t>(amount);
  // The largest magnitude, 2'147'483'648, needs only 10 places.
  char16_t digits[16];
  int count = 0;
  // The body runs at least once, so zero still yields one digit.
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);

  // The mark, a sign, the digits and separators.
  out.reserve(out.size() + 2 + static_cast<std::size_t>(count) +
              static_cast<std::size_t>(count / 3) * groupSeparator.size());
  out += yenMark;
  if (negative) out += u'-';
  // The digits were stored lowest first, so they are written backwards. A separator follows each
  // digit that has a multiple of three digits left after it: 1234567 gets one after the 1 (i = 6)
  // and one after the 4 (i = 3). The i > 0 test keeps one from trailing the last digit.
  for (int i = count - 1; i >= 0; --i) {
    out += digits[i];
    if (i > 0 && i % 3 == 0) out.append(groupSeparator);
  }
}

}  // namespace

std::vector<ItemsRow> ItemsRows(const Quotation& q) {
  std::vector<ItemsRow> rows;
  // The three extra places are for the blank, total and renewal rows.
  rows.reserve(q.items.size() + 3);
  for (const QuotationItem& item : q.items) rows.push_back({RowKind::Item, item.label, item.amount});
  // This row has no amount, so ItemLines gives it no tab or figure.
  rows.push_back({RowKind::Blank, {}, std::nullopt});
  rows.push_back({RowKind::Total, kTotalLabel, q.total});
  if (q.renewal) rows.push_back({RowKind::Renewal, kRenewalLabel, *q.renewal});
  return rows;
}

std::u16string FormatAmount(std::int32_t amount, std::u16string_view groupSeparator, char16_t yenMark) {
  std::u16string text;
  AppendAmount(text, amount, groupSeparator, yenMark);
  return text;
}

std::u16string FormatAmountCell(std::int32_t amount, std::u16string_view groupSeparator, char16_t yenMark) {
  std::u16string cell(1, u'\t');
  AppendAmount(cell, amount, groupSeparator, yenMark);
  return cell;
}

std::vector<std::u16string> ItemLines(const Quotation& q, std::u16string_view groupSeparator, char16_t yenMark) {
  const std::vector<ItemsRow> rows = ItemsRows(q);
  std::vector<std::u16string> lines;
  lines.reserve(rows.size());
  for (const ItemsRow& row : rows) {
    std::u16string& line = lines.emplace_back(row.label);
    if (row.amount) line.append(FormatAmountCell(*row.amount, groupSeparator, yenMark));
  }
  return lines;
}

std::int32_t RenewalEstimate(std::int32_t renewalBase) {
  // Integer form of base * 1.04 rounded to hundreds. Bases are whole
  // thousands, so no result falls on a half; negative bases round away from
  // zero like positive ones.
  const std::int64_t scaled = static_cast<std::int64_t>(renewalBase) * 104;
  // Division truncates toward zero, so half the divisor is added with the sign of the value. A
  // base of 42'000 scales to 4'368'000; adding 5'000 and dividing gives 437, hence 43'700 for an
  // exact 43'680.
  const std::int64_t hundreds = scaled >= 0 ? (scaled + 5'000) / 10'000 : (scaled - 5'000) / 10'000;
  return static_cast<std::int32_t>(hundreds * 100);
}

std::u16string AskExactPriceNote(Sku sku) {
  return FormatText(kNoteAskExactPrice, {SkuLabels[TableIndex(sku, kSkuCount)]});
}

Quotation BuildQuotation(const PurchaseSelection& s) {
  Quotation q;
  // Room for the longest quotation, so neither list moves its entries.
  q.items.reserve(6);
  // Eight is reached by a subscribed Fennix with two pack upgrades: four pack notes, three edition
  // notes and the tax note.
  q.notes.reserve(8);
  std::int32_t renewalBase = 0;

  const std::u16string head =
      Line(kItemHead, ProductLabels[TableIndex(s.product, kProductCount)], SkuLabels[TableIndex(s.sku, kSkuCount)]);
  const auto addItem = [&](ItemKind kind, std::u16string_view prefix, PriceLabel label, std::int32_t amount) {
    q.items.push_back({Line(prefix, PriceLabelText(label)), amount, kind});
    q.total += amount;
    // Only subscriptions recur, so product and pack prices enter the total but not the renewal
    // base. Subscriptions of 42'000 and 22'000 give a base of 64'000 and a renewal estimate of
    // 66'600.
    if (kind == ItemKind::Subscription || kind == ItemKind::PackSubscription) renewalBase += amount;
  };

  const PricedItem product = PriceBook::ProductPrice(s.category, s.sku, s.product, s.withSubscription);
  addItem(ItemKind::Product, head, product.label, product.amount);

  // Fennix has no subscription price and the option rules always leave it
  // unsubscribed; should it come here subscribed anyway, print no line rather
  // than a made-up amount.
  if (s.withSubscription && PriceBook::HasSubscriptionPrice(s.sku)) {
    addItem(ItemKind::Subscription, head, PriceLabel::Subscription, PriceBook::SubscriptionPrice(s.sku, s.product));
  }

  const struct {
    AddOnPack pack;
    AddOnChoice choice;
  } packs[] = {{AddOnPack::Aerolis, s.aerolis}, {AddOnPack::Dravon, s.dravon}};

  for (const auto& [pack, choice] : packs) {
    if (choice == AddOnChoice::None) continue;
    const std::u16string_view prefix = kAddOnPacks[static_cast<std::size_t>(pack)].linePrefix;
    const PricedItem price = PriceBook::PackPrice(s.category, s.withSubscription, choice);
    addItem(ItemKind::Pack, prefix, price.label, price.amount);
    if (s.withSubscription) {
      addItem(ItemKind::PackSubscription, prefix, PriceLabel::Subscription, PriceBook::PackSubscriptionPrice());
    }
  }
  // This must follow the pack loop, which still adds to renewalBase. Without a subscription the
  // optional stays empty and ItemsRows leaves out the renewal row.
  if (s.withSubscription) q.renewal = RenewalEstimate(renewalBase);

  if (!s.withSubscription) {
    const bool keepsUpdates = s.category == UserCategory::FlorentaBuyer &&
                              (s.sku == Sku::Corvalo || s.sku == Sku::Maristan);
    q.notes.emplace_back(keepsUpdates ? kNoteUpdatesButNotNextVersion : kNoteNoUpdates);
  } else {
    for (const auto& [pack, choice] : packs) {
      const std::u16string_view name = kAddOnPacks[static_cast<std::size_t>(pack)].noteName;
      // An upgraded pack gets both notes, in this order; a new one gets only the second.
      if (choice == AddOnChoice::Upgrade) q.notes.push_back(FormatText(kNotePackUpgradeOwnersOnly, {name}));
      if (choice != AddOnChoice::None) q.notes.push_back(FormatText(kNotePackAskShop, {name}));
    }
  }

  // A value outside the enum adds no edition note here, although the price and label lookups above
  // still resolve it through TableIndex.
  switch (s.sku) {
    case Sku::Fennix:
      q.notes.emplace_back(kNoteFennixSamePrice);
      q.notes.emplace_back(kNoteNoSource);
      q.notes.emplace_back(kNoteNoMobile);
      break;
    case Sku::Corvalo:
      // Choosing the Aerolis pack drops the mobile note, which is given for Korvane alone. The
      // Dravon note below depends only on that pack, whatever the product.
      if (s.product == ProductKind::Korvane && s.aerolis == AddOnChoice::None) q.notes.emplace_back(kNoteNoMobile);
      if (s.dravon == AddOnChoice::None) q.notes.emplace_back(kNoteDravonLocalOnly);
      break;
    case Sku::Maristan:
      break;
    case Sku::Quelloro:
    case Sku::Zentavo:
      q.notes.push_back(AskExactPriceNote(s.sku));
      break;
  }
  q.notes.emplace_back(kNoteTaxExcluded);
  return q;
}

}  // namespace quote
