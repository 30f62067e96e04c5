// One calculated result as the user takes it away: the text the two boxes
// show, the clipboard's plain text and HTML, and the printed page. All of
// them are built here from the engine's quotation and the window's captions,
// so the screen, the clipboard and the page cannot disagree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quote/quotation.h"
#include "quote/selection.h"

namespace quote {

// The texts of copying and printing.
inline constexpr std::u16string_view kCopyQuotationText = u"見積をコピー";
// The web page's button, which prints at once; the desktop's menu entry
// opens a dialog and says so (ui/desktop_texts.h).
inline constexpr std::u16string_view kPrintButtonText = u"印刷";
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
// How both pages write the time of the calculation: a QDateTime pattern,
// which the web page fills in field by field.
inline constexpr std::u16string_view kCalculatedAtFormat = u"yyyy/MM/dd HH:mm";
inline constexpr std::u16string_view kChoicesHeading = u"選択内容";
inline constexpr std::u16string_view kNoChoiceText = u"なし";

// One calculation: what was chosen, what the engine built, when, and by
// which program.
struct QuotationSheet {
  PurchaseSelection selection;
  Quotation quotation;
  std::u16string calculatedAt;  // as the front end writes a date and time
  std::u16string program;       // name and version, e.g. u"BuyQV8 1.0.0.4": the page's footer
};

// A line as the window shows it: the engine writes the yen mark as U+005C,
// which no font here draws as the yen mark, so it becomes U+00A5.
std::u16string ShownLine(std::u16string_view engineLine);

// The lines as shown, joined with line feeds and no line feed at the end:
// the text of a box.
std::u16string ShownText(const std::vector<std::u16string>& engineLines);

// An item line as shown, split at its tab into the label (without the blanks
// before the tab) and the amount. A line without a tab is all label.
struct ItemCells {
  std::u16string label;
  std::u16string amount;
};
ItemCells SplitItemLine(std::u16string_view engineLine);

// The captions of the checked controls, by group, in the window's order.
struct ChoiceGroup {
  std::u16string_view group;
  std::vector<std::u16string_view> checked;  // empty when no box of the group is checked
};
std::vector<ChoiceGroup> DescribeChoices(const PurchaseSelection& selection);

std::u16string EscapeHtml(std::u16string_view text);

// The whole result for the clipboard: the items, a blank line, the notes.
std::u16string CopyText(const Quotation& quotation);

// The same as HTML: the items as a two-column table (label | amount,
// amounts right-aligned, one row per item line), then the notes, one
// paragraph each. Every blank of every line is kept.
std::u16string CopyHtml(const Quotation& quotation);

// The printed page: the time of the calculation at the top right, the title,
// the choices, the items table under column headings with the total
// emphasised, the notes with their marks hanging, and the statement that this
// is a simulation. The footer (`program`) belongs at the bottom of the paper,
// which only the front end knows, so it draws it there.
std::u16string PageHtml(const QuotationSheet& sheet);

}  // namespace quote
