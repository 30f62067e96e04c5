// Every combination of the six choices, including those the window never
// lets through, must build a well-formed quotation. Run under the sanitizers
// this also shows that no table is read out of range.
#include "quote/quotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quote {
namespace {

bool HasLineBreak(std::u16string_view line) {
  return line.find_first_of(u"\r\n\u2028\u2029\v\f") != std::u16string_view::npos;
}

TEST(AllSelectionsTest, EveryQuotationIsWellFormed) {
  constexpr auto all = AllSelections();
  static_assert(all.size() == 1'080);

  for (const PurchaseSelection& s : all) {
    SCOPED_TRACE(testing::Message() << "product " << int(s.product) << " sku " << int(s.sku) << " category "
                                    << int(s.category) << " sub " << s.withSubscription << " aerolis "
                                    << int(s.aerolis) << " dravon " << int(s.dravon));
    const Quotation q = BuildQuotation(s);

    // The product first; every item a label ending in the one blank before
    // its amount; the total their sum; the renewal estimate, for subscribers
    // only, from the subscriptions alone.
    ASSERT_FALSE(q.items.empty());
    EXPECT_EQ(q.items.front().kind, ItemKind::Product);
    std::int64_t sum = 0;
    std::int32_t subscriptions = 0;
    for (const QuotationItem& item : q.items) {
      EXPECT_TRUE(item.label.starts_with(u"・")) << int(item.kind);
      EXPECT_TRUE(item.label.ends_with(u" ") && !item.label.ends_with(u"  ")) << int(item.kind);
      EXPECT_FALSE(HasLineBreak(item.label));
      EXPECT_GT(item.amount, 0) << int(item.kind);
      sum += item.amount;
      if (item.kind == ItemKind::Subscription || item.kind == ItemKind::PackSubscription) subscriptions += item.amount;
    }
    EXPECT_EQ(q.total, sum);
    EXPECT_EQ(q.renewal.has_value(), s.withSubscription);
    if (q.renewal) {
      EXPECT_EQ(*q.renewal, RenewalEstimate(subscriptions));
    }

    // The box's lines: one per item, an empty line, the total, then the
    // renewal estimate for subscribers; every other line has one amount.
    const std::vector<std::u16string> lines = ItemLines(q);
    ASSERT_EQ(lines.size(), q.items.size() + (s.withSubscription ? 3 : 2));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool blank = i == q.items.size();
      EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), u'\t'), blank ? 0 : 1) << i;
      EXPECT_EQ(lines[i].empty(), blank) << i;
    }
    EXPECT_TRUE(lines[q.items.size() + 1].starts_with(u"　合計金額: \t\\"));
    if (s.withSubscription) {
      EXPECT_TRUE(lines.back().starts_with(u"　次回更新額 (暫定): \t\\"));
    }

    ASSERT_FALSE(q.notes.empty());
    for (const auto& note : q.notes) {
      EXPECT_TRUE(note.starts_with(u"※ "));
      EXPECT_FALSE(HasLineBreak(note));
    }
    EXPECT_EQ(q.notes.back(), u"※ 金額はすべて税抜です。");
  }
}

TEST(AllSelectionsTest, OutOfRangeEnumsStillBuild) {
  // Only a cast can make these; they must still yield a defined quotation.
  const PurchaseSelection odd{static_cast<ProductKind>(3), static_cast<Sku>(5), static_cast<UserCategory>(4), true,
                              static_cast<AddOnChoice>(3), static_cast<AddOnChoice>(255)};
  const Quotation q = BuildQuotation(odd);
  EXPECT_EQ(q.notes.back(), u"※ 金額はすべて税抜です。");
  EXPECT_TRUE(q.items[0].label.starts_with(u"・Vantrel QV8 Fennix "));
}

}  // namespace
}  // namespace quote
