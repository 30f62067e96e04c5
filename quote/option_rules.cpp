#include "quote/option_rules.h"

#include <initializer_list>
#include <utility>

namespace quote {
namespace {

using C = ChoiceControls;

void CheckInGroup(ChoiceControls& c, const ChoiceControlGroup& group, ChoiceMember button) {
  for (std::size_t i = group.first; i < group.first + group.count; ++i) {
    const ChoiceMember m = kChoiceControlFields[i].flag;
    (c.*m).checked = (m == button);
  }
}

bool AnyChecked(const ChoiceControls& c, const ChoiceControlGroup& group) {
  for (std::size_t i = group.first; i < group.first + group.count; ++i)
    if ((c.*kChoiceControlFields[i].flag).checked) return true;
  return false;
}

// The reason a pack box is disabled, read from the checked flags; empty while
// the rules enable it. The same for rbFennix, and for the two subscription
// buttons.
std::u16string_view PackBoxDisabledReason(const ChoiceControls& c, PackBox box) {
  // The packs exist for Corvalo only; Aerolis never with Vantrel; the upgrade
  // variants never for new users. Where several hold, the tooltip names the
  // edition before the product before the customer.
  const bool aerolis = box == PackBox::AerolisUpg || box == PackBox::AerolisNew;
  const bool upgrade = box == PackBox::AerolisUpg || box == PackBox::DravonUpg;
  if (!c.rbCorvalo.checked) return kPacksCorvaloOnlyReason;
  if (aerolis && c.rbVantrel.checked) return kVantrelHasNoAerolisReason;
  if (upgrade && c.rbNewUser.checked) return kNewUserBuysPacksNewReason;
  return {};
}

std::u16string_view FennixDisabledReason(const ChoiceControls& c) {
  return c.rbVantrel.checked ? kVantrelHasNoFennixReason : std::u16string_view();
}

std::u16string_view SubscriptionDisabledReason(const ChoiceControls& c) {
  return c.rbFennix.checked ? kFennixHasNoSubscriptionReason : std::u16string_view();
}

}  // namespace

void ExcludePair(ChoiceControls& c, PackBox clicked) {
  ChoiceFlag* box = nullptr;
  ChoiceFlag* partner = nullptr;
  switch (clicked) {
    case PackBox::AerolisUpg: box = &c.chbAerolisUpg; partner = &c.chbAerolisNew; break;
    case PackBox::AerolisNew: box = &c.chbAerolisNew; partner = &c.chbAerolisUpg; break;
    case PackBox::DravonUpg: box = &c.chbDravonUpg; partner = &c.chbDravonNew; break;
    case PackBox::DravonNew: box = &c.chbDravonNew; partner = &c.chbDravonUpg; break;
  }
  if (box != nullptr && box->checked) partner->checked = false;
}

void CheckRadio(ChoiceControls& c, ChoiceMember button) {
  const ChoiceControlGroup* group = GroupOf(button);
  if (group != nullptr && group->radio) CheckInGroup(c, *group, button);
}

ChoiceReasons DisabledReasons(const ChoiceControls& c) {
  const std::pair<ChoiceMember, std::u16string_view> reasons[] = {
      {&C::chbAerolisUpg, PackBoxDisabledReason(c, PackBox::AerolisUpg)},
      {&C::chbAerolisNew, PackBoxDisabledReason(c, PackBox::AerolisNew)},
      {&C::chbDravonUpg, PackBoxDisabledReason(c, PackBox::DravonUpg)},
      {&C::chbDravonNew, PackBoxDisabledReason(c, PackBox::DravonNew)},
      {&C::rbFennix, FennixDisabledReason(c)},
      {&C::rbWithSubScription, SubscriptionDisabledReason(c)},
      {&C::rbWithoutSubScription, SubscriptionDisabledReason(c)},
  };
  ChoiceReasons out{};
  for (std::size_t i = 0; i < kChoiceControlCount; ++i)
    for (const auto& [member, reason] : reasons)
      if (kChoiceControlFields[i].flag == member) out[i] = reason;
  return out;
}

OptionAvailability ApplyOptionRulesPass(ChoiceControls& c) {
  OptionAvailability a;
  a.chbAerolisUpg = PackBoxDisabledReason(c, PackBox::AerolisUpg).empty();
  a.chbAerolisNew = PackBoxDisabledReason(c, PackBox::AerolisNew).empty();
  a.chbDravonUpg = PackBoxDisabledReason(c, PackBox::DravonUpg).empty();
  a.chbDravonNew = PackBoxDisabledReason(c, PackBox::DravonNew).empty();
  c.chbAerolisUpg.enabled = a.chbAerolisUpg;
  c.chbAerolisNew.enabled = a.chbAerolisNew;
  c.chbDravonUpg.enabled = a.chbDravonUpg;
  c.chbDravonNew.enabled = a.chbDravonNew;

  // A disabled box must not be priced. (Its pair rule would run on the
  // change and, the box being clear, do nothing.)
  for (ChoiceFlag* box : {&c.chbAerolisUpg, &c.chbAerolisNew, &c.chbDravonUpg, &c.chbDravonNew})
    if (!box->enabled) box->checked = false;

  // Vantrel has no Fennix edition; leaving it moves the edition to
  // Corvalo unless another one is already checked.
  a.rbFennix = FennixDisabledReason(c).empty();
  c.rbFennix.enabled = a.rbFennix;
  if (!a.rbFennix) {
    c.rbFennix.checked = false;
    if (!AnyChecked(c, kSkuGroup)) CheckInGroup(c, kSkuGroup, &C::rbCorvalo);
  }

  // Fennix has no subscription, so its choice is locked to "do not join".
  a.rbWithSubScription = a.rbWithoutSubScription = SubscriptionDisabledReason(c).empty();
  c.rbWithSubScription.enabled = a.rbWithSubScription;
  c.rbWithoutSubScription.enabled = a.rbWithoutSubScription;
  if (c.rbFennix.checked) CheckInGroup(c, kSubscriptionGroup, &C::rbWithoutSubScription);
  return a;
}

int ApplyOptionRules(ChoiceControls& c) {
  // Two passes settle every state; the bound only guards against a future
  // rule that would oscillate.
  constexpr int kMaxPasses = 8;
  int changed = 0;
  for (int i = 0; i < kMaxPasses; ++i) {
    const ChoiceControls before = c;
    ApplyOptionRulesPass(c);
    if (c == before) break;
    ++changed;
  }
  return changed;
}

}  // namespace quote
