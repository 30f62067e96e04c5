// The printed page of a calculated result: its HTML, shaped for Qt's rich
// text, drawn on one page of a printer or PDF writer, and the PDF file saved
// whole or not at all.
#pragma once

#include <QPalette>
#include <QString>
#include <string>

#include "presentation/quotation_sheet.h"

class QPagedPaintDevice;
class QPrinter;

namespace buyqv8 {

class DrawnText;

// The page: the time of the calculation at the top right, the title, the
// choices, the items table under column headings with the total emphasised,
// the notes with their marks hanging, and the statement that this is a
// simulation.
std::u16string PageHtml(const quote::QuotationSheet& sheet);

// The footer, the program's name and version, which PrintSheet draws at the
// bottom of the paper.
std::u16string PageFooterHtml(const quote::QuotationSheet& sheet);

// The colours of anything printed: black ink on white paper, whatever the
// desktop's colours are.
QPalette PaperPalette();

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

}  // namespace buyqv8
