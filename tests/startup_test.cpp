// The start-up steps as plain functions: the command line, the platform
// choice and the missing display, the line for a platform that cannot start,
// the session bus and the scale; the language of the terminal lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/display.h"
#include "app/scale_factor.h"
#include "app/screen_fit.h"
#include "app/startup.h"
#include "app/terminal_language.h"
#include "app/terminal_text.h"
#include "app/x11_placement.h"

namespace {

// One row of the table below. The arguments include the program's name in front, as argv has it.
// The two texts are only the start that each output must have, so the long usage text need not be
// repeated in each row, and an expected "" accepts whatever is there.
struct CommandLineCase {
  QStringList arguments;
  // No value means the command line lets the program go on and start. A value, 0 included, means
  // it exits with that status after printing.
  std::optional<int> exitStatus;
  const char* standardOutputStart;
  const char* standardErrorStart;
};

// A refusal outranks help: "--help -platform xcb" ends with 2 and no usage on standard output.
// With "--help --version" the help is shown. After "--" nothing is read as an option, so "--
// --help" refuses --help as a plain argument, while a closing "--" after --version changes
// nothing. A lone "-" counts as an argument, "-=" as an option.
TEST(CommandLine, OnlyHelpAndVersion) {
  const CommandLineCase cases[] = {
      {{"BuyQV8"}, std::nullopt, "", ""},
      {{"BuyQV8", "--"}, std::nullopt, "", ""},  // the end of options, as in other programs
      {{"BuyQV8", "--", "--help"}, 2, "", "BuyQV8: Unexpected argument '--help'.\nUsage: "},
      {{"BuyQV8", "--version", "--"}, 0, "BuyQV8 1.0.0.4\n", ""},
      {{"BuyQV8", "--help"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "-h"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "--version"}, 0, "BuyQV8 1.0.0.4\n", ""},
      {{"BuyQV8", "-v"}, 0, "BuyQV8 1.0.0.4\n", ""},
      {{"BuyQV8", "--help", "--version"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "--version=2"}, 2, "", "BuyQV8: Unexpected value after '--version'.\nUsage: BuyQV8 [options]\n"},
      {{"BuyQV8", "-h=1"}, 2, "", "BuyQV8: Unexpected value after '-h'.\nUsage: "},
      // An option as typed: its dashes and its value.
      {{"BuyQV8", "-reverse"}, 2, "", "BuyQV8: Unknown option '-reverse'.\nUsage: BuyQV8 [options]\n"},
      {{"BuyQV8", "-stylesheet", "x.qss"}, 2, "", "BuyQV8: Unknown option '-stylesheet'.\nUsage: "},
      {{"BuyQV8", "--help-all"}, 2, "", "BuyQV8: Unknown option '--help-all'.\nUsage: "},
      {{"BuyQV8", "--help", "-platform", "xcb"}, 2, "", "BuyQV8: Unknown option '-platform'.\nUsage: "},
      {{"BuyQV8", "--bogus=1"}, 2, "", "BuyQV8: Unknown option '--bogus=1'.\nUsage: "},
      {{"BuyQV8", "---help"}, 2, "", "BuyQV8: Unknown option '---help'.\nUsage: "},
      {{"BuyQV8", "-="}, 2, "", "BuyQV8: Unknown option '-='.\nUsage: "},
      // The first refused option in the order given.
      {{"BuyQV8", "--version=2", "--bogus"}, 2, "", "BuyQV8: Unexpected value after '--version'.\nUsage: "},
      {{"BuyQV8", "--bogus", "--version=2"}, 2, "", "BuyQV8: Unknown option '--bogus'.\nUsage: "},
      {{"BuyQV8", "-x", "--", "-y"}, 2, "", "BuyQV8: Unknown option '-x'.\nUsage: "},
      {{"BuyQV8", "quote.txt"}, 2, "", "BuyQV8: Unexpected argument 'quote.txt'.\nUsage: "},
      {{"BuyQV8", ""}, 2, "", "BuyQV8: Unexpected argument ''.\nUsage: "},
      {{"BuyQV8", "-"}, 2, "", "BuyQV8: Unexpected argument '-'.\nUsage: "},
  };
  for (const CommandLineCase& c : cases) {
    // The rows share the same checks, so the trace is what tells which command line failed.
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const buyqv8::CommandLineOutcome outcome = buyqv8::ReadCommandLine(c.arguments);
    EXPECT_EQ(outcome.exitStatus, c.exitStatus);
    // Compared as UTF-8 bytes, and the whole output is printed on failure, because the prefix
    // alone would not show where the text went another way.
    EXPECT_TRUE(outcome.standardOutput.toStdString().starts_with(c.standardOutputStart))
        << outcome.standardOutput.toStdString();
    EXPECT_TRUE(outcome.standardError.toStdString().starts_with(c.standardErrorStart))
        << outcome.standardError.toStdString();
    // This asks whether a status is present, not whether it is zero: an optional holding 0 is true
    // here, so the --help and --version rows, which do print, are not held to empty outputs.
    if (!c.exitStatus) {
      EXPECT_TRUE(outcome.standardOutput.isEmpty() && outcome.standardError.isEmpty());
    }
  }
}

// The names of the window's actions stay Japanese in the English help, since that is how the
// window labels them. Entries that end in a newline fix the line to its end; the Ctrl+A entry has
// none, so it fixes only how that line begins.
TEST(CommandLine, HelpNamesTheWindowsKeys) {
  const QString help = buyqv8::ReadCommandLine({"BuyQV8", "--help"}).standardOutput;
  for (const char* line : {"  Ctrl+Return   計算実行: calculate, wherever the focus is\n",
                           "  Ctrl+Shift+C  見積をコピー: copy the result as text and as a table\n",
                           "  Ctrl+P        印刷...: print the result, or save it as a PDF file\n",
                           "  Ctrl+E        エディション比較...: every SKU's price side by side, with and without the "
                           "subscription\n",
                           "  Ctrl+A        select all",
                           "  right-click   a result box's menu: copy, select all, 見積をコピー, 印刷..., エディション比較...\n"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line << "\nin\n" << help.toStdString();
  }
}

// The limit of 64 characters applies to the argument before it is escaped: 70 newlines are shown
// as 64 times "\n", which is 128 characters on the terminal. The number in brackets is the full
// length before the cut. Exactly 64 characters pass whole, and the 65th brings the dots and the
// length.
TEST(CommandLine, RefusedArgumentsAreShownShortAndEscaped) {
  const QString long64 = QString(64, QLatin1Char('x'));
  struct Case {
    // Some literals in this table are split in two, as in "\xC2\x9B" "1m". A hex escape in C++
    // takes in every hex digit that follows, so joining the halves would make the 1 part of the
    // escape; the same goes for a following b or c.
    QString argument;
    // The quotes belong to the shown text, and the dots of a cut argument stand inside them while
    // the length stands outside. The row with "%1%2" has 4 + 64 = 68 characters, of which the 4
    // and the first 60 x are kept.
    QString shown;
  } const cases[] = {
      {"quote.txt", "'quote.txt'"},
      {"", "''"},
      {"見積.txt", "'見積.txt'"},
      {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("'\xF0\x9F\x98\x80'")},  // one character, two UTF-16 units
      {"\x1b[31mred\x1b[0m", "'\\e[31mred\\e[0m'"},
      {"two\nlines\r\tand\x01\x7f", "'two\\nlines\\r\\tand\\x01\\x7f'"},
      {QString::fromUtf8("\xC2\x9B" "1m"), "'\\x9b1m'"},                  // C1 control (CSI)
      {QString::fromUtf8("abc\xE2\x80\xAE" "cba"), "'abc\\u202ecba'"},    // right-to-left override
      {QString::fromUtf8("a\xE2\x80\xA8" "b"), "'a\\u2028b'"},            // line separator
      {long64, "'" + long64 + "'"},
      {long64 + "y", "'" + long64 + "...' (65 characters)"},
      {QString(131000, QLatin1Char('x')), "'" + long64 + "...' (131000 characters)"},
      {QString(70, QLatin1Char('\n')), "'" + QString("\\n").repeated(64) + "...' (70 characters)"},
      // Placeholders in the argument stay as they are.
      {"%1%2" + long64, "'%1%2" + long64.left(60) + "...' (68 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(buyqv8::ShownArgument(c.argument).toStdString(), c.shown.toStdString());
  }
  // The refusal line itself: one line, the argument as shown.
  const buyqv8::CommandLineOutcome option = buyqv8::ReadCommandLine({"BuyQV8", "--\x1b]0;title\x07" + long64});
  EXPECT_TRUE(option.standardError.startsWith("BuyQV8: Unknown option '--\\e]0;title\\x07xxx"));
  // The length covers the whole option: 2 dashes, 10 characters from the escape to the bell and 64
  // x make 76. The full stop of the sentence comes after the bracket, and the usage starts on the
  // next line.
  EXPECT_TRUE(option.standardError.contains("...' (76 characters).\nUsage: BuyQV8 [options]\n"));
  // With a raw newline the refusal would spread over two lines, and the second would look like a
  // message of its own.
  const buyqv8::CommandLineOutcome argument = buyqv8::ReadCommandLine({"BuyQV8", "a\nb"});
  EXPECT_TRUE(argument.standardError.startsWith("BuyQV8: Unexpected argument 'a\\nb'.\nUsage: "));
}

// The language of the terminal lines from the locale's variables, as a C
// program's messages take it.
TEST(TerminalLanguage, FollowsTheLocalesMessages) {
  constexpr auto ja = buyqv8::TerminalLanguage::Japanese;
  constexpr auto en = buyqv8::TerminalLanguage::English;
  struct Case {
    // In order of precedence, which is also the order of the parameters of MessagesLanguage.
    QByteArray lcAll, lcMessages, lang;
    buyqv8::TerminalLanguage language;
  } const cases[] = {
      {"", "", "ja_JP.UTF-8", ja},
      {"", "", "ja_JP.eucJP", ja},
      {"", "", "ja", ja},
      {"", "", "ja_JP.UTF-8@modifier", ja},
      {"", "", "en_US.UTF-8", en},
      {"", "", "de_DE.UTF-8", en},                 // no catalogue of its own: English
      {"", "", "C.UTF-8", en},
      {"", "", "POSIX", en},
      {"", "", "", en},
      {"", "C", "ja_JP.UTF-8", en},                // LC_MESSAGES over LANG
      {"", "ja_JP.UTF-8", "C.UTF-8", ja},
      {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", en},     // LC_ALL over both
      {"ja_JP.UTF-8", "C", "en_US.UTF-8", ja},
      {"ja_JP.UTF-8", "", "", ja},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcAll.toStdString() + "|" + c.lcMessages.toStdString() + "|" + c.lang.toStdString());
    EXPECT_EQ(buyqv8::MessagesLanguage(c.lcAll, c.lcMessages, c.lang), c.language);
  }
}

// Every kind of terminal line in the language the locale of the run asks
// for, chosen from the environment as the program chooses it. The test
// build runs this under several locales (tests/CMakeLists.txt), with the
// language expected in BUYQV8_TEST_LANGUAGE.
class TerminalLanguageRun : public testing::Test {
 protected:
  // The language and the environment belong to the whole process, and the other tests compare
  // English lines. googletest calls this after a skipped or failed body too, so an early return
  // from the test cannot leave Japanese in force for the tests that follow.
  void TearDown() override {
    buyqv8::SetTerminalLanguage(buyqv8::TerminalLanguage::English);
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
  }
};

TEST_F(TerminalLanguageRun, EveryLineInTheLocalesLanguage) {
  // Set only by the runs that the test build makes under a chosen locale. A plain run of the test
  // program has no expectation to compare with, so the test is skipped rather than passed.
  const QByteArray language = qgetenv("BUYQV8_TEST_LANGUAGE");
  if (language.isEmpty()) GTEST_SKIP() << "run under each locale by the test build, which names the language";
  // Without this check a mistyped language would count as English, because the comparison at the
  // end takes the English text for anything other than "ja".
  ASSERT_TRUE(language == "ja" || language == "en") << language.toStdString();
  // This has to come before the calls below: they return finished texts in the language in force
  // at that moment, and the table of cases is filled with such texts.
  buyqv8::ChooseTerminalLanguage();
  // PlatformFailure and the reasons of SkipMuteDisplays take the display names from the
  // environment and not from a parameter, so both variables must be set before the table is built.
  qputenv("DISPLAY", ":5");
  qputenv("WAYLAND_DISPLAY", "w");
  // What Qt logs when neither display opens, in the order of the list "wayland;xcb".
  // PlatformFailure recognises these messages and replaces them with its own wording, which is why
  // the expected lines hold nothing of them.
  const QStringList noDisplays = {"default: Failed to create wl_display (No such file or directory)",
                                  "qt.qpa.xcb: could not connect to display :5"};
  // Zero is just outside the accepted range, so this yields the refusal to be compared below.
  const std::optional<QString> noScale = buyqv8::ReadScaleFactor("0").refusal;
  const buyqv8::PlatformList muteWayland = buyqv8::SkipMuteDisplays("wayland;xcb", [](const QString& name) {
    return name == QLatin1String("wayland") ? buyqv8::DisplayAnswer::Mute : buyqv8::DisplayAnswer::Answered;
  });
  // Fatal, because constFirst() in the table below must not be called on an empty list.
  ASSERT_EQ(muteWayland.skipped.size(), 1);
  const auto help = [](const char* argument) { return buyqv8::ReadCommandLine({"BuyQV8", argument}).standardOutput; };
  const auto refusal = [](const QString& argument) {
    // Keeps the first two lines, the refusal and the head of the usage. The options that follow
    // are compared once, by the help rows.
    return buyqv8::ReadCommandLine({"BuyQV8", argument}).standardError.section(QLatin1Char('\n'), 0, 1);
  };
  struct Case {
    // The long help is compared in pieces. Sections 0 to 1 between blank lines are the
    // introduction and the options. Sections -3 to -2 between newlines are the last two lines,
    // because the text ends in a newline and section -1 is therefore empty. Where a function
    // returns an optional, a missing line becomes "" and fails the comparison instead of stopping
    // the test.
    QString line;
    const char* en;
    const char* ja;
  } const cases[] = {
      {help("--help").section(QStringLiteral("\n\n"), 0, 1),
       "Usage: BuyQV8 [options]\n"
       "QV8 purchase simulator; opens its window on the Wayland or X11 display.\n\n"
       "Options:\n"
       "  -h, --help     Show this help and exit.\n"
       "  -v, --version  Show the version and exit.",
       "使い方: BuyQV8 [オプション]\n"
       "QV8 購入シミュレーション。\n"
       "Wayland または X11 のディスプレイにウィンドウを開きます。\n\n"
       "オプション:\n"
       "  -h, --help     使い方とウィンドウのキー操作を表示して終了します。\n"
       "  -v, --version  バージョンを表示して終了します。"},
      {help("-h").section(QLatin1Char('\n'), -3, -2),
       "  Ctrl+A        select all the text of the result box that has the focus\n"
       "  right-click   a result box's menu: copy, select all, 見積をコピー, 印刷..., エディション比較...",
       "  右クリック    結果欄のメニュー: コピー、すべてを選択、\n"
       "                見積をコピー、印刷...、エディション比較..."},
      {refusal("--bogus"), "BuyQV8: Unknown option '--bogus'.\nUsage: BuyQV8 [options]",
       "BuyQV8: 不明なオプションです: '--bogus'\n使い方: BuyQV8 [オプション]"},
      {refusal("--version=2"), "BuyQV8: Unexpected value after '--version'.\nUsage: BuyQV8 [options]",
       "BuyQV8: '--version' の後に予期しない値があります。\n使い方: BuyQV8 [オプション]"},
      {refusal(QString(65, QLatin1Char('x'))).section(QLatin1Char('\n'), 0, 0),
       "BuyQV8: Unexpected argument 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (65 characters).",
       "BuyQV8: 予期しない引数です: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'（65 文字）"},
      {buyqv8::MissingDisplay("", "", "").value_or(QString()),
       "BuyQV8: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; BuyQV8 needs a Wayland or X11 display",
       "BuyQV8: ディスプレイがありません: WAYLAND_DISPLAY も DISPLAY も設定されていません。"
       "BuyQV8 には Wayland か X11 のディスプレイが必要です"},
      {buyqv8::MissingDisplay("", "", "", true, false).value_or(QString()),
       "BuyQV8: no display: WAYLAND_DISPLAY is not set and DISPLAY is empty; BuyQV8 needs a Wayland or X11 display",
       "BuyQV8: ディスプレイがありません: WAYLAND_DISPLAY が設定されておらず、DISPLAY が空です。"
       "BuyQV8 には Wayland か X11 のディスプレイが必要です"},
      {buyqv8::QuotedForTerminal(QByteArray(65, 'x')),
       "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" (65 characters)",
       "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\"（65 文字）"},
      {buyqv8::UnsupportedPlatform("vnc").value_or(QString()),
       "BuyQV8: the Qt platform \"vnc\" (QT_QPA_PLATFORM) is not supported; BuyQV8 runs on \"wayland\" and \"xcb\", "
       "and on \"offscreen\" for tests",
       "BuyQV8: Qt プラットフォーム \"vnc\"（QT_QPA_PLATFORM）には対応していません。"
       "BuyQV8 は \"wayland\" と \"xcb\" で動作し、テスト用に \"offscreen\" でも動作します"},
      {buyqv8::PlatformFailure("wayland;xcb", noDisplays),
       "BuyQV8: cannot open the Wayland display \"w\" (WAYLAND_DISPLAY); cannot open the X11 display \":5\" (DISPLAY)",
       "BuyQV8: Wayland ディスプレイ \"w\"（WAYLAND_DISPLAY）を開けません。X11 ディスプレイ \":5\"（DISPLAY）を開けません"},
      {buyqv8::PlatformFailure("wayland", {"qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\""}),
       "BuyQV8: there is no Qt platform plugin \"wayland\" (Debian package qt6-wayland)",
       "BuyQV8: Qt プラットフォームプラグイン \"wayland\" がありません（Debian パッケージ qt6-wayland）"},
      {buyqv8::PlatformFailure("xcb", {"qt.qpa.xcb: failed to initialize XKB"}),
       "BuyQV8: the Qt platform plugin \"xcb\" could not start: qt.qpa.xcb: failed to initialize XKB",
       "BuyQV8: Qt プラットフォームプラグイン \"xcb\" を開始できません: qt.qpa.xcb: failed to initialize XKB"},
      {buyqv8::PlatformFailure("eglfs", {}), "BuyQV8: the Qt platform plugin \"eglfs\" could not start",
       "BuyQV8: Qt プラットフォームプラグイン \"eglfs\" を開始できません"},
      {buyqv8::PassedOver(muteWayland.skipped.constFirst(), "xcb"),
       "BuyQV8: the Wayland display \"w\" (WAYLAND_DISPLAY) does not answer; running on \"xcb\"",
       "BuyQV8: Wayland ディスプレイ \"w\"（WAYLAND_DISPLAY）が応答しません。\"xcb\" で動作します"},
      {noScale.value_or(QString()), "BuyQV8: QT_SCALE_FACTOR is \"0\", not a number above zero and at most 3",
       "BuyQV8: QT_SCALE_FACTOR の値 \"0\" は、ゼロより大きく 3 以下の数ではありません"},
      {buyqv8::MissingQtTranslation("/usr/share/qt6/translations"),
       "BuyQV8: no qtbase_ja.qm in /usr/share/qt6/translations (package qt6-translations-l10n); Qt's own texts stay "
       "in English",
       "BuyQV8: /usr/share/qt6/translations に qtbase_ja.qm がありません（パッケージ qt6-translations-l10n）。"
       "Qt 自身の文字列は英語のままです"},
  };
  for (const Case& c : cases) {
    // The English text names the row in the Japanese runs too, so the same failure can be found
    // under each locale.
    SCOPED_TRACE(c.en);
    EXPECT_EQ(c.line.toStdString(), language == "ja" ? c.ja : c.en);
  }
  // --version is the same in every language.
  EXPECT_EQ(help("--version").toStdString(), "BuyQV8 1.0.0.4\n");
}

// The platform Qt is asked for and the line without a display, for each
// combination of the two displays and QT_QPA_PLATFORM.
TEST(Display, WaylandFirstThenX11UnlessQtQpaPlatformChooses) {
  const char* none = "BuyQV8: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; BuyQV8 needs a Wayland or X11 display";
  const char* emptyX11 =
      "BuyQV8: no display: WAYLAND_DISPLAY is not set and DISPLAY is empty; BuyQV8 needs a Wayland or X11 display";
  const char* emptyWayland =
      "BuyQV8: no display: WAYLAND_DISPLAY is empty and DISPLAY is not set; BuyQV8 needs a Wayland or X11 display";
  const char* bothEmpty = "BuyQV8: no display: WAYLAND_DISPLAY and DISPLAY are empty; BuyQV8 needs a Wayland or X11 display";
  struct Case {
    QByteArray qpaPlatform, display, waylandDisplay;
    // Empty when there is no display to run on; otherwise a list in the order in which Qt is to
    // try the plugins.
    QByteArray platform;
    const char* missing;  // nullptr: Qt may try
    // The flags only choose the wording between "not set" and "empty". A display with a value
    // counts whatever its flag says, so the rows with a usable display can leave both false.
    bool displaySet = false, waylandDisplaySet = false;  // set, though maybe to nothing
  } const cases[] = {
      {"", "", "", "", emptyX11, true, false},             // DISPLAY=
      {"", "", "", "", emptyWayland, false, true},         // WAYLAND_DISPLAY=
      {"", "", "", "", bothEmpty, true, true},
      {"", ":0", "", "xcb", nullptr, true, true},
      {"", "", "wayland-0", "wayland", nullptr},           // Wayland only
      {"", ":0", "", "xcb", nullptr},                      // X11 only
      {"", ":0", "wayland-0", "wayland;xcb", nullptr},     // both: native, XWayland if the plugin fails
      {"", "", "", "", none},                              // neither
      {"nonsense", "", "", "nonsense", nullptr},           // a bad choice: UnsupportedPlatform refuses it
      {"xcb", ":0", "wayland-0", "xcb", nullptr},          // chosen: X11 on a Wayland desktop
      {"wayland", ":0", "", "wayland", nullptr},
      {"offscreen", "", "", "offscreen", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qpaPlatform.toStdString() + "|" + c.display.toStdString() + "|" + c.waylandDisplay.toStdString());
    EXPECT_EQ(buyqv8::ChoosePlatform(c.qpaPlatform, c.display, c.waylandDisplay).toStdString(),
              c.platform.toStdString());
    // The values alone cannot tell DISPLAY= from no DISPLAY at all, as both arrive as an empty
    // byte array; hence the two extra flags.
    const std::optional<QString> line =
        buyqv8::MissingDisplay(c.qpaPlatform, c.display, c.waylandDisplay, c.displaySet, c.waylandDisplaySet);
    if (c.missing == nullptr) {
      EXPECT_FALSE(line.has_value());
    } else {
      // If the line is missing altogether, the comparison is made with an empty text and fails
      // with the expected line printed.
      EXPECT_EQ(line.value_or(QString()).toStdString(), c.missing);
    }
  }
}

// Only the plugins the program runs on: "wayland" and "xcb" on a desktop,
// "offscreen" for tests; each of a list, with or without options.
TEST(Display, OnlySupportedPlatformsStart) {
  // Takes the name as it is to be shown, already escaped. The row with the cut name writes its
  // line out, because the length comes between the closing quote and the variable's name, where
  // this pattern has no room for it.
  const auto refusal = [](const char* shown) {
    return std::string("BuyQV8: the Qt platform \"") + shown +
           "\" (QT_QPA_PLATFORM) is not supported; BuyQV8 runs on \"wayland\" and \"xcb\", and on \"offscreen\" for tests";
  };
  struct Case {
    QByteArray qpaPlatform;
    std::string line;  // empty: it may start
  } const cases[] = {
      {"", ""},
      {"wayland", ""},
      {"xcb", ""},
      {"offscreen", ""},
      {"wayland;xcb", ""},
      {"xcb:no_grab_server", ""},
      {"offscreen:configfile=/tmp/screens.json", ""},
      {"linuxfb", refusal("linuxfb")},                 // takes over the framebuffer, aborts without one
      {"linuxfb:fb=/dev/fb0", refusal("linuxfb")},
      {"eglfs", refusal("eglfs")},
      {"vkkhrdisplay", refusal("vkkhrdisplay")},       // idles with no window
      {"minimal", refusal("minimal")},                 // draws nowhere
      {"vnc", refusal("vnc")},                         // serves the window to the network
      {"wayland-egl", refusal("wayland-egl")},
      {"wayland;vnc", refusal("vnc")},
      {";", refusal("")},
      {"\x1b[31mred\nline", refusal("\\e[31mred\\nline")},
      // Cut, with its length after the closing quote.
      {QByteArray(100000, 'x'), "BuyQV8: the Qt platform \"" + std::string(64, 'x') +
                                    "...\" (100000 characters) (QT_QPA_PLATFORM) is not supported; BuyQV8 runs on "
                                    "\"wayland\" and \"xcb\", and on \"offscreen\" for tests"},
  };
  for (const Case& c : cases) {
    // One value is 100000 characters long and would fill the report if it were traced whole.
    SCOPED_TRACE(c.qpaPlatform.left(80).toStdString());
    EXPECT_EQ(buyqv8::UnsupportedPlatform(c.qpaPlatform).value_or(QString()).toStdString(), c.line);
  }
}

// Which plugins are handed to Qt once their displays have been asked: one
// that does not answer or cannot have a socket is taken out with its
// reason, one that cannot be reached is left for Qt to name, and asking
// stops at the first display that answers or plugin that needs none.
TEST(Display, MuteDisplaysAreSkipped) {
  using buyqv8::DisplayAnswer;
  // The reasons quote these values. The Wayland one starts with an escape character, so the
  // expected text also shows that a reason is escaped by the time it is returned.
  qputenv("DISPLAY", "127.0.0.1:7");
  qputenv("WAYLAND_DISPLAY", "\x1b]0;title");
  const QString x11 = "the X11 display \"127.0.0.1:7\" (DISPLAY) does not answer";
  const QString wayland = "the Wayland display \"\\e]0;title\" (WAYLAND_DISPLAY) does not answer";
  struct Case {
    QByteArray chosen;
    DisplayAnswer wayland, x11;
    // The names asked, in order. It shows where asking stops: in the first row Wayland answers, so
    // X11 is left unasked and stays in the list although it is mute.
    QStringList asked;
    // What is left for Qt to try, empty when each plugin was taken out. With Wayland not reached
    // and X11 mute, "wayland;xcb" becomes "wayland", so Qt's own attempt can still say why Wayland
    // fails. In "offscreen;xcb" nothing is asked and nothing is removed.
    QByteArray platform;
    // One for each plugin taken out, in the order of the list, without the program's name in
    // front.
    QStringList reasons;
  } const cases[] = {
      {"wayland;xcb", DisplayAnswer::Answered, DisplayAnswer::Mute, {"wayland"}, "wayland;xcb", {}},
      {"wayland;xcb", DisplayAnswer::Mute, DisplayAnswer::Answered, {"wayland", "xcb"}, "xcb", {wayland}},
      {"wayland;xcb", DisplayAnswer::Mute, DisplayAnswer::Mute, {"wayland", "xcb"}, "", {wayland, x11}},
      {"wayland;xcb", DisplayAnswer::NotReached, DisplayAnswer::Mute, {"wayland", "xcb"}, "wayland", {x11}},
      {"wayland;xcb", DisplayAnswer::Mute, DisplayAnswer::NotReached, {"wayland", "xcb"}, "xcb", {wayland}},
      // A socket path too long for any socket: libwayland would print it whole.
      {"wayland;xcb", DisplayAnswer::Unaddressable, DisplayAnswer::Answered, {"wayland", "xcb"}, "xcb",
       {"cannot open the Wayland display \"\\e]0;title\" (WAYLAND_DISPLAY)"}},
      {"xcb", DisplayAnswer::Mute, DisplayAnswer::Mute, {"xcb"}, "", {x11}},
      {"xcb:no_grab_server", DisplayAnswer::Answered, DisplayAnswer::Answered, {"xcb"}, "xcb:no_grab_server", {}},
      {"offscreen", DisplayAnswer::Mute, DisplayAnswer::Mute, {}, "offscreen", {}},
      {"offscreen;xcb", DisplayAnswer::Mute, DisplayAnswer::Mute, {}, "offscreen;xcb", {}},
      {"xcb;offscreen", DisplayAnswer::Mute, DisplayAnswer::Mute, {"xcb"}, "offscreen", {x11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString() + " " + c.asked.join(QLatin1Char(',')).toStdString());
    QStringList asked;
    // The callback gets the bare plugin name, so for "xcb:no_grab_server" it is asked about "xcb",
    // while the option stays in the resulting platform.
    const buyqv8::PlatformList list = buyqv8::SkipMuteDisplays(c.chosen, [&](const QString& name) {
      asked.append(name);
      return name == QLatin1String("wayland") ? c.wayland : c.x11;
    });
    EXPECT_EQ(asked, c.asked);
    // The list as first chosen must survive the skipping. The resulting platform no longer shows
    // where a skipped plugin stood, and PlatformFailure, tested below, is given the whole list to
    // name the plugins in the order tried.
    EXPECT_EQ(list.chosen, c.chosen);
    EXPECT_EQ(list.platform.toStdString(), c.platform.toStdString());
    QStringList reasons;
    for (const buyqv8::SkippedPlugin& skipped : list.skipped) reasons.append(skipped.reason);
    EXPECT_EQ(reasons, c.reasons);
  }
  // Other tests in this process would otherwise see these displays.
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
}

// Without XDG_RUNTIME_DIR (as sudo leaves it), Qt starts quietly and makes
// no runtime folder in the temporary folder, which is the caller's again
// afterwards. In a child process: Qt starts once per process.
TEST(Display, NoRuntimeFolderWithoutXdgRuntimeDir) {
  // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters in
  // place.
  char folder[] = "/tmp/buyqv8-runtime-test.XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string temp = std::string(folder) + "/tmp";
  // Beside the temporary folder, not in it: the folder is listed at the end and has to be empty,
  // so the test's own file must stay out.
  const std::string err = std::string(folder) + "/stderr";
  ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
  // The child changes its environment and its standard error freely; neither reaches the parent,
  // which goes on to run the other tests.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // From here on the child reports through its exit status: 3 when standard error cannot be
    // redirected, 4 when the start-up wants to exit, 5 when TMPDIR is not the caller's again, 0
    // when all is well.
    if (std::freopen(err.c_str(), "w", stderr) == nullptr) std::_Exit(3);
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char name[] = "BuyQV8";
    // Ends in a null pointer, which is not counted in the 1 passed below, as in the argv of main.
    char* argv[] = {name, nullptr};
    const buyqv8::StartUp startUp(1, argv);
    if (startUp.ExitStatus()) std::_Exit(4);
    // _Exit need not write out what stdio still holds, so the parent could miss the last messages.
    std::fflush(stderr);
    // _Exit also runs no destructors or exit handlers, so the child does not go on into
    // googletest's own ending. The start-up object is therefore still alive when TMPDIR is
    // compared: the variable has to be restored by the constructor, not at destruction.
    std::_Exit(qgetenv("TMPDIR") == QByteArray(temp.c_str()) ? 0 : 5);
  }
  int status = 0;
  // The messages and the folder are looked at only after the child has ended, when both are
  // complete.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::string shown;
  if (std::FILE* file = std::fopen(err.c_str(), "r")) {
    char buffer[4096];
    // Reads in blocks of up to 4096 bytes until fread returns 0, at the end of the file or on an
    // error.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) shown.append(buffer, n);
    std::fclose(file);
  }
  // A child killed by a signal fails here as well, since WIFEXITED is then false. The status is
  // printed undecoded: on Linux an exit with 4 appears as 1024, that is 4 * 256.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << shown;
  // Qt's warning about the missing variable begins with the name of this class and speaks of a
  // runtime directory; neither word may appear in what the child printed.
  EXPECT_EQ(shown.find("QStandardPaths"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("runtime"), std::string::npos) << shown;
  // Hidden entries count too, so a folder with a leading dot would be noticed. Without
  // NoDotAndDotDot the list would hold "." and ".." even for an empty folder.
  const QStringList made = QDir(QString::fromStdString(temp)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_TRUE(made.isEmpty()) << made.join(u' ').toStdString();
  QDir(QString::fromLatin1(folder)).removeRecursively();
}

// No value means that the variable is left as it is; a value is the address to put there. An
// address already given is kept whatever the runtime folder holds.
TEST(Display, SessionBusNeverAutolaunched) {
  // /dev/null is a device and not a folder, so no socket can exist below it: connecting fails at
  // once, and because an address is given, libdbus has no reason to start a bus.
  const QByteArray noBus = "unix:path=/dev/null/no-session-bus";
  struct Case {
    QByteArray address, runtimeDir;
    // Counts only together with a runtime folder: the last row has it true with no folder and
    // still gets the address of no bus.
    bool runtimeBusExists;
    std::optional<QByteArray> set;
  } const cases[] = {
      {"unix:path=/run/user/1000/bus", "/run/user/1000", true, std::nullopt},  // the session's bus
      {"unix:abstract=/tmp/dbus-x", "", false, std::nullopt},
      {"", "/run/user/1000", true, std::nullopt},  // libdbus finds the bus in the runtime folder
      {"", "/run/user/1000", false, noBus},        // else it would autolaunch one
      {"", "", false, noBus},
      {"", "", true, noBus},                       // no runtime folder: nothing to find there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toStdString() + "|" + c.runtimeDir.toStdString() + "|" + std::to_string(c.runtimeBusExists));
    // The optionals are compared whole, so leaving the variable alone is not mistaken for setting
    // it to an empty address.
    EXPECT_EQ(buyqv8::SessionBusAddress(c.address, c.runtimeDir, c.runtimeBusExists), c.set);
  }
}

// The messages decide the wording for each plugin. A failed connection names the display and wins
// over the general "Could not load" that follows it. "Could not find" says that the plugin is
// absent. Otherwise Qt's words are quoted; in the last row these are the final message and not the
// XKB one before it. With no messages the line only says that the plugin could not start.
TEST(Display, PlatformFailureNamesWhatFailed) {
  qputenv("DISPLAY", ":999");
  struct Case {
    // Decides the hint for an absent plugin: when the user chose it, the line points to
    // QT_QPA_PLATFORM, otherwise to the Debian package that brings it.
    QByteArray qpaPlatform;  // the environment's
    // The list Qt was given to try, which is also set when the environment chose nothing.
    QByteArray platform;
    QStringList messages;
    const char* line;
  } const cases[] = {
      {"",
       "xcb",
       {"qt.qpa.xcb: could not connect to display :999",
        "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
       "BuyQV8: cannot open the X11 display \":999\" (DISPLAY)"},
      {"nonsense",
       "nonsense",
       {"qt.qpa.plugin: Could not find the Qt platform plugin \"nonsense\" in \"\""},
       "BuyQV8: there is no Qt platform plugin \"nonsense\" (QT_QPA_PLATFORM)"},
      {"",
       "xcb",
       {"qt.qpa.plugin: Could not find the Qt platform plugin \"xcb\" in \"\""},
       "BuyQV8: there is no Qt platform plugin \"xcb\" (Debian package libqt6gui6)"},
      {"",
       "xcb",
       {"qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
       "BuyQV8: the Qt platform plugin \"xcb\" could not start: qt.qpa.plugin: Could not load the Qt platform "
       "plugin \"xcb\" in \"\" even though it was found."},
      {"eglfs", "eglfs", {}, "BuyQV8: the Qt platform plugin \"eglfs\" could not start"},
      {"",
       "wayland",
       {"default: Failed to create wl_display (No such file or directory)",
        "qt.qpa.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."},
       "BuyQV8: cannot open the Wayland display \"wayland-9\" (WAYLAND_DISPLAY)"},
      {"",
       "wayland",
       {"qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\""},
       "BuyQV8: there is no Qt platform plugin \"wayland\" (Debian package qt6-wayland)"},
      // Both displays given and neither opens: both named, in the order tried.
      {"",
       "wayland;xcb",
       {"default: Failed to create wl_display (No such file or directory)",
        "qt.qpa.plugin: Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found.",
        "qt.qpa.xcb: could not connect to display :999",
        "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
       "BuyQV8: cannot open the Wayland display \"wayland-9\" (WAYLAND_DISPLAY); "
       "cannot open the X11 display \":999\" (DISPLAY)"},
      // Wayland not installed, X11 failing for a reason of its own.
      {"",
       "wayland;xcb",
       {"qt.qpa.plugin: Could not find the Qt platform plugin \"wayland\" in \"\"",
        "qt.qpa.xcb: failed to initialize XKB",
        "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."},
       "BuyQV8: there is no Qt platform plugin \"wayland\" (Debian package qt6-wayland); "
       "the Qt platform plugin \"xcb\" could not start: qt.qpa.plugin: Could not load the Qt platform plugin "
       "\"xcb\" in \"\" even though it was found."},
  };
  qputenv("WAYLAND_DISPLAY", "wayland-9");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform.toStdString() + " " + c.messages.join(QLatin1Char('|')).toStdString());
    // Set anew for each row, before the call that reads it, so that the choice of the row before
    // does not carry over.
    qputenv("QT_QPA_PLATFORM", c.qpaPlatform);
    EXPECT_EQ(buyqv8::PlatformFailure(c.platform, c.messages).toStdString(), c.line);
  }
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("WAYLAND_DISPLAY");
}

// Values from the environment in the failure line are escaped and cut as
// arguments are, and so are Qt's own words, which may quote them; a display
// passed over for not answering keeps its place in the line.
TEST(Display, PlatformFailureShowsTheEnvironmentEscaped) {
  // The display is called x in Qt's message but has other values in the rows, so the expected
  // lines show that the name comes from the environment and not from the message.
  const QStringList noX11 = {"qt.qpa.xcb: could not connect to display x",
                             "qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found."};
  const QStringList noWayland = {"default: Failed to create wl_display (No such file or directory)"};
  // Qt was not asked to try this plugin and logged nothing about it, so the reason stored here is
  // all the line can say of Wayland.
  const buyqv8::SkippedPlugin muteWayland{"wayland", "the Wayland display \"w\" (WAYLAND_DISPLAY) does not answer"};
  struct Case {
    QByteArray display, waylandDisplay, platform;
    QStringList messages;
    // The platform of such a row still lists the skipped plugin, which gives its reason a place in
    // front of the failure of "xcb".
    QList<buyqv8::SkippedPlugin> skipped;
    std::string line;
  } const cases[] = {
      {"\x1b[31mred\n2nd line", "", "xcb", noX11, {},
       "BuyQV8: cannot open the X11 display \"\\e[31mred\\n2nd line\" (DISPLAY)"},
      {QByteArray(100000, 'x'), "", "xcb", noX11, {},
       "BuyQV8: cannot open the X11 display \"" + std::string(64, 'x') + "...\" (100000 characters) (DISPLAY)"},
      {"", "a\rb\xe2\x80\xae", "wayland", noWayland, {},
       "BuyQV8: cannot open the Wayland display \"a\\rb\\u202e\" (WAYLAND_DISPLAY)"},
      {"", "", "xcb", {"qt.qpa.plugin: Could not load the Qt platform plugin \"xcb\" in \"\x1b[2J\" even though it was found."}, {},
       "BuyQV8: the Qt platform plugin \"xcb\" could not start: qt.qpa.plugin: Could not load the Qt platform "
       "plugin \"xcb\" in \"\\e[2J\" even though it was found."},
      {"", "", "xcb", {"qt.qpa.xcb: " + QString(1000, 'y')}, {},
       "BuyQV8: the Qt platform plugin \"xcb\" could not start: qt.qpa.xcb: " + std::string(256 - 12, 'y') + "..."},
      // Wayland passed over, then X11 tried by Qt: both named, in order.
      {":5", "w", "wayland;xcb", noX11, {muteWayland},
       "BuyQV8: the Wayland display \"w\" (WAYLAND_DISPLAY) does not answer; cannot open the X11 display \":5\" (DISPLAY)"},
      {":5", "w", "wayland;xcb", {"qt.qpa.xcb: failed to initialize XKB"}, {muteWayland},
       "BuyQV8: the Wayland display \"w\" (WAYLAND_DISPLAY) does not answer; the Qt platform plugin \"xcb\" could "
       "not start: qt.qpa.xcb: failed to initialize XKB"},
  };
  for (const Case& c : cases) {
    // Cut for the report; the start of a line is enough to tell the rows apart.
    SCOPED_TRACE(c.line.substr(0, 100));
    qputenv("DISPLAY", c.display);
    qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
    EXPECT_EQ(buyqv8::PlatformFailure(c.platform, c.messages, c.skipped).toStdString(), c.line);
  }
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
}

// A scale of 1 or more comes down to a quarter step, a smaller one to a hundredth, both rounded
// down since rounding up would no longer fit. The tighter side decides: for 1920 x 1080 the width
// would allow 1.82, but the height only 1.307, hence 1.25. A desired scale that fits is returned
// even when there is room for more.
TEST(ScreenFit, DesiredScaleWhenItFitsElseTheLargestThatDoes) {
  const QSize window(1034, 778);
  // Left, top, right, bottom: 1034 + 8 + 8 = 1050 wide and 778 + 40 + 8 = 826 high. The checks at
  // the end of the loop use these two sums, so they must change along with the window or the
  // frame.
  const QMargins frame(8, 40, 8, 8);  // 1050 x 826 with the frame
  struct Case {
    QSize available;
    double desired;
    double scale;
  } const cases[] = {
      {{1920, 1080}, 1, 1},
      {{1920, 1080}, 2, 1.25},    // 1080 / 826 = 1.307, down to a quarter
      {{1920, 1080}, 1.5, 1.25},  // QT_SCALE_FACTOR=1.5
      {{2560, 1440}, 2, 1.5},     // 1440 / 826 = 1.743
      {{2560, 1440}, 1.5, 1.5},
      {{3840, 2160}, 2, 2},
      {{3840, 2160}, 3, 2.5},     // 2160 / 826 = 2.615
      {{1100, 900}, 1.5, 1},      // 1100 / 1050 = 1.048: a whole 1 still fits
      {{1366, 768}, 1, 0.92},     // 768 / 826 = 0.929
      {{1366, 741}, 1, 0.89},     // below a 27-pixel panel
      {{1050, 826}, 1, 1},        // exactly
      {{1049, 826}, 1, 0.99},     // one pixel narrow
      {{1050, 825}, 1, 0.99},     // one pixel short
      {{1366, 768}, 2, 0.92},
      {{320, 240}, 1, buyqv8::kSmallestScale},
      {{0, 0}, 1, buyqv8::kSmallestScale},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.available.width()) + "x" + std::to_string(c.available.height()) + " at " +
                 std::to_string(c.desired));
    const double scale = buyqv8::FitScale(window, frame, c.available, c.desired);
    EXPECT_DOUBLE_EQ(scale, c.scale);
    // At the smallest scale the window need not fit: the rows with 320 x 240 and with an empty
    // area get it as the lower limit, and the checks below would fail for them.
    if (scale > buyqv8::kSmallestScale) {
      // Rounded up, as part of a pixel still needs a whole one: 1050 * 0.99 = 1039.5 takes 1040 of
      // the 1049 available.
      EXPECT_LE(std::ceil(1050 * scale), c.available.width());
      EXPECT_LE(std::ceil(826 * scale), c.available.height());
    }
  }
}

}  // namespace

// The window's place on X11: its frame (device pixels) centred on the free
// area (logical pixels), given by the frame's corner or, for a window Qt has
// created, by the client area's; never left of or above the area.
TEST(X11Placement, FrameCentredOnTheFreeArea) {
  // Left, top, right, bottom, in device pixels; the ratio does not enlarge them.
  const QMargins openbox(1, 20, 1, 1);
  struct Case {
    QSize window;
    // Device pixels per logical pixel. In the row with 2, y is (2160 - 1577) / 2 = 291.5 for the
    // frame and 311.5 for the client area in device pixels; halved, that is 155.75, rounded to
    // 156.
    double ratio;
    QMargins frame;
    QRect area;
    // Chooses which corner is returned. For a window larger than the area the frame's corner is
    // held at the area's, so the client area's is still the frame's width further in: 100 + 1 and
    // 50 + 20.
    bool ofClient;
    QPoint at;
  } const cases[] = {
      {{1034, 778}, 1, openbox, {0, 0, 1920, 1080}, false, {442, 141}},
      {{1034, 778}, 1, openbox, {0, 0, 1920, 1080}, true, {443, 161}},
      // A panel above: the area starts lower.
      {{1034, 778}, 1, openbox, {0, 30, 1920, 1050}, false, {442, 156}},
      // At 2 the frame keeps its device pixels: 2070 x 1577 on 3840 x 2160,
      // the client area 1 and 20 device pixels into it.
      {{1034, 778}, 2, openbox, {0, 0, 1920, 1080}, true, {443, 156}},
      // Larger than the area: at its corner, not above or left of it.
      {{1034, 778}, 1, openbox, {100, 50, 800, 600}, false, {100, 50}},
      {{1034, 778}, 1, openbox, {100, 50, 800, 600}, true, {101, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ratio) + (c.ofClient ? " client " : " frame ") + std::to_string(c.area.width()));
    const QPoint at = buyqv8::CentredPosition(c.window, c.ratio, c.frame, c.area, c.ofClient);
    // Each coordinate on its own, so a failure prints the number that is off.
    EXPECT_EQ(at.x(), c.at.x());
    EXPECT_EQ(at.y(), c.at.y());
  }
}
