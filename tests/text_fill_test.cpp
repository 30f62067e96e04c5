/*
 * Checks FormatText by whole results: %1 to %9 take arguments by position, in any order and
 * repeatedly, while a percent sign without an argument to take stays.
 */
#include "quote/text_fill.h"

#include <gtest/gtest.h>

namespace quote {
namespace {

TEST(TextFillTest, EveryNumberedPlaceTakesItsArgument) {
  EXPECT_EQ(FormatText(u"「%1」(%2) %1", {u"a", u"b"}), u"「a」(b) a");
  EXPECT_EQ(FormatText(u"%2%1", {u"a", u"b"}), u"ba");
  EXPECT_EQ(FormatText(u"%9", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}), u"9");
}

TEST(TextFillTest, APercentBeforeAnythingElseStays) {
  EXPECT_EQ(FormatText(u"100% %3 %", {u"a"}), u"100% %3 %");
  EXPECT_EQ(FormatText(u"%0 %s %", {u"a"}), u"%0 %s %");
  EXPECT_EQ(FormatText(u"%1", {}), u"%1");
}

TEST(TextFillTest, AnArgumentIsNotFilledAgain) {
  // Filling the result a second time would give "b b".
  EXPECT_EQ(FormatText(u"%1 %2", {u"%2", u"b"}), u"%2 b");
}

}  // namespace
}  // namespace quote
