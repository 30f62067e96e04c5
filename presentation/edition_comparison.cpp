/*
 * Prices each edition with each subscription choice and writes the result as a table, as text and
 * as HTML. CompareEditions settles the selection, then replays two clicks per cell on a fresh copy
 * of the settled controls and prices only what the rules accept. ComparisonTableOf turns those
 * typed cells into captions, amounts and notes. Both copy forms are built from that table, so they
 * show the same texts as the front ends.
 */
#include "presentation/edition_comparison.h"

#include <algorithm>
#include <initializer_list>

#include "quote/option_rules.h"
#include "presentation/window_texts.h"

namespace quote {
namespace {

// Relies on the edition buttons standing in the order of the Sku values, the first at
// kSkuGroup.first.
std::size_t SkuField(Sku sku) { return kSkuGroup.first + TableIndex(sku, kSkuCount); }

// The subscription group's button for a selection: joining is its first.
std::size_t SubscriptionChoice(const PurchaseSelection& selection) { return selection.withSubscription ? 0 : 1; }

// Each "%1" ... "%9" of `pattern` replaced by that argument.
std::u16string Filled(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments) {
  std::u16string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The length is tested before the next character is read, so a "%" at the end of the pattern
    // is copied as it is. The digit is tested before "1" is subtracted, so the index cannot be
    // negative: "%2" takes arguments[1].
    const bool placeholder = pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' &&
                             pattern[i + 1] <= u'9' &&
                             static_cast<std::size_t>(pattern[i + 1] - u'1') < arguments.size();
    if (!placeholder) {
      out.push_back(pattern[i]);
      continue;
    }
    out.append(arguments.begin()[pattern[i + 1] - u'1']);
    // Steps over the digit; the loop itself steps over the "%".
    ++i;
  }
  return out;
}

// Chooses the control `field` as a user would, the rules settling after the
// click. Nothing to do when it is checked already; refused when it is
// disabled, or when the rules take the choice back. Returns the refused
// control.
std::optional<std::size_t> Choose(ChoiceControls& controls, std::size_t field) {
  // A pointer to the member, not a copy, so the same control can be read again once the rules have
  // run.
  const ChoiceMember member = kChoiceControlFields[field].flag;
  // Tested before `enabled`: a control that is checked but disabled counts as chosen, not as
  // refused.
  if ((controls.*member).checked) return std::nullopt;
  if (!(controls.*member).enabled) return field;
  CheckRadio(controls, member);
  ApplyOptionRules(controls);
  // The rules may move the check elsewhere. The controls then stay as the rules left them, and the
  // caller reads the reason from that state.
  if (!(controls.*member).checked) return field;
  return std::nullopt;
}

// The captions of the packs a selection buys.
std::vector<std::u16string_view> PackCaptions(const PurchaseSelection& selection) {
  // Going back from the selection to the controls lets the captions come from the control table,
  // in the order of the pack group.
  const ChoiceControls checked = CheckedControls(selection);
  std::vector<std::u16string_view> captions;
  for (std::size_t i = kPackGroup.first; i < kPackGroup.first + kPackGroup.count; ++i)
    if ((checked.*kChoiceControlFields[i].flag).checked) captions.push_back(FieldCaption(i));
  return captions;
}

std::u16string JoinedList(const std::vector<std::u16string_view>& items) {
  std::u16string text;
  for (const std::u16string_view item : items) {
    if (!text.empty()) text.append(kComparisonListSeparator);
    text.append(item);
  }
  return text;
}

std::u16string Marked(std::u16string_view caption, bool current) {
  std::u16string text(caption);
  if (current) text.append(kComparisonCurrentMark);
  return text;
}

// The pointer leads into `row` and is valid only as long as the row is. Null when the rules refuse
// each of its cells.
const ComparisonCell* FirstAvailable(const ComparisonRow& row) {
  for (const ComparisonCell& cell : row.cells)
    if (cell.Available()) return &cell;
  return nullptr;
}

// The order is fixed: packs, refusals, vendor notes, and the tax note last. The first three follow
// the order of the rows.
std::vector<std::u16string> ComparisonNotes(const EditionComparison& comparison) {
  std::vector<std::u16string> notes;
  // The packs first: they change the amounts of the rows that take them.
  for (const ComparisonRow& row : comparison.rows) {
    // One priced cell stands for the row. Its own selection is read, not the current one, because
    // the rules may change the packs when the edition changes.
    const ComparisonCell* priced = FirstAvailable(row);
    if (priced == nullptr) continue;
    const std::vector<std::u16string_view> packs = PackCaptions(priced->selection);
    if (!packs.empty())
      notes.push_back(Filled(kComparisonPacksNote, {FieldCaption(SkuField(row.sku)), JoinedList(packs)}));
  }
  // Why a cell is not priced, once per edition and refused control.
  for (const ComparisonRow& row : comparison.rows) {
    // Starts empty for each row, so two editions refused for the same control both get their note.
    std::vector<std::size_t> said;
    for (const ComparisonCell& cell : row.cells) {
      // Available() comes first because `refusedControl` may only be dereferenced when it is set.
      if (cell.Available() || std::find(said.begin(), said.end(), *cell.refusedControl) != said.end()) continue;
      said.push_back(*cell.refusedControl);
      const std::u16string_view edition = FieldCaption(SkuField(row.sku));
      // If the edition's own button is refused, both cells carry that control and one note covers
      // the row. If a subscription button is refused, the note also needs its caption to say which
      // choice is meant.
      notes.push_back(kSkuGroup.Holds(*cell.refusedControl)
                          ? Filled(kComparisonEditionRefusedNote, {edition, cell.reason})
                          : Filled(kComparisonChoiceRefusedNote,
                                   {edition, FieldCaption(*cell.refusedControl), cell.reason}));
    }
  }
  for (const ComparisonRow& row : comparison.rows)
    notes.insert(notes.end(), row.vendorNotes.begin(), row.vendorNotes.end());
  if (!comparison.taxNote.empty()) notes.push_back(comparison.taxNote);
  return notes;
}

// The signed difference, grouped as the amounts are.
std::u16string DifferenceText(std::int32_t difference, std::u16string_view groupSeparator) {
  // The sign is chosen here and only the magnitude is formatted: -1200 becomes kComparisonMinus
  // followed by the amount for 1200, and 0 gets kComparisonNoChange.
  const char16_t sign = difference > 0 ? kComparisonPlus : difference < 0 ? kComparisonMinus : kComparisonNoChange;
  // Every price is far below the range's ends, so the magnitude fits.
  const std::u16string amount = FormatAmount(difference < 0 ? -difference : difference, groupSeparator, kYenMark);
  return Filled(kComparisonDifference, {std::u16string(1, sign) + amount});
}

// A table cell as the copied forms write it: the amount and what stands
// beside it.
std::u16string CopiedCell(const ComparisonTableCell& cell) {
  // A cell that cannot be chosen has no difference, so its text stands alone without the pattern
  // around it.
  return cell.difference.empty() ? cell.text : Filled(kComparisonCopiedCell, {cell.text, cell.difference});
}

// The line break goes before the line, so the text never ends in one. A caller that pushes an
// extra break first gets a blank line.
void AppendLine(std::u16string& text, std::u16string_view line) {
  if (!text.empty()) text.push_back(u'\n');
  text.append(line);
}

// Returns only what goes inside the body element, so that it can be joined to the quotation's body
// before WholeHtml wraps them. Captions and amounts pass through EscapeHtml before they are put
// between tags.
std::u16string ComparisonHtmlBody(const EditionComparison& comparison, std::u16string_view groupSeparator) {
  const ComparisonTable table = ComparisonTableOf(comparison, groupSeparator);
  std::u16string html = u"<p style=\"";
  html.append(kKeepBlanks).append(u"; font-weight: bold\">").append(EscapeHtml(kEditionComparisonTitle));
  html.append(u"</p>\n");
  for (const ChoiceGroup& group : table.basis)
    html.append(u"<p style=\"").append(kKeepBlanks).append(u"\">").append(EscapeHtml(BasisLine(group))).append(u"</p>\n");
  html.append(u"<table>\n<tr>");
  html.append(HtmlCell(EscapeHtml(table.editionHeading), {}, false, u"th"));
  for (const ComparisonColumn& column : table.columns)
    html.append(HtmlCell(EscapeHtml(ColumnHeading(column)), {}, true, u"th"));
  html.append(u"</tr>\n");
  for (const ComparisonTableRow& row : table.rows) {
    html.append(row.current ? u"<tr style=\"font-weight: bold\">" : u"<tr>");
    html.append(HtmlCell(EscapeHtml(row.edition), {}, false, u"th"));
    for (const ComparisonTableCell& cell : row.cells) html.append(HtmlCell(EscapeHtml(CopiedCell(cell)), {}, true));
    html.append(u"</tr>\n");
  }
  html.append(u"</table>\n");
  html.append(HtmlNoteParagraphs(table.notes));
  return html;
}

// kHtmlHead has to leave the head element open, since it is closed here. Call this once, on the
// complete body.
std::u16string WholeHtml(std::u16string_view body) {
  std::u16string html(kHtmlHead);
  html.append(u"</head><body>\n").append(body).append(u"</body></html>\n");
  return html;
}

}  // namespace

