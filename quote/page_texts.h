// Texts only a front end without the window's menus shows: the answer of a
// copy button, which has no clipboard of the system's to fall back on.
#pragma once

#include <string_view>

namespace quote {

inline constexpr std::u16string_view kCopiedText = u"見積をコピーしました。";
inline constexpr std::u16string_view kCopyFailedText =
    u"コピーできませんでした。ブラウザーがクリップボードへの書き込みを許可しているか確認してください。";

}  // namespace quote
