// The window shrunk to fit a small screen, on the offscreen platform with
// four screens (screen_fit_screens.json: a 1366 x 768 one at 100 %, the
// primary, one at 200 %, and the small screens of QT_SCALE_FACTOR=2 on
// 1366 x 768 and 3 on 1280 x 1024): what a user sees of it, not only its
// outer size. The process starts as the program does, with
// QT_SCALE_FACTOR=0.6, which Qt 6.4 would draw with most controls blank.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <cmath>
#include <optional>

#include "Unit1.h"
#include "app/layout_zoom.h"
#include "app/scale_factor.h"
#include "app/screen_fit.h"
#include "app/window_frame.h"
#include "app/startup.h"
#include "quotation_box_checks.h"
#include "quote/choice_controls.h"
#include "typical_quotation.h"

namespace {

constexpr double kUserScale = 0.6;

// What the stored layout gives each widget before any zoom.
struct Stored {
  QWidget* widget;
  QRect geometry;
  int fontPixels;  // 0 when the font is inherited
};

// The controls of the stored layout: the widgets named in it, not Qt's own
// parts inside them (viewports, scroll bars).
bool IsControl(const QWidget* widget) {
  return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_"));
}

std::vector<Stored> StoredLayout(QWidget& window) {
  std::vector<Stored> stored;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (IsControl(widget)) stored.push_back({widget, widget->geometry(),
                      widget->testAttribute(Qt::WA_SetFont) ? widget->font().pixelSize() : 0});
  }
  return stored;
}

QList<QWidget*> Controls(QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (IsControl(widget)) controls << widget;
  }
  return controls;
}

QScreen* ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return screen;
  }
  return nullptr;
}

// A group box as drawn, in device pixels of an image of it: the edges of its
// frame, read down a column just inside its right edge (where no caption or
// choice reaches) and along the row halfway down the frame, and the lowest
// row of its caption's ink above the frame. Fusion's frame is faint, and
// fainter still when shrunk: any pixel off the background counts.
struct DrawnGroup {
  int frameTop = -1;
  int frameBottom = -1;
  int frameLeft = -1;
  int captionBottom = -1;
};

// Any pixel off the background: Fusion's frames are faint.
bool OffBackground(QRgb pixel, QRgb background) {
  return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
             std::abs(qBlue(pixel) - qBlue(background)) > 6;
}

DrawnGroup ReadGroup(const QImage& image, const QRect& area, int rightInset) {
  const QRgb background = image.pixel(area.topLeft());
  const auto drawn = [&](int x, int y) { return OffBackground(image.pixel(x, y), background); };
  DrawnGroup group;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    if (!drawn(area.right() - rightInset, y)) continue;
    if (group.frameTop < 0) group.frameTop = y;
    group.frameBottom = y;
  }
  if (group.frameTop < 0) return group;
  const int middle = (group.frameTop + group.frameBottom) / 2;
  for (int x = area.left(); x <= area.right() && group.frameLeft < 0; ++x) {
    if (drawn(x, middle)) group.frameLeft = x;
  }
  for (int y = area.top(); y < group.frameTop; ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (drawn(x, y)) group.captionBottom = y;
    }
  }
  return group;
}

// Every choice of `box` inside its drawn frame, and its caption just above
// the frame's top edge, as in the stored layout: a gap of at most
// `storedGap` (device pixels at the stored size) shrunk by `zoom`, one pixel
// of the layout more for the caption's font, whose size is rounded down, and
// one device pixel for rounding. `origin` is the box's corner in the image.
QString GroupFault(const QGroupBox& box, const DrawnGroup& drawn, QPoint origin, qreal dpr, int storedGap,
                   double zoom) {
  const QString name = box.objectName();
  if (drawn.frameTop < 0 || drawn.frameLeft < 0) return name + QStringLiteral(": no frame drawn");
  if (drawn.captionBottom < 0) return name + QStringLiteral(": no caption above the frame");
  const int gap = drawn.frameTop - drawn.captionBottom;
  if (gap > storedGap * zoom + dpr + 1) {
    return name + QStringLiteral(": caption ends %1 px above the frame (%2 px in the stored layout)")
                      .arg(gap).arg(storedGap);
  }
  for (const QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect r(origin + child->pos() * dpr, child->size() * dpr);
    if (r.top() <= drawn.frameTop || r.bottom() >= drawn.frameBottom || r.left() <= drawn.frameLeft) {
      return QStringLiteral("%1: %2 at %3,%4-%5 is not inside the frame from %6,%7 to %8")
          .arg(name, child->objectName())
          .arg(r.left()).arg(r.top()).arg(r.bottom())
          .arg(drawn.frameLeft).arg(drawn.frameTop).arg(drawn.frameBottom);
    }
  }
  return {};
}

