// A result whose choices have changed since it was calculated, in the
// window: marked outside the boxes' text, and calculated again before it is
// copied or printed.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "Application.h"
#include "Unit1.h"
#include "quote/choice_messages.h"
#include "quote/option_rules.h"
#include "quote/quotation_sheet.h"
#include "ui/desktop_texts.h"
#include "ui/window_palette.h"

namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

// QtTest runs init() before each test function, and before each data row, and cleanup() after it,
// so every run starts with a new window. The helpers find controls by object name and work out
// expected texts from the controls' state at the moment of the call, so calling one before or
// after a click gives different answers.
class StaleResultTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;

  template <typename T = QAbstractButton>
  T* Control(const char* name) const {
    // A missing name ends the whole run through qFatal, so callers use the returned pointer
    // without a null check.
    T* w = form->findChild<T*>(QLatin1String(name));
    if (w == nullptr) qFatal("no control %s", name);
    return w;
  }
  QPlainTextEdit* Memo(const char* name) const { return Control<QPlainTextEdit>(name); }
  void Click(const char* name) {
    QAbstractButton* b = Control(name);
    // A failed QVERIFY2 returns from Click only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY2(b->isEnabled(), name);
    // The click lands at most 40 pixels from the left edge, because check boxes and radio buttons
    // react on their indicator and label, not on empty width to the right. A control 300 wide is
    // clicked at x = 40, one 50 wide at x = 25.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(b->width() / 2, 40), b->height() / 2));
    QCoreApplication::processEvents();
  }
  QString MarkText() const {
    return Q(quote::FormatText(quote::kStaleResultText, {Control("Button1")->text().toStdU16String()}));
  }
  // The line of the mark: a label of the window outside the stored layout.
  QLabel* Mark() const {
    // The label is matched by its text, not by an object name. Hidden labels are found too, so the
    // mark can be fetched before it is first shown.
    for (QLabel* label : form->findChildren<QLabel*>())
      if (label->text() == MarkText()) return label;
    return nullptr;
  }
  // What the boxes show for the controls as they are.
  QString ItemsNow() const {
    quote::ChoiceControls controls;
    for (const auto& field : quote::kChoiceControlFields) {
      // Both the checked and the enabled state go into the selection, read from the live controls
      // and not from the result boxes, which makes this an independent expectation.
      const QAbstractButton* b = Control(field.name.data());
      controls.*field.flag = {b->isChecked(), b->isEnabled()};
    }
    const auto quotation =
        quote::BuildQuotation(quote::ReadSelection(controls), QLocale::system().groupSeparator().toStdU16String());
    return Q(quote::ShownText(quotation.items));
  }
  QString CopyNow() const {
    quote::ChoiceControls controls;
    for (const auto& field : quote::kChoiceControlFields) {
      const QAbstractButton* b = Control(field.name.data());
      controls.*field.flag = {b->isChecked(), b->isEnabled()};
    }
    return Q(quote::CopyText(
        quote::BuildQuotation(quote::ReadSelection(controls), QLocale::system().groupSeparator().toStdU16String())));
  }
  // The Active group is named so that the colour doesn't depend on whether the window has the
  // focus.
  static QColor TextColour(const QPlainTextEdit* box) { return box->palette().color(QPalette::Active, QPalette::Text); }
  static double Contrast(const QPlainTextEdit* box) {
    return buyqv8::ContrastRatio(TextColour(box), box->palette().color(QPalette::Active, QPalette::Base));
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    // Shortcuts reach their actions only in an active window, so the key tests rely on this wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCoreApplication::processEvents();
  }
  void cleanup() { form.reset(); }

  void changedChoicesMarkTheResultOutsideItsText() {
    QLabel* mark = Mark();
    QVERIFY(mark != nullptr);
    QVERIFY(!mark->isVisible());
    Click("rbKorvane");
    Click("chbDravonNew");
    Click("Button1");
    QVERIFY(!mark->isVisible());
    const QString items = Memo("Memo1")->toPlainText();
    const QString notes = Memo("Memo2")->toPlainText();
    // The baseline for dimming: with a fresh ratio of 21, the marked boxes must have at least 4.5
    // and less than 18.
    const double fresh = Contrast(Memo("Memo1"));

    Click("rbLumetra");
    QVERIFY(mark->isVisible());
    for (const char* name : {"Memo1", "Memo2"}) {
      // Dimmed, still readable; the text is the old quotation, whole.
      QVERIFY2(Contrast(Memo(name)) >= 4.5 && Contrast(Memo(name)) < fresh - 3, name);
      QCOMPARE(Memo(name)->accessibleDescription(), MarkText());
    }
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QCOMPARE(Memo("Memo2")->toPlainText(), notes);
    Memo("Memo1")->setFocus();
    // The box's own select-all and copy must give the old text, without the mark and without a new
    // calculation.
    QTest::keyClick(Memo("Memo1"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo("Memo1"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), items);

    // The line: beside the items box's label, above the box, whole.
    const QRect line = mark->geometry();
    // geometry() is relative to the parent widget, so these checks hold only while the mark, label
    // and box share the form's coordinates.
    QVERIFY(!line.intersects(Control<QLabel>("Label1")->geometry()));
    QVERIFY(!line.intersects(Memo("Memo1")->geometry()));
    QVERIFY(form->rect().contains(line));
    QVERIFY2(mark->fontMetrics().horizontalAdvance(mark->text()) <= line.width(), qPrintable(QString::number(line.width())));
    const QImage drawn = mark->grab().toImage();
    // Counts pixels of exactly the text colour, which shows that the line is really painted and
    // not merely flagged visible.
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) ink += drawn.pixelColor(x, y) == mark->palette().color(QPalette::WindowText);
    QVERIFY(ink > 100);

    // The same choices as the result again: no mark.
    Click("rbKorvane");
    // Button1 wasn't clicked here: going back to the calculated choices is enough to clear the
    // mark.
    QVERIFY(!mark->isVisible());
    QCOMPARE(Contrast(Memo("Memo1")), fresh);
    QVERIFY(Memo("Memo1")->accessibleDescription().isEmpty());
    Click("rbLumetra");
    QVERIFY(mark->isVisible());
    Click("Button1");
    QVERIFY(!mark->isVisible());
  }

  void copyAndPrintTakeTheCurrentChoices_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("見積をコピー") << "copy";
    QTest::newRow("Ctrl+Shift+C") << "copy key";
    QTest::newRow("印刷...") << "print";
    QTest::newRow("Ctrl+P") << "print key";
  }

  void copyAndPrintTakeTheCurrentChoices() {
    QFETCH(QString, how);
    Click("rbKorvane");
    Click("chbDravonNew");
    Click("Button1");
    // Emptied so that text left from earlier can't pass the clipboard check below.
    QGuiApplication::clipboard()->clear();
    Click("rbLumetra");
    QVERIFY(Mark()->isVisible());

    auto* copy = form->findChild<QAction*>(QStringLiteral("actionCopyQuotation"));
    auto* print = form->findChild<QAction*>(QStringLiteral("actionPrintQuotation"));
    // The print dialog, once open, is closed; what it would print is what
    // the boxes show when it opens.
    QString shownAtDialog;
    if (how.startsWith(QLatin1String("print"))) {
      // Queued before the action runs, because an open modal dialog holds up this function; the
      // timer then fires in the dialog's own event loop. If no QPrintDialog is active,
      // shownAtDialog stays empty and the last comparison fails.
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
          shownAtDialog = Memo("Memo1")->toPlainText();
          dialog->reject();
        }
      });
    }
    if (how == QLatin1String("copy")) copy->trigger();
    if (how == QLatin1String("print")) print->trigger();
    if (how == QLatin1String("copy key")) QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    if (how == QLatin1String("print key")) QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);

    QVERIFY(!Mark()->isVisible());
    QCOMPARE(Memo("Memo1")->toPlainText(), ItemsNow());
    // Shows that the choice made after the calculation really reached the box.
    QVERIFY(Memo("Memo1")->toPlainText().contains(QStringLiteral("Lumetra")));
    if (how.startsWith(QLatin1String("copy"))) QCOMPARE(QGuiApplication::clipboard()->text(), CopyNow());
    else QCOMPARE(shownAtDialog, ItemsNow());
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  // Declared after the application, so it is destroyed first; widgets need a living application
  // object.
  StaleResultTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "stale_result_test.moc"
