// Texts only the web page shows: what its buttons answer, having no
// clipboard of the system's to fall back on, what it says after a
// calculation, after a click the rules answered, after a comparison's cell
// is chosen and of an address it could not take whole, the link to its
// choices, its description for search engines and link previews, what it
// says when it cannot calculate at all, and its names and notices as an
// installed app.
#pragma once

#include <string>
#include <string_view>

#include "presentation/shown_texts.h"
#include "presentation/window_texts.h"
#include "quote/text_fill.h"

namespace quote {

inline constexpr std::u16string_view kCopiedText = u"見積をコピーしました。";
inline constexpr std::u16string_view kCopyFailedText =
    u"コピーできませんでした。ブラウザーがクリップボードへの書き込みを許可しているか確認してください。";

// The web page's button, which prints at once; the desktop's menu entry
// opens a dialog and says so (ui/desktop_texts.h).
inline constexpr std::u16string_view kPrintButtonText = u"印刷";

// Said after a calculation: %1 the total as shown, e.g. "¥192,000".
inline constexpr std::u16string_view kCalculatedText = u"合計金額 %1（税抜）を計算しました。";

// What the rules did after a click, each with its reason: %1 a caption, or
// several in 「」, %2 the reason.
inline constexpr std::u16string_view kRuleUncheckedText = u"「%1」のチェックを外しました（%2）。";
inline constexpr std::u16string_view kRuleMovedText = u"「%1」に変えました（%2）。";
inline constexpr std::u16string_view kRuleDisabledText = u"%1は選べなくなりました（%2）。";
inline constexpr std::u16string_view kRuleEnabledText = u"%1を選べるようになりました。";
// Why checking one box of a pack clears the other.
inline constexpr std::u16string_view kOnePackBoxReason = u"パックごとにバージョンアップか新規のどちらか一つです";
// Quotes a caption: 「A」.
inline constexpr std::u16string_view kCaptionOpenQuote = u"「";
inline constexpr std::u16string_view kCaptionCloseQuote = u"」";
// Between the items of a list in a sentence: quoted captions, dropped
// parameters.
inline constexpr std::u16string_view kSentenceListSeparator = u"、";

// Said once a cell of the edition comparison is chosen: %1 the edition, %2
// the subscription choice.
inline constexpr std::u16string_view kComparisonChosenText = u"%1・%2 を選びました。";

// What was dropped, as one line for a status bar; empty when nothing was.
inline constexpr std::u16string_view kDroppedText = u"アドレスの指定のうち、使えないものを除きました: %1";
inline constexpr std::u16string_view kDroppedItemText = u"「%1」（%2）";
inline constexpr std::u16string_view kDroppedMoreText = u"ほか %1 件";
inline constexpr std::u16string_view kUnknownKeyCause = u"不明な項目";
inline constexpr std::u16string_view kUnknownValueCause = u"不明な値";
inline constexpr std::u16string_view kRepeatedKeyCause = u"2 回以上の指定";

// The installed web app's short name, under its icon; its full name is the
// window's title.
inline constexpr std::u16string_view kWebAppShortName = u"QV8 見積";

// Said once a new version of the web edition has replaced the stored one:
// to a page that already runs it, and to one that still runs the old files.
inline constexpr std::u16string_view kNewVersionInUseText =
    u"新しいバージョンの準備ができました。このバージョンはオフラインでも開けます。";
inline constexpr std::u16string_view kNewVersionReadyText =
    u"新しいバージョンの準備ができました。再読み込みすると新しいバージョンになります。";

// The button that copies the page's address, which holds the choices.
inline constexpr std::u16string_view kCopyLinkText = u"リンクをコピー";
inline constexpr std::u16string_view kLinkCopiedText = u"この選択を開くリンクをコピーしました。";

// The page's shortcuts, as the empty result names them (the window's come
// from its menus).
inline constexpr std::u16string_view kCopyShortcutText = u"Ctrl+Shift+C";
inline constexpr std::u16string_view kPrintShortcutText = u"Ctrl+P";

inline constexpr std::u16string_view kPageDescription =
    u"QV8 の製品、SKU、ユーザ区分、アップデートサブスクリプションとアドオンパックを選ぶと、"
    u"購入する品目と税抜金額、合計、次回更新額（暫定）を計算する購入シミュレーションです。";

// The engine could not be loaded or started, the page was opened from a
// file, or JavaScript is off: the form can be read but nothing calculated.
inline constexpr std::u16string_view kEngineFailedText =
    u"計算エンジンを読み込めないため計算できません。ページを再読み込みしてください。"
    u"直らないときは、JavaScript と WebAssembly が有効なブラウザーで、"
    u"Web サーバーのアドレス（http:// または https://）から開いてください。";

// The server's answer to an address too long for it (a link grown by
// repeated or pasted parameters), with the link that opens the page afresh.
inline constexpr std::u16string_view kAddressTooLongText =
    u"アドレスが長すぎるため、このページを開けませんでした。リンクを確認するか、選択を初めからやり直してください。";
inline constexpr std::u16string_view kOpenPageText = u"購入シミュレーションを開く";

// Said while the engine is late, until it arrives or the page gives up on
// it and says kEngineFailedText instead.
inline constexpr std::u16string_view kEngineLoadingText = u"計算エンジンを読み込んでいます。しばらくお待ちください。";

// The empty result's hint and the out-of-date line as the page shows them,
// with its own commands and shortcuts. The hint's paragraphs stay; the line
// ends inside one are the window's, whose box breaks Japanese anywhere, and
// the browser breaks the page's lines itself.
inline std::u16string PageHintText() {
  std::u16string hint = FormatText(kItemsHintText, {CaptionOf("Button1"), kCopyQuotationText, kCopyShortcutText,
                                                    kPrintButtonText, kPrintShortcutText});
  std::u16string out;
  for (std::size_t at = 0; at < hint.size(); ++at) {
    const bool paragraph = hint.compare(at, 2, u"\n\n") == 0 || (at > 0 && hint.compare(at - 1, 2, u"\n\n") == 0);
    if (hint[at] != u'\n' || paragraph) out.push_back(hint[at]);
  }
  return out;
}
inline std::u16string PageStaleText() { return FormatText(kStaleResultText, {CaptionOf("Button1")}); }

}  // namespace quote
