#include "command_line.h"

#include <QCommandLineParser>
#include <cstdio>

#include "buyqv8_config.h"

namespace buyqv8 {

namespace {

// QCommandLineParser names the program "<executable_name>" while no
// application object exists; the usage names the installed program instead.
QString Usage(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral(BUYQV8_NAME));
}

}  // namespace

CommandLineOutcome ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("QV8 purchase simulator; opens its window on the X11 display."));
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
  if (!parser.parse(arguments)) return wrong(parser.errorText());
  if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
    return wrong(QStringLiteral("Unexpected argument '%1'.").arg(extra.constFirst()));
  }
  if (parser.isSet(help)) return {0, Usage(parser), {}};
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
