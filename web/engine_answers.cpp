/*
 * Turns a JSON request from the web page into a JSON answer in UTF-16, by way of the quote
 * functions. RulesAnswer settles the controls after a click, ResultAnswer writes a quotation, a
 * comparison or both, and AddressAnswer converts between controls and an address query. The three
 * work alike: parse the request, read its members leniently, then let the Write helpers append to
 * one JsonWriter whose text is taken at the end. Nothing is remembered between calls, so a request
 * has to carry the state of the controls itself, and its members decide which parts of the answer
 * are written.
 */
#include "web/engine_answers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "buyqv8_config.h"
#include "presentation/address_query.h"
#include "presentation/choice_messages.h"
#include "presentation/edition_comparison.h"
#include "presentation/page_texts.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "quote/choice_controls.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "web/json_text.h"

namespace buyqv8::web {
namespace {

// A request that is not JSON asks for nothing.
JsonValue Request(std::string_view text) { return ReadJson(text).value_or(JsonValue{}); }

// A member left out counts as not asked, so a request names just the flags it wants set.
bool Asks(const JsonValue& request, std::string_view member) {
  const JsonValue* value = request.Find(member);
  return value != nullptr && value->IsTrue();
}

// The names listed in the array `member`, e.g. "quotation": ["shown"].
bool AsksPart(const JsonValue& request, std::string_view member, std::string_view part) {
  // A member that is present but no array asks for no part. ResultAnswer tests presence alone, so
  // "quotation": true is answered with an empty "quotation" object, while "quotation": ["lines"]
  // fills it.
  const JsonValue* parts = request.Find(member);
  if (parts == nullptr || parts->kind != JsonValue::Kind::Array) return false;
  for (const JsonValue& item : parts->items)
    if (item.kind == JsonValue::Kind::String && item.text == part) return true;
  return false;
}

// The result is a view into the request's own text, so the JsonValue must outlive it; the answers
// keep `request` as a local until they return. A null pointer or a value of another kind gives an
// empty view.
std::string_view TextOf(const JsonValue* value) {
  return value != nullptr && value->kind == JsonValue::Kind::String ? std::string_view(value->text) : std::string_view();
}

// The controls of a request's object keyed by name; a flag left out is
// false, and a name that is not a control is ignored.
quote::ChoiceControls ReadControls(const JsonValue* object) {
  quote::ChoiceControls controls;
  // The walk goes over the table of known controls, not over the request, so every flag ends up
  // set whatever was sent. With a null `object` they all come out unchecked and disabled.
  for (const quote::ChoiceControlField& field : quote::kChoiceControlFields) {
    const JsonValue* control = object != nullptr ? object->Find(field.name) : nullptr;
    // The braces fill the flag by position, checked first and enabled second, so this depends on
    // the order of the flag's members. A control sent as {"checked": true} becomes checked and
    // disabled.
    controls.*field.flag = {control != nullptr && Asks(*control, "checked"),
                            control != nullptr && Asks(*control, "enabled")};
  }
  return controls;
}

// The checked controls alone, every one enabled: what a selection or an
// address is read from.
quote::ChoiceControls ReadCheckedControls(const JsonValue* object) {
  quote::ChoiceControls controls = ReadControls(object);
  // This overwrites whatever "enabled" the request held, so a caller may send the checked state
  // alone. The parentheses are needed because a plain member access binds tighter than the
  // pointer-to-member operator.
  for (const quote::ChoiceControlField& field : quote::kChoiceControlFields) (controls.*field.flag).enabled = true;
  return controls;
}

// The index of the control named `name`, if there is one.
std::optional<std::size_t> FieldNamed(std::string_view name) {
  // The index is a position in kChoiceControlFields. An unknown or missing name ends in nullopt,
  // which RulesAnswer treats as no control having been touched.
  for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i)
    if (quote::kChoiceControlFields[i].name == name) return i;
  return std::nullopt;
}

void WriteControls(JsonWriter& out, const quote::ChoiceControls& controls) {
  // The reasons are worked out once from the whole set, since they are indexed like
  // kChoiceControlFields: reasons[i] belongs to the control named in entry i.
  const quote::ChoiceReasons reasons = quote::DisabledReasons(controls);
  out.Object([&] {
    for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
      const quote::ChoiceFlag flag = controls.*quote::kChoiceControlFields[i].flag;
      out.Key(quote::kChoiceControlFields[i].name).Object([&] {
        out.Key("checked").Bool(flag.checked);
        out.Key("enabled").Bool(flag.enabled);
        // The key is left out for an enabled control and for a disabled one without a reason, so a
        // reader of the answer must expect it to be absent.
        if (!flag.enabled && !reasons[i].empty()) out.Key("reason").String(reasons[i]);
      });
    }
  });
}

