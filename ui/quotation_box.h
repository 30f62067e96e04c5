// A result box of the window: read-only text in the window's font with a
// readable line spacing, amounts in a right-aligned column at the box's
// right edge, wrapped notes hanging under their text rather than under the
// note mark, and a context menu with the result's own commands. Only the
// layout differs from a plain text box; the text, and so what Ctrl+A,
// Ctrl+C copies, stays as built. The stored layout promotes Memo1 and Memo2
// to this class.
#pragma once

#include <QList>
#include <QPlainTextEdit>

class QAction;
class QMenu;
class QPainter;

namespace buyqv8 {

class SpacedPlainTextLayout;

class QuotationBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit QuotationBox(QWidget* parent = nullptr);

  // The commands the context menu offers after Qt's own entries; the
  // tooltip names them with their shortcuts.
  void SetMenuActions(const QList<QAction*>& actions);

  // The context menu for a point of the viewport. The caller owns it.
  QMenu* CreateContextMenu(const QPoint& position);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The line pitch and the amount column follow the font and the width.
  void LayOutLines();
  // Where a pixel of the layout is a fraction of screen pixels more than
  // one, Qt's frame loses the sides that fall between screen pixels, and the
  // text area covers the rest where Qt rounds its size up: the frame is
  // drawn on whole screen pixels instead, by the box and by its text area
  // (`painted`), `filled` with the box's background within. Where the
  // pixels are whole, Qt's frame stays.
  void DrawFrameOnScreenPixels(QPainter& painter, const QWidget& painted, bool filled) const;

  SpacedPlainTextLayout* m_layout;
  QList<QAction*> m_menuActions;
};

}  // namespace buyqv8
