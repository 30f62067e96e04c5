#include "web/engine_answers.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "buyqv8_config.h"
#include "presentation/edition_comparison.h"
#include "presentation/address_query.h"
#include "presentation/choice_messages.h"
#include "quote/option_rules.h"
#include "presentation/page_texts.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "web/json_text.h"

namespace buyqv8::web {
namespace {

void AppendTextMember(std::u16string& out, std::string_view key, std::u16string_view text) {
  AppendJsonKey(out, key);
  AppendJsonString(out, text);
  out.push_back(u',');
}

// An object of text members only.
std::u16string TextObject(std::initializer_list<std::pair<std::string_view, std::u16string_view>> members) {
  std::u16string out = u"{";
  for (const auto& [key, text] : members) AppendTextMember(out, key, text);
  out.back() = u'}';
  return out;
}

void AppendNumberMember(std::u16string& out, std::string_view key, long long value) {
  AppendJsonKey(out, key);
  AppendJsonNumber(out, value);
  out.push_back(u',');
}

std::u16string_view RowKindName(quote::RowKind kind) {
  switch (kind) {
    case quote::RowKind::Item: return u"item";
    case quote::RowKind::Blank: return u"blank";
    case quote::RowKind::Total: return u"total";
    case quote::RowKind::Renewal: return u"renewal";
  }
  return u"item";
}

}  // namespace

std::u16string TextsAnswer() {
  std::u16string out = u"{";
  AppendJsonKey(out, "program");
  AppendJsonString(out, std::string_view(BUYQV8_PROGRAM));
  out.push_back(u',');
  AppendTextMember(out, "windowTitle", quote::kWindowTitle);
  AppendTextMember(out, "copy", quote::kCopyQuotationText);
  AppendTextMember(out, "print", quote::kPrintButtonText);
  AppendTextMember(out, "pageTitle", quote::kPageTitle);
  AppendTextMember(out, "itemsHeading", quote::kItemsHeading);
  AppendTextMember(out, "notesHeading", quote::kNotesHeading);
  AppendTextMember(out, "itemColumn", quote::kItemColumnHeading);
  AppendTextMember(out, "amountColumn", quote::kAmountColumnHeading);
  AppendTextMember(out, "statement", quote::kSimulationStatement);
  AppendTextMember(out, "calculatedAtLabel", quote::kCalculatedAtLabel);
  AppendTextMember(out, "choicesHeading", quote::kChoicesHeading);
  AppendTextMember(out, "noChoice", quote::kNoChoiceText);
  AppendTextMember(out, "unknownError", quote::kUnknownErrorText);
  AppendTextMember(out, "copied", quote::kCopiedText);
  AppendTextMember(out, "copyFailed", quote::kCopyFailedText);
  AppendTextMember(out, "compare", quote::kEditionComparisonTitle);
  AppendJsonKey(out, "captions");
  out.push_back(u'{');
  bool first = true;
  for (const auto& [name, caption] : quote::kControlCaptions) {
    if (!first) out.push_back(u',');
    first = false;
    AppendJsonKey(out, name);
    AppendJsonString(out, caption);
  }
  out.append(u"},");
  AppendJsonKey(out, "fields");
  out.push_back(u'[');
  for (std::size_t i = 0; i < quote::kChoiceControlCount; ++i) {
    if (i != 0) out.push_back(u',');
    AppendJsonString(out, quote::kChoiceControlFields[i].name);
  }
  out.append(u"],");
  // The group boxes top to bottom, each a run of `fields`.
  AppendJsonKey(out, "groups");
  out.push_back(u'[');
  for (const quote::ChoiceControlGroup& group : quote::kChoiceControlGroups) {
    if (out.back() != u'[') out.push_back(u',');
    out.push_back(u'{');
    AppendJsonKey(out, "box");
    AppendJsonString(out, group.box);
    out.push_back(u',');
    AppendNumberMember(out, "first", static_cast<long long>(group.first));
    AppendNumberMember(out, "count", static_cast<long long>(group.count));
    AppendJsonKey(out, "radio");
    out.append(group.radio ? u"true" : u"false");
    out.push_back(u'}');
  }
  out.append(u"],");
  const quote::ChoiceMasks initial = quote::ToMasks(quote::kInitialChoiceControls);
  AppendNumberMember(out, "initialChecked", initial.checked);
  AppendJsonKey(out, "initialEnabled");
  AppendJsonNumber(out, initial.enabled);
  out.push_back(u'}');
  return out;
}

quote::ChoiceMasks RulesAnswer(quote::ChoiceMasks given, int action, int index) {
  quote::ChoiceControls controls = quote::FromMasks(given);
  if (index >= 0 && static_cast<std::size_t>(index) < quote::kChoiceControlCount) {
    const quote::ChoiceMember control = quote::kChoiceControlFields[static_cast<std::size_t>(index)].flag;
    if (action == static_cast<int>(RulesAction::RadioClick)) quote::CheckRadio(controls, control);
    if (action == static_cast<int>(RulesAction::PackBoxChange)) {
      if (const std::optional<quote::PackBox> box = quote::PackBoxOf(control)) quote::ExcludePair(controls, *box);
    }
  }
  quote::ApplyOptionRules(controls);
  return quote::ToMasks(controls);
}

std::u16string ReasonsAnswer(quote::ChoiceMasks controls) {
  std::u16string out;
  AppendJsonStrings(out, quote::DisabledReasons(quote::FromMasks(controls)));
  return out;
}

std::u16string QuotationAnswer(std::uint32_t checked, std::u16string_view groupSeparator, std::uint32_t parts) {
  const quote::PurchaseSelection selection =
      quote::ReadSelection(quote::FromMasks({checked, quote::kAllChoiceControls}));
  const quote::Quotation quotation = quote::BuildQuotation(selection);

  std::u16string out = u"{";
  if ((parts & kLinesPart) != 0) {
    AppendJsonKey(out, "items");
    AppendJsonStrings(out, quote::ItemLines(quotation, groupSeparator));
    out.push_back(u',');
    AppendJsonKey(out, "notes");
    AppendJsonStrings(out, quotation.notes);
    out.push_back(u',');
  }
  if ((parts & kCopyPart) != 0) {
    AppendTextMember(out, "copyText", quote::CopyText(quotation, groupSeparator));
    AppendTextMember(out, "copyHtml", quote::CopyHtml(quotation, groupSeparator));
  }
  if ((parts & kShownPart) != 0) {
    // The item table: label, amount, and the row's part in the result.
    AppendJsonKey(out, "rows");
    out.push_back(u'[');
    for (const quote::ItemsRow& row : quote::ItemsRows(quotation)) {
      const quote::TableCells cells = quote::TableCellsOf(row, groupSeparator);
      if (out.back() != u'[') out.push_back(u',');
      out.push_back(u'[');
      AppendJsonString(out, cells.label);
      out.push_back(u',');
      AppendJsonString(out, cells.amount);
      out.push_back(u',');
      AppendJsonString(out, RowKindName(row.kind));
      out.push_back(u']');
    }
    out.append(u"],");
    AppendJsonKey(out, "shownNotes");
    AppendJsonStrings(out, quotation.notes);
    out.push_back(u',');
    AppendJsonKey(out, "choices");
    out.push_back(u'[');
    for (const quote::ChoiceGroup& group : quote::DescribeChoices(selection)) {
      if (out.back() != u'[') out.push_back(u',');
      out.push_back(u'[');
      AppendJsonString(out, group.group);
      out.push_back(u',');
      AppendJsonStrings(out, group.checked);
      out.push_back(u']');
    }
    out.append(u"],");
  }
  if (out.back() == u',') out.pop_back();
  out.push_back(u'}');
  return out;
}

std::u16string ComparisonAnswer(std::uint32_t checked, std::u16string_view groupSeparator, std::uint32_t parts) {
  const quote::PurchaseSelection selection =
      quote::ReadSelection(quote::FromMasks({checked, quote::kAllChoiceControls}));
  const quote::EditionComparison comparison = quote::CompareEditions(selection);

  std::u16string out = u"{";
  if ((parts & kShownPart) != 0) {
    const quote::ComparisonTable table = quote::ComparisonTableOf(comparison, groupSeparator);
    AppendTextMember(out, "title", quote::kEditionComparisonTitle);
    // The choices the comparison is for: [group, [checked captions]], none
    // checked written as noChoice.
    AppendJsonKey(out, "basis");
    AppendJsonArray(out, table.basis,
                    [&](const quote::ChoiceGroup& group) { AppendJsonTuple(out, group.group, group.checked); });
    out.push_back(u',');
    AppendTextMember(out, "noChoice", quote::kNoChoiceText);
    AppendTextMember(out, "editionHeading", table.editionHeading);
    // Each amount column: [subscription choice, what its amounts are,
    // current, the renewal estimate's].
    AppendJsonKey(out, "columns");
    AppendJsonArray(out, table.columns, [&](const quote::ComparisonColumn& column) {
      AppendJsonTuple(out, column.subscriptionText, column.heading, column.current, column.renewal);
    });
    out.push_back(u',');
    AppendTextMember(out, "chooseCaption", quote::kComparisonChooseCaption);
    // Each edition: [caption, current, [cell, ...]], each cell [text,
    // available, difference, current, choose, said, clicks]: what stands
    // beside its amount, the name of what chooses it (empty where it cannot
    // be chosen), what is said once it is chosen, and the indices of the
    // controls whose clicks choose it.
    AppendJsonKey(out, "rows");
    AppendJsonArray(out, table.rows, [&](const quote::ComparisonTableRow& row) {
      const auto cells = [&] {
        std::size_t column = 0;
        AppendJsonArray(out, row.cells, [&](const quote::ComparisonTableCell& cell) {
          const std::size_t subscription = table.columns[column++].subscription;
          const auto clicks = [&] {
            AppendJsonArray(out, quote::ChoiceClicks(row.sku, subscription),
                            [&](std::size_t field) { AppendJsonNumber(out, static_cast<long long>(field)); });
          };
          AppendJsonTuple(out, cell.text, cell.available, cell.difference, cell.current, cell.choose,
                          cell.choose.empty() ? std::u16string() : quote::ChosenText(row.sku, subscription), clicks);
        });
      };
      AppendJsonTuple(out, row.edition, row.current, cells);
    });
    out.push_back(u',');
    AppendJsonKey(out, "notes");
    AppendJsonStrings(out, table.notes);
    out.push_back(u',');
  }
  if ((parts & kCopyPart) != 0) {
    AppendTextMember(out, "copyText", quote::ComparisonCopyText(comparison, groupSeparator));
    AppendTextMember(out, "copyHtml", quote::ComparisonCopyHtml(comparison, groupSeparator));
  }
  if ((parts & kWithQuotationPart) != 0) {
    const quote::Quotation quotation = quote::BuildQuotation(selection);
    AppendTextMember(out, "copyTextWithQuotation",
                     quote::CopyTextWithComparison(quotation, comparison, groupSeparator));
    AppendTextMember(out, "copyHtmlWithQuotation",
                     quote::CopyHtmlWithComparison(quotation, comparison, groupSeparator));
  }
  if (out.back() == u',') out.pop_back();
  out.push_back(u'}');
  return out;
}

std::u16string PageTextsAnswer() {
  return TextObject({
      {"linkCopied", quote::kLinkCopiedText},
      {"copyLink", quote::kCopyLinkText},
      {"description", quote::kPageDescription},
      {"engineFailed", quote::kEngineFailedText},
      {"engineLoading", quote::kEngineLoadingText},
      {"addressTooLong", quote::kAddressTooLongText},
      {"openPage", quote::kOpenPageText},
      {"hint", quote::PageHintText()},
      {"stale", quote::PageStaleText()},
  });
}

std::u16string AppTextsAnswer() {
  return TextObject({
      {"name", quote::kWindowTitle},
      {"shortName", quote::kWebAppShortName},
      {"newVersionInUse", quote::kNewVersionInUseText},
      {"newVersionReady", quote::kNewVersionReadyText},
  });
}

std::u16string ReadQueryAnswer(std::string_view query) {
  const quote::AddressReading reading = quote::ReadAddressQuery(query);
  const quote::ChoiceMasks masks = quote::ToMasks(reading.controls);
  std::u16string out = u"{";
  AppendNumberMember(out, "checked", masks.checked);
  AppendNumberMember(out, "enabled", masks.enabled);
  AppendTextMember(out, "dropped", quote::DroppedText(reading));
  out.back() = u'}';
  return out;
}

std::u16string WriteQueryAnswer(std::uint32_t checked) {
  const std::string query = quote::WriteAddressQuery(quote::FromMasks({checked, quote::kAllChoiceControls}));
  return {query.begin(), query.end()};
}

std::u16string RulesSaidAnswer(quote::ChoiceMasks touched, quote::ChoiceMasks settled) {
  return quote::RulesChangeText(quote::FromMasks(touched), quote::FromMasks(settled));
}

std::u16string CalculatedSaidAnswer(std::uint32_t checked, std::u16string_view groupSeparator) {
  const quote::PurchaseSelection selection =
      quote::ReadSelection(quote::FromMasks({checked, quote::kAllChoiceControls}));
  return quote::CalculatedText(quote::BuildQuotation(selection), groupSeparator);
}

}  // namespace buyqv8::web
