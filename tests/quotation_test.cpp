#include "quote/quotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "choice_states.h"
#include "html_rows.h"
#include "typical_quotation.h"
#include "worked_quotations.h"

namespace quote {
namespace {

using Lines = std::vector<std::u16string>;

PurchaseSelection Select(ProductKind p, Sku sku, UserCategory c, bool sub, AddOnChoice aerolis = AddOnChoice::None,
                         AddOnChoice dravon = AddOnChoice::None) {
  return {p, sku, c, sub, aerolis, dravon};
}

std::string U8(const Lines& lines) { return html_rows::Utf8(worked::Joined(lines)); }

// Every worked quotation of tests/worked_quotations.json whole: the typical
// use, a new user's full price without a label, a Florenta buyer's special
// prices, both packs as upgrades with their notes, Fennix joined.
TEST(QuotationTest, WorkedQuotations) {
  for (const worked::Quotation& w : worked::Quotations()) {
    SCOPED_TRACE(w.name);
    const Quotation q = BuildQuotation(w.selection);
    ASSERT_EQ(q.items.size(), w.items.size());
    for (std::size_t i = 0; i < q.items.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "item " << i);
      // Field by field, for a failure to read.
      EXPECT_EQ(html_rows::Utf8(q.items[i].label), html_rows::Utf8(w.items[i].label));
      EXPECT_EQ(q.items[i].amount, w.items[i].amount);
      EXPECT_EQ(q.items[i].kind, w.items[i].kind);
    }
    EXPECT_EQ(q.total, w.total.amount);
    EXPECT_EQ(q.renewal, w.renewal ? std::optional(w.renewal->amount) : std::nullopt);
    EXPECT_EQ(U8(q.notes), U8(w.notes));
    // The items box's lines as the engine writes them: the yen mark as U+005C.
    EXPECT_EQ(U8(ItemLines(q)), U8(worked::ItemLines(w, u'\\')));
  }
}

// The clicks the page's tests make for a worked quotation reach its selection.
TEST(QuotationTest, WorkedClicksReachTheirSelection) {
  for (const worked::Quotation& w : worked::Quotations()) {
    SCOPED_TRACE(w.name);
    if (!w.clicks) continue;
    EXPECT_EQ(ReadSelection(test::ClicksFromStartNamed(*w.clicks).settled), w.selection);
  }
  for (const worked::Comparison& w : worked::Comparisons()) {
    SCOPED_TRACE("comparison " + w.name);
    if (!w.clicks) continue;
    EXPECT_EQ(ReadSelection(test::ClicksFromStartNamed(*w.clicks).settled), w.selection);
  }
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

TEST(QuotationTest, FlorentaBuyerWithoutSubscription) {
  // The updates note depends on the edition (the worked quotation "a
  // Florenta buyer's packs, not joining" has the whole of one).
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
  // A QV2-or-earlier user's Korvane Maristan: the price list's rows with and
  // without the subscription, whose product lines differ.
  std::vector<std::u16string> productLines;
  for (const worked::PriceListRow& row : worked::PriceList()) {
    const PurchaseSelection& s = row.selection;
    if (s.product != ProductKind::Korvane || s.sku != Sku::Maristan || s.category != UserCategory::QV2OrEarlier)
      continue;
    SCOPED_TRACE(row.written);
    EXPECT_EQ(html_rows::Utf8(ItemLines(BuildQuotation(s))[0]), html_rows::Utf8(row.productLine));
    productLines.push_back(row.productLine);
  }
  ASSERT_EQ(productLines.size(), 2u);
  EXPECT_NE(productLines[0], productLines[1]);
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

TEST(QuotationTest, SeparatorReachesEveryAmount) {
  // The typical lines with a dot wherever they have a comma: only the
  // amounts have one.
  Lines expected;
  for (std::u16string line : typical::ItemLines(u'\\')) {
    std::replace(line.begin(), line.end(), u',', u'.');
    expected.push_back(line);
  }
  EXPECT_EQ(U8(ItemLines(BuildQuotation(typical::kSelection), u".")), U8(expected));
}

}  // namespace
}  // namespace quote
