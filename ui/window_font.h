// The window's font: Meiryo as the layout was drawn for, then the Japanese
// fonts Debian installs. IPAexGothic comes first among those: its line height
// equals its em, so captions fit the layout's 17-pixel rows.
#pragma once

#include <QFont>
#include <QStringList>

namespace buyqv8 {

inline QFont WindowFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("IPAexGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace buyqv8
