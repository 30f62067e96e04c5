/*
 * Turns results and rule changes into sentences for the user. RulesChangeText compares two
 * snapshots of the controls, index by index along kChoiceControlFields, and takes its reasons from
 * the settled one. FormatText puts the captions and reasons into the sentence patterns, and the
 * finished sentences are joined in one string.
 */
#include "presentation/choice_messages.h"

#include <algorithm>
#include <vector>

#include "presentation/window_texts.h"

namespace quote {
namespace {

// Controls that are not pack boxes are handled as radio buttons below.
bool IsPackBox(std::size_t field) { return PackBoxOf(kChoiceControlFields[field].flag).has_value(); }

// 「A」、「B」
std::u16string QuotedCaptions(const std::vector<std::size_t>& fields) {
  std::u16string out;
  for (const std::size_t field : fields) {
    if (!out.empty()) out.append(u"、");
    out.append(u"「").append(FieldCaption(field)).append(u"」");
  }
  return out;
}

}  // namespace

// One pass over the pattern, so a "%1" inside an argument is not replaced again. A "%" without a
// matching argument stays as written: with two arguments, "%3" comes out as "%3".
std::u16string FormatText(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  out.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char16_t next = at + 1 < pattern.size() ? pattern[at + 1] : u'\0';
    // The argument count stands for "no placeholder here", since it fails the range test below.
    const std::size_t index = next >= u'1' && next <= u'9' ? static_cast<std::size_t>(next - u'1') : arguments.size();
    if (pattern[at] == u'%' && index < arguments.size()) {
      out.append(arguments.begin()[index]);
      ++at;
    } else {
      out.push_back(pattern[at]);
    }
  }
  return out;
}

std::u16string CalculatedText(const Quotation& quotation, std::u16string_view groupSeparator) {
  return FormatText(kCalculatedText, {FormatAmount(quotation.total, groupSeparator, kYenMark)});
}

std::u16string RulesChangeText(const ChoiceControls& touched, const ChoiceControls& settled) {
  const ChoiceReasons reasons = DisabledReasons(settled);
  const auto before = [&](std::size_t i) { return touched.*kChoiceControlFields[i].flag; };
  const auto after = [&](std::size_t i) { return settled.*kChoiceControlFields[i].flag; };
  const std::size_t count = kChoiceControlFields.size();

  std::u16string out;
  std::vector<std::u16string_view> said;
  const auto say = [&](std::u16string_view pattern, std::u16string_view subject, std::u16string_view reason) {
    out.append(FormatText(pattern, {subject, reason}));
    said.push_back(reason);
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (before(i).checked && !after(i).checked && IsPackBox(i)) {
      // A box the rules clear while it stays enabled was cleared by its
      // pair.
      say(kRuleUncheckedText, FieldCaption(i), reasons[i].empty() ? kOnePackBoxReason : reasons[i]);
    } else if (!before(i).checked && after(i).checked && !IsPackBox(i)) {
      // A radio button the rules check stands for the one they had to
      // clear, which says why.
      for (std::size_t j = 0; j < count; ++j) {
        // A cleared button without a reason is passed over; when none has one, the move gets no
        // sentence.
        if (!IsPackBox(j) && before(j).checked && !after(j).checked && !reasons[j].empty()) {
          say(kRuleMovedText, FieldCaption(i), reasons[j]);
          break;
        }
      }
    }
  }
  // Newly disabled choices by reason, in the order of the controls; a reason
  // already given covers them.
  std::vector<std::pair<std::u16string_view, std::vector<std::size_t>>> disabled;
  std::vector<std::size_t> enabled;
  // Has to follow the loop above, which fills `said`; a control whose reason is in there is not
  // listed again.
  for (std::size_t i = 0; i < count; ++i) {
    if (before(i).enabled && !after(i).enabled &&
        std::find(said.begin(), said.end(), reasons[i]) == said.end()) {
      // A linear search keeps the reasons in the order they first occur, and controls with an
      // equal reason share one sentence.
      const auto group = std::find_if(disabled.begin(), disabled.end(),
                                      [&](const auto& entry) { return entry.first == reasons[i]; });
      if (group == disabled.end()) disabled.push_back({reasons[i], {i}});
      else group->second.push_back(i);
    }
    if (!before(i).enabled && after(i).enabled) enabled.push_back(i);
  }
  for (const auto& [reason, fields] : disabled) out.append(FormatText(kRuleDisabledText, {QuotedCaptions(fields), reason}));
  if (!enabled.empty()) out.append(FormatText(kRuleEnabledText, {QuotedCaptions(enabled)}));
  return out;
}

}  // namespace quote
