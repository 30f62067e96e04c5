// The window's stored layout drawn smaller: the window's size, every child's
// geometry, the fonts set on them and the style's own measures, all shrunk by
// one zoom below 1, as if Qt drew the whole window at a smaller factor.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <vector>

class QStyle;
class QWidget;

namespace buyqv8 {

// The window's layout as stored, so that every zoom starts from it and
// nothing drifts when the window is zoomed again.
class StoredLayout {
 public:
  // Before the window is first zoomed.
  explicit StoredLayout(QWidget& window);

  QSize Size() const { return m_size; }

  // Draws the window at `zoom` of the stored layout; 1 gives it back as stored.
  void Zoom(double zoom);

 private:
  struct Widget {
    QPointer<QWidget> widget;
    QRect geometry;
    int fontPixels;  // -1: the font is inherited
  };
  QPointer<QWidget> m_window;
  QSize m_size;
  std::vector<Widget> m_widgets;
  // The style of the zoom the window has now; it lives with the
  // application, since widgets hold on to their style until they are gone.
  QPointer<QStyle> m_style;
};

// Shrinks `window`'s layout by `zoom` (below 1) once.
void ZoomLayout(QWidget& window, double zoom);

}  // namespace buyqv8
