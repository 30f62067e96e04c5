// The window's choice controls, each described once: its object name, the
// member that holds its flags, the group and the value of the selection it
// stands for, its caption, its value in the page's address and, for a
// product or an edition, its label on the quotation. Every other table of
// the choices (the controls' fields and groups, the captions, the address
// keys, the label tables) is derived from this one, so a new choice is one
// row here and one member below.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quote/selection.h"

namespace quote {

struct ChoiceFlag {
  bool checked = false;
  bool enabled = true;

  friend constexpr bool operator==(const ChoiceFlag&, const ChoiceFlag&) = default;
};

// The choice controls as a plain record.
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

// The field of the selection a control sets.
enum class ChoiceGroupId : std::uint8_t { Product, Sku, Category, Subscription, Pack };

struct ChoiceEntry {
  std::string_view name;  // the control's object name in the window
  ChoiceMember flag;
  ChoiceGroupId group;
  // The control's place in its group, from the value it stands for: the
  // enum's value; for the subscription, joining first; for the packs, each
  // pack's upgrade box, then its new box.
  std::size_t place;
  std::u16string_view caption;  // as the window shows it
  std::string_view addressKey;  // key=value in the page's address
  std::string_view addressValue;
  std::u16string_view label;  // on the quotation; empty for a control without one
};

namespace catalogue_rows {

constexpr ChoiceEntry Product(ProductKind value, std::string_view name, ChoiceMember flag,
                              std::u16string_view caption, std::string_view address, std::u16string_view label) {
  return {name, flag, ChoiceGroupId::Product, static_cast<std::size_t>(value), caption, "product", address, label};
}
constexpr ChoiceEntry Edition(Sku value, std::string_view name, ChoiceMember flag, std::u16string_view caption,
                              std::string_view address, std::u16string_view label) {
  return {name, flag, ChoiceGroupId::Sku, static_cast<std::size_t>(value), caption, "edition", address, label};
}
constexpr ChoiceEntry Customer(UserCategory value, std::string_view name, ChoiceMember flag,
                               std::u16string_view caption, std::string_view address) {
  return {name, flag, ChoiceGroupId::Category, static_cast<std::size_t>(value), caption, "user", address, {}};
}
constexpr ChoiceEntry Subscription(bool join, std::string_view name, ChoiceMember flag, std::u16string_view caption,
                                   std::string_view address) {
  return {name, flag, ChoiceGroupId::Subscription, join ? 0u : 1u, caption, "sub", address, {}};
}
constexpr ChoiceEntry Pack(AddOnPack pack, AddOnChoice choice, std::string_view name, ChoiceMember flag,
                           std::u16string_view caption, std::string_view address) {
  const std::size_t place = 2 * static_cast<std::size_t>(pack) + static_cast<std::size_t>(choice) - 1;
  return {name, flag, ChoiceGroupId::Pack, place, caption, pack == AddOnPack::Aerolis ? "aerolis" : "dravon", address,
          {}};
}

using C = ChoiceControls;

// In the order of the bits of the page's masks; each group's controls in
// the order of their places.
inline constexpr auto kRows = std::to_array<ChoiceEntry>({
    Product(ProductKind::Vantrel, "rbVantrel", &C::rbVantrel, u"Vantrel", "vantrel", u"Vantrel QV8 "),
    Product(ProductKind::Korvane, "rbKorvane", &C::rbKorvane, u"Korvane", "korvane", u"Korvane QV8 "),
    Product(ProductKind::Lumetra, "rbLumetra", &C::rbLumetra, u"Lumetra", "lumetra", u"Lumetra QV8 "),
    Edition(Sku::Fennix, "rbFennix", &C::rbFennix, u"Fennix", "fennix", u"Fennix "),
    Edition(Sku::Corvalo, "rbCorvalo", &C::rbCorvalo, u"Corvalo", "corvalo", u"Corvalo "),
    Edition(Sku::Maristan, "rbMaristan", &C::rbMaristan, u"Maristan", "maristan", u"Maristan "),
    Edition(Sku::Quelloro, "rbQuelloro", &C::rbQuelloro, u"Quelloro", "quelloro", u"Quelloro "),
    Edition(Sku::Zentavo, "rbZentavo", &C::rbZentavo, u"Zentavo", "zentavo", u"Zentavo "),
    Customer(UserCategory::FlorentaBuyer, "rbFlorenta", &C::rbFlorenta, u"QV7 フロレンタユーザ", "florenta"),
    Customer(UserCategory::QV7ToQV3, "rbQV7", &C::rbQV7, u"QV7～QV3 ユーザ", "qv7"),
    Customer(UserCategory::QV2OrEarlier, "rbQV2", &C::rbQV2, u"QV2 以前のすべてのユーザ", "qv2"),
    Customer(UserCategory::NewUser, "rbNewUser", &C::rbNewUser, u"新規ユーザ", "new"),
    Subscription(true, "rbWithSubScription", &C::rbWithSubScription, u"加入する", "1"),
    Subscription(false, "rbWithoutSubScription", &C::rbWithoutSubScription, u"加入しない", "0"),
    Pack(AddOnPack::Aerolis, AddOnChoice::Upgrade, "chbAerolisUpg", &C::chbAerolisUpg,
         u"Aerolis Add-on Pack (バージョンアップ)", "upg"),
    Pack(AddOnPack::Aerolis, AddOnChoice::New, "chbAerolisNew", &C::chbAerolisNew, u"Aerolis Add-on Pack (新規)",
         "new"),
    Pack(AddOnPack::Dravon, AddOnChoice::Upgrade, "chbDravonUpg", &C::chbDravonUpg,
         u"Dravon Add-on Pack (バージョンアップ)", "upg"),
    Pack(AddOnPack::Dravon, AddOnChoice::New, "chbDravonNew", &C::chbDravonNew, u"Dravon Add-on Pack (新規)", "new"),
});

}  // namespace catalogue_rows

inline constexpr const auto& kChoiceCatalogue = catalogue_rows::kRows;
inline constexpr std::size_t kChoiceControlCount = kChoiceCatalogue.size();

// The first row of a group; kChoiceControlCount for a group without rows.
constexpr std::size_t FirstRowOf(ChoiceGroupId group) {
  for (std::size_t i = 0; i < kChoiceControlCount; ++i)
    if (kChoiceCatalogue[i].group == group) return i;
  return kChoiceControlCount;
}

constexpr std::size_t RowCountOf(ChoiceGroupId group) {
  return static_cast<std::size_t>(std::count_if(kChoiceCatalogue.begin(), kChoiceCatalogue.end(),
                                                 [group](const ChoiceEntry& row) { return row.group == group; }));
}

// Each group's rows stand together in the order of their places, so a
// control's index is its group's first row plus its place; the radio groups
// have a row for every value of their enum, the pack group an upgrade and a
// new box for each pack.
constexpr bool RowsFollowTheirPlaces() {
  for (std::size_t i = 0; i < kChoiceControlCount; ++i) {
    const ChoiceEntry& row = kChoiceCatalogue[i];
    if (FirstRowOf(row.group) + row.place != i) return false;
  }
  return true;
}
static_assert(RowsFollowTheirPlaces());
static_assert(RowCountOf(ChoiceGroupId::Product) == kProductCount);
static_assert(RowCountOf(ChoiceGroupId::Sku) == kSkuCount);
static_assert(RowCountOf(ChoiceGroupId::Category) == kUserCategoryCount);
static_assert(RowCountOf(ChoiceGroupId::Subscription) == 2);
static_assert(RowCountOf(ChoiceGroupId::Pack) == kAddOnPackCount * (kAddOnChoiceCount - 1));

// A choice control's caption by its index in the catalogue.
constexpr std::u16string_view FieldCaption(std::size_t field) { return kChoiceCatalogue[field].caption; }

// The quotation labels of a group's controls, by place.
template <std::size_t N>
constexpr std::array<std::u16string_view, N> LabelsOf(ChoiceGroupId group) {
  std::array<std::u16string_view, N> labels{};
  for (std::size_t i = 0; i < N; ++i) labels[i] = kChoiceCatalogue[FirstRowOf(group) + i].label;
  return labels;
}

}  // namespace quote
