// The window's font: Meiryo as the layout was drawn for, then the Japanese
// fonts Debian installs. IPAexGothic comes first among those: its line height
// equals its em, so captions fit the layout's 17-pixel rows.
#pragma once

#include <QFont>
#include <QString>

namespace buyqv8 {

// The first of the window's families that is installed, as Qt lists it,
// looked up once per process. A family is known by any of its names: Qt
// lists each under the name in the locale's language where it has one
// (IPAexGothic is "IPAexゴシック" under ja_JP), so the window gets the same
// family, and the PDF the same fonts, in every locale. The font asks for
// that one family alone: given a list, Qt works out every family's fallback
// fonts before it draws a glyph, each a sort of all installed fonts, though
// the first installed family has every glyph the window shows. With none
// installed, Qt's own fallback finds the glyphs.
const QString& WindowFontFamily();

inline QFont WindowFont(int pixelSize) {
  QFont font(WindowFontFamily());
  font.setPixelSize(pixelSize);
  return font;
}

}  // namespace buyqv8
