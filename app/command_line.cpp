#include "command_line.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

#include "buyqv8_config.h"
#include "quote/quotation_sheet.h"
#include "quote/window_texts.h"

namespace buyqv8 {

namespace {

QString Q(std::u16string_view text) { return QString::fromStdU16String(std::u16string(text)); }

QString ButtonCaption(std::string_view name) {
  const auto control = std::find_if(quote::kControlCaptions.begin(), quote::kControlCaptions.end(),
                                    [name](const quote::ControlCaption& c) { return c.name == name; });
  return control == quote::kControlCaptions.end() ? QString() : Q(control->caption);
}

// The window's keys and menu for copy and print, which only the window shows otherwise.
QString WindowKeys() {
  return QStringLiteral("\nIn the window, after the calculation (%1):\n"
                        "  Ctrl+Shift+C  %2: copy the result as text and as a table\n"
                        "  Ctrl+P        %3: print the result, or save it as a PDF file\n"
                        "  Ctrl+A        select all the text of the result box that has the focus\n"
                        "  right-click   a result box's menu: copy, select all, %2, %3\n")
      .arg(ButtonCaption("Button1"), Q(quote::kCopyQuotationText), Q(quote::kPrintQuotationText));
}

// QCommandLineParser names the program "<executable_name>" while no
// application object exists; the usage names the installed program instead.
QString Usage(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral(BUYQV8_NAME));
}

}  // namespace

QString ShownArgument(const QString& argument) {
  // Enough to recognise an argument; a longer one would flood the terminal.
  constexpr qsizetype kShownLength = 64;
  QString shown = QStringLiteral("'");
  qsizetype length = 0;
  for (auto it = argument.cbegin(); it != argument.cend(); ++it) {
    if (length == kShownLength) {
      return shown + QStringLiteral("...' (%1 characters)").arg(argument.size());
    }
    ++length;
    const char32_t c = it->isHighSurrogate() && it + 1 != argument.cend() && (it + 1)->isLowSurrogate()
                           ? QChar::surrogateToUcs4(*it, *(it + 1))
                           : it->unicode();
    if (c > 0xFFFF) {
      shown += QStringView(it, 2);
      ++it;
      continue;
    }
    // Control and format characters (ESC, newline, bidi overrides) would act
    // on the terminal instead of being read; they are shown escaped.
    const QChar::Category category = QChar::category(c);
    const bool hidden = category == QChar::Other_Control || category == QChar::Other_Format ||
                        category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
                        QChar::isLowSurrogate(c) || QChar::isHighSurrogate(c);
    if (!hidden) {
      shown += QChar(c);
    } else if (c == u'\n') {
      shown += QStringLiteral("\\n");
    } else if (c == u'\t') {
      shown += QStringLiteral("\\t");
    } else if (c == u'\r') {
      shown += QStringLiteral("\\r");
    } else if (c == 0x1B) {
      shown += QStringLiteral("\\e");
    } else if (c < 0x100) {
      shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    } else {
      shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
  }
  return shown + QLatin1Char('\'');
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
