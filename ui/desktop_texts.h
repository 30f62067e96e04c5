// Texts only the desktop window shows. What the web page shows as well
// lives in presentation/: the captions in window_texts.h, the rest (the
// hint, copying, the page, the comparison) in shown_texts.h.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <string_view>

#include "presentation/shown_texts.h"

namespace buyqv8 {

// 計算実行's tooltip, %1 the shortcut that presses it from anywhere in the
// window.
inline constexpr std::u16string_view kCalculateToolTip = u"選んだ内容で見積を計算します（%1）";

// The menu entry and shortcut that open the print dialog, which also saves
// PDF files.
inline constexpr std::u16string_view kPrintQuotationText = u"印刷...";
// Messages break at the ends of their sentences: a box that wraps them
// itself would leave a sentence's last characters alone on a line.
inline constexpr std::u16string_view kPrintFailedText =
    u"印刷できませんでした。\nプリンターを確認してください。";
// A PDF file that is not saved: this line, the file on a line of its own,
// then why.
inline constexpr std::u16string_view kPdfNotSavedText = u"PDF ファイルを保存できませんでした。";
// Why a PDF file was not saved when Qt could not draw the page into it.
inline constexpr std::u16string_view kPageNotDrawnText = u"ページを描画できませんでした。";
// Why a PDF file cannot go where it was asked to: %1 what is there.
inline constexpr std::u16string_view kNotAFileText =
    u"保存先は%1です。\n通常のファイルか、新しいファイル名を選んでください。";
inline constexpr std::u16string_view kNamedPipeText = u"名前付きパイプ";
inline constexpr std::u16string_view kDeviceText = u"デバイス";
inline constexpr std::u16string_view kFolderText = u"フォルダー";
inline constexpr std::u16string_view kSocketText = u"ソケット";
inline constexpr std::u16string_view kSpecialFileText = u"特殊なファイル";
// Why a PDF file could not be written, for the system's common reasons.
inline constexpr std::u16string_view kFileTooLargeText = u"ファイルの大きさの上限を超えました。";
inline constexpr std::u16string_view kDiskFullText = u"ディスクに空きがありません。";
inline constexpr std::u16string_view kDiskQuotaText = u"ディスクの使用量の割り当てを超えました。";
inline constexpr std::u16string_view kNoPermissionText = u"保存先に書き込む権限がありません。";
inline constexpr std::u16string_view kReadOnlyText = u"保存先は読み取り専用です。";
inline constexpr std::u16string_view kNoFolderText = u"保存先のフォルダーがありません。";
inline constexpr std::u16string_view kNameTooLongText = u"ファイル名が長すぎます。";
inline constexpr std::u16string_view kInputOutputText = u"書き込み中に入出力エラーが起きました。";
// Shown when the PDF file is saved but its text layer keeps Qt's mapping.
inline constexpr std::u16string_view kPdfTextKeptText =
    u"PDF ファイルは保存しましたが、文字情報を正しく書き込めませんでした。\n"
    u"検索やコピーで一部の文字が似た別の文字になることがあります。";

// The menu entry and shortcut that open the edition comparison, which the
// web page shows in place (quote::kEditionComparisonTitle), and its dialog's
// copy button.
inline constexpr std::u16string_view kEditionComparisonMenuText = u"エディション比較...";
inline constexpr std::u16string_view kCopyComparisonText = u"比較をコピー";

// Ends the empty items box's hint (quote::kItemsHintText) on a line of its
// own: where the window offers its commands.
inline constexpr std::u16string_view kItemsMenuHintText = u"\nどちらもこの欄の右クリックメニューから選べます。";

// A result box's tooltip: one line per command of its menu, %1 its name and
// %2 its shortcut, then this last line.
inline constexpr std::u16string_view kBoxCommandToolTip = u"%1（%2）";
inline constexpr std::u16string_view kBoxMenuToolTip = u"右クリックのメニューからも選べます。";

// A text of the engine or the window as Qt holds it: the one conversion
// from UTF-16 the desktop makes.
inline QString DesktopText(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// As the menus show it, e.g. "Ctrl+Shift+C".
inline QString ShortcutText(const QAction& action) {
  return action.shortcut().toString(QKeySequence::NativeText);
}

// The empty items box before the first calculation.
inline QString ItemsPlaceholderText(const QString& calculateCaption, const QAction& copy, const QAction& print) {
  return DesktopText(quote::kItemsHintText)
             .arg(calculateCaption, copy.text(), ShortcutText(copy), print.text(), ShortcutText(print)) +
         DesktopText(kItemsMenuHintText);
}

}  // namespace buyqv8
