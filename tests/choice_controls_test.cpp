/*
 * Checks that a PurchaseSelection, the ChoiceControls that show it and the two bit masks sent as
 * ChoiceMasks all carry the same choices. Selections go out through CheckedControls and come back
 * through ReadSelection, while ToMasks and FromMasks are run in both directions. The tables
 * kChoiceControlFields and kChoiceControlGroups tie these together: a control's index in the first
 * is also its bit in the masks, and each group is a run of those indices.
 */
#include "quote/choice_controls.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "quote/option_rules.h"
#include "presentation/window_texts.h"

namespace quote {
namespace {

using C = ChoiceControls;

std::string Name(ChoiceMember member) { return std::string(kChoiceControlFields[FieldIndex(member)].name); }

// Which control stands for which value of the selection: a control for the
// wrong value would price another choice than the one shown.
TEST(ChoiceControlsTest, EachValueChecksItsOwnControl) {
  // Supplies the fields a case does not vary; those left off the end of a row take their member
  // defaults.
  const PurchaseSelection base{};
  const struct {
    PurchaseSelection selection;
    ChoiceMember control;
  } cases[] = {
      {{ProductKind::Vantrel, Sku::Corvalo}, &C::rbVantrel},
      {{ProductKind::Korvane, Sku::Corvalo}, &C::rbKorvane},
      {{ProductKind::Lumetra, Sku::Corvalo}, &C::rbLumetra},
      {{base.product, Sku::Fennix}, &C::rbFennix},
      {{base.product, Sku::Maristan}, &C::rbMaristan},
      {{base.product, Sku::Quelloro}, &C::rbQuelloro},
      {{base.product, Sku::Zentavo}, &C::rbZentavo},
      {{base.product, base.sku, UserCategory::FlorentaBuyer}, &C::rbFlorenta},
      {{base.product, base.sku, UserCategory::QV7ToQV3}, &C::rbQV7},
      {{base.product, base.sku, UserCategory::QV2OrEarlier}, &C::rbQV2},
      {{base.product, base.sku, UserCategory::NewUser}, &C::rbNewUser},
      {{base.product, base.sku, base.category, true}, &C::rbWithSubScription},
      {{base.product, base.sku, base.category, false}, &C::rbWithoutSubScription},
      {{base.product, base.sku, base.category, true, AddOnChoice::Upgrade}, &C::chbAerolisUpg},
      {{base.product, base.sku, base.category, true, AddOnChoice::New}, &C::chbAerolisNew},
      {{base.product, base.sku, base.category, true, AddOnChoice::None, AddOnChoice::Upgrade}, &C::chbDravonUpg},
      {{base.product, base.sku, base.category, true, AddOnChoice::None, AddOnChoice::New}, &C::chbDravonNew},
  };
  for (const auto& c : cases) {
    const ChoiceControls checked = CheckedControls(c.selection);
    EXPECT_TRUE((checked.*c.control).checked) << Name(c.control);
    // Reading back catches a control that is checked alongside a wrong one, which the single flag
    // above would not show.
    EXPECT_EQ(ReadSelection(checked), c.selection) << Name(c.control);
    // The control's bit in the page's masks.
    EXPECT_NE(ToMasks(checked).checked & (1u << FieldIndex(c.control)), 0u) << Name(c.control);
  }
}

// This includes selections the option rules refuse, such as Vantrel with Fennix, because
// CheckedControls does not apply the rules.
TEST(ChoiceControlsTest, EverySelectionReadsBackFromItsControls) {
  for (const PurchaseSelection& s : AllSelections()) {
    const ChoiceControls checked = CheckedControls(s);
    EXPECT_EQ(ReadSelection(checked), s);
    // One button of each radio group, a box per chosen pack, all enabled.
    const ChoiceMasks masks = ToMasks(checked);
    const int packs = (s.aerolis != AddOnChoice::None) + (s.dravon != AddOnChoice::None);
    // The 4 stands for one button in each radio group: with both packs chosen 6 bits are set, with
    // none 4.
    EXPECT_EQ(std::popcount(masks.checked), 4 + packs);
    EXPECT_EQ(masks.enabled, kAllChoiceControls);
    for (const ChoiceControlGroup& group : kChoiceControlGroups) {
      if (!group.radio) continue;
      // The shift binds tighter than the &, so the group's run moves down to bit 0 before it is
      // cut to its length; a group of 5 is cut with 31.
      EXPECT_EQ(std::popcount(masks.checked >> group.first & ((1u << group.count) - 1)), 1) << group.box;
    }

    // As a user leaves them: settled, and still this selection where the
    // price book covers it.
    ChoiceControls settled = SettledControls(s);
    // Zero passes means the rules find nothing left to change, so settling twice equals settling
    // once.
    EXPECT_EQ(ApplyOptionRules(settled), 0);
    if (KeepsInvariants(s)) {
      EXPECT_EQ(ReadSelection(settled), s);
      // Only the checked flags are compared, since the rules may disable controls that
      // CheckedControls leaves enabled.
      for (const ChoiceControlField& field : kChoiceControlFields)
        EXPECT_EQ((settled.*field.flag).checked, (checked.*field.flag).checked) << field.name;
    }
  }
}

TEST(ChoiceControlsTest, GroupsCoverEveryControlOnceAndCheckRadioStaysInside) {
  std::size_t covered = 0;
  for (const ChoiceControlGroup& group : kChoiceControlGroups) {
    EXPECT_FALSE(CaptionOf(group.box).empty()) << group.box;
    covered += group.count;
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      const ChoiceMember member = kChoiceControlFields[i].flag;
      // Compares addresses, so GroupOf must return the table's own entry. It also exposes
      // overlapping groups, which the sum of counts alone could miss if a gap made up for them.
      EXPECT_EQ(GroupOf(member), &group) << kChoiceControlFields[i].name;
      EXPECT_EQ(group.radio, kChoiceControlFields[i].name.starts_with("rb")) << kChoiceControlFields[i].name;
      if (!group.radio) continue;
      // A click on a radio button checks it and unchecks exactly the rest of
      // its group.
      ChoiceControls all;
      // Starting with everything checked, which no user can reach, makes each button that
      // CheckRadio clears or spares visible.
      for (const ChoiceControlField& field : kChoiceControlFields) all.*field.flag = {true, true};
      CheckRadio(all, member);
      for (std::size_t j = 0; j < kChoiceControlCount; ++j)
        EXPECT_EQ((all.*kChoiceControlFields[j].flag).checked, !group.Holds(j) || j == i)
            << kChoiceControlFields[i].name << " then " << kChoiceControlFields[j].name;
    }
  }
  EXPECT_EQ(covered, kChoiceControlCount);
}

TEST(ChoiceControlsTest, MasksCarryBothFlagsOfEveryControl) {
  ChoiceControls c = kInitialChoiceControls;
  c.rbFennix.enabled = false;
  // Checked yet disabled, so the two flags must travel separately.
  c.chbDravonNew = {true, false};
  const ChoiceMasks masks = ToMasks(c);
  EXPECT_EQ(FromMasks(masks), c);
  EXPECT_EQ(masks.enabled, kAllChoiceControls & ~(1u << FieldIndex(&C::rbFennix)) &
                               ~(1u << FieldIndex(&C::chbDravonNew)));
  // Bits past the last control are ignored.
  EXPECT_EQ(FromMasks({masks.checked | ~kAllChoiceControls, masks.enabled | ~kAllChoiceControls}), c);
  // Enabled is the complement of checked, so swapped masks would fail; the alternating patterns
  // also reveal a flag taken from a neighbouring bit.
  for (const std::uint32_t bits : {0u, kAllChoiceControls, 0x2AAAAu, 0x15555u})
    EXPECT_EQ(ToMasks(FromMasks({bits, ~bits & kAllChoiceControls})), (ChoiceMasks{bits, ~bits & kAllChoiceControls}));
}

}  // namespace
}  // namespace quote
