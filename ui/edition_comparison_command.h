// エディション比較... in the window: the command that opens the edition
// comparison's dialog over the window, keeps it on the result the boxes
// show, and passes a cell chosen in it on to the window's controls.
#pragma once

#include <QObject>
#include <cstddef>
#include <functional>

#include "presentation/edition_comparison.h"

class QAction;
class QWidget;

namespace buyqv8 {

class EditionComparisonDialog;
class QuotationOutput;
class StaleResultMark;

// The window's command エディション比較...: a menu entry for the result boxes
// and Ctrl+E. The dialog opens over the window on the current choices,
// calculating them first where there is no result yet or they have
// changed, as copying and printing do; it follows each new result and the
// out-of-date mark, as the boxes do.
class EditionComparisonCommand : public QObject {
  Q_OBJECT

 public:
  // `makeCurrent` shows the result of the choices as they are where there
  // is none yet or they have changed, and answers whether a result is shown.
  EditionComparisonCommand(QWidget* window, QuotationOutput* output, StaleResultMark* staleMark,
                           std::function<bool()> makeCurrent);

  QAction* Action() const { return m_action; }
  // The dialog once it has been opened; nullptr before.
  EditionComparisonDialog* Dialog() const { return m_dialog; }

 private:
  // Opens the dialog on the result shown.
  void Open();
  void Update();
  // A cell chosen in the dialog: its edition's button and its subscription
  // choice's clicked in the window, as the user would click them, then 計算実行.
  void Choose(quote::Sku sku, std::size_t subscription);

  QWidget* m_window;
  QuotationOutput* m_output;
  StaleResultMark* m_staleMark;
  std::function<bool()> m_makeCurrent;
  QAction* m_action;
  EditionComparisonDialog* m_dialog = nullptr;
};

}  // namespace buyqv8
