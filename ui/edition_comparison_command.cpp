#include "ui/edition_comparison_command.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <string_view>
#include <utility>

#include "presentation/quotation_sheet.h"
#include "ui/desktop_texts.h"
#include "ui/edition_comparison_dialog.h"
#include "ui/quotation_output.h"
#include "ui/stale_result_mark.h"

namespace buyqv8 {

EditionComparisonCommand::EditionComparisonCommand(QWidget* window, QuotationOutput* output,
                                                   StaleResultMark* staleMark, std::function<bool()> makeCurrent)
    : QObject(window),
      m_window(window),
      m_output(output),
      m_staleMark(staleMark),
      m_makeCurrent(std::move(makeCurrent)),
      m_action(new QAction(DesktopText(kEditionComparisonMenuText), this)) {
  m_action->setObjectName(QStringLiteral("actionEditionComparison"));
  m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  m_action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(m_action);
  // The comparison of the choices as they are, as copying and printing
  // take them.
  connect(m_action, &QAction::triggered, this, [this] {
    if (m_makeCurrent()) Open();
  });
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
  const quote::QuotationSheet* sheet = m_output->Sheet();
  if (sheet == nullptr) return;
  if (m_dialog == nullptr) {
    // Made on first use: it costs the program's start nothing.
    // Its copy takes the current choices too.
    m_dialog = new EditionComparisonDialog(m_window, m_staleMark->Text(), m_makeCurrent);
    m_dialog->SetComparison(&sheet->selection, sheet->groupSeparator);
    connect(m_dialog, &EditionComparisonDialog::CellChosen, this, &EditionComparisonCommand::Choose);
  }
  // One already open comes to the front.
  if (m_dialog->isVisible()) {
    m_dialog->raise();
    m_dialog->activateWindow();
  }
  m_dialog->show();
}

void EditionComparisonCommand::Choose(quote::Sku sku, std::size_t subscription) {
  // The window's own controls, by their names in its stored layout; a
  // disabled one takes no click, as from the user.
  const auto control = [this](std::string_view name) {
    return m_window->findChild<QAbstractButton*>(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
  };
  for (const std::size_t field : quote::ChoiceClicks(sku, subscription))
    if (QAbstractButton* button = control(quote::kChoiceControlFields[field].name)) button->click();
  if (QAbstractButton* calculate = control("Button1")) calculate->click();
}

}  // namespace buyqv8
