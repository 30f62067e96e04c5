#include "ui/quotation_output.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

#include "buyqv8_config.h"
#include "ui/window_font.h"

namespace buyqv8 {
namespace {

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// The page's body text; headings scale from it.
constexpr qreal kPagePointSize = 10.5;

// Latin letters and digits from DejaVu Sans, Japanese from the window's font.
// Qt's PDF writer names each glyph by the lowest code point that maps to it;
// with Noto Sans CJK JP alone that left the Latin text of a line unreadable
// to PDF text tools, with DejaVu Sans first it reads back whole.
QFont PageFont() {
  QFont font = WindowFont(13);
  QStringList families = font.families();
  if (families.isEmpty()) families << font.family();
  font.setFamilies(QStringList{QStringLiteral("DejaVu Sans")} + families);
  font.setPointSizeF(kPagePointSize);
  return font;
}

}  // namespace

void SetUpPrinter(QPrinter& printer) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                    QPageLayout::Millimeter));
  printer.setDocName(Q(quote::kPageTitle));
  printer.setCreator(QStringLiteral(BUYQV8_PROGRAM));
}

bool PrintSheet(const quote::QuotationSheet& sheet, QPrinter& printer) {
  QTextDocument page;
  // Laid out in the printer's own units, so fonts keep their point sizes.
  page.documentLayout()->setPaintDevice(&printer);
  page.setDefaultFont(PageFont());
  page.setDocumentMargin(0);
  page.setHtml(Q(quote::PageHtml(sheet)));
  const QSizeF area(printer.width(), printer.height());
  page.setTextWidth(area.width());

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  // Every quotation fits one page at this size; should one ever not, it is
  // drawn smaller rather than split.
  const qreal height = page.size().height();
  if (height > area.height()) {
    const qreal scale = area.height() / height;
    painter.scale(scale, scale);
  }
  page.drawContents(&painter);
  return painter.end();
}

QuotationOutput::QuotationOutput(QWidget* window, QPlainTextEdit* items, QPlainTextEdit* notes)
    : QObject(window),
      m_window(window),
      m_items(items),
      m_notes(notes),
      m_copy(new QAction(Q(quote::kCopyQuotationText), this)),
      m_print(new QAction(Q(quote::kPrintQuotationText), this)) {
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

void QuotationOutput::Copy() const {
  if (!m_sheet) return;
  auto* data = new QMimeData;
  data->setText(Q(quote::CopyText(m_sheet->quotation)));
  data->setHtml(Q(quote::CopyHtml(m_sheet->quotation)));
  QGuiApplication::clipboard()->setMimeData(data);
}

void QuotationOutput::Print() {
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
  if (PrintSheet(*m_sheet, printer)) return true;
  QMessageBox::warning(m_window, Q(quote::kPageTitle), Q(quote::kPrintFailedText));
  return false;
}

}  // namespace buyqv8
