// The choices as the query of a web address, in short keys a person can read
// and edit, e.g. "user=qv7&product=korvane&edition=corvalo&sub=1&dravon=new".
// Reading one goes through the option rules, so an address never shows a
// combination the controls could not reach; a parameter that cannot be
// taken is dropped, and said.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quote/option_rules.h"

namespace quote {

// One key of the query: a radio group of the window, or an add-on pack,
// whose controls are kChoiceControlFields[first ...], each with its value
// in the catalogue.
struct AddressKey {
  std::string_view name;
  std::string_view groupBox;  // the window's group box of its controls
  bool pack;                  // two check boxes, at most one checked; written only when one is
  std::size_t first;
  std::size_t count;

  constexpr std::string_view Value(std::size_t v) const { return kChoiceCatalogue[first + v].addressValue; }
};

// The groups in the order their keys are written.
inline constexpr std::array<ChoiceControlGroup, 5> kAddressGroups = {
    kCategoryGroup, kProductGroup, kSkuGroup, kSubscriptionGroup, kPackGroup};

// Each run of a group's controls with one key, in the order they are
// written: user, product, edition, sub, aerolis, dravon.
inline constexpr std::size_t kAddressKeyCount = [] {
  std::size_t n = 0;
  for (std::size_t i = 0; i < kChoiceControlCount; ++i)
    if (i == 0 || kChoiceCatalogue[i].addressKey != kChoiceCatalogue[i - 1].addressKey) ++n;
  return n;
}();

inline constexpr std::array<AddressKey, kAddressKeyCount> kAddressKeys = [] {
  std::array<AddressKey, kAddressKeyCount> keys{};
  std::size_t n = 0;
  for (const ChoiceControlGroup& group : kAddressGroups) {
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      const std::string_view name = kChoiceCatalogue[i].addressKey;
      if (i != group.first && name == kChoiceCatalogue[i - 1].addressKey) {
        ++keys[n - 1].count;
      } else {
        keys[n++] = {name, group.box, !group.radio, i, 1};
      }
    }
  }
  return keys;
}();

// Every control has one value under one key, and no key stands twice.
static_assert([] {
  std::size_t covered = 0;
  for (std::size_t k = 0; k < kAddressKeys.size(); ++k) {
    covered += kAddressKeys[k].count;
    for (std::size_t j = 0; j < k; ++j)
      if (kAddressKeys[j].name == kAddressKeys[k].name) return false;
  }
  return covered == kChoiceControlCount;
}());

// The query for the checked controls, without the "?": every radio group's
// checked button, and each pack that has a checked box.
std::string WriteAddressQuery(const ChoiceControls& controls);

enum class DropCause { UnknownKey, UnknownValue, Repeated, Overruled };

struct DroppedParameter {
  std::u16string text;         // the parameter as given, shortened; a repeated key alone
  DropCause cause;
  std::u16string_view reason;  // Overruled: why the rules refuse it
};

struct AddressReading {
  ChoiceControls controls;  // settled by the option rules
  // The first kShownDrops of what was dropped: what cannot be read in the
  // order of the query, then what the rules overrule. `droppedCount`
  // counts them all.
  std::vector<DroppedParameter> dropped;
  std::size_t droppedCount = 0;
};

inline constexpr std::size_t kShownDrops = 5;
// Longer parameters are shortened to this many characters and "…".
inline constexpr std::size_t kShownParameterLength = 40;

// The controls a query stands for, from the window's initial ones: names and
// values are decoded as the browser's URLSearchParams decodes them ("+", %XX),
// keys are matched without regard to case, empty parameters are skipped. The
// radio groups are set and settled by the option rules before the packs, so
// that a pack is judged by the settled edition. Dropped: a key that is not
// one of kAddressKeys, a value that is not one of its key's, every
// occurrence of a key given more than once, and what the option rules then
// refuse (the rules decide; the key they overrule is dropped, with the
// reason of its greyed control). A dropped parameter is shown as given, bytes
// outside printable ASCII as %XX. A leading "?" is allowed.
AddressReading ReadAddressQuery(std::string_view query);

// What was dropped, as one line for a status bar; empty when nothing was.
inline constexpr std::u16string_view kDroppedText = u"アドレスの指定のうち、使えないものを除きました: %1";
inline constexpr std::u16string_view kDroppedItemText = u"「%1」（%2）";
inline constexpr std::u16string_view kDroppedMoreText = u"ほか %1 件";
inline constexpr std::u16string_view kUnknownKeyCause = u"不明な項目";
inline constexpr std::u16string_view kUnknownValueCause = u"不明な値";
inline constexpr std::u16string_view kRepeatedKeyCause = u"2 回以上の指定";
std::u16string DroppedText(const AddressReading& reading);

}  // namespace quote
