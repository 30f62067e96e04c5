// The window driven as a user drives it, on the offscreen platform.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

#include "Application.h"
#include "Unit1.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "quote/window_texts.h"
#include "quotation_box_checks.h"

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Lets the queued rules pass run, as the event loop would before the next paint.
void Settle() { QCoreApplication::processEvents(); }

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;

  template <typename T = QAbstractButton>
  T* Control(const char* name) const {
    T* w = form->findChild<T*>(QLatin1String(name));
    if (w == nullptr) qFatal("no control %s", name);
    return w;
  }
  QPlainTextEdit* Memo(const char* name) const { return Control<QPlainTextEdit>(name); }

  // A user's click inside the caption, not on the indicator.
  void Click(const char* name) {
    QAbstractButton* b = Control(name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    Settle();
  }

  void ExpectEnabled(std::initializer_list<std::pair<const char*, bool>> expected) {
    for (const auto& [name, enabled] : expected) QVERIFY2(Control(name)->isEnabled() == enabled, name);
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Settle();
  }
  void cleanup() { form.reset(); }

  void startsWithTheStoredLayout() {
    QCOMPARE(form->windowTitle(), Q(quote::kWindowTitle));
    QCOMPARE(form->size(), QSize(1034, 778));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    for (const auto& [name, caption] : quote::kControlCaptions) {
      QWidget* w = form->findChild<QWidget*>(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
      QVERIFY2(w != nullptr, name.data());
      QString shown;
      if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
      else if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
      else if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
      QCOMPARE(shown, Q(caption));
    }
    QCOMPARE(Memo("Memo1")->accessibleName(), QStringLiteral("購入製品:"));
    QCOMPARE(Memo("Memo2")->accessibleName(), QStringLiteral("注意事項:"));
  }

  void startsWithDefaultsAndTheFirstRulesPass() {
    for (const auto& field : quote::kChoiceControlFields) {
      const QAbstractButton* b = Control(field.name.data());
      QCOMPARE(b->isChecked(), (quote::kInitialChoiceControls.*field.flag).checked);
    }
    QVERIFY(Memo("Memo1")->toPlainText().isEmpty());
    QVERIFY(Memo("Memo2")->toPlainText().isEmpty());
    ExpectEnabled({{"rbFennix", false},
                   {"chbAerolisUpg", false},
                   {"chbAerolisNew", false},
                   {"chbDravonUpg", true},
                   {"chbDravonNew", true},
                   {"rbWithSubScription", true},
                   {"rbWithoutSubScription", true}});
  }

  void typicalUse() {
    Click("rbKorvane");
    ExpectEnabled({{"rbFennix", true}, {"chbAerolisUpg", true}, {"chbAerolisNew", true}});
    Click("chbDravonNew");
    QVERIFY(Control("chbDravonNew")->isChecked());
    QVERIFY(!Control("chbDravonUpg")->isChecked());
    Click("Button1");

    const QString items = QStringLiteral(
        "・Korvane QV8 Corvalo バージョンアップ・キャンペーン \t¥67,000\n"
        "・Korvane QV8 Corvalo アップデートサブスクリプション \t¥42,000\n"
        "・Dravon C/S Add-On Pack for QV8 Corvalo キャンペーン \t¥61,000\n"
        "・Dravon C/S Add-On Pack for QV8 Corvalo アップデートサブスクリプション \t¥22,000\n"
        "\n"
        "　合計金額: \t¥192,000\n"
        "　次回更新額 (暫定): \t¥66,600");
    const QString notes = QStringLiteral(
        "※ Dravon C/S Add-On Pack のサブスクリプションがショップに存在しない場合にはベリントスにお問い合わせください。\n"
        "※ モバイル開発 (iOS / Android) は含まれません。\n"
        "※ 金額はすべて税抜です。");
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QCOMPARE(Memo("Memo2")->toPlainText(), notes);
    QCOMPARE(Memo("Memo1")->document()->blockCount(), 7);

    // A second press shows the same, not more.
    Click("Button1");
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QCOMPARE(Memo("Memo2")->toPlainText(), notes);

    // A new choice leaves the last result until the next press.
    Click("rbLumetra");
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
  }

  void fennixLocksAndVantrelReleases() {
    Click("rbKorvane");
    Click("chbAerolisUpg");
    Click("rbFennix");
    for (const char* box : {"chbAerolisUpg", "chbAerolisNew", "chbDravonUpg", "chbDravonNew"}) {
      QVERIFY2(!Control(box)->isEnabled() && !Control(box)->isChecked(), box);
    }
    ExpectEnabled({{"rbWithSubScription", false}, {"rbWithoutSubScription", false}});
    QVERIFY(Control("rbWithoutSubScription")->isChecked());

    // The rules settle before the window repaints: no repaint shows Vantrel
    // together with the edition it has no longer.
    struct PaintWatch : QObject {
      QAbstractButton* vantrel;
      QAbstractButton* corvalo;
      int repaints = 0, unsettled = 0;
      PaintWatch(QAbstractButton* v, QAbstractButton* c) : vantrel(v), corvalo(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && vantrel->isChecked()) {
          ++repaints;
          unsettled += corvalo->isChecked() ? 0 : 1;
        }
        return false;
      }
    } watch(Control("rbVantrel"), Control("rbCorvalo"));
    form->installEventFilter(&watch);
    QTest::mouseClick(Control("rbVantrel"), Qt::LeftButton);
    QTRY_VERIFY(watch.repaints > 0);
    form->removeEventFilter(&watch);
    QCOMPARE(watch.unsettled, 0);

    QVERIFY(!Control("rbFennix")->isEnabled());
    QVERIFY(!Control("rbFennix")->isChecked());
    QVERIFY(Control("rbCorvalo")->isChecked());
    // Settled in one go: the Dravon boxes are back, Aerolis stays off for Vantrel.
    ExpectEnabled({{"rbWithSubScription", true},
                   {"rbWithoutSubScription", true},
                   {"chbDravonUpg", true},
                   {"chbDravonNew", true},
                   {"chbAerolisUpg", false},
                   {"chbAerolisNew", false}});
    QVERIFY(Control("rbWithoutSubScription")->isChecked());
  }

  void pairRuleOnClicks() {
    Click("chbDravonUpg");
    Click("chbDravonNew");
    QVERIFY(!Control("chbDravonUpg")->isChecked());
    QVERIFY(Control("chbDravonNew")->isChecked());
    Click("chbDravonNew");
    QVERIFY(!Control("chbDravonUpg")->isChecked());
    QVERIFY(!Control("chbDravonNew")->isChecked());
  }

  void typedAheadInputNeverReachesTheBuilderUnsettled() {
    // Changes made without any rules pass in between, as input handled
    // before the event loop gets back to the rules.
    {
      std::vector<std::unique_ptr<QSignalBlocker>> blocked;
      for (const auto& field : quote::kChoiceControlFields)
        blocked.push_back(std::make_unique<QSignalBlocker>(Control(field.name.data())));
      Control("rbKorvane")->setChecked(true);
      Control("chbAerolisUpg")->setChecked(true);
      Control("rbFennix")->setEnabled(true);
      Control("rbFennix")->setChecked(true);
      Control("rbVantrel")->setChecked(true);
    }
    Control("Button1")->click();  // no events processed in between
    QCOMPARE(Memo("Memo1")->toPlainText(), QStringLiteral("・Vantrel QV8 Corvalo バージョンアップ・キャンペーン \t¥131,000\n"
                                                          "・Vantrel QV8 Corvalo アップデートサブスクリプション \t¥72,000\n\n"
                                                          "　合計金額: \t¥203,000\n"
                                                          "　次回更新額 (暫定): \t¥74,900"));
    QVERIFY(!Control("chbAerolisUpg")->isChecked());
  }

  void amountsGroupWithTheRegionalSeparator() {
    // Run a second time by CTest under a German locale, where it is a dot.
    const QString separator = QLocale::system().groupSeparator();
    Click("Button1");
    QVERIFY2(Memo("Memo1")->toPlainText().contains(QStringLiteral("\t¥131") + separator + QStringLiteral("000")),
             qPrintable(separator));
  }

  void ctrlASelectsAllAndTypingChangesNothing() {
    Click("Button1");
    for (const char* name : {"Memo1", "Memo2"}) {
      QPlainTextEdit* memo = Memo(name);
      const QString text = memo->toPlainText();
      memo->setFocus();
      QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
      QCOMPARE(memo->textCursor().selectedText().size(), text.size());
      QTest::keyClicks(memo, QStringLiteral("x"));
      QTest::keyClick(memo, Qt::Key_Delete);
      QTest::keyClick(memo, Qt::Key_Backspace);
      QCOMPARE(memo->toPlainText(), text);
    }
  }

  void everyQuotationFitsItsBox() {
    // Every selection the window can price, set on its controls and
    // calculated: the longest items and notes must be readable whole, and
    // with the fonts the project installs no box needs its scroll bar. CTest
    // runs it once more for each Japanese font on its own (BUYQV8_TEST_FONT
    // names the family that must then be in use).
    const QString expectedFamily = qEnvironmentVariable("BUYQV8_TEST_FONT");
    if (!expectedFamily.isEmpty()) QCOMPARE(QFontInfo(Memo("Memo1")->font()).family(), expectedFamily);
    int priced = 0, tallestItems = 0, tallestNotes = 0;
    qreal closestGap = 1e9;
    for (const quote::PurchaseSelection& sel : quote::AllSelections()) {
      if (!quote::KeepsInvariants(sel)) continue;
      box_checks::SetSelection(form.get(), sel);
      Control("Button1")->click();
      QCoreApplication::processEvents();
      ++priced;

      // The boxes show what the engine builds for this selection, the yen
      // mark standing for the engine's U+005C.
      const quote::Quotation q = quote::BuildQuotation(sel);
      QStringList items, notes;
      for (const auto& line : q.items) items << QString::fromStdU16String(line);
      for (const auto& line : q.notes) notes << QString::fromStdU16String(line);
      QCOMPARE(Memo("Memo1")->toPlainText().replace(QChar(0xA5), u'\\'), items.join(u'\n'));
      QCOMPARE(Memo("Memo2")->toPlainText(), notes.join(u'\n'));
      for (QPlainTextEdit* memo : {Memo("Memo1"), Memo("Memo2")}) {
        QVERIFY2(memo->verticalScrollBar()->maximum() == 0,
                 qPrintable(memo->objectName() + QStringLiteral(" overflows for ") + memo->toPlainText()));
      }
      // Every amount in one column, clear of its label.
      const box_checks::AmountColumn column = box_checks::ReadAmountColumn(Memo("Memo1"));
      QVERIFY2(column.fault.isEmpty(), qPrintable(column.fault));
      QCOMPARE(column.amounts, int(q.items.size()) - 1);  // all but the blank line
      closestGap = std::min(closestGap, column.closest);
      // Plain-text layouts measure in lines, wrapped ones included.
      tallestItems = std::max(tallestItems, int(Memo("Memo1")->document()->size().height()));
      tallestNotes = std::max(tallestNotes, int(Memo("Memo2")->document()->size().height()));
    }
    QCOMPARE(priced, 226);
    qInfo("tallest items: %d lines, tallest notes: %d lines, closest label %.1f px from its amount, font %s",
          tallestItems, tallestNotes, closestGap, qPrintable(QFontInfo(Memo("Memo1")->font()).family()));
  }

  void failedCalculationIsShownAndTheButtonStillWorks() {
    struct FailingForm : TForm1 {
      int calls = 0;
      void CalculateQuotation() override {
        ++calls;
        throw std::runtime_error("out of memory while building the text");
      }
    };
    FailingForm failing;
    failing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&failing));
    auto* button = failing.findChild<QPushButton*>(QStringLiteral("Button1"));

    QString shown;
    const auto closeBoxSoon = [&shown] {
      QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          shown = box->text();
          box->close();
        }
      });
    };
    closeBoxSoon();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("out of memory while building the text"));
    QCOMPARE(failing.calls, 1);

    // The handler is attached again: the next press calculates (and fails) again.
    shown.clear();
    closeBoxSoon();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(failing.calls, 2);
    QVERIFY(failing.isVisible());
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
