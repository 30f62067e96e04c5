#include "layout_zoom.h"

#include <QApplication>
#include <QList>
#include <QProxyStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace buyqv8 {
namespace {

// The application's style with every pixel measure shrunk by the zoom: the
// style's parts (a radio button's circle, a check box, the gap to its
// caption) shrink with the controls that hold them, as they would if Qt
// drew the whole window at a smaller factor.
class ZoomedStyle : public QProxyStyle {
 public:
  explicit ZoomedStyle(double zoom) : m_zoom(zoom) { setParent(qApp); }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
    return pixels > 0 ? std::max(1, static_cast<int>(std::lround(pixels * m_zoom))) : pixels;
  }

 private:
  double m_zoom;
};

}  // namespace

StoredLayout::StoredLayout(QWidget& window) : m_window(&window), m_size(window.size()) {
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets.prepend(&window);
  for (QWidget* widget : widgets) {
    // Qt's own parts of a control (a text box's viewport and scroll bars)
    // follow the control's size; their geometry before the first show is
    // a placeholder.
    if (widget->objectName().startsWith(QLatin1StringView("qt_"))) continue;
    const int pixels = widget->testAttribute(Qt::WA_SetFont) ? widget->font().pixelSize() : -1;
    m_widgets.push_back({widget, widget->geometry(), pixels});
  }
}

void StoredLayout::Zoom(double zoom) {
  const auto scaled = [zoom](int pixels) { return static_cast<int>(std::lround(pixels * zoom)); };
  for (const Widget& stored : m_widgets) {
    QWidget* widget = stored.widget;
    if (widget == nullptr) continue;
    if (stored.fontPixels > 0) {
      QFont font = widget->font();
      // Rounded down: text never outgrows its control.
      font.setPixelSize(static_cast<int>(stored.fontPixels * zoom));
      widget->setFont(font);
    }
    if (widget == m_window) continue;
    const QRect g = stored.geometry;
    widget->setGeometry(QRect(QPoint(scaled(g.left()), scaled(g.top())),
                              QPoint(scaled(g.left() + g.width()) - 1, scaled(g.top() + g.height()) - 1)));
  }
  if (m_window == nullptr) return;
  m_window->setFixedSize(scaled(m_size.width()), scaled(m_size.height()));

  // Every widget of the window, Qt's own parts included: a widget's style
  // does not pass to its children. At the layout's own size, the
  // application's style.
  QStyle* style = zoom == 1 ? nullptr : new ZoomedStyle(zoom);
  QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
  widgets.prepend(m_window);
  for (QWidget* widget : widgets) widget->setStyle(style);
  if (m_style != nullptr) m_style->deleteLater();
  m_style = style;
}

void ZoomLayout(QWidget& window, double zoom) { StoredLayout(window).Zoom(zoom); }

}  // namespace buyqv8
