#include "quote/price_book.h"

#include <gtest/gtest.h>

#include <string>

#include "quote/quotation.h"

namespace quote {
namespace {

using L = PriceLabel;
using Cat = UserCategory;

// A quotation as a customer would check it by hand against the price list:
// the product line as printed and the total. Subscribed rows add the
// edition's subscription, so the total also checks that price
// (total - product = subscription).
struct WorkedQuotation {
  ProductKind product;
  Sku sku;
  Cat category;
  bool withSubscription;
  std::u16string productLine;
  std::int32_t total;
};

using P = ProductKind;

// Every price of the list once: each category's table (QV2-or-earlier users
// once with and once without the subscription) for each edition, in the
// Vantrel column and the column Korvane shares with Lumetra.
const WorkedQuotation kWorkedQuotations[] = {
    // Florenta buyers, subscribed: product + subscription.
    {P::Vantrel, Sku::Corvalo, Cat::FlorentaBuyer, true, u"・Vantrel QV8 Corvalo QV7 フロレンタ購入者向け特別価格 \t\\72,000", 144'000},  // + 72,000
    {P::Korvane, Sku::Corvalo, Cat::FlorentaBuyer, true, u"・Korvane QV8 Corvalo QV7 フロレンタ購入者向け特別価格 \t\\36,000", 78'000},  // + 42,000
    {P::Vantrel, Sku::Maristan, Cat::FlorentaBuyer, true, u"・Vantrel QV8 Maristan QV7 フロレンタ購入者向け特別価格 \t\\130,000", 250'000},  // + 120,000
    {P::Korvane, Sku::Maristan, Cat::FlorentaBuyer, true, u"・Korvane QV8 Maristan QV7 フロレンタ購入者向け特別価格 \t\\98,000", 198'000},  // + 100,000
    {P::Vantrel, Sku::Quelloro, Cat::FlorentaBuyer, true, u"・Vantrel QV8 Quelloro バージョンアップ \t\\355,000", 515'000},  // + 160,000
    {P::Korvane, Sku::Quelloro, Cat::FlorentaBuyer, true, u"・Korvane QV8 Quelloro バージョンアップ \t\\290,000", 430'000},  // + 140,000
    {P::Vantrel, Sku::Zentavo, Cat::FlorentaBuyer, true, u"・Vantrel QV8 Zentavo バージョンアップ \t\\396,000", 576'000},  // + 180,000
    {P::Korvane, Sku::Zentavo, Cat::FlorentaBuyer, true, u"・Korvane QV8 Zentavo バージョンアップ \t\\329,000", 489'000},  // + 160,000
    {P::Korvane, Sku::Fennix, Cat::FlorentaBuyer, false, u"・Korvane QV8 Fennix アップグレード・キャンペーン \t\\19,000", 19'000},
    // QV7 to QV3 users, not subscribed: the product alone.
    {P::Vantrel, Sku::Corvalo, Cat::QV7ToQV3, false, u"・Vantrel QV8 Corvalo バージョンアップ・キャンペーン \t\\131,000", 131'000},
    {P::Korvane, Sku::Corvalo, Cat::QV7ToQV3, false, u"・Korvane QV8 Corvalo バージョンアップ・キャンペーン \t\\67,000", 67'000},
    {P::Vantrel, Sku::Maristan, Cat::QV7ToQV3, false, u"・Vantrel QV8 Maristan バージョンアップ・キャンペーン \t\\239,000", 239'000},
    {P::Korvane, Sku::Maristan, Cat::QV7ToQV3, false, u"・Korvane QV8 Maristan バージョンアップ・キャンペーン \t\\179,000", 179'000},
    {P::Vantrel, Sku::Quelloro, Cat::QV7ToQV3, false, u"・Vantrel QV8 Quelloro バージョンアップ \t\\355,000", 355'000},
    {P::Korvane, Sku::Quelloro, Cat::QV7ToQV3, false, u"・Korvane QV8 Quelloro バージョンアップ \t\\290,000", 290'000},
    {P::Vantrel, Sku::Zentavo, Cat::QV7ToQV3, false, u"・Vantrel QV8 Zentavo バージョンアップ \t\\396,000", 396'000},
    {P::Korvane, Sku::Zentavo, Cat::QV7ToQV3, false, u"・Korvane QV8 Zentavo バージョンアップ \t\\329,000", 329'000},
    {P::Korvane, Sku::Fennix, Cat::QV7ToQV3, false, u"・Korvane QV8 Fennix アップグレード・キャンペーン \t\\19,000", 19'000},
    // QV2-or-earlier users who subscribe pay the QV7-to-QV3 prices.
    {P::Vantrel, Sku::Corvalo, Cat::QV2OrEarlier, true, u"・Vantrel QV8 Corvalo バージョンアップ・キャンペーン \t\\131,000", 203'000},  // + 72,000
    {P::Korvane, Sku::Corvalo, Cat::QV2OrEarlier, true, u"・Korvane QV8 Corvalo バージョンアップ・キャンペーン \t\\67,000", 109'000},  // + 42,000
    {P::Vantrel, Sku::Maristan, Cat::QV2OrEarlier, true, u"・Vantrel QV8 Maristan バージョンアップ・キャンペーン \t\\239,000", 359'000},  // + 120,000
    {P::Korvane, Sku::Maristan, Cat::QV2OrEarlier, true, u"・Korvane QV8 Maristan バージョンアップ・キャンペーン \t\\179,000", 279'000},  // + 100,000
    {P::Vantrel, Sku::Quelloro, Cat::QV2OrEarlier, true, u"・Vantrel QV8 Quelloro バージョンアップ \t\\355,000", 515'000},  // + 160,000
    {P::Korvane, Sku::Quelloro, Cat::QV2OrEarlier, true, u"・Korvane QV8 Quelloro バージョンアップ \t\\290,000", 430'000},  // + 140,000
    {P::Vantrel, Sku::Zentavo, Cat::QV2OrEarlier, true, u"・Vantrel QV8 Zentavo バージョンアップ \t\\396,000", 576'000},  // + 180,000
    {P::Korvane, Sku::Zentavo, Cat::QV2OrEarlier, true, u"・Korvane QV8 Zentavo バージョンアップ \t\\329,000", 489'000},  // + 160,000
    // QV2-or-earlier users who do not subscribe: full prices, no label.
    {P::Vantrel, Sku::Corvalo, Cat::QV2OrEarlier, false, u"・Vantrel QV8 Corvalo \t\\216,000", 216'000},
    {P::Korvane, Sku::Corvalo, Cat::QV2OrEarlier, false, u"・Korvane QV8 Corvalo \t\\121,000", 121'000},
    {P::Vantrel, Sku::Maristan, Cat::QV2OrEarlier, false, u"・Vantrel QV8 Maristan \t\\357,000", 357'000},
    {P::Korvane, Sku::Maristan, Cat::QV2OrEarlier, false, u"・Korvane QV8 Maristan \t\\297,000", 297'000},
    {P::Vantrel, Sku::Quelloro, Cat::QV2OrEarlier, false, u"・Vantrel QV8 Quelloro \t\\527,000", 527'000},
    {P::Korvane, Sku::Quelloro, Cat::QV2OrEarlier, false, u"・Korvane QV8 Quelloro \t\\463,000", 463'000},
    {P::Vantrel, Sku::Zentavo, Cat::QV2OrEarlier, false, u"・Vantrel QV8 Zentavo \t\\594,000", 594'000},
    {P::Korvane, Sku::Zentavo, Cat::QV2OrEarlier, false, u"・Korvane QV8 Zentavo \t\\527,000", 527'000},
    {P::Korvane, Sku::Fennix, Cat::QV2OrEarlier, false, u"・Korvane QV8 Fennix アップグレード・キャンペーン \t\\19,000", 19'000},
    // New users, subscribed: product + subscription.
    {P::Vantrel, Sku::Corvalo, Cat::NewUser, true, u"・Vantrel QV8 Corvalo キャンペーン \t\\216,000", 288'000},  // + 72,000
    {P::Korvane, Sku::Corvalo, Cat::NewUser, true, u"・Korvane QV8 Corvalo キャンペーン \t\\121,000", 163'000},  // + 42,000
    {P::Vantrel, Sku::Maristan, Cat::NewUser, true, u"・Vantrel QV8 Maristan キャンペーン \t\\357,000", 477'000},  // + 120,000
    {P::Korvane, Sku::Maristan, Cat::NewUser, true, u"・Korvane QV8 Maristan キャンペーン \t\\297,000", 397'000},  // + 100,000
    {P::Vantrel, Sku::Quelloro, Cat::NewUser, true, u"・Vantrel QV8 Quelloro \t\\527,000", 687'000},  // + 160,000
    {P::Korvane, Sku::Quelloro, Cat::NewUser, true, u"・Korvane QV8 Quelloro \t\\463,000", 603'000},  // + 140,000
    {P::Vantrel, Sku::Zentavo, Cat::NewUser, true, u"・Vantrel QV8 Zentavo \t\\594,000", 774'000},  // + 180,000
    {P::Korvane, Sku::Zentavo, Cat::NewUser, true, u"・Korvane QV8 Zentavo \t\\527,000", 687'000},  // + 160,000
    {P::Korvane, Sku::Fennix, Cat::NewUser, false, u"・Korvane QV8 Fennix アップグレード・キャンペーン \t\\19,000", 19'000},
};

TEST(PriceBookTest, WorkedQuotationsOfThePriceList) {
  for (const auto& w : kWorkedQuotations) {
    SCOPED_TRACE(testing::Message() << "product " << int(w.product) << " sku " << int(w.sku) << " category "
                                    << int(w.category) << " sub " << w.withSubscription);
    const Quotation q = BuildQuotation({w.product, w.sku, w.category, w.withSubscription});
    EXPECT_EQ(ItemLines(q).front(), w.productLine);
    EXPECT_EQ(q.total, w.total);
  }
}

// The shape of the price list: Korvane and Lumetra share one column; only
// QV2-or-earlier users' prices follow the subscription, and then they are the
// QV7-to-QV3 prices; Fennix costs the same everywhere.
TEST(PriceBookTest, PriceListRelations) {
  for (int c = 0; c < kUserCategoryCount; ++c)
    for (int k = 0; k < kSkuCount; ++k)
      for (bool sub : {false, true}) {
        const auto category = static_cast<Cat>(c);
        const auto sku = static_cast<Sku>(k);
        SCOPED_TRACE(testing::Message() << "category " << c << " sku " << k << " sub " << sub);
        EXPECT_EQ(PriceBook::ProductPrice(category, sku, P::Lumetra, sub),
                  PriceBook::ProductPrice(category, sku, P::Korvane, sub));
        if (category == Cat::QV2OrEarlier && sub) {
          EXPECT_EQ(PriceBook::ProductPrice(category, sku, P::Vantrel, sub),
                    PriceBook::ProductPrice(Cat::QV7ToQV3, sku, P::Vantrel, sub));
          EXPECT_EQ(PriceBook::ProductPrice(category, sku, P::Korvane, sub),
                    PriceBook::ProductPrice(Cat::QV7ToQV3, sku, P::Korvane, sub));
        } else if (category != Cat::QV2OrEarlier) {
          for (P product : {P::Vantrel, P::Korvane}) {
            EXPECT_EQ(PriceBook::ProductPrice(category, sku, product, sub),
                      PriceBook::ProductPrice(category, sku, product, !sub));
          }
        }
        if (sku == Sku::Fennix) {
          for (P product : {P::Vantrel, P::Korvane})
            EXPECT_EQ(PriceBook::ProductPrice(category, sku, product, sub), (PricedItem{19'000, L::UpgradeCampaign}));
        }
      }
  for (int k = 0; k < kSkuCount; ++k) {
    const auto sku = static_cast<Sku>(k);
    EXPECT_EQ(PriceBook::SubscriptionPrice(sku, P::Lumetra), PriceBook::SubscriptionPrice(sku, P::Korvane));
    EXPECT_EQ(PriceBook::HasSubscriptionPrice(sku), sku != Sku::Fennix);
  }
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
