// The caption of every control of the main window. The window's stored
// layout carries the same captions; a window test checks that the two agree
// character for character. Its title is among the texts both front ends
// show.
#pragma once

#include <array>
#include <string_view>

#include "presentation/shown_texts.h"

namespace quote {

struct ControlCaption {
  std::string_view name;
  std::u16string_view caption;
};

inline constexpr std::array<ControlCaption, 26> kControlCaptions = {{
    {"GroupBox3", u"ユーザ"},
    {"rbFlorenta", u"QV7 フロレンタユーザ"},
    {"rbQV7", u"QV7～QV3 ユーザ"},
    {"rbQV2", u"QV2 以前のすべてのユーザ"},
    {"rbNewUser", u"新規ユーザ"},
    {"GroupBox5", u"製品"},
    {"rbVantrel", u"Vantrel"},
    {"rbKorvane", u"Korvane"},
    {"rbLumetra", u"Lumetra"},
    {"GroupBox1", u"SKU"},
    {"rbFennix", u"Fennix"},
    {"rbCorvalo", u"Corvalo"},
    {"rbMaristan", u"Maristan"},
    {"rbQuelloro", u"Quelloro"},
    {"rbZentavo", u"Zentavo"},
    {"gbAddon", u"アドオンパック (Corvalo のみ)"},
    {"chbAerolisUpg", u"Aerolis Add-on Pack (バージョンアップ)"},
    {"chbAerolisNew", u"Aerolis Add-on Pack (新規)"},
    {"chbDravonUpg", u"Dravon Add-on Pack (バージョンアップ)"},
    {"chbDravonNew", u"Dravon Add-on Pack (新規)"},
    {"GroupBox4", u"アップデートサブスクリプション"},
    {"rbWithSubScription", u"加入する"},
    {"rbWithoutSubScription", u"加入しない"},
    {"Label1", u"購入製品:"},
    {"Label2", u"注意事項:"},
    {"Button1", u"計算実行"},
}};

// The caption of a control of the window by its object name; empty for a
// name that is not a control with a caption.
constexpr std::u16string_view CaptionOf(std::string_view control) {
  for (const auto& [name, caption] : kControlCaptions)
    if (name == control) return caption;
  return {};
}

}  // namespace quote
