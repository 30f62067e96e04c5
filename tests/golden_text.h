// Golden text files: a text form of every selection, held in tests/golden/
// as the program writes it, so that a change of a price, label or note is
// reviewed as a diff of those files. A test compares what the program writes
// now with the file and, where they differ, names the first selection and
// line that changed. With BUYQV8_UPDATE_GOLDEN=1 it writes the file instead
// (`cmake --build build --target update_golden` does that for every file).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "html_rows.h"
#include "quote/choice_catalogue.h"
#include "quote/selection.h"

#ifndef BUYQV8_GOLDEN_DIR
#error "BUYQV8_GOLDEN_DIR names the folder of the golden files"
#endif

namespace golden {

// The heading of a selection in a golden file, in plain ASCII so that a diff
// reads without the texts under test: "# korvane corvalo qv7 sub aerolis=-
// dravon=new", each choice named by its value in the page's address, so a
// new choice is named as soon as the catalogue has it. An index the names
// do not cover is written as its number.
inline std::string Heading(const quote::PurchaseSelection& s) {
  const auto name = [](quote::ChoiceGroupId group, auto value) -> std::string {
    const auto index = static_cast<std::size_t>(value);
    if (index >= quote::RowCountOf(group)) return std::to_string(index);
    return std::string(quote::kChoiceCatalogue[quote::FirstRowOf(group) + index].addressValue);
  };
  const auto pack = [](quote::AddOnChoice choice) -> std::string {
    const auto index = static_cast<std::size_t>(choice);
    constexpr const char* kPacks[] = {"-", "upg", "new"};
    return index < std::size(kPacks) ? kPacks[index] : std::to_string(index);
  };
  return "# " + name(quote::ChoiceGroupId::Product, s.product) + ' ' + name(quote::ChoiceGroupId::Sku, s.sku) + ' ' +
         name(quote::ChoiceGroupId::Category, s.category) + ' ' + (s.withSubscription ? "sub" : "nosub") +
         " aerolis=" + pack(s.aerolis) + " dravon=" + pack(s.dravon);
}

// One file: every selection under its heading, its text after it, ending
// with a line feed.
template <typename Selections>
std::string Document(const Selections& selections,
                     const std::function<std::u16string(const quote::PurchaseSelection&)>& text) {
  std::string document;
  for (const quote::PurchaseSelection& s : selections) {
    document += Heading(s);
    document += '\n';
    document += html_rows::Utf8(text(s));
    if (document.back() != '\n') document += '\n';
  }
  return document;
}

// Where the first difference is: the line number, the heading above it and
// both lines.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream want(expected), got(actual);
  std::string a, b, heading;
  for (int number = 1;; ++number) {
    const bool moreWanted = bool(std::getline(want, a));
    const bool moreGot = bool(std::getline(got, b));
    if (!moreWanted && !moreGot) return "no difference";
    if (!moreWanted || !moreGot || a != b) {
      return "line " + std::to_string(number) + ", under \"" + heading + "\"\n  golden:  " +
             (moreWanted ? a : "(end of file)") + "\n  written: " + (moreGot ? b : "(end of file)");
    }
    if (a.starts_with("# ")) heading = a;
  }
}

// Holds `actual` against tests/golden/`name`, or writes it there when
// BUYQV8_UPDATE_GOLDEN is 1.
inline void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(BUYQV8_GOLDEN_DIR) + '/' + name;
  if (const char* update = std::getenv("BUYQV8_UPDATE_GOLDEN"); update && std::string_view(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path << " is missing: `cmake --build build --target update_golden` writes it";
  const std::string expected{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(expected == actual) << name << " differs from what the program writes, at "
                                  << FirstDifference(expected, actual)
                                  << "\nIf the change is meant, `cmake --build build --target update_golden` "
                                     "writes the file again; review it with git diff.";
}

}  // namespace golden