// The sides of a frame round `frame` (device pixels of `image`) where it is
// broken: some point along the side, away from the corners, with no pixel of
// the line within `band` pixels of where the side should be. A pixel of the
// line is one that `ink` accepts.
template <class Ink>
QStringList BrokenSides(const QImage& image, const QRect& frame, int band, int corner, Ink ink) {
  const QRect inside = image.rect();
  const auto lineAt = [&](int x0, int x1, int y0, int y1) {
    for (int y = std::max(y0, inside.top()); y <= std::min(y1, inside.bottom()); ++y)
      for (int x = std::max(x0, inside.left()); x <= std::min(x1, inside.right()); ++x)
        if (ink(image.pixel(x, y))) return true;
    return false;
  };
  QStringList broken;
  const auto side = [&](const char* name, bool horizontal, int at) {
    const int from = (horizontal ? frame.left() : frame.top()) + corner;
    const int to = (horizontal ? frame.right() : frame.bottom()) - corner;
    for (int i = from; i <= to; ++i) {
      const bool found = horizontal ? lineAt(i, i, at - band, at + band) : lineAt(at - band, at + band, i, i);
      if (!found) {
        broken << QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(i);
        return;
      }
    }
  };
  side("top", true, frame.top());
  side("bottom", true, frame.bottom());
  side("left", false, frame.left());
  side("right", false, frame.right());
  return broken;
}

// Darker than `than` by more than a faint tint: the line of a frame drawn on
// a light window.
bool Darker(QRgb pixel, QRgb than) { return qGray(pixel) + 12 < qGray(than); }

// A widget as it draws itself at `dpr`, without its children: a group box's
// frame and caption, a button's indicator and text.
QImage DrawAlone(QWidget& widget, qreal dpr) {
  QImage image(widget.size() * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return image;
}

// The rectangle the style gives a button's indicator, in layout pixels.
QRect IndicatorRect(QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  const bool radio = qobject_cast<QRadioButton*>(&button) != nullptr;
  return button.style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                        &option, &button);
}

// The width of a button's indicator as drawn alone (`image`, DrawAlone at
// `dpr`), in device pixels: its ink within the rectangle the style gives it
// (at the smallest zooms the caption follows a pixel further right).
int IndicatorWidth(QAbstractButton& button, qreal dpr, const QImage& image) {
  const QRgb background = button.palette().color(button.backgroundRole()).rgb();
  const QRect indicator = IndicatorRect(button);
  const int end = std::min(image.width(), int((indicator.right() + 1) * dpr));
  int first = -1;
  int last = -1;
  for (int x = 0; x < end; ++x) {
    for (int y = 0; y < image.height(); ++y) {
      if (image.pixel(x, y) == background) continue;
      if (first < 0) first = x;
      last = x;
      break;
    }
  }
  return first < 0 ? 0 : last - first + 1;
}

// Where a button's indicator, drawn alone (`image`, DrawAlone at `dpr`), is
// broken: a check box whose box misses a side, a radio button whose circle
// has a gap, read at sixteen points round it. Empty when whole.
QString IndicatorFault(QAbstractButton& button, qreal dpr, const QImage& image) {
  const QRgb background = button.palette().color(button.backgroundRole()).rgb();
  const QRect indicator = IndicatorRect(button);
  const QRect area = QRectF(QPointF(indicator.topLeft()) * dpr, QSizeF(indicator.size()) * dpr).toAlignedRect() &
                     image.rect();
  const auto ink = [&](QRgb pixel) { return Darker(pixel, background); };
  QRect drawn;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (ink(image.pixel(x, y))) drawn |= QRect(x, y, 1, 1);
  if (drawn.isEmpty()) return button.objectName() + QStringLiteral(": no indicator drawn");
  const int band = int(std::ceil(dpr));
  if (!qobject_cast<QRadioButton*>(&button)) {
    const QStringList broken = BrokenSides(image, drawn, band, band, ink);
    return broken.isEmpty() ? QString()
                            : button.objectName() + QStringLiteral(": box broken, ") + broken.join(QStringLiteral(", "));
  }
  const QPointF centre = QRectF(drawn).center();
  const qreal radius = (std::min(drawn.width(), drawn.height()) - 1) / 2.0;
  for (int i = 0; i < 16; ++i) {
    const qreal angle = i * M_PI / 8;
    const QPoint at = (centre + radius * QPointF(std::cos(angle), std::sin(angle))).toPoint();
    bool found = false;
    for (int y = at.y() - band; y <= at.y() + band && !found; ++y)
      for (int x = at.x() - band; x <= at.x() + band && !found; ++x)
        found = image.rect().contains(x, y) && ink(image.pixel(x, y));
    if (!found) return button.objectName() + QStringLiteral(": circle broken at %1 degrees").arg(i * 22.5);
  }
  return {};
}

