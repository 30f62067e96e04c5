// The fixed price and label tables. Every amount is whole yen before tax.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "quote/choice_catalogue.h"
#include "quote/selection.h"

namespace quote {

// Every label ends with one blank, which separates it from what follows.
// Those of the products and editions are their controls' labels.
inline constexpr std::array<std::u16string_view, kProductCount> ProductLabels =
    LabelsOf<kProductCount>(ChoiceGroupId::Product);

inline constexpr std::array<std::u16string_view, kSkuCount> SkuLabels = LabelsOf<kSkuCount>(ChoiceGroupId::Sku);

// The name of the price that applies to an item line. None prints nothing.
enum class PriceLabel : std::uint8_t {
  None,
  UpgradeCampaign,
  FlorentaSpecial,
  VersionUpgrade,
  VersionUpgradeCampaign,
  Campaign,
  Subscription,
};

std::u16string_view PriceLabelText(PriceLabel label);

struct PricedItem {
  std::int32_t amount = 0;
  PriceLabel label = PriceLabel::None;

  friend constexpr bool operator==(const PricedItem&, const PricedItem&) = default;
};

struct AddOnPackTexts {
  std::u16string_view linePrefix;  // starts with U+30FB, ends with a blank
  std::u16string_view noteName;
};

inline constexpr std::array<AddOnPackTexts, kAddOnPackCount> kAddOnPacks = {{
    {u"・Aerolis Add-On Pack for QV8 Corvalo ", u"Aerolis Add-On Pack"},
    {u"・Dravon C/S Add-On Pack for QV8 Corvalo ", u"Dravon C/S Add-On Pack"},
}};

namespace PriceBook {

// The edition's own price for this customer.
PricedItem ProductPrice(UserCategory category, Sku sku, ProductKind product, bool withSubscription);

// The edition's update subscription. Fennix has none: HasSubscriptionPrice()
// is false for it and SubscriptionPrice() gives 0.
bool HasSubscriptionPrice(Sku sku);
std::int32_t SubscriptionPrice(Sku sku, ProductKind product);

// An add-on pack bought as an upgrade or new (choice None is priced as New;
// callers only ask for chosen packs).
PricedItem PackPrice(UserCategory category, bool withSubscription, AddOnChoice choice);

// A chosen pack's update subscription, the same for both packs.
std::int32_t PackSubscriptionPrice();

}  // namespace PriceBook

}  // namespace quote