EditionComparison CompareEditions(const PurchaseSelection& selection) {
  // Settling first gives the cells and the current quotation the same starting point, even if the
  // caller's selection breaks a rule.
  const ChoiceControls settled = SettledControls(selection);
  EditionComparison comparison;
  comparison.current = ReadSelection(settled);
  const Quotation current = BuildQuotation(comparison.current);
  // Takes the last note as the tax note, so this depends on the order in which BuildQuotation adds
  // its notes. Without notes the field stays empty and ComparisonNotes leaves it out.
  if (!current.notes.empty()) comparison.taxNote = current.notes.back();
  for (std::size_t s = 0; s < kSkuCount; ++s) {
    ComparisonRow& row = comparison.rows[s];
    // Needs the Sku values to run from 0 to kSkuCount - 1 without gaps.
    row.sku = static_cast<Sku>(s);
    const std::u16string vendorNote = AskExactPriceNote(row.sku);
    for (std::size_t choice = 0; choice < kSubscriptionChoiceCount; ++choice) {
      // The edition first, then the subscription, as a user clicks them.
      ChoiceControls controls = settled;
      // `controls` is a new copy for each cell, so clicks made for one cell do not carry over into
      // the next.
      ComparisonCell& cell = row.cells[choice];
      cell.refusedControl = Choose(controls, SkuField(row.sku));
      // The second click is made only if the first was accepted, so `refusedControl` names the
      // first refusal.
      if (!cell.refusedControl) cell.refusedControl = Choose(controls, kSubscriptionGroup.first + choice);
      cell.selection = ReadSelection(controls);
      if (cell.refusedControl) {
        // Read from the controls after the refused click, where the rules that refused it are in
        // force.
        cell.reason = DisabledReasons(controls)[*cell.refusedControl];
        // Leaves the amounts at their defaults and `current` false; readers must ask Available()
        // before using a total.
        continue;
      }
      const Quotation quotation = BuildQuotation(cell.selection);
      cell.total = quotation.total;
      cell.renewal = quotation.renewal;
      // Cell minus current: 12000 against a current total of 10000 gives 2000, so a positive value
      // means dearer.
      cell.totalDifference = quotation.total - current.total;
      // Stays empty unless both quotations have an estimate; a missing one is not counted as zero.
      if (quotation.renewal && current.renewal) cell.renewalDifference = *quotation.renewal - *current.renewal;
      cell.current = row.sku == comparison.current.sku && choice == SubscriptionChoice(comparison.current);
      // The vendor note is recognised by its exact text. Both subscription choices can bring the
      // same note, and the row keeps it once.
      for (const std::u16string& note : quotation.notes)
        if (note == vendorNote && std::find(row.vendorNotes.begin(), row.vendorNotes.end(), note) == row.vendorNotes.end())
          row.vendorNotes.push_back(note);
    }
  }
  return comparison;
}

