// Texts only the desktop window shows. What the web page shows as well (the
// captions, the copy and print commands, the page) lives in quote/.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <string_view>

#include "quote/choice_messages.h"

namespace buyqv8 {

// The menu entry and shortcut that open the print dialog, which also saves
// PDF files.
inline constexpr std::u16string_view kPrintQuotationText = u"印刷...";
inline constexpr std::u16string_view kPrintFailedText =
    u"印刷できませんでした。プリンターまたは保存先のファイルを確認してください。";
// Why a PDF file was not saved when Qt could not draw the page into it.
inline constexpr std::u16string_view kPageNotDrawnText = u"ページを描画できませんでした。";
// Shown when the PDF file is saved but its text layer keeps Qt's mapping.
inline constexpr std::u16string_view kPdfTextKeptText =
    u"PDF ファイルは保存しましたが、文字情報を正しく書き込めませんでした。"
    u"検索やコピーで一部の文字が似た別の文字になることがあります。";

// Ends the empty items box's hint (quote::kItemsHintText) on a line of its
// own: where the window offers its commands.
inline constexpr std::u16string_view kItemsMenuHintText = u"\nどちらもこの欄の右クリックメニューから選べます。";

// A result box's tooltip: one line per command of its menu, %1 its name and
// %2 its shortcut, then this last line.
inline constexpr std::u16string_view kBoxCommandToolTip = u"%1（%2）";
inline constexpr std::u16string_view kBoxMenuToolTip = u"右クリックのメニューからも選べます。";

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
