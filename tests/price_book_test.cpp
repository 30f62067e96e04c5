#include "quote/price_book.h"

#include <gtest/gtest.h>

#include <string>

#include "html_rows.h"
#include "quote/quotation.h"
#include "worked_quotations.h"

namespace quote {
namespace {

using L = PriceLabel;
using Cat = UserCategory;
using P = ProductKind;

// Every price of the list once, as a customer checks it by hand against the
// list: the product line as printed and the total of each row of the price
// list in tests/worked_quotations.json. Subscribed rows add the edition's
// subscription, so the total also checks that price.
TEST(PriceBookTest, WorkedQuotationsOfThePriceList) {
  ASSERT_EQ(worked::PriceList().size(), 44u);
  for (const worked::PriceListRow& row : worked::PriceList()) {
    SCOPED_TRACE(row.written);
    const Quotation q = BuildQuotation(row.selection);
    EXPECT_EQ(html_rows::Utf8(ItemLines(q).front()), html_rows::Utf8(row.productLine));
    EXPECT_EQ(q.total, row.total);
  }
}

// The shape of the price list: Korvane and Lumetra share one column; only
// QV2-or-earlier users' prices follow the subscription, and then they are the
// QV7-to-QV3 prices; Fennix costs the same everywhere (what the price list's
// rows say).
TEST(PriceBookTest, PriceListRelations) {
  const PricedItem fennix = PriceBook::ProductPrice(Cat::QV7ToQV3, Sku::Fennix, P::Korvane, false);
  EXPECT_EQ(fennix.label, L::UpgradeCampaign);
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
            EXPECT_EQ(PriceBook::ProductPrice(category, sku, product, sub), fennix);
        }
      }
  for (int k = 0; k < kSkuCount; ++k) {
    const auto sku = static_cast<Sku>(k);
    EXPECT_EQ(PriceBook::SubscriptionPrice(sku, P::Lumetra), PriceBook::SubscriptionPrice(sku, P::Korvane));
    EXPECT_EQ(PriceBook::HasSubscriptionPrice(sku), sku != Sku::Fennix);
  }
}

TEST(PriceBookTest, PackPriceFirstMatchWins) {
  ASSERT_EQ(worked::PackPrices().size(), 8u);
  for (const worked::PackPriceRow& row : worked::PackPrices()) {
    SCOPED_TRACE(row.written);
    const PurchaseSelection& s = row.selection;
    const PricedItem price = PriceBook::PackPrice(s.category, s.withSubscription, s.aerolis);
    EXPECT_EQ(html_rows::Utf8(std::u16string(PriceLabelText(price.label))), html_rows::Utf8(row.label));
    EXPECT_EQ(price.amount, row.amount);
  }
  EXPECT_EQ(PriceBook::PackSubscriptionPrice(), worked::PackSubscriptionPrice());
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
  // An unknown edition reads the Fennix row; an unknown user the QV7-to-QV3
  // table, an unknown product the Vantrel column (whose prices the price
  // list rows check).
  EXPECT_EQ(PriceBook::ProductPrice(Cat::QV7ToQV3, badSku, ProductKind::Vantrel, true),
            PriceBook::ProductPrice(Cat::QV7ToQV3, Sku::Fennix, ProductKind::Vantrel, true));
  EXPECT_EQ(PriceBook::ProductPrice(badCategory, Sku::Corvalo, badProduct, true),
            PriceBook::ProductPrice(Cat::QV7ToQV3, Sku::Corvalo, ProductKind::Vantrel, true));
  EXPECT_FALSE(PriceBook::HasSubscriptionPrice(badSku));
}

}  // namespace
}  // namespace quote
