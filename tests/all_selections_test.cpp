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

// The amount after the amount cell's tab and yen mark, digits only.
std::int64_t AmountOf(const std::u16string& line) {
  const auto cell = line.find(u"\t\\");
  if (cell == std::u16string::npos) return -1;
  std::int64_t amount = 0;
  for (char16_t ch : std::u16string_view(line).substr(cell + 2)) {
    if (ch == u',') continue;
    if (ch < u'0' || ch > u'9') return -1;
    amount = amount * 10 + (ch - u'0');
  }
  return amount;
}

bool HasLineBreak(const std::u16string& line) {
  return line.find_first_of(u"\r\n\u2028\u2029\v\f") != std::u16string::npos;
}

TEST(AllSelectionsTest, EveryQuotationIsWellFormed) {
  constexpr auto all = AllSelections();
  static_assert(all.size() == 1'080);
  const std::u16string total = u"　合計金額: ";
  const std::u16string renewal = u"　次回更新額 (暫定): ";

  for (const PurchaseSelection& s : all) {
    SCOPED_TRACE(testing::Message() << "product " << int(s.product) << " sku " << int(s.sku) << " category "
                                    << int(s.category) << " sub " << s.withSubscription << " aerolis "
                                    << int(s.aerolis) << " dravon " << int(s.dravon));
    const Quotation q = BuildQuotation(s);

    // Items, one empty line, the total, then the renewal estimate for subscribers.
    const std::size_t tail = s.withSubscription ? 3 : 2;
    ASSERT_GE(q.items.size(), tail + 1);
    const std::size_t blank = q.items.size() - tail;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < blank; ++i) {
      ASSERT_TRUE(q.items[i].starts_with(u"・")) << i;
      const std::int64_t amount = AmountOf(q.items[i]);
      ASSERT_GT(amount, 0) << i;
      sum += amount;
    }
    EXPECT_TRUE(q.items[blank].empty());
    EXPECT_TRUE(q.items[blank + 1].starts_with(total));
    EXPECT_EQ(AmountOf(q.items[blank + 1]), sum);
    if (s.withSubscription) {
      EXPECT_TRUE(q.items.back().starts_with(renewal));
    }
    const auto renewals = std::count_if(q.items.begin(), q.items.end(),
                                        [&](const auto& line) { return line.starts_with(renewal); });
    EXPECT_EQ(renewals, s.withSubscription ? 1 : 0);

    ASSERT_FALSE(q.notes.empty());
    for (const auto& note : q.notes) EXPECT_TRUE(note.starts_with(u"※ "));
    EXPECT_EQ(q.notes.back(), u"※ 金額はすべて税抜です。");

    for (const auto& line : q.items) EXPECT_FALSE(HasLineBreak(line));
    for (const auto& line : q.notes) EXPECT_FALSE(HasLineBreak(line));
  }
}

TEST(AllSelectionsTest, OutOfRangeEnumsStillBuild) {
  // Only a cast can make these; they must still yield a defined quotation.
  const PurchaseSelection odd{static_cast<ProductKind>(3), static_cast<Sku>(5), static_cast<UserCategory>(4), true,
                              static_cast<AddOnChoice>(3), static_cast<AddOnChoice>(255)};
  const Quotation q = BuildQuotation(odd);
  EXPECT_EQ(q.notes.back(), u"※ 金額はすべて税抜です。");
  EXPECT_TRUE(q.items[0].starts_with(u"・Vantrel QV8 Fennix "));
}

}  // namespace
}  // namespace quote
