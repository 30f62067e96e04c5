// The start-up steps as plain functions: the command line, the platform
// choice and the missing display, the line for a platform that cannot start,
// the session bus and the scale.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/display.h"
#include "app/screen_fit.h"

namespace {

struct CommandLineCase {
  QStringList arguments;
  std::optional<int> exitStatus;
  const char* standardOutputStart;
  const char* standardErrorStart;
};

TEST(CommandLine, OnlyHelpAndVersion) {
  const CommandLineCase cases[] = {
      {{"BuyQV8"}, std::nullopt, "", ""},
      {{"BuyQV8", "--"}, std::nullopt, "", ""},
      {{"BuyQV8", "--help"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "-h"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "--version"}, 0, "BuyQV8 1.0.0.4\n", ""},
      {{"BuyQV8", "-v"}, 0, "BuyQV8 1.0.0.4\n", ""},
      {{"BuyQV8", "--help", "--version"}, 0, "Usage: BuyQV8 [options]\n", ""},
      {{"BuyQV8", "--version=2"}, 2, "", "BuyQV8: Unexpected value after '--version'.\nUsage: BuyQV8 [options]\n"},
      {{"BuyQV8", "-reverse"}, 2, "", "BuyQV8: Unknown option 'reverse'.\nUsage: BuyQV8 [options]\n"},
      {{"BuyQV8", "-stylesheet", "x.qss"}, 2, "", "BuyQV8: Unknown option 'stylesheet'.\nUsage: "},
      {{"BuyQV8", "--help-all"}, 2, "", "BuyQV8: Unknown option 'help-all'.\nUsage: "},
      {{"BuyQV8", "--help", "-platform", "xcb"}, 2, "", "BuyQV8: Unknown option 'platform'.\nUsage: "},
      {{"BuyQV8", "quote.txt"}, 2, "", "BuyQV8: Unexpected argument 'quote.txt'.\nUsage: "},
      {{"BuyQV8", ""}, 2, "", "BuyQV8: Unexpected argument ''.\nUsage: "},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
    const buyqv8::CommandLineOutcome outcome = buyqv8::ReadCommandLine(c.arguments);
    EXPECT_EQ(outcome.exitStatus, c.exitStatus);
    EXPECT_TRUE(outcome.standardOutput.toStdString().starts_with(c.standardOutputStart))
        << outcome.standardOutput.toStdString();
    EXPECT_TRUE(outcome.standardError.toStdString().starts_with(c.standardErrorStart))
        << outcome.standardError.toStdString();
    if (!c.exitStatus) {
      EXPECT_TRUE(outcome.standardOutput.isEmpty() && outcome.standardError.isEmpty());
    }
  }
}

TEST(CommandLine, HelpNamesTheWindowsKeys) {
  const QString help = buyqv8::ReadCommandLine({"BuyQV8", "--help"}).standardOutput;
  for (const char* line : {"  Ctrl+Shift+C  見積をコピー: copy the result as text and as a table\n",
                           "  Ctrl+P        印刷...: print the result, or save it as a PDF file\n",
                           "  Ctrl+E        エディション比較...: every SKU's price side by side, with and without the "
                           "subscription\n",
                           "  Ctrl+A        select all",
                           "  right-click   a result box's menu: copy, select all, 見積をコピー, 印刷..., エディション比較...\n"}) {
    EXPECT_TRUE(help.contains(QString::fromUtf8(line))) << line << "\nin\n" << help.toStdString();
  }
}

TEST(CommandLine, RefusedArgumentsAreShownShortAndEscaped) {
  const QString long64 = QString(64, QLatin1Char('x'));
  struct Case {
    QString argument;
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    EXPECT_EQ(buyqv8::ShownArgument(c.argument).toStdString(), c.shown.toStdString());
  }
  // The refusal line itself: one line, the argument as shown.
  const buyqv8::CommandLineOutcome option = buyqv8::ReadCommandLine({"BuyQV8", "--\x1b]0;title\x07" + long64});
  EXPECT_TRUE(option.standardError.startsWith("BuyQV8: Unknown option '\\e]0;title\\x07xxx"));
  EXPECT_TRUE(option.standardError.contains("...' (74 characters).\nUsage: BuyQV8 [options]\n"));
  const buyqv8::CommandLineOutcome argument = buyqv8::ReadCommandLine({"BuyQV8", "a\nb"});
  EXPECT_TRUE(argument.standardError.startsWith("BuyQV8: Unexpected argument 'a\\nb'.\nUsage: "));
}

// The platform Qt is asked for and the line without a display, for each
// combination of the two displays and QT_QPA_PLATFORM.
TEST(Display, WaylandFirstThenX11UnlessQtQpaPlatformChooses) {
  const char* none = "BuyQV8: no display: neither WAYLAND_DISPLAY nor DISPLAY is set; BuyQV8 needs a Wayland or X11 display";
  struct Case {
    QByteArray qpaPlatform, display, waylandDisplay;
    QByteArray platform;
    const char* missing;  // nullptr: Qt may try
  } const cases[] = {
      {"", "", "wayland-0", "wayland", nullptr},           // Wayland only
      {"", ":0", "", "xcb", nullptr},                      // X11 only
      {"", ":0", "wayland-0", "wayland;xcb", nullptr},     // both: native, XWayland if the plugin fails
      {"", "", "", "", none},                              // neither
      {"nonsense", "", "", "nonsense", nullptr},           // a bad choice: PlatformFailure says so
      {"xcb", ":0", "wayland-0", "xcb", nullptr},          // chosen: X11 on a Wayland desktop
      {"wayland", ":0", "", "wayland", nullptr},
      {"offscreen", "", "", "offscreen", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qpaPlatform.toStdString() + "|" + c.display.toStdString() + "|" + c.waylandDisplay.toStdString());
    EXPECT_EQ(buyqv8::ChoosePlatform(c.qpaPlatform, c.display, c.waylandDisplay).toStdString(),
              c.platform.toStdString());
    const std::optional<QString> line = buyqv8::MissingDisplay(c.qpaPlatform, c.display, c.waylandDisplay);
    if (c.missing == nullptr) {
      EXPECT_FALSE(line.has_value());
    } else {
      EXPECT_EQ(line.value_or(QString()).toStdString(), c.missing);
    }
  }
}

TEST(Display, SessionBusNeverAutolaunched) {
  const QByteArray noBus = "unix:path=/dev/null/no-session-bus";
  struct Case {
    QByteArray address, runtimeDir;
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
    EXPECT_EQ(buyqv8::SessionBusAddress(c.address, c.runtimeDir, c.runtimeBusExists), c.set);
  }
}

TEST(Display, PlatformFailureNamesWhatFailed) {
  qputenv("DISPLAY", ":999");
  struct Case {
    QByteArray qpaPlatform;  // the environment's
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
    qputenv("QT_QPA_PLATFORM", c.qpaPlatform);
    EXPECT_EQ(buyqv8::PlatformFailure(c.platform, c.messages).toStdString(), c.line);
  }
  qunsetenv("QT_QPA_PLATFORM");
  qunsetenv("WAYLAND_DISPLAY");
}

TEST(ScreenFit, DesiredScaleWhenItFitsElseTheLargestThatDoes) {
  const QSize window(1034, 778);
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
    if (scale > buyqv8::kSmallestScale) {
      EXPECT_LE(std::ceil(1050 * scale), c.available.width());
      EXPECT_LE(std::ceil(826 * scale), c.available.height());
    }
  }
}

}  // namespace
