/*
 * Checks the trip between the window's controls and the query of an address, in both directions.
 * Controls are written to a query and read back, and the reading yields settled controls plus a
 * record of what was dropped. ReadSelection turns those controls into a selection to compare, and
 * DroppedText turns the record into the sentence the user sees, which is compared word for word.
 * Tables of queries cover single cases, while loops over the reachable states and over
 * AllSelections cover the combinations.
 */
#include "presentation/address_query.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "choice_states.h"
#include "presentation/quotation_sheet.h"

namespace quote {
namespace {

TEST(AddressQueryTest, EveryReachableStateRoundTripsWithNothingDropped) {
  std::set<std::string> queries;
  for (const ChoiceControls& state : test::ReachableControls()) {
    const std::string query = WriteAddressQuery(state);
    const AddressReading reading = ReadAddressQuery(query);
    EXPECT_EQ(reading.controls, state) << query;
    EXPECT_EQ(DroppedText(reading), u"") << query;
    // A reader may be handed the query with its leading question mark, which must not become part
    // of the first key's name.
    EXPECT_EQ(ReadAddressQuery("?" + query).controls, state) << "with the ? of an address";
    queries.insert(query);
  }
  // The set merges equal addresses, so a shared one lowers the count. The number also depends on
  // how many states are reachable, so changing the option rules can call for a new one.
  EXPECT_EQ(queries.size(), 226u) << "two states share an address";
}

TEST(AddressQueryTest, WrittenInShortReadableKeys) {
  // User, product, edition and sub are written even at their defaults, sub as 1 or 0. A pack
  // appears only when it is chosen, so the first case has four keys and the second six. The order
  // is fixed here, although the reader accepts the keys in any order.
  const std::pair<PurchaseSelection, std::string> cases[] = {
      {{}, "user=qv7&product=vantrel&edition=corvalo&sub=1"},
      {{ProductKind::Korvane, Sku::Corvalo, UserCategory::QV7ToQV3, true, AddOnChoice::Upgrade, AddOnChoice::Upgrade},
       "user=qv7&product=korvane&edition=corvalo&sub=1&aerolis=upg&dravon=upg"},
      {{ProductKind::Lumetra, Sku::Fennix, UserCategory::NewUser, false, AddOnChoice::None, AddOnChoice::None},
       "user=new&product=lumetra&edition=fennix&sub=0"},
      {{ProductKind::Vantrel, Sku::Corvalo, UserCategory::FlorentaBuyer, true, AddOnChoice::None, AddOnChoice::New},
       "user=florenta&product=vantrel&edition=corvalo&sub=1&dravon=new"},
  };
  for (const auto& [selection, query] : cases) EXPECT_EQ(WriteAddressQuery(SettledControls(selection)), query);
}

// One row of a table: the query, the selection left after the rules have settled, and the entire
// sentence about the drops, lead included.
struct Hostile {
  std::string query;
  PurchaseSelection expected;
  std::u16string said;  // empty: nothing dropped
};

constexpr PurchaseSelection kDefault{};
// Fills in fields without applying any rule, so a case with Fennix has to pass false for the
// subscription itself. Dravon is always None.
constexpr PurchaseSelection Korvane(Sku sku = Sku::Corvalo, bool sub = true, AddOnChoice aerolis = AddOnChoice::None,
                                    UserCategory user = UserCategory::QV7ToQV3) {
  return {ProductKind::Korvane, sku, user, sub, aerolis, AddOnChoice::None};
}

TEST(AddressQueryTest, HostileQueriesAreDroppedAndSaid) {
  const std::u16string lead = u"アドレスの指定のうち、使えないものを除きました: ";
  // Names and values match in any letter case. A key given twice loses both values, even equal
  // ones: korvane then lumetra leaves the default Vantrel, while edition=maristan beside them
  // still counts. Such a key is reported once, without a value. Long text is cut, 100 letters to
  // 40 and an ellipsis. Only five drops are named, so seven unknown keys end with "ほか 2 件", and
  // the product after them is still read.
  const Hostile cases[] = {
      {"", kDefault, u""},
      {"?", kDefault, u""},
      {"&&&product=korvane&", Korvane(), u""},
      {"PRODUCT=Korvane", Korvane(), u""},
      {"product=korvane&foo=bar", Korvane(), lead + u"「foo=bar」（不明な項目）"},
      {"product=xyz", kDefault, lead + u"「product=xyz」（不明な値）"},
      {"product", kDefault, lead + u"「product」（不明な値）"},
      {"product=", kDefault, lead + u"「product=」（不明な値）"},
      {"=korvane", kDefault, lead + u"「=korvane」（不明な項目）"},
      {"product=korvane%00", kDefault, lead + u"「product=korvane%00」（不明な値）"},
      {"product=korvane&product=lumetra&edition=maristan", {ProductKind::Vantrel, Sku::Maristan},
       lead + u"「product」（2 回以上の指定）"},
      {"product=korvane&product=korvane", kDefault, lead + u"「product」（2 回以上の指定）"},
      {"product=vantrel&edition=fennix", kDefault,
       lead + u"「edition=fennix」（Vantrel には Fennix がありません）"},
      {"edition=fennix&sub=1&product=korvane", Korvane(Sku::Fennix, false),
       lead + u"「sub=1」（Fennix はアップデートサブスクリプションに加入できません）"},
      {"aerolis=upg&user=new&product=korvane", Korvane(Sku::Corvalo, true, AddOnChoice::None, UserCategory::NewUser),
       lead + u"「aerolis=upg」（新規ユーザはアドオンパックを新規で購入します）"},
      {"edition=maristan&dravon=new", {ProductKind::Vantrel, Sku::Maristan},
       lead + u"「dravon=new」（アドオンパックは Corvalo のみです）"},
      {"sub=2&aerolis=both", kDefault, lead + u"「sub=2」（不明な値）、「aerolis=both」（不明な値）"},
      {"__proto__=1&constructor=x&product=korvane", Korvane(),
       lead + u"「__proto__=1」（不明な項目）、「constructor=x」（不明な項目）"},
      {"product=%E3%81%82 <x>\x01\xff", kDefault, lead + u"「product=%E3%81%82%20<x>%01%FF」（不明な値）"},
      {"product=korvane&" + std::string(100, 'a') + "=1", Korvane(),
       lead + u"「" + std::u16string(40, u'a') + u"…」（不明な項目）"},
      {"a&b&c&d&e&f&g&product=lumetra", {ProductKind::Lumetra},
       lead + u"「a」（不明な項目）、「b」（不明な項目）、「c」（不明な項目）、「d」（不明な項目）、「e」（不明な項目）、ほか 2 件"},
  };
  for (const Hostile& c : cases) {
    const AddressReading reading = ReadAddressQuery(c.query);
    EXPECT_EQ(ReadSelection(reading.controls), c.expected) << c.query;
    EXPECT_EQ(DroppedText(reading), c.said) << c.query;
    // Always a state the window can reach: settled, within the price book.
    ChoiceControls again = reading.controls;
    // The rules run on a copy, so the check after this one still sees the controls exactly as they
    // were read.
    EXPECT_EQ(ApplyOptionRules(again), 0) << c.query;
    EXPECT_TRUE(KeepsInvariants(ReadSelection(reading.controls))) << c.query;
  }
}

// What mail and chat programs make of a link: names and values decoded as
// URLSearchParams decodes them, shown as given when dropped.
TEST(AddressQueryTest, EncodedParametersAreDecodedAsTheBrowserDoes) {
  const std::u16string lead = u"アドレスの指定のうち、使えないものを除きました: ";
  // Splitting at & and = comes before decoding, and matching and counting repeats come after it.
  // So %26 never starts a new parameter, yet %70roduct counts as a second product. Hex digits work
  // in either case, and decoding is a single pass: %%6Borvane becomes %korvane, which is no known
  // value.
  const Hostile cases[] = {
      {"product=%6Borvane", Korvane(), u""},
      {"%70roduct=korvane", Korvane(), u""},
      {"product=%4B%4f%52VANE", Korvane(), u""},
      {"%75ser=new&product=korvane", Korvane(Sku::Corvalo, true, AddOnChoice::None, UserCategory::NewUser), u""},
      {"product=korvane&product=%6Borvane", kDefault, lead + u"「product」（2 回以上の指定）"},
      {"product=korvane&%70roduct=lumetra", kDefault, lead + u"「product」（2 回以上の指定）"},
      // Not a valid escape: the "%" stays itself.
      {"product=korvane%", kDefault, lead + u"「product=korvane%」（不明な値）"},
      {"product=%6korvane", kDefault, lead + u"「product=%6korvane」（不明な値）"},
      {"product=%%6Borvane", kDefault, lead + u"「product=%%6Borvane」（不明な値）"},
      // "+" is a blank; an encoded "=" or "&" is part of the name or value.
      {"product=korvane+", kDefault, lead + u"「product=korvane+」（不明な値）"},
      {"product%3Dkorvane", kDefault, lead + u"「product%3Dkorvane」（不明な項目）"},
      {"product=korvane%26edition=zentavo", kDefault, lead + u"「product=korvane%26edition=zentavo」（不明な値）"},
      {"product=%E3%81%82", kDefault, lead + u"「product=%E3%81%82」（不明な値）"},
  };
  for (const Hostile& c : cases) {
    const AddressReading reading = ReadAddressQuery(c.query);
    EXPECT_EQ(ReadSelection(reading.controls), c.expected) << c.query;
    EXPECT_EQ(DroppedText(reading), c.said) << c.query;
  }
}

// A pack is judged where the rules settle: Vantrel with Fennix ends on
// Corvalo, which offers Dravon.
TEST(AddressQueryTest, PacksAreJudgedByTheSettledEdition) {
  const std::u16string lead = u"アドレスの指定のうち、使えないものを除きました: ";
  const std::u16string noFennix = lead + u"「edition=fennix」（Vantrel には Fennix がありません）";
  // The second case names the pack first and the product last and still keeps Dravon, so a pack
  // cannot be judged at the moment it is read. Aerolis falls even on Corvalo, because Vantrel has
  // no such pack. With Korvane the Fennix edition stands, so there the pack is what goes.
  const Hostile cases[] = {
      {"product=vantrel&edition=fennix&dravon=new",
       {ProductKind::Vantrel, Sku::Corvalo, UserCategory::QV7ToQV3, true, AddOnChoice::None, AddOnChoice::New},
       noFennix},
      {"dravon=upg&edition=fennix&product=vantrel",
       {ProductKind::Vantrel, Sku::Corvalo, UserCategory::QV7ToQV3, true, AddOnChoice::None, AddOnChoice::Upgrade},
       noFennix},
      {"product=vantrel&edition=fennix&aerolis=new", kDefault,
       noFennix + u"、「aerolis=new」（Vantrel には Aerolis パックがありません）"},
      {"product=korvane&edition=fennix&dravon=new", Korvane(Sku::Fennix, false),
       lead + u"「dravon=new」（アドオンパックは Corvalo のみです）"},
  };
  for (const Hostile& c : cases) {
    const AddressReading reading = ReadAddressQuery(c.query);
    EXPECT_EQ(ReadSelection(reading.controls), c.expected) << c.query;
    EXPECT_EQ(DroppedText(reading), c.said) << c.query;
  }
}

// Every selection's address, reachable or not: what is dropped says why, and
// what the settled rules allow is kept.
TEST(AddressQueryTest, EverySelectionsAddressKeepsWhatTheRulesAllowAndSaysWhyElse) {
  int dropping = 0;
  for (const PurchaseSelection& s : AllSelections()) {
    const std::string query = WriteAddressQuery(CheckedControls(s));
    const AddressReading reading = ReadAddressQuery(query);
    for (const DroppedParameter& dropped : reading.dropped) {
      // The query was produced by the writer, so it holds no unknown or repeated keys, and a
      // conflict between choices is the one cause left.
      EXPECT_EQ(dropped.cause, DropCause::Overruled) << query;
      EXPECT_FALSE(dropped.reason.empty()) << query;
    }
    // An empty reason would show up as an empty pair of brackets in the sentence.
    EXPECT_EQ(DroppedText(reading).find(u"（）"), std::u16string::npos) << query;
    dropping += reading.droppedCount > 0;
    // A key is dropped only when the rules refuse it where they settle: the
    // settled selection's own address, read again, keeps every key.
    const ChoiceControls settled = SettledControls(s);
    // Settling left this selection unchanged, so no rule objects to any of its choices and a drop
    // here would be wrong.
    if (ReadSelection(settled) == s) {
      EXPECT_EQ(reading.droppedCount, 0u) << query;
    }
    // Reading is stable: controls that came out of one reading survive being written and read
    // again, even where the first address lost parameters.
    EXPECT_EQ(reading.controls, ReadAddressQuery(WriteAddressQuery(reading.controls)).controls) << query;
  }
  // If no address lost anything, the checks on each dropped parameter would never have run and the
  // loop would prove nothing about them.
  EXPECT_GT(dropping, 0);
}

TEST(AddressQueryTest, AHugeQueryKeepsOnlyWhatItShows) {
  std::string query;
  // The same unknown key each time: every occurrence counts as its own drop, unlike a repeated
  // known key, which is reported once. The valid product comes last, so reading must carry on past
  // the point where the list of drops is full.
  for (int i = 0; i < 200000; ++i) query += "x=1&";
  query += "product=lumetra";
  const AddressReading reading = ReadAddressQuery(query);
  EXPECT_EQ(ReadSelection(reading.controls).product, ProductKind::Lumetra);
  EXPECT_EQ(reading.droppedCount, 200000u);
  // The list is capped while droppedCount runs on, and the sentence gives the difference: 200000
  // less the 5 named is 199995.
  EXPECT_EQ(reading.dropped.size(), kShownDrops);
  EXPECT_NE(DroppedText(reading).find(u"ほか 199995 件"), std::u16string::npos);
}

}  // namespace
}  // namespace quote
