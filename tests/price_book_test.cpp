#include "quote/price_book.h"

#include <gtest/gtest.h>

#include <string>

namespace quote {
namespace {

using L = PriceLabel;
using Cat = UserCategory;

struct ProductPriceCase {
  Cat category;
  bool withSubscription;
  Sku sku;
  std::int32_t vantrel;
  std::int32_t korvaneLumetra;
  PriceLabel label;
};

// Every cell of the four product price tables; category 2 appears twice
// because it is the one category whose price follows the subscription.
const ProductPriceCase kProductPrices[] = {
    {Cat::FlorentaBuyer, false, Sku::Fennix, 19'000, 19'000, L::UpgradeCampaign},
    {Cat::FlorentaBuyer, false, Sku::Corvalo, 72'000, 36'000, L::FlorentaSpecial},
    {Cat::FlorentaBuyer, false, Sku::Maristan, 130'000, 98'000, L::FlorentaSpecial},
    {Cat::FlorentaBuyer, false, Sku::Quelloro, 355'000, 290'000, L::VersionUpgrade},
    {Cat::FlorentaBuyer, false, Sku::Zentavo, 396'000, 329'000, L::VersionUpgrade},
    {Cat::QV7ToQV3, false, Sku::Fennix, 19'000, 19'000, L::UpgradeCampaign},
    {Cat::QV7ToQV3, false, Sku::Corvalo, 131'000, 67'000, L::VersionUpgradeCampaign},
    {Cat::QV7ToQV3, false, Sku::Maristan, 239'000, 179'000, L::VersionUpgradeCampaign},
    {Cat::QV7ToQV3, false, Sku::Quelloro, 355'000, 290'000, L::VersionUpgrade},
    {Cat::QV7ToQV3, false, Sku::Zentavo, 396'000, 329'000, L::VersionUpgrade},
    {Cat::QV2OrEarlier, true, Sku::Fennix, 19'000, 19'000, L::UpgradeCampaign},
    {Cat::QV2OrEarlier, true, Sku::Corvalo, 131'000, 67'000, L::VersionUpgradeCampaign},
    {Cat::QV2OrEarlier, true, Sku::Maristan, 239'000, 179'000, L::VersionUpgradeCampaign},
    {Cat::QV2OrEarlier, true, Sku::Quelloro, 355'000, 290'000, L::VersionUpgrade},
    {Cat::QV2OrEarlier, true, Sku::Zentavo, 396'000, 329'000, L::VersionUpgrade},
    {Cat::QV2OrEarlier, false, Sku::Fennix, 19'000, 19'000, L::UpgradeCampaign},
    {Cat::QV2OrEarlier, false, Sku::Corvalo, 216'000, 121'000, L::None},
    {Cat::QV2OrEarlier, false, Sku::Maristan, 357'000, 297'000, L::None},
    {Cat::QV2OrEarlier, false, Sku::Quelloro, 527'000, 463'000, L::None},
    {Cat::QV2OrEarlier, false, Sku::Zentavo, 594'000, 527'000, L::None},
    {Cat::NewUser, false, Sku::Fennix, 19'000, 19'000, L::UpgradeCampaign},
    {Cat::NewUser, false, Sku::Corvalo, 216'000, 121'000, L::Campaign},
    {Cat::NewUser, false, Sku::Maristan, 357'000, 297'000, L::Campaign},
    {Cat::NewUser, false, Sku::Quelloro, 527'000, 463'000, L::None},
    {Cat::NewUser, false, Sku::Zentavo, 594'000, 527'000, L::None},
};

TEST(PriceBookTest, ProductPriceEveryCell) {
  for (const auto& c : kProductPrices) {
    // Categories other than 2 must not care about the subscription.
    const bool subs[] = {c.withSubscription, c.category == Cat::QV2OrEarlier ? c.withSubscription : !c.withSubscription};
    for (bool sub : subs) {
      SCOPED_TRACE(testing::Message() << "category " << int(c.category) << " sku " << int(c.sku) << " sub " << sub);
      EXPECT_EQ(PriceBook::ProductPrice(c.category, c.sku, ProductKind::Vantrel, sub), (PricedItem{c.vantrel, c.label}));
      EXPECT_EQ(PriceBook::ProductPrice(c.category, c.sku, ProductKind::Korvane, sub),
                (PricedItem{c.korvaneLumetra, c.label}));
      EXPECT_EQ(PriceBook::ProductPrice(c.category, c.sku, ProductKind::Lumetra, sub),
                (PricedItem{c.korvaneLumetra, c.label}));
    }
  }
}

TEST(PriceBookTest, SubscriptionPriceEveryCell) {
  struct Case {
    Sku sku;
    std::int32_t vantrel, korvaneLumetra;
  };
  const Case cases[] = {{Sku::Corvalo, 72'000, 42'000},
                        {Sku::Maristan, 120'000, 100'000},
                        {Sku::Quelloro, 160'000, 140'000},
                        {Sku::Zentavo, 180'000, 160'000}};
  for (const auto& c : cases) {
    EXPECT_TRUE(PriceBook::HasSubscriptionPrice(c.sku));
    EXPECT_EQ(PriceBook::SubscriptionPrice(c.sku, ProductKind::Vantrel), c.vantrel);
    EXPECT_EQ(PriceBook::SubscriptionPrice(c.sku, ProductKind::Korvane), c.korvaneLumetra);
    EXPECT_EQ(PriceBook::SubscriptionPrice(c.sku, ProductKind::Lumetra), c.korvaneLumetra);
  }
  EXPECT_FALSE(PriceBook::HasSubscriptionPrice(Sku::Fennix));
}

TEST(PriceBookTest, PackPriceFirstMatchWins) {
  struct Case {
    Cat category;
    bool withSubscription;
    AddOnChoice choice;
    PricedItem expected;
  };
  const Case cases[] = {
      // A Florenta buyer who does not subscribe pays the special price even for an upgrade.
      {Cat::FlorentaBuyer, false, AddOnChoice::Upgrade, {20'000, L::FlorentaSpecial}},
      {Cat::FlorentaBuyer, false, AddOnChoice::New, {20'000, L::FlorentaSpecial}},
      {Cat::FlorentaBuyer, true, AddOnChoice::Upgrade, {36'000, L::VersionUpgradeCampaign}},
      {Cat::FlorentaBuyer, true, AddOnChoice::New, {61'000, L::Campaign}},
      {Cat::QV7ToQV3, false, AddOnChoice::Upgrade, {36'000, L::VersionUpgradeCampaign}},
      {Cat::QV2OrEarlier, true, AddOnChoice::Upgrade, {36'000, L::VersionUpgradeCampaign}},
      {Cat::QV2OrEarlier, false, AddOnChoice::New, {61'000, L::Campaign}},
      {Cat::NewUser, true, AddOnChoice::New, {61'000, L::Campaign}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << int(c.category) << " sub " << c.withSubscription);
    EXPECT_EQ(PriceBook::PackPrice(c.category, c.withSubscription, c.choice), c.expected);
  }
  EXPECT_EQ(PriceBook::PackSubscriptionPrice(), 22'000);
}

TEST(PriceBookTest, LabelTextsEndWithOneBlank) {
  const std::u16string texts[] = {
      u"アップグレード・キャンペーン ", u"QV7 フロレンタ購入者向け特別価格 ", u"バージョンアップ ",
      u"バージョンアップ・キャンペーン ", u"キャンペーン ", u"アップデートサブスクリプション "};
  const PriceLabel labels[] = {L::UpgradeCampaign, L::FlorentaSpecial, L::VersionUpgrade,
                               L::VersionUpgradeCampaign, L::Campaign, L::Subscription};
  for (std::size_t i = 0; i < std::size(labels); ++i) EXPECT_EQ(PriceLabelText(labels[i]), texts[i]);
  EXPECT_TRUE(PriceLabelText(L::None).empty());

  EXPECT_EQ(ProductLabels[1], u"Korvane QV8 ");
  EXPECT_EQ(SkuLabels[4], u"Zentavo ");
  for (auto label : ProductLabels) EXPECT_EQ(label.back(), u' ');
  for (auto label : SkuLabels) EXPECT_EQ(label.back(), u' ');
  // The middle dots are U+30FB, not U+00B7 or U+FF65.
  EXPECT_EQ(PriceLabelText(L::UpgradeCampaign)[7], u'\u30FB');
  EXPECT_EQ(kAddOnPacks[0].linePrefix[0], u'\u30FB');
}

TEST(PriceBookTest, OutOfRangeEnumsReadTheFirstRow) {
  const auto badSku = static_cast<Sku>(200);
  const auto badProduct = static_cast<ProductKind>(9);
  const auto badCategory = static_cast<Cat>(77);
  EXPECT_EQ(PriceBook::ProductPrice(Cat::QV7ToQV3, badSku, ProductKind::Vantrel, true),
            (PricedItem{19'000, L::UpgradeCampaign}));
  EXPECT_EQ(PriceBook::ProductPrice(badCategory, Sku::Corvalo, badProduct, true).amount, 131'000);
  EXPECT_FALSE(PriceBook::HasSubscriptionPrice(badSku));
}

}  // namespace
}  // namespace quote