// The radio buttons and check boxes.
QList<QAbstractButton*> Indicated(QWidget& window) {
  QList<QAbstractButton*> buttons;
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (qobject_cast<QRadioButton*>(button) != nullptr || qobject_cast<QCheckBox*>(button) != nullptr)
      buttons << button;
  }
  return buttons;
}

// Column inset from a group box's right edge, in device pixels: ten pixels
// of the stored layout, right of every caption and choice's text.
int RightInset(double zoom, qreal dpr) { return std::max(2, int(10 * zoom * dpr)); }

}  // namespace

class ScreenFitTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;
  double belowOne = 1;

 public:
  explicit ScreenFitTest(double scaleBelowOne) : belowOne(scaleBelowOne) {}

 private slots:
  void init() { form = buyqv8::MakeInWindowFont<TForm1>(); }
  void cleanup() { form.reset(); }

  // Fonts, every child's geometry and the amount column follow the zoom.
  void zoomShrinksFontsAndGeometry_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("0.92: 1366 x 768") << 0.92;
    QTest::newRow("0.6") << 0.6;
    QTest::newRow("0.5: the smallest") << 0.5;
  }
  void zoomShrinksFontsAndGeometry() {
    QFETCH(double, zoom);
    const std::vector<Stored> stored = StoredLayout(*form);
    const QSize size = form->size();
    // Shown first, as when the window moves to another screen.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    buyqv8::ZoomLayout(*form, zoom);
    const auto scaled = [zoom](int pixels) { return int(std::lround(pixels * zoom)); };

    QCOMPARE(form->size(), QSize(scaled(size.width()), scaled(size.height())));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    int fonts = 0;
    for (const Stored& s : stored) {
      const QString name = s.widget->objectName();
      const QRect g = s.widget->geometry();
      QVERIFY2(std::abs(g.left() - s.geometry.left() * zoom) <= 0.5 &&
                   std::abs(g.top() - s.geometry.top() * zoom) <= 0.5 &&
                   std::abs(g.right() + 1 - (s.geometry.right() + 1) * zoom) <= 0.5 &&
                   std::abs(g.bottom() + 1 - (s.geometry.bottom() + 1) * zoom) <= 0.5,
               qPrintable(name));
      if (s.fontPixels > 0) {
        ++fonts;
        QCOMPARE(s.widget->font().pixelSize(), int(s.fontPixels * zoom));
      }
    }
    QCOMPARE(fonts, 2);  // both boxes'
    QCOMPARE(form->font().pixelSize(), int(15 * zoom));
    // The style's parts shrink with the controls: a radio button's circle
    // and a check box's box stay whole inside their button.
    const QList<QAbstractButton*> buttons = Indicated(*form);
    for (QAbstractButton* button : buttons) {
      const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
      const int indicator = button->style()->pixelMetric(
          radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, button);
      QVERIFY2(indicator <= button->height(),
               qPrintable(QStringLiteral("%1: %2 px indicator in %3 px").arg(button->objectName()).arg(indicator).arg(button->height())));
    }
    QCOMPARE(buttons.size(), qsizetype(quote::kChoiceControlCount));
    // What is drawn follows: a label inherits the window's shrunk font.
    QCOMPARE(QFontInfo(form->findChild<QWidget*>(QStringLiteral("Label1"))->font()).pixelSize(), int(15 * zoom));

    box_checks::SetSelection(form.get(), typical::kSelection);
    form->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    QCoreApplication::processEvents();
    auto* items = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QCOMPARE(QFontInfo(items->font()).pixelSize(), int(13 * zoom));
    // The text area fills the box as the box lays it out.
    QCOMPARE(items->viewport()->geometry(), items->contentsRect());
    const box_checks::AmountColumn column = box_checks::ReadAmountColumn(items);
    QVERIFY2(column.fault.isEmpty(), qPrintable(column.fault));
    QCOMPARE(column.amounts, 6);
    // Right-aligned near the box's right edge, within two em.
    const qreal textRight = items->viewport()->width() - items->document()->documentMargin();
    QVERIFY2(column.right > textRight - 2 * items->font().pixelSize() && column.right <= textRight,
             qPrintable(QStringLiteral("amounts end at %1 of %2").arg(column.right).arg(textRight)));
  }

  // At every zoom the fit can choose (hundredths of a scale below 1 and
  // quarters above, down to the smallest, divided by Qt's factor: a whole
  // one from the desktop, or a QT_SCALE_FACTOR in quarters up to the largest
  // accepted), the group boxes and the choices' indicators are the stored
  // ones drawn smaller: each frame encloses its choices with its caption on
  // it, its four sides whole, and each radio button's circle and check box's
  // box is as wide as stored, shrunk, and whole at every scale the fit
  // chooses on the screens of these tests. The result boxes keep their
  // frames' four sides whole.
  void everyZoomDrawsTheStoredGroupsAndIndicatorsSmaller() {
    const QList<QGroupBox*> boxes = form->findChildren<QGroupBox*>();
    QCOMPARE(boxes.size(), 5);
    const QList<QAbstractButton*> buttons = Indicated(*form);
    QCOMPARE(buttons.size(), 18);
    const QList<QPlainTextEdit*> results = form->findChildren<QPlainTextEdit*>();
    QCOMPARE(results.size(), 2);
    // The stored layout's gaps between caption and frame and its indicators, at 1.
    QHash<QGroupBox*, int> storedGap;
    for (QGroupBox* box : boxes) {
      const DrawnGroup drawn = ReadGroup(DrawAlone(*box, 1), box->rect(), RightInset(1, 1));
      const QString fault = GroupFault(*box, drawn, QPoint(), 1, 1000, 1);
      QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("stored layout: ") + fault));
      storedGap[box] = drawn.frameTop - drawn.captionBottom;
    }
    QHash<QAbstractButton*, int> storedIndicator;
    for (QAbstractButton* button : buttons) storedIndicator[button] = IndicatorWidth(*button, 1, DrawAlone(*button, 1));

    buyqv8::StoredLayout layout(*form);
    int zooms = 0;
    for (int qtQuarters = 4; qtQuarters <= 4 * buyqv8::kLargestScaleFactor; ++qtQuarters) {
      const double qtScale = qtQuarters / 4.0;
      std::vector<double> scales;
      for (int hundredths = int(buyqv8::kSmallestScale * 100); hundredths < 100; ++hundredths)
        scales.push_back(hundredths / 100.0);
      for (int quarters = 4; quarters <= qtQuarters; ++quarters) scales.push_back(quarters / 4.0);
      const int band = int(std::ceil(qtScale));
      // The least scale the fit chooses at this factor on a screen of these
      // tests, whose pixels stay the same whatever QT_SCALE_FACTOR says. At
      // 1, a QT_SCALE_FACTOR below 1 chooses any down to the smallest.
      double leastChosen = qtScale;
      for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize device = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
        leastChosen = std::min(leastChosen, buyqv8::FitScale(layout.Size(), buyqv8::kFrameAllowance, device, qtScale));
      }
      if (qtQuarters == 4) leastChosen = buyqv8::kSmallestScale;
      for (const double scale : scales) {
        const double zoom = scale / qtScale;
        const QString where = QStringLiteral("scale %1 at Qt's %2: ").arg(scale).arg(qtScale);
        layout.Zoom(zoom);
        ++zooms;
        for (QGroupBox* box : boxes) {
          const QImage image = DrawAlone(*box, qtScale);
          const DrawnGroup drawn =
              ReadGroup(image, QRect(QPoint(), box->size() * qtScale), RightInset(zoom, qtScale));
          const QString fault =
              GroupFault(*box, drawn, QPoint(), qtScale, int(std::lround(storedGap[box] * qtScale)), zoom);
          QVERIFY2(fault.isEmpty(), qPrintable(where + fault));
          const QRgb background = image.pixel(0, 0);
          int right = image.width() - 1;
          const int middle = (drawn.frameTop + drawn.frameBottom) / 2;
          while (right > 0 && !OffBackground(image.pixel(right, middle), background)) --right;
          const QStringList broken =
              BrokenSides(image, QRect(QPoint(drawn.frameLeft, drawn.frameTop), QPoint(right, drawn.frameBottom)),
                          band, 2 * band, [&](QRgb pixel) { return OffBackground(pixel, background); });
          QVERIFY2(broken.isEmpty(), qPrintable(where + box->objectName() + QStringLiteral(": frame broken, ") +
                                                broken.join(QStringLiteral(", "))));
        }
        for (QAbstractButton* button : buttons) {
          // Within a pixel of the layout, and one device pixel for rounding.
          const double expected = storedIndicator[button] * zoom * qtScale;
          const QImage image = DrawAlone(*button, qtScale);
          const int width = IndicatorWidth(*button, qtScale, image);
          QVERIFY2(std::abs(width - expected) <= qtScale + 1,
                   qPrintable(where + QStringLiteral("%1: indicator %2 px wide, %3 expected")
                                          .arg(button->objectName()).arg(width).arg(expected)));
          // Whole where the fit puts it; smaller still (on a screen under
          // 600 x 470 at 2.75) a box's line is thinner than a screen pixel.
          const QString fault = scale >= leastChosen ? IndicatorFault(*button, qtScale, image) : QString();
          QVERIFY2(fault.isEmpty(), qPrintable(where + fault));
        }
        // The window as it draws itself, children and all: a box's frame
        // lies between the window and the box's text area.
        QImage window(form->size() * qtScale, QImage::Format_ARGB32_Premultiplied);
        window.setDevicePixelRatio(qtScale);
        // Only round the boxes, where the window's coordinates stay.
        window.fill(Qt::transparent);
        QRegion around;
        for (const QPlainTextEdit* result : results) around += result->geometry().adjusted(-8, -8, 8, 8);
        form->render(&window, around.boundingRect().topLeft(), around);
        for (QPlainTextEdit* result : results) {
          const QRect frame = QRectF(QPointF(result->pos()) * qtScale, QSizeF(result->size()) * qtScale).toRect();
          const QRgb background = window.pixel(frame.left() - band - 2, frame.center().y());
          const QStringList broken = BrokenSides(window, frame.adjusted(0, 0, -1, -1), band, 2 * band,
                                                 [&](QRgb pixel) { return Darker(pixel, background); });
          QVERIFY2(broken.isEmpty(), qPrintable(where + result->objectName() + QStringLiteral(": frame broken, ") +
                                                broken.join(QStringLiteral(", "))));
        }
      }
    }
    QCOMPARE(zooms, 9 * 50 + (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9));
  }

  // The window fitted to the small screens where the window is shrunk most
  // below Qt's factor, as it draws itself there: each group box's frame
  // encloses its choices and its caption sits on it.
  void groupFramesEncloseTheirChoicesOnSmallScreens_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("QT_SCALE_FACTOR=2 on 1366 x 768") << QStringLiteral("x2 1366x768") << QSize(476, 358);
    QTest::newRow("QT_SCALE_FACTOR=3 on 1280 x 1024") << QStringLiteral("x3 1281x1023") << QSize(345, 259);
  }
  void groupFramesEncloseTheirChoicesOnSmallScreens() {
    QFETCH(QString, screen);
    QFETCH(QSize, size);
    QScreen* target = ScreenNamed(screen);
    QVERIFY(target != nullptr);
    const qreal dpr = target->devicePixelRatio();
    const QList<QGroupBox*> boxes = form->findChildren<QGroupBox*>();
    QHash<QGroupBox*, int> storedGap;
    for (QGroupBox* box : boxes) {
      const DrawnGroup drawn = ReadGroup(DrawAlone(*box, 1), box->rect(), RightInset(1, 1));
      storedGap[box] = drawn.frameTop - drawn.captionBottom;
    }
    const double storedWidth = form->width();

    buyqv8::FitToScreen(*form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->windowHandle()->setScreen(target);
    QTRY_COMPARE(form->screen(), target);
    QCOMPARE(form->size(), size);
    const double zoom = form->width() / storedWidth;
    QCOMPARE(form->devicePixelRatio(), dpr);
    // The offscreen platform keeps its windows' pixels at 1; the window
    // draws itself as it does on the screen, at Qt's factor.
    const QImage image = form->grab().toImage();
    QCOMPARE(image.size(), form->size() * dpr);
    for (QGroupBox* box : boxes) {
      const QRect area(box->pos() * dpr, box->size() * dpr);
      const DrawnGroup drawn = ReadGroup(image, area, RightInset(zoom, dpr));
      const QString fault = GroupFault(*box, drawn, area.topLeft(), dpr, storedGap[box] * dpr, zoom);
      QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
  }

  // The smallest zoom: half the layout at Qt's largest factor (a screen
  // too small for even that). Every font keeps a pixel.
  void smallestZoomLeavesEveryFontAPixel() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Pixel size")));
    const double zoom = buyqv8::kSmallestScale / buyqv8::kLargestScaleFactor;
    buyqv8::ZoomLayout(*form, zoom);
    QCOMPARE(form->font().pixelSize(), std::max(1, int(15 * zoom)));
    for (QWidget* control : Controls(*form)) QVERIFY2(control->font().pixelSize() >= 1, qPrintable(control->objectName()));
  }

  // Moved to a screen of another scale and back: fitted to each from the
  // stored layout, so the layout is the same on the first screen again.
  void refitsFromTheStoredLayoutOnAnotherScreen() {
    QScreen* builtin = QGuiApplication::primaryScreen();
    QScreen* hidpi = ScreenNamed(QStringLiteral("hidpi"));
    QCOMPARE(builtin, ScreenNamed(QStringLiteral("builtin")));
    QVERIFY(hidpi != nullptr);
    QCOMPARE(builtin->devicePixelRatio(), 1.0);
    QCOMPARE(hidpi->devicePixelRatio(), 2.0);

    buyqv8::FitToScreen(*form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const auto layout = [this] {
      QList<QRect> geometries{form->geometry()};
      for (QWidget* control : Controls(*form)) geometries << control->geometry();
      return geometries;
    };
    auto* items = form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    const QList<QRect> onBuiltin = layout();
    const int fontOnBuiltin = items->font().pixelSize();
    // 1366 x 768 at 1: 768 / 826 = 0.93, so 0.92 of the layout.
    QCOMPARE(form->size(), QSize(951, 716));

    form->windowHandle()->setScreen(hidpi);
    QTRY_COMPARE(form->screen(), hidpi);
    // At 2: 1536 / 826 = 1.86, so 1.75, drawn by Qt at 2 from 0.875 of the layout.
    QCOMPARE(form->size(), QSize(905, 681));
    QCOMPARE(items->viewport()->geometry(), items->contentsRect());

    form->windowHandle()->setScreen(builtin);
    QTRY_COMPARE(form->screen(), builtin);
    QCOMPARE(layout(), onBuiltin);
    QCOMPARE(items->font().pixelSize(), fontOnBuiltin);
    QCOMPARE(items->viewport()->geometry(), items->contentsRect());
  }

  // QT_SCALE_FACTOR below 1: Qt stays at 1, the window shrinks its layout,
  // and every control is drawn.
  void scaleBelowOneDrawsEveryControl() {
    QCOMPARE(belowOne, kUserScale);
    const QSize stored = form->size();
    buyqv8::FitToScreen(*form, belowOne);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->devicePixelRatio(), 1.0);
    QCOMPARE(form->size(), (QSizeF(stored) * kUserScale).toSize());

    const QImage image = form->screen()->grabWindow(form->winId()).toImage();
    QCOMPARE(image.size(), form->size());
    const QList<QWidget*> controls = Controls(*form);
    QCOMPARE(controls.size(), 28);
    for (QWidget* control : controls) {
      const QRect area(control->mapTo(form.get(), QPoint()), control->size());
      // Drawn: more than the window's background, in a control's own area.
      const QImage part = image.copy(area);
      const QRgb background = image.pixel(0, 0);
      int other = 0;
      for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) other += part.pixel(x, y) != background;
      QVERIFY2(other > 0, qPrintable(control->objectName() + QStringLiteral(" is blank")));
    }
  }
};

int main(int argc, char* argv[]) {
  // As the program starts: the environment first, then its start-up steps.
  qputenv("QT_SCALE_FACTOR", QByteArray::number(kUserScale));
  char* program[] = {argv[0], nullptr};
  const buyqv8::StartUp startUp(1, program);
  if (const std::optional<int> status = startUp.ExitStatus()) return *status;
  ScreenFitTest test(startUp.ScaleBelowOne());
  return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
