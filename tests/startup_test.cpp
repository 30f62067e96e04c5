// The start-up steps as plain functions: the command line, the missing
// display, the line for a platform that cannot start and the scale.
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

TEST(Display, MissingOnlyWithoutPlatformOrX11Display) {
  struct Case {
    QByteArray qpaPlatform, display, waylandDisplay;
    const char* line;  // nullptr: Qt may try
  } const cases[] = {
      {"", ":0", "", nullptr},
      {"", ":0", "wayland-0", nullptr},  // XWayland
      {"offscreen", "", "", nullptr},
      {"xcb", "", "", nullptr},  // chosen; a failure is PlatformFailure's
      {"", "", "", "BuyQV8: no display: DISPLAY is not set; BuyQV8 needs an X11 display"},
      {"", "", "wayland-0",
       "BuyQV8: no X11 display: this Wayland session has no XWayland (DISPLAY is not set); "
       "BuyQV8 needs an X11 display (XWayland)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qpaPlatform.toStdString() + "|" + c.display.toStdString() + "|" + c.waylandDisplay.toStdString());
    const std::optional<QString> line = buyqv8::MissingDisplay(c.qpaPlatform, c.display, c.waylandDisplay);
    if (c.line == nullptr) {
      EXPECT_FALSE(line.has_value());
    } else {
      EXPECT_EQ(line.value_or(QString()).toStdString(), c.line);
    }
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
  };
  for (const Case& c : cases) {
    qputenv("QT_QPA_PLATFORM", c.qpaPlatform);
    EXPECT_EQ(buyqv8::PlatformFailure(c.platform, c.messages).toStdString(), c.line);
  }
  qunsetenv("QT_QPA_PLATFORM");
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
