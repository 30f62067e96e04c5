// The window driven as a user drives it, on the offscreen platform.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "Application.h"
#include "Unit1.h"
#include "ui_Unit1.h"
#include "presentation/choice_messages.h"
#include "presentation/shown_texts.h"
#include "quote/text_fill.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "ui/desktop_texts.h"
#include "ui/window_palette.h"
#include "quotation_box_checks.h"
#include "typical_quotation.h"

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Lets pending events (layout, paints) run, as the event loop would before the next paint.
void Settle() { QCoreApplication::processEvents(); }

// The typical use: Korvane with Dravon Add-on Pack (新規), the rest as at
// start-up.
const QString kTypicalItems = QString::fromStdU16String(typical::ItemsText());
const QString kTypicalNotes = QString::fromStdU16String(typical::NotesText());

// The colours Qt takes from GTK 3's dark Adwaita theme (the gtk3 platform
// theme with GTK_THEME=Adwaita:dark), as a dark desktop hands them over.
QPalette GtkDarkPalette() {
  QPalette dark(QColor(0xf0, 0xf0, 0xf0), QColor(0x32, 0x32, 0x32), QColor(0x4b, 0x4b, 0x4b), QColor(0x21, 0x21, 0x21),
                QColor(0x26, 0x26, 0x26), QColor(0xf0, 0xf0, 0xf0), QColor(0xff, 0xff, 0xff), QColor(0x24, 0x24, 0x24),
                QColor(0x32, 0x32, 0x32));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(0x82, 0x82, 0x82));
  dark.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
  return dark;
}

// Sets a palette for the application as a desktop's colour scheme arrives,
// and puts the one before back when it goes out of scope.
class SchemeSwitch {
 public:
  explicit SchemeSwitch(bool dark) {
    if (dark) QApplication::setPalette(GtkDarkPalette());
    Settle();
  }
  ~SchemeSwitch() { QApplication::setPalette(m_saved); }

