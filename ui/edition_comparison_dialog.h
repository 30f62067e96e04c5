// エディション比較 in the window: every edition's price side by side for the
// result the boxes show, in a dialog of its own, and the menu entry and
// shortcut that open it. The table, its captions and notes are the engine's
// (quote/edition_comparison.h); the dialog only lays them out and copies
// them.
#pragma once

#include <QDialog>
#include <QObject>
#include <optional>
#include <string>

#include "quote/edition_comparison.h"

class QAction;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace buyqv8 {

class QuotationOutput;

class EditionComparisonDialog : public QDialog {
  Q_OBJECT

 public:
  // A dialog of `window`, in its font, palette and style.
  explicit EditionComparisonDialog(QWidget* window);

  // Shows the comparison for `selection`, its amounts grouped with
  // `groupSeparator`; without a selection, an empty table.
  void SetComparison(const quote::PurchaseSelection* selection, std::u16string groupSeparator);

  // Copies the whole comparison as text and as a table: its button and Ctrl+C.
  QAction* CopyAction() const { return m_copy; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The widgets from m_comparison.
  void Fill();
  void Copy() const;
  // Never larger than the window, which is fitted to its screen: the dialog
  // opens over it and so fits that screen too.
  void FitToWindow();
  void FollowWindowStyle();

  QWidget* m_window;
  QFormLayout* m_basis;
  QTableWidget* m_table;
  QLabel* m_notes;
  QPushButton* m_copyButton;
  QAction* m_copy;
  std::optional<quote::EditionComparison> m_comparison;
  std::u16string m_groupSeparator;
};

// The window's command エディション比較...: a menu entry for the result boxes
// and Ctrl+E, enabled while there is a result. The dialog opens over the
// window and follows each new result, as the boxes do.
class EditionComparisonCommand : public QObject {
  Q_OBJECT

 public:
  EditionComparisonCommand(QWidget* window, QuotationOutput* output);

  QAction* Action() const { return m_action; }
  // The dialog once it has been opened; nullptr before.
  EditionComparisonDialog* Dialog() const { return m_dialog; }

 private:
  void Open();
  void Update();

  QWidget* m_window;
  QuotationOutput* m_output;
  QAction* m_action;
  EditionComparisonDialog* m_dialog = nullptr;
};

}  // namespace buyqv8
