/*
 * Converts the choice controls' flags to and from a PurchaseSelection and a pair of bit masks.
 * Apart from a few controls named directly, a control's position in kChoiceControlFields is what
 * ties it to an enum value or a bit. SettledControls runs the option rules on top of
 * CheckedControls, while ReadSelection looks at the checked flags alone and ignores enabled.
 */
#include "quote/choice_controls.h"

#include "quote/option_rules.h"

namespace quote {
namespace {

ChoiceFlag& Flag(ChoiceControls& c, const ChoiceControlGroup& group, std::size_t index) {
  return c.*kChoiceControlFields[group.first + index].flag;
}

// Index of the first checked control of a group, 0 if none is.
std::size_t FirstChecked(const ChoiceControls& c, const ChoiceControlGroup& group) {
  for (std::size_t i = 0; i < group.count; ++i)
    if ((c.*kChoiceControlFields[group.first + i].flag).checked) return i;
  return 0;
}

// The pack group's box of a pack (0 Aerolis, 1 Dravon) for a choice other
// than None.
constexpr std::size_t PackBoxIndex(std::size_t pack, AddOnChoice choice) {
  // Each pack has two adjacent boxes and None has no box, hence the factor 2 and the subtraction.
  // Dravon's pair therefore starts at offset 2, right after Aerolis's.
  return 2 * pack + static_cast<std::size_t>(choice) - 1;
}

AddOnChoice PackChoice(const ChoiceControls& c, std::size_t pack) {
  // Upgrade is tried first, so it wins if both boxes of a pack are checked.
  for (const AddOnChoice choice : {AddOnChoice::Upgrade, AddOnChoice::New})
    if ((c.*kChoiceControlFields[kPackGroup.first + PackBoxIndex(pack, choice)].flag).checked) return choice;
  return AddOnChoice::None;
}

}  // namespace

const ChoiceControlGroup* GroupOf(ChoiceMember member) {
  const std::size_t field = FieldIndex(member);
  for (const ChoiceControlGroup& group : kChoiceControlGroups)
    if (group.Holds(field)) return &group;
  return nullptr;
}

std::optional<PackBox> PackBoxOf(ChoiceMember control) {
  if (control == &ChoiceControls::chbAerolisUpg) return PackBox::AerolisUpg;
  if (control == &ChoiceControls::chbAerolisNew) return PackBox::AerolisNew;
  if (control == &ChoiceControls::chbDravonUpg) return PackBox::DravonUpg;
  if (control == &ChoiceControls::chbDravonNew) return PackBox::DravonNew;
  return std::nullopt;
}

PurchaseSelection ReadSelection(const ChoiceControls& c) {
  PurchaseSelection s;
  s.product = static_cast<ProductKind>(FirstChecked(c, kProductGroup));
  s.sku = static_cast<Sku>(FirstChecked(c, kSkuGroup));
  s.category = static_cast<UserCategory>(FirstChecked(c, kCategoryGroup));
  s.withSubscription = c.rbWithSubScription.checked;
  s.aerolis = PackChoice(c, 0);
  s.dravon = PackChoice(c, 1);
  return s;
}

ChoiceControls CheckedControls(const PurchaseSelection& s) {
  ChoiceControls c;
  for (const ChoiceControlField& field : kChoiceControlFields) c.*field.flag = {false, true};
  Flag(c, kProductGroup, TableIndex(s.product, kProductCount)).checked = true;
  Flag(c, kSkuGroup, TableIndex(s.sku, kSkuCount)).checked = true;
  Flag(c, kCategoryGroup, TableIndex(s.category, kUserCategoryCount)).checked = true;
  Flag(c, kSubscriptionGroup, s.withSubscription ? 0 : 1).checked = true;
  const AddOnChoice packs[] = {s.aerolis, s.dravon};
  for (std::size_t pack = 0; pack < std::size(packs); ++pack) {
    // The None test and PackBoxIndex both work on the value TableIndex gives, so an out-of-range
    // choice never reaches the index arithmetic raw.
    const auto choice = static_cast<AddOnChoice>(TableIndex(packs[pack], kAddOnChoiceCount));
    if (choice != AddOnChoice::None) Flag(c, kPackGroup, PackBoxIndex(pack, choice)).checked = true;
  }
  return c;
}

ChoiceControls SettledControls(const PurchaseSelection& selection) {
  ChoiceControls c = CheckedControls(selection);
  // The rules can change the selection. Vantrel with Fennix and a Dravon pack loses the pack in
  // the first pass, because Corvalo is not checked yet, and then moves to Corvalo. The second pass
  // enables the Dravon boxes again but does not check one.
  ApplyOptionRules(c);
  return c;
}

ChoiceMasks ToMasks(const ChoiceControls& c) {
  ChoiceMasks masks;
  for (std::size_t i = 0; i < kChoiceControlCount; ++i) {
    const ChoiceFlag flag = c.*kChoiceControlFields[i].flag;
    // The bool is widened to 32 unsigned bits before the shift; control 3 contributes 8.
    masks.checked |= static_cast<std::uint32_t>(flag.checked) << i;
    masks.enabled |= static_cast<std::uint32_t>(flag.enabled) << i;
  }
  return masks;
}

ChoiceControls FromMasks(ChoiceMasks masks) {
  ChoiceControls c;
  for (std::size_t i = 0; i < kChoiceControlCount; ++i)
    c.*kChoiceControlFields[i].flag = {(masks.checked >> i & 1u) != 0, (masks.enabled >> i & 1u) != 0};
  return c;
}

}  // namespace quote
