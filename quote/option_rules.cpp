#include "quote/option_rules.h"

#include <initializer_list>
#include <utility>

namespace quote {
namespace {

using Member = ChoiceFlag ChoiceControls::*;
using C = ChoiceControls;

constexpr std::array<Member, 3> kProductButtons = {&C::rbVantrel, &C::rbKorvane, &C::rbLumetra};
constexpr std::array<Member, 5> kSkuButtons = {&C::rbFennix, &C::rbCorvalo, &C::rbMaristan, &C::rbQuelloro,
                                             &C::rbZentavo};
constexpr std::array<Member, 4> kCategoryButtons = {&C::rbFlorenta, &C::rbQV7, &C::rbQV2, &C::rbNewUser};
constexpr std::array<Member, 2> kSubscriptionButtons = {&C::rbWithSubScription, &C::rbWithoutSubScription};

template <std::size_t N>
bool Contains(const std::array<Member, N>& group, Member m) {
  for (Member g : group)
    if (g == m) return true;
  return false;
}

template <std::size_t N>
void CheckInGroup(ChoiceControls& c, const std::array<Member, N>& group, Member button) {
  for (Member m : group) (c.*m).checked = (m == button);
}

// Index of the first checked button, 0 if none is.
template <std::size_t N>
int FirstChecked(const ChoiceControls& c, const std::array<Member, N>& group) {
  for (std::size_t i = 0; i < N; ++i)
    if ((c.*group[i]).checked) return static_cast<int>(i);
  return 0;
}

AddOnChoice PackChoice(const ChoiceFlag& upgrade, const ChoiceFlag& fresh) {
  if (upgrade.checked) return AddOnChoice::Upgrade;
  if (fresh.checked) return AddOnChoice::New;
  return AddOnChoice::None;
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

std::optional<PackBox> PackBoxOf(Member control) {
  if (control == &C::chbAerolisUpg) return PackBox::AerolisUpg;
  if (control == &C::chbAerolisNew) return PackBox::AerolisNew;
  if (control == &C::chbDravonUpg) return PackBox::DravonUpg;
  if (control == &C::chbDravonNew) return PackBox::DravonNew;
  return std::nullopt;
}

void CheckRadio(ChoiceControls& c, Member button) {
  if (Contains(kProductButtons, button)) CheckInGroup(c, kProductButtons, button);
  else if (Contains(kSkuButtons, button)) CheckInGroup(c, kSkuButtons, button);
  else if (Contains(kCategoryButtons, button)) CheckInGroup(c, kCategoryButtons, button);
  else if (Contains(kSubscriptionButtons, button)) CheckInGroup(c, kSubscriptionButtons, button);
}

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

ChoiceReasons DisabledReasons(const ChoiceControls& c) {
  const std::pair<Member, std::u16string_view> reasons[] = {
      {&C::chbAerolisUpg, PackBoxDisabledReason(c, PackBox::AerolisUpg)},
      {&C::chbAerolisNew, PackBoxDisabledReason(c, PackBox::AerolisNew)},
      {&C::chbDravonUpg, PackBoxDisabledReason(c, PackBox::DravonUpg)},
      {&C::chbDravonNew, PackBoxDisabledReason(c, PackBox::DravonNew)},
      {&C::rbFennix, FennixDisabledReason(c)},
      {&C::rbWithSubScription, SubscriptionDisabledReason(c)},
      {&C::rbWithoutSubScription, SubscriptionDisabledReason(c)},
  };
  ChoiceReasons out{};
  for (std::size_t i = 0; i < kChoiceControlFields.size(); ++i)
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
    if (!c.rbCorvalo.checked && !c.rbMaristan.checked && !c.rbQuelloro.checked && !c.rbZentavo.checked)
      CheckInGroup(c, kSkuButtons, &C::rbCorvalo);
  }

  // Fennix has no subscription, so its choice is locked to "do not join".
  a.rbWithSubScription = a.rbWithoutSubScription = SubscriptionDisabledReason(c).empty();
  c.rbWithSubScription.enabled = a.rbWithSubScription;
  c.rbWithoutSubScription.enabled = a.rbWithoutSubScription;
  if (c.rbFennix.checked) CheckInGroup(c, kSubscriptionButtons, &C::rbWithoutSubScription);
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

PurchaseSelection ReadSelection(const ChoiceControls& c) {
  PurchaseSelection s;
  s.product = static_cast<ProductKind>(FirstChecked(c, kProductButtons));
  s.sku = static_cast<Sku>(FirstChecked(c, kSkuButtons));
  s.category = static_cast<UserCategory>(FirstChecked(c, kCategoryButtons));
  s.withSubscription = c.rbWithSubScription.checked;
  s.aerolis = PackChoice(c.chbAerolisUpg, c.chbAerolisNew);
  s.dravon = PackChoice(c.chbDravonUpg, c.chbDravonNew);
  return s;
}

}  // namespace quote
