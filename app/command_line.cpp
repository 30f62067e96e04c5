#include "command_line.h"

#include <QCommandLineParser>
#include <cstdio>

#include "app/terminal_text.h"
#include "buyqv8_config.h"
#include "quote/quotation_sheet.h"
#include "quote/window_texts.h"
#include "ui/desktop_texts.h"

namespace buyqv8 {

namespace {

// The window's keys and menu for copy, print and the edition comparison, which only the window shows otherwise.
QString WindowKeys() {
  return QStringLiteral("\nIn the window, after the calculation (%1):\n"
                        "  Ctrl+Shift+C  %2: copy the result as text and as a table\n"
                        "  Ctrl+P        %3: print the result, or save it as a PDF file\n"
                        "  Ctrl+E        %4: every SKU's price side by side, with and without the subscription\n"
                        "  Ctrl+A        select all the text of the result box that has the focus\n"
                        "  right-click   a result box's menu: copy, select all, %2, %3, %4\n")
      .arg(DesktopText(quote::CaptionOf("Button1")), DesktopText(quote::kCopyQuotationText), DesktopText(kPrintQuotationText),
           DesktopText(kEditionComparisonMenuText));
}

// QCommandLineParser names the program "<executable_name>" while no
// application object exists; the usage names the installed program instead.
QString Usage(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral(BUYQV8_NAME));
}

}  // namespace

QString ShownArgument(const QString& argument) {
  const TerminalText text = ForTerminal(argument);
  const QString quoted = u'\'' + text.shown + u'\'';
  return text.shortened ? quoted + QStringLiteral(" (%1 characters)").arg(argument.size()) : quoted;
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("QV8 purchase simulator; opens its window on the Wayland or X11 display."));
  // -stylesheet is one unknown option, not -s -t -y ...
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  // Our own options rather than addHelpOption(), whose --help-all lists Qt's options, which the program refuses.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  parser.addOption(help);
  parser.addOption(version);

  const auto wrong = [&](const QString& what) {
    return CommandLineOutcome{2, {}, QStringLiteral(BUYQV8_NAME ": %1\n").arg(what) + Usage(parser)};
  };
  if (!parser.parse(arguments)) {
    // Qt's error quotes the option as given; it is shown the safe way instead.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
      return wrong(QStringLiteral("Unknown option %1.").arg(ShownArgument(unknown.constFirst())));
    }
    // Any other error names one of the program's own options.
    return wrong(parser.errorText());
  }
  if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
    return wrong(QStringLiteral("Unexpected argument %1.").arg(ShownArgument(extra.constFirst())));
  }
  if (parser.isSet(help)) return {0, Usage(parser) + WindowKeys(), {}};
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
