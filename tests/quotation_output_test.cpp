// The quotation as a user takes it away from the window: the amount column of
// the items box, 見積をコピー, and the printed page, on the offscreen platform.
#include <QAction>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "Application.h"
#include "Unit1.h"
#include "quotation_box_checks.h"
#include "quote/quotation.h"
#include "quote/quotation_sheet.h"
#include "ui/quotation_box.h"
#include "ui/quotation_output.h"
#include "ui/window_font.h"

Q_DECLARE_METATYPE(quote::PurchaseSelection)

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

constexpr quote::PurchaseSelection kTypical{quote::ProductKind::Korvane, quote::Sku::Corvalo,
                                            quote::UserCategory::QV7ToQV3, true, quote::AddOnChoice::None,
                                            quote::AddOnChoice::New};

// Runs a poppler tool and returns what it prints.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as a PDF reader gets it back, without blanks. Qt's PDF writer names
// each glyph by the lowest code point that maps to it, so an ideograph whose
// glyph a Kangxi radical shares reads back as that radical (入 as U+2F0A),
// ～ as U+301C and, with Noto Sans CJK JP, ・ as U+2027. The page shows the
// right glyphs; the comparison folds these back.
QString PdfText(QString s) {
  s = s.normalized(QString::NormalizationForm_KC);
  s.replace(QChar(0x301C), QLatin1Char('~')).replace(QChar(0x2027), QChar(0x30FB));
  return s.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Closes the next message box as soon as it is shown and keeps its text.
void CloseNextMessageBox(QString& shown) {
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->close();
    }
  });
}

}  // namespace

class QuotationOutputTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form;

  QPlainTextEdit* Memo(const char* name) const { return form->findChild<QPlainTextEdit*>(QLatin1String(name)); }
  buyqv8::QuotationOutput* Output() const { return form->findChild<buyqv8::QuotationOutput*>(); }

  void Calculate(const quote::PurchaseSelection& selection) {
    box_checks::SetSelection(form.get(), selection);
    form->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    QCoreApplication::processEvents();
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void amountColumnLinesUp_data() {
    QTest::addColumn<quote::PurchaseSelection>("selection");
    // The widest item label in the box's font, and the most item lines.
    const QFontMetricsF metrics(buyqv8::WindowFont(13));
    quote::PurchaseSelection widest, longest;
    qreal widestLabel = 0;
    std::size_t mostLines = 0;
    for (const quote::PurchaseSelection& s : quote::AllSelections()) {
      if (!quote::KeepsInvariants(s)) continue;
      const quote::Quotation q = quote::BuildQuotation(s);
      for (const auto& line : q.items) {
        const qreal width = metrics.horizontalAdvance(Q(quote::SplitItemLine(line).label));
        if (width > widestLabel) widestLabel = width, widest = s;
      }
      if (q.items.size() > mostLines) mostLines = q.items.size(), longest = s;
    }
    QTest::newRow("typical use") << kTypical;
    QTest::newRow("widest label") << widest;
    QTest::newRow("most lines") << longest;
  }

  void amountColumnLinesUp() {
    QFETCH(quote::PurchaseSelection, selection);
    const QString expectedFamily = qEnvironmentVariable("BUYQV8_TEST_FONT");
    if (!expectedFamily.isEmpty()) QCOMPARE(QFontInfo(Memo("Memo1")->font()).family(), expectedFamily);
    Calculate(selection);
    const quote::Quotation q = quote::BuildQuotation(selection);
    const box_checks::AmountColumn column = box_checks::ReadAmountColumn(Memo("Memo1"));
    QVERIFY2(column.fault.isEmpty(), qPrintable(column.fault));
    QCOMPARE(column.amounts, int(q.items.size()) - 1);
    // Near the right edge: within two em of the text area's end.
    const qreal textRight = Memo("Memo1")->viewport()->width() - Memo("Memo1")->document()->documentMargin();
    QVERIFY2(column.right > textRight - 26, qPrintable(QString::number(column.right)));

    // Lines apart: each line's slot is taller than its glyphs.
    for (QPlainTextEdit* box : {Memo("Memo1"), Memo("Memo2")}) {
      const QTextBlock first = box->document()->firstBlock();
      const qreal slot = box->document()->documentLayout()->blockBoundingRect(first).height();
      const qreal glyphs = first.layout()->lineAt(0).height();
      QVERIFY2(slot >= 1.3 * QFontInfo(box->font()).pixelSize() && slot > glyphs,
               qPrintable(QStringLiteral("%1: slot %2, line %3").arg(box->objectName()).arg(slot).arg(glyphs)));
    }
    qInfo("amounts end at x=%.1f of %d; line pitch %.0f px for a %.0f px line, font %s", column.right,
          Memo("Memo1")->viewport()->width(),
          Memo("Memo1")->document()->documentLayout()->blockBoundingRect(Memo("Memo1")->document()->firstBlock()).height(),
          Memo("Memo1")->document()->firstBlock().layout()->lineAt(0).height(),
          qPrintable(QFontInfo(Memo("Memo1")->font()).family()));
  }

  void columnAndSpacingFollowTheBoxSizeAndFont() {
    // As when the window is scaled to a smaller screen or a larger desktop scale.
    Calculate(kTypical);
    QPlainTextEdit* box = Memo("Memo1");
    box->resize(box->width() - 40, box->height());
    box->setFont(buyqv8::WindowFont(14));
    QCoreApplication::processEvents();
    const box_checks::AmountColumn column = box_checks::ReadAmountColumn(box);
    QVERIFY2(column.fault.isEmpty(), qPrintable(column.fault));
    const qreal textRight = box->viewport()->width() - box->document()->documentMargin();
    QVERIFY2(column.right > textRight - 2 * 14 && column.right <= textRight, qPrintable(QString::number(column.right)));
    QCOMPARE(box->document()->documentLayout()->blockBoundingRect(box->document()->firstBlock()).height(), 21.0);
  }

  void copyAndPrintWaitForTheFirstCalculation() {
    QAction* copy = Output()->CopyAction();
    QAction* print = Output()->PrintAction();
    QCOMPARE(copy->text(), QStringLiteral("見積をコピー"));
    QCOMPARE(print->text(), QStringLiteral("印刷..."));
    QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QVERIFY(!copy->isEnabled());
    QVERIFY(!print->isEnabled());
    Calculate(kTypical);
    QVERIFY(copy->isEnabled());
    QVERIFY(print->isEnabled());
    // Both boxes offer them beside Qt's own entries.
    for (QPlainTextEdit* memo : {Memo("Memo1"), Memo("Memo2")}) {
      auto* box = qobject_cast<buyqv8::QuotationBox*>(memo);
      QVERIFY(box != nullptr);
      const std::unique_ptr<QMenu> menu(box->CreateContextMenu(QPoint(5, 5)));
      const QList<QAction*> actions = menu->actions();
      QVERIFY(actions.contains(copy));
      QVERIFY(actions.contains(print));
      QVERIFY(std::any_of(actions.begin(), actions.end(),
                          [](QAction* a) { return a->objectName() == QStringLiteral("edit-copy"); }));
    }
  }

  void copyTakesTheWholeQuotationAsTextAndTable() {
    Calculate(kTypical);
    QGuiApplication::clipboard()->clear();
    // The shortcut works with the focus in a box, whose own Ctrl+C stays as it is.
    Memo("Memo2")->setFocus();
    QTest::keyClick(Memo("Memo2"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QCOMPARE(data->text(), Memo("Memo1")->toPlainText() + QStringLiteral("\n\n") + Memo("Memo2")->toPlainText());

    // One row per item line, the amount in the second cell, right-aligned.
    const quote::Quotation q = quote::BuildQuotation(kTypical);
    static const QRegularExpression row(QStringLiteral("<tr><td>([^<]*)</td><td align=\"right\"[^>]*>([^<]*)</td></tr>"));
    QStringList amounts;
    for (auto it = row.globalMatch(data->html()); it.hasNext();) amounts << it.next().captured(2);
    QStringList expected;
    for (const auto& line : q.items) expected << Q(quote::ShownLine(line)).section(QLatin1Char('\t'), 1);
    QCOMPARE(amounts, expected);
    QVERIFY(amounts.contains(QStringLiteral("¥192,000")));
    for (const QString& note : Memo("Memo2")->toPlainText().split(QLatin1Char('\n')))
      QVERIFY2(data->html().contains(note), qPrintable(note));
  }

  void printsOneA4PageOfText() {
    // The most item lines, so that the page holds the longest quotation.
    const quote::PurchaseSelection most{quote::ProductKind::Lumetra, quote::Sku::Corvalo, quote::UserCategory::QV7ToQV3,
                                        true, quote::AddOnChoice::Upgrade, quote::AddOnChoice::Upgrade};
    for (const quote::PurchaseSelection& selection : {kTypical, most}) {
      Calculate(selection);
      QTemporaryDir dir;
      QVERIFY(dir.isValid());
      const QString pdf = dir.filePath(QStringLiteral("quotation.pdf"));
      QPrinter printer(QPrinter::HighResolution);
      buyqv8::SetUpPrinter(printer);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      QVERIFY(Output()->PrintTo(printer));

      const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
      QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
      QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
      const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});

      // In order: title, program, choices, every item with its amount on its
      // line, the total, the renewal estimate, every note (notes may wrap).
      const quote::Quotation q = quote::BuildQuotation(selection);
      QStringList inOrder = {QStringLiteral("購入シミュレーション結果"), QStringLiteral("BuyQV8 1.0.0.4"),
                             QStringLiteral("計算日時")};
      for (const auto& group : quote::DescribeChoices(selection)) inOrder << Q(group.group);
      for (const auto& line : q.items) {
        const quote::ItemCells cells = quote::SplitItemLine(line);
        if (cells.label.empty()) continue;
        inOrder << Q(cells.label) + Q(cells.amount);
      }
      for (const auto& note : q.notes) inOrder << Q(quote::ShownLine(note));
      const QString flat = PdfText(text);
      qsizetype at = 0;
      for (const QString& piece : inOrder) {
        const qsizetype found = flat.indexOf(PdfText(piece), at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("missing or out of order: ") + piece + QStringLiteral("\n") + text));
        at = found + 1;
      }
      // Amounts stand in one right-aligned column on the page too.
      QSet<qsizetype> ends;
      for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QRegularExpression(QStringLiteral("¥[0-9,]+$")))) ends << line.size();
      QCOMPARE(ends.size(), 1);
    }
  }

  void aFailedPrintIsShownAndNothingIsLost() {
    Calculate(kTypical);
    const QString items = Memo("Memo1")->toPlainText();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    buyqv8::SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("no such folder/quotation.pdf")));
    QString shown;
    CloseNextMessageBox(shown);
    QVERIFY(!Output()->PrintTo(printer));
    QCOMPARE(shown, Q(quote::kPrintFailedText));
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QVERIFY(Output()->CopyAction()->isEnabled());
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  QuotationOutputTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "quotation_output_test.moc"
