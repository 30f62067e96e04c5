// Shared by the window tests: set a selection on the window's controls, and
// read the items box's amount column from its text layout.
#pragma once

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextLayout>
#include <QWidget>
#include <cmath>
#include <optional>

#include "quote/choice_controls.h"
#include "quote/selection.h"

namespace box_checks {

// Checks the controls of `selection` as a user would leave them; the rules
// settle after every change. A radio button is checked, never unchecked (Qt
// refuses that; checking another does it), in the order of the fields, so
// that the product comes first.
inline void SetSelection(QWidget* form, const quote::PurchaseSelection& sel) {
  const quote::ChoiceControls controls = quote::SettledControls(sel);
  for (const quote::ChoiceControlField& field : quote::kChoiceControlFields) {
    auto* b = form->findChild<QAbstractButton*>(QLatin1StringView(field.name.data(), qsizetype(field.name.size())));
    if (b == nullptr) qFatal("no control %s", field.name.data());
    const bool checked = (controls.*field.flag).checked;
    if (checked || !b->autoExclusive()) b->setChecked(checked);
  }
}

struct AmountColumn {
  QString fault;       // empty when the column is sound
  qreal right = 0;     // where every amount ends, in viewport pixels
  qreal closest = -1;  // the narrowest gap between a label and its amount
  int amounts = 0;
};

// Every line with an amount keeps it on the label's line, the amount ends at
// the same x as every other (within a pixel) inside the visible text area,
// and the label ends before its amount starts.
inline AmountColumn ReadAmountColumn(const QPlainTextEdit* box) {
  AmountColumn column;
  const QTextDocument* document = box->document();
  const qreal visibleRight = box->viewport()->width() - document->documentMargin();
  std::optional<qreal> right;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    document->documentLayout()->blockBoundingRect(block);  // lays the block out
    const QString text = block.text();
    const auto tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() != 1) return {QStringLiteral("wrapped: ") + text};
    const QTextLine line = layout->lineAt(0);
    const qreal labelEnd = line.x() + line.cursorToX(int(tab));
    const qreal amountStart = line.x() + line.cursorToX(int(tab) + 1);
    const qreal amountEnd = line.x() + line.cursorToX(int(text.size()));
    if (!(labelEnd < amountStart)) return {QStringLiteral("label runs into its amount: ") + text};
    if (amountEnd > visibleRight) return {QStringLiteral("amount past the visible area: ") + text};
    if (right && std::abs(*right - amountEnd) > 1)
      return {QStringLiteral("amount ends at %1, not %2: ").arg(amountEnd).arg(*right) + text};
    right = amountEnd;
    if (column.closest < 0 || amountStart - labelEnd < column.closest) column.closest = amountStart - labelEnd;
    ++column.amounts;
  }
  column.right = right.value_or(0);
  return column;
}

}  // namespace box_checks
