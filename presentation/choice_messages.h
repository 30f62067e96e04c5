// What the front ends say about the choices and the result besides the
// quotation itself: the empty result's hint, the line that marks a result as
// out of date, the sentence a screen reader hears after a calculation, and
// what the option rules changed that the user did not touch.
#pragma once

#include <string>
#include <string_view>

#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "quote/text_fill.h"

namespace quote {

// The empty items box, before the first calculation: %1 the calculate
// button's caption, %2 and %4 the copy and print commands, %3 and %5 their
// shortcuts. The window adds where its commands are found besides. Qt breaks
// Japanese text between any two characters, words included, so each line
// ends at a phrase of its own and is short enough for the window's box.
inline constexpr std::u16string_view kItemsHintText =
    u"「%1」を押すと、購入する品目と金額（税抜）がここに表示されます。\n\n"
    u"結果は「%2」（%3）でコピーでき、\n"
    u"「%4」（%5）で印刷や PDF ファイルへの保存ができます。";

// Over a result whose choices have changed since it was calculated: %1 the
// calculate button's caption.
inline constexpr std::u16string_view kStaleResultText = u"選択が変わりました。「%1」を押すと結果を更新します。";

// Said after a calculation: %1 the total as shown, e.g. "¥192,000".
inline constexpr std::u16string_view kCalculatedText = u"合計金額 %1（税抜）を計算しました。";

// What the rules did after a click, each with its reason: %1 a caption, or
// several in 「」, %2 the reason.
inline constexpr std::u16string_view kRuleUncheckedText = u"「%1」のチェックを外しました（%2）。";
inline constexpr std::u16string_view kRuleMovedText = u"「%1」に変えました（%2）。";
inline constexpr std::u16string_view kRuleDisabledText = u"%1は選べなくなりました（%2）。";
inline constexpr std::u16string_view kRuleEnabledText = u"%1を選べるようになりました。";
// Why checking one box of a pack clears the other.
inline constexpr std::u16string_view kOnePackBoxReason = u"パックごとにバージョンアップか新規のどちらか一つです";

// The sentence said after a calculation, with the total as the result shows
// it, grouped by `groupSeparator`.
std::u16string CalculatedText(const Quotation& quotation, std::u16string_view groupSeparator);

// What the rules changed between `touched` (the controls right after the
// user's click, before any rule) and `settled` (after the pair rule and the
// option rules), one sentence for each change and reason: boxes unchecked,
// radio buttons moved, choices disabled (unless a sentence before already
// gave their reason) and enabled. Empty when the rules changed nothing.
std::u16string RulesChangeText(const ChoiceControls& touched, const ChoiceControls& settled);

}  // namespace quote
