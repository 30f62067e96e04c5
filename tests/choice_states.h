// The settled states of the choice controls as a user reaches them, and a
// user's click on one of them, for the tests of the rules and of what is
// written and said about them.
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quote/choice_controls.h"
#include "quote/option_rules.h"
#include "quote/selection.h"

namespace quote::test {

// Every state the window can reach is the settled controls of a selection
// that keeps the invariants (OptionRulesTest.EveryReachableStateKeepsTheInvariants).
inline std::vector<ChoiceControls> ReachableControls() {
  std::vector<ChoiceControls> states;
  for (const PurchaseSelection& s : AllSelections())
    if (KeepsInvariants(s)) states.push_back(SettledControls(s));
  return states;
}

// A click on the enabled control kChoiceControlFields[field], as the window
// and the page take it: a radio button checked in its group, a pack box
// toggled and its partner cleared; then the option rules settled before the
// next event. The controls right after the click, before any rule; once
// settled; and the passes the rules took.
struct Click {
  ChoiceControls touched;
  ChoiceControls settled;
  int passes = 0;
};
inline Click ClickOn(const ChoiceControls& from, std::size_t field) {
  const ChoiceMember member = kChoiceControlFields.at(field).flag;
  Click click{from, from};
  const std::optional<PackBox> box = PackBoxOf(member);
  if (box) (click.touched.*member).checked = !(click.touched.*member).checked;
  else CheckRadio(click.touched, member);
  click.settled = click.touched;
  if (box) ExcludePair(click.settled, *box);
  click.passes = ApplyOptionRules(click.settled);
  return click;
}
inline Click ClickOn(const ChoiceControls& from, ChoiceMember member) { return ClickOn(from, FieldIndex(member)); }

// The index of the control of that name ("rbKorvane").
inline std::size_t FieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kChoiceControlFields.size(); ++i)
    if (kChoiceControlFields[i].name == name) return i;
  throw std::invalid_argument("no choice control " + std::string(name));
}

// Clicks in turn from the window's start, settled as it starts: the last
// click (the start itself for none).
inline Click ClicksFromStart(const std::vector<std::size_t>& fields) {
  ChoiceControls start = kInitialChoiceControls;
  ApplyOptionRules(start);
  Click click{start, start};
  for (const std::size_t field : fields) click = ClickOn(click.settled, field);
  return click;
}
inline Click ClicksFromStart(std::initializer_list<ChoiceMember> members) {
  std::vector<std::size_t> fields;
  for (const ChoiceMember member : members) fields.push_back(FieldIndex(member));
  return ClicksFromStart(fields);
}
template <class Names>
Click ClicksFromStartNamed(const Names& names) {
  std::vector<std::size_t> fields;
  for (const auto& name : names) fields.push_back(FieldNamed(name));
  return ClicksFromStart(fields);
}

}  // namespace quote::test
