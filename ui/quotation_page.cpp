#include "ui/quotation_page.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

#include "buyqv8_config.h"
#include "ui/desktop_texts.h"
#include "ui/pdf_text_layer.h"
#include "ui/window_font.h"

namespace buyqv8 {
namespace {

using quote::EscapeHtml;
using quote::HtmlCell;

constexpr std::u16string_view kRule = u"border-top: 1.5px solid #000000";
constexpr std::u16string_view kThinRule = u"border-bottom: 1px solid #000000";

// The page's items table: column headings, the priced items, a blank row,
// the total (bold, with a rule above it) and the renewal estimate.
std::u16string PageItemsTable(const quote::QuotationSheet& sheet) {
  std::u16string html =
      u"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse: collapse\">\n<tr>";
  html.append(HtmlCell(EscapeHtml(quote::kItemColumnHeading), kThinRule, false, u"th"));
  html.append(HtmlCell(EscapeHtml(quote::kAmountColumnHeading), kThinRule, true, u"th"));
  html.append(u"</tr>\n");
  for (const quote::ItemsRow& row : quote::ItemsRows(sheet.quotation)) {
    if (row.kind == quote::RowKind::Total) {
      html.append(quote::HtmlItemsRow(row, sheet.groupSeparator, u"font-weight: bold", kRule));
    } else {
      html.append(quote::HtmlItemsRow(row, sheet.groupSeparator));
    }
  }
  html.append(u"</table>\n");
  return html;
}

// Wrapped lines apart, also in a font whose line height is its em.
constexpr std::u16string_view kLineSpacing = u"line-height: 125%";

// A note that hangs (quote::SplitNote) has its mark in a cell of its own, so
// that wrapped lines start under the text, not under the mark. Qt's rich
// text draws no negative text-indent, a table it does.
std::u16string PageNotesTable(const std::vector<std::u16string>& notes) {
  std::u16string html = u"<table cellspacing=\"0\" cellpadding=\"1\">\n";
  for (const std::u16string_view note : notes) {
    const quote::NoteParts parts = quote::SplitNote(note);
    html.append(u"<tr>");
    if (!parts.mark.empty()) {
      html.append(HtmlCell(EscapeHtml(parts.mark), kLineSpacing));
      html.append(HtmlCell(EscapeHtml(parts.text), kLineSpacing));
    } else {
      html.append(u"<td colspan=\"2\" style=\"").append(quote::kKeepBlanks).append(u"; ").append(kLineSpacing);
      html.append(u"\">").append(EscapeHtml(note)).append(u"</td>");
    }
    html.append(u"</tr>\n");
  }
  html.append(u"</table>\n");
  return html;
}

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

// Rich text draws in the colours of a palette, the desktop's unless told:
// white on white under a dark desktop.
void DrawOnPaper(const QTextDocument& document, QPainter& painter) {
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = PaperPalette();
  document.documentLayout()->draw(&painter, context);
}

}  // namespace

QPalette PaperPalette() {
  QPalette paper;
  for (const QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                        QPalette::BrightText, QPalette::HighlightedText})
    paper.setColor(ink, Qt::black);
  for (const QPalette::ColorRole ground :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button, QPalette::Highlight})
    paper.setColor(ground, Qt::white);
  paper.setColor(QPalette::PlaceholderText, QColor(0x55, 0x55, 0x55));
  paper.setColor(QPalette::Link, QColor(0x00, 0x00, 0xcc));
  paper.setColor(QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
  return paper;
}

std::u16string PageHtml(const quote::QuotationSheet& sheet) {
  std::u16string html(quote::kHtmlHead);
  html.append(u"<title>").append(EscapeHtml(quote::kPageTitle)).append(u"</title></head><body>\n");
  html.append(u"<p align=\"right\" style=\"text-align: right\">").append(EscapeHtml(quote::kCalculatedAtLabel));
  html.append(u": ").append(EscapeHtml(sheet.calculatedAt)).append(u"</p>\n");
  html.append(u"<h1 align=\"center\" style=\"text-align: center\">").append(EscapeHtml(quote::kPageTitle));
  html.append(u"</h1>\n");

  html.append(u"<h3>").append(EscapeHtml(quote::kChoicesHeading)).append(u"</h3>\n");
  html.append(u"<table cellspacing=\"0\" cellpadding=\"2\">\n");
  for (const quote::ChoiceGroup& group : quote::DescribeChoices(sheet.selection)) {
    std::u16string checked;
    for (const std::u16string_view caption : group.checked) {
      if (!checked.empty()) checked.append(u"<br>");
      checked.append(EscapeHtml(caption));
    }
    html.append(u"<tr>").append(HtmlCell(EscapeHtml(group.group), u"padding-right: 16px"));
    html.append(HtmlCell(checked.empty() ? EscapeHtml(quote::kNoChoiceText) : checked)).append(u"</tr>\n");
  }
  html.append(u"</table>\n");

  html.append(u"<h3>").append(EscapeHtml(quote::kItemsHeading)).append(u"</h3>\n");
  html.append(PageItemsTable(sheet));
  html.append(u"<h3>").append(EscapeHtml(quote::kNotesHeading)).append(u"</h3>\n");
  html.append(PageNotesTable(sheet.quotation.notes));
  html.append(u"<p style=\"margin-top: 18px; ").append(kLineSpacing).append(u"\">");
  html.append(EscapeHtml(quote::kSimulationStatement)).append(u"</p>\n");
  html.append(u"</body></html>\n");
  return html;
}

std::u16string PageFooterHtml(const quote::QuotationSheet& sheet) {
  return u"<p align=\"right\" style=\"color: #555555\">" + EscapeHtml(sheet.program) + u"</p>";
}

void SetUpPrinter(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                    QPageLayout::Millimeter));
  printer.setDocName(DesktopText(quote::kPageTitle));
  printer.setCreator(QStringLiteral(BUYQV8_PROGRAM));
}

bool PrintSheet(const quote::QuotationSheet& sheet, QPagedPaintDevice& device, DrawnText* drawn) {
  const QSizeF area(device.width(), device.height());
  QTextDocument page;
  LayOut(page, device, PageFont(kPagePointSize), DesktopText(PageHtml(sheet)), area.width());
  // The program's name and version at the foot of the paper, under a rule.
  QTextDocument footer;
  LayOut(footer, device, PageFont(kFooterPointSize), DesktopText(PageFooterHtml(sheet)), area.width());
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
  DrawOnPaper(page, painter);
  painter.restore();
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), device.logicalDpiY() / 200.0));
  painter.drawLine(QPointF(0, rule), QPointF(area.width(), rule));
  painter.translate(0, footerTop);
  DrawOnPaper(footer, painter);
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
      outcome.failure = DesktopText(kPageNotDrawnText);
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

}  // namespace buyqv8
