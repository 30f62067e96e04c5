// The layout of the result boxes' text. The plain-text layout of a
// QPlainTextEdit puts its lines edge to edge, flush left, and ignores the
// line height and indents of block formats. This one keeps the box's own
// line breaking, breaks a hanging line again with its continuation lines
// indented, and moves each line to the middle of a taller slot; the box
// paints, scrolls and hit-tests by the block rectangles and line positions,
// so all of them follow.
#pragma once

#include <QPlainTextDocumentLayout>

class QTextBlock;
class QTextDocument;

namespace buyqv8 {

class SpacedPlainTextLayout : public QPlainTextDocumentLayout {
 public:
  explicit SpacedPlainTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

  // The height of each line's slot; a taller line keeps its own.
  void SetPitch(qreal pitch) { m_pitch = pitch; }

  QRectF blockBoundingRect(const QTextBlock& block) const override;

 private:
  // Breaks a hanging block again once the base layout has wrapped it; a
  // block that fits one line, or hangs already, is left alone.
  void Hang(const QTextBlock& block) const;

  qreal m_pitch = 0;
};

}  // namespace buyqv8
