// Texts only the web page shows: what its buttons answer, having no
// clipboard of the system's to fall back on, the link to its choices, its
// description for search engines and link previews, and what it says when
// it cannot calculate at all.
#pragma once

#include <string>
#include <string_view>

#include "quote/choice_messages.h"
#include "quote/quotation_sheet.h"
#include "quote/window_texts.h"

namespace quote {

inline constexpr std::u16string_view kCopiedText = u"見積をコピーしました。";
inline constexpr std::u16string_view kCopyFailedText =
    u"コピーできませんでした。ブラウザーがクリップボードへの書き込みを許可しているか確認してください。";

// The button that copies the page's address, which holds the choices.
inline constexpr std::u16string_view kCopyLinkText = u"リンクをコピー";
inline constexpr std::u16string_view kLinkCopiedText = u"この選択を開くリンクをコピーしました。";

// The page's shortcuts, as the empty result names them (the window's come
// from its menus).
inline constexpr std::u16string_view kCopyShortcutText = u"Ctrl+Shift+C";
inline constexpr std::u16string_view kPrintShortcutText = u"Ctrl+P";

inline constexpr std::u16string_view kPageDescription =
    u"QV8 の製品、エディション、ユーザ区分、アップデートサブスクリプションとアドオンパックを選ぶと、"
    u"購入する品目と税抜金額、合計、次回更新額の目安を計算する購入シミュレーションです。";

// The engine could not be loaded or started, the page was opened from a
// file, or JavaScript is off: the form can be read but nothing calculated.
inline constexpr std::u16string_view kEngineFailedText =
    u"計算エンジンを読み込めないため計算できません。ページを再読み込みしてください。"
    u"直らないときは、JavaScript と WebAssembly が有効なブラウザーで、"
    u"Web サーバーのアドレス (http:// または https://) から開いてください。";

// The empty result's hint and the out-of-date line as the page shows them,
// with its own commands and shortcuts.
inline std::u16string PageHintText() {
  return FormatText(kItemsHintText, {CaptionOf("Button1"), kCopyQuotationText, kCopyShortcutText, kPrintButtonText,
                                     kPrintShortcutText});
}
inline std::u16string PageStaleText() { return FormatText(kStaleResultText, {CaptionOf("Button1")}); }

}  // namespace quote
