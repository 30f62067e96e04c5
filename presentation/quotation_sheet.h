// One calculated result as the user takes it away: the text the two boxes
// show, the clipboard's plain text and HTML, the choices and the time of the
// printed page. All of them are written here from the engine's quotation and
// the window's captions, so the screen, the clipboard and the page cannot
// disagree. The page itself is drawn by each front end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quote/choice_controls.h"
#include "quote/quotation.h"
#include "quote/selection.h"
#include "presentation/shown_texts.h"
#include "presentation/window_texts.h"

namespace quote {

// Every choice control and every group box of them has a caption: checked as
// the program is compiled, so that looking one up never fails at run time.
constexpr bool EveryChoiceControlCaptioned() {
  for (const ChoiceControlField& field : kChoiceControlFields)
    if (CaptionOf(field.name).empty()) return false;
  for (const ChoiceControlGroup& group : kChoiceControlGroups)
    if (CaptionOf(group.box).empty()) return false;
  return true;
}
static_assert(EveryChoiceControlCaptioned());

// One calculation: what was chosen, what the engine built, how its amounts
// group, when, and by which program.
struct QuotationSheet {
  PurchaseSelection selection;
  Quotation quotation;
  std::u16string groupSeparator;  // between groups of three digits, as the front end's locale has it
  std::u16string calculatedAt;    // as CalculatedAtText writes it
  std::u16string program;         // name and version, e.g. u"BuyQV8 1.0.0.4": the page's footer
};

// The time of a calculation as both pages write it, each field zero-padded:
// u"2026/12/15 06:45".
std::u16string CalculatedAtText(int year, int month, int day, int hour, int minute);

// The items box's text as shown: its lines with the yen mark U+00A5, joined
// with line feeds and no line feed at the end.
std::u16string ItemsBoxText(const Quotation& quotation, std::u16string_view groupSeparator);
// The notes box's text: one note a line, the same way.
std::u16string NotesBoxText(const Quotation& quotation);

// A note as every form that lays notes out sets it: a note that opens with
// a mark and a blank, as every note does ("※ "), hangs, its wrapped lines
// starting under its text rather than under its mark. The mark is one
// character that is not a blank; a note without one is all text.
struct NoteParts {
  std::u16string_view mark;  // the mark and the blank after it, e.g. u"※ "; empty where the note does not hang
  std::u16string_view text;  // the rest of the note
};
NoteParts SplitNote(std::u16string_view note);

// A row of the items as a table shows it: the label without the blank that
// parts it from the amount, and the amount with the yen mark U+00A5 (both
// empty for the blank row).
struct TableCells {
  std::u16string_view label;
  std::u16string amount;
};
TableCells TableCellsOf(const ItemsRow& row, std::u16string_view groupSeparator);

// The captions of the checked controls, by group, in the window's order.
struct ChoiceGroup {
  std::u16string_view group;
  std::vector<std::u16string_view> checked;  // empty when no box of the group is checked
};
std::vector<ChoiceGroup> DescribeChoices(const PurchaseSelection& selection);

std::u16string EscapeHtml(std::u16string_view text);

// How every HTML text of the result starts; the title, if any, follows.
inline constexpr std::u16string_view kHtmlHead = u"<html><head><meta charset=\"utf-8\">";

// Every blank of a line is kept, as the boxes show it ("Quelloro  版"):
// HTML would otherwise fold a run of blanks into one.
inline constexpr std::u16string_view kKeepBlanks = u"white-space: pre-wrap";

// A table cell (`tag` td or th) of escaped HTML `html`, keeping its blanks,
// left- or right-aligned both for Qt's rich text and for a browser, with more
// CSS in `style`.
std::u16string HtmlCell(std::u16string_view html, std::u16string_view style = {}, bool rightAligned = false,
                        std::u16string_view tag = u"td");

// One paragraph per note, every blank kept.
std::u16string HtmlNoteParagraphs(const std::vector<std::u16string>& notes);

// One table row of the items: the label, and the amount right-aligned.
std::u16string HtmlItemsRow(const ItemsRow& row, std::u16string_view groupSeparator,
                            std::u16string_view rowStyle = {}, std::u16string_view cellStyle = {});

// The whole result for the clipboard: the items, a blank line, the notes.
std::u16string CopyText(const Quotation& quotation, std::u16string_view groupSeparator);

// The same as HTML: the items as a two-column table (label | amount,
// amounts right-aligned, one row per line of the items box), then the notes,
// one paragraph each. Every blank of every line is kept.
std::u16string CopyHtml(const Quotation& quotation, std::u16string_view groupSeparator);
// What CopyHtml holds between its body's tags, for a copy that adds more.
std::u16string CopyHtmlBody(const Quotation& quotation, std::u16string_view groupSeparator);

}  // namespace quote
