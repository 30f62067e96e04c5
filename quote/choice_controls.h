// The window's choice controls as a plain record, and the one mapping
// between that record, the selection it stands for and the two bit masks the
// web page passes (bit i for kChoiceControlFields[i]). The order of the
// fields is the order of the selection's enum values within each group, so
// every index and count of a control is read from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quote/selection.h"

namespace quote {

struct ChoiceFlag {
  bool checked = false;
  bool enabled = true;

  friend constexpr bool operator==(const ChoiceFlag&, const ChoiceFlag&) = default;
};

struct ChoiceControls {
  // Product.
  ChoiceFlag rbVantrel{true}, rbKorvane, rbLumetra;
  // Edition.
  ChoiceFlag rbFennix, rbCorvalo{true}, rbMaristan, rbQuelloro, rbZentavo;
  // Customer's position.
  ChoiceFlag rbFlorenta, rbQV7{true}, rbQV2, rbNewUser;
  // Update subscription.
  ChoiceFlag rbWithSubScription{true}, rbWithoutSubScription;
  // Add-on packs; the boxes of one pack are kept exclusive by ExcludePair.
  ChoiceFlag chbAerolisUpg, chbAerolisNew, chbDravonUpg, chbDravonNew;

  friend constexpr bool operator==(const ChoiceControls&, const ChoiceControls&) = default;
};

// The window's stored layout: Vantrel, Corvalo, QV7 to QV3, subscribed, no
// packs, everything enabled (the default member values above).
inline constexpr ChoiceControls kInitialChoiceControls{};

using ChoiceMember = ChoiceFlag ChoiceControls::*;

// Each control's object name in the window with its member, so the window can
// copy flags without a rule of its own.
struct ChoiceControlField {
  std::string_view name;
  ChoiceMember flag;
};

inline constexpr std::array<ChoiceControlField, 18> kChoiceControlFields = {{
    {"rbVantrel", &ChoiceControls::rbVantrel},
    {"rbKorvane", &ChoiceControls::rbKorvane},
    {"rbLumetra", &ChoiceControls::rbLumetra},
    {"rbFennix", &ChoiceControls::rbFennix},
    {"rbCorvalo", &ChoiceControls::rbCorvalo},
    {"rbMaristan", &ChoiceControls::rbMaristan},
    {"rbQuelloro", &ChoiceControls::rbQuelloro},
    {"rbZentavo", &ChoiceControls::rbZentavo},
    {"rbFlorenta", &ChoiceControls::rbFlorenta},
    {"rbQV7", &ChoiceControls::rbQV7},
    {"rbQV2", &ChoiceControls::rbQV2},
    {"rbNewUser", &ChoiceControls::rbNewUser},
    {"rbWithSubScription", &ChoiceControls::rbWithSubScription},
    {"rbWithoutSubScription", &ChoiceControls::rbWithoutSubScription},
    {"chbAerolisUpg", &ChoiceControls::chbAerolisUpg},
    {"chbAerolisNew", &ChoiceControls::chbAerolisNew},
    {"chbDravonUpg", &ChoiceControls::chbDravonUpg},
    {"chbDravonNew", &ChoiceControls::chbDravonNew},
}};

inline constexpr std::size_t kChoiceControlCount = kChoiceControlFields.size();

// One group box of choice controls: a run of kChoiceControlFields. In a
// radio group exactly one button is checked, and a button's place in the
// group is the value of the selection's enum (for the subscription: joining
// first); the pack group holds each pack's upgrade box, then its new box.
struct ChoiceControlGroup {
  std::string_view box;  // the group box's object name in the window
  std::size_t first;     // the index of its first control in kChoiceControlFields
  std::size_t count;
  bool radio;

  constexpr bool Holds(std::size_t field) const { return field >= first && field < first + count; }
};

inline constexpr ChoiceControlGroup kProductGroup{"GroupBox5", 0, kProductCount, true};
inline constexpr ChoiceControlGroup kSkuGroup{"GroupBox1", kProductGroup.first + kProductGroup.count, kSkuCount, true};
inline constexpr ChoiceControlGroup kCategoryGroup{"GroupBox3", kSkuGroup.first + kSkuGroup.count, kUserCategoryCount,
                                                   true};
inline constexpr ChoiceControlGroup kSubscriptionGroup{"GroupBox4", kCategoryGroup.first + kCategoryGroup.count, 2,
                                                       true};
// Upgrade and new for each of the two packs.
inline constexpr ChoiceControlGroup kPackGroup{"gbAddon", kSubscriptionGroup.first + kSubscriptionGroup.count,
                                               2 * (kAddOnChoiceCount - 1), false};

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
