// The quotation as a user takes it away from the window: the amount column of
// the items box, 見積をコピー, and the printed page and saved PDF file, on the
// offscreen platform.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "Application.h"
#include "Unit1.h"
#include "buyqv8_config.h"
#include "quotation_box_checks.h"
#include "quote/quotation.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "typical_quotation.h"
#include "ui/desktop_texts.h"
#include "ui/pdf_target.h"
#include "ui/pdf_text_layer.h"
#include "ui/quotation_box.h"
#include "ui/quotation_output.h"
#include "ui/quotation_page.h"
#include "ui/window_font.h"
#include "ui/window_palette.h"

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

// Makes something that is not a regular file at `path`: "pipe", "device"
// (like /dev/full; root only), "folder" or "socket". False when it cannot.
bool MakeSpecialFile(const QString& kind, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  if (kind == QLatin1String("pipe")) return ::mkfifo(name.constData(), 0600) == 0;
  if (kind == QLatin1String("device")) return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
  if (kind == QLatin1String("folder")) return QDir().mkdir(path);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (name.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), name.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (fd >= 0) ::close(fd);
  return bound;
}

// What a file is, and which: its type and inode.
std::pair<mode_t, ino_t> Identity(const QString& path) {
  struct stat status {};
  if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return {0, 0};
  return {status.st_mode & S_IFMT, status.st_ino};
}