ComparisonTable ComparisonTableOf(const EditionComparison& comparison, std::u16string_view groupSeparator) {
  ComparisonTable table;
  // The table's two axes, the edition and the subscription, are not part of
  // its basis.
  const std::vector<ChoiceGroup> choices = DescribeChoices(comparison.current);
  // Uses one index for both lists, so DescribeChoices has to return its groups in the order of
  // kChoiceControlGroups.
  for (std::size_t g = 0; g < kChoiceControlGroups.size(); ++g) {
    const std::string_view box = kChoiceControlGroups[g].box;
    if (box != kSkuGroup.box && box != kSubscriptionGroup.box) table.basis.push_back(choices[g]);
  }
  table.editionHeading = CaptionOf(kSkuGroup.box);

  // Gives each choice a total column, followed by a renewal column if any edition has an estimate
  // for it. With estimates only for joining, the columns are joining total, joining renewal, not
  // joining total.
  for (std::size_t choice = 0; choice < kSubscriptionChoiceCount; ++choice) {
    const bool current = choice == SubscriptionChoice(comparison.current);
    const std::u16string caption = Marked(FieldCaption(kSubscriptionGroup.first + choice), current);
    table.columns.push_back({choice, false, caption, kComparisonTotalHeading, current});
    // A renewal column where the quotations of that choice have an estimate.
    const bool renewals = std::any_of(comparison.rows.begin(), comparison.rows.end(),
                                      [&](const ComparisonRow& row) { return row.cells[choice].renewal.has_value(); });
    if (renewals) table.columns.push_back({choice, true, caption, kComparisonRenewalHeading, current});
  }

  for (const ComparisonRow& row : comparison.rows) {
    const bool current = row.sku == comparison.current.sku;
    // The reference stays valid because `table.rows` does not grow again until the next round of
    // the loop.
    ComparisonTableRow& shown = table.rows.emplace_back();
    shown.sku = row.sku;
    shown.edition = Marked(FieldCaption(SkuField(row.sku)), current);
    shown.current = current;
    for (const ComparisonColumn& column : table.columns) {
      const ComparisonCell& cell = row.cells[column.subscription];
      if (!cell.Available()) {
        // Written in the renewal column as well as the total column, so that every row has one
        // cell per column.
        shown.cells.push_back({std::u16string(kComparisonNotAvailable), false, {}, false, {}});
        continue;
      }
      // Brings both kinds of column to one optional type: a total is always there, a renewal may
      // be missing.
      const std::optional<std::int32_t> amount = column.renewal ? cell.renewal : std::optional(cell.total);
      const std::optional<std::int32_t> difference =
          column.renewal ? cell.renewalDifference : std::optional(cell.totalDifference);
      ComparisonTableCell& made = shown.cells.emplace_back();
      // An available cell without an estimate gets an empty text, not kComparisonNotAvailable,
      // because the combination can still be chosen.
      made.text = amount ? FormatAmount(*amount, groupSeparator, kYenMark) : std::u16string();
      made.available = true;
      made.current = cell.current;
      // The current cell's difference would be zero, so it carries the mark instead.
      if (cell.current) made.difference = kComparisonCurrentCell;
      else if (amount && difference) made.difference = DifferenceText(*difference, groupSeparator);
      if (!cell.current) made.choose = ChooseName(row.sku, column.subscription);
    }
  }
  table.notes = ComparisonNotes(comparison);
  return table;
}