void WriteNote(JsonWriter& out, std::u16string_view note) {
  const quote::NoteParts parts = quote::SplitNote(note);
  out.Object([&] {
    // A note without a mark gets no "mark" key, just its text, so the reader can tell the two
    // sorts apart by the key alone.
    if (!parts.mark.empty()) out.Key("mark").String(parts.mark);
    out.Key("text").String(parts.text);
  });
}

// A template, so that the notes of a quotation and those of a comparison table may sit in
// different containers; their elements need only convert to a UTF-16 view.
template <typename Notes>
void WriteNotes(JsonWriter& out, const Notes& notes) {
  out.Array(notes, [&](const auto& note) { WriteNote(out, note); });
}

void WriteChoiceGroups(JsonWriter& out, const std::vector<quote::ChoiceGroup>& groups) {
  out.Array(groups, [&](const quote::ChoiceGroup& group) {
    out.Object([&] {
      out.Key("group").String(group.group);
      // An empty list is written as an empty array. The wording for it goes out separately as
      // "noChoice", with the page texts and with the comparison.
      out.Key("checked").Strings(group.checked);
    });
  });
}

std::u16string_view RowKindName(quote::RowKind kind) {
  // Without a default label, compilers that check switches over enums can warn when a new kind has
  // no name here. The return after the switch covers a value outside the enum.
  switch (kind) {
    case quote::RowKind::Item: return u"item";
    case quote::RowKind::Blank: return u"blank";
    case quote::RowKind::Total: return u"total";
    case quote::RowKind::Renewal: return u"renewal";
  }
  return u"item";
}

void WriteTexts(JsonWriter& out) {
  out.Object([&] {
    out.Key("program").String(std::string_view(BUYQV8_PROGRAM));
    // These keys share one object with those written below, so a new key must differ from
    // "program", "hint", "stale", "captions", "fields", "groups" and "initial" too.
    const std::pair<std::string_view, std::u16string_view> texts[] = {
        {"windowTitle", quote::kWindowTitle},
        {"copy", quote::kCopyQuotationText},
        {"print", quote::kPrintButtonText},
        {"pageTitle", quote::kPageTitle},
        {"itemsHeading", quote::kItemsHeading},
        {"notesHeading", quote::kNotesHeading},
        {"itemColumn", quote::kItemColumnHeading},
        {"amountColumn", quote::kAmountColumnHeading},
        {"statement", quote::kSimulationStatement},
        {"calculatedAtLabel", quote::kCalculatedAtLabel},
        {"choicesHeading", quote::kChoicesHeading},
        {"noChoice", quote::kNoChoiceText},
        {"unknownError", quote::kUnknownErrorText},
        {"copied", quote::kCopiedText},
        {"copyFailed", quote::kCopyFailedText},
        {"compare", quote::kEditionComparisonTitle},
        // The page's own: what its buttons answer, and the texts it is
        // built with.
        {"linkCopied", quote::kLinkCopiedText},
        {"copyLink", quote::kCopyLinkText},
        {"description", quote::kPageDescription},
        {"engineFailed", quote::kEngineFailedText},
        {"engineLoading", quote::kEngineLoadingText},
        {"addressTooLong", quote::kAddressTooLongText},
        {"openPage", quote::kOpenPageText},
        // As an installed app: its names, and what the page says once a new
        // version has replaced the stored one.
        {"name", quote::kWindowTitle},
        {"shortName", quote::kWebAppShortName},
        {"newVersionInUse", quote::kNewVersionInUseText},
        {"newVersionReady", quote::kNewVersionReadyText},
    };
    for (const auto& [key, text] : texts) out.Key(key).String(text);
    out.Key("hint").String(quote::PageHintText());
    out.Key("stale").String(quote::PageStaleText());
    out.Key("captions").Object([&] {
      for (const auto& [name, caption] : quote::kControlCaptions) out.Key(name).String(caption);
    });
    out.Key("fields").Array(quote::kChoiceControlFields,
                            [&](const quote::ChoiceControlField& field) { out.String(field.name); });
    // The group boxes top to bottom.
    out.Key("groups").Array(quote::kChoiceControlGroups, [&](const quote::ChoiceControlGroup& group) {
      out.Object([&] {
        out.Key("box").String(group.box);
        out.Key("radio").Bool(group.radio);
        out.Key("controls").Array([&] {
          // A group is a run of neighbouring entries in kChoiceControlFields: first 3 and count 2
          // would give entries 3 and 4. Reordering that table therefore means adjusting the groups
          // as well.
          for (std::size_t i = group.first; i < group.first + group.count; ++i)
            out.String(quote::kChoiceControlFields[i].name);
        });
      });
    });
    // The key is still waiting for its value here, so the writer called next must supply exactly
    // one. The same pairing is used wherever a key stands on a line of its own.
    out.Key("initial");
    WriteControls(out, quote::kInitialChoiceControls);
  });
}

