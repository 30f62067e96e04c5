#include "ui/quotation_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>

#include "presentation/quotation_sheet.h"
#include "ui/desktop_texts.h"
#include "ui/window_font.h"

namespace buyqv8 {
namespace {

// The boxes' font size in pixels, as the layout was drawn.
constexpr int kBoxFontPixels = 13;

// Lines one and a half em apart (20 pixels at 13), or the font's own line
// height where that is taller: with IPAexGothic, whose lines are one em
// high, the lines of a box would otherwise touch.
constexpr double kLinePitchEm = 1.5;

// The amount column ends one em short of the box's text area, so the last
// digit never meets the frame.
constexpr int kAmountColumnGapEm = 1;

// How much of a line hangs, as of a note (quote::SplitNote): its wrapped
// lines start under the text after the mark's blank. None for every other
// line.
int HangingMarkLength(const QString& line) {
  return static_cast<int>(quote::SplitNote(line.toStdU16String()).mark.size());
}

}  // namespace

// The plain-text layout of a QPlainTextEdit puts its lines edge to edge,
// flush left, and ignores the line height and indents of block formats.
// This one keeps the box's own line breaking, breaks a hanging line again
// with its continuation lines indented, and moves each line to the middle of
// a taller slot; the box paints, scrolls and hit-tests by the block
// rectangles and line positions, so all of them follow.
class SpacedPlainTextLayout : public QPlainTextDocumentLayout {
 public:
  explicit SpacedPlainTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

  void SetPitch(qreal pitch) { m_pitch = pitch; }

  QRectF blockBoundingRect(const QTextBlock& block) const override {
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

 private:
  // Breaks a hanging block again once the base layout has wrapped it; a
  // block that fits one line, or hangs already, is left alone.
  void Hang(const QTextBlock& block) const {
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

  qreal m_pitch = 0;
};

QuotationBox::QuotationBox(QWidget* parent) : QPlainTextEdit(parent) {
  auto* document = new QTextDocument(this);
  m_layout = new SpacedPlainTextLayout(document);
  document->setDocumentLayout(m_layout);
  setDocument(document);
  setFont(WindowFont(kBoxFontPixels));
  LayOutLines();
}

void QuotationBox::LayOutLines() {
  QTextDocument* document = this->document();
  document->setDefaultFont(font());
  const int em = QFontInfo(font()).pixelSize();
  m_layout->SetPitch(std::ceil(kLinePitchEm * em));
  // Tab positions count from the start of the line, inside the document
  // margin on either side. Only lines with a tab, the items' amounts, use it.
  const qreal textWidth = contentsRect().width() - 2 * document->documentMargin();
  QTextOption option = document->defaultTextOption();
  option.setTabs({QTextOption::Tab(textWidth - kAmountColumnGapEm * em, QTextOption::RightTab)});
  // Also lays the document out again, with the new pitch.
  document->setDefaultTextOption(option);
}

namespace {

// The screen pixels per pixel of the layout where `painter` paints: the
// screen's (or a grab's), not the widget's own.
qreal PaintedRatio(const QPainter& painter) {
  const QPaintDevice* device = painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  return device != nullptr ? device->devicePixelRatioF() : 1;
}

bool Fractional(qreal ratio) { return ratio != std::floor(ratio); }

}  // namespace

void QuotationBox::DrawFrameOnScreenPixels(QPainter& painter, const QWidget& painted, bool filled) const {
  const qreal dpr = PaintedRatio(painter);
  if (!Fractional(dpr)) return;
  // The box's pixels, whole ones only, counted from the window's corner as
  // the screen's are: a frame line on each edge, a pixel or more thick.
  const QWidget* window = this->window();
  const QPointF at = QPointF(mapTo(window, QPoint())) * dpr;
  const QSizeF size = QSizeF(this->size()) * dpr;
  const QRect whole(QPoint(int(std::ceil(at.x())), int(std::ceil(at.y()))),
                    QPoint(int(std::floor(at.x() + size.width())) - 1, int(std::floor(at.y() + size.height())) - 1));
  const int thickness = std::max(1, int(dpr));
  // The colour of Qt's own frame in the Fusion style.
  const QColor line = palette().color(QPalette::Window).darker(140).lighter(108);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setWorldTransform(QTransform::fromScale(1 / dpr, 1 / dpr));
  painter.translate(-QPointF(painted.mapTo(window, QPoint())) * dpr);
  if (filled) painter.fillRect(whole, palette().color(QPalette::Base));
  painter.fillRect(QRect(whole.left(), whole.top(), whole.width(), thickness), line);
  painter.fillRect(QRect(whole.left(), whole.bottom() - thickness + 1, whole.width(), thickness), line);
  painter.fillRect(QRect(whole.left(), whole.top(), thickness, whole.height()), line);
  painter.fillRect(QRect(whole.right() - thickness + 1, whole.top(), thickness, whole.height()), line);
  painter.restore();
}

bool QuotationBox::event(QEvent* event) {
  // The box's own painting is its frame; its text area paints itself.
  if (event->type() == QEvent::Paint) {
    QPainter painter(this);
    if (Fractional(PaintedRatio(painter))) {
      // What the text area leaves inside the frame is the box's background.
      DrawFrameOnScreenPixels(painter, *this, true);
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

void QuotationBox::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  QPainter painter(viewport());
  DrawFrameOnScreenPixels(painter, *viewport(), false);
}

void QuotationBox::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) LayOutLines();
}

void QuotationBox::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  LayOutLines();
}

void QuotationBox::SetMenuActions(const QList<QAction*>& actions) {
  m_menuActions = actions;
  QStringList lines;
  for (const QAction* action : actions)
    lines << DesktopText(kBoxCommandToolTip).arg(action->text(), ShortcutText(*action));
  lines << DesktopText(kBoxMenuToolTip);
  setToolTip(lines.join(QLatin1Char('\n')));
}

QMenu* QuotationBox::CreateContextMenu(const QPoint& position) {
  // Qt's own entries look for a link at the point in document coordinates.
  QMenu* menu = createStandardContextMenu((QPointF(position) - contentOffset()).toPoint());
  menu->addSeparator();
  menu->addActions(m_menuActions);
  return menu;
}

void QuotationBox::contextMenuEvent(QContextMenuEvent* event) {
  // A scroll area reports the position in its viewport.
  const std::unique_ptr<QMenu> menu(CreateContextMenu(event->pos()));
  menu->exec(event->globalPos());
}

}  // namespace buyqv8
