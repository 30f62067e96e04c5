#include "quote/quotation_sheet.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "quote/option_rules.h"
#include "quote/window_texts.h"

namespace quote {
namespace {

// The caption of a control of the window, by its object name.
std::u16string_view Caption(std::string_view control) {
  const std::u16string_view caption = CaptionOf(control);
  if (caption.empty()) throw std::logic_error("no caption for a control of the window");
  return caption;
}

// The caption of the control at `index` in a group of the window's choice
// controls that starts at `first` in kChoiceControlFields, whose groups run
// in the order of the selection's enum values.
std::u16string_view GroupCaption(std::size_t first, std::size_t index) {
  return Caption(kChoiceControlFields[first + index].name);
}
constexpr std::size_t kFirstProduct = 0;
constexpr std::size_t kFirstSku = kFirstProduct + kProductCount;
constexpr std::size_t kFirstCategory = kFirstSku + kSkuCount;
constexpr std::size_t kFirstSubscription = kFirstCategory + kUserCategoryCount;
constexpr std::size_t kFirstPack = kFirstSubscription + 2;  // upgrade, new for each pack
static_assert(kFirstPack + 4 == kChoiceControlFields.size());

// Every blank of a line is kept, as the boxes show it ("Quelloro  版"):
// HTML would otherwise fold a run of blanks into one.
constexpr std::u16string_view kKeepBlanks = u"white-space: pre-wrap";

std::u16string Cell(std::u16string_view text, std::u16string_view style = {}, bool rightAligned = false,
                    std::u16string_view tag = u"td") {
  std::u16string html = u"<";
  html.append(tag);
  html.append(rightAligned ? u" align=\"right\"" : u" align=\"left\"");
  html.append(u" style=\"").append(kKeepBlanks);
  html.append(rightAligned ? u"; text-align: right" : u"; text-align: left");
  if (!style.empty()) html.append(u"; ").append(style);
  html.append(u"\">").append(text).append(u"</").append(tag).append(u">");
  return html;
}

// One row per item line: the label, and the amount right-aligned.
std::u16string ItemRow(std::u16string_view engineLine, std::u16string_view rowStyle = {},
                       std::u16string_view cellStyle = {}) {
  const ItemCells cells = SplitItemLine(engineLine);
  std::u16string html = u"<tr";
  if (!rowStyle.empty()) html.append(u" style=\"").append(rowStyle).append(u"\"");
  html.append(u">");
  html.append(Cell(EscapeHtml(cells.label), cellStyle));
  html.append(Cell(EscapeHtml(cells.amount), cellStyle, true));
  html.append(u"</tr>\n");
  return html;
}

constexpr std::u16string_view kRule = u"border-top: 1.5px solid #000000";
constexpr std::u16string_view kThinRule = u"border-bottom: 1px solid #000000";

// The page's items table: column headings, the priced items, and after the
// blank line the total (bold, with a rule above it) and the renewal estimate.
std::u16string PageItemsTable(const std::vector<std::u16string>& items) {
  std::u16string html =
      u"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse\">\n<tr>";
  html.append(Cell(EscapeHtml(kItemColumnHeading), kThinRule, false, u"th"));
  html.append(Cell(EscapeHtml(kAmountColumnHeading), kThinRule, true, u"th"));
  html.append(u"</tr>\n");
  bool afterBlank = false, totalDone = false;
  for (const auto& line : items) {
    if (afterBlank && !totalDone) {
      html.append(ItemRow(line, u"font-weight: bold", kRule));
      totalDone = true;
    } else {
      html.append(ItemRow(line));
    }
    if (line.empty()) afterBlank = true;
  }
  html.append(u"</table>\n");
  return html;
}

// Wrapped lines apart, also in a font whose line height is its em.
constexpr std::u16string_view kLineSpacing = u"line-height: 125%";

// A note whose mark is followed by a blank ("※ ...") hangs: the mark in a
// cell of its own, so that wrapped lines start under the text, not under the
// mark. Qt's rich text draws no negative text-indent, a table it does.
std::u16string PageNotesTable(const std::vector<std::u16string>& notes) {
  std::u16string html = u"<table cellspacing=\"0\" cellpadding=\"1\">\n";
  for (const auto& note : notes) {
    const std::u16string shown = ShownLine(note);
    const std::size_t blank = shown.find(u' ');
    html.append(u"<tr>");
    if (blank == 1 || (blank == 2 && shown[0] >= 0xD800 && shown[0] < 0xDC00)) {
      html.append(Cell(EscapeHtml(std::u16string_view(shown).substr(0, blank + 1)), kLineSpacing));
      html.append(Cell(EscapeHtml(std::u16string_view(shown).substr(blank + 1)), kLineSpacing));
    } else {
      html.append(u"<td colspan=\"2\" style=\"").append(kKeepBlanks).append(u"; ").append(kLineSpacing).append(u"\">");
      html.append(EscapeHtml(shown)).append(u"</td>");
    }
    html.append(u"</tr>\n");
  }
  html.append(u"</table>\n");
  return html;
}

std::u16string NoteParagraphs(const std::vector<std::u16string>& notes) {
  std::u16string html;
  for (const auto& note : notes)
    html.append(u"<p style=\"").append(kKeepBlanks).append(u"\">").append(EscapeHtml(ShownLine(note))).append(u"</p>\n");
  return html;
}

constexpr std::u16string_view kHtmlHead = u"<html><head><meta charset=\"utf-8\">";

}  // namespace

std::u16string ShownLine(std::u16string_view engineLine) {
  std::u16string shown(engineLine);
  for (char16_t& c : shown)
    if (c == u'\\') c = u'\u00A5';
  return shown;
}

std::u16string ShownText(const std::vector<std::u16string>& engineLines) {
  std::u16string text;
  for (std::size_t i = 0; i < engineLines.size(); ++i) {
    if (i != 0) text.push_back(u'\n');
    text.append(ShownLine(engineLines[i]));
  }
  return text;
}

ItemCells SplitItemLine(std::u16string_view engineLine) {
  const std::u16string shown = ShownLine(engineLine);
  const std::size_t tab = shown.find(u'\t');
  if (tab == std::u16string::npos) return {shown, {}};
  std::u16string label = shown.substr(0, tab);
  while (!label.empty() && label.back() == u' ') label.pop_back();
  return {std::move(label), shown.substr(tab + 1)};
}

std::vector<ChoiceGroup> DescribeChoices(const PurchaseSelection& s) {
  std::vector<std::u16string_view> packs;
  for (const auto& [pack, choice] : {std::pair{std::size_t{0}, s.aerolis}, std::pair{std::size_t{1}, s.dravon}}) {
    const std::size_t box = TableIndex(choice, kAddOnChoiceCount);  // Upgrade 1, New 2, None 0: no box
    if (box != 0) packs.push_back(GroupCaption(kFirstPack, 2 * pack + box - 1));
  }
  return {
      {Caption("GroupBox3"), {GroupCaption(kFirstCategory, TableIndex(s.category, kUserCategoryCount))}},
      {Caption("GroupBox5"), {GroupCaption(kFirstProduct, TableIndex(s.product, kProductCount))}},
      {Caption("GroupBox1"), {GroupCaption(kFirstSku, TableIndex(s.sku, kSkuCount))}},
      {Caption("gbAddon"), std::move(packs)},
      {Caption("GroupBox4"), {GroupCaption(kFirstSubscription, s.withSubscription ? 0 : 1)}},
  };
}

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      case u'&': out.append(u"&amp;"); break;
      case u'<': out.append(u"&lt;"); break;
      case u'>': out.append(u"&gt;"); break;
      case u'"': out.append(u"&quot;"); break;
      case u'\'': out.append(u"&#39;"); break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::u16string CopyText(const Quotation& quotation) {
  return ShownText(quotation.items) + u"\n\n" + ShownText(quotation.notes);
}

std::u16string CopyHtml(const Quotation& quotation) {
  std::u16string html(kHtmlHead);
  html.append(u"</head><body>\n");
  html.append(u"<table>\n");
  for (const auto& line : quotation.items) html.append(ItemRow(line));
  html.append(u"</table>\n");
  html.append(NoteParagraphs(quotation.notes));
  html.append(u"</body></html>\n");
  return html;
}

std::u16string PageHtml(const QuotationSheet& sheet) {
  std::u16string html(kHtmlHead);
  html.append(u"<title>").append(EscapeHtml(kPageTitle)).append(u"</title></head><body>\n");
  html.append(u"<p align=\"right\" style=\"text-align: right\">").append(EscapeHtml(kCalculatedAtLabel)).append(u": ");
  html.append(EscapeHtml(sheet.calculatedAt)).append(u"</p>\n");
  html.append(u"<h1 align=\"center\" style=\"text-align: center\">").append(EscapeHtml(kPageTitle)).append(u"</h1>\n");

  html.append(u"<h3>").append(EscapeHtml(kChoicesHeading)).append(u"</h3>\n");
  html.append(u"<table cellspacing=\"0\" cellpadding=\"2\">\n");
  for (const ChoiceGroup& group : DescribeChoices(sheet.selection)) {
    std::u16string checked;
    for (const std::u16string_view caption : group.checked) {
      if (!checked.empty()) checked.append(u"<br>");
      checked.append(EscapeHtml(caption));
    }
    html.append(u"<tr>").append(Cell(EscapeHtml(group.group), u"padding-right: 16px"));
    html.append(Cell(checked.empty() ? EscapeHtml(kNoChoiceText) : checked)).append(u"</tr>\n");
  }
  html.append(u"</table>\n");

  html.append(u"<h3>").append(EscapeHtml(kItemsHeading)).append(u"</h3>\n");
  html.append(PageItemsTable(sheet.quotation.items));
  html.append(u"<h3>").append(EscapeHtml(kNotesHeading)).append(u"</h3>\n");
  html.append(PageNotesTable(sheet.quotation.notes));
  html.append(u"<p style=\"margin-top: 18px; ").append(kLineSpacing).append(u"\">");
  html.append(EscapeHtml(kSimulationStatement)).append(u"</p>\n");
  html.append(u"</body></html>\n");
  return html;
}

}  // namespace quote
