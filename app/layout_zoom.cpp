#include "layout_zoom.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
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
  // `storedFontPixels`: the stored pixel size of each widget's own font.
  ZoomedStyle(double zoom, QHash<const QWidget*, int> storedFontPixels)
      : m_zoom(zoom), m_storedFontPixels(std::move(storedFontPixels)) {
    setParent(qApp);
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int pixels = QProxyStyle::pixelMetric(metric, option, widget);
    return pixels > 0 ? std::max(1, static_cast<int>(std::lround(pixels * m_zoom))) : pixels;
  }

  // Some parts are drawn with measures of the style's own that no pixel
  // metric of the proxy reaches: Fusion puts a group box's frame below the
  // taller of its caption and its own, unshrunk radio button height (so
  // that the frame ran through the first choice, or below it), and insets
  // the circle and box of the indicators by whole pixels. Those parts are
  // drawn as at the stored size, shrunk through the painter.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == PE_FrameGroupBox && frame != nullptr) {
      DrawFrameAsStored(*frame, painter, widget);
    } else if ((element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) && button != nullptr) {
      DrawAsStored(element, *button, painter, widget);
    } else {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

 private:
  template <class Option>
  void DrawAsStored(PrimitiveElement element, const Option& option, QPainter* painter, const QWidget* widget) const {
    Option stored(option);
    stored.rect = QRect(QPoint(), (QSizeF(option.rect.size()) / m_zoom).toSize());
    stored.fontMetrics = QFontMetrics(StoredFont(widget));
    painter->save();
    painter->translate(option.rect.topLeft());
    painter->scale(m_zoom, m_zoom);
    // A frame drawn from a picture stays whole when shrunk.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    baseStyle()->drawPrimitive(element, &stored, painter, widget);
    painter->restore();
  }

  // Fusion draws a group box's frame from nine pieces of a picture; shrunk
  // one by one, they would leave seams between them at a fractional zoom.
  // The frame is drawn whole at the stored size first, then shrunk at once.
  void DrawFrameAsStored(const QStyleOptionFrame& option, QPainter* painter, const QWidget* widget) const {
    QStyleOptionFrame stored(option);
    stored.rect = QRect(QPoint(), (QSizeF(option.rect.size()) / m_zoom).toSize());
    stored.fontMetrics = QFontMetrics(StoredFont(widget));
    const qreal dpr = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QImage whole((QSizeF(stored.rect.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    whole.setDevicePixelRatio(dpr);
    whole.fill(Qt::transparent);
    {
      QPainter wholePainter(&whole);
      baseStyle()->drawPrimitive(PE_FrameGroupBox, &stored, &wholePainter, widget);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(option.rect), whole);
    painter->restore();
  }

  // The font `widget` has in the stored layout: the nearest own font up its
  // parents, at its stored size.
  QFont StoredFont(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
      const auto pixels = m_storedFontPixels.constFind(w);
      if (pixels == m_storedFontPixels.cend()) continue;
      QFont font = w->font();
      font.setPixelSize(*pixels);
      return font;
    }
    return widget != nullptr ? widget->font() : QApplication::font();
  }

  double m_zoom;
  QHash<const QWidget*, int> m_storedFontPixels;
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
      // Rounded down: text never outgrows its control; but a font has a
      // pixel at least (the smallest zoom at Qt's largest factor).
      font.setPixelSize(std::max(1, static_cast<int>(stored.fontPixels * zoom)));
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
  QHash<const QWidget*, int> storedFontPixels;
  for (const Widget& stored : m_widgets) {
    if (stored.widget != nullptr && stored.fontPixels > 0) storedFontPixels.insert(stored.widget, stored.fontPixels);
  }
  QStyle* style = zoom == 1 ? nullptr : new ZoomedStyle(zoom, std::move(storedFontPixels));
  QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
  widgets.prepend(m_window);
  for (QWidget* widget : widgets) widget->setStyle(style);
  if (m_style != nullptr) m_style->deleteLater();
  m_style = style;
}

void ZoomLayout(QWidget& window, double zoom) { StoredLayout(window).Zoom(zoom); }

}  // namespace buyqv8
