#include "ui/spaced_text_layout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "presentation/quotation_sheet.h"

namespace buyqv8 {
namespace {

// How much of a line hangs, as of a note (quote::SplitNote): its wrapped
// lines start under the text after the mark's blank. None for every other
// line.
int HangingMarkLength(const QString& line) {
  return static_cast<int>(quote::SplitNote(line.toStdU16String()).mark.size());
}

}  // namespace

QRectF SpacedPlainTextLayout::blockBoundingRect(const QTextBlock& block) const {
  QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);  // lays the block out if need be
  QTextLayout* layout = block.layout();
  if (!block.isVisible() || layout->lineCount() == 0) return rect;
  Hang(block);
  // The base layout set the lines afresh, or this ran before: the
  // positions below depend on the line heights only, so setting them
  // again changes nothing.
  qreal top = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    QTextLine line = layout->lineAt(i);
    const qreal slot = std::max(m_pitch, line.height());
    line.setPosition(QPointF(line.x(), top + std::floor((slot - line.height()) / 2)));
    top += slot;
  }
  rect.setHeight(top + (block.next().isValid() ? 0 : document()->documentMargin()));
  return rect;
}

void SpacedPlainTextLayout::Hang(const QTextBlock& block) const {
  QTextLayout* layout = block.layout();
  if (layout->lineCount() < 2) return;
  const int markLength = HangingMarkLength(block.text());
  if (markLength == 0) return;
  const QTextLine first = layout->lineAt(0);
  const qreal left = first.x();
  const qreal width = first.width();
  const qreal indent = first.cursorToX(markLength) - first.cursorToX(0);
  if (indent <= 0 || layout->lineAt(1).x() > left) return;

  layout->beginLayout();
  for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
    const qreal lineIndent = line.lineNumber() == 0 ? 0 : indent;
    line.setLeadingIncluded(true);
    line.setLineWidth(width - lineIndent);
    line.setPosition(QPointF(left + lineIndent, 0));
  }
  layout->endLayout();
  // The box scrolls by lines: the document must count the new ones.
  const int before = document()->lineCount();
  const_cast<QTextBlock&>(block).setLineCount(layout->lineCount());
  if (document()->lineCount() != before)
    emit const_cast<SpacedPlainTextLayout*>(this)->documentSizeChanged(documentSize());
}

}  // namespace buyqv8
