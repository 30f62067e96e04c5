#include "ui/quotation_output.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <memory>

#include "buyqv8_config.h"
#include "ui/desktop_texts.h"
#include "ui/pdf_text_layer.h"
#include "ui/window_font.h"

namespace buyqv8 {
namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The page's body text; headings scale from it. The footer is smaller.
constexpr qreal kPagePointSize = 10.5;
constexpr qreal kFooterPointSize = 8;

// The page in the window's font, so that it reads as the boxes do.
QFont PageFont(qreal pointSize) {
  QFont font = WindowFont(13);
  font.setPointSizeF(pointSize);
  return font;
}

// A document laid out in the device's own units, so fonts keep their point
// sizes.
void LayOut(QTextDocument& document, QPaintDevice& device, const QFont& font, const QString& html, qreal width) {
  document.documentLayout()->setPaintDevice(&device);
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  document.setHtml(html);
  document.setTextWidth(width);
}

}  // namespace

void SetUpPrinter(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                    QPageLayout::Millimeter));
  printer.setDocName(Q(quote::kPageTitle));
  printer.setCreator(QStringLiteral(BUYQV8_PROGRAM));
}

bool PrintSheet(const quote::QuotationSheet& sheet, QPagedPaintDevice& device, DrawnText* drawn) {
  const QSizeF area(device.width(), device.height());
  QTextDocument page;
  LayOut(page, device, PageFont(kPagePointSize), Q(quote::PageHtml(sheet)), area.width());
  // The program's name and version at the foot of the paper, under a rule.
  QTextDocument footer;
  LayOut(footer, device, PageFont(kFooterPointSize),
         QStringLiteral("<p align=\"right\" style=\"color: #555555\">") + Q(quote::EscapeHtml(sheet.program)) +
             QStringLiteral("</p>"),
         area.width());
  // Asking for the sizes lays the documents out to their ends; a longer
  // document is otherwise laid out only in part until it is drawn.
  const qreal height = page.size().height();
  const qreal footerTop = area.height() - footer.size().height();
  if (drawn != nullptr) {
    drawn->Add(page);
    drawn->Add(footer);
  }
  const qreal rule = footerTop - device.logicalDpiY() * 0.04;  // 1 mm above the footer
  const qreal room = rule - device.logicalDpiY() * 0.08;

  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The page, then the footer: the order `drawn` learnt them in.
  painter.save();
  // Every quotation fits one page at this size; should one ever not, it is
  // drawn smaller rather than split.
  if (height > room) {
    const qreal scale = room / height;
    painter.scale(scale, scale);
  }
  page.drawContents(&painter);
  painter.restore();
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), device.logicalDpiY() / 200.0));
  painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));
  painter.translate(0, footerTop);
  footer.drawContents(&painter);
  return painter.end();
}

PdfOutcome SavePdf(const quote::QuotationSheet& sheet, const QPrinter& printer) {
  PdfOutcome outcome;
  QBuffer rendered;
  rendered.open(QIODevice::WriteOnly);
  DrawnText drawn;
  {
    QPdfWriter writer(&rendered);
    writer.setPageLayout(printer.pageLayout());
    writer.setResolution(printer.resolution());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    if (!PrintSheet(sheet, writer, &drawn)) {
      outcome.failure = QStringLiteral("the page could not be drawn");
      return outcome;
    }
  }
  QByteArray pdf = rendered.data();
  outcome.textFailure = RepairPdfText(pdf, drawn);

  // All or nothing: QSaveFile writes a file of its own beside the target and
  // puts it in place at commit(); cancelled, it leaves nothing behind.
  QSaveFile file(printer.outputFileName());
  bool written = file.open(QIODevice::WriteOnly);
  // A write cut short by a full disk or a size limit reports no error; the
  // next one fails with the system's reason.
  for (qint64 at = 0; written && at < pdf.size();) {
    const qint64 count = file.write(pdf.constData() + at, pdf.size() - at);
    written = count > 0;
    at += count;
  }
  // The last bytes wait in the file's buffer; Qt 6.4's commit() drops a
  // failure to write them and renames the cut file into place, so they are
  // flushed and checked here first.
  if (!written || !file.flush() || !file.commit()) {
    outcome.failure = file.errorString();
    file.cancelWriting();
  }
  return outcome;
}

