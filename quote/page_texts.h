// Texts only a front end without the window's menus shows: the answer of a
// copy button, which has no clipboard of the system's to fall back on, and
// the web edition's as an installed app.
#pragma once

#include <string_view>

namespace quote {

inline constexpr std::u16string_view kCopiedText = u"見積をコピーしました。";
inline constexpr std::u16string_view kCopyFailedText =
    u"コピーできませんでした。ブラウザーがクリップボードへの書き込みを許可しているか確認してください。";

// The installed web app's short name, under its icon; its full name is the
// window's title.
inline constexpr std::u16string_view kWebAppShortName = u"QV8 見積";

// Said once a new version of the web edition has replaced the stored one:
// to a page that already runs it, and to one that still runs the old files.
inline constexpr std::u16string_view kNewVersionInUseText =
    u"新しいバージョンの準備ができました。このバージョンはオフラインでも開けます。";
inline constexpr std::u16string_view kNewVersionReadyText =
    u"新しいバージョンの準備ができました。再読み込みすると新しいバージョンになります。";

}  // namespace quote
