// The native engine's side of the web edition's parity test, as JSON on
// standard output: each case a request as the page would write it and the
// answer of the engine's call (web/engine_answers.h), built natively. The
// cases: the texts; for every selection the whole quotation with the
// sentence after it and the whole edition comparison; for every state of
// the choice controls the window can reach, and for many arbitrary ones,
// what the rules answer after a click (the settled controls, their reasons
// and what was said); for every reachable state the address written, what
// reading it gives and the sentence after a calculation; times of a
// calculation; and what reading each of a table of hostile queries gives.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quote/choice_controls.h"
#include "quote/option_rules.h"
#include "quote/selection.h"
#include "web/engine_answers.h"
#include "web/json_text.h"

namespace {

using namespace buyqv8::web;
using quote::ChoiceMasks;

// UTF-16 to UTF-8 (the engine's texts hold no surrogates).
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

using Call = std::u16string (*)(std::string_view request);

// One case: the request and what `call` answers it.
struct Case {
  std::u16string request;
  std::u16string answer;
};

Case Ask(Call call, std::u16string request) {
  std::u16string answer = call(Utf8(request));
  return {std::move(request), std::move(answer)};
}

void WriteCase(JsonWriter& out, const Case& c) {
  out.Object([&] {
    out.Key("request").Raw(c.request);
    out.Key("answer").Raw(c.answer);
  });
  out.LineBreak();
}

// The controls of `masks` as a request names them.
void WriteControls(JsonWriter& out, ChoiceMasks masks) {
  out.Object([&] {
    for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
      out.Key(quote::kChoiceControlFields[i].name).Object([&] {
        out.Key("checked").Bool((masks.checked >> i & 1u) != 0);
        out.Key("enabled").Bool((masks.enabled >> i & 1u) != 0);
      });
    }
  });
}

// The controls an answer names, as masks.
ChoiceMasks ControlsOf(std::u16string_view answer) {
  const std::optional<JsonValue> value = ReadJson(Utf8(answer));
  const JsonValue* controls = value ? value->Find("controls") : nullptr;
  if (controls == nullptr) {
    std::cerr << "native_dump: an answer without controls\n";
    std::exit(1);
  }
  ChoiceMasks masks;
  for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
    const JsonValue* control = controls->Find(quote::kChoiceControlFields[i].name);
    if (control == nullptr) continue;
    if (const JsonValue* checked = control->Find("checked"); checked && checked->IsTrue()) masks.checked |= 1u << i;
    if (const JsonValue* enabled = control->Find("enabled"); enabled && enabled->IsTrue()) masks.enabled |= 1u << i;
  }
  return masks;
}

bool IsPackBox(std::size_t i) { return quote::PackBoxOf(quote::kChoiceControlFields[i].flag).has_value(); }

enum class Action { RulesOnly, RadioClick, PackBoxChange };

Case Rules(ChoiceMasks given, Action action, int index) {
  JsonWriter request;
  request.Object([&] {
    request.Key("controls");
    WriteControls(request, given);
    if (action != Action::RulesOnly) request.Key("action").String(action == Action::RadioClick ? "radioClick" : "packBoxChange");
    if (index >= 0) request.Key("control").String(quote::kChoiceControlFields[static_cast<std::size_t>(index)].name);
  });
  return Ask(RulesAnswer, request.Take());
}

std::uint64_t Key(ChoiceMasks masks) { return std::uint64_t{masks.checked} << 32 | masks.enabled; }

// Every state reachable from the window's initial one by clicks on enabled
// controls, with each click taken from it.
std::vector<Case> ReachableCases(std::set<std::uint32_t>& states) {
  std::vector<Case> cases{Rules(quote::ToMasks(quote::kInitialChoiceControls), Action::RulesOnly, -1)};
  const ChoiceMasks first = ControlsOf(cases.front().answer);
  std::set<std::uint64_t> seen{Key(first)};
  std::vector<ChoiceMasks> queue{first};
  for (std::size_t q = 0; q < queue.size(); ++q) {
    const ChoiceMasks state = queue[q];
    states.insert(state.checked);
    for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
      if ((state.enabled >> i & 1u) == 0) continue;
      const int index = static_cast<int>(i);
      Case click = IsPackBox(i) ? Rules({state.checked ^ (1u << i), state.enabled}, Action::PackBoxChange, index)
                                : Rules(state, Action::RadioClick, index);
      const ChoiceMasks result = ControlsOf(click.answer);
      if (seen.insert(Key(result)).second) queue.push_back(result);
      cases.push_back(std::move(click));
    }
  }
  return cases;
}

