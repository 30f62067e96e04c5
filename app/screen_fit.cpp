#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/terminal_text.h"
#include "app/window_frame.h"
#include "buyqv8_config.h"

namespace buyqv8 {

double FitScale(QSize window, QMargins frame, QSize available, double desired) {
  const QSize framed = window.grownBy(frame);
  const auto fits = [&](double scale) {
    // Qt rounds device sizes up at most by one pixel.
    return std::ceil(framed.width() * scale) <= available.width() &&
           std::ceil(framed.height() * scale) <= available.height();
  };
  if (fits(desired)) return desired;
  const double largest = std::min(static_cast<double>(available.width()) / framed.width(),
                                  static_cast<double>(available.height()) / framed.height());
  // Above 1 in quarters, the steps desktops offer, so that a screen gets the
  // same size whether Qt or the layout makes up the difference; below 1 any
  // hundredth will do.
  const double step = largest >= 1 ? 4 : 100;
  return std::max(kSmallestScale, std::floor(largest * step) / step);
}

ScaleFactor ReadScaleFactor(const QByteArray& value) {
  if (value.isEmpty()) return {};
  // Parsed as Qt parses it.
  bool ok = false;
  const double factor = value.toDouble(&ok);
  if (ok && std::isfinite(factor) && factor > 0) return {factor, std::nullopt};
  return {1, QStringLiteral(BUYQV8_NAME ": QT_SCALE_FACTOR is \"%1\", not a finite number above zero")
                 .arg(ForTerminal(QString::fromLocal8Bit(value)).shown)};
}

ScaleSetUp SetUpScale() {
  const ScaleFactor scale = ReadScaleFactor(qgetenv("QT_SCALE_FACTOR"));
  if (scale.refusal) {
    std::fprintf(stderr, "%s\n", scale.refusal->toLocal8Bit().constData());
    return {1, 1};
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // Qt would make up the difference between the desktop's 150 % and the
  // factor 2 by drawing the style's parts (check marks, frames) at 72 dots
  // per inch; the layout is in pixels, so everything scales alike. Only an
  // environment variable sets this; the user's own setting wins.
  if (!qEnvironmentVariableIsSet("QT_DPI_ADJUSTMENT_POLICY")) qputenv("QT_DPI_ADJUSTMENT_POLICY", "DontAdjustDpi");
  if (scale.factor >= 1) return {};
  // Qt 6.4 paints widgets wrongly at factors below 1 (most controls stay
  // blank): Qt stays at 1 and the window shrinks its own layout instead.
  qunsetenv("QT_SCALE_FACTOR");
  return {scale.factor, std::nullopt};
}

namespace {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")); }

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

// The window's layout as stored, so that every zoom starts from it and
// nothing drifts when the window is fitted again.
class StoredLayout {
 public:
  explicit StoredLayout(QWidget& window) : m_window(&window), m_size(window.size()) {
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

  QSize Size() const { return m_size; }

  void Zoom(double zoom) {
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

// Lives as long as the window: fits it to a screen, and again whenever the
// window moves to another screen (on Wayland the compositor chooses).
class ScreenFitter : public QObject {
 public:
  ScreenFitter(QWidget& window, double belowOne)
      : QObject(&window), m_window(window), m_layout(window), m_belowOne(belowOne) {
    window.installEventFilter(this);
  }

  void Fit(const QScreen& screen) {
    // Qt's own factor stays as the desktop set it; the window makes up the
    // rest by shrinking its layout. All public: Qt has no call to change its
    // factor once the application object exists.
    const double qtScale = screen.devicePixelRatio();
    const double desired = std::max(kSmallestScale, qtScale * m_belowOne);
    QSize available = screen.availableGeometry().size();
    QMargins frame = kFrameAllowance;
    if (OnWayland()) {
      // Qt draws the title bar itself, a fixed size whatever the layout's
      // zoom, and reads the margins from its decoration once the window exists.
      const QWindow* handle = m_window.windowHandle();
      const QMargins decoration = handle != nullptr ? handle->frameMargins() : QMargins();
      m_margins = decoration;
      available -= QSize(decoration.left() + decoration.right(),
                         decoration.top() + decoration.bottom() + kPanelAllowance);
      frame = QMargins();
    }
    const QSize device = (QSizeF(available) * qtScale).toSize();
    const double zoom = FitScale(m_layout.Size(), frame, device, desired) / qtScale;
    // Every font set anew would lay out and polish the whole window again.
    if (zoom == m_zoom) return;
    m_zoom = zoom;
    m_layout.Zoom(zoom);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    QWindow* handle = m_window.windowHandle();
    if (watched == &m_window && event->type() == QEvent::Show && !m_watching && handle != nullptr) {
      m_watching = true;
      connect(handle, &QWindow::screenChanged, this, [this](QScreen* screen) {
        if (screen != nullptr) Fit(*screen);
      });
      if (OnWayland()) handle->installEventFilter(this);
    }
    // Qt draws its Wayland title bar only once the compositor has configured
    // the window; from then on its margins are known, and the window is
    // fitted with them before its first frame is drawn.
    if (watched == handle && event->type() == QEvent::Expose && handle->frameMargins() != m_margins &&
        handle->screen() != nullptr) {
      Fit(*handle->screen());
    }
    // Qt 6.4's Wayland title bar draws a maximize button even on a window of
    // fixed size; its click only marks the window maximized. The mark is
    // taken back, so the button does nothing.
    if (watched == &m_window && event->type() == QEvent::WindowStateChange &&
        m_window.windowState().testFlag(Qt::WindowMaximized)) {
      QMetaObject::invokeMethod(
          this, [this] { m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized); },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget& m_window;
  StoredLayout m_layout;
  double m_belowOne;
  bool m_watching = false;
  QMargins m_margins;
  double m_zoom = 1;  // of the stored layout, as the window is now
};

}  // namespace

void ZoomLayout(QWidget& window, double zoom) { StoredLayout(window).Zoom(zoom); }

void PlaceOnScreen(QWidget& window, const QScreen& screen) {
  // Before the first show creates the native window, Qt asks the window
  // manager to put the frame's corner, not the client area's, at the point,
  // so the title bar never starts above it. The frame is not known yet.
  const QRect area = screen.availableGeometry();
  QRect frame = QRect(QPoint(), window.size()).marginsAdded(kFrameAllowance);
  frame.moveCenter(area.center());
  window.move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

void FitToScreen(QWidget& window, double belowOne) {
  // A new window opens on the primary screen, not on whichever screen holds
  // its stored geometry; on Wayland the compositor chooses and Qt follows.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window.setScreen(screen);
  auto* fitter = new ScreenFitter(window, belowOne);
  fitter->Fit(*screen);
  // A Wayland client cannot place its window.
  if (!OnWayland()) PlaceOnScreen(window, *screen);
}

}  // namespace buyqv8
