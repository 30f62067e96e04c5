// What a user can do with a calculated quotation besides reading it: copy the
// whole of it, or print it (Qt's print dialog also writes PDF files; the page
// itself is quotation_page.h). The window hands each result to this object,
// which fills the two boxes from it and keeps it for the clipboard and the
// page.
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "presentation/quotation_sheet.h"

class QAction;
class QPlainTextEdit;
class QPrinter;
class QWidget;

namespace buyqv8 {

// The PDF file the print dialog proposes for a document: its name and
// ".pdf" in the user's documents folder, or in the home folder where there
// is none.
QString ProposedPdfFile(const QString& documentName);

class QuotationOutput : public QObject {
  Q_OBJECT

 public:
  // `items` and `notes` are the window's two result boxes; the actions are
  // added to `window` for their shortcuts. Each of them first runs
  // `makeCurrent`, which shows the result of the choices as they are where
  // there is none yet or they have changed, and answers whether a result is
  // shown; then it takes the result shown.
  QuotationOutput(QWidget* window, QPlainTextEdit* items, QPlainTextEdit* notes, std::function<bool()> makeCurrent);

  // Empties both boxes; nothing is left to copy or print.
  void Clear();
  // Shows a new result in the boxes, its amounts grouped with
  // `groupSeparator`, and keeps it for copying and printing.
  void Show(const quote::PurchaseSelection& selection, const quote::Quotation& quotation,
            std::u16string groupSeparator);

  QAction* CopyAction() const { return m_copy; }
  QAction* PrintAction() const { return m_print; }
  // The result the boxes show; nullptr while they are empty.
  const quote::QuotationSheet* Sheet() const { return m_sheet ? &*m_sheet : nullptr; }

  // Prints the kept result, or saves it when the printer is set to a PDF
  // file; a failure is shown in a message box. This is what the print
  // dialog's OK runs.
  bool PrintTo(QPrinter& printer);

 signals:
  // After Show and Clear.
  void ResultChanged();

 private:
  void Copy();
  void Print();

  QWidget* m_window;
  QPlainTextEdit* m_items;
  QPlainTextEdit* m_notes;
  std::function<bool()> m_makeCurrent;
  QAction* m_copy;
  QAction* m_print;
  std::optional<quote::QuotationSheet> m_sheet;
};

// Puts a result on the clipboard as text and as HTML, as every copy does.
void CopyToClipboard(const std::u16string& text, const std::u16string& html);

}  // namespace buyqv8
