// The main window's own texts: its title and the caption of every control.
// The window's stored layout carries the same captions; a window test checks
// that the two agree character for character.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "quote/choice_catalogue.h"
#include "quote/choice_controls.h"

namespace quote {

inline constexpr std::u16string_view kWindowTitle = u"QV8 購入シミュレーション v1.11";

struct ControlCaption {
  std::string_view name;
  std::u16string_view caption;
};

// The captions of the controls that are not choice controls: the group
// boxes of the choices first, in the window's order, then the rest. The
// choice controls' own captions are in the catalogue.
inline constexpr std::array<ControlCaption, 8> kOtherControlCaptions = {{
    {"GroupBox3", u"ユーザ"},
    {"GroupBox5", u"製品"},
    {"GroupBox1", u"SKU"},
    {"gbAddon", u"アドオンパック (Corvalo のみ)"},
    {"GroupBox4", u"アップデートサブスクリプション"},
    {"Label1", u"購入製品:"},
    {"Label2", u"注意事項:"},
    {"Button1", u"計算実行"},
}};

// Every caption of the window, top to bottom: each group box followed by its
// choice controls, then the labels and the button.
inline constexpr std::array<ControlCaption, kOtherControlCaptions.size() + kChoiceControlCount> kControlCaptions = [] {
  std::array<ControlCaption, kOtherControlCaptions.size() + kChoiceControlCount> captions{};
  std::size_t n = 0;
  for (const ControlCaption& other : kOtherControlCaptions) {
    captions[n++] = other;
    for (const ChoiceControlGroup& group : kChoiceControlGroups) {
      if (group.box != other.name) continue;
      for (std::size_t i = group.first; i < group.first + group.count; ++i)
        captions[n++] = {kChoiceCatalogue[i].name, kChoiceCatalogue[i].caption};
    }
  }
  return captions;
}();

// The caption of a control of the window by its object name; empty for a
// name that is not a control with a caption.
constexpr std::u16string_view CaptionOf(std::string_view control) {
  for (const auto& [name, caption] : kControlCaptions)
    if (name == control) return caption;
  return {};
}

// Shown when a calculation fails with something that is not a standard
// exception and so carries no message of its own (both front ends).
inline constexpr std::u16string_view kUnknownErrorText = u"予期しないエラーが発生しました。";

}  // namespace quote
