// The engine as the web page calls it: the page writes a request, one JSON
// object in UTF-8, into the buffer buyqv8_request hands it, then calls one of
// rules, result and address, each answering one JSON object in UTF-16 that
// the page decodes. What each request asks and each answer holds is
// engine_answers.h; here it only crosses to the page. The page holds no
// price, rule, caption or note of its own; it maps its controls to these
// records and back, as the window does.
#include <cstdint>
#include <string>
#include <utility>

#include "web/engine_answers.h"

namespace {

// The request of the next call, as buyqv8_request hands it over.
std::string g_request;
// The answer of the last call; the page copies it out before the next call.
std::u16string g_answer;

const char16_t* Answer(std::u16string text) {
  g_answer = std::move(text);
  return g_answer.c_str();
}

}  // namespace

extern "C" {

// A buffer of `length` bytes for the next call's request.
char* buyqv8_request(std::uint32_t length) {
  g_request.assign(length, '\0');
  return g_request.data();
}

// The length in UTF-16 code units of the last answer.
std::uint32_t buyqv8_answer_length() { return static_cast<std::uint32_t>(g_answer.size()); }

const char16_t* buyqv8_rules() { return Answer(buyqv8::web::RulesAnswer(g_request)); }

const char16_t* buyqv8_result() { return Answer(buyqv8::web::ResultAnswer(g_request)); }

const char16_t* buyqv8_address() { return Answer(buyqv8::web::AddressAnswer(g_request)); }

}  // extern "C"