void WriteQuotation(JsonWriter& out, const JsonValue& request, const quote::PurchaseSelection& selection,
                    std::u16string_view separator) {
  const quote::Quotation quotation = quote::BuildQuotation(selection);
  out.Object([&] {
    // The parts are independent and may be asked together, which is why their keys differ: "notes"
    // holds whole strings for the lines, "shownNotes" the same notes split into mark and text.
    if (AsksPart(request, "quotation", "lines")) {
      out.Key("items").Strings(quote::ItemLines(quotation, separator));
      out.Key("notes").Strings(quotation.notes);
    }
    if (AsksPart(request, "quotation", "copy")) {
      out.Key("copyText").String(quote::CopyText(quotation, separator));
      out.Key("copyHtml").String(quote::CopyHtml(quotation, separator));
    }
    if (AsksPart(request, "quotation", "shown")) {
      // The item table: label, amount, and the row's part in the result.
      out.Key("rows").Array(quote::ItemsRows(quotation), [&](const quote::ItemsRow& row) {
        const quote::TableCells cells = quote::TableCellsOf(row, separator);
        out.Object([&] {
          out.Key("label").String(cells.label);
          out.Key("amount").String(cells.amount);
          out.Key("kind").String(RowKindName(row.kind));
        });
      });
      out.Key("shownNotes");
      WriteNotes(out, quotation.notes);
      out.Key("choices");
      WriteChoiceGroups(out, quote::DescribeChoices(selection));
    }
  });
}

void WriteComparison(JsonWriter& out, const JsonValue& request, const quote::PurchaseSelection& selection,
                     std::u16string_view separator) {
  const quote::EditionComparison comparison = quote::CompareEditions(selection);
  out.Object([&] {
    if (AsksPart(request, "comparison", "shown")) {
      const quote::ComparisonTable table = quote::ComparisonTableOf(comparison, separator);
      out.Key("title").String(quote::kEditionComparisonTitle);
      // The choices the comparison is for, none checked written as noChoice.
      out.Key("basis");
      WriteChoiceGroups(out, table.basis);
      out.Key("noChoice").String(quote::kNoChoiceText);
      out.Key("editionHeading").String(table.editionHeading);
      // Each amount column: its subscription choice, what its amounts are,
      // whether it is the current choice's, and whether it holds renewal
      // estimates.
      out.Key("columns").Array(table.columns, [&](const quote::ComparisonColumn& column) {
        out.Object([&] {
          out.Key("subscription").String(column.subscriptionText);
          out.Key("heading").String(column.heading);
          out.Key("current").Bool(column.current);
          out.Key("renewal").Bool(column.renewal);
        });
      });
      out.Key("chooseCaption").String(quote::kComparisonChooseCaption);
      // Each edition, a cell per column: what stands beside its amount, the
      // name of what chooses it (empty where it cannot be chosen), what is
      // said once it is chosen, and the controls whose clicks choose it.
      out.Key("rows").Array(table.rows, [&](const quote::ComparisonTableRow& row) {
        out.Object([&] {
          out.Key("edition").String(row.edition);
          out.Key("current").Bool(row.current);
          // Declared inside the row's function, so the count starts again at 0 for each row.
          std::size_t column = 0;
          out.Key("cells").Array(row.cells, [&](const quote::ComparisonTableCell& cell) {
            // Cells are matched to columns by position: the third cell of a row takes
            // columns[2].subscription. A row must not hold more cells than the table has columns,
            // and this must run exactly once per cell.
            const std::size_t subscription = table.columns[column++].subscription;
            out.Object([&] {
              out.Key("text").String(cell.text);
              out.Key("available").Bool(cell.available);
              out.Key("difference").String(cell.difference);
              out.Key("current").Bool(cell.current);
              out.Key("choose").String(cell.choose);
              // An empty `choose` means the cell offers nothing to choose, so there is nothing to
              // announce either and the text stays empty.
              out.Key("said").String(cell.choose.empty() ? std::u16string()
                                                         : quote::ChosenText(row.sku, subscription));
              // ChoiceClicks yields indexes into the field table; they are translated to control
              // names here, the form in which RulesAnswer takes a "control".
              out.Key("clicks").Array(quote::ChoiceClicks(row.sku, subscription),
                                      [&](std::size_t field) { out.String(quote::kChoiceControlFields[field].name); });
            });
          });
        });
      });
      out.Key("notes");
      WriteNotes(out, table.notes);
    }
    if (AsksPart(request, "comparison", "copy")) {
      out.Key("copyText").String(quote::ComparisonCopyText(comparison, separator));
      out.Key("copyHtml").String(quote::ComparisonCopyHtml(comparison, separator));
    }
    if (AsksPart(request, "comparison", "withQuotation")) {
      // The quotation is built just for this part, as the comparison itself does not contain it.
      // The longer key names keep it apart from the "copy" part in the same object.
      const quote::Quotation quotation = quote::BuildQuotation(selection);
      out.Key("copyTextWithQuotation").String(quote::CopyTextWithComparison(quotation, comparison, separator));
      out.Key("copyHtmlWithQuotation").String(quote::CopyHtmlWithComparison(quotation, comparison, separator));
    }
  });
}

