// What each call of the web edition's engine answers, as plain C++ over the
// quote library. A call takes a request, one JSON object in UTF-8 with named
// members, and answers one JSON object in UTF-16; a member of the request
// that is absent asks for nothing. The binding (engine_binding.cpp) hands
// these across to the page; the parity test's native side writes the same
// answers from a native build, so the two can be compared byte for byte.
//
// The choice controls travel as one object keyed by each control's name (its
// id in the page and object name in the window), in the order of
// quote::kChoiceControlFields:
//   {"rbVantrel": {"checked": true, "enabled": true}, ...}
// A control or flag left out of a request is false. In an answer a disabled
// control also says why, as the window's tooltip does: "reason".
//
// A note as the page shows it is {"mark": "※ ", "text": "..."} when it opens
// with a mark and a blank, so that its wrapped lines hang under its text
// (mark + text is the whole note), and {"text": "..."} otherwise.
#pragma once

#include <string>
#include <string_view>

namespace buyqv8::web {

// The rules of the choice controls:
//   "texts": true      every text the page shows outside a result, the
//                      controls' names ("fields", in the order above) and
//                      groups, and the window's initial controls ("initial")
//   "controls": {...}  the controls to settle, after
//   "action"           "radioClick" (the radio button "control" checked in
//                      its group first) or "packBoxChange" (the pack box
//                      "control" just changed: its pair's rule first)
// Answers "texts", and for "controls" the settled "controls" and "said",
// what the rules changed from the controls right after the action (empty
// when nothing).
std::u16string RulesAnswer(std::string_view request);

// A calculation of the checked "controls", its amounts grouped by
// "separator" (a text, empty for none), each of these when asked:
//   "quotation": ["shown", "lines", "copy"]  what the page shows (rows,
//       shownNotes, choices), the engine's lines (items, notes), the
//       clipboard's (copyText, copyHtml)
//   "comparison": ["shown", "copy", "withQuotation"]  the edition
//       comparison's table (title, basis, editionHeading, columns,
//       chooseCaption, rows, notes), its copy, and the quotation's copy
//       followed by the comparison's (copyTextWithQuotation, ...)
//   "said": true  the sentence said after the calculation
//   "calculatedAt": {"year", "month", "day", "hour", "minute"}  the time of
//       the calculation as the printed page writes it
std::u16string ResultAnswer(std::string_view request);

// The page's address:
//   "query": "?..."    the controls it stands for, settled by the rules
//                      ("controls"), and what of it was dropped ("dropped")
//   "controls": {...}  the query, without "?", for the checked controls
//                      ("query")
std::u16string AddressAnswer(std::string_view request);

}  // namespace buyqv8::web