// A subscription index past the end is limited to the last button: with two choices, 5 is treated
// as 1, not joining.
std::array<std::size_t, 2> ChoiceClicks(Sku sku, std::size_t subscription) {
  return {SkuField(sku), kSubscriptionGroup.first + std::min(subscription, kSubscriptionChoiceCount - 1)};
}

// Takes its captions from ChoiceClicks, so the name matches the buttons that are really clicked,
// even for a limited index.
std::u16string ChooseName(Sku sku, std::size_t subscription) {
  const std::array<std::size_t, 2> clicks = ChoiceClicks(sku, subscription);
  return Filled(kComparisonChooseName, {FieldCaption(clicks[0]), FieldCaption(clicks[1])});
}

std::u16string ChosenText(Sku sku, std::size_t subscription) {
  const std::array<std::size_t, 2> clicks = ChoiceClicks(sku, subscription);
  return Filled(kComparisonChosenText, {FieldCaption(clicks[0]), FieldCaption(clicks[1])});
}

std::u16string BasisLine(const ChoiceGroup& group) {
  std::u16string line(group.group);
  line.append(u": ");
  // A group with nothing checked, such as the packs when none is bought, gets kNoChoiceText rather
  // than an empty end of line.
  line.append(group.checked.empty() ? std::u16string(kNoChoiceText) : JoinedList(group.checked));
  return line;
}

