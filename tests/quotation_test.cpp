#include "quote/quotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "typical_quotation.h"

namespace quote {
namespace {

using Lines = std::vector<std::u16string>;

PurchaseSelection Select(ProductKind p, Sku sku, UserCategory c, bool sub, AddOnChoice aerolis = AddOnChoice::None,
                         AddOnChoice dravon = AddOnChoice::None) {
  return {p, sku, c, sub, aerolis, dravon};
}

TEST(QuotationTest, WorkedExampleKorvaneCorvaloDravonNew) {
  const Quotation q = BuildQuotation(typical::kSelection);
  ASSERT_EQ(q.items.size(), typical::kItems.size());
  for (std::size_t i = 0; i < q.items.size(); ++i) {
    EXPECT_EQ(q.items[i], (QuotationItem{std::u16string(typical::kItems[i].label), typical::kItems[i].amount,
                                         typical::kItems[i].kind}))
        << i;
  }
  EXPECT_EQ(q.total, typical::kTotal.amount);
  EXPECT_EQ(q.renewal, typical::kRenewal.amount);
  EXPECT_EQ(q.notes, Lines(typical::kNotes.begin(), typical::kNotes.end()));
  // The items box's lines as the engine writes them: the yen mark as U+005C.
  const auto lines = typical::ItemLines(u'\\');
  EXPECT_EQ(ItemLines(q), Lines(lines.begin(), lines.end()));
}

TEST(QuotationTest, FormatAmountCell) {
  struct Case {
    std::int32_t amount;
    std::u16string separator;
    std::u16string expected;
  };
  const Case cases[] = {
      {0, u",", u"\t\\0"},
      {999, u",", u"\t\\999"},
      {1'000, u",", u"\t\\1,000"},
      {131'000, u",", u"\t\\131,000"},
      {1'234'567, u",", u"\t\\1,234,567"},
      {1'234'567, u".", u"\t\\1.234.567"},
      {1'234'567, u"\u202F", u"\t\\1\u202F234\u202F567"},  // narrow no-break space, as some locales use
      {1'234'567, u"", u"\t\\1234567"},
      {-1'500, u",", u"\t\\-1,500"},
      {INT32_MAX, u",", u"\t\\2,147,483,647"},
      {INT32_MIN, u",", u"\t\\-2,147,483,648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatAmountCell(c.amount, c.separator), c.expected) << c.amount;
    // As shown: the same amount after U+00A5, without the tab.
    EXPECT_EQ(u'\t' + FormatAmount(c.amount, c.separator, u'\u00A5'), u"\t\u00A5" + c.expected.substr(2)) << c.amount;
  }
  EXPECT_EQ(FormatAmountCell(42'000), u"\t\\42,000");
}

TEST(QuotationTest, RenewalEstimateRoundsToHundreds) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, 0},           {72'000, 74'900},   {42'000, 43'700},   {64'000, 66'600},
      {86'000, 89'400}, {120'000, 124'800}, {160'000, 166'400}, {224'000, 233'000},
  };
  for (const auto& [base, estimate] : cases) EXPECT_EQ(RenewalEstimate(base), estimate) << base;
}

TEST(QuotationTest, RenewalEstimateMatchesExtendedFloatingPoint) {
  // The estimate is defined as floor(base * 1.04 / 100 + 0.5) * 100 in 80-bit
  // floating point; the integer form must agree for every base that can
  // arise (whole thousands up to the largest subscription sum).
  for (std::int32_t base = 0; base <= 500'000; base += 1'000) {
    const long double x = static_cast<long double>(base) * 1.04L / 100.0L + 0.5L;
    const auto expected = static_cast<std::int32_t>(static_cast<long long>(x) * 100);
    ASSERT_EQ(RenewalEstimate(base), expected) << base;
  }
}

TEST(QuotationTest, NewUserVantrelQuelloroHasNoLabel) {
  const Quotation without = BuildQuotation(Select(ProductKind::Vantrel, Sku::Quelloro, UserCategory::NewUser, false));
  EXPECT_EQ(ItemLines(without), (Lines{u"・Vantrel QV8 Quelloro \t\\527,000", u"", u"　合計金額: \t\\527,000"}));
  EXPECT_EQ(without.notes, (Lines{u"※ Update / Hotfix を入手する事はできません。",
                                  u"※ Quelloro  版の正確な価格はベリントスにお問い合わせください。",
                                  u"※ 金額はすべて税抜です。"}));

  const Quotation with = BuildQuotation(Select(ProductKind::Vantrel, Sku::Quelloro, UserCategory::NewUser, true));
  EXPECT_EQ(ItemLines(with), (Lines{u"・Vantrel QV8 Quelloro \t\\527,000",
                               u"・Vantrel QV8 Quelloro アップデートサブスクリプション \t\\160,000", u"",
                               u"　合計金額: \t\\687,000", u"　次回更新額 (暫定): \t\\166,400"}));
}

TEST(QuotationTest, FlorentaBuyerWithoutSubscription) {
  // The pack costs the special price whatever the choice, and the updates
  // note depends on the edition.
  const Quotation q = BuildQuotation(Select(ProductKind::Lumetra, Sku::Corvalo, UserCategory::FlorentaBuyer, false,
                                            AddOnChoice::Upgrade, AddOnChoice::New));
  EXPECT_EQ(ItemLines(q), (Lines{u"・Lumetra QV8 Corvalo QV7 フロレンタ購入者向け特別価格 \t\\36,000",
                            u"・Aerolis Add-On Pack for QV8 Corvalo QV7 フロレンタ購入者向け特別価格 \t\\20,000",
                            u"・Dravon C/S Add-On Pack for QV8 Corvalo QV7 フロレンタ購入者向け特別価格 \t\\20,000",
                            u"", u"　合計金額: \t\\76,000"}));
  // No pack notes without the subscription, not even for the upgrade.
  EXPECT_EQ(q.notes, (Lines{u"※ Update / Hotfix を入手できますが、次期バージョンは入手できません。",
                            u"※ 金額はすべて税抜です。"}));

  const std::pair<Sku, std::u16string> firstNote[] = {
      {Sku::Fennix, u"※ Update / Hotfix を入手する事はできません。"},
      {Sku::Corvalo, u"※ Update / Hotfix を入手できますが、次期バージョンは入手できません。"},
      {Sku::Maristan, u"※ Update / Hotfix を入手できますが、次期バージョンは入手できません。"},
      {Sku::Quelloro, u"※ Update / Hotfix を入手する事はできません。"},
      {Sku::Zentavo, u"※ Update / Hotfix を入手する事はできません。"},
  };
  for (const auto& [sku, note] : firstNote) {
    EXPECT_EQ(BuildQuotation(Select(ProductKind::Korvane, sku, UserCategory::FlorentaBuyer, false)).notes.front(),
              note)
        << int(sku);
  }
  // Other categories never keep updates without the subscription.
  EXPECT_EQ(BuildQuotation(Select(ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, false)).notes.front(),
            u"※ Update / Hotfix を入手する事はできません。");
}

TEST(QuotationTest, Category2SwitchesTablesWithTheSubscription) {
  const auto productLine = [](bool withSubscription) {
    return ItemLines(BuildQuotation(Select(ProductKind::Korvane, Sku::Maristan, UserCategory::QV2OrEarlier,
                                           withSubscription)))[0];
  };
  EXPECT_EQ(productLine(false), u"・Korvane QV8 Maristan \t\\297,000");
  EXPECT_EQ(productLine(true), u"・Korvane QV8 Maristan バージョンアップ・キャンペーン \t\\179,000");
}

TEST(QuotationTest, BothPacksSubscribedWithUpgradeNotes) {
  const Quotation q = BuildQuotation(Select(ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, true,
                                            AddOnChoice::Upgrade, AddOnChoice::Upgrade));
  const Lines items = ItemLines(q);
  EXPECT_EQ(items.size(), 9u);
  EXPECT_EQ(items[2], u"・Aerolis Add-On Pack for QV8 Corvalo バージョンアップ・キャンペーン \t\\36,000");
  EXPECT_EQ(items[3], u"・Aerolis Add-On Pack for QV8 Corvalo アップデートサブスクリプション \t\\22,000");
  EXPECT_EQ(items[7], u"　合計金額: \t\\225,000");
  EXPECT_EQ(items[8], u"　次回更新額 (暫定): \t\\89,400");  // base 86,000
  EXPECT_EQ(q.notes,
            (Lines{u"※ Aerolis Add-On Pack のバージョンアップ版は、既に Aerolis Add-On Pack を所持しているユーザだけが"
                   u"購入できます。本体がバージョンアップ対象であっても、Aerolis Add-On Pack を所持していなければ新規購入となります。",
                   u"※ Aerolis Add-On Pack のサブスクリプションがショップに存在しない場合にはベリントスにお問い合わせください。",
                   u"※ Dravon C/S Add-On Pack のバージョンアップ版は、既に Dravon C/S Add-On Pack を所持しているユーザだけが"
                   u"購入できます。本体がバージョンアップ対象であっても、Dravon C/S Add-On Pack を所持していなければ新規購入となります。",
                   u"※ Dravon C/S Add-On Pack のサブスクリプションがショップに存在しない場合にはベリントスにお問い合わせください。",
                   u"※ 金額はすべて税抜です。"}));
}

TEST(QuotationTest, EditionNotes) {
  struct Case {
    ProductKind product;
    Sku sku;
    AddOnChoice aerolis, dravon;
    Lines notes;  // between the subscription-dependent notes and the tax note
  };
  const std::u16string mobile = u"※ モバイル開発 (iOS / Android) は含まれません。";
  const std::u16string local = u"※ Dravon はローカル接続のみとなります。";
  const Case cases[] = {
      {ProductKind::Korvane, Sku::Fennix, AddOnChoice::None, AddOnChoice::None,
       {u"※ Fennix 版はどの条件でも同一価格となります。", u"※ ソースコードは付属しません。", mobile}},
      {ProductKind::Korvane, Sku::Corvalo, AddOnChoice::None, AddOnChoice::None, {mobile, local}},
      {ProductKind::Korvane, Sku::Corvalo, AddOnChoice::New, AddOnChoice::None, {local}},
      {ProductKind::Lumetra, Sku::Corvalo, AddOnChoice::None, AddOnChoice::None, {local}},
      {ProductKind::Vantrel, Sku::Corvalo, AddOnChoice::None, AddOnChoice::Upgrade, {}},
      {ProductKind::Korvane, Sku::Maristan, AddOnChoice::None, AddOnChoice::None, {}},
      {ProductKind::Lumetra, Sku::Quelloro, AddOnChoice::None, AddOnChoice::None,
       {u"※ Quelloro  版の正確な価格はベリントスにお問い合わせください。"}},
      {ProductKind::Vantrel, Sku::Zentavo, AddOnChoice::None, AddOnChoice::None,
       {u"※ Zentavo  版の正確な価格はベリントスにお問い合わせください。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "product " << int(c.product) << " sku " << int(c.sku));
    // Unsubscribed, so the only note before them is the updates note.
    const Quotation q = BuildQuotation(Select(c.product, c.sku, UserCategory::QV7ToQV3, false, c.aerolis, c.dravon));
    Lines expected = {u"※ Update / Hotfix を入手する事はできません。"};
    expected.insert(expected.end(), c.notes.begin(), c.notes.end());
    expected.push_back(u"※ 金額はすべて税抜です。");
    EXPECT_EQ(q.notes, expected);
  }
}

TEST(QuotationTest, FennixSubscribedGetsNoSubscriptionLine) {
  // Not reachable from the window; the builder prints no subscription line
  // for an edition without a subscription price, and the renewal covers what
  // was subscribed (nothing here).
  const Quotation q = BuildQuotation(Select(ProductKind::Korvane, Sku::Fennix, UserCategory::NewUser, true));
  EXPECT_EQ(ItemLines(q), (Lines{u"・Korvane QV8 Fennix アップグレード・キャンペーン \t\\19,000", u"",
                            u"　合計金額: \t\\19,000", u"　次回更新額 (暫定): \t\\0"}));
}

TEST(QuotationTest, SeparatorReachesEveryAmount) {
  // The typical lines with a dot wherever they have a comma: only the
  // amounts have one.
  Lines expected;
  for (std::u16string line : typical::ItemLines(u'\\')) {
    std::replace(line.begin(), line.end(), u',', u'.');
    expected.push_back(line);
  }
  EXPECT_EQ(ItemLines(BuildQuotation(typical::kSelection), u"."), expected);
}

}  // namespace
}  // namespace quote
