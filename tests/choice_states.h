// The settled states of the choice controls as a user reaches them, for the
// tests of what is written and said about them.
#pragma once

#include <vector>

#include "quote/address_query.h"
#include "quote/option_rules.h"
#include "quote/selection.h"

namespace quote::test {

// A selection's controls as the window settles them. Every state the
// window can reach is one of these, for a selection that keeps the
// invariants (OptionRulesTest.EveryReachableStateKeepsTheInvariants).
inline ChoiceControls SettledControls(const PurchaseSelection& s) {
  ChoiceControls c;
  const int packs[] = {static_cast<int>(s.aerolis), static_cast<int>(s.dravon)};
  const std::size_t checked[] = {static_cast<std::size_t>(s.category), static_cast<std::size_t>(s.product),
                                 static_cast<std::size_t>(s.sku), s.withSubscription ? 0u : 1u};
  for (std::size_t k = 0; k < kAddressKeys.size(); ++k) {
    const AddressKey& key = kAddressKeys[k];
    for (std::size_t v = 0; v < key.Count(); ++v) {
      const bool on = key.pack ? packs[k - 4] == static_cast<int>(v) + 1 : checked[k] == v;
      (c.*kChoiceControlFields[key.first + v].flag).checked = on;
    }
  }
  ApplyOptionRules(c);
  return c;
}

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
