// What a user can do with a calculated quotation besides reading it: copy the
// whole of it, or print it (Qt's print dialog also writes PDF files). The
// window hands each result to this object, which fills the two boxes from it
// and keeps it for the clipboard and the page.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <initializer_list>
#include <optional>

#include "quote/quotation_sheet.h"

class QAction;
class QMenu;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace buyqv8 {

class DrawnText;

// Paints the page of a sheet onto a printer or PDF writer that the caller
// has set up, as text. Always one page. False if the device (or its file)
// could not be opened. `drawn`, if given, learns which characters each glyph
// stands for.
bool PrintSheet(const quote::QuotationSheet& sheet, QPagedPaintDevice& device, DrawnText* drawn = nullptr);

// What became of a PDF file asked for.
struct PdfOutcome {
  QString failure;      // empty when the whole file is written; else why, and no file is left
  QString textFailure;  // empty when its text reads back as drawn; else why it keeps Qt's own
};

// Writes the page as the PDF file the printer names, with its page layout,
// resolution and document name: rendered in memory, its text layer repaired,
// then saved whole or not at all.
PdfOutcome SavePdf(const quote::QuotationSheet& sheet, const QPrinter& printer);

// A4, 20 mm margins, and the title as the document name.
void SetUpPrinter(QPrinter& printer);

class QuotationOutput : public QObject {
  Q_OBJECT

 public:
  // `items` and `notes` are the window's two result boxes; the actions are
  // added to `window` for their shortcuts.
  QuotationOutput(QWidget* window, QPlainTextEdit* items, QPlainTextEdit* notes);

  // Empties both boxes; nothing is left to copy or print.
  void Clear();
  // Shows a new result in the boxes and keeps it for copying and printing.
  void Show(const quote::PurchaseSelection& selection, const quote::Quotation& quotation);

  QAction* CopyAction() const { return m_copy; }
  QAction* PrintAction() const { return m_print; }

  // Prints the kept result, or saves it when the printer is set to a PDF
  // file; a failure is shown in a message box. This is what the print
  // dialog's OK runs.
  bool PrintTo(QPrinter& printer);

 signals:
  // Before a copy or print takes the kept result: a receiver may show a
  // newer one first, which is then taken.
  void AboutToTakeResult();

 private:
  void Copy();
  void Print();
  void SetEnabled(bool enabled);

  QWidget* m_window;
  QPlainTextEdit* m_items;
  QPlainTextEdit* m_notes;
  QAction* m_copy;
  QAction* m_print;
  std::optional<quote::QuotationSheet> m_sheet;
};

}  // namespace buyqv8
