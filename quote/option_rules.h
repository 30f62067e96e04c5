// The rules that keep the window's choices inside what the price book covers,
// as pure functions over a plain copy of the choice controls' flags. The
// window copies its controls into a ChoiceControls, runs the rules, and
// copies the result back.
#pragma once

#include <array>
#include <string_view>

#include "quote/choice_controls.h"
#include "quote/selection.h"

namespace quote {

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

// Why the rules disable a choice control, as its tooltip says it. One rule
// decides both whether a control is enabled and why not, so the two cannot
// disagree.
inline constexpr std::u16string_view kPacksCorvaloOnlyReason = u"アドオンパックは Corvalo のみです";
inline constexpr std::u16string_view kVantrelHasNoAerolisReason = u"Vantrel には Aerolis パックがありません";
inline constexpr std::u16string_view kNewUserBuysPacksNewReason = u"新規ユーザはアドオンパックを新規で購入します";
inline constexpr std::u16string_view kVantrelHasNoFennixReason = u"Vantrel には Fennix がありません";
inline constexpr std::u16string_view kFennixHasNoSubscriptionReason =
    u"Fennix はアップデートサブスクリプションに加入できません";

// Each choice control's reason, in the order of kChoiceControlFields, for a
// state the rules have settled: a control has a reason exactly when it is
// disabled.
using ChoiceReasons = std::array<std::u16string_view, kChoiceControlCount>;
ChoiceReasons DisabledReasons(const ChoiceControls& controls);

// The pair rule, after a click on `clicked`: if that box is now checked, the
// other box of the same pack is unchecked; otherwise nothing changes.
void ExcludePair(ChoiceControls& controls, PackBox clicked);

// Checks one radio button and unchecks the others of its group, as a click
// on it does. `button` must point to a radio member of `controls`.
void CheckRadio(ChoiceControls& controls, ChoiceMember button);

// One pass of the availability rules, steps in order, each reading the flags
// as the earlier steps left them.
OptionAvailability ApplyOptionRulesPass(ChoiceControls& controls);

// Passes until nothing changes (two at most from any state the window can
// reach). Returns the number of passes that changed something.
int ApplyOptionRules(ChoiceControls& controls);

// A click on the choice control `control` and what every front end does
// after it: a radio button is checked in its group; a pack box is left
// `checked` (what the click made it: the window and the page toggle it
// themselves before they ask) and its pair rule runs; then the option rules
// settle. A click never unchecks a radio button, so `checked` matters for a
// box only. The control need not be enabled: the rules decide, and take
// back what they refuse.
void ClickChoice(ChoiceControls& controls, ChoiceMember control, bool checked = true);

}  // namespace quote
