// The window shrunk to fit a small screen, on the offscreen platform with two
// screens (screen_fit_screens.json: a 1366 x 768 one at 100 %, the primary,
// and one at 200 %): what a user sees of it, not only its outer size. The
// process starts as the program does, with QT_SCALE_FACTOR=0.6, which Qt 6.4
// would draw with most controls blank.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <cmath>
#include <optional>

#include "Unit1.h"
#include "app/screen_fit.h"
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
    int indicators = 0;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
      const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
      if (!radio && qobject_cast<QCheckBox*>(button) == nullptr) continue;
      ++indicators;
      const int indicator = button->style()->pixelMetric(
          radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, button);
      QVERIFY2(indicator <= button->height(),
               qPrintable(QStringLiteral("%1: %2 px indicator in %3 px").arg(button->objectName()).arg(indicator).arg(button->height())));
    }
    QCOMPARE(indicators, int(quote::kChoiceControlCount));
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

  // Moved to a screen of another scale and back: fitted to each from the
  // stored layout, so the layout is the same on the first screen again.
  void refitsFromTheStoredLayoutOnAnotherScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QScreen* builtin = QGuiApplication::primaryScreen();
    QScreen* hidpi = screens.at(screens.at(0) == builtin ? 1 : 0);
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
