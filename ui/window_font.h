// The window's font: Meiryo as the layout was drawn for, then the Japanese
// fonts Debian installs. IPAexGothic comes first among those: its line height
// equals its em, so captions fit the layout's 17-pixel rows.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace buyqv8 {

// The first of the window's families that is installed, looked up once per
// process. The font asks for that one family alone: given a list, Qt works
// out every family's fallback fonts before it draws a glyph, each a sort of
// all installed fonts, though the first installed family has every glyph
// the window shows. With none installed, Qt's own fallback finds the glyphs.
inline const QString& WindowFontFamily() {
  static const QString family = [] {
    const QStringList wanted = {QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("Noto Sans CJK JP")};
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : wanted)
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
    return wanted.back();
  }();
  return family;
}

inline QFont WindowFont(int pixelSize) {
  QFont font(WindowFontFamily());
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace buyqv8
