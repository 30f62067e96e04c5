// The focus of a radio button or check box that the keyboard moved there,
// framed round its caption in a colour that stands out from the window: the
// style's own frame is a faint tint, under a dark theme hardly there.
#pragma once

#include <QColor>
#include <QObject>
#include <span>

class QAbstractButton;

namespace buyqv8 {

class ChoiceFocusFrame : public QObject {
 public:
  ChoiceFocusFrame(QObject* parent, std::span<QAbstractButton* const> buttons);

  // The frame's colour, as the window's palette gives it.
  void SetColor(const QColor& color);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::span<QAbstractButton* const> m_buttons;
  QColor m_color;
};

}  // namespace buyqv8
