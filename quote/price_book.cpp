/*
 * Looks up yen amounts and their labels in constant tables. The customer category, and in one case
 * the subscription, picks a table; the edition picks the row and the product picks one of two
 * columns. Pack prices come from a short chain of tests instead. Nothing here holds state, so the
 * functions can be called in any order.
 */
#include "quote/price_book.h"

#include <cstddef>

namespace quote {
namespace {

// Korvane and Lumetra always cost the same, so each table has one column for
// Vantrel and one shared by the other two products.
struct PriceRow {
  std::int32_t vantrel;
  std::int32_t korvaneLumetra;
  PriceLabel label;
};

using PriceTable = std::array<PriceRow, kSkuCount>;
using L = PriceLabel;

// Rows follow the order of Sku, as in the other tables, so a new edition needs a row at the same
// place in each of them.
constexpr PriceTable kFlorentaBuyer = {{
    {19'000, 19'000, L::UpgradeCampaign},
    {72'000, 36'000, L::FlorentaSpecial},
    {130'000, 98'000, L::FlorentaSpecial},
    {355'000, 290'000, L::VersionUpgrade},
    {396'000, 329'000, L::VersionUpgrade},
}};

// Also used by QV2-or-earlier users who subscribe.
constexpr PriceTable kQV7ToQV3 = {{
    {19'000, 19'000, L::UpgradeCampaign},
    {131'000, 67'000, L::VersionUpgradeCampaign},
    {239'000, 179'000, L::VersionUpgradeCampaign},
    {355'000, 290'000, L::VersionUpgrade},
    {396'000, 329'000, L::VersionUpgrade},
}};

// The amounts equal those of kNewUser; only the labels of the second and third rows differ.
constexpr PriceTable kQV2OrEarlierUnsubscribed = {{
    {19'000, 19'000, L::UpgradeCampaign},
    {216'000, 121'000, L::None},
    {357'000, 297'000, L::None},
    {527'000, 463'000, L::None},
    {594'000, 527'000, L::None},
}};

constexpr PriceTable kNewUser = {{
    {19'000, 19'000, L::UpgradeCampaign},
    {216'000, 121'000, L::Campaign},
    {357'000, 297'000, L::Campaign},
    {527'000, 463'000, L::None},
    {594'000, 527'000, L::None},
}};

// Indexed by Sku; Fennix (index 0) has no subscription.
constexpr std::array<std::array<std::int32_t, 2>, kSkuCount> kSubscription = {{
    {0, 0},
    {72'000, 42'000},
    {120'000, 100'000},
    {160'000, 140'000},
    {180'000, 160'000},
}};

// Any product value other than these two reads the Vantrel column.
constexpr bool SharedColumn(ProductKind product) {
  return product == ProductKind::Korvane || product == ProductKind::Lumetra;
}

}  // namespace

std::u16string_view PriceLabelText(PriceLabel label) {
  switch (label) {
    case L::UpgradeCampaign: return u"アップグレード・キャンペーン ";
    case L::FlorentaSpecial: return u"QV7 フロレンタ購入者向け特別価格 ";
    case L::VersionUpgrade: return u"バージョンアップ ";
    case L::VersionUpgradeCampaign: return u"バージョンアップ・キャンペーン ";
    case L::Campaign: return u"キャンペーン ";
    case L::Subscription: return u"アップデートサブスクリプション ";
    case L::None: break;
  }
  return u"";
}

namespace PriceBook {

PricedItem ProductPrice(UserCategory category, Sku sku, ProductKind product, bool withSubscription) {
  // This initial value also serves a category outside the enum, which matches no case below.
  const PriceTable* table = &kQV7ToQV3;
  switch (category) {
    case UserCategory::FlorentaBuyer: table = &kFlorentaBuyer; break;
    case UserCategory::QV7ToQV3: table = &kQV7ToQV3; break;
    case UserCategory::QV2OrEarlier:
      // Subscribing lowers the edition's own price here: the second row's shared column costs
      // 67'000 with a subscription and 121'000 without.
      table = withSubscription ? &kQV7ToQV3 : &kQV2OrEarlierUnsubscribed;
      break;
    case UserCategory::NewUser: table = &kNewUser; break;
  }
  const PriceRow& row = (*table)[TableIndex(sku, kSkuCount)];
  return {SharedColumn(product) ? row.korvaneLumetra : row.vantrel, row.label};
}

bool HasSubscriptionPrice(Sku sku) {
  return TableIndex(sku, kSkuCount) != static_cast<std::size_t>(Sku::Fennix);
}

std::int32_t SubscriptionPrice(Sku sku, ProductKind product) {
  return kSubscription[TableIndex(sku, kSkuCount)][SharedColumn(product) ? 1 : 0];
}

PricedItem PackPrice(UserCategory category, bool withSubscription, AddOnChoice choice) {
  // This test comes before the choice, so an unsubscribed Florenta buyer pays 20'000 for an
  // upgrade and a new pack alike. With a subscription the same customer pays 36'000 or 61'000.
  if (category == UserCategory::FlorentaBuyer && !withSubscription) return {20'000, L::FlorentaSpecial};
  if (choice == AddOnChoice::Upgrade) return {36'000, L::VersionUpgradeCampaign};
  return {61'000, L::Campaign};
}

std::int32_t PackSubscriptionPrice() { return 22'000; }

}  // namespace PriceBook
}  // namespace quote
