#include "presentation/choice_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "choice_states.h"
#include "html_rows.h"
#include "presentation/page_texts.h"
#include "typical_quotation.h"

namespace quote {
namespace {

TEST(ChoiceMessagesTest, ThePageHintHasItsParagraphsButNotTheWindowsLineEnds) {
  // The window ends the hint's lines where its box may break them; in the
  // page a line end inside a paragraph would be drawn as a blank between
  // two Japanese phrases, and the browser breaks the lines itself.
  EXPECT_EQ(PageHintText(),
            u"「計算実行」を押すと、購入する品目と金額（税抜）がここに表示されます。\n\n"
            u"結果は「見積をコピー」（Ctrl+Shift+C）でコピーでき、「印刷」（Ctrl+P）で印刷や PDF ファイルへの保存ができます。");
}

TEST(ChoiceMessagesTest, CalculatedTextSaysTheTotalAsShown) {
  const Quotation quotation = BuildQuotation(typical::kSelection);
  std::u16string total = typical::kTotal.written;
  EXPECT_EQ(CalculatedText(quotation, u","), u"合計金額 ¥" + total + u"（税抜）を計算しました。");
  std::replace(total.begin(), total.end(), u',', u'.');
  EXPECT_EQ(CalculatedText(quotation, u"."), u"合計金額 ¥" + total + u"（税抜）を計算しました。");
}

TEST(ChoiceMessagesTest, WhatTheRulesChangedAndWhy) {
  const std::u16string aerolisUpg = u"「Aerolis Add-on Pack (バージョンアップ)」";
  const std::u16string packs = aerolisUpg +
                               u"、「Aerolis Add-on Pack (新規)」、「Dravon Add-on Pack (バージョンアップ)」、"
                               u"「Dravon Add-on Pack (新規)」";
  const std::pair<std::vector<std::string_view>, std::u16string> cases[] = {
      // A new user cannot keep an upgrade pack; the Dravon upgrade goes for
      // the same reason, said once.
      {{"rbKorvane", "chbAerolisUpg", "rbNewUser"},
       aerolisUpg + u"のチェックを外しました（新規ユーザはアドオンパックを新規で購入します）。"},
      // Fennix turns the subscription off and the packs away.
      {{"rbKorvane", "rbFennix"},
       u"「加入しない」に変えました（Fennix はアップデートサブスクリプションに加入できません）。" + packs +
           u"は選べなくなりました（アドオンパックは Corvalo のみです）。"},
      // Back to Vantrel: the edition moves to Corvalo, the rest comes back.
      {{"rbKorvane", "rbFennix", "rbVantrel"},
       u"「Corvalo」に変えました（Vantrel には Fennix がありません）。"
       u"「加入する」、「加入しない」、「Dravon Add-on Pack (バージョンアップ)」、「Dravon Add-on Pack (新規)」"
       u"を選べるようになりました。"},
      {{"rbKorvane"}, u"「Fennix」、" + aerolisUpg + u"、「Aerolis Add-on Pack (新規)」を選べるようになりました。"},
      {{"chbDravonUpg", "chbDravonNew"},
       u"「Dravon Add-on Pack (バージョンアップ)」のチェックを外しました"
       u"（パックごとにバージョンアップか新規のどちらか一つです）。"},
      {{"rbKorvane", "rbLumetra"}, u""},
      {{"chbDravonNew", "chbDravonNew"}, u""},
  };
  for (const auto& [clicks, said] : cases) {
    std::string named;
    for (const std::string_view name : clicks) named.append(named.empty() ? "" : ", ").append(name);
    SCOPED_TRACE("clicks " + named);
    const test::Click click = test::ClicksFromStartNamed(clicks);
    EXPECT_EQ(html_rows::Utf8(RulesChangeText(click.touched, click.settled)), html_rows::Utf8(said));
  }
}

TEST(ChoiceMessagesTest, EveryClickTheRulesAnswerIsSaidWithItsReason) {
  // Over every click from every reachable state: something is said exactly
  // when the rules changed a control, and every sentence gives its reason.
  int said = 0;
  for (const ChoiceControls& state : test::ReachableControls()) {
    for (std::size_t i = 0; i < kChoiceControlFields.size(); ++i) {
      if (!(state.*kChoiceControlFields[i].flag).enabled) continue;
      const test::Click click = test::ClickOn(state, i);
      const std::u16string text = RulesChangeText(click.touched, click.settled);
      EXPECT_EQ(text.empty(), click.touched == click.settled) << kChoiceControlFields[i].name;
      EXPECT_EQ(text.find(u"（）"), std::u16string::npos);
      said += !text.empty();
    }
  }
  EXPECT_GT(said, 100);
}

}  // namespace
}  // namespace quote
