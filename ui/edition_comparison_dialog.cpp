#include "ui/edition_comparison_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "quote/quotation_sheet.h"
#include "ui/desktop_texts.h"
#include "ui/quotation_output.h"
#include "ui/stale_result_mark.h"

namespace buyqv8 {
namespace {

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment) {
  auto* item = new QTableWidgetItem(text);
  // Read and selected, never edited.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setTextAlignment(alignment | Qt::AlignVCenter);
  return item;
}

// As large as all of its rows and columns, which Qt's own hint for a table
// exceeds by room for scroll bars it does not show. Where the dialog is
// smaller, the table scrolls.
class ComparisonTableWidget : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return {frame + horizontalHeader()->length(), frame + horizontalHeader()->sizeHint().height() + verticalHeader()->length()};
  }
};

}  // namespace

EditionComparisonDialog::EditionComparisonDialog(QWidget* window, const QString& staleText)
    : QDialog(window),
      m_window(window),
      m_staleLine(new QLabel(staleText, this)),
      m_basis(new QFormLayout),
      m_table(new ComparisonTableWidget(this)),
      m_notes(new QLabel(this)),
      m_copyButton(new QPushButton(DesktopText(kCopyComparisonText), this)),
      m_copy(new QAction(DesktopText(kCopyComparisonText), this)) {
  setObjectName(QStringLiteral("EditionComparisonDialog"));
  setWindowTitle(DesktopText(quote::kEditionComparisonTitle));
  // The window's font, shrunk with it on a small screen, and its palette.
  setAttribute(Qt::WA_WindowPropagation);

  m_table->setObjectName(QStringLiteral("comparisonTable"));
  m_table->setAccessibleName(DesktopText(quote::kEditionComparisonTitle));
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table for the buttons; the arrow keys move within it.
  m_table->setTabKeyNavigation(false);
  m_table->setWordWrap(false);
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setHighlightSections(false);

  // Bold, as the window's line beside the items box.
  m_staleLine->setObjectName(QStringLiteral("comparisonStaleLine"));
  m_staleLine->setTextFormat(Qt::PlainText);
  m_staleLine->setWordWrap(true);
  QFont bold = m_staleLine->font();
  bold.setBold(true);
  m_staleLine->setFont(bold);
  m_staleLine->hide();

  m_notes->setObjectName(QStringLiteral("comparisonNotes"));
  m_notes->setTextFormat(Qt::PlainText);
  m_notes->setWordWrap(true);

  m_copyButton->setObjectName(QStringLiteral("copyComparisonButton"));
  m_copy->setObjectName(QStringLiteral("actionCopyComparison"));
  m_copy->setShortcut(QKeySequence::Copy);
  m_copyButton->setToolTip(m_copy->shortcut().toString(QKeySequence::NativeText));
  addAction(m_copy);
  connect(m_copy, &QAction::triggered, this, &EditionComparisonDialog::Copy);
  connect(m_copyButton, &QPushButton::clicked, m_copy, &QAction::trigger);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->addButton(m_copyButton, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Return does not press a button: nothing here is a default action.
  for (QAbstractButton* button : buttons->buttons())
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_staleLine);
  layout->addLayout(m_basis);
  layout->addWidget(m_table, 1, Qt::AlignLeft);
  layout->addWidget(m_notes);
  layout->addWidget(buttons);
  setTabOrder(m_table, m_copyButton);
  setTabOrder(m_copyButton, buttons->button(QDialogButtonBox::Close));
  FollowWindowStyle();
}

void EditionComparisonDialog::SetComparison(const quote::PurchaseSelection* selection, std::u16string groupSeparator) {
  m_comparison.reset();
  if (selection != nullptr) m_comparison = quote::CompareEditions(*selection);
  m_groupSeparator = std::move(groupSeparator);
  Fill();
}