QuotationOutput::QuotationOutput(QWidget* window, QPlainTextEdit* items, QPlainTextEdit* notes)
    : QObject(window),
      m_window(window),
      m_items(items),
      m_notes(notes),
      m_copy(new QAction(Q(quote::kCopyQuotationText), this)),
      m_print(new QAction(Q(kPrintQuotationText), this)) {
  m_copy->setObjectName(QStringLiteral("actionCopyQuotation"));
  m_copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  m_print->setObjectName(QStringLiteral("actionPrintQuotation"));
  m_print->setShortcut(QKeySequence::Print);
  for (QAction* action : {m_copy, m_print}) {
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  connect(m_copy, &QAction::triggered, this, &QuotationOutput::Copy);
  connect(m_print, &QAction::triggered, this, &QuotationOutput::Print);
  SetEnabled(false);
}

void QuotationOutput::SetEnabled(bool enabled) {
  m_copy->setEnabled(enabled);
  m_print->setEnabled(enabled);
}

void QuotationOutput::Clear() {
  m_sheet.reset();
  SetEnabled(false);
  m_items->clear();
  m_notes->clear();
}

void QuotationOutput::Show(const quote::PurchaseSelection& selection, const quote::Quotation& quotation) {
  quote::QuotationSheet sheet{selection, quotation,
                              QDateTime::currentDateTime().toString(Q(quote::kCalculatedAtFormat)).toStdU16String(),
                              QStringLiteral(BUYQV8_PROGRAM).toStdU16String()};
  m_items->setPlainText(Q(quote::ShownText(sheet.quotation.items)));
  m_notes->setPlainText(Q(quote::ShownText(sheet.quotation.notes)));
  m_sheet = std::move(sheet);
  SetEnabled(true);
}

void QuotationOutput::Copy() {
  if (!m_sheet) return;
  emit AboutToTakeResult();
  if (!m_sheet) return;  // a calculation failed on the way
  auto* data = new QMimeData;
  data->setText(Q(quote::CopyText(m_sheet->quotation)));
  data->setHtml(Q(quote::CopyHtml(m_sheet->quotation)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void QuotationOutput::Print() {
  if (!m_sheet) return;
  emit AboutToTakeResult();
  if (!m_sheet) return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPrinter(printer);
  QPrintDialog dialog(&printer, m_window);
  // One page: no page range to choose.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(printer);
}

bool QuotationOutput::PrintTo(QPrinter& printer) {
  if (!m_sheet) return false;
  // A PDF file is written here, whole, with its text as drawn; paper goes
  // to the printer as Qt sends it.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    const PdfOutcome outcome = SavePdf(*m_sheet, printer);
    if (!outcome.failure.isEmpty()) {
      QMessageBox::warning(m_window, Q(quote::kPageTitle),
                           Q(kPrintFailedText) + QStringLiteral("\n\n") + outcome.failure);
      return false;
    }
    if (!outcome.textFailure.isEmpty()) {
      qWarning("PDF text layer kept as Qt wrote it: %s", qPrintable(outcome.textFailure));
      QMessageBox::warning(m_window, Q(quote::kPageTitle),
                           Q(kPdfTextKeptText) + QStringLiteral("\n\n") + outcome.textFailure);
    }
    return true;
  }
  if (PrintSheet(*m_sheet, printer)) return true;
  QMessageBox::warning(m_window, Q(quote::kPageTitle), Q(kPrintFailedText));
  return false;
}

}  // namespace buyqv8
