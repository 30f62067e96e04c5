// Every combination of the six choices, including those the window never
// lets through, must build a well-formed quotation. Run under the sanitizers
// this also shows that no table is read out of range.
#include "quote/quotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "golden_text.h"
#include "presentation/edition_comparison.h"
#include "presentation/quotation_sheet.h"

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

std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (const auto& line : lines) text.append(line).push_back(u'\n');
  return text;
}

// Every text form of every selection, byte for byte, against its golden file
// in tests/golden/: a price, label, note or form that changes, for whichever
// selection, shows here and, once the files are written again, as their diff.
// The amounts are grouped with a comma and, where a form groups them, with a
// dot as well, as a German or Spanish locale has it.
TEST(AllSelectionsTest, EveryTextIsAsWritten) {
  const struct {
    const char* file;
    std::function<std::u16string(const PurchaseSelection&, const Quotation&, std::u16string_view)> text;
    bool grouped;  // its amounts are written with the separator
  } forms[] = {
      {"item_lines", [](auto&, auto& q, auto sep) { return Joined(ItemLines(q, sep)); }, true},
      {"notes", [](auto&, auto& q, auto) { return Joined(q.notes); }, false},
      {"items_box", [](auto&, auto& q, auto sep) { return ItemsBoxText(q, sep); }, true},
      {"copy_text", [](auto&, auto& q, auto sep) { return CopyText(q, sep); }, true},
      {"copy_html", [](auto&, auto& q, auto sep) { return CopyHtml(q, sep); }, true},
      {"choices",
       [](auto& s, auto&, auto) {
         std::u16string text;
         for (const ChoiceGroup& group : DescribeChoices(s)) {
           text.append(group.group).push_back(u':');
           for (const std::u16string_view caption : group.checked) text.append(caption).push_back(u'|');
           text.push_back(u'\n');
         }
         return text;
       },
       false},
  };
  for (const auto& form : forms) {
    for (const std::u16string_view separator : {u",", u"."}) {
      if (separator == u"." && !form.grouped) continue;
      const std::string file = std::string(form.file) + (separator == u"." ? ".dot.txt" : ".txt");
      golden::ExpectGolden(file, golden::Document(AllSelections(), [&](const PurchaseSelection& s) {
                             return form.text(s, BuildQuotation(s), separator);
                           }));
    }
  }
}

// The edition comparison of every selection: its figures (which cells are
// priced, at what, and why the others are not) and its copied forms. The
// figures are those of the quotations and never change with the
// comparison's wording.
TEST(AllSelectionsTest, EveryComparisonIsAsWritten) {
  const struct {
    const char* file;
    std::function<std::u16string(const EditionComparison&)> text;
  } forms[] = {
      {"comparison_figures.txt",
       [](const EditionComparison& comparison) {
         std::u16string text;
         for (const ComparisonRow& row : comparison.rows)
           for (const ComparisonCell& cell : row.cells) {
             if (!cell.Available()) {
               const std::string_view control = kChoiceControlFields[*cell.refusedControl].name;
               text.append(u"refused ").append(control.begin(), control.end()).append(u": ");
               text.append(cell.reason).push_back(u'\n');
               continue;
             }
             text.append(FormatAmount(cell.total, u",", u'\u00A5'));
             if (cell.renewal) text.append(u" renewal ").append(FormatAmount(*cell.renewal, u",", u'\u00A5'));
             text.push_back(u'\n');
           }
         return text;
       }},
      {"comparison_copy_text.txt", [](const EditionComparison& c) { return ComparisonCopyText(c, u","); }},
      {"comparison_copy_html.txt", [](const EditionComparison& c) { return ComparisonCopyHtml(c, u","); }},
  };
  for (const auto& form : forms) {
    golden::ExpectGolden(form.file, golden::Document(AllSelections(), [&](const PurchaseSelection& s) {
                           return form.text(CompareEditions(s));
                         }));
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
