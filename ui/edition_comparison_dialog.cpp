#include "ui/edition_comparison_dialog.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "presentation/quotation_sheet.h"
#include "ui/comparison_table_widget.h"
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

}  // namespace

EditionComparisonDialog::EditionComparisonDialog(QWidget* window, const QString& staleText,
                                                 std::function<bool()> makeCurrent)
    : QDialog(window),
      m_window(window),
      m_makeCurrent(std::move(makeCurrent)),
      m_staleLine(new QLabel(staleText, this)),
      m_basis(new QFormLayout),
      m_table(new ComparisonTableWidget(this)),
      m_notes(new QWidget(this)),
      m_chooseButton(new QPushButton(this)),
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

  // A note's mark in a column of its own, so that its wrapped lines start
  // under its text, as in the notes box.
  m_notes->setObjectName(QStringLiteral("comparisonNotes"));
  auto* notesLayout = new QGridLayout(m_notes);
  notesLayout->setContentsMargins(0, 0, 0, 0);
  notesLayout->setHorizontalSpacing(0);
  notesLayout->setColumnStretch(1, 1);

  // Return, Enter and a double click on a cell choose it too.
  m_chooseButton->setObjectName(QStringLiteral("chooseComparisonButton"));
  connect(m_chooseButton, &QPushButton::clicked, this, &EditionComparisonDialog::ChooseSelectedCell);
  connect(m_table, &QTableWidget::currentCellChanged, this, &EditionComparisonDialog::FollowSelectedCell);
  connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (TableCell(row, column) != nullptr) ChooseSelectedCell();
  });
  m_table->installEventFilter(this);

  m_copyButton->setObjectName(QStringLiteral("copyComparisonButton"));
  m_copy->setObjectName(QStringLiteral("actionCopyComparison"));
  m_copy->setShortcut(QKeySequence::Copy);
  m_copyButton->setToolTip(m_copy->shortcut().toString(QKeySequence::NativeText));
  addAction(m_copy);
  // An empty table copies nothing; a shown one takes the current choices,
  // unless their calculation failed.
  connect(m_copy, &QAction::triggered, this, [this] {
    if (m_comparison && m_makeCurrent()) Copy();
  });
  connect(m_copyButton, &QPushButton::clicked, m_copy, &QAction::trigger);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->addButton(m_copyButton, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_buttons = buttons;
  // Return does not press a button: in the table it chooses the selected
  // cell, and nothing else here is a default action.
  for (QAbstractButton* button : buttons->buttons())
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
  m_chooseButton->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_staleLine);
  layout->addLayout(m_basis);
  layout->addWidget(m_table, 1, Qt::AlignLeft);
  // Under the table, for its selected cell.
  layout->addWidget(m_chooseButton, 0, Qt::AlignRight);
  layout->addWidget(m_notes);
  layout->addWidget(buttons);
  setTabOrder(m_table, m_chooseButton);
  setTabOrder(m_chooseButton, m_copyButton);
  setTabOrder(m_copyButton, buttons->button(QDialogButtonBox::Close));
  FollowWindowStyle();
}

const quote::ComparisonTableCell* EditionComparisonDialog::TableCell(int row, int column) const {
  if (!m_shown || row < 0 || column < 1 || static_cast<std::size_t>(row) >= m_shown->rows.size()) return nullptr;
  const quote::ComparisonTableRow& shown = m_shown->rows[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(column - 1) >= shown.cells.size()) return nullptr;
  return &shown.cells[static_cast<std::size_t>(column - 1)];
}

void EditionComparisonDialog::FollowSelectedCell() {
  const int row = m_table->currentRow();
  const quote::ComparisonTableCell* cell = TableCell(row, m_table->currentColumn());
  // Named after the selected cell's edition and subscription choice, also
  // where it cannot be chosen, so that it says what it would choose.
  QString name = DesktopText(quote::kComparisonChooseCaption);
  if (cell != nullptr) {
    const quote::ComparisonColumn& column = m_shown->columns[static_cast<std::size_t>(m_table->currentColumn() - 1)];
    name = DesktopText(quote::ChooseName(m_shown->rows[static_cast<std::size_t>(row)].sku, column.subscription));
  }
  m_chooseButton->setText(name);
  m_chooseButton->setEnabled(cell != nullptr && !cell->choose.empty());
}