void EditionComparisonDialog::Fill() {
  while (m_basis->rowCount() > 0) m_basis->removeRow(0);
  m_table->clear();
  m_table->setRowCount(0);
  m_table->setColumnCount(0);
  m_notes->clear();
  m_copy->setEnabled(m_comparison.has_value());
  m_copyButton->setEnabled(m_comparison.has_value());
  if (!m_comparison) return;

  const quote::ComparisonTable table = quote::ComparisonTableOf(*m_comparison, m_groupSeparator);
  for (const quote::ChoiceGroup& group : table.basis) {
    QStringList checked;
    for (const std::u16string_view caption : group.checked) checked << DesktopText(caption);
    auto* label = new QLabel(DesktopText(group.group), this);
    auto* value = new QLabel(checked.isEmpty() ? DesktopText(quote::kNoChoiceText) : checked.join(u'\n'), this);
    m_basis->addRow(label, value);
    for (QLabel* part : {label, value}) {
      part->setTextFormat(Qt::PlainText);
      // Shown now, not after the next events as a new child of an open
      // dialog would be, so that the size below counts them.
      part->show();
    }
  }

  // The header draws with the font of its item as given, so a bold heading
  // is the dialog's own font made bold; a cell's font adds to the table's.
  QFont boldHeading = font();
  boldHeading.setBold(true);
  QFont bold;
  bold.setBold(true);
  m_table->setColumnCount(static_cast<int>(table.columns.size()) + 1);
  m_table->setRowCount(static_cast<int>(table.rows.size()));
  m_table->setHorizontalHeaderItem(0, Cell(DesktopText(table.editionHeading), Qt::AlignLeft));
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    const quote::ComparisonColumn& column = table.columns[c];
    QTableWidgetItem* heading =
        Cell(DesktopText(column.subscriptionText) + u'\n' + DesktopText(column.heading), Qt::AlignRight);
    if (column.current) heading->setFont(boldHeading);
    m_table->setHorizontalHeaderItem(static_cast<int>(c) + 1, heading);
  }
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const quote::ComparisonTableRow& row = table.rows[r];
    const int at = static_cast<int>(r);
    m_table->setItem(at, 0, Cell(DesktopText(row.edition), Qt::AlignLeft));
    for (std::size_t c = 0; c < row.cells.size(); ++c)
      m_table->setItem(at, static_cast<int>(c) + 1, Cell(DesktopText(row.cells[c].text), Qt::AlignRight));
    if (row.current)
      for (int c = 0; c < m_table->columnCount(); ++c) m_table->item(at, c)->setFont(bold);
  }
  // The keyboard starts on the current selection's total.
  const auto currentRow = std::find_if(table.rows.begin(), table.rows.end(), [](const auto& row) { return row.current; });
  const auto currentColumn =
      std::find_if(table.columns.begin(), table.columns.end(), [](const auto& column) { return column.current; });
  if (currentRow != table.rows.end() && currentColumn != table.columns.end())
    m_table->setCurrentCell(static_cast<int>(currentRow - table.rows.begin()),
                            static_cast<int>(currentColumn - table.columns.begin()) + 1);

  // At once, not when the table next lays itself out: the dialog's size is
  // worked out from them below.
  m_table->resizeColumnsToContents();
  m_table->resizeRowsToContents();
  m_table->updateGeometry();

  QStringList notes;
  for (const std::u16string& note : table.notes) notes << DesktopText(note);
  m_notes->setText(notes.join(u'\n'));
  Restyle();
  if (isVisible()) FitToWindow();
}

void EditionComparisonDialog::SetStale(bool stale) {
  if (stale == m_stale) return;
  m_stale = stale;
  m_staleLine->setVisible(stale);
  // A screen reader reads the line with the table.
  m_table->setAccessibleDescription(stale ? m_staleLine->text() : QString());
  Restyle();
  if (isVisible()) FitToWindow();
}

void EditionComparisonDialog::Restyle() {
  // What the comparison shows, dimmed as the boxes' text; the line that
  // says so keeps the window's colour.
  QList<QWidget*> shown{m_table};
  for (QLabel* label : findChildren<QLabel*>())
    if (label != m_staleLine) shown << label;
  for (QWidget* widget : shown) {
    // Without a palette of its own a widget takes the dialog's again.
    widget->setPalette(QPalette());
    if (!m_stale) continue;
    const bool table = widget == m_table;
    const QPalette::ColorRole text = table ? QPalette::Text : QPalette::WindowText;
    const QPalette::ColorRole background = table ? QPalette::Base : QPalette::Window;
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, text, DimmedText(palette.color(group, text), palette.color(group, background)));
    widget->setPalette(palette);
  }
}