 private:
  QPalette m_saved = QApplication::palette();
};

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
  static QString FocusName() {
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName() : QString();
  }
  // A key pressed and released on whatever has the focus.
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // A user's click inside the caption, not on the indicator.
  void Click(const char* name) {
    QAbstractButton* b = Control(name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(b->width() / 2, 40), b->height() / 2));
    Settle();
  }

  void ExpectEnabled(std::initializer_list<std::pair<const char*, bool>> expected) {
    for (const auto& [name, enabled] : expected) QVERIFY2(Control(name)->isEnabled() == enabled, name);
  }

  // The out-of-date mark's line: a label of the window outside the stored
  // layout.
  QString StaleMarkText() const {
    return Q(quote::FormatText(quote::kStaleResultText, {Control("Button1")->text().toStdU16String()}));
  }
  QLabel* StaleMark() const {
    for (QLabel* label : form->findChildren<QLabel*>())
      if (label->text() == StaleMarkText()) return label;
    return nullptr;
  }
  // What the items box and the clipboard take for the controls as they are.
  quote::Quotation QuotationNow() const {
    quote::ChoiceControls controls;
    for (const auto& field : quote::kChoiceControlFields) {
      const QAbstractButton* b = Control(field.name.data());
      controls.*field.flag = {b->isChecked(), b->isEnabled()};
    }
    return quote::BuildQuotation(quote::ReadSelection(controls));
  }
  static std::u16string Separator() { return QLocale::system().groupSeparator().toStdU16String(); }
  static double TextContrast(const QPlainTextEdit* box) {
    return buyqv8::ContrastRatio(box->palette().color(QPalette::Active, QPalette::Text),
                                 box->palette().color(QPalette::Active, QPalette::Base));
  }

  // The strongest contrast against `background` of the pixels of `image`
  // within `area`: what a user sees of a part drawn there.
  static double StrongestContrast(const QImage& image, const QRect& area, const QColor& background) {
    double strongest = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        strongest = std::max(strongest, buyqv8::ContrastRatio(image.pixelColor(x, y), background));
    return strongest;
  }
  // Where the style puts a choice's indicator or its caption's focus
  // frame, in the choice's own coordinates.
  static QRect ChoicePart(const QAbstractButton* button, bool indicator) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
    const QStyle::SubElement part = indicator ? (radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator)
                                              : (radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect);
    return button->style()->subElementRect(part, &option, button);
  }
  // A choice as the window shows it: a grab of the button alone would fill
  // its background with the button's own palette.
  QImage Shown(const QWidget* widget) const {
    return form->grab(QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size())).toImage();
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    // Active, so that it has the keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Settle();
  }
  void cleanup() { form.reset(); }

  void startsWithTheStoredLayout() {
    QCOMPARE(form->size(), QSize(1034, 778));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    // The window shows the catalogue's captions, and the stored layout, as
    // Designer shows it, carries the same ones.
    QWidget stored;
    Ui::TForm1 storedUi;
    storedUi.setupUi(&stored);
    for (QWidget* window : {static_cast<QWidget*>(form.get()), &stored}) {
      const char* which = window == &stored ? "stored layout" : "window";
      QCOMPARE(window->windowTitle(), Q(quote::kWindowTitle));
      for (const auto& [name, caption] : quote::kControlCaptions) {
        QWidget* w = window->findChild<QWidget*>(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
        QVERIFY2(w != nullptr, name.data());
        QString shown;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
        QVERIFY2(shown == Q(caption), qPrintable(QStringLiteral("%1 %2: %3").arg(which, name.data(), shown)));
      }
    }
    // Each box is named by its label, for screen readers and the label's buddy.
    for (const auto& [label, memo] : {std::pair{"Label1", "Memo1"}, std::pair{"Label2", "Memo2"}}) {
      QCOMPARE(Control<QLabel>(label)->buddy(), Memo(memo));
      QCOMPARE(Memo(memo)->accessibleName(), Control<QLabel>(label)->text());
    }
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

    const QString items = kTypicalItems;
    const QString notes = kTypicalNotes;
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

  void changedChoicesMarkTheResultOutsideItsText() {
    QLabel* mark = StaleMark();
    QVERIFY(mark != nullptr);
    QVERIFY(!mark->isVisible());
    Click("rbKorvane");
    Click("chbDravonNew");
    Click("Button1");
    QVERIFY(!mark->isVisible());
    const QString items = Memo("Memo1")->toPlainText();
    const QString notes = Memo("Memo2")->toPlainText();
    const double fresh = TextContrast(Memo("Memo1"));

    Click("rbLumetra");
    QVERIFY(mark->isVisible());
    for (const char* name : {"Memo1", "Memo2"}) {
      // Dimmed, still readable; the text is the old quotation, whole.
      QVERIFY2(TextContrast(Memo(name)) >= 4.5 && TextContrast(Memo(name)) < fresh - 3, name);
      QCOMPARE(Memo(name)->accessibleDescription(), StaleMarkText());
    }
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QCOMPARE(Memo("Memo2")->toPlainText(), notes);
    Memo("Memo1")->setFocus();
    QTest::keyClick(Memo("Memo1"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Memo("Memo1"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), items);

    // The line: beside the items box's label, above the box, whole.
    const QRect line = mark->geometry();
    QVERIFY(!line.intersects(Control<QLabel>("Label1")->geometry()));
    QVERIFY(!line.intersects(Memo("Memo1")->geometry()));
    QVERIFY(form->rect().contains(line));
    QVERIFY2(mark->fontMetrics().horizontalAdvance(mark->text()) <= line.width(), qPrintable(QString::number(line.width())));
    const QImage drawn = mark->grab().toImage();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) ink += drawn.pixelColor(x, y) == mark->palette().color(QPalette::WindowText);
    QVERIFY(ink > 100);

    // The same choices as the result again: no mark.
    Click("rbKorvane");
    QVERIFY(!mark->isVisible());
    QCOMPARE(TextContrast(Memo("Memo1")), fresh);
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
    QGuiApplication::clipboard()->clear();
    Click("rbLumetra");
    QVERIFY(StaleMark()->isVisible());

    auto* copy = form->findChild<QAction*>(QStringLiteral("actionCopyQuotation"));
    auto* print = form->findChild<QAction*>(QStringLiteral("actionPrintQuotation"));
    // The print dialog, once open, is closed; what it would print is what
    // the boxes show when it opens.
    QString shownAtDialog;
    if (how.startsWith(QLatin1String("print"))) {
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

    QVERIFY(!StaleMark()->isVisible());
    QCOMPARE(Memo("Memo1")->toPlainText(), Q(quote::ItemsBoxText(QuotationNow(), Separator())));
    QVERIFY(Memo("Memo1")->toPlainText().contains(QStringLiteral("Lumetra")));
    if (how.startsWith(QLatin1String("copy"))) QCOMPARE(QGuiApplication::clipboard()->text(), Q(quote::CopyText(QuotationNow(), Separator())));
    else QCOMPARE(shownAtDialog, Q(quote::ItemsBoxText(QuotationNow(), Separator())));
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

  void pairRuleOnEveryPackBox_data() {
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("partner");
    // Aerolis needs a product other than Vantrel.
    QTest::newRow("Aerolis upgrade") << "rbKorvane" << "chbAerolisUpg" << "chbAerolisNew";
    QTest::newRow("Aerolis new") << "rbKorvane" << "chbAerolisNew" << "chbAerolisUpg";
    QTest::newRow("Dravon upgrade") << "rbVantrel" << "chbDravonUpg" << "chbDravonNew";
    QTest::newRow("Dravon new") << "rbVantrel" << "chbDravonNew" << "chbDravonUpg";
  }

  void pairRuleOnEveryPackBox() {
    QFETCH(QString, product);
    QFETCH(QString, box);
    QFETCH(QString, partner);
    Click(qPrintable(product));
    // Checking the box clears its checked partner; unchecking it leaves both clear.
    Click(qPrintable(partner));
    Click(qPrintable(box));
    QVERIFY(Control(qPrintable(box))->isChecked());
    QVERIFY(!Control(qPrintable(partner))->isChecked());
    Click(qPrintable(box));
    QVERIFY(!Control(qPrintable(box))->isChecked());
    QVERIFY(!Control(qPrintable(partner))->isChecked());
  }

  void disabledChoicesSayWhy_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("shown");  // control=tooltip, for the reasons the user can read
    QTest::newRow("start-up") << QStringList{}
                              << QStringList{"rbFennix=Vantrel には Fennix がありません",
                                             "chbAerolisNew=Vantrel には Aerolis パックがありません"};
    QTest::newRow("Korvane Fennix")
        << QStringList{"rbKorvane", "rbFennix"}
        << QStringList{"chbDravonNew=アドオンパックは Corvalo のみです",
                       "rbWithSubScription=Fennix はアップデートサブスクリプションに加入できません"};
    QTest::newRow("new user, Korvane")
        << QStringList{"rbNewUser", "rbKorvane"}
        << QStringList{"chbAerolisUpg=新規ユーザはアドオンパックを新規で購入します", "chbAerolisNew="};
  }

  void disabledChoicesSayWhy() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, shown);
    for (const QString& name : clicks) Click(qPrintable(name));
    // Every choice control shows the engine's reason for the state it is in,
    // and has one exactly when it is disabled.
    quote::ChoiceControls state;
    for (const auto& field : quote::kChoiceControlFields) {
      const QAbstractButton* b = Control(field.name.data());
      state.*field.flag = {b->isChecked(), b->isEnabled()};
    }
    const quote::ChoiceReasons reasons = quote::DisabledReasons(state);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      const QAbstractButton* b = Control(quote::kChoiceControlFields[i].name.data());
      QCOMPARE(b->toolTip(), Q(reasons[i]));
      QVERIFY2(b->toolTip().isEmpty() == b->isEnabled(), qPrintable(b->objectName()));
    }
    for (const QString& expected : shown) {
      const QString name = expected.section(QLatin1Char('='), 0, 0);
      QCOMPARE(Control(qPrintable(name))->toolTip(), expected.section(QLatin1Char('='), 1));
    }
    // A disabled control still shows its tooltip when the pointer rests on it.
    QAbstractButton* fennix = Control("rbFennix");
    if (!fennix->isEnabled()) {
      QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), fennix->mapToGlobal(QPoint(5, 5)));
      QCoreApplication::sendEvent(fennix, &help);
      QTRY_VERIFY(QToolTip::isVisible());
      QCOMPARE(QToolTip::text(), fennix->toolTip());
      QToolTip::hideText();
    }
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
    // The rules settle Vantrel's Fennix to Corvalo: the start-up quotation.
    QCOMPARE(Memo("Memo1")->toPlainText(),
             QString::fromStdU16String(worked::ItemsText(worked::QuotationNamed("start-up"))));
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

  void emptyItemsBoxSaysHowToCalculateCopyAndPrint() {
    // Before the first calculation: a greyed hint in the items box, drawn
    // lighter than the text the box shows later.
    QPlainTextEdit* items = Memo("Memo1");
    const QString hint = items->placeholderText();
    for (const char* part : {"計算実行", "見積をコピー", "Ctrl+Shift+C", "印刷...", "Ctrl+P", "右クリック"})
      QVERIFY2(hint.contains(QString::fromUtf8(part)), part);
    const QImage empty = items->viewport()->grab().toImage();
    const QColor text = items->palette().color(QPalette::Text);
    int drawn = 0, asDarkAsText = 0;
    for (int y = 0; y < empty.height(); ++y)
      for (int x = 0; x < empty.width(); ++x) {
        const QColor pixel = empty.pixelColor(x, y);
        drawn += pixel != items->palette().color(QPalette::Base);
        asDarkAsText += pixel == text;
      }
    QVERIFY2(drawn > 500, qPrintable(QString::number(drawn)));
    QCOMPARE(asDarkAsText, 0);

    // Both boxes' tooltips name the shortcuts; after a calculation the
    // result replaces the hint.
    for (const char* name : {"Memo1", "Memo2"}) {
      const QString tip = Memo(name)->toolTip();
      QVERIFY2(tip.contains(QStringLiteral("見積をコピー（Ctrl+Shift+C）")) && tip.contains(QStringLiteral("印刷...（Ctrl+P）")),
               qPrintable(tip));
    }
    Click("Button1");
    QVERIFY(items->viewport()->grab().toImage() != empty);
    QVERIFY(items->toPlainText().startsWith(QStringLiteral("・Vantrel")));
  }

  void theHintBreaksOnlyWhereItsLinesEnd() {
    // Qt may break Japanese text between any two characters, inside a word
    // too ("ど" and "ちら" on two lines); the hint's own line ends must be the
    // only breaks at the box's width. The box draws it as QPainter::drawText
    // with word wrap in its viewport, inside the document margin. CTest runs
    // this once more with each Japanese font on its own.
    QPlainTextEdit* items = Memo("Memo1");
    const QString hint = items->placeholderText();
    const int margin = int(items->document()->documentMargin());
    const QFontMetrics metrics(items->font());
    const auto height = [&](int width) {
      return metrics.boundingRect(QRect(0, 0, width, 100000), Qt::AlignTop | Qt::TextWordWrap, hint).height();
    };
    const int width = items->viewport()->width() - margin;
    QVERIFY2(height(width) == height(100000),
             qPrintable(QStringLiteral("%1 px wide, %2 px high instead of %3, font %4")
                            .arg(width)
                            .arg(height(width))
                            .arg(height(100000))
                            .arg(QFontInfo(items->font()).family())));
  }

  void rightClickOffersCopyAndPrint() {
    Click("Button1");
    for (const char* name : {"Memo1", "Memo2"}) {
      QPlainTextEdit* memo = Memo(name);
      QStringList offered;
      QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled()) offered << action->text().section(QLatin1Char('\t'), 0, 0);
          menu->close();
        }
      });
      const QPoint at(10, 10);
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
      QCoreApplication::sendEvent(memo->viewport(), &event);
      QVERIFY2(offered.contains(QStringLiteral("見積をコピー")) && offered.contains(QStringLiteral("印刷...")),
               qPrintable(offered.join(QLatin1Char(','))));
      QVERIFY2(offered.contains(QStringLiteral("すべてを選択")), qPrintable(offered.join(QLatin1Char(','))));
    }
  }

  void wrappedNotesHangUnderTheirText() {
    // A narrower box wraps every long note of the typical use; the text and
    // what Ctrl+A, Ctrl+C copies stay as built.
    Click("rbKorvane");
    Click("chbDravonNew");
    Click("Button1");
    QPlainTextEdit* notes = Memo("Memo2");
    notes->resize(notes->width() / 3, notes->height());
    Settle();
    QCOMPARE(notes->toPlainText(), kTypicalNotes);
    int wrapped = 0;
    for (QTextBlock block = notes->document()->begin(); block.isValid(); block = block.next()) {
      const QRectF rect = notes->document()->documentLayout()->blockBoundingRect(block);
      const QTextLayout* layout = block.layout();
      QVERIFY(rect.height() > 0);
      if (layout->lineCount() < 2) continue;
      ++wrapped;
      const QTextLine first = layout->lineAt(0);
      const qreal textStart = first.cursorToX(2);  // after "※ "
      QVERIFY(textStart > first.cursorToX(0));
      for (int i = 1; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        QVERIFY2(std::abs(line.x() - textStart) < 0.5,
                 qPrintable(QStringLiteral("line %1 of %2 starts at %3, the text at %4")
                                .arg(i)
                                .arg(block.text())
                                .arg(line.x())
                                .arg(textStart)));
        QVERIFY(line.x() + line.naturalTextWidth() <= notes->viewport()->width());
      }
    }
    QVERIFY2(wrapped >= 2, qPrintable(QString::number(wrapped)));
    // The box counts the lines it shows: the last line is reachable.
    QCOMPARE(notes->document()->lineCount(), [&] {
      int lines = 0;
      for (QTextBlock b = notes->document()->begin(); b.isValid(); b = b.next()) lines += b.layout()->lineCount();
      return lines;
    }());
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(notes, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kTypicalNotes);
  }

  void disabledChoicesStayVisible_data() {
    QTest::addColumn<int>("scheme");  // 0: the desktop's own, 1: a plain dark one, 2: GTK's dark Adwaita
    // Run on a desktop with a dark theme, the desktop's is that theme's.
    QTest::newRow("desktop's palette") << 0;
    QTest::newRow("dark palette") << 1;
    QTest::newRow("GTK's dark palette") << 2;
  }

  void disabledChoicesStayVisible() {
    // Measured on what is drawn: the strongest contrast of a part's pixels
    // against the window behind it (WCAG 2 ratio). At start-up Fennix is
    // disabled and Corvalo enabled, in the same group. A disabled caption
    // reads at 3 : 1 or more, an enabled one at twice that; a disabled
    // circle stays in sight at 2 : 1 or more.
    QFETCH(int, scheme);
    const QPalette desktop = QApplication::palette();
    struct Restore {
      QPalette palette;
      ~Restore() { QApplication::setPalette(palette); }
    } restore{desktop};
    // As a dark desktop scheme arrives while the window is open.
    if (scheme == 1) QApplication::setPalette(QPalette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35)));
    if (scheme == 2) QApplication::setPalette(GtkDarkPalette());
    Settle();
    const QColor background = form->palette().color(QPalette::Window);
    const auto contrast = [&](const char* name, bool indicator) {
      const QAbstractButton* button = Control(name);
      const QImage image = Shown(button);
      const QRect circle = ChoicePart(button, true);
      // Right of the indicator: the caption alone.
      return StrongestContrast(image, indicator ? circle : QRect(QPoint(circle.right() + 2, 0), image.size()),
                               background);
    };
    QVERIFY(!Control("rbFennix")->isEnabled() && Control("rbCorvalo")->isEnabled());
    const double disabled = contrast("rbFennix", false);
    const double enabled = contrast("rbCorvalo", false);
    const double circle = contrast("rbFennix", true);
    qInfo("window %s: disabled caption %.2f : 1, enabled %.2f : 1, disabled circle %.2f : 1",
          qPrintable(background.name()), disabled, enabled, circle);
    QVERIFY2(disabled >= 3.0, qPrintable(QString::number(disabled)));
    QVERIFY2(enabled >= 2 * disabled, qPrintable(QString::number(enabled)));
    QVERIFY2(circle >= 2.0, qPrintable(QString::number(circle)));
    if (scheme != 0) QVERIFY(background.lightness() < 128);
  }

  void uncheckedChoicesStandOut_data() {
    QTest::addColumn<bool>("dark");
    // The desktop's is Qt's light one offscreen; run on a desktop with a
    // dark theme, it measures that theme's.
    QTest::newRow("desktop's palette") << false;
    QTest::newRow("GTK's dark palette") << true;
  }

  void uncheckedChoicesStandOut() {
    // What a user sees of a choice not taken is its indicator's outline: its
    // strongest pixel against the window (WCAG 2 ratio), measured on what is
    // drawn. At start-up these are enabled and unchecked.
    QFETCH(bool, dark);
    const SchemeSwitch scheme(dark);
    const QColor background = form->palette().color(QPalette::Window);
    if (dark) QVERIFY(background.lightness() < 128);
    for (const char* name : {"rbKorvane", "rbNewUser", "rbWithoutSubScription", "chbDravonUpg", "chbDravonNew"}) {
      QAbstractButton* button = Control(name);
      QVERIFY2(button->isEnabled() && !button->isChecked(), name);
      // As the window shows it: a grab of the button alone would fill its
      // background with the button's own palette.
      const QImage image = form->grab(QRect(button->mapTo(form.get(), QPoint(0, 0)), button->size())).toImage();
      // The indicator alone, as the style places it.
      QStyleOptionButton option;
      option.initFrom(button);
      const QRect indicator = button->style()->subElementRect(
          qobject_cast<QRadioButton*>(button) != nullptr ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
          &option, button);
      double strongest = 1;
      for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x)
          strongest = std::max(strongest, buyqv8::ContrastRatio(image.pixelColor(x, y), background));
      qInfo("window %s: %s unchecked %.2f : 1", qPrintable(background.name()), name, strongest);
      QVERIFY2(strongest >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(strongest)));
    }
  }

  void focusIsVisibleOnTheBoxesAndTheButton_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    for (const bool dark : {false, true})
      for (const char* name : {"Memo1", "Memo2", "Button1"})
        QTest::addRow("%s, %s", dark ? "GTK's dark palette" : "desktop's palette", name) << dark << QString::fromLatin1(name);
  }

  void focusIsVisibleOnTheBoxesAndTheButton() {
    // The focus must show as more than a caret or a thin line: the pixels
    // that change when the control takes the focus from a radio button,
    // with at least 3 : 1 between before and after, go at least once round it.
    QFETCH(bool, dark);
    QFETCH(QString, name);
    const SchemeSwitch scheme(dark);
    QWidget* target = Control<QWidget>(qPrintable(name));
    Control("rbQV7")->setFocus(Qt::TabFocusReason);
    Settle();
    const QRect around = target->geometry().adjusted(-4, -4, 4, 4);
    const QImage before = form->grab(around).toImage();
    target->setFocus(Qt::TabFocusReason);
    Settle();
    QCOMPARE(QApplication::focusWidget(), target);
    const QImage after = form->grab(around).toImage();
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    double weakest = 21;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) {
        const double contrast = buyqv8::ContrastRatio(before.pixelColor(x, y), after.pixelColor(x, y));
        if (contrast < 3.0) continue;
        ++changed;
        weakest = std::min(weakest, contrast);
      }
    const int round = 2 * (target->width() + target->height());
    qInfo("window %s, %s: %d pixels change by %.2f : 1 or more when focused (once round: %d)",
          qPrintable(form->palette().color(QPalette::Window).name()), qPrintable(name), changed,
          changed > 0 ? weakest : 1.0, round);
    QVERIFY2(changed >= round, qPrintable(QString::number(changed)));
  }

  void focusIsVisibleOnTheChoices_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("name");
    for (const bool dark : {false, true})
      for (const char* name : {"rbQV7", "rbKorvane", "chbDravonUpg"})
        QTest::addRow("%s, %s", dark ? "GTK's dark palette" : "desktop's palette", name) << dark << QString::fromLatin1(name);
  }

  void focusIsVisibleOnTheChoices() {
    // Taken by the keyboard, a choice shows its focus as a frame round its
    // caption, where the style puts it: every pixel of its edge at 3 : 1 or
    // more against the window, and nearly all of them new (the others are
    // the caption's own strokes, which touch the edge). An unchecked
    // choice's indicator, its outline changed to show the focus, keeps
    // 3 : 1 against the window.
    QFETCH(bool, dark);
    QFETCH(QString, name);
    const SchemeSwitch scheme(dark);
    QAbstractButton* target = Control(qPrintable(name));
    QVERIFY(target->isEnabled());
    // The style shows a choice's focus once the keyboard has moved it.
    Press(Qt::Key_Tab);
    Control<QWidget>("Memo1")->setFocus(Qt::TabFocusReason);
    Settle();
    const QImage before = Shown(target);
    target->setFocus(Qt::TabFocusReason);
    Settle();
    QCOMPARE(QApplication::focusWidget(), target);
    const QImage after = Shown(target);
    const QColor background = form->palette().color(QPalette::Window);
    const QRect caption = ChoicePart(target, false);
    QVERIFY(after.rect().contains(caption));
    int edge = 0, changed = 0;
    double weakest = 21;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
      for (int x = caption.left(); x <= caption.right(); ++x) {
        if (y != caption.top() && y != caption.bottom() && x != caption.left() && x != caption.right()) continue;
        ++edge;
        weakest = std::min(weakest, buyqv8::ContrastRatio(after.pixelColor(x, y), background));
        changed += buyqv8::ContrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= 3.0;
      }
    const double indicator = StrongestContrast(after, ChoicePart(target, true), background);
    qInfo("window %s, %s: focus frame round the caption %.2f : 1 at its faintest, %d of its %d pixels new; "
          "focused indicator %.2f : 1",
          qPrintable(background.name()), qPrintable(name), weakest, changed, edge, indicator);
    QVERIFY2(weakest >= 3.0, qPrintable(QString::number(weakest)));
    QVERIFY2(changed >= edge * 9 / 10, qPrintable(QString::number(changed)));
    if (!target->isChecked()) QVERIFY2(indicator >= 3.0, qPrintable(QString::number(indicator)));
  }

  void everyQuotationFitsItsBox() {
    // Every selection the window can price, set on its controls and
    // calculated: the longest items and notes must be readable whole, and
    // with the fonts the project installs no box needs its scroll bar. CTest
    // runs it once more for each Japanese font on its own (BUYQV8_TEST_FONT
    // names the family that must then be in use).
    const QString expectedFamily = qEnvironmentVariable("BUYQV8_TEST_FONT");
    if (!expectedFamily.isEmpty())
      QVERIFY2(box_checks::IsOfFamily(Memo("Memo1")->font(), expectedFamily),
               qPrintable(QFontInfo(Memo("Memo1")->font()).family()));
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
      const std::vector<std::u16string> lines = quote::ItemLines(q);
      QStringList items, notes;
      for (const auto& line : lines) items << QString::fromStdU16String(line);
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
      QCOMPARE(column.amounts, int(lines.size()) - 1);  // all but the blank line
      closestGap = std::min(closestGap, column.closest);
      // Plain-text layouts measure in lines, wrapped ones included.
      tallestItems = std::max(tallestItems, int(Memo("Memo1")->document()->size().height()));
      tallestNotes = std::max(tallestNotes, int(Memo("Memo2")->document()->size().height()));
    }
    QCOMPARE(priced, 226);
    qInfo("tallest items: %d lines, tallest notes: %d lines, closest label %.1f px from its amount, font %s",
          tallestItems, tallestNotes, closestGap, qPrintable(QFontInfo(Memo("Memo1")->font()).family()));
  }

  void theWindowGetsTheFirstInstalledOfItsFonts() {
    // By the family, whatever name the locale lists it by: CTest runs this
    // under C.UTF-8, ja_JP.UTF-8 and en_US.UTF-8. QFontDatabase::hasFamily
    // knows a family by any of its names.
    const QStringList preferred = {QStringLiteral("Meiryo"), QStringLiteral("IPAexGothic"),
                                   QStringLiteral("Noto Sans CJK JP")};
    const auto first = std::find_if(preferred.begin(), preferred.end(),
                                    [](const QString& family) { return QFontDatabase::hasFamily(family); });
    if (first == preferred.end()) QSKIP("none of the window's fonts is installed");
    for (const QWidget* w : {static_cast<QWidget*>(form.get()), Control<QWidget>("Label1"), Control<QWidget>("Memo1"),
                             Control<QWidget>("rbQV7")}) {
      QVERIFY2(box_checks::IsOfFamily(w->font(), *first),
               qPrintable(w->objectName() + QStringLiteral(": ") + QFontInfo(w->font()).family()));
    }
  }

  void qtsOwnTextsAreJapanese() {
    Click("Button1");
    for (const char* name : {"Memo1", "Memo2"}) {
      QPlainTextEdit* memo = Memo(name);
      memo->selectAll();
      // The menu a right click opens on the box.
      const std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
      QStringList texts;
      for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
      }
      QCOMPARE(texts, QStringList({QStringLiteral("コピー(&C)"), QStringLiteral("すべてを選択")}));
    }
  }

  void startUpFocusIsOnTheFirstGroupsCheckedButton() {
    QCOMPARE(FocusName(), QStringLiteral("rbQV7"));
  }

  void tabEntersEachGroupAtItsCheckedButton_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("stops");
    const QStringList end = {"Memo1", "Memo2", "Button1"};
    QTest::newRow("start-up") << QStringList{}
                              << QStringList{"rbQV7", "rbVantrel", "rbCorvalo", "chbDravonUpg", "chbDravonNew",
                                             "rbWithSubScription"} + end;
    // A click also gives the clicked button the focus, and Qt on its own
    // would enter the group at that button, checked or not.
    QTest::newRow("Korvane") << QStringList{"rbKorvane"}
                             << QStringList{"rbQV7", "rbKorvane", "rbCorvalo", "chbAerolisUpg", "chbAerolisNew",
                                            "chbDravonUpg", "chbDravonNew", "rbWithSubScription"} + end;
    QTest::newRow("Fennix locks the subscription")
        << QStringList{"rbKorvane", "rbFennix"} << QStringList{"rbQV7", "rbKorvane", "rbFennix"} + end;
    QTest::newRow("Vantrel moves the edition to Corvalo")
        << QStringList{"rbKorvane", "rbFennix", "rbQV2", "rbVantrel"}
        << QStringList{"rbQV2", "rbVantrel", "rbCorvalo", "chbDravonUpg", "chbDravonNew", "rbWithoutSubScription"} +
               end;
    QTest::newRow("Florenta, Lumetra, Zentavo, not joining")
        << QStringList{"rbFlorenta", "rbLumetra", "rbZentavo", "rbWithoutSubScription"}
        << QStringList{"rbFlorenta", "rbLumetra", "rbZentavo", "rbWithoutSubScription"} + end;
  }

  void tabEntersEachGroupAtItsCheckedButton() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, stops);
    for (const QString& name : clicks) Click(qPrintable(name));
    // From the last stop, round the window once each way.
    Control("Button1")->setFocus(Qt::TabFocusReason);
    QStringList forward, backward;
    for (qsizetype i = 0; i < stops.size(); ++i) {
      Press(Qt::Key_Tab);
      forward << FocusName();
    }
    QCOMPARE(forward, stops);
    for (qsizetype i = 0; i < stops.size(); ++i) {
      backward.prepend(FocusName());
      Press(Qt::Key_Backtab);
    }
    QCOMPARE(backward, stops);
    QCOMPARE(FocusName(), stops.last());
  }

  void arrowsMoveAndCheckWithinAGroup() {
    const struct {
      Qt::Key key;
      const char* lands;
    } steps[] = {
        {Qt::Key_Down, "rbQV2"},    {Qt::Key_Down, "rbNewUser"}, {Qt::Key_Down, "rbNewUser"},  // the group's end
        {Qt::Key_Up, "rbQV2"},      {Qt::Key_Tab, "rbVantrel"},  {Qt::Key_Down, "rbKorvane"},
        {Qt::Key_Tab, "rbCorvalo"}, {Qt::Key_Up, "rbFennix"},    {Qt::Key_Down, "rbCorvalo"},
    };
    for (const auto& step : steps) {
      Press(step.key);
      QCOMPARE(FocusName(), QLatin1String(step.lands));
      if (step.key != Qt::Key_Tab) QVERIFY2(Control(step.lands)->isChecked(), step.lands);
    }
    // Shift+Tab comes back into the first group at the button the arrows checked.
    Press(Qt::Key_Backtab);
    Press(Qt::Key_Backtab);
    QCOMPARE(FocusName(), QStringLiteral("rbQV2"));

    // Back to Vantrel, which disables Fennix: Up from Corvalo has nowhere to go.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Up);
    QCOMPARE(FocusName(), QStringLiteral("rbVantrel"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Up);
    QCOMPARE(FocusName(), QStringLiteral("rbCorvalo"));
    QVERIFY(Control("rbCorvalo")->isChecked());
  }

  void returnEnterAndSpacePressTheButton_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
  }

  void returnEnterAndSpacePressTheButton() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Control("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QVERIFY(Memo("Memo1")->toPlainText().startsWith(QStringLiteral("・Vantrel QV8 Corvalo")));
  }

  // Ctrl+Return calculates wherever the focus is, as the button's tooltip
  // says; Return on a choice does not.
  void ctrlReturnCalculatesFromAnywhere_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    for (const char* name : {"rbQV7", "rbCorvalo", "chbDravonUpg", "rbWithSubScription", "Memo1", "Memo2", "Button1"})
      QTest::newRow(name) << QString::fromLatin1(name) << Qt::Key_Return;
    QTest::newRow("keypad Enter on rbQV7") << QStringLiteral("rbQV7") << Qt::Key_Enter;
  }
  void ctrlReturnCalculatesFromAnywhere() {
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    auto* button = Control<QPushButton>("Button1");
    QCOMPARE(button->toolTip(), QStringLiteral("選んだ内容で見積を計算します（Ctrl+Return）"));
    form->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    QCOMPARE(FocusName(), focus);
    if (focus.startsWith(QLatin1String("rb"))) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QVERIFY(Memo("Memo1")->toPlainText().isEmpty());
    }
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::ControlModifier | Qt::KeypadModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QCOMPARE(Memo("Memo1")->toPlainText(), Q(quote::ItemsBoxText(QuotationNow(), Separator())));
    QCOMPARE(FocusName(), focus);
  }

  // Before the first calculation, copy, print and compare calculate first,
  // as they do after a change of choices.
  void commandsBeforeTheFirstCalculationCalculateFirst_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("copy key") << QStringLiteral("copy key");
    QTest::newRow("print key") << QStringLiteral("print key");
    QTest::newRow("compare key") << QStringLiteral("compare key");
  }
  void commandsBeforeTheFirstCalculationCalculateFirst() {
    QFETCH(QString, how);
    QGuiApplication::clipboard()->clear();
    QVERIFY(Memo("Memo1")->toPlainText().isEmpty());
    QString shownAtDialog = QStringLiteral("no dialog");
    if (how == QLatin1String("print key")) {
      QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
          shownAtDialog = Memo("Memo1")->toPlainText();
          dialog->reject();
        }
      });
      QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
    }
    if (how == QLatin1String("copy key")) QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    if (how == QLatin1String("compare key")) QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
    const QString expected = Q(quote::ItemsBoxText(QuotationNow(), Separator()));
    QCOMPARE(Memo("Memo1")->toPlainText(), expected);
    if (how == QLatin1String("copy key")) QCOMPARE(QGuiApplication::clipboard()->text(), Q(quote::CopyText(QuotationNow(), Separator())));
    if (how == QLatin1String("print key")) QCOMPARE(shownAtDialog, expected);
    if (how == QLatin1String("compare key")) {
      QWidget* dialog = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form.get() && w->isVisible() && w->inherits("buyqv8::EditionComparisonDialog")) dialog = w;
      QVERIFY(dialog != nullptr);
      dialog->close();
    }
  }

  void wholeQuotationWithTheKeyboardAlone() {
    // From the start-up focus on the customer's position: Korvane, Dravon
    // Add-on Pack (新規), 計算実行.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab,
                              Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}) {
      Press(key);
    }
    QCOMPARE(FocusName(), QStringLiteral("Button1"));
    Press(Qt::Key_Return);
    QCOMPARE(Memo("Memo1")->toPlainText(), kTypicalItems);
    QCOMPARE(Memo("Memo2")->toPlainText(), kTypicalNotes);
  }

  void failedCalculationIsShownAndTheButtonStillWorks() {
    const struct {
      const char* name;
      std::function<quote::Quotation()> fail;
      QString shown;
    } cases[] = {
        {"standard exception", []() -> quote::Quotation { throw std::runtime_error("out of memory while building the text"); },
         QStringLiteral("out of memory while building the text")},
        {"other exception", []() -> quote::Quotation { throw 42; }, QStringLiteral("予期しないエラーが発生しました。")},
    };
    for (const auto& failure : cases) {
      int calls = 0;
      TForm1 failing(nullptr, [&](const quote::PurchaseSelection&) {
        ++calls;
        return failure.fail();
      });
      failing.show();
      failing.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&failing));
      auto* button = failing.findChild<QPushButton*>(QStringLiteral("Button1"));

      QString shown, title;
      QStringList buttons;
      const auto closeBoxSoon = [&] {
        shown.clear();
        buttons.clear();
        QTimer::singleShot(0, [&] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            title = box->windowTitle();
            for (const QAbstractButton* b : box->buttons()) buttons << b->text();
            box->close();
          }
        });
      };
      closeBoxSoon();
      QTest::mouseClick(button, Qt::LeftButton);
      QCOMPARE(shown, failure.shown);
      QCOMPARE(title, Q(quote::kWindowTitle));
      // Qt's Japanese catalogue keeps "OK" as it is.
      QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
      QCOMPARE(calls, 1);

      // The handler shows the failure itself: nothing escapes a press that
      // does not go through the event loop, and it is attached again, so the
      // next press calculates (and fails) again.
      closeBoxSoon();
      QVERIFY_THROWS_NO_EXCEPTION(button->click());
      QCOMPARE(shown, failure.shown);
      QCOMPARE(calls, 2);
      QVERIFY2(failing.isVisible(), failure.name);

      // A copy or a comparison calculates first; when that fails, the
      // failure is shown once and nothing is taken.
      const QString before = QStringLiteral("kept on the clipboard");
      QGuiApplication::clipboard()->setText(before);
      // A window shortcut needs its window active again after the box.
      failing.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&failing));
      closeBoxSoon();
      QTest::keyClick(&failing, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(shown, failure.shown);
      QCOMPARE(calls, 3);
      QCOMPARE(QGuiApplication::clipboard()->text(), before);
      failing.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&failing));
      closeBoxSoon();
      QTest::keyClick(&failing, Qt::Key_E, Qt::ControlModifier);
      QCOMPARE(shown, failure.shown);
      QCOMPARE(calls, 4);
      for (const QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!(w->isVisible() && w->inherits("buyqv8::EditionComparisonDialog")), failure.name);
    }
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  WindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
