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
  for (const auto& [name, caption] : kControlCaptions)
    if (name == control) return caption;
  throw std::logic_error("no caption for a control of the window");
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

void AppendTableRow(std::u16string& html, std::u16string_view first, std::u16string_view second,
                    bool secondRightAligned) {
  html.append(u"<tr><td>").append(first).append(u"</td>");
  html.append(secondRightAligned ? u"<td align=\"right\" style=\"text-align: right\">" : u"<td>");
  html.append(second).append(u"</td></tr>\n");
}

std::u16string ItemsTable(const std::vector<std::u16string>& items, std::u16string_view tableAttributes) {
  std::u16string html = u"<table";
  html.append(tableAttributes).append(u">\n");
  for (const auto& line : items) {
    const ItemCells cells = SplitItemLine(line);
    AppendTableRow(html, EscapeHtml(cells.label), EscapeHtml(cells.amount), true);
  }
  html.append(u"</table>\n");
  return html;
}

std::u16string NoteParagraphs(const std::vector<std::u16string>& notes) {
  std::u16string html;
  for (const auto& note : notes) html.append(u"<p>").append(EscapeHtml(ShownLine(note))).append(u"</p>\n");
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
  html.append(ItemsTable(quotation.items, u""));
  html.append(NoteParagraphs(quotation.notes));
  html.append(u"</body></html>\n");
  return html;
}

std::u16string PageHtml(const QuotationSheet& sheet) {
  std::u16string html(kHtmlHead);
  html.append(u"<title>").append(EscapeHtml(kPageTitle)).append(u"</title></head><body>\n");
  html.append(u"<h1>").append(EscapeHtml(kPageTitle)).append(u"</h1>\n");
  html.append(u"<p>").append(EscapeHtml(sheet.program)).append(u"<br>");
  html.append(EscapeHtml(kCalculatedAtLabel)).append(u": ").append(EscapeHtml(sheet.calculatedAt)).append(u"</p>\n");

  html.append(u"<h2>").append(EscapeHtml(kChoicesHeading)).append(u"</h2>\n");
  html.append(u"<table cellpadding=\"4\">\n");
  for (const ChoiceGroup& group : DescribeChoices(sheet.selection)) {
    std::u16string checked;
    for (const std::u16string_view caption : group.checked) {
      if (!checked.empty()) checked.append(u"<br>");
      checked.append(EscapeHtml(caption));
    }
    AppendTableRow(html, EscapeHtml(group.group), checked.empty() ? EscapeHtml(kNoChoiceText) : checked, false);
  }
  html.append(u"</table>\n");

  html.append(u"<h2>").append(EscapeHtml(Caption("Label1"))).append(u"</h2>\n");
  html.append(ItemsTable(sheet.quotation.items, u" width=\"100%\" cellpadding=\"2\""));
  html.append(u"<h2>").append(EscapeHtml(Caption("Label2"))).append(u"</h2>\n");
  html.append(NoteParagraphs(sheet.quotation.notes));
  html.append(u"</body></html>\n");
  return html;
}

}  // namespace quote
