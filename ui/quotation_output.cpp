/*
 * Keeps one calculated result and hands it on to the two boxes, the clipboard, a printer or a PDF
 * file. Show builds a sheet from the result, fills the boxes from it and stores it in m_sheet,
 * which copying and printing then read instead of the boxes' text. Both actions run m_makeCurrent
 * first and go on only when it answers true. Print prepares the printer and its dialog, then
 * leaves the output to PrintTo, which chooses between saving a PDF and painting on the device.
 */
#include "ui/quotation_output.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <utility>

#include "buyqv8_config.h"
#include "ui/desktop_texts.h"
#include "ui/pdf_target.h"
#include "ui/quotation_page.h"

namespace buyqv8 {

QuotationOutput::QuotationOutput(QWidget* window, QPlainTextEdit* items, QPlainTextEdit* notes,
                                 std::function<bool()> makeCurrent)
    : QObject(window),
      m_window(window),
      m_items(items),
      m_notes(notes),
      m_makeCurrent(std::move(makeCurrent)),
      m_copy(new QAction(DesktopText(quote::kCopyQuotationText), this)),
      m_print(new QAction(DesktopText(kPrintQuotationText), this)) {
  m_copy->setObjectName(QStringLiteral("actionCopyQuotation"));
  m_copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  m_print->setObjectName(QStringLiteral("actionPrintQuotation"));
  m_print->setShortcut(QKeySequence::Print);
  for (QAction* action : {m_copy, m_print}) {
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget; being a child of this object
    // is not enough.
    window->addAction(action);
  }
  // Before the first calculation too: a result is made first. Nothing is
  // taken when that calculation failed.
  connect(m_copy, &QAction::triggered, this, [this] {
    if (m_makeCurrent()) Copy();
  });
  connect(m_print, &QAction::triggered, this, [this] {
    if (m_makeCurrent()) Print();
  });
}

void QuotationOutput::Clear() {
  // Emptied before the signal, so that a slot asking Sheet() already gets nullptr.
  m_sheet.reset();
  m_items->clear();
  m_notes->clear();
  emit ResultChanged();
}

void QuotationOutput::Show(const quote::PurchaseSelection& selection, const quote::Quotation& quotation,
                           std::u16string groupSeparator) {
  // Read once, so that date and time belong together: two readings around midnight could pair
  // 23:59 with the next day's date.
  const QDateTime now = QDateTime::currentDateTime();
  quote::QuotationSheet sheet{selection, quotation, std::move(groupSeparator),
                              quote::CalculatedAtText(now.date().year(), now.date().month(), now.date().day(),
                                                      now.time().hour(), now.time().minute()),
                              QStringLiteral(BUYQV8_PROGRAM).toStdU16String()};
  // `groupSeparator` has been moved from by now, so the separator is read from the sheet.
  m_items->setPlainText(DesktopText(quote::ItemsBoxText(sheet.quotation, sheet.groupSeparator)));
  m_notes->setPlainText(DesktopText(quote::NotesBoxText(sheet.quotation)));
  // Moved only after both boxes are filled from it, and before the signal, whose slots may ask for
  // Sheet().
  m_sheet = std::move(sheet);
  emit ResultChanged();
}

void CopyToClipboard(const std::u16string& text, const std::u16string& html) {
  // Both forms go into one object, because each setMimeData replaces the clipboard's content; the
  // clipboard takes ownership of it.
  auto* data = new QMimeData;
  data->setText(DesktopText(text));
  data->setHtml(DesktopText(html));
  QGuiApplication::clipboard()->setMimeData(data);
}

void QuotationOutput::Copy() {
  if (!m_sheet) return;
  CopyToClipboard(quote::CopyText(m_sheet->quotation, m_sheet->groupSeparator),
                  quote::CopyHtml(m_sheet->quotation, m_sheet->groupSeparator));
}

QString ProposedPdfFile(const QString& documentName) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Qt may name a documents folder that doesn't exist.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  // A slash would be read as a folder: "A/B" becomes "A_B.pdf".
  return QDir(folder).filePath(QString(documentName).replace(QLatin1Char('/'), QLatin1Char('_')) +
                               QStringLiteral(".pdf"));
}

void QuotationOutput::Print() {
  if (!m_sheet) return;
  QPrinter printer(QPrinter::HighResolution);
  // Must come before the file name is proposed, which is made from the document name set here.
  SetUpPrinter(printer);
  // Qt's dialog proposes a whole file name only on X11; elsewhere only a
  // folder, which cannot be saved to. Setting the name makes the printer a
  // PDF file; its format is put back, so that the desktop's printer stays
  // the dialog's first choice where there is one.
  const QPrinter::OutputFormat format = printer.outputFormat();
  printer.setOutputFileName(ProposedPdfFile(printer.docName()));
  printer.setOutputFormat(format);
  QPrintDialog dialog(&printer, m_window);
  // One page: no page range to choose.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  CheckPdfTargetFirst(dialog, [&dialog](const QString& path, const QString& reason) {
    ShowPdfFailure(&dialog, DesktopText(quote::kPageTitle), path, reason);
  });
  if (dialog.exec() != QDialog::Accepted) return;
  // The answer can be dropped, since PrintTo reports its failures itself.
  PrintTo(printer);
}

bool QuotationOutput::PrintTo(QPrinter& printer) {
  if (!m_sheet) return false;
  // A PDF file is written here, whole, with its text as drawn; paper goes
  // to the printer as Qt sends it.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    // A refused target becomes a failed outcome without SavePdf being run, so both kinds of
    // failure share the message below.
    const std::optional<QString> refused = RefusedPdfTarget(printer.outputFileName());
    const PdfOutcome outcome = refused ? PdfOutcome{*refused, {}} : SavePdf(*m_sheet, printer);
    if (!outcome.failure.isEmpty()) {
      ShowPdfFailure(m_window, m_window->windowTitle(), printer.outputFileName(), PdfWriteFailure(outcome.failure));
      return false;
    }
    // Only a warning: the file is whole and in place, so the answer is still true.
    if (!outcome.textFailure.isEmpty()) {
      qWarning("PDF text layer kept as Qt wrote it: %s", qPrintable(outcome.textFailure));
      QMessageBox::warning(m_window, m_window->windowTitle(),
                           DesktopText(kPdfTextKeptText) + QStringLiteral("\n\n") + outcome.textFailure);
    }
    return true;
  }
  // No DrawnText is passed, as only the repair of a PDF's text needs it.
  if (PrintSheet(*m_sheet, printer)) return true;
  QMessageBox::warning(m_window, m_window->windowTitle(), DesktopText(kPrintFailedText));
  return false;
}

}  // namespace buyqv8
