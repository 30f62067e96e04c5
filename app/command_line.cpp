#include "command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

#include "app/terminal_language.h"
#include "app/terminal_text.h"
#include "buyqv8_config.h"
#include "presentation/quotation_sheet.h"
#include "presentation/window_texts.h"
#include "ui/desktop_texts.h"

namespace buyqv8 {

namespace {

class CommandLineTexts {
  BUYQV8_TERMINAL_TR_FUNCTIONS(CommandLine)
};

// The usage, in the program's words: QCommandLineParser's own (helpText())
// follow the locale only through an application object.
QString Usage() {
  //: %1: the program's name. The options' names stay as they are.
  return CommandLineTexts::tr("Usage: %1 [options]\n"
                              "QV8 purchase simulator; opens its window on the Wayland or X11 display.\n"
                              "\n"
                              "Options:\n"
                              "  -h, --help     Show this help and exit.\n"
                              "  -v, --version  Show the version and exit.\n")
      .arg(QStringLiteral(BUYQV8_NAME));
}

// The window's keys and menu for the calculation, copy, print and the
// edition comparison, which only the window shows otherwise.
QString WindowKeys() {
  //: %1: the calculate button's caption; %2, %3, %4: the commands as the window's menus name them.
  return CommandLineTexts::tr("\n"
                              "In the window (copy, print and the comparison calculate first where needed):\n"
                              "  Ctrl+Return   %1: calculate, wherever the focus is\n"
                              "  Ctrl+Shift+C  %2: copy the result as text and as a table\n"
                              "  Ctrl+P        %3: print the result, or save it as a PDF file\n"
                              "  Ctrl+E        %4: every SKU's price side by side, with and without the subscription\n"
                              "  Ctrl+A        select all the text of the result box that has the focus\n"
                              "  right-click   a result box's menu: copy, select all, %2, %3, %4\n")
      .arg(DesktopText(quote::CaptionOf("Button1")), DesktopText(quote::kCopyQuotationText), DesktopText(kPrintQuotationText),
           DesktopText(kEditionComparisonMenuText));
}

// The refusal for the first option the parser refused, as the user typed
// it: QCommandLineParser names an unknown one without its dashes or value
// ("bogus" for --bogus=1), and its texts follow the locale only through an
// application object. Options end at "--"; a lone "-" is an argument.
std::optional<QString> RefusedOption(const QStringList& arguments, const QList<QCommandLineOption>& options) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1StringView("--")) break;
    if (!argument.startsWith(u'-') || argument.size() == 1) continue;
    const QString name = argument.mid(argument.startsWith(QLatin1StringView("--")) ? 2 : 1).section(u'=', 0, 0);
    const bool known = std::any_of(options.cbegin(), options.cend(),
                                   [&](const QCommandLineOption& option) { return option.names().contains(name); });
    if (!known) return CommandLineTexts::tr("Unknown option %1.").arg(ShownArgument(argument));
    // None of the options takes a value.
    if (const qsizetype equals = argument.indexOf(u'='); equals >= 0) {
      return CommandLineTexts::tr("Unexpected value after %1.").arg(ShownArgument(argument.left(equals)));
    }
  }
  return std::nullopt;
}

}  // namespace

QString ShownArgument(const QString& argument) {
  const TerminalText text = ForTerminal(argument);
  const QString quoted = u'\'' + text.shown + u'\'';
  return text.shortened ? WithLength(quoted, argument.size()) : quoted;
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // -stylesheet is one unknown option, not -s -t -y ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Our own options rather than addHelpOption(), whose --help-all lists Qt's options, which the program refuses.
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);

  const auto wrong = [](const QString& what) {
    return CommandLineOutcome{2, {}, QStringLiteral(BUYQV8_NAME ": %1\n").arg(what) + Usage()};
  };
  if (!parser.parse(arguments)) {
    // Qt's own words only for a refusal RefusedOption does not know.
    return wrong(RefusedOption(arguments, {help, version}).value_or(parser.errorText()));
  }
  if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
    return wrong(CommandLineTexts::tr("Unexpected argument %1.").arg(ShownArgument(extra.constFirst())));
  }
  if (parser.isSet(help)) return {0, Usage() + WindowKeys(), {}};
  if (parser.isSet(version)) return {0, QStringLiteral(BUYQV8_NAME " " BUYQV8_VERSION "\n"), {}};
  return {};
}

std::optional<int> HandleCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  arguments.reserve(argc);
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const CommandLineOutcome outcome = ReadCommandLine(arguments);
  std::fputs(outcome.standardOutput.toLocal8Bit().constData(), stdout);
  std::fputs(outcome.standardError.toLocal8Bit().constData(), stderr);
  return outcome.exitStatus;
}

}  // namespace buyqv8
