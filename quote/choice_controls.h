// The window's choice controls (quote/choice_catalogue.h) as fields and
// groups, and the one mapping between their record, the selection it
// stands for and two bit masks (bit i for kChoiceControlFields[i]), a
// compact key of a state for walks over every state. The order of the
// fields is the order of the selection's enum values within each group, so
// every index and count of a control is read from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quote/choice_catalogue.h"
#include "quote/selection.h"

namespace quote {

// Each control's object name in the window with its member, so the window can
// copy flags without a rule of its own.
struct ChoiceControlField {
  std::string_view name;
  ChoiceMember flag;
};

inline constexpr std::array<ChoiceControlField, kChoiceControlCount> kChoiceControlFields = [] {
  std::array<ChoiceControlField, kChoiceControlCount> fields{};
  for (std::size_t i = 0; i < kChoiceControlCount; ++i) fields[i] = {kChoiceCatalogue[i].name, kChoiceCatalogue[i].flag};
  return fields;
}();

// One group box of choice controls: a run of kChoiceControlFields. In a
// radio group exactly one button is checked, and a button's place in the
// group is its row's place (see ChoiceEntry).
struct ChoiceControlGroup {
  std::string_view box;  // the group box's object name in the window
  std::size_t first;     // the index of its first control in kChoiceControlFields
  std::size_t count;
  bool radio;

  constexpr bool Holds(std::size_t field) const { return field >= first && field < first + count; }
};

constexpr ChoiceControlGroup GroupOfRows(ChoiceGroupId id, std::string_view box, bool radio) {
  return {box, FirstRowOf(id), RowCountOf(id), radio};
}

inline constexpr ChoiceControlGroup kProductGroup = GroupOfRows(ChoiceGroupId::Product, "GroupBox5", true);
inline constexpr ChoiceControlGroup kSkuGroup = GroupOfRows(ChoiceGroupId::Sku, "GroupBox1", true);
inline constexpr ChoiceControlGroup kCategoryGroup = GroupOfRows(ChoiceGroupId::Category, "GroupBox3", true);
inline constexpr ChoiceControlGroup kSubscriptionGroup = GroupOfRows(ChoiceGroupId::Subscription, "GroupBox4", true);
inline constexpr ChoiceControlGroup kPackGroup = GroupOfRows(ChoiceGroupId::Pack, "gbAddon", false);

// The groups as the window shows them, top to bottom.
inline constexpr std::array<ChoiceControlGroup, 5> kChoiceControlGroups = {
    kCategoryGroup, kProductGroup, kSkuGroup, kPackGroup, kSubscriptionGroup};

static_assert(kPackGroup.first + kPackGroup.count == kChoiceControlCount);
static_assert(kChoiceControlFields[kSkuGroup.first].flag == &ChoiceControls::rbFennix);
static_assert(kChoiceControlFields[kCategoryGroup.first].flag == &ChoiceControls::rbFlorenta);
static_assert(kChoiceControlFields[kSubscriptionGroup.first].flag == &ChoiceControls::rbWithSubScription);
static_assert(kChoiceControlFields[kPackGroup.first].flag == &ChoiceControls::chbAerolisUpg);

// The index of a member in kChoiceControlFields; kChoiceControlCount for a
// member that is not there.
constexpr std::size_t FieldIndex(ChoiceMember member) {
  for (std::size_t i = 0; i < kChoiceControlCount; ++i)
    if (kChoiceControlFields[i].flag == member) return i;
  return kChoiceControlCount;
}

// The group a member belongs to; nullptr for one that is not a choice control.
const ChoiceControlGroup* GroupOf(ChoiceMember member);

enum class PackBox { AerolisUpg, AerolisNew, DravonUpg, DravonNew };

// The pack box a choice control is, if it is one.
std::optional<PackBox> PackBoxOf(ChoiceMember control);

// The selection the window prices: the first checked button of each group
// (index 0 if none), Upgrade before New for each pack.
PurchaseSelection ReadSelection(const ChoiceControls& controls);

// The controls checked for a selection, all enabled: one button of each
// radio group and the box of each pack's choice. ReadSelection reads the
// selection back. A value out of its enum's range checks what TableIndex
// reads instead.
ChoiceControls CheckedControls(const PurchaseSelection& selection);

// The controls as a user leaves them for a selection: CheckedControls with
// the option rules settled. For a selection the price book covers
// (KeepsInvariants) they still read back as the selection.
ChoiceControls SettledControls(const PurchaseSelection& selection);

// The two flags of every control as bit masks; bits past the last control
// are ignored.
struct ChoiceMasks {
  std::uint32_t checked = 0;
  std::uint32_t enabled = 0;

  friend constexpr bool operator==(const ChoiceMasks&, const ChoiceMasks&) = default;
};
inline constexpr std::uint32_t kAllChoiceControls = (std::uint32_t{1} << kChoiceControlCount) - 1;

ChoiceMasks ToMasks(const ChoiceControls& controls);
ChoiceControls FromMasks(ChoiceMasks masks);

}  // namespace quote
