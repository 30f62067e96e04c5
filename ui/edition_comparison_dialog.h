// エディション比較 in the window: every edition's price side by side for the
// result the boxes show, in a dialog of its own (opened by
// edition_comparison_command.h). Like the boxes, it is marked out of date when the
// choices change, and opening or copying it takes the current choices. The
// table, its captions and notes are the engine's
// (presentation/edition_comparison.h); the dialog only lays them out, copies them,
// and passes a chosen cell on to the window's own controls.
#pragma once

#include <QDialog>
#include <QObject>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "presentation/edition_comparison.h"

class QAction;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace buyqv8 {

class EditionComparisonDialog : public QDialog {
  Q_OBJECT

 public:
  // A dialog of `window`, in its font, palette and style; `staleText` is
  // the line that marks it out of date. A copy first runs `makeCurrent`,
  // which shows the result of the choices as they are where they have
  // changed, and answers whether a result is shown (SetComparison follows).
  EditionComparisonDialog(QWidget* window, const QString& staleText, std::function<bool()> makeCurrent);

  // Shows the comparison for `selection`, its amounts grouped with
  // `groupSeparator`; without a selection, an empty table.
  void SetComparison(const quote::PurchaseSelection* selection, std::u16string groupSeparator);

  // Marks the comparison as the boxes are marked when the choices have
  // changed since its result was calculated: dimmed, under a line.
  void SetStale(bool stale);

  // Copies the whole comparison as text and as a table: its button and Ctrl+C.
  QAction* CopyAction() const { return m_copy; }

 signals:
  // The selected cell chosen, by its button, Return or Enter, or a double
  // click: its edition and subscription choice (0 joining, 1 not).
  void CellChosen(quote::Sku sku, std::size_t subscription);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The widgets from m_comparison.
  void Fill();
  void Copy();
  // The choose button for the selected cell: named after what it chooses,
  // enabled where the cell can be chosen.
  void FollowSelectedCell();
  void ChooseSelectedCell();
  // The table cell at (row, column) of the widget, if it is an amount.
  const quote::ComparisonTableCell* TableCell(int row, int column) const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The palettes of the table and the texts for the current state.
  void Restyle();
  // Never larger than the window, which is fitted to its screen: the dialog
  // opens over it and so fits that screen too.
  void FitToWindow();
  void FollowWindowStyle();
  void DropButtonIcons();

  QWidget* m_window;
  std::function<bool()> m_makeCurrent;
  QLabel* m_staleLine;
  QFormLayout* m_basis;
  QTableWidget* m_table;
  QWidget* m_notes;
  QPushButton* m_chooseButton;
  QPushButton* m_copyButton;
  QDialogButtonBox* m_buttons = nullptr;
  QAction* m_copy;
  std::optional<quote::EditionComparison> m_comparison;
  std::optional<quote::ComparisonTable> m_shown;  // the table of m_comparison
  std::u16string m_groupSeparator;
  bool m_stale = false;
};

}  // namespace buyqv8
