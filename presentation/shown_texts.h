// The texts both front ends show, the window and the web page alike: its
// title, the result's hint and out-of-date line, copying and the printed
// page, the edition comparison, and the message of a failure that carries
// none. The choice controls' captions are the window's (window_texts.h);
// the quotation's own labels and notes are the price book's (quote/); what
// only one front end shows is its own (ui/desktop_texts.h, page_texts.h).
#pragma once

#include <string_view>

#include "quote/quotation.h"

namespace quote {

// The window's title, and the web page's.
inline constexpr std::u16string_view kWindowTitle = u"QV8 購入シミュレーション v1.11";

// Shown when a calculation fails with something that is not a standard
// exception and so carries no message of its own (both front ends).
inline constexpr std::u16string_view kUnknownErrorText = u"予期しないエラーが発生しました。";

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

// The texts of copying and printing.
inline constexpr std::u16string_view kCopyQuotationText = u"見積をコピー";
// The printed page.
inline constexpr std::u16string_view kPageTitle = u"QV8 購入シミュレーション結果";
inline constexpr std::u16string_view kItemsHeading = u"購入製品";
inline constexpr std::u16string_view kNotesHeading = u"注意事項";
inline constexpr std::u16string_view kItemColumnHeading = u"品目";
inline constexpr std::u16string_view kAmountColumnHeading = u"金額（税抜）";
inline constexpr std::u16string_view kSimulationStatement =
    u"この結果は購入シミュレーションによる試算であり、ベリントスの見積書ではありません。"
    u"正確な価格はベリントスにお問い合わせください。";
inline constexpr std::u16string_view kCalculatedAtLabel = u"計算日時";
inline constexpr std::u16string_view kChoicesHeading = u"選択内容";
inline constexpr std::u16string_view kNoChoiceText = u"なし";

// The edition comparison.
inline constexpr std::u16string_view kEditionComparisonTitle = u"エディション比較";
// A label of the quotation's total or renewal line without its lead-in
// blank and its colon: the words the comparison heads its amounts with.
constexpr std::u16string_view LabelWords(std::u16string_view label) {
  while (!label.empty() && label.front() == u'\u3000') label.remove_prefix(1);
  while (!label.empty() && (label.back() == u' ' || label.back() == u':')) label.remove_suffix(1);
  return label;
}
inline constexpr std::u16string_view kComparisonTotalHeading = LabelWords(kTotalLabel);
inline constexpr std::u16string_view kComparisonRenewalHeading = LabelWords(kRenewalLabel);
static_assert(kComparisonTotalHeading == u"合計金額" && kComparisonRenewalHeading == u"次回更新額 (暫定)");
// After the edition and the subscription of the current selection.
inline constexpr std::u16string_view kComparisonCurrentMark = u"（選択中）";
// A cell the option rules do not let the user choose.
inline constexpr std::u16string_view kComparisonNotAvailable = u"選択できません";
// The notes under the table: %1 an edition, %2 the packs counted in it.
inline constexpr std::u16string_view kComparisonPacksNote = u"※ %1 の金額には %2 を含みます。";
// %1 an edition, %2 the rules' reason.
inline constexpr std::u16string_view kComparisonEditionRefusedNote = u"※ %1 は選択できません（%2）。";
// %1 an edition, %2 the refused subscription choice, %3 the rules' reason.
inline constexpr std::u16string_view kComparisonChoiceRefusedNote = u"※ %1 で「%2」は選択できません（%3）。";
// Between the captions of several packs.
inline constexpr std::u16string_view kComparisonListSeparator = u"、";
// Beside an amount: its difference from the current quotation's, %1 the
// amount signed (kComparisonPlus, kComparisonMinus, or kComparisonNoChange
// for none) and grouped as the amounts are.
inline constexpr std::u16string_view kComparisonDifference = u"差額 %1";
inline constexpr char16_t kComparisonPlus = u'+';
inline constexpr char16_t kComparisonMinus = u'\u2212';
inline constexpr char16_t kComparisonNoChange = u'\u00B1';
// Beside the current quotation's own amounts, instead of a difference.
inline constexpr std::u16string_view kComparisonCurrentCell = u"選択中";
// A cell of the copied table: %1 the amount, %2 what stands beside it.
inline constexpr std::u16string_view kComparisonCopiedCell = u"%1（%2）";
// What chooses a cell, as its button is named: %1 the edition, %2 the
// subscription choice.
inline constexpr std::u16string_view kComparisonChooseName = u"%1・%2 を選ぶ";
// The short caption of a cell's button where the cell names its choice.
inline constexpr std::u16string_view kComparisonChooseCaption = u"選ぶ";

}  // namespace quote