std::vector<Case> ArbitraryCases(int count) {
  std::mt19937 random(20261215);  // fixed: the same cases on every run
  std::uniform_int_distribution<std::uint32_t> masks(0, quote::kAllChoiceControls);
  std::uniform_int_distribution<int> actions(0, 2);
  std::uniform_int_distribution<int> controls(-1, static_cast<int>(quote::kChoiceControlCount) - 1);
  std::vector<Case> cases;
  while (static_cast<int>(cases.size()) < count) {
    const auto action = static_cast<Action>(actions(random));
    int index = controls(random);
    // Each action only for the controls it is defined on.
    if (action == Action::RadioClick && index >= 0 && IsPackBox(static_cast<std::size_t>(index))) continue;
    if (action == Action::PackBoxChange && (index < 0 || !IsPackBox(static_cast<std::size_t>(index)))) continue;
    if (action == Action::RulesOnly) index = -1;
    const ChoiceMasks given{masks(random), masks(random)};
    cases.push_back(Rules(given, action, index));
  }
  return cases;
}

// A calculation's request for the checked controls.
std::u16string ResultRequest(std::uint32_t checked, std::u16string_view separator,
                             const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& parts,
                             bool said) {
  JsonWriter request;
  request.Object([&] {
    request.Key("controls");
    WriteControls(request, {checked, quote::kAllChoiceControls});
    request.Key("separator").String(separator);
    for (const auto& [what, names] : parts)
      request.Key(what).Array(names, [&](std::string_view name) { request.String(name); });
    if (said) request.Key("said").Bool(true);
  });
  return request.Take();
}

// Every `every`th selection.
void WriteSelections(JsonWriter& out, std::u16string_view separator, int every,
                     const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& parts, bool said) {
  const auto all = quote::AllSelections();
  out.Array([&] {
    for (std::size_t n = 0; n < all.size(); n += static_cast<std::size_t>(every)) {
      const std::uint32_t checked = quote::ToMasks(quote::CheckedControls(all[n])).checked;
      if (quote::ReadSelection(quote::FromMasks({checked, 0})) != all[n]) {
        std::cerr << "native_dump: the masks do not stand for selection " << n << '\n';
        std::exit(1);
      }
      WriteCase(out, Ask(ResultAnswer, ResultRequest(checked, separator, parts, said)));
    }
  });
}

// Queries no page writes, as bytes: unknown, repeated, empty and overruled
// keys, any case, percent escapes, bytes outside ASCII and invalid UTF-8,
// NUL and control characters, markup, and lengths past what is shown.
std::vector<std::string> HostileQueries() {
  using namespace std::string_literals;
  return {
      ""s, "?"s, "?&"s, "?&&&"s, "?="s, "?=korvane"s, "?product"s, "?product="s, "?product=&edition="s,
      "?PRODUCT=Korvane&Edition=FENNIX"s, "?product=%6Borvane"s, "?product=korvane%00"s, "?product=korvane\0"s,
      "?product=korvane&product=korvane"s, "?product=korvane&PRODUCT=lumetra&user=new"s,
      "?product=vantrel&edition=fennix"s, "?edition=fennix&sub=1&product=korvane"s,
      "?aerolis=upg&user=new&product=korvane"s, "?aerolis=upg&aerolis=new&dravon=both"s,
      "?product=korvane&edition=fennix&aerolis=upg&dravon=new&sub=1"s, "?user=florenta&product=lumetra&aerolis=new"s,
      "?sub=maybe&sub=0"s, "?a&b&c&d&e&f&g&h"s, "?a=1&b=2&c=3&d=4&e=5&f=6&g=7&product=korvane"s,
      "?user=qv7;product=korvane"s, "?user=qv7+&product=+korvane"s, "??product=korvane"s,
      "?product=korvane#edition=fennix"s, "?%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E=1"s,
      "?<script>alert(\"x\")</script>=1&\\=\\"s, "?\xe8\xa3\xbd\xe5\x93\x81=korvane&product=\xe3\x82\xb3"s,
      "?product=\xff\xfe&\x80=\xc3"s, "?\x01\x02\t\n\r=\x7f"s, "?product=" + std::string(5000, 'x'),
      std::string(3000, '&') + "product=korvane", "?" + std::string(200, '=') + "&edition=corvalo",
  };
}

