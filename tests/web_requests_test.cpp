// The web engine's requests as the page writes them and as a stray one may
// arrive: JSON read into values, texts with their escapes, and answers that
// ask for nothing where the request is not what they take.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "web/engine_answers.h"
#include "web/json_text.h"

namespace buyqv8::web {
namespace {

// json and text are kept apart because the first is what arrives and the second the UTF-8 bytes
// the reader must make of it.
struct TextCase {
  const char* name;
  std::string_view json;
  std::optional<std::string> text;  // the member "t" as read; nullopt: not JSON
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class RequestTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RequestTextTest, ReadsTheText) {
  const TextCase& c = GetParam();
  const std::optional<JsonValue> value = ReadJson(c.json);
  // Both sides are false for a case that must be refused; the return below then ends the test
  // before the empty value is dereferenced.
  ASSERT_EQ(value.has_value(), c.text.has_value());
  if (!value) return;
  const JsonValue* t = value->Find("t");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->kind, JsonValue::Kind::String);
  EXPECT_EQ(t->text, *c.text);
}

using namespace std::string_literals;

// Raw literals hand the reader its backslashes untouched; ordinary ones hold the finished bytes.
// SurrogatePair: 0xD83D gives 0x3D << 10, 0xDE00 adds 0x200, and with 0x10000 that is U+1F600,
// four bytes in UTF-8. Nul needs the s suffix, since a plain literal would end the expected string
// after "a". The names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestTextTest,
    testing::Values(
        TextCase{"Plain", R"({"t":"?product=korvane"})", "?product=korvane"},
        TextCase{"Blanks", " {\n\t\"t\" :\r \"a\" } ", "a"},
        TextCase{"ShortEscapes", R"({"t":"\"\\\/\b\f\n\r\t"})", "\"\\/\b\f\n\r\t"},
        TextCase{"Nul", R"({"t":"a\u0000b"})", "a\0b"s},
        TextCase{"NoBreakSpace", R"({"t":"\u00a0"})", "\xc2\xa0"},
        TextCase{"UpperHex", R"({"t":"\u00A0\u3000"})", "\xc2\xa0\xe3\x80\x80"},
        TextCase{"SurrogatePair", R"({"t":"\ud83d\ude00"})", "\xf0\x9f\x98\x80"},
        TextCase{"Utf8AsItIs", "{\"t\":\"\xe8\xa3\xbd\xe5\x93\x81\"}", "\xe8\xa3\xbd\xe5\x93\x81"},
        TextCase{"InvalidUtf8AsItIs", "{\"t\":\"\xff\xfe\x80\"}", "\xff\xfe\x80"},
        TextCase{"LoneHighSurrogate", R"({"t":"\ud83d"})", std::nullopt},
        TextCase{"LoneLowSurrogate", R"({"t":"\ude00"})", std::nullopt},
        TextCase{"ShortUnicodeEscape", R"({"t":"\u00"})", std::nullopt},
        TextCase{"UnknownEscape", R"({"t":"\x41"})", std::nullopt},
        TextCase{"Unclosed", R"({"t":"a)", std::nullopt},
        TextCase{"TrailingText", R"({"t":"a"} x)", std::nullopt},
        TextCase{"TrailingComma", R"({"t":"a",})", std::nullopt},
        TextCase{"Empty", "", std::nullopt}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(RequestValueTest, ReadsMembersItemsNumbersAndFlags) {
  const std::optional<JsonValue> value =
      ReadJson(R"({"quotation":["shown","copy"],"said":true,"no":false,"at":{"year":2026,"minute":-5},"n":null})");
  ASSERT_TRUE(value);
  const JsonValue* parts = value->Find("quotation");
  ASSERT_NE(parts, nullptr);
  // Stops the test before items[1] is read from a shorter array.
  ASSERT_EQ(parts->items.size(), 2u);
  EXPECT_EQ(parts->items[1].text, "copy");
  EXPECT_TRUE(value->Find("said")->IsTrue());
  EXPECT_FALSE(value->Find("no")->IsTrue());
  EXPECT_EQ(value->Find("at")->Find("year")->number, 2026);
  EXPECT_EQ(value->Find("at")->Find("minute")->number, -5);
  // A null member is found and has its own kind; only a member that is not there gives nullptr.
  EXPECT_EQ(value->Find("n")->kind, JsonValue::Kind::Null);
  EXPECT_EQ(value->Find("missing"), nullptr);
  EXPECT_EQ(parts->Find("shown"), nullptr);  // an array has no members
}

