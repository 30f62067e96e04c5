// エディション比較 in the window, driven as a user drives it on the offscreen
// platform: the menu entries and Ctrl+E, the table read back as shown and
// drawn, kept in step with the result and marked out of date with it,
// opened and copied on the current choices, copied as text and table,
// reached by the keyboard, and never larger than the window, however far the
// window is shrunk to its screen.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "Application.h"
#include "Unit1.h"
#include "app/layout_zoom.h"
#include "app/screen_fit.h"
#include "quotation_box_checks.h"
#include "presentation/choice_messages.h"
#include "presentation/shown_texts.h"
#include "quote/text_fill.h"
#include "presentation/edition_comparison.h"
#include "ui/edition_comparison_dialog.h"
#include "ui/quotation_box.h"
#include "ui/window_palette.h"
#include "worked_quotations.h"

namespace {

// A comparison's table of tests/worked_quotations.json, written out by hand:
// each row's cells parted by tabs; `open` and `close` around what stands
// beside an amount.
QStringList WorkedTable(const worked::Comparison& comparison, std::u16string_view open, std::u16string_view close) {
  QStringList lines;
  for (const std::u16string& line : worked::TableLines(comparison, open, close)) lines << QString::fromStdU16String(line);
  return lines;
}

// Korvane, QV7～QV3 ユーザ, both packs as upgrades, Corvalo, joined.
const worked::Comparison& kTypicalComparison = worked::ComparisonNamed("typical");
const quote::PurchaseSelection kTypical = kTypicalComparison.selection;

// Its table as a user reads it: a heading's two lines and an amount's two
// (the amount, then its difference from the current quotation) parted by a
// blank.
const QStringList kTypicalTable = WorkedTable(kTypicalComparison, u" ", u"");
// The same as copied: what stands beside an amount in brackets after it.
const QStringList kTypicalCopiedTable = WorkedTable(kTypicalComparison, u"（", u"）");

// A style that gives a dialog's buttons icons, as some desktops' do.
class IconButtonsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

void Settle() { QCoreApplication::processEvents(); }

// How a widget's text reads against its background.
double Contrast(const QWidget* widget, QPalette::ColorRole text, QPalette::ColorRole background) {
  return buyqv8::ContrastRatio(widget->palette().color(text), widget->palette().color(background));
}

}  // namespace

class EditionComparisonWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;

  QPlainTextEdit* Memo(const char* name) const { return form->findChild<QPlainTextEdit*>(QLatin1String(name)); }
  QAction* OpenAction() const { return form->findChild<QAction*>(QStringLiteral("actionEditionComparison")); }
  buyqv8::EditionComparisonDialog* Dialog() const { return form->findChild<buyqv8::EditionComparisonDialog*>(); }
  QTableWidget* Table() const { return Dialog()->findChild<QTableWidget*>(QStringLiteral("comparisonTable")); }

  void Calculate(const quote::PurchaseSelection& selection) {
    box_checks::SetSelection(form.get(), selection);
    form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    Settle();
  }

  void ClickChoices(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      auto* button = form->findChild<QAbstractButton*>(QLatin1String(name));
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() / 2));
      Settle();
    }
  }

  QLabel* StaleLine() const { return Dialog()->findChild<QLabel*>(QStringLiteral("comparisonStaleLine")); }
  // The window's own line, which the dialog repeats.
  QString StaleText() const {
    const QString calculate = form->findChild<QPushButton*>(QStringLiteral("Button1"))->text();
    return Q(quote::FormatText(quote::kStaleResultText, {calculate.toStdU16String()}));
  }
  // The contrast of the table's cells, the notes and each basis label.
  QList<double> Contrasts() const {
    QList<double> contrasts{Contrast(Table(), QPalette::Text, QPalette::Base)};
    for (QLabel* label : Dialog()->findChildren<QLabel*>())
      if (label != StaleLine()) contrasts << Contrast(label, QPalette::WindowText, QPalette::Window);
    return contrasts;
  }

  // Ctrl+E with the focus in the items box, as a user presses it.
  void PressCtrlE() {
    Memo("Memo1")->setFocus();
    QTest::keyClick(Memo("Memo1"), Qt::Key_E, Qt::ControlModifier);
    Settle();
  }

  // The table as shown: the headings, then each row.
  QStringList TableText() const {
    QTableWidget* table = Table();
    QStringList lines, cells;
    for (int c = 0; c < table->columnCount(); ++c)
      cells << table->horizontalHeaderItem(c)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines << cells.join(QLatin1Char('\t'));
    for (int r = 0; r < table->rowCount(); ++r) {
      cells.clear();
      for (int c = 0; c < table->columnCount(); ++c)
        cells << table->item(r, c)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
      lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
  }

  // The notes as shown, one a line: each note's mark, then its text.
  QStringList NotesText() const {
    auto* grid = qobject_cast<QGridLayout*>(Dialog()->findChild<QWidget*>(QStringLiteral("comparisonNotes"))->layout());
    QStringList notes;
    for (int r = 0; r < grid->rowCount(); ++r) {
      if (grid->itemAtPosition(r, 1) == nullptr) continue;
      notes << qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget())->text() +
                   qobject_cast<QLabel*>(grid->itemAtPosition(r, 1)->widget())->text();
    }
    return notes;
  }
  QPushButton* ChooseButton() const {
    return Dialog()->findChild<QPushButton*>(QStringLiteral("chooseComparisonButton"));
  }

  // What a choice leaves in the window: every choice control's state, both
  // boxes, and the comparison's table.
  QStringList Outcome() const {
    QStringList outcome;
    for (const quote::ChoiceControlField& field : quote::kChoiceControlFields) {
      const auto* button = form->findChild<QAbstractButton*>(QLatin1StringView(field.name.data(), qsizetype(field.name.size())));
      outcome << QStringLiteral("%1 %2 %3").arg(QLatin1StringView(field.name.data(), qsizetype(field.name.size())))
                     .arg(button->isChecked()).arg(button->isEnabled());
    }
    outcome << Memo("Memo1")->toPlainText() << Memo("Memo2")->toPlainText() << TableText();
    return outcome;
  }

  // The first thing of the dialog a user would not see whole; empty when
  // everything shows. Nothing scrolls, no text is wider than its column and
  // no label taller than the room it has.
  QString Clipped() const {
    buyqv8::EditionComparisonDialog* dialog = Dialog();
    QTableWidget* table = Table();
    if (dialog->width() > form->width() || dialog->height() > form->height())
      return QStringLiteral("dialog %1x%2 larger than the window %3x%4")
          .arg(dialog->width()).arg(dialog->height()).arg(form->width()).arg(form->height());
    if (table->horizontalScrollBar()->maximum() > 0 || table->verticalScrollBar()->maximum() > 0)
      return QStringLiteral("the table scrolls: %1x%2 shown, %3x%4 needed")
          .arg(table->width()).arg(table->height()).arg(table->sizeHint().width()).arg(table->sizeHint().height());
    QFont bold = table->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    for (int c = 0; c < table->columnCount(); ++c) {
      for (int r = -1; r < table->rowCount(); ++r) {
        const QTableWidgetItem* item = r < 0 ? table->horizontalHeaderItem(c) : table->item(r, c);
        int widest = 0;
        for (const QString& line : item->text().split(QLatin1Char('\n')))
          widest = std::max(widest, boldMetrics.horizontalAdvance(line));
        if (widest > table->columnWidth(c))
          return QStringLiteral("%1 wider than its column (%2 > %3)").arg(item->text()).arg(widest).arg(table->columnWidth(c));
      }
    }
    if (table->horizontalHeader()->length() + 2 * table->frameWidth() > table->width())
      return QStringLiteral("the table's columns are wider than the table");
    const QRect inside = dialog->rect();
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
      if (!child->isVisible()) continue;
      // The notes' labels lie in a widget of their own.
      if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && label->wordWrap() &&
                                                     label->heightForWidth(label->width()) > label->height())
        return QStringLiteral("label cut short: ") + label->text();
      if (child->parentWidget() != dialog) continue;
      if (!inside.contains(child->geometry())) return child->objectName() + QStringLiteral(" outside the dialog");
      if (child->height() < child->minimumSizeHint().height())
        return child->objectName() + QStringLiteral(" lower than it needs");
    }
    return {};
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Settle();
  }
  void cleanup() { form.reset(); }

  void ctrlEAndBothMenusOpenIt() {
    QAction* open = OpenAction();
    QVERIFY(open != nullptr);
    QCOMPARE(open->text(), QStringLiteral("エディション比較..."));
    QCOMPARE(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    // Before the first calculation too: the choices are calculated first.
    QVERIFY(open->isEnabled());
    Calculate(kTypical);
    PressCtrlE();
    QVERIFY(Dialog() != nullptr);
    QVERIFY(Dialog()->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Dialog()));
    QCOMPARE(Dialog()->windowTitle(), QStringLiteral("エディション比較"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Dialog()->isVisible());

    // Each box's menu offers it with its shortcut, and its tooltip names both.
    for (const char* name : {"Memo1", "Memo2"}) {
      auto* box = qobject_cast<buyqv8::QuotationBox*>(Memo(name));
      QVERIFY(box->toolTip().contains(QStringLiteral("エディション比較...（Ctrl+E）")));
      const std::unique_ptr<QMenu> menu(box->CreateContextMenu(QPoint(5, 5)));
      QVERIFY2(menu->actions().contains(open), name);
      open->trigger();
      QVERIFY2(Dialog()->isVisible(), name);
      Dialog()->close();
    }
  }

  void showsTheTableAsTheUserReadsIt() {
    Calculate(kTypical);
    PressCtrlE();
    QTableWidget* table = Table();
    QCOMPARE(TableText(), kTypicalTable);
    // The current row bold, the current column's headings too; the edition
    // left and every amount right in its column.
    for (int r = 0; r < table->rowCount(); ++r) {
      const bool current = r == 1;
      for (int c = 0; c < table->columnCount(); ++c) {
        QCOMPARE(table->item(r, c)->font().bold(), current);
        QCOMPARE(table->item(r, c)->textAlignment() & Qt::AlignHorizontal_Mask, int(c == 0 ? Qt::AlignLeft : Qt::AlignRight));
      }
    }
    for (int c = 0; c < table->columnCount(); ++c)
      QCOMPARE(table->horizontalHeaderItem(c)->font().bold(), c == 1 || c == 2);

    // What the comparison is for, and its notes.
    auto* basis = Dialog()->findChild<QFormLayout*>();
    QStringList shown;
    for (int r = 0; r < basis->rowCount(); ++r)
      shown << qobject_cast<QLabel*>(basis->itemAt(r, QFormLayout::LabelRole)->widget())->text() + QLatin1Char('=') +
                   qobject_cast<QLabel*>(basis->itemAt(r, QFormLayout::FieldRole)->widget())->text();
    QCOMPARE(shown, QStringList({QStringLiteral("ユーザ=QV7～QV3 ユーザ"), QStringLiteral("製品=Korvane"),
                                 QStringLiteral("アドオンパック (Corvalo のみ)=Aerolis Add-on Pack (バージョンアップ)\n"
                                                "Dravon Add-on Pack (バージョンアップ)")}));
    QCOMPARE(NotesText(),
             QStringList({QStringLiteral("※ Corvalo の金額には Aerolis Add-on Pack (バージョンアップ)、Dravon Add-on Pack (バージョンアップ) を含みます。"),
                          QStringLiteral("※ Fennix で「加入する」は選択できません（Fennix はアップデートサブスクリプションに加入できません）。"),
                          QStringLiteral("※ Quelloro  版の正確な価格はベリントスにお問い合わせください。"),
                          QStringLiteral("※ Zentavo  版の正確な価格はベリントスにお問い合わせください。"),
                          QStringLiteral("※ 金額はすべて税抜です。")}));
    // A wrapped note hangs: its lines after the first start under its text,
    // not under its mark, as in the notes box.
    auto* notes = qobject_cast<QGridLayout*>(Dialog()->findChild<QWidget*>(QStringLiteral("comparisonNotes"))->layout());
    for (int r = 0; r < notes->rowCount(); ++r) {
      const QWidget* mark = notes->itemAtPosition(r, 0)->widget();
      const QWidget* words = notes->itemAtPosition(r, 1)->widget();
      QCOMPARE(mark->geometry().left(), notes->itemAtPosition(0, 0)->widget()->geometry().left());
      QVERIFY(words->geometry().left() >= mark->geometry().left() + mark->fontMetrics().horizontalAdvance(QStringLiteral("※ ")) - 1);
      QCOMPARE(words->geometry().top(), mark->geometry().top());
    }

    // Drawn: every cell has ink, nothing is cut off.
    const QImage drawn = table->viewport()->grab().toImage();
    const QColor base = table->palette().color(QPalette::Base);
    for (int r = 0; r < table->rowCount(); ++r) {
      for (int c = 0; c < table->columnCount(); ++c) {
        const QRect cell = table->visualItemRect(table->item(r, c)).adjusted(2, 2, -2, -2);
        QVERIFY(QRect(QPoint(), table->viewport()->size()).contains(cell));
        int ink = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
          for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = drawn.pixelColor(x * drawn.devicePixelRatio(), y * drawn.devicePixelRatio());
            ink += pixel.lightness() < base.lightness() - 100 || pixel.lightness() > base.lightness() + 100;
          }
        QVERIFY2(ink > 20, qPrintable(table->item(r, c)->text()));
      }
    }
    QVERIFY2(Clipped().isEmpty(), qPrintable(Clipped()));
    // As wide as its table, each column an em wider than its widest text;
    // the notes wrap to that width.
    const QMargins margins = Dialog()->layout()->contentsMargins();
    QCOMPARE(Dialog()->width(), table->width() + margins.left() + margins.right());
    const int em = Dialog()->fontMetrics().horizontalAdvance(QChar(0x3000));
    for (int c = 1; c < table->columnCount(); ++c) {
      int widest = 0;
      for (int r = 0; r < table->rowCount(); ++r)
        for (const QString& line : table->item(r, c)->text().split(QLatin1Char('\n')))
          widest = std::max(widest, QFontMetrics(table->item(r, c)->font().resolve(table->font())).horizontalAdvance(line));
      QVERIFY2(table->columnWidth(c) >= widest + em, qPrintable(QString::number(c)));
    }
  }

  void followsTheResultLikeTheBoxes() {
    // Opened on the start-up choices: Vantrel, no packs.
    Calculate(quote::PurchaseSelection{});
    PressCtrlE();
    const QStringList startUp = WorkedTable(worked::ComparisonNamed("start-up"), u" ", u"");
    QCOMPARE(TableText(), startUp);
    QVERIFY(!StaleLine()->isVisible());
    const QList<double> fresh = Contrasts();
    QVERIFY(fresh.size() >= 7);  // the table, six basis labels and the notes
    // New choices leave the comparison, like the result, until 計算実行, and
    // mark it out of date as they mark the boxes: dimmed, still readable,
    // under the window's line, which a screen reader hears with the table.
    ClickChoices({"rbKorvane", "chbAerolisUpg", "chbDravonUpg"});
    QCOMPARE(TableText(), startUp);
    QVERIFY(StaleLine()->isVisible());
    QCOMPARE(StaleLine()->text(), StaleText());
    QVERIFY(StaleLine()->font().bold());
    QCOMPARE(Table()->accessibleDescription(), StaleText());
    const QList<double> dimmed = Contrasts();
    for (qsizetype i = 0; i < fresh.size(); ++i)
      QVERIFY2(dimmed[i] >= 4.5 && dimmed[i] < fresh[i] - 3, qPrintable(QStringLiteral("%1 of %2").arg(dimmed[i]).arg(fresh[i])));
    QVERIFY2(Clipped().isEmpty(), qPrintable(Clipped()));
    // The calculated choices again: no mark.
    ClickChoices({"chbDravonUpg", "chbAerolisUpg", "rbVantrel"});
    QVERIFY(!StaleLine()->isVisible());
    QCOMPARE(Contrasts(), fresh);
    ClickChoices({"rbKorvane", "chbAerolisUpg", "chbDravonUpg"});
    QVERIFY(StaleLine()->isVisible());

    form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    Settle();
    QVERIFY(Dialog()->isVisible());
    QVERIFY(!StaleLine()->isVisible());
    QVERIFY(Table()->accessibleDescription().isEmpty());
    QCOMPARE(TableText(), kTypicalTable);
    QCOMPARE(Contrasts().first(), fresh.first());
    QCOMPARE(Table()->currentRow(), 1);
    // Two pack lines and a note more than before: the dialog grew to show them.
    QVERIFY(NotesText().join(QLatin1Char('\n')).contains(QStringLiteral("含みます")));
    QVERIFY2(Clipped().isEmpty(), qPrintable(Clipped()));
  }

  // Each way to take the comparison, with the choices changed since the
  // result: it calculates them first, as copying and printing do.
  void openingAndCopyingTakeTheCurrentChoices_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+E") << "ctrl+e";
    QTest::newRow("エディション比較... in the menu") << "menu";
    QTest::newRow("比較をコピー") << "copy button";
    QTest::newRow("Ctrl+C in the table") << "copy key";
  }

  void openingAndCopyingTakeTheCurrentChoices() {
    QFETCH(QString, how);
    Calculate(quote::PurchaseSelection{});
    PressCtrlE();
    ClickChoices({"rbKorvane", "chbAerolisUpg", "chbDravonUpg"});
    QVERIFY(StaleLine()->isVisible());
    QGuiApplication::clipboard()->clear();
    if (how == QLatin1String("ctrl+e") || how == QLatin1String("menu")) {
      // Closed, and back in the window, where the user clicked the choices.
      Dialog()->close();
      form->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    if (how == QLatin1String("ctrl+e")) PressCtrlE();
    if (how == QLatin1String("menu")) {
      auto* box = qobject_cast<buyqv8::QuotationBox*>(Memo("Memo2"));
      const std::unique_ptr<QMenu> menu(box->CreateContextMenu(QPoint(5, 5)));
      for (QAction* entry : menu->actions())
        if (entry->text() == QStringLiteral("エディション比較...")) entry->trigger();
      Settle();
    }
    if (how == QLatin1String("copy button"))
      QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("copyComparisonButton")), Qt::LeftButton);
    if (how == QLatin1String("copy key")) QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);

    // The boxes and the dialog both show the current choices, unmarked.
    QVERIFY(Dialog()->isVisible());
    QVERIFY(!StaleLine()->isVisible());
    QCOMPARE(TableText(), kTypicalTable);
    QCOMPARE(Memo("Memo1")->toPlainText(), Q(quote::ItemsBoxText(quote::BuildQuotation(kTypical), u",")));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (how.startsWith(QLatin1String("copy"))) {
      QVERIFY(data != nullptr);
      QCOMPARE(data->text(), Q(quote::ComparisonCopyText(quote::CompareEditions(kTypical), u",")));
    } else {
      QVERIFY(data == nullptr || data->text().isEmpty());
    }
  }

  void copiesTheWholeComparisonAsTextAndTable_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("button") << false;
    QTest::newRow("Ctrl+C in the table") << true;
  }

  void copiesTheWholeComparisonAsTextAndTable() {
    QFETCH(bool, byKey);
    Calculate(kTypical);
    PressCtrlE();
    QGuiApplication::clipboard()->clear();
    if (byKey) {
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Table()));
      QTest::keyClick(Table(), Qt::Key_C, Qt::ControlModifier);
    } else {
      QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("copyComparisonButton")), Qt::LeftButton);
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    const quote::EditionComparison comparison = quote::CompareEditions(kTypical);
    QCOMPARE(data->text(), Q(quote::ComparisonCopyText(comparison, u",")));
    QCOMPARE(data->html(), Q(quote::ComparisonCopyHtml(comparison, u",")));
    // The table as the user read it, cell for cell.
    const QStringList lines = data->text().split(QLatin1Char('\n'));
    QVERIFY(lines.mid(lines.indexOf(kTypicalTable[0]), kTypicalTable.size()) == kTypicalCopiedTable);
  }

  void reachedAndLeftWithTheKeyboard() {
    Calculate(kTypical);
    PressCtrlE();
    // The focus on the current selection's total; Tab to the buttons and
    // round again; Return on the current choice chooses nothing; Esc closes.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Table()));
    QCOMPARE(Table()->currentRow(), 1);
    QCOMPARE(Table()->currentColumn(), 1);
    QTest::keyClick(Table(), Qt::Key_Down);
    QCOMPARE(Table()->currentRow(), 2);
    QStringList stops;
    for (int i = 0; i < 4; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      stops << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(stops.mid(0, 2), QStringList({QStringLiteral("chooseComparisonButton"), QStringLiteral("copyComparisonButton")}));
    QCOMPARE(stops.last(), QStringLiteral("comparisonTable"));
    QTest::keyClick(Table(), Qt::Key_Up);
    const QString before = Memo("Memo1")->toPlainText();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Dialog()->isVisible());
    QCOMPARE(Memo("Memo1")->toPlainText(), before);
    QCOMPARE(TableText(), kTypicalTable);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Dialog()->isVisible());
  }

  // Maristan・加入する chosen in the dialog from the typical choice without
  // the subscription, so that both the edition and the subscription choice
  // change, by each way there is: the window ends as it does when the user
  // clicks Maristan and 加入する, then 計算実行.
  void choosingACellIsClickingItsControls_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the button, by Space") << "button";
    QTest::newRow("Return in the table") << "return";
    QTest::newRow("Enter in the table") << "enter";
    QTest::newRow("a double click") << "double click";
  }

  void choosingACellIsClickingItsControls() {
    QFETCH(QString, how);
    quote::PurchaseSelection start = kTypical;
    start.withSubscription = false;
    Calculate(start);
    PressCtrlE();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Dialog()));
    // From the current total (Corvalo, not joined) to Maristan's joined one.
    QCOMPARE(Table()->currentColumn(), 3);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Left}) QTest::keyClick(Table(), key);
    QCOMPARE(ChooseButton()->text(), QStringLiteral("Maristan・加入する を選ぶ"));
    QVERIFY(ChooseButton()->isEnabled());
    if (how == QLatin1String("button")) {
      QTest::keyClick(Table(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ChooseButton()));
      QTest::keyClick(ChooseButton(), Qt::Key_Space);
    }
    if (how == QLatin1String("return")) QTest::keyClick(Table(), Qt::Key_Return);
    if (how == QLatin1String("enter")) QTest::keyClick(Table(), Qt::Key_Enter, Qt::KeypadModifier);
    if (how == QLatin1String("double click")) {
      // The first press selects, the second, of a double click, chooses.
      const QPoint cell = Table()->visualItemRect(Table()->item(2, 1)).center();
      QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell);
      QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, cell);
    }
    Settle();
    // The dialog stays, on the new result, its mark on the chosen cell.
    QVERIFY(Dialog()->isVisible());
    QVERIFY(!StaleLine()->isVisible());
    // Maristan joined costs what the typical table says: packs are Corvalo's.
    const QString maristan = QString::fromStdU16String(kTypicalComparison.rows[2].cells[0]->amount);
    QVERIFY(TableText()[3].startsWith(QStringLiteral("Maristan（選択中）\t") + maristan + QStringLiteral(" 選択中\t")));
    QCOMPARE(Table()->currentRow(), 2);
    QCOMPARE(Table()->currentColumn(), 1);
    QVERIFY(!ChooseButton()->isEnabled());
    const QStringList chosen = Outcome();

    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Calculate(start);
    ClickChoices({"rbMaristan", "rbWithSubScription"});
    form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    Settle();
    PressCtrlE();
    QCOMPARE(chosen, Outcome());
  }

  // A cell the rules forbid stays as it was: named, not chosen, saying why.
  void aForbiddenCellCannotBeChosen() {
    Calculate(kTypical);
    PressCtrlE();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Dialog()));
    QTest::keyClick(Table(), Qt::Key_Up);
    QCOMPARE(Table()->currentRow(), 0);
    QCOMPARE(Table()->currentColumn(), 1);
    QCOMPARE(ChooseButton()->text(), QStringLiteral("Fennix・加入する を選ぶ"));
    QVERIFY(!ChooseButton()->isEnabled());
    const QStringList before = Outcome();
    QTest::keyClick(Table(), Qt::Key_Return);
    const QPoint cell = Table()->visualItemRect(Table()->item(0, 1)).center();
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, cell);
    Settle();
    QCOMPARE(Outcome(), before);
    QVERIFY(NotesText().contains(QStringLiteral("※ Fennix で「加入する」は選択できません（Fennix はアップデートサブスクリプションに加入できません）。")));
  }

  // Its buttons alike, as the window's are: no icon on any, also where the
  // style gives dialog buttons icons.
  void buttonsMatchUnderAStyleWithIcons() {
    auto* style = new IconButtonsStyle;  // the application's once set
    QApplication::setStyle(style);
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Calculate(kTypical);
    PressCtrlE();
    const QList<QPushButton*> buttons = Dialog()->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 3);
    for (const QAbstractButton* button : buttons) QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
    QApplication::setStyle(QStringLiteral("Fusion"));
  }

  // The window shrunk to its screen as start-up does: 0.92 on a 1366 × 768
  // screen at 100 %, 0.46 on the same screen at 200 % (QT_SCALE_FACTOR=2),
  // and the smallest zoom there is.
  void neverLargerThanTheShrunkWindow_data() {
    QTest::addColumn<double>("zoom");
    QTest::newRow("0.92") << 0.92;
    QTest::newRow("0.46") << 0.46;
    QTest::newRow("smallest") << buyqv8::kSmallestScale / 2;
  }

  void neverLargerThanTheShrunkWindow() {
    QFETCH(double, zoom);
    buyqv8::ZoomLayout(*form, zoom);
    Settle();
    Calculate(kTypical);
    PressCtrlE();
    QCOMPARE(Dialog()->font().pixelSize(), form->font().pixelSize());
    QCOMPARE(TableText(), kTypicalTable);
    QVERIFY2(Clipped().isEmpty(), qPrintable(Clipped()));
    // Opened over the window.
    QVERIFY(form->frameGeometry().contains(Dialog()->geometry()));
    // The out-of-date line fits too.
    ClickChoices({"rbLumetra"});
    QVERIFY(StaleLine()->isVisible());
    QVERIFY2(Clipped().isEmpty(), qPrintable(Clipped()));
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  EditionComparisonWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "edition_comparison_window_test.moc"
