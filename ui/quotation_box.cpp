#include "ui/quotation_box.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>

#include "ui/desktop_texts.h"
#include "ui/spaced_text_layout.h"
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

}  // namespace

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
