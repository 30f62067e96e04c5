// The quotation as a user takes it away from the window: the amount column of
// the items box, 見積をコピー, and the printed page and saved PDF file, on the
// offscreen platform.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Application.h"
#include "Unit1.h"
#include "buyqv8_config.h"
#include "quotation_box_checks.h"
#include "quote/quotation.h"
#include "quote/quotation_sheet.h"
#include "typical_quotation.h"
#include "ui/desktop_texts.h"
#include "ui/pdf_text_layer.h"
#include "ui/quotation_box.h"
#include "ui/quotation_output.h"
#include "ui/quotation_page.h"
#include "ui/window_font.h"

Q_DECLARE_METATYPE(quote::PurchaseSelection)

namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }


// Runs a poppler tool and returns what it prints.
QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of a sheet's page: the document's text, then the footer.
QString PageText(const quote::QuotationSheet& sheet) {
  QTextDocument page;
  page.setHtml(Q(buyqv8::PageHtml(sheet)));
  return page.toPlainText() + QLatin1Char('\n') + Q(sheet.program);
}

// Text without its blanks and line breaks: a PDF holds positioned glyphs,
// and a reader makes blanks and line breaks from the gaps between them.
// Every other character is compared as it is.
QString WithoutBlanks(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

QSet<uint> Characters(const QString& text) {
  const QList<uint> all = text.toUcs4();
  return QSet<uint>(all.begin(), all.end());
}

quote::QuotationSheet Sheet(const quote::PurchaseSelection& selection) {
  return {selection, quote::BuildQuotation(selection), u",", u"2026/12/15 10:45", u"BuyQV8 1.0.0.4"};
}

// A printer set to save the page as a PDF file.
void SetUpPdf(QPrinter& printer, const QString& file) {
  buyqv8::SetUpPrinter(printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
}

// Everything in a folder, hidden files included.
QStringList FolderContents(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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

  // How far at least the full disk's limit lies under the size of the PDF:
  // more than the few bytes by which two PDFs of the same page differ (the
  // time they carry), less than the file's buffer (16 KiB).
  static constexpr qint64 kLimitShortOfThePdf = 512;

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
      const std::vector<quote::ItemsRow> rows = quote::ItemsRows(q);
      for (const quote::ItemsRow& row : rows) {
        const qreal width = metrics.horizontalAdvance(Q(quote::TableCellsOf(row, u",").label));
        if (width > widestLabel) widestLabel = width, widest = s;
      }
      if (rows.size() > mostLines) mostLines = rows.size(), longest = s;
    }
    QTest::newRow("typical use") << typical::kSelection;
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
    QCOMPARE(column.amounts, int(quote::ItemsRows(q).size()) - 1);  // all but the blank line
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
    Calculate(typical::kSelection);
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
    Calculate(typical::kSelection);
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
    Calculate(typical::kSelection);
    QGuiApplication::clipboard()->clear();
    // The shortcut works with the focus in a box, whose own Ctrl+C stays as it is.
    Memo("Memo2")->setFocus();
    QTest::keyClick(Memo("Memo2"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QCOMPARE(data->text(), Memo("Memo1")->toPlainText() + QStringLiteral("\n\n") + Memo("Memo2")->toPlainText());

    // One row per line of the items box, the amount in the second cell,
    // right-aligned.
    static const QRegularExpression row(
        QStringLiteral("<tr><td[^>]*>([^<]*)</td><td align=\"right\"[^>]*>([^<]*)</td></tr>"));
    QStringList amounts;
    for (auto it = row.globalMatch(data->html()); it.hasNext();) amounts << it.next().captured(2);
    QStringList expected;
    for (const typical::Item& item : typical::kItems) expected << QStringLiteral("¥") + Q(item.written);
    expected << QString() << QStringLiteral("¥") + Q(typical::kTotal.written)
             << QStringLiteral("¥") + Q(typical::kRenewal.written);
    QCOMPARE(amounts, expected);
    for (const QString& note : Memo("Memo2")->toPlainText().split(QLatin1Char('\n')))
      QVERIFY2(data->html().contains(note), qPrintable(note));
  }

  // Selections whose pages together show every character any page can
  // show (the choices' captions, every item and note): the typical use, the
  // longest page, then each page that shows the most characters not yet
  // shown.
  void savedPdfTextIsThePageText_data() {
    QTest::addColumn<quote::PurchaseSelection>("selection");
    std::vector<std::pair<quote::PurchaseSelection, QSet<uint>>> candidates;
    QSet<uint> all;
    quote::PurchaseSelection longest = typical::kSelection;
    qsizetype longestText = 0;
    for (const quote::PurchaseSelection& s : quote::AllSelections()) {
      if (!quote::KeepsInvariants(s)) continue;
      const QString text = PageText(Sheet(s));
      if (text.size() > longestText) longestText = text.size(), longest = s;
      QSet<uint> characters = Characters(text);
      all.unite(characters);
      candidates.emplace_back(s, std::move(characters));
    }
    QSet<uint> covered;
    const auto add = [&](const quote::PurchaseSelection& s, const QSet<uint>& characters) {
      covered.unite(characters);
      QStringList name;
      for (const auto& group : quote::DescribeChoices(s))
        for (const auto caption : group.checked) name << Q(caption);
      QTest::newRow(qPrintable(name.join(QLatin1Char('/')))) << s;
    };
    add(typical::kSelection, Characters(PageText(Sheet(typical::kSelection))));
    add(longest, Characters(PageText(Sheet(longest))));
    while (covered != all) {
      const auto best = std::max_element(candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) {
        return (a.second - covered).size() < (b.second - covered).size();
      });
      add(best->first, best->second);
    }
  }

  void savedPdfTextIsThePageText() {
    QFETCH(quote::PurchaseSelection, selection);
    const QString expectedFamily = qEnvironmentVariable("BUYQV8_TEST_FONT");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("quotation.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    const quote::QuotationSheet sheet = Sheet(selection);
    const buyqv8::PdfOutcome outcome = buyqv8::SavePdf(sheet, printer);
    QCOMPARE(outcome.failure, QString());
    QCOMPARE(outcome.textFailure, QString());
    QCOMPARE(FolderContents(dir.path()), QStringList{QStringLiteral("quotation.pdf")});

    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    if (!expectedFamily.isEmpty()) {
      const QString fonts = Run(QStringLiteral("pdffonts"), {pdf});
      QVERIFY2(fonts.contains(QString(expectedFamily).remove(QLatin1Char(' ')), Qt::CaseInsensitive), qPrintable(fonts));
    }

    // The characters a reader gets back are the characters drawn, every
    // one, in the page's order.
    const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(WithoutBlanks(text), WithoutBlanks(PageText(sheet)));

    // Amounts stand in one right-aligned column: every amount ends where
    // the others end, to a tenth of a point.
    const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression amount(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>¥[0-9,]+</word>"));
    QList<double> ends;
    for (auto it = amount.globalMatch(boxes); it.hasNext();) ends << it.next().captured(1).toDouble();
    QCOMPARE(ends.size(), qsizetype(quote::ItemsRows(sheet.quotation).size()) - 1);  // all but the blank row
    for (const double end : ends) QVERIFY2(std::abs(end - ends.front()) < 0.1, qPrintable(boxes));
  }

  void thePageKeepsEveryBlank() {
    // Laid out as printed: a run of blanks stays a run ("Quelloro  版").
    const quote::PurchaseSelection quelloro{quote::ProductKind::Lumetra, quote::Sku::Quelloro,
                                            quote::UserCategory::NewUser, false};
    QVERIFY(PageText(Sheet(quelloro)).contains(QStringLiteral("Quelloro  版")));
  }

  void aTextLayerThatCannotBeRepairedIsLeftAsQtWroteIt() {
    QBuffer rendered;
    rendered.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&rendered);
      QVERIFY(buyqv8::PrintSheet(Sheet(typical::kSelection), writer));
    }
    struct Case {
      const char* name;
      QByteArray pdf;
    };
    // Nothing known of the glyphs drawn; not a PDF at all.
    for (const Case& c : {Case{"unknown glyphs", rendered.data()}, Case{"no PDF", QByteArray("%PDF-1.4\nnonsense")}}) {
      QByteArray pdf = c.pdf;
      QVERIFY2(!buyqv8::RepairPdfText(pdf, buyqv8::DrawnText()).isEmpty(), c.name);
      QVERIFY2(pdf == c.pdf, c.name);
    }
  }

  // Without the module that rewrites the text layer (not installed, a file
  // that is no library, a library without its entry point), the PDF file is
  // saved as Qt wrote it and the user is told why its text may read wrongly.
  void aPdfIsSavedAsQtWroteItWithoutItsTextModule_data() {
    QTest::addColumn<QString>("module");
    QTest::newRow("missing") << QStringLiteral("no such folder/buyqv8_pdftext.so");
    QTest::newRow("not a library") << QStringLiteral("buyqv8_pdftext.so");
    QTest::newRow("no entry point")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
  }

  void aPdfIsSavedAsQtWroteItWithoutItsTextModule() {
    QFETCH(QString, module);
    Calculate(typical::kSelection);
    QTemporaryDir dir;
    QTemporaryDir modules;
    const QString pdf = dir.filePath(QStringLiteral("quotation.pdf"));
    if (QFileInfo(module).isRelative()) {
      module = modules.filePath(module);
      QFile text(modules.filePath(QStringLiteral("buyqv8_pdftext.so")));
      QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a library\n") > 0);
    }
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    buyqv8::SetPdfTextModule(module);
    QString shown;
    CloseNextMessageBox(shown);
    const bool printed = Output()->PrintTo(printer);
    buyqv8::SetPdfTextModule({});
    QVERIFY(printed);
    QVERIFY2(shown.startsWith(QStringLiteral("PDF ファイルは保存しましたが")) && shown.contains(module),
             qPrintable(shown));
    QCOMPARE(FolderContents(dir.path()), QStringList{QStringLiteral("quotation.pdf")});
    const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral(BUYQV8_PROGRAM)), qPrintable(text));
  }

  void printingToAPdfFileWritesItWhole() {
    Calculate(typical::kSelection);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, dir.filePath(QStringLiteral("quotation.pdf")));
    QVERIFY(Output()->PrintTo(printer));
    QCOMPARE(FolderContents(dir.path()), QStringList{QStringLiteral("quotation.pdf")});
    const QString text = Run(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("quotation.pdf")), QStringLiteral("-")});
    for (const QString& piece : {QStringLiteral("計算日時: ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")),
                                 Q(quote::kPageTitle), QStringLiteral(BUYQV8_PROGRAM)})
      QVERIFY2(text.contains(piece), qPrintable(piece + QLatin1Char('\n') + text));
  }

  void aFailedPrintIsShownAndNothingIsLost() {
    Calculate(typical::kSelection);
    const QString items = Memo("Memo1")->toPlainText();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    buyqv8::SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("no such folder/quotation.pdf")));
    QString shown;
    CloseNextMessageBox(shown);
    QVERIFY(!Output()->PrintTo(printer));
    // The message and the system's reason.
    QVERIFY2(shown.startsWith(Q(buyqv8::kPrintFailedText) + QStringLiteral("\n\n")) &&
                 shown.size() > int(buyqv8::kPrintFailedText.size()) + 2,
             qPrintable(shown));
    QCOMPARE(FolderContents(dir.path()), QStringList());
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QVERIFY(Output()->CopyAction()->isEnabled());
  }

  // A PDF that cannot be written whole, in a child process of this test: on
  // a full disk (the file size limited; writes past it fail with EFBIG) and
  // into a folder that is not writable (without the power to override file
  // permissions, also when run as root). On the full disk the limit lies
  // either just short of the PDF's own size, so that only its last bytes,
  // which wait in the file's buffer until the end, do not fit, or at 4 KiB,
  // so that a write fails at once. The message names the reason; nothing is
  // left, not even a temporary file.
  void aPdfThatCannotBeWrittenLeavesNothing_data() {
    QTest::addColumn<int>("limitKiB");  // the file size limit: 0 just short of the PDF, -1 none
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<int>("error");
    QTest::newRow("full disk at the last bytes") << 0 << false << EFBIG;
    QTest::newRow("full disk after 4 KiB") << 4 << false << EFBIG;
    QTest::newRow("folder not writable") << -1 << true << EACCES;
  }

  void aPdfThatCannotBeWrittenLeavesNothing() {
    QFETCH(int, limitKiB);
    QFETCH(bool, readOnlyFolder);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString shell =
        QStringLiteral("[ \"$(id -u)\" != 0 ] || exec setpriv --bounding-set=-dac_override -- \"$@\"; exec \"$@\"");
    if (limitKiB >= 0) {
      if (limitKiB == 0) {
        // The page the child writes, written here whole: the limit a little
        // under its size, in whole KiB as ulimit takes it.
        Calculate(typical::kSelection);
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, dir.filePath(QStringLiteral("whole.pdf")));
        QVERIFY(Output()->PrintTo(printer));
        const qint64 size = QFileInfo(dir.filePath(QStringLiteral("whole.pdf"))).size();
        limitKiB = int((size - kLimitShortOfThePdf) / 1024);
        qInfo("the PDF has %lld bytes; limit %d KiB", size, limitKiB);
      }
      shell = QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$@\"").arg(limitKiB);
    }
    const QString folder = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(folder));
    if (readOnlyFolder) QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BUYQV8_PDF_CHILD_FILE"), folder + QStringLiteral("/quotation.pdf"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral("bash"), {QStringLiteral("-c"), shell, QStringLiteral("bash"),
                                         QCoreApplication::applicationFilePath(), QStringLiteral("childPrintsToPdf")});
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(child.exitCode() == 0, qPrintable(out + QString::fromUtf8(child.readAllStandardError())));
    QVERIFY2(out.contains(QStringLiteral("printed: no\n")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("shown: ") + Q(buyqv8::kPrintFailedText)), qPrintable(out));
    QVERIFY2(out.contains(qt_error_string(error)), qPrintable(out));
    QCOMPARE(FolderContents(folder), QStringList());
  }

  // The child's part of the test above.
  void childPrintsToPdf() {
    const QString file = qEnvironmentVariable("BUYQV8_PDF_CHILD_FILE");
    if (file.isEmpty()) QSKIP("run by aPdfThatCannotBeWrittenLeavesNothing");
    Calculate(typical::kSelection);
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, file);
    QString shown;
    CloseNextMessageBox(shown);
    const bool printed = Output()->PrintTo(printer);
    std::printf("printed: %s\nshown: %s\n", printed ? "yes" : "no", shown.toUtf8().constData());
    std::fflush(stdout);
  }
};

int main(int argc, char* argv[]) {
  TApplication app(argc, argv);
  QuotationOutputTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "quotation_output_test.moc"