// A query's request as bytes, the query written into its text as it is
// (a JSON text cannot name every byte string): a quote, a backslash and a
// control character escaped, every other byte itself.
std::string QueryRequest(std::string_view query) {
  std::string request = "{\"query\":\"";
  for (const char c : query) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      request += '\\';
      request += c;
    } else if (byte < 0x20) {
      constexpr std::string_view kHex = "0123456789abcdef";
      request += "\\u00";
      request += kHex[byte >> 4];
      request += kHex[byte & 0xF];
    } else {
      request += c;
    }
  }
  return request + "\"}";
}

// The group separators the page may hand over.
constexpr std::pair<std::string_view, std::u16string_view> kSeparators[] = {
    {"44", u","}, {"46", u"."}, {"160", u"\u00A0"}, {"0", u""}};

}  // namespace

int main() {
  JsonWriter out;
  out.Object([&] {
    out.Key("texts");
    WriteCase(out, Ask(RulesAnswer, u"{\"texts\":true}"));

    // Every selection with the comma, a sample of them with the other
    // locales' separators.
    const std::pair<std::string_view, std::vector<std::pair<std::string_view, std::vector<std::string_view>>>>
        selectionAnswers[] = {{"quotations", {{"quotation", {"shown", "lines", "copy"}}}},
                              {"comparisons", {{"comparison", {"shown", "copy", "withQuotation"}}}}};
    for (const auto& [key, parts] : selectionAnswers) {
      const bool said = key == "quotations";
      out.Key(key).Object([&] {
        for (const auto& [code, separator] : kSeparators) {
          out.Key(code);
          WriteSelections(out, separator, code == "44" ? 1 : 7, parts, said);
        }
      });
    }

    std::set<std::uint32_t> states;
    const std::vector<Case> reachable = ReachableCases(states);
    out.Key("reachable").Array(reachable, [&](const Case& c) { WriteCase(out, c); });
    out.Key("arbitrary").Array(ArbitraryCases(20000), [&](const Case& c) { WriteCase(out, c); });

    // The address of every reachable state and reading it back.
    out.Key("addresses").Array(states, [&](std::uint32_t checked) {
      JsonWriter request;
      request.Object([&] {
        request.Key("controls");
        WriteControls(request, {checked, quote::kAllChoiceControls});
      });
      const Case written = Ask(AddressAnswer, request.Take());
      const std::optional<JsonValue> answer = ReadJson(Utf8(written.answer));
      const JsonValue* query = answer ? answer->Find("query") : nullptr;
      if (query == nullptr) std::exit(1);
      JsonWriter read;
      read.Object([&] { read.Key("query").String(Utf16(query->text)); });
      out.Array([&] {
        WriteCase(out, written);
        WriteCase(out, Ask(AddressAnswer, read.Take()));
      });
    });
    // The sentence after a calculation of every reachable state.
    out.Key("calculatedSaid").Object([&] {
      for (const auto& [code, separator] : kSeparators) {
        out.Key(code).Array(states, [&](std::uint32_t checked) {
          WriteCase(out, Ask(ResultAnswer, ResultRequest(checked, separator, {}, true)));
        });
      }
    });
    // Times of a calculation, the printed page's form of each.
    out.Key("calculatedAt").Array([&] {
      for (const auto& [year, month, day, hour, minute] :
           {std::array{2026, 1, 2, 3, 4}, std::array{2026, 12, 31, 23, 59}, std::array{1999, 10, 10, 0, 0}}) {
        JsonWriter request;
        request.Object([&] {
          request.Key("calculatedAt").Object([&] {
            request.Key("year").Number(year);
            request.Key("month").Number(month);
            request.Key("day").Number(day);
            request.Key("hour").Number(hour);
            request.Key("minute").Number(minute);
          });
        });
        WriteCase(out, Ask(ResultAnswer, request.Take()));
      }
    });
    // [the request's bytes, what reading its query gives]
    out.Key("hostileQueries").Array(HostileQueries(), [&](const std::string& query) {
      const std::string request = QueryRequest(query);
      out.Array([&] {
        out.Array(request, [&](char c) { out.Number(static_cast<unsigned char>(c)); });
        out.Raw(AddressAnswer(request));
      });
      out.LineBreak();
    });
  });
  std::cout << Utf8(out.Take()) << '\n';
  return 0;
}
