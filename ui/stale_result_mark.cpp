#include "ui/stale_result_mark.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/window_palette.h"

namespace buyqv8 {
namespace {

// Dimmed text stays readable: at least this contrast against its background.
constexpr double kDimmedContrast = 4.5;

}  // namespace

QColor DimmedText(const QColor& text, const QColor& base) {
  constexpr int kSteps = 64;
  QColor dimmed = text;
  for (int i = 1; i < kSteps; ++i) {
    const double t = double(i) / kSteps;
    const QColor mixed = QColor::fromRgbF(text.redF() + (base.redF() - text.redF()) * t,
                                          text.greenF() + (base.greenF() - text.greenF()) * t,
                                          text.blueF() + (base.blueF() - text.blueF()) * t);
    if (ContrastRatio(mixed, base) < kDimmedContrast) break;
    dimmed = mixed;
  }
  return dimmed;
}

void DimWidgetText(QWidget& widget, bool dimmed, QPalette::ColorRole text, QPalette::ColorRole background) {
  // Without a palette of its own a widget takes its parent's again.
  widget.setPalette(QPalette());
  if (!dimmed) return;
  QPalette palette = widget.palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, text, DimmedText(palette.color(group, text), palette.color(group, background)));
  widget.setPalette(palette);
}

StaleResultMark::StaleResultMark(QLabel* itemsLabel, QPlainTextEdit* items, QPlainTextEdit* notes, const QString& text)
    : QObject(itemsLabel->parentWidget()),
      m_line(new QLabel(text, itemsLabel->parentWidget())),
      m_items(items),
      m_notes(notes) {
  // One label's gap right of the items box's label, as far as the box
  // reaches, on the label's line.
  const QRect label = itemsLabel->geometry();
  const int left = label.right() + 1 + label.height() / 3;
  m_line->setGeometry(left, label.top(), items->geometry().right() + 1 - left, label.height());
  QFont bold = m_line->font();
  bold.setBold(true);
  m_line->setFont(bold);
  m_line->hide();
  itemsLabel->parentWidget()->installEventFilter(this);
}

void StaleResultMark::SetStale(bool stale) {
  if (stale == m_stale) return;
  m_stale = stale;
  m_line->setVisible(stale);
  // A screen reader reads the line with either box.
  for (QPlainTextEdit* box : {m_items, m_notes}) box->setAccessibleDescription(stale ? m_line->text() : QString());
  Restyle();
  emit StaleChanged(stale);
}

QString StaleResultMark::Text() const { return m_line->text(); }

void StaleResultMark::Restyle() {
  for (QPlainTextEdit* box : {m_items, m_notes}) DimWidgetText(*box, m_stale, QPalette::Text, QPalette::Base);
}

bool StaleResultMark::eventFilter(QObject* watched, QEvent* event) {
  // The window's colours changed (a dark scheme): dim from the new ones.
  if (event->type() == QEvent::PaletteChange && m_stale) Restyle();
  return QObject::eventFilter(watched, event);
}

}  // namespace buyqv8
