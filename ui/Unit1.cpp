#include "Unit1.h"

#include <QAbstractButton>
#include <QAction>
#include <QFocusFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <utility>

#include "Application.h"
#include "presentation/shown_texts.h"
#include "presentation/window_texts.h"
#include "quote/quotation.h"
#include "quote/text_fill.h"
#include "ui/choice_focus_frame.h"
#include "ui/desktop_texts.h"
#include "ui/edition_comparison_command.h"
#include "ui/quotation_output.h"
#include "ui/stale_result_mark.h"
#include "ui/window_font.h"
#include "ui/window_palette.h"

TForm1::TForm1(QWidget* parent, QuotationBuilder build) : QWidget(parent), m_build(std::move(build)) {
  setupUi(this);
  ShowCatalogueCaptions();

  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(buyqv8::WindowFont(15));
  setAutoFillBackground(true);

  const auto makeCurrent = [this] { return MakeResultCurrent(); };
  m_output = new buyqv8::QuotationOutput(this, Memo1, Memo2, makeCurrent);
  const std::u16string calculateCaption = Button1->text().toStdU16String();
  m_staleMark = new buyqv8::StaleResultMark(
      Label1, Memo1, Memo2, buyqv8::DesktopText(quote::FormatText(quote::kStaleResultText, {calculateCaption})));
  const auto* comparison = new buyqv8::EditionComparisonCommand(this, m_output, m_staleMark, makeCurrent);
  for (buyqv8::QuotationBox* memo : {Memo1, Memo2}) {
    memo->installEventFilter(this);
    memo->SetMenuActions({m_output->CopyAction(), m_output->PrintAction(), comparison->Action()});
  }
  Memo1->setPlaceholderText(
      buyqv8::ItemsPlaceholderText(Button1->text(), *m_output->CopyAction(), *m_output->PrintAction()));

  // Qt has no idle hook for a window, so the rules settle right after every
  // change of a choice control, by the user or by a program: the state is
  // consistent before anything repaints or reads it, and an idle window
  // runs nothing at all.
  for (std::size_t i = 0; i < m_choiceButtons.size(); ++i) {
    const std::string_view name = quote::kChoiceControlFields[i].name;
    m_choiceButtons[i] =
        findChild<QAbstractButton*>(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
    connect(m_choiceButtons[i], &QAbstractButton::toggled, this, &TForm1::ApplyOptionRules);
  }
  ApplyOptionRules();

  // The style marks a focused result box by the caret alone and a focused
  // button by a thin line; Qt's focus frame, drawn by the style, rings
  // whichever of them has the focus (eventFilter).
  m_focusFrame = new QFocusFrame(this);
  Button1->installEventFilter(this);
  m_choiceFocus = new buyqv8::ChoiceFocusFrame(this, m_choiceButtons);
  ApplyPalette();

  // Return and Enter press a focused 計算実行 as Space does; outside a dialog
  // Qt does so only for an auto-default button.
  Button1->setAutoDefault(true);
  // Ctrl+Return presses it wherever the focus is; a focused choice keeps
  // its own keys (Space, the arrows), and no control takes Ctrl+Return.
  auto* calculate = new QAction(Button1->text(), this);
  calculate->setObjectName(QStringLiteral("actionCalculate"));
  calculate->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  calculate->setShortcutContext(Qt::WindowShortcut);
  addAction(calculate);
  connect(calculate, &QAction::triggered, Button1, &QPushButton::click);
  Button1->setToolTip(buyqv8::DesktopText(buyqv8::kCalculateToolTip).arg(buyqv8::ShortcutText(*calculate)));
  // The first Tab stop takes the focus when the window is first activated:
  // the checked button of the first group.
  SetRadioTabStops();
}

void TForm1::ShowCatalogueCaptions() {
  // The window names every choice as the page, the copied choices and the
  // comparison do; the stored layout carries the same captions for Designer.
  setWindowTitle(buyqv8::DesktopText(quote::kWindowTitle));
  for (const auto& [name, caption] : quote::kControlCaptions) {
    QWidget* control = findChild<QWidget*>(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
    const QString text = buyqv8::DesktopText(caption);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(text);
    else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
  }
}

bool TForm1::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // The desktop switched its colours, say to a dark scheme: derive the
  // window's again from them.
  if (event->type() == QEvent::ApplicationPaletteChange) ApplyPalette();
  return handled;
}

void TForm1::ApplyPalette() {
  const QPalette window = buyqv8::WindowPalette(QApplication::palette(this));
  setPalette(window);
  const QPalette choices = buyqv8::ChoicePalette(window, *style());
  for (QAbstractButton* button : m_choiceButtons) button->setPalette(choices);
  // The style fills the focus frame with its WindowText colour.
  QPalette frame = window;
  frame.setColor(QPalette::WindowText, buyqv8::FocusFrameColor(window));
  m_focusFrame->setPalette(frame);
  m_choiceFocus->SetColor(frame.color(QPalette::WindowText));
}

bool TForm1::focusNextPrevChild(bool next) {
  SetRadioTabStops();
  return QWidget::focusNextPrevChild(next);
}

void TForm1::SetRadioTabStops() {
  // Tab enters each radio group at its checked button and the next Tab
  // leaves the group; Qt on its own enters at the button that last had the
  // focus. In the group that holds the focus only the focused button stays
  // a Tab stop, as Qt keeps it. Arrow keys move within a group regardless.
  const auto* focused = qobject_cast<const QAbstractButton*>(focusWidget());
  for (QAbstractButton* button : m_choiceButtons) {
    if (!button->autoExclusive()) continue;
    const bool focusInGroup =
        focused != nullptr && focused->autoExclusive() && focused->parentWidget() == button->parentWidget();
    const bool stop = focusInGroup ? button == focused : button->isChecked();
    const int policy = button->focusPolicy();
    button->setFocusPolicy(Qt::FocusPolicy(stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
  }
}

void TForm1::ApplyOptionRules() {
  if (m_applyingRules) return;
  quote::ChoiceControls controls = ReadChoiceControls();
  quote::ApplyOptionRules(controls);
  ShowSettledControls(controls);
}

void TForm1::ShowSettledControls(const quote::ChoiceControls& controls) {
  // Writing the settled state back toggles controls again; those changes are
  // the rules' own and need no further pass.
  m_applyingRules = true;
  WriteChoiceControls(controls);
  // A disabled control says in its tooltip why; an enabled one says nothing.
  const quote::ChoiceReasons reasons = quote::DisabledReasons(controls);
  for (std::size_t i = 0; i < m_choiceButtons.size(); ++i)
    m_choiceButtons[i]->setToolTip(buyqv8::DesktopText(reasons[i]));
  // The result shown belongs to other choices now, or to these again.
  const quote::QuotationSheet* shown = m_output->Sheet();
  m_staleMark->SetStale(shown != nullptr && shown->selection != quote::ReadSelection(controls));
  m_applyingRules = false;
}

quote::ChoiceControls TForm1::ReadChoiceControls() const {
  quote::ChoiceControls controls;
  for (std::size_t i = 0; i < m_choiceButtons.size(); ++i) {
    const QAbstractButton* button = m_choiceButtons[i];
    controls.*quote::kChoiceControlFields[i].flag = {button->isChecked(), button->isEnabled()};
  }
  return controls;
}

void TForm1::WriteChoiceControls(const quote::ChoiceControls& controls) {
  for (std::size_t i = 0; i < m_choiceButtons.size(); ++i) {
    QAbstractButton* button = m_choiceButtons[i];
    const quote::ChoiceFlag flag = controls.*quote::kChoiceControlFields[i].flag;
    button->setEnabled(flag.enabled);
    // A radio button is unchecked by checking another of its group; Qt
    // refuses to uncheck the checked one directly.
    if (flag.checked || !button->autoExclusive()) button->setChecked(flag.checked);
  }
}

void TForm1::Button1Click() {
  // No second calculation may start while one runs. The stored layout
  // attaches this handler by name, so it is detached by signal and receiver.
  disconnect(Button1, &QPushButton::clicked, this, nullptr);
  // A failure is shown here: an exception must not unwind through Qt's
  // event delivery.
  std::exception_ptr failure;
  try {
    CalculateQuotation();
  } catch (...) {
    failure = std::current_exception();
  }
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  if (failure) TApplication::ShowException(failure);
}

void TForm1::CalculateQuotation() {
  // Input typed ahead of the last rules pass must not reach the builder.
  ApplyOptionRules();
  const quote::PurchaseSelection selection = quote::ReadSelection(ReadChoiceControls());

  m_output->Clear();
  m_staleMark->SetStale(false);
  const quote::Quotation quotation = m_build(selection);
  m_output->Show(selection, quotation, QLocale::system().groupSeparator().toStdU16String());
}

bool TForm1::MakeResultCurrent() {
  if (m_output->Sheet() == nullptr || m_staleMark->IsStale()) Button1Click();
  return m_output->Sheet() != nullptr;
}

void TForm1::chbAerolisClick() { PackBoxToggled(sender()); }

void TForm1::chbDravonClick() { PackBoxToggled(sender()); }

void TForm1::PackBoxToggled(QObject* box) {
  // The rules only ever clear a box, which leaves its partner as it is.
  if (m_applyingRules) return;
  const auto toggled = std::find(m_choiceButtons.begin(), m_choiceButtons.end(), box);
  if (toggled == m_choiceButtons.end()) return;
  const quote::ChoiceMember member =
      quote::kChoiceControlFields[static_cast<std::size_t>(toggled - m_choiceButtons.begin())].flag;
  if (!quote::PackBoxOf(member)) return;
  // Qt has toggled the box already: the click is taken with the state it
  // left.
  quote::ChoiceControls controls = ReadChoiceControls();
  quote::ClickChoice(controls, member, (controls.*member).checked);
  ShowSettledControls(controls);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == Memo1 || watched == Memo2)) {
    Memo_KeyPress(watched, static_cast<QKeyEvent*>(event));
  }
  // The focus leaves one control before it enters the next.
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
    m_focusFrame->setWidget(event->type() == QEvent::FocusIn ? static_cast<QWidget*>(watched) : nullptr);
  return QWidget::eventFilter(watched, event);
}

void TForm1::Memo_KeyPress(QObject* memo, QKeyEvent* event) {
  // Ctrl+A: select the whole box. The key goes on unchanged.
  if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
    static_cast<QPlainTextEdit*>(memo)->selectAll();
  }
}