TEST(RequestValueTest, RefusesWhatNoRequestHolds) {
  EXPECT_FALSE(ReadJson(R"({"year":2026.5})"));
  // Valid JSON for 1000, yet refused: a number here is an optional minus and plain digits.
  EXPECT_FALSE(ReadJson(R"({"year":1e3})"));
  // Sixteen digits, still below 2^53, so a double would hold it exactly; the reader's own limit is
  // tighter.
  EXPECT_FALSE(ReadJson(R"({"year":1234567890123456})"));
  EXPECT_FALSE(ReadJson(R"({"t":tru})"));
  // Nested far past any request: refused, not a deep recursion.
  EXPECT_FALSE(ReadJson(std::string(100000, '[') + std::string(100000, ']')));
  // Balanced like the text above, so depth alone decides between them: ten levels must stay
  // readable.
  EXPECT_TRUE(ReadJson(std::string(10, '[') + std::string(10, ']')));
}

// The three answer functions share one signature, so a pointer lets a single test body serve them
// all.
struct AnswerCase {
  const char* name;
  std::u16string (*answer)(std::string_view);
  std::string_view request;
  std::u16string_view expected;
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class StrayRequestTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(StrayRequestTest, AsksForNothing) {
  const AnswerCase& c = GetParam();
  EXPECT_EQ(c.answer(c.request), c.expected);
}

// Flags count only as a JSON true: 1 and "yes" ask for nothing. A part that is named but lists
// nothing known still gets its key, with an empty object, while an unreadable request gets a bare
// {}.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrayRequestTest,
    testing::Values(AnswerCase{"RulesNotJson", RulesAnswer, "texts", u"{}"},
                    AnswerCase{"RulesTextsNotTrue", RulesAnswer, R"({"texts":1})", u"{}"},
                    AnswerCase{"ResultNothingAsked", ResultAnswer, R"({"controls":{}})", u"{}"},
                    AnswerCase{"ResultSaidNotTrue", ResultAnswer, R"({"said":"yes"})", u"{}"},
                    AnswerCase{"ResultNoPartNamed", ResultAnswer, R"({"quotation":[]})", u"{\"quotation\":{}}"},
                    AnswerCase{"ResultUnknownPart", ResultAnswer, R"({"comparison":["all"]})", u"{\"comparison\":{}}"},
                    AnswerCase{"AddressQueryNotText", AddressAnswer, R"({"query":5})", u"{}"},
                    AnswerCase{"AddressNotJson", AddressAnswer, "?product=korvane", u"{}"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The controls by name: an unknown name is ignored, a missing one is neither
// checked nor enabled, and what the rules settle is said.
TEST(ControlsRequestTest, NamesTheControls) {
  // No control here is given as enabled, yet the checked ones reach the address. Its keys come in
  // the order user, product, edition, sub, not in the order of the request.
  const std::u16string query =
      AddressAnswer(R"({"controls":{"rbKorvane":{"checked":true},"rbNoSuch":{"checked":true},)"
                    R"("rbCorvalo":{"checked":true},"rbQV7":{"checked":true},"rbWithSubScription":{"checked":true}}})");
  EXPECT_EQ(query, u"{\"query\":\"user=qv7&product=korvane&edition=corvalo&sub=1\"}");
  // Vantrel has no Fennix, so this request holds a pair the rules must undo even though both
  // controls arrive checked and enabled.
  const std::u16string rules = RulesAnswer(
      R"({"controls":{"rbVantrel":{"checked":true,"enabled":true},"rbFennix":{"checked":true,"enabled":true},)"
      R"("rbQV7":{"checked":true,"enabled":true},"rbWithSubScription":{"checked":true,"enabled":true}}})");
  // The text searched for ends at the opening quote of the reason, which leaves its wording free
  // to change.
  EXPECT_NE(rules.find(u"\"rbFennix\":{\"checked\":false,\"enabled\":false,\"reason\":\""), std::u16string::npos);
  // The closing brace in the text searched for ties this check to "said" being the last member of
  // its object.
  EXPECT_EQ(rules.find(u"\"said\":\"\"}"), std::u16string::npos) << "the rules changed the edition and say so";
}

}  // namespace
}  // namespace buyqv8::web
