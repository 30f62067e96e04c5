// The customer's choices for one quotation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quote {

// The numeric values are the indexes into the label tables and the order of
// the radio buttons in the window; do not reorder.
enum class ProductKind : std::uint8_t { Vantrel = 0, Korvane = 1, Lumetra = 2 };
inline constexpr int kProductCount = 3;

enum class Sku : std::uint8_t { Fennix = 0, Corvalo = 1, Maristan = 2, Quelloro = 3, Zentavo = 4 };
inline constexpr int kSkuCount = 5;

enum class UserCategory : std::uint8_t {
  FlorentaBuyer = 0,  // bought QV7 フロレンタ
  QV7ToQV3 = 1,       // uses a version from QV7 back to QV3
  QV2OrEarlier = 2,   // uses QV2 or anything older
  NewUser = 3,
};
inline constexpr int kUserCategoryCount = 4;

enum class AddOnChoice : std::uint8_t { None = 0, Upgrade = 1, New = 2 };
inline constexpr int kAddOnChoiceCount = 3;

enum class AddOnPack : std::uint8_t { Aerolis = 0, Dravon = 1 };
inline constexpr int kAddOnPackCount = 2;

struct PurchaseSelection {
  ProductKind product = ProductKind::Vantrel;
  Sku sku = Sku::Corvalo;
  UserCategory category = UserCategory::QV7ToQV3;
  bool withSubscription = true;
  AddOnChoice aerolis = AddOnChoice::None;
  AddOnChoice dravon = AddOnChoice::None;

  friend constexpr bool operator==(const PurchaseSelection&, const PurchaseSelection&) = default;
};

// The table row of an enum value. A value outside its range (only possible
// through a cast) reads the first row instead of past the end of a table.
template <typename Enum>
constexpr std::size_t TableIndex(Enum value, int count) {
  const auto i = static_cast<std::size_t>(value);
  return i < static_cast<std::size_t>(count) ? i : 0;
}

// The combinations the price book covers. The option rules keep the window
// inside them; the builder still copes with anything else.
constexpr bool KeepsInvariants(const PurchaseSelection& s) {
  const bool vantrel = s.product == ProductKind::Vantrel;
  const bool fennix = s.sku == Sku::Fennix;
  const bool packs = s.aerolis != AddOnChoice::None || s.dravon != AddOnChoice::None;
  const bool upgrade = s.aerolis == AddOnChoice::Upgrade || s.dravon == AddOnChoice::Upgrade;
  if (fennix && vantrel) return false;
  if (fennix && s.withSubscription) return false;
  if (packs && s.sku != Sku::Corvalo) return false;
  if (upgrade && s.category == UserCategory::NewUser) return false;
  if (vantrel && s.aerolis != AddOnChoice::None) return false;
  return true;
}

inline constexpr int kSelectionCount =
    kProductCount * kSkuCount * kUserCategoryCount * 2 * kAddOnChoiceCount * kAddOnChoiceCount;

// Every combination of the six choices, including those outside the
// invariants, in the order of the fields.
constexpr std::array<PurchaseSelection, kSelectionCount> AllSelections() {
  std::array<PurchaseSelection, kSelectionCount> all{};
  std::size_t i = 0;
  for (int p = 0; p < kProductCount; ++p)
    for (int s = 0; s < kSkuCount; ++s)
      for (int c = 0; c < kUserCategoryCount; ++c)
        for (bool sub : {false, true})
          for (int a = 0; a < kAddOnChoiceCount; ++a)
            for (int d = 0; d < kAddOnChoiceCount; ++d)
              all[i++] = {static_cast<ProductKind>(p), static_cast<Sku>(s), static_cast<UserCategory>(c), sub,
                          static_cast<AddOnChoice>(a), static_cast<AddOnChoice>(d)};
  return all;
}

}  // namespace quote