void EditionComparisonDialog::Copy() {
  if (!m_comparison) return;
  emit AboutToTakeComparison();
  if (!m_comparison) return;  // a calculation failed on the way
  CopyToClipboard(quote::ComparisonCopyText(*m_comparison, m_groupSeparator),
                  quote::ComparisonCopyHtml(*m_comparison, m_groupSeparator));
}

void EditionComparisonDialog::FollowWindowStyle() {
  // The window's own style, when its layout is shrunk to its screen, shrinks
  // the style's measures with it; a style does not pass to children, nor to
  // another window.
  QStyle* style = m_window->testAttribute(Qt::WA_SetStyle) ? m_window->style() : nullptr;
  if (this->style() == (style != nullptr ? style : QApplication::style())) return;
  QList<QWidget*> widgets = findChildren<QWidget*>();
  widgets.prepend(this);
  for (QWidget* widget : widgets) widget->setStyle(style);
}

void EditionComparisonDialog::FitToWindow() {
  setMaximumSize(m_window->size());
  QSize size = sizeHint().boundedTo(maximumSize());
  if (layout()->hasHeightForWidth())
    size.setHeight(std::min(maximumHeight(), std::max(size.height(), layout()->totalHeightForWidth(size.width()))));
  resize(size);
}

void EditionComparisonDialog::showEvent(QShowEvent* event) {
  FollowWindowStyle();
  FitToWindow();
  QDialog::showEvent(event);
  m_table->setFocus(Qt::ActiveWindowFocusReason);
}

void EditionComparisonDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The window's font changes when it is fitted to another screen: the
  // bold headings are made again from it, and the size follows.
  if (event->type() == QEvent::FontChange) Fill();
  // The window's colours changed (a dark scheme): dim from the new ones.
  if (event->type() == QEvent::PaletteChange && m_stale) Restyle();
}

EditionComparisonCommand::EditionComparisonCommand(QWidget* window, QuotationOutput* output,
                                                   StaleResultMark* staleMark)
    : QObject(window),
      m_window(window),
      m_output(output),
      m_staleMark(staleMark),
      m_action(new QAction(DesktopText(kEditionComparisonMenuText), this)) {
  m_action->setObjectName(QStringLiteral("actionEditionComparison"));
  m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  m_action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(m_action);
  connect(m_action, &QAction::triggered, this, &EditionComparisonCommand::Open);
  connect(output, &QuotationOutput::ResultChanged, this, &EditionComparisonCommand::Update);
  connect(staleMark, &StaleResultMark::StaleChanged, this, [this](bool stale) {
    if (m_dialog != nullptr) m_dialog->SetStale(stale);
  });
  Update();
}

void EditionComparisonCommand::Update() {
  const quote::QuotationSheet* sheet = m_output->Sheet();
  // An open dialog follows the result the boxes show.
  if (m_dialog != nullptr)
    m_dialog->SetComparison(sheet != nullptr ? &sheet->selection : nullptr,
                            sheet != nullptr ? sheet->groupSeparator : std::u16string());
}

void EditionComparisonCommand::Open() {
  // The comparison of the choices as they are, as copying and printing
  // take them.
  if (!m_output->PrepareToTake()) return;
  const quote::QuotationSheet* sheet = m_output->Sheet();
  if (m_dialog == nullptr) {
    // Made on first use: it costs the program's start nothing.
    m_dialog = new EditionComparisonDialog(m_window, m_staleMark->Text());
    m_dialog->SetComparison(&sheet->selection, sheet->groupSeparator);
    // Its copy takes the current choices too.
    connect(m_dialog, &EditionComparisonDialog::AboutToTakeComparison, m_output, &QuotationOutput::PrepareToTake);
  }
  // One already open comes to the front.
  if (m_dialog->isVisible()) {
    m_dialog->raise();
    m_dialog->activateWindow();
  }
  m_dialog->show();
}

}  // namespace buyqv8
