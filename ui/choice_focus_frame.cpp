#include "ui/choice_focus_frame.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace buyqv8 {

ChoiceFocusFrame::ChoiceFocusFrame(QObject* parent, std::span<QAbstractButton* const> buttons)
    : QObject(parent), m_buttons(buttons) {
  for (QAbstractButton* button : m_buttons) button->installEventFilter(this);
}

void ChoiceFocusFrame::SetColor(const QColor& color) {
  m_color = color;
  for (QAbstractButton* button : m_buttons)
    if (button->hasFocus()) button->update();
}

bool ChoiceFocusFrame::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  // Where the style shows the focus at all: moved there by the keyboard.
  if (event->type() != QEvent::Paint || button == nullptr || !button->hasFocus() ||
      !button->window()->testAttribute(Qt::WA_KeyboardFocusChange))
    return QObject::eventFilter(watched, event);
  // The button draws itself first; the frame goes on top, where the style
  // puts its own.
  static_cast<QObject*>(button)->event(event);
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();
  const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
  const QRect caption = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect, &option, button);
  QPainter painter(button);
  painter.setPen(QPen(m_color, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(caption).adjusted(0.5, 0.5, -0.5, -0.5));
  return true;
}

}  // namespace buyqv8
