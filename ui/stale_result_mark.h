// The mark of a result whose choices have changed since it was calculated:
// both result boxes' text dimmed, and one line beside the items box's label
// saying that 計算実行 updates it. The mark stays outside the boxes' text, so
// what Ctrl+A and Ctrl+C take from a box is still the quotation. The line is
// no control of the stored layout: a label placed at run time in the free
// room right of Label1, above the items box, where the eye goes for the
// result; the window's screen fitting scales it with the rest.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

namespace buyqv8 {

// Out-of-date text: the lightest step from `text` towards `background` that
// still reads at 4.5 : 1; `text` itself where even that falls short.
QColor DimmedText(const QColor& text, const QColor& background);

// Marks what `widget` shows as out of date or not: when `dimmed`, its `text`
// colour is DimmedText against its `background` colour, active or not;
// otherwise it takes its parent's palette again.
void DimWidgetText(QWidget& widget, bool dimmed, QPalette::ColorRole text, QPalette::ColorRole background);

class StaleResultMark : public QObject {
  Q_OBJECT

 public:
  // `itemsLabel` is the items box's label; the line goes to its right, up
  // to the right edge of `items`.
  StaleResultMark(QLabel* itemsLabel, QPlainTextEdit* items, QPlainTextEdit* notes, const QString& text);

  void SetStale(bool stale);
  bool IsStale() const { return m_stale; }
  // The line's text, for whatever else shows the result.
  QString Text() const;

 signals:
  void StaleChanged(bool stale);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The boxes' palettes for the current state, from the window's colours.
  void Restyle();

  QLabel* m_line;
  QPlainTextEdit* m_items;
  QPlainTextEdit* m_notes;
  bool m_stale = false;
};

}  // namespace buyqv8
