#include "ui/quotation_box.h"

#include <QEvent>
#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace buyqv8 {
namespace {

// Lines one and a half em apart (20 pixels at 13), or the font's own line
// height where that is taller: with IPAexGothic, whose lines are one em
// high, the lines of a box would otherwise touch.
constexpr double kLinePitchEm = 1.5;

// The amount column ends one em short of the box's text area, so the last
// digit never meets the frame.
constexpr int kAmountColumnGapEm = 1;

// The plain-text layout of a QPlainTextEdit puts its lines edge to edge and
// ignores the line height of block formats. This one keeps the box's own
// layout and moves each line to the middle of a taller slot; the box paints,
// scrolls and hit-tests by the block rectangles, so all of them follow.
class SpacedPlainTextLayout : public QPlainTextDocumentLayout {
 public:
  explicit SpacedPlainTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

  void SetPitch(qreal pitch) { m_pitch = pitch; }

  QRectF blockBoundingRect(const QTextBlock& block) const override {
    QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);  // lays the block out if need be
    QTextLayout* layout = block.layout();
    if (!block.isVisible() || layout->lineCount() == 0) return rect;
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

 private:
  qreal m_pitch = 0;
};

// Sets the line pitch and the amount column from the box's font and width,
// and again whenever either changes (the window may be scaled to its screen).
class BoxLayoutKeeper : public QObject {
 public:
  BoxLayoutKeeper(QPlainTextEdit* box, SpacedPlainTextLayout* layout, AmountColumn column)
      : QObject(box), m_box(box), m_layout(layout), m_column(column) {
    Apply();
    box->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_box && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) Apply();
    return false;
  }

 private:
  void Apply() {
    const int em = QFontInfo(m_box->font()).pixelSize();
    m_layout->SetPitch(std::ceil(kLinePitchEm * em));
    QTextDocument* document = m_box->document();
    QTextOption option = document->defaultTextOption();
    if (m_column == AmountColumn::RightAligned) {
      // Tab positions count from the start of the line, inside the document
      // margin on either side.
      const qreal textWidth = m_box->contentsRect().width() - 2 * document->documentMargin();
      option.setTabs({QTextOption::Tab(textWidth - kAmountColumnGapEm * em, QTextOption::RightTab)});
    }
    // Also lays the document out again, with the new pitch.
    document->setDefaultTextOption(option);
  }

  QPlainTextEdit* m_box;
  SpacedPlainTextLayout* m_layout;
  AmountColumn m_column;
};

}  // namespace

void SetUpQuotationBox(QPlainTextEdit* box, AmountColumn column) {
  auto* document = new QTextDocument(box);
  auto* layout = new SpacedPlainTextLayout(document);
  document->setDocumentLayout(layout);
  document->setDefaultFont(box->font());
  box->setDocument(document);
  new BoxLayoutKeeper(box, layout, column);
}

}  // namespace buyqv8