std::u16string ColumnHeading(const ComparisonColumn& column) {
  return column.subscriptionText + u" " + std::u16string(column.heading);
}

std::u16string ComparisonCopyText(const EditionComparison& comparison, std::u16string_view groupSeparator) {
  const ComparisonTable table = ComparisonTableOf(comparison, groupSeparator);
  std::u16string text(kEditionComparisonTitle);
  for (const ChoiceGroup& group : table.basis) AppendLine(text, BasisLine(group));
  // Together with the break AppendLine puts before the heading row, this makes the blank line
  // between basis and table.
  text.push_back(u'\n');
  std::u16string heading(table.editionHeading);
  // The tab goes before each heading, so the edition stays in the first column; the rows below are
  // built the same way and line up with it.
  for (const ComparisonColumn& column : table.columns) heading.append(u"\t").append(ColumnHeading(column));
  AppendLine(text, heading);
  for (const ComparisonTableRow& row : table.rows) {
    std::u16string line = row.edition;
    for (const ComparisonTableCell& cell : row.cells) line.append(u"\t").append(CopiedCell(cell));
    AppendLine(text, line);
  }
  // Only with notes, so that the text does not end in an empty line when there are none.
  if (!table.notes.empty()) text.push_back(u'\n');
  for (const std::u16string& note : table.notes) AppendLine(text, note);
  return text;
}

std::u16string ComparisonCopyHtml(const EditionComparison& comparison, std::u16string_view groupSeparator) {
  return WholeHtml(ComparisonHtmlBody(comparison, groupSeparator));
}

std::u16string CopyTextWithComparison(const Quotation& quotation, const EditionComparison& comparison,
                                      std::u16string_view groupSeparator) {
  // CopyText must not end in a line break of its own if exactly one blank line is to part the two.
  return CopyText(quotation, groupSeparator) + u"\n\n" + ComparisonCopyText(comparison, groupSeparator);
}

std::u16string CopyHtmlWithComparison(const Quotation& quotation, const EditionComparison& comparison,
                                      std::u16string_view groupSeparator) {
  // Joins the two bodies before wrapping. Joining two finished documents would leave a second head
  // and body inside the first.
  return WholeHtml(CopyHtmlBody(quotation, groupSeparator) + ComparisonHtmlBody(comparison, groupSeparator));
}

}  // namespace quote