void EditionComparisonDialog::ChooseSelectedCell() {
  const quote::ComparisonTableCell* cell = TableCell(m_table->currentRow(), m_table->currentColumn());
  if (cell == nullptr || cell->choose.empty()) return;
  const quote::ComparisonColumn& column = m_shown->columns[static_cast<std::size_t>(m_table->currentColumn() - 1)];
  emit CellChosen(m_shown->rows[static_cast<std::size_t>(m_table->currentRow())].sku, column.subscription);
}

bool EditionComparisonDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_table && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ChooseSelectedCell();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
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
  for (QLabel* note : m_notes->findChildren<QLabel*>()) delete note;
  m_shown.reset();
  m_copy->setEnabled(m_comparison.has_value());
  m_copyButton->setEnabled(m_comparison.has_value());
  FollowSelectedCell();
  if (!m_comparison) return;

  m_shown = quote::ComparisonTableOf(*m_comparison, m_groupSeparator);
  const quote::ComparisonTable& table = *m_shown;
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
    // Each amount over what stands beside it: its difference, or that it
    // is the current choice.
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      const quote::ComparisonTableCell& cell = row.cells[c];
      QString text = DesktopText(cell.text);
      if (!cell.difference.empty()) text += u'\n' + DesktopText(cell.difference);
      QTableWidgetItem* item = Cell(text, Qt::AlignRight);
      if (!cell.choose.empty()) item->setToolTip(DesktopText(cell.choose));
      m_table->setItem(at, static_cast<int>(c) + 1, item);
    }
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
  // worked out from them below. Each column an em wider than its text, so
  // that neighbouring amounts stand apart.
  m_table->resizeColumnsToContents();
  m_table->resizeRowsToContents();
  const int room = fontMetrics().horizontalAdvance(u'\u3000');
  for (int c = 0; c < m_table->columnCount(); ++c) m_table->setColumnWidth(c, m_table->columnWidth(c) + room);
  for (int r = 0; r < m_table->rowCount(); ++r) m_table->setRowHeight(r, m_table->rowHeight(r) + room / 2);
  m_table->updateGeometry();

  auto* notesLayout = static_cast<QGridLayout*>(m_notes->layout());
  int line = 0;
  for (const std::u16string& note : table.notes) {
    // "※ " hangs: the mark and its blank, then the text.
    const quote::NoteParts parts = quote::SplitNote(note);
    auto* mark = new QLabel(DesktopText(parts.mark), m_notes);
    auto* words = new QLabel(DesktopText(parts.text), m_notes);
    for (QLabel* part : {mark, words}) {
      part->setTextFormat(Qt::PlainText);
      part->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    words->setWordWrap(true);
    // A screen reader reads each note whole.
    words->setAccessibleName(DesktopText(note));
    notesLayout->addWidget(mark, line, 0);
    notesLayout->addWidget(words, line, 1);
    mark->show();
    words->show();
    ++line;
  }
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
    const bool table = widget == m_table;
    DimWidgetText(*widget, m_stale, table ? QPalette::Text : QPalette::WindowText,
                  table ? QPalette::Base : QPalette::Window);
  }
}

void EditionComparisonDialog::Copy() {
  if (!m_comparison) return;
  CopyToClipboard(quote::ComparisonCopyText(*m_comparison, m_groupSeparator),
                  quote::ComparisonCopyHtml(*m_comparison, m_groupSeparator));
}

void EditionComparisonDialog::DropButtonIcons() {
  // The window's buttons have none; where a style gives 閉じる one, the
  // dialog's buttons would not match.
  if (m_buttons == nullptr) return;  // a style change while it is made
  for (QAbstractButton* button : m_buttons->buttons()) button->setIcon(QIcon());
  m_chooseButton->setIcon(QIcon());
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
  DropButtonIcons();
}

void EditionComparisonDialog::FitToWindow() {
  setMaximumSize(m_window->size());
  // As wide as the table, or what else needs more, and the notes wrapped
  // to that width, rather than as wide as the longest note.
  const QMargins margins = layout()->contentsMargins();
  int width = std::max({m_table->sizeHint().width(), m_basis->sizeHint().width(), m_buttons->sizeHint().width()});
  width = std::min(maximumWidth(), std::max(minimumSizeHint().width(), width + margins.left() + margins.right()));
  QSize size(width, sizeHint().height());
  if (layout()->hasHeightForWidth()) size.setHeight(layout()->totalHeightForWidth(width));
  resize(size.boundedTo(maximumSize()));
}

void EditionComparisonDialog::showEvent(QShowEvent* event) {
  FollowWindowStyle();
  DropButtonIcons();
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
  if (event->type() == QEvent::StyleChange) DropButtonIcons();
}

}  // namespace buyqv8
