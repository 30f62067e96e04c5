#include "screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "app/display.h"
#include "app/layout_zoom.h"
#include "app/window_frame.h"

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

namespace {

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

void FitToScreen(QWidget& window, double belowOne) {
  // A new window opens on the primary screen, not on whichever screen holds
  // its stored geometry; on Wayland the compositor chooses and Qt follows.
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window.setScreen(screen);
  auto* fitter = new ScreenFitter(window, belowOne);
  fitter->Fit(*screen);
}

}  // namespace buyqv8
