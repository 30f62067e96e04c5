// The main window: the customer's choices on the left, the quotation on the
// right. It only maps its controls to the engine's records and back; every
// rule and text lives in the quote library.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "quote/choice_controls.h"
#include "quote/option_rules.h"
#include "quote/quotation.h"
#include "ui_Unit1.h"

class QFocusFrame;

namespace buyqv8 {
class ChoiceFocusFrame;
class QuotationOutput;
class StaleResultMark;
}

class TForm1 : public QWidget, private Ui::TForm1 {
  Q_OBJECT

 public:
  // What turns the choices into a quotation: the engine's builder, or in a
  // test one that fails.
  using QuotationBuilder = std::function<quote::Quotation(const quote::PurchaseSelection&)>;

  explicit TForm1(QWidget* parent = nullptr, QuotationBuilder build = quote::BuildQuotation);

  // Settles the option rules over the choice controls. Runs after every change
  // of a choice control and once more before each calculation.
  void ApplyOptionRules();

 public slots:
  void Button1Click();
  void chbAerolisClick();
  void chbDravonClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;

 private:
  void CalculateQuotation();
  // Copying, printing and comparing take the result of the choices as they
  // are: calculated first where there is none or the choices have changed.
  // Answers whether a result is shown, which it is not after a failure.
  bool MakeResultCurrent();

  void Memo_KeyPress(QObject* memo, QKeyEvent* event);
  // A pack box toggled by the user: its pair rule, then the option rules.
  void PackBoxToggled(QObject* box);
  void ShowCatalogueCaptions();
  void SetRadioTabStops();
  void ApplyPalette();
  quote::ChoiceControls ReadChoiceControls() const;
  void WriteChoiceControls(const quote::ChoiceControls& controls);
  // Writes controls the rules have settled back, with what follows from
  // them: the tooltips of the disabled ones and whether the result is out
  // of date.
  void ShowSettledControls(const quote::ChoiceControls& controls);

  // The choice controls in the order of quote::kChoiceControlFields.
  std::array<QAbstractButton*, quote::kChoiceControlCount> m_choiceButtons{};
  buyqv8::QuotationOutput* m_output = nullptr;
  QFocusFrame* m_focusFrame = nullptr;
  buyqv8::ChoiceFocusFrame* m_choiceFocus = nullptr;
  buyqv8::StaleResultMark* m_staleMark = nullptr;
  QuotationBuilder m_build;
  bool m_applyingRules = false;
};
