// The rules that keep the window's choices inside what the price book covers,
// as pure functions over a plain copy of the choice controls' flags. The
// window copies its controls into a ChoiceControls, runs the rules, and
// copies the result back.
#pragma once

#include <array>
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

// Each control's object name in the window with its member, so the window can
// copy flags without a rule of its own.
struct ChoiceControlField {
  std::string_view name;
  ChoiceFlag ChoiceControls::*flag;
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

// The enabled flags one pass of the availability rules decides. Every other
// choice control is always enabled.
struct OptionAvailability {
  bool chbAerolisUpg = true;
  bool chbAerolisNew = true;
  bool chbDravonUpg = true;
  bool chbDravonNew = true;
  bool rbFennix = true;
  bool rbWithSubScription = true;
  bool rbWithoutSubScription = true;

  friend constexpr bool operator==(const OptionAvailability&, const OptionAvailability&) = default;
};

enum class PackBox { AerolisUpg, AerolisNew, DravonUpg, DravonNew };

// Why the rules disable a choice control, as its tooltip says it. One rule
// decides both whether a control is enabled and why not, so the two cannot
// disagree.
inline constexpr std::u16string_view kPacksCorvaloOnlyReason = u"アドオンパックは Corvalo のみです";
inline constexpr std::u16string_view kVantrelHasNoAerolisReason = u"Vantrel には Aerolis パックがありません";
inline constexpr std::u16string_view kNewUserBuysPacksNewReason = u"新規ユーザはアドオンパックを新規で購入します";
inline constexpr std::u16string_view kVantrelHasNoFennixReason = u"Vantrel には Fennix エディションがありません";
inline constexpr std::u16string_view kFennixHasNoSubscriptionReason =
    u"Fennix はアップデートサブスクリプションに加入できません";

// The reason a pack box is disabled, read from the checked flags; empty while
// the rules enable it.
std::u16string_view PackBoxDisabledReason(const ChoiceControls& controls, PackBox box);
// The same for rbFennix, and for the two subscription buttons.
std::u16string_view FennixDisabledReason(const ChoiceControls& controls);
std::u16string_view SubscriptionDisabledReason(const ChoiceControls& controls);

// Each choice control's reason, in the order of kChoiceControlFields, for a
// state the rules have settled: a control has a reason exactly when it is
// disabled.
using ChoiceReasons = std::array<std::u16string_view, kChoiceControlFields.size()>;
ChoiceReasons DisabledReasons(const ChoiceControls& controls);

// The pack box a choice control is, if it is one.
std::optional<PackBox> PackBoxOf(ChoiceFlag ChoiceControls::*control);

// The pair rule, after a click on `clicked`: if that box is now checked, the
// other box of the same pack is unchecked; otherwise nothing changes.
void ExcludePair(ChoiceControls& controls, PackBox clicked);

// Checks one radio button and unchecks the others of its group, as a click
// on it does. `button` must point to a radio member of `controls`.
void CheckRadio(ChoiceControls& controls, ChoiceFlag ChoiceControls::*button);

// One pass of the availability rules, steps in order, each reading the flags
// as the earlier steps left them.
OptionAvailability ApplyOptionRulesPass(ChoiceControls& controls);

// Passes until nothing changes (two at most from any state the window can
// reach). Returns the number of passes that changed something.
int ApplyOptionRules(ChoiceControls& controls);

// The selection the window prices: the first checked button of each group
// (index 0 if none), Upgrade before New for each pack.
PurchaseSelection ReadSelection(const ChoiceControls& controls);

}  // namespace quote
