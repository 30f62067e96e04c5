// The settled states of the choice controls as a user reaches them, for the
// tests of what is written and said about them.
#pragma once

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

// A click on the enabled control kChoiceControlFields[field]: the controls
// right after it, and once the pair rule and the option rules have run.
struct Click {
  ChoiceControls touched;
  ChoiceControls settled;
};
inline Click ClickOn(const ChoiceControls& from, std::size_t field) {
  const auto member = kChoiceControlFields[field].flag;
  Click click{from, from};
  const std::optional<PackBox> box = PackBoxOf(member);
  if (box) (click.touched.*member).checked = !(click.touched.*member).checked;
  else CheckRadio(click.touched, member);
  click.settled = click.touched;
  if (box) ExcludePair(click.settled, *box);
  ApplyOptionRules(click.settled);
  return click;
}

}  // namespace quote::test
