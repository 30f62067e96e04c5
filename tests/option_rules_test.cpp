#include "quote/option_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "choice_states.h"

namespace quote {
namespace {

using C = ChoiceControls;
using Member = ChoiceFlag ChoiceControls::*;

constexpr std::array<Member, 14> kRadios = {&C::rbVantrel,  &C::rbKorvane,  &C::rbLumetra,   &C::rbFennix,
                                            &C::rbCorvalo,  &C::rbMaristan, &C::rbQuelloro,  &C::rbZentavo,
                                            &C::rbFlorenta, &C::rbQV7,      &C::rbQV2,       &C::rbNewUser,
                                            &C::rbWithSubScription, &C::rbWithoutSubScription};
constexpr std::array<std::pair<Member, PackBox>, 4> kPackBoxes = {{{&C::chbAerolisUpg, PackBox::AerolisUpg},
                                                                   {&C::chbAerolisNew, PackBox::AerolisNew},
                                                                   {&C::chbDravonUpg, PackBox::DravonUpg},
                                                                   {&C::chbDravonNew, PackBox::DravonNew}}};

TEST(OptionRulesTest, InitialStateFirstPass) {
  C c = kInitialChoiceControls;
  EXPECT_TRUE(c.rbVantrel.checked && c.rbCorvalo.checked && c.rbQV7.checked && c.rbWithSubScription.checked);
  for (const auto& field : kChoiceControlFields) EXPECT_TRUE((c.*field.flag).enabled) << field.name;

  const OptionAvailability a = ApplyOptionRulesPass(c);
  EXPECT_EQ(a, (OptionAvailability{.chbAerolisUpg = false, .chbAerolisNew = false, .chbDravonUpg = true,
                                   .chbDravonNew = true, .rbFennix = false, .rbWithSubScription = true,
                                   .rbWithoutSubScription = true}));
  EXPECT_FALSE(c.rbFennix.enabled);
  EXPECT_FALSE(c.chbAerolisUpg.enabled);
  EXPECT_FALSE(c.chbAerolisNew.enabled);
  // Still the same choices.
  EXPECT_EQ(ReadSelection(c), PurchaseSelection{});
  // Idempotent from here.
  const C once = c;
  ApplyOptionRulesPass(c);
  EXPECT_EQ(c, once);
}

// A settled state after a list of clicks from the initial state.
C AfterClicks(std::initializer_list<Member> clicks) { return test::ClicksFromStart(clicks).settled; }

TEST(OptionRulesTest, KorvaneFennixLocksPacksAndSubscription) {
  const C c = AfterClicks({&C::rbKorvane, &C::chbDravonNew, &C::chbAerolisUpg, &C::rbFennix});
  for (Member m : {&C::chbAerolisUpg, &C::chbAerolisNew, &C::chbDravonUpg, &C::chbDravonNew}) {
    EXPECT_FALSE((c.*m).enabled);
    EXPECT_FALSE((c.*m).checked);
  }
  EXPECT_FALSE(c.rbWithSubScription.enabled);
  EXPECT_FALSE(c.rbWithoutSubScription.enabled);
  EXPECT_TRUE(c.rbWithoutSubScription.checked);
  EXPECT_FALSE(c.rbWithSubScription.checked);
  EXPECT_EQ(ReadSelection(c).sku, Sku::Fennix);
}

TEST(OptionRulesTest, KorvaneFennixToVantrelTakesTwoPasses) {
  C c = test::ClickOn(AfterClicks({&C::rbKorvane, &C::rbFennix}), &C::rbVantrel).touched;

  // First pass: the packs are read before the edition moves to Corvalo.
  ApplyOptionRulesPass(c);
  EXPECT_FALSE(c.rbFennix.enabled);
  EXPECT_FALSE(c.rbFennix.checked);
  EXPECT_TRUE(c.rbCorvalo.checked);
  EXPECT_FALSE(c.chbDravonUpg.enabled);
  EXPECT_FALSE(c.chbDravonNew.enabled);
  EXPECT_TRUE(c.rbWithSubScription.enabled);
  EXPECT_TRUE(c.rbWithoutSubScription.enabled);
  EXPECT_TRUE(c.rbWithoutSubScription.checked);  // stays until the user changes it

  // Second pass: the Dravon boxes come back; Aerolis stays off for Vantrel.
  ApplyOptionRulesPass(c);
  EXPECT_TRUE(c.chbDravonUpg.enabled);
  EXPECT_TRUE(c.chbDravonNew.enabled);
  EXPECT_FALSE(c.chbAerolisUpg.enabled);
  EXPECT_FALSE(c.chbAerolisNew.enabled);

  const C settled = c;
  EXPECT_EQ(ApplyOptionRules(c), 0);
  EXPECT_EQ(c, settled);
}

// Moving to Vantrel takes away Fennix alone: whatever other edition of the
// group is chosen stays chosen, and Fennix gives way to Corvalo.
TEST(OptionRulesTest, VantrelKeepsEveryEditionButFennix) {
  for (const Member from : {&C::rbKorvane, &C::rbLumetra}) {
    for (std::size_t i = kSkuGroup.first; i < kSkuGroup.first + kSkuGroup.count; ++i) {
      const ChoiceControlField& edition = kChoiceControlFields[i];
      const C c = test::ClicksFromStart({from, edition.flag, &C::rbVantrel}).settled;
      const Member kept = edition.flag == &C::rbFennix ? &C::rbCorvalo : edition.flag;
      for (std::size_t j = kSkuGroup.first; j < kSkuGroup.first + kSkuGroup.count; ++j)
        EXPECT_EQ((c.*kChoiceControlFields[j].flag).checked, kChoiceControlFields[j].flag == kept)
            << edition.name << " then rbVantrel: " << kChoiceControlFields[j].name;
    }
  }
}

TEST(OptionRulesTest, NewUserKorvaneCorvaloOffersOnlyNewPacks) {
  const C c = AfterClicks({&C::rbKorvane, &C::rbNewUser});
  EXPECT_FALSE(c.chbAerolisUpg.enabled);
  EXPECT_TRUE(c.chbAerolisNew.enabled);
  EXPECT_FALSE(c.chbDravonUpg.enabled);
  EXPECT_TRUE(c.chbDravonNew.enabled);
}

TEST(OptionRulesTest, NewUserClearsACheckedUpgradeBox) {
  const C c = AfterClicks({&C::rbKorvane, &C::chbAerolisUpg, &C::chbDravonUpg, &C::rbNewUser});
  EXPECT_FALSE(c.chbAerolisUpg.checked);
  EXPECT_FALSE(c.chbDravonUpg.checked);
  EXPECT_EQ(ReadSelection(c).aerolis, AddOnChoice::None);
}

TEST(OptionRulesTest, PairRule) {
  struct Case {
    const char* name;
    std::initializer_list<Member> clicks;
    bool upg, fresh;
  };
  const Case cases[] = {
      {"upgrade", {&C::chbDravonUpg}, true, false},
      {"upgrade, then new", {&C::chbDravonUpg, &C::chbDravonNew}, false, true},
      {"upgrade, new, new again: unchecking leaves both clear",
       {&C::chbDravonUpg, &C::chbDravonNew, &C::chbDravonNew}, false, false},
      {"new, then upgrade", {&C::chbDravonNew, &C::chbDravonUpg}, true, false},
      {"upgrade twice", {&C::chbDravonUpg, &C::chbDravonUpg}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const C state = AfterClicks(c.clicks);
    EXPECT_EQ(state.chbDravonUpg.checked, c.upg);
    EXPECT_EQ(state.chbDravonNew.checked, c.fresh);
  }
  // The pair rule of one pack leaves the other pack alone.
  const C both = AfterClicks({&C::rbKorvane, &C::chbAerolisNew, &C::chbDravonNew});
  EXPECT_TRUE(both.chbAerolisNew.checked);
  EXPECT_TRUE(both.chbDravonNew.checked);
}

// The window and the page run the pair rule for the box PackBoxOf names:
// the box a user checked stays checked, its partner is cleared.
TEST(OptionRulesTest, EachPackBoxClearsItsPartner) {
  const std::pair<Member, Member> pairs[] = {{&C::chbAerolisUpg, &C::chbAerolisNew},
                                             {&C::chbAerolisNew, &C::chbAerolisUpg},
                                             {&C::chbDravonUpg, &C::chbDravonNew},
                                             {&C::chbDravonNew, &C::chbDravonUpg}};
  for (const auto& [box, partner] : pairs) {
    const std::string name(kChoiceControlFields[FieldIndex(box)].name);
    C c = AfterClicks({&C::rbKorvane, partner});
    (c.*box).checked = true;
    const std::optional<PackBox> which = PackBoxOf(box);
    ASSERT_TRUE(which.has_value()) << name;
    ExcludePair(c, *which);
    EXPECT_TRUE((c.*box).checked) << name;
    EXPECT_FALSE((c.*partner).checked) << name;
  }
  for (const auto& [member, box] : kPackBoxes) EXPECT_EQ(PackBoxOf(member), box);
  for (Member m : kRadios) EXPECT_EQ(PackBoxOf(m), std::nullopt);
}

TEST(OptionRulesTest, LeavingCorvaloClearsPacksAndReturningDoesNotRestore) {
  C c = AfterClicks({&C::rbLumetra, &C::chbAerolisNew, &C::chbDravonUpg, &C::rbMaristan});
  for (Member m : {&C::chbAerolisUpg, &C::chbAerolisNew, &C::chbDravonUpg, &C::chbDravonNew}) {
    EXPECT_FALSE((c.*m).checked);
    EXPECT_FALSE((c.*m).enabled);
  }
  c = test::ClickOn(c, &C::rbCorvalo).settled;
  for (Member m : {&C::chbAerolisUpg, &C::chbAerolisNew, &C::chbDravonUpg, &C::chbDravonNew}) {
    EXPECT_FALSE((c.*m).checked);
    EXPECT_TRUE((c.*m).enabled);
  }
}

TEST(OptionRulesTest, ReadSelectionTakesFirstCheckedAndUpgradeBeforeNew) {
  C c = kInitialChoiceControls;
  // States the window cannot show, read as the window reads them.
  c.rbVantrel.checked = false;
  c.rbCorvalo.checked = false;
  c.rbQV7.checked = false;
  c.rbLumetra.checked = c.rbKorvane.checked = true;
  c.rbZentavo.checked = true;
  c.chbDravonUpg.checked = c.chbDravonNew.checked = true;
  c.chbAerolisNew.checked = true;
  c.rbWithSubScription.checked = false;
  const PurchaseSelection s = ReadSelection(c);
  EXPECT_EQ(s.product, ProductKind::Korvane);
  EXPECT_EQ(s.sku, Sku::Zentavo);
  EXPECT_EQ(s.category, UserCategory::FlorentaBuyer);  // none checked: index 0
  EXPECT_FALSE(s.withSubscription);
  EXPECT_EQ(s.aerolis, AddOnChoice::New);
  EXPECT_EQ(s.dravon, AddOnChoice::Upgrade);

  C none = kInitialChoiceControls;
  none.rbVantrel.checked = none.rbCorvalo.checked = false;
  EXPECT_EQ(ReadSelection(none).product, ProductKind::Vantrel);
  EXPECT_EQ(ReadSelection(none).sku, Sku::Fennix);
}

TEST(OptionRulesTest, ControlFieldTableNamesEveryMemberOnce) {
  C c{};
  for (const auto& field : kChoiceControlFields) {
    ASSERT_FALSE((c.*field.flag).checked && !(c.*field.flag).enabled) << field.name;
    (c.*field.flag).enabled = false;
  }
  // Every member was reached, so none is left enabled.
  for (Member m : kRadios) EXPECT_FALSE((c.*m).enabled);
  for (const auto& [m, box] : kPackBoxes) EXPECT_FALSE((c.*m).enabled);
}

std::uint64_t Key(const C& c) {
  std::uint64_t key = 0;
  for (const auto& field : kChoiceControlFields) {
    key = (key << 2) | ((c.*field.flag).checked ? 1u : 0u) | ((c.*field.flag).enabled ? 2u : 0u);
  }
  return key;
}

// Breadth-first over every state a user can reach by clicking enabled
// controls, settling after each click as the window does. `check` sees every
// click's settled result and the number of passes that settled it; the
// distinct settled states come back.
template <class Check>
std::vector<C> ReachableStates(Check check) {
  C start = kInitialChoiceControls;
  check(start, ApplyOptionRules(start));
  std::unordered_set<std::uint64_t> seen{Key(start)};
  std::vector<C> states{start};
  std::deque<C> queue{start};
  while (!queue.empty()) {
    const C state = queue.front();
    queue.pop_front();
    for (std::size_t field = 0; field < kChoiceControlFields.size(); ++field) {
      if (!(state.*kChoiceControlFields[field].flag).enabled) continue;
      const test::Click click = test::ClickOn(state, field);
      check(click.settled, click.passes);
      if (seen.insert(Key(click.settled)).second) {
        states.push_back(click.settled);
        queue.push_back(click.settled);
      }
    }
  }
  return states;
}

TEST(OptionRulesTest, EveryReachableStateKeepsTheInvariants) {
  const std::vector<C> states = ReachableStates([](const C& settled, int passes) {
    ASSERT_LE(passes, 2);
    C again = settled;
    ApplyOptionRulesPass(again);
    ASSERT_EQ(again, settled) << "a pass over a settled state changed it";
    ASSERT_TRUE(KeepsInvariants(ReadSelection(settled)));
  });
  // A settled state's enabled flags follow from its checked ones, so each
  // reachable state is one selection; together they must be every selection
  // the price book covers, and nothing else.
  std::size_t coverable = 0;
  for (const PurchaseSelection& s : AllSelections()) coverable += KeepsInvariants(s);
  std::cout << "reachable settled states: " << states.size() << "\n";
  EXPECT_EQ(states.size(), coverable);
  EXPECT_EQ(coverable, 226u);
}

TEST(OptionRulesTest, EveryDisabledControlSaysWhyAndOnlyThen) {
  // Each reason with the controls it may explain and the choice that must
  // then be made: a reason on another control, or without its cause, is a
  // wrong tooltip.
  struct Cause {
    std::u16string_view reason;
    std::vector<Member> controls;
    bool (*holds)(const C&);
  };
  const Cause causes[] = {
      {kPacksCorvaloOnlyReason,
       {&C::chbAerolisUpg, &C::chbAerolisNew, &C::chbDravonUpg, &C::chbDravonNew},
       [](const C& c) { return !c.rbCorvalo.checked; }},
      {kVantrelHasNoAerolisReason, {&C::chbAerolisUpg, &C::chbAerolisNew},
       [](const C& c) { return c.rbVantrel.checked; }},
      {kNewUserBuysPacksNewReason, {&C::chbAerolisUpg, &C::chbDravonUpg},
       [](const C& c) { return c.rbNewUser.checked; }},
      {kVantrelHasNoFennixReason, {&C::rbFennix}, [](const C& c) { return c.rbVantrel.checked; }},
      {kFennixHasNoSubscriptionReason, {&C::rbWithSubScription, &C::rbWithoutSubScription},
       [](const C& c) { return c.rbFennix.checked; }},
  };
  std::unordered_set<std::u16string_view> used;
  for (const C& state : ReachableStates([](const C&, int) {})) {
    const ChoiceReasons reasons = DisabledReasons(state);
    for (std::size_t i = 0; i < kChoiceControlFields.size(); ++i) {
      const auto& field = kChoiceControlFields[i];
      const std::u16string_view reason = reasons[i];
      ASSERT_EQ(reason.empty(), (state.*field.flag).enabled) << field.name << " in state " << Key(state);
      if (reason.empty()) continue;
      const Cause* cause = nullptr;
      for (const Cause& c : causes)
        if (c.reason == reason) cause = &c;
      ASSERT_NE(cause, nullptr) << field.name;
      EXPECT_NE(std::find(cause->controls.begin(), cause->controls.end(), field.flag), cause->controls.end())
          << field.name << " given another control's reason";
      EXPECT_TRUE(cause->holds(state)) << field.name << " given a reason that does not hold, state " << Key(state);
      used.insert(reason);
    }
  }
  // Every reason is shown in some state.
  EXPECT_EQ(used.size(), std::size(causes));
}

TEST(OptionRulesTest, ClickChoiceIsTheClickThenThePairRuleThenTheRules) {
  // From every reachable state, on every control, enabled or not: what a
  // click does (test::ClickOn), given the state the click leaves a box in.
  // A box given the state it already has is not toggled.
  for (const C& state : ReachableStates([](const C&, int) {})) {
    for (std::size_t field = 0; field < kChoiceControlFields.size(); ++field) {
      const Member m = kChoiceControlFields[field].flag;
      const bool box = PackBoxOf(m).has_value();
      C clicked = state;
      ClickChoice(clicked, m, box ? !(state.*m).checked : true);
      EXPECT_EQ(clicked, test::ClickOn(state, field).settled)
          << kChoiceControlFields[field].name << " in state " << Key(state);
      if (!box) continue;
      C kept = state;
      ClickChoice(kept, m, (state.*m).checked);
      EXPECT_EQ(kept, state) << kChoiceControlFields[field].name << " in state " << Key(state);
    }
  }
}

}  // namespace
}  // namespace quote