// Closes the next message box as soon as it is shown (a question answered
// No) and keeps its text and, if asked, its title and details.
void CloseNextMessageBox(QString& shown, QString* title = nullptr, QString* details = nullptr) {
  QTimer::singleShot(0, [&shown, title, details] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      if (title != nullptr) *title = box->windowTitle();
      if (details != nullptr) *details = box->detailedText();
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

  // The message for a PDF file not saved whose name is short enough to show whole.
  static QString NotSaved(const QString& file, const QString& reason) {
    return Q(buyqv8::kPdfNotSavedText) + QLatin1Char('\n') + file + QStringLiteral("\n\n") + reason;
  }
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
    if (!expectedFamily.isEmpty())
      QVERIFY2(box_checks::IsOfFamily(Memo("Memo1")->font(), expectedFamily),
               qPrintable(QFontInfo(Memo("Memo1")->font()).family()));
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

  void copyAndPrintAreOfferedFromTheStart() {
    QAction* copy = Output()->CopyAction();
    QAction* print = Output()->PrintAction();
    QCOMPARE(copy->text(), QStringLiteral("見積をコピー"));
    QCOMPARE(print->text(), QStringLiteral("印刷..."));
    QCOMPARE(copy->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // Before the first calculation they calculate first (window_tests).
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
    const QString fonts = Run(QStringLiteral("pdffonts"), {pdf});
    if (!expectedFamily.isEmpty())
      QVERIFY2(fonts.contains(QString(expectedFamily).remove(QLatin1Char(' ')), Qt::CaseInsensitive), qPrintable(fonts));
    // Every font of the page is of the window's family, by the PostScript
    // names fontconfig gives its faces, in whatever language the locale
    // lists the family.
    const QString family = QFontInfo(buyqv8::WindowFont(13)).family();
    const QStringList faces = Run(QStringLiteral("fc-list"), {QStringLiteral("-f"), QStringLiteral("%{postscriptname}\n"),
                                                              QStringLiteral(":family=") + family})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList embedded = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);  // after the heading
    QVERIFY2(!embedded.isEmpty(), qPrintable(fonts));
    for (const QString& line : embedded) {
      const QString name = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);  // without the subset tag
      QVERIFY2(faces.contains(name), qPrintable(family + QStringLiteral(": ") + faces.join(QLatin1Char(',')) +
                                                 QLatin1Char('\n') + fonts));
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
    QTest::addColumn<qint64>("truncatedTo");  // the built module cut short to this many bytes; 0: not
    QTest::newRow("missing") << QStringLiteral("no such folder/buyqv8_pdftext.so") << qint64(0);
    QTest::newRow("not a library") << QStringLiteral("buyqv8_pdftext.so") << qint64(0);
    QTest::newRow("no entry point")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6") << qint64(0);
    // As a full disk leaves a copy: the loader would map pages past the
    // file's end, and the first touch of them would end the program.
    const qint64 size = QFileInfo(QStringLiteral(BUYQV8_PDF_TEXT_MODULE)).size();
    QTest::newRow("cut within its code") << QStringLiteral("buyqv8_pdftext.so") << qint64(16 * 1024);
    QTest::newRow("last byte missing") << QStringLiteral("buyqv8_pdftext.so") << size - 1;
  }

  void aPdfIsSavedAsQtWroteItWithoutItsTextModule() {
    QFETCH(QString, module);
    QFETCH(qint64, truncatedTo);
    Calculate(typical::kSelection);
    QTemporaryDir dir;
    QTemporaryDir modules;
    const QString pdf = dir.filePath(QStringLiteral("quotation.pdf"));
    if (QFileInfo(module).isRelative()) {
      module = modules.filePath(module);
      QFile text(modules.filePath(QStringLiteral("buyqv8_pdftext.so")));
      if (truncatedTo > 0) {
        QVERIFY(QFile::copy(QStringLiteral(BUYQV8_PDF_TEXT_MODULE), text.fileName()));
        QVERIFY(text.resize(truncatedTo));
      } else {
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a library\n") > 0);
      }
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

  void thePrintedPageIsDarkInkOnWhitePaper_data() {
    QTest::addColumn<bool>("dark");
    // Run under a desktop with a dark theme, the desktop's is that theme's.
    QTest::newRow("desktop's palette") << false;
    QTest::newRow("dark palette") << true;
  }

  void thePrintedPageIsDarkInkOnWhitePaper() {
    // The saved PDF as a printer would put it on paper (pdftoppm), every
    // word pdftotext finds measured there: its darkest pixel against the
    // paper, at least 7 : 1 (WCAG 2's ratio for text at its best).
    QFETCH(bool, dark);
    const QPalette desktop = QApplication::palette();
    struct Restore {
      QPalette palette;
      ~Restore() { QApplication::setPalette(palette); }
    } restore{desktop};
    if (dark) {
      // GTK's dark Adwaita as Qt's GTK 3 theme hands it over.
      QPalette palette(QColor(0xf0, 0xf0, 0xf0), QColor(0x32, 0x32, 0x32), QColor(0x4b, 0x4b, 0x4b),
                       QColor(0x21, 0x21, 0x21), QColor(0x26, 0x26, 0x26), QColor(0xf0, 0xf0, 0xf0),
                       QColor(0xff, 0xff, 0xff), QColor(0x24, 0x24, 0x24), QColor(0x32, 0x32, 0x32));
      QApplication::setPalette(palette);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("quotation.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, pdf);
    QCOMPARE(buyqv8::SavePdf(Sheet(typical::kSelection), printer).failure, QString());
    constexpr int kDpi = 144;
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    const QImage paper(dir.filePath(QStringLiteral("page.png")));
    QVERIFY(!paper.isNull());
    const QColor white = paper.pixelColor(0, 0);
    QCOMPARE(white, QColor(Qt::white));
    const QString boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int words = 0;
    double weakest = 21;
    QString weakestWord;
    for (auto it = word.globalMatch(boxes); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const auto pixels = [&](int i) { return m.captured(i).toDouble() * kDpi / 72; };
      const QRect box = QRectF(QPointF(pixels(1), pixels(2)), QPointF(pixels(3), pixels(4))).toAlignedRect() &
                        paper.rect();
      double strongest = 1;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          strongest = std::max(strongest, buyqv8::ContrastRatio(paper.pixelColor(x, y), white));
      ++words;
      if (strongest < weakest) {
        weakest = strongest;
        weakestWord = m.captured(5);
      }
    }
    qInfo("window %s: %d words, the faintest \"%s\" at %.2f : 1 against the paper",
          qPrintable(QApplication::palette().color(QPalette::Window).name()), words, qPrintable(weakestWord), weakest);
    QVERIFY(words > 20);
    QVERIFY2(weakest >= 7, qPrintable(QStringLiteral("%1: %2 : 1").arg(weakestWord).arg(weakest)));
  }

  // On every platform, not only on X11 where Qt does it on its own: the
  // dialog accepted as it opens saves a PDF file.
  void thePrintDialogProposesAWholeFileName_data() {
    QTest::addColumn<bool>("documentsFolder");
    QTest::newRow("documents folder") << true;
    QTest::newRow("none, home") << false;
  }

  void thePrintDialogProposesAWholeFileName() {
    QFETCH(bool, documentsFolder);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    struct Restore {
      QByteArray home = qgetenv("HOME");
      QByteArray config = qgetenv("XDG_CONFIG_HOME");
      ~Restore() {
        qputenv("HOME", home);
        if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", config);
      }
    } restore;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");  // no user-dirs.dirs: the documents folder is ~/Documents
    if (documentsFolder) QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    Calculate(typical::kSelection);
    QString proposed = QStringLiteral("no dialog");
    QTimer::singleShot(0, [&proposed] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        const auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        proposed = name != nullptr ? name->text() : QStringLiteral("no file name");
        dialog->reject();
      }
    });
    Output()->PrintAction()->trigger();
    const QString folder = documentsFolder ? home.filePath(QStringLiteral("Documents")) : home.path();
    QCOMPARE(proposed, QDir(folder).filePath(Q(quote::kPageTitle) + QStringLiteral(".pdf")));
  }

  void aFailedPrintIsShownAndNothingIsLost() {
    Calculate(typical::kSelection);
    const QString items = Memo("Memo1")->toPlainText();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    buyqv8::SetUpPrinter(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("no such folder/quotation.pdf")));
    QString shown, title;
    CloseNextMessageBox(shown, &title);
    QVERIFY(!Output()->PrintTo(printer));
    // Under the program's window title, not the page's: the message, the
    // file and the system's reason.
    QCOMPARE(title, Q(quote::kWindowTitle));
    QCOMPARE(shown, NotSaved(printer.outputFileName(), Q(buyqv8::kNoFolderText)));
    QCOMPARE(FolderContents(dir.path()), QStringList());
    QCOMPARE(Memo("Memo1")->toPlainText(), items);
    QVERIFY(Output()->CopyAction()->isEnabled());
  }

  // Something that is not a regular file as the PDF file: refused with the
  // print-failure message and its kind, before it is opened or replaced (a
  // save puts a new file in the target's place), and nothing waits.
  void aPdfGoesOnlyToARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named");
    QTest::newRow("named pipe") << QStringLiteral("pipe") << Q(buyqv8::kNamedPipeText);
    QTest::newRow("device") << QStringLiteral("device") << Q(buyqv8::kDeviceText);
    QTest::newRow("folder") << QStringLiteral("folder") << Q(buyqv8::kFolderText);
    QTest::newRow("socket") << QStringLiteral("socket") << Q(buyqv8::kSocketText);
  }
  void aPdfGoesOnlyToARegularFile() {
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("quotation.pdf"));
    if (!MakeSpecialFile(kind, target)) QSKIP("cannot make one here (a device needs root)");
    const auto before = Identity(target);
    Calculate(typical::kSelection);
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, target);
    QString shown;
    CloseNextMessageBox(shown);
    QVERIFY(!Output()->PrintTo(printer));
    QCOMPARE(shown, NotSaved(target, Q(buyqv8::kNotAFileText).arg(named)));
    QCOMPARE(Identity(target), before);
    QCOMPARE(FolderContents(dir.path()), QStringList{QStringLiteral("quotation.pdf")});
  }

  // The same chosen in the print dialog, whose own check, when Print is
  // pressed, opens the file to see that it can be written (on a named pipe it
  // would wait there for a reader, the whole program with it): refused first,
  // with the print-failure message, and the dialog stays open. A reader
  // frees the dialog's check after ten seconds, should it ever wait, so that
  // the test fails instead.
  void printDialogRefusesWhatIsNotAFile_data() { aPdfGoesOnlyToARegularFile_data(); }
  void printDialogRefusesWhatIsNotAFile() {
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("quotation.pdf"));
    if (!MakeSpecialFile(kind, target)) QSKIP("cannot make one here (a device needs root)");
    const auto before = Identity(target);
    std::atomic<bool> done = false;
    std::thread reader([&] {
      for (int tenths = 0; tenths < 100 && !done; ++tenths) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (done || kind != QLatin1String("pipe")) return;
      const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_NONBLOCK);
      while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (fd >= 0) ::close(fd);
    });
    Calculate(typical::kSelection);
    QString shown;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      // The last printer is Qt's "Print to File (PDF)".
      auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
      auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
      if (printers != nullptr && fileName != nullptr) {
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(target);
        CloseNextMessageBox(shown);
        dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)->button(QDialogButtonBox::Ok)->click();
        stayedOpen = dialog->isVisible();
      }
      dialog->reject();
    });
    Output()->PrintAction()->trigger();
    done = true;
    reader.join();
    QCOMPARE(shown, NotSaved(target, Q(buyqv8::kNotAFileText).arg(named)));
    QVERIFY(stayedOpen);
    QCOMPARE(Identity(target), before);
    QCOMPARE(FolderContents(dir.path()), QStringList{QStringLiteral("quotation.pdf")});
  }

  // Return in the file name field of the print dialog: it prints, whatever
  // order the desktop gives the dialog's buttons (e2e_print_dialog_keys
  // runs this under the GTK 3 theme as well), once the program's checks and
  // then Qt's own have passed. A name too long for its folder gets the
  // program's reason, not Qt's "not writable", the name elided in the
  // middle and whole in the details; an existing file gets Qt's question
  // before it is replaced.
  void returnInTheFileNameField_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");  // empty: printed; "?": Qt's question, answered No
    QTest::newRow("new file") << QStringLiteral("quotation.pdf") << false << QString();
    QTest::newRow("name too long") << QString(296, QLatin1Char('q')) + QStringLiteral(".pdf") << false
                                   << Q(buyqv8::kNameTooLongText);
    QTest::newRow("no folder") << QStringLiteral("missing/quotation.pdf") << false << Q(buyqv8::kNoFolderText);
    QTest::newRow("existing file") << QStringLiteral("quotation.pdf") << true << QStringLiteral("?");
  }
  void returnInTheFileNameField() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString target = dir.filePath(name);
    if (exists) {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    }
    Calculate(typical::kSelection);
    QString shown = QStringLiteral("no message"), details;
    bool found = false, stayedOpen = false, qtsCheck = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      qtsCheck = buyqv8::HasQtPrintDialogCheck(*dialog);
      auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
      auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
      if (printers != nullptr && fileName != nullptr) {
        found = true;
        printers->setCurrentIndex(printers->count() - 1);  // Qt's "Print to File (PDF)"
        fileName->setText(target);
        fileName->setFocus();
        CloseNextMessageBox(shown, nullptr, &details);
        QTest::keyClick(fileName, Qt::Key_Return);
        stayedOpen = dialog->isVisible();
      }
      if (dialog->isVisible()) dialog->reject();
    });
    Output()->PrintAction()->trigger();
    QVERIFY(found);
    // Qt's own check of the file, which the program's runs before: a Qt
    // without it prints after the program's checks alone, and replaces a
    // file unasked.
    QVERIFY2(qtsCheck, "Qt's print dialog has no _q_checkFields() any more");
    if (reason.isEmpty()) {
      QVERIFY2(!stayedOpen, qPrintable(shown));
      QCOMPARE(shown, QStringLiteral("no message"));
      QVERIFY(QFileInfo(target).size() > 1000);
      return;
    }
    QVERIFY(stayedOpen);
    if (reason == QLatin1String("?")) {
      QVERIFY2(shown.contains(target), qPrintable(shown));
      QCOMPARE(QFileInfo(target).size(), 4);
      return;
    }
    QVERIFY2(!shown.contains(QStringLiteral("書き込み可能")), qPrintable(shown));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], Q(buyqv8::kPdfNotSavedText));
    QCOMPARE(lines[3], reason);
    if (name.size() > 100) {
      // The folder's start and the name's end, elided between them.
      const QString& file = lines[1];
      QVERIFY2(file.contains(QChar(0x2026)) && target.startsWith(file.section(QChar(0x2026), 0, 0)) &&
                   target.endsWith(file.section(QChar(0x2026), 1)) && file.section(QChar(0x2026), 1).size() > 10,
               qPrintable(file));
      QCOMPARE(details, target);
    } else {
      QCOMPARE(lines[1], target);
      QCOMPARE(details, QString());
    }
    QCOMPARE(FolderContents(dir.path()), QStringList());
  }

  // The system's common reasons for a failed write, as Qt words them
  // (its own words, in Japanese through its translation, or the C
  // library's in the locale's language), shown in Japanese.
  void writeFailuresAreShownInJapanese_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("size limit") << EFBIG << Q(buyqv8::kFileTooLargeText);
    QTest::newRow("full disk") << ENOSPC << Q(buyqv8::kDiskFullText);
    QTest::newRow("quota") << EDQUOT << Q(buyqv8::kDiskQuotaText);
    QTest::newRow("no permission") << EACCES << Q(buyqv8::kNoPermissionText);
    QTest::newRow("not permitted") << EPERM << Q(buyqv8::kNoPermissionText);
    QTest::newRow("read-only") << EROFS << Q(buyqv8::kReadOnlyText);
    QTest::newRow("no folder") << ENOENT << Q(buyqv8::kNoFolderText);
    QTest::newRow("input/output") << EIO << Q(buyqv8::kInputOutputText);
  }
  void writeFailuresAreShownInJapanese() {
    QFETCH(int, error);
    QFETCH(QString, shown);
    QCOMPARE(buyqv8::PdfWriteFailure(qt_error_string(error)), shown);
    QCOMPARE(buyqv8::PdfWriteFailure(QString::fromLocal8Bit(std::strerror(error))), shown);
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
    QVERIFY(c != nullptr);
    const QString english = QString::fromLatin1(::strerror_l(error, c));
    ::freelocale(c);
    QCOMPARE(buyqv8::PdfWriteFailure(english), shown);
    // Any other reason as given.
    QCOMPARE(buyqv8::PdfWriteFailure(QStringLiteral("the page could not be drawn")), QStringLiteral("the page could not be drawn"));
  }

  // A PDF that cannot be written whole, in a child process of this test: on
  // a full disk (the file size limited; writes past it fail with EFBIG) and
  // into a folder that is not writable (without the power to override file
  // permissions, also when run as root). On the full disk the limit lies
  // either just short of the PDF's own size, so that only its last bytes,
  // which wait in the file's buffer until the end, do not fit, or at 4 KiB,
  // so that a write fails at once. The message names the reason, in Japanese whatever the
  // locale; nothing is
  // left, not even a temporary file.
  void aPdfThatCannotBeWrittenLeavesNothing_data() {
    QTest::addColumn<int>("limitKiB");  // the file size limit: 0 just short of the PDF, -1 none
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("full disk at the last bytes") << 0 << false << Q(buyqv8::kFileTooLargeText);
    QTest::newRow("full disk after 4 KiB") << 4 << false << Q(buyqv8::kFileTooLargeText);
    QTest::newRow("folder not writable") << -1 << true << Q(buyqv8::kNoPermissionText);
  }

  void aPdfThatCannotBeWrittenLeavesNothing() {
    QFETCH(int, limitKiB);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, reason);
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
    // The file is named, on a line of its own.
    const QString expected = NotSaved(folder + QStringLiteral("/quotation.pdf"), reason);
    QVERIFY2(out.contains(QStringLiteral("shown: ") + expected), qPrintable(out + QStringLiteral("\nexpected: ") + expected));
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