// A member that is missing or not a number reads as 0, so a time sent with "hour": 9 and no
// "minute" is passed on as 9 and 0.
int Member(const JsonValue& object, std::string_view key) {
  const JsonValue* value = object.Find(key);
  return value != nullptr && value->kind == JsonValue::Kind::Number ? static_cast<int>(value->number) : 0;
}

}  // namespace

std::u16string RulesAnswer(std::string_view text) {
  const JsonValue request = Request(text);
  JsonWriter out;
  out.Object([&] {
    if (Asks(request, "texts")) {
      out.Key("texts");
      WriteTexts(out);
    }
    const JsonValue* given = request.Find("controls");
    // This leaves just the function that fills the object; the object is still closed and taken
    // below. A request for the texts alone ends here.
    if (given == nullptr) return;
    quote::ChoiceControls controls = ReadControls(given);
    const std::string_view action = TextOf(request.Find("action"));
    const std::optional<std::size_t> field = FieldNamed(TextOf(request.Find("control")));
    // A null member pointer stands for no known control. It must be tested before use, as both
    // conditions below do.
    const quote::ChoiceMember control = field ? quote::kChoiceControlFields[*field].flag : nullptr;
    if (control != nullptr && action == "radioClick") quote::CheckRadio(controls, control);
    // What the page shows right after the action, before any rule: a radio
    // button checked in its group, a pack box as the user left it.
    const quote::ChoiceControls touched = controls;
    // Any other action, or an unknown control, just applies the rules to the controls as sent,
    // which is how a page can have a restored set settled without a click.
    if (control != nullptr && (action == "radioClick" || action == "packBoxChange"))
      quote::ClickChoice(controls, control, (controls.*control).checked);
    else
      quote::ApplyOptionRules(controls);
    out.Key("controls");
    WriteControls(out, controls);
    // Comparing with `touched` instead of the controls as sent keeps the user's own click out of
    // the announcement; what remains is what the rules changed.
    out.Key("said").String(quote::RulesChangeText(touched, controls));
  });
  return out.Take();
}

std::u16string ResultAnswer(std::string_view text) {
  const JsonValue request = Request(text);
  // The selection is read even if the request has no "controls"; it then comes from a set with
  // nothing checked.
  const quote::PurchaseSelection selection = quote::ReadSelection(ReadCheckedControls(request.Find("controls")));
  const std::u16string separator = Utf16(TextOf(request.Find("separator")));
  JsonWriter out;
  out.Object([&] {
    if (request.Find("quotation") != nullptr) {
      out.Key("quotation");
      WriteQuotation(out, request, selection, separator);
    }
    if (request.Find("comparison") != nullptr) {
      out.Key("comparison");
      WriteComparison(out, request, selection, separator);
    }
    if (Asks(request, "said")) out.Key("said").String(quote::CalculatedText(quote::BuildQuotation(selection), separator));
    // The time comes from the request and no clock is read here, so the page decides which moment
    // and time zone are shown. A value that is no object leaves the key out.
    if (const JsonValue* at = request.Find("calculatedAt"); at != nullptr && at->kind == JsonValue::Kind::Object) {
      out.Key("calculatedAt").String(quote::CalculatedAtText(Member(*at, "year"), Member(*at, "month"),
                                                             Member(*at, "day"), Member(*at, "hour"),
                                                             Member(*at, "minute")));
    }
  });
  return out.Take();
}

std::u16string AddressAnswer(std::string_view text) {
  const JsonValue request = Request(text);
  JsonWriter out;
  out.Object([&] {
    // The two directions are independent and can share a request. Note that "controls" means
    // different things on each side: in the answer it is what the query was read into, in the
    // request it is what the new query is written from.
    if (const JsonValue* query = request.Find("query"); query != nullptr && query->kind == JsonValue::Kind::String) {
      const quote::AddressReading reading = quote::ReadAddressQuery(query->text);
      out.Key("controls");
      WriteControls(out, reading.controls);
      out.Key("dropped").String(quote::DroppedText(reading));
    }
    if (const JsonValue* controls = request.Find("controls")) {
      const std::string query = quote::WriteAddressQuery(ReadCheckedControls(controls));
      out.Key("query").String(std::string_view(query));
    }
  });
  return out.Take();
}

}  // namespace buyqv8::web
