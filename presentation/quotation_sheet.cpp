/*
 * Builds strings from a finished quotation along two paths that share no state. For plain text,
 * the item lines and the notes are each joined into a box's text, and CopyText puts the two
 * together. For HTML, each items row is split into cells, escaped, wrapped as a table row and
 * gathered by CopyHtmlBody, which CopyHtml closes into a full document. Escaping happens once,
 * where a row or note enters the HTML, so the steps after it append their input as it is.
 */
#include "presentation/quotation_sheet.h"

#include <string>

#include "quote/choice_controls.h"
#include "presentation/window_texts.h"

namespace quote {
namespace {

// The lines of a box joined with line feeds, no line feed at the end.
std::u16string Joined(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The feed goes before every line but the first, so an empty list gives an empty text and an
    // empty line still keeps its place.
    if (i != 0) text.push_back(u'\n');
    text.append(lines[i]);
  }
  return text;
}

// A field of the time zero-padded to `width` digits.
void AppendPadded(std::u16string& out, int value, std::size_t width) {
  const std::string digits = std::to_string(value);
  // Both sizes are unsigned, so the comparison must come first: a value longer than the width
  // would otherwise wrap round to a huge count. With width 2, 6 becomes "06" and 12 stays as it
  // is.
  out.append(width > digits.size() ? width - digits.size() : 0, u'0');
  out.append(digits.begin(), digits.end());
}

}  // namespace

// The numbers are written as given, so the month must already count from 1.
std::u16string CalculatedAtText(int year, int month, int day, int hour, int minute) {
  std::u16string text;
  AppendPadded(text, year, 4);
  text.push_back(u'/');
  AppendPadded(text, month, 2);
  text.push_back(u'/');
  AppendPadded(text, day, 2);
  text.push_back(u' ');
  AppendPadded(text, hour, 2);
  text.push_back(u':');
  AppendPadded(text, minute, 2);
  return text;
}

std::u16string ItemsBoxText(const Quotation& quotation, std::u16string_view groupSeparator) {
  return Joined(ItemLines(quotation, groupSeparator, kYenMark));
}

std::u16string NotesBoxText(const Quotation& quotation) { return Joined(quotation.notes); }

TableCells TableCellsOf(const ItemsRow& row, std::u16string_view groupSeparator) {
  const std::size_t end = row.label.find_last_not_of(u' ');
  // A label of blanks alone finds no last character and becomes empty; "Vantrel QV8 " has its last
  // at index 10 and keeps 11 characters. The label stays a view, so the text behind the row must
  // outlive the cells.
  return {row.label.substr(0, end == std::u16string_view::npos ? 0 : end + 1),
          row.amount ? FormatAmount(*row.amount, groupSeparator, kYenMark) : std::u16string()};
}

std::vector<ChoiceGroup> DescribeChoices(const PurchaseSelection& s) {
  const ChoiceControls checked = CheckedControls(s);
  std::vector<ChoiceGroup> groups;
  groups.reserve(kChoiceControlGroups.size());
  for (const ChoiceControlGroup& group : kChoiceControlGroups) {
    // The group is added before its boxes are looked at, so one with nothing checked still
    // appears.
    ChoiceGroup& described = groups.emplace_back(ChoiceGroup{CaptionOf(group.box), {}});
    for (std::size_t i = group.first; i < group.first + group.count; ++i) {
      // One index serves both the flag and the caption: 4 is rbCorvalo and "Corvalo".
      if ((checked.*kChoiceControlFields[i].flag).checked) described.checked.push_back(FieldCaption(i));
    }
  }
  return groups;
}

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char16_t c : text) {
    switch (c) {
      // Each character is read once from the input, so the ampersand of an added "&lt;" is not
      // escaped again.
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

std::u16string HtmlNoteParagraphs(const std::vector<std::u16string>& notes) {
  std::u16string html;
  for (const auto& note : notes)
    html.append(u"<p style=\"").append(kKeepBlanks).append(u"\">").append(EscapeHtml(note)).append(u"</p>\n");
  return html;
}

std::u16string HtmlCell(std::u16string_view html, std::u16string_view style, bool rightAligned,
                        std::u16string_view tag) {
  std::u16string cell = u"<";
  cell.append(tag);
  cell.append(rightAligned ? u" align=\"right\"" : u" align=\"left\"");
  cell.append(u" style=\"").append(kKeepBlanks);
  cell.append(rightAligned ? u"; text-align: right" : u"; text-align: left");
  // The caller's CSS comes last, so it can override the declarations above. It is appended
  // unescaped and must not contain a double quote.
  if (!style.empty()) cell.append(u"; ").append(style);
  cell.append(u"\">").append(html).append(u"</").append(tag).append(u">");
  return cell;
}

std::u16string HtmlItemsRow(const ItemsRow& row, std::u16string_view groupSeparator, std::u16string_view rowStyle,
                            std::u16string_view cellStyle) {
  const TableCells cells = TableCellsOf(row, groupSeparator);
  std::u16string html = u"<tr";
  if (!rowStyle.empty()) html.append(u" style=\"").append(rowStyle).append(u"\"");
  html.append(u">");
  html.append(HtmlCell(EscapeHtml(cells.label), cellStyle));
  html.append(HtmlCell(EscapeHtml(cells.amount), cellStyle, true));
  html.append(u"</tr>\n");
  return html;
}

std::u16string CopyText(const Quotation& quotation, std::u16string_view groupSeparator) {
  // The items end without a line feed, so the first feed ends their last line and the second makes
  // the blank one.
  return ItemsBoxText(quotation, groupSeparator) + u"\n\n" + NotesBoxText(quotation);
}

std::u16string CopyHtmlBody(const Quotation& quotation, std::u16string_view groupSeparator) {
  std::u16string html(u"<table>\n");
  for (const ItemsRow& row : ItemsRows(quotation)) html.append(HtmlItemsRow(row, groupSeparator));
  html.append(u"</table>\n");
  html.append(HtmlNoteParagraphs(quotation.notes));
  return html;
}

std::u16string CopyHtml(const Quotation& quotation, std::u16string_view groupSeparator) {
  std::u16string html(kHtmlHead);
  // kHtmlHead leaves the head open, so it is closed here.
  html.append(u"</head><body>\n");
  html.append(CopyHtmlBody(quotation, groupSeparator));
  html.append(u"</body></html>\n");
  return html;
}

}  // namespace quote
