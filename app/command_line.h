// The program's own command line: --help and --version, nothing else. It is
// read before the application object exists, and Qt is never shown the
// user's arguments, so none of Qt's options (-style, -stylesheet, -reverse,
// -platform, ...) can change the program.
#pragma once

#include <QStringList>
#include <optional>

namespace buyqv8 {

// What the command line asks for, with the texts for the terminal.
struct CommandLineOutcome {
  // Set when the program ends here: 0 after help or version, 2 after a wrong argument.
  std::optional<int> exitStatus;
  QString standardOutput;
  QString standardError;
};

// An argument as the refusal line shows it: in single quotes, at most 64
// characters followed by the length of a longer one, and control and format
// characters escaped (\n, \e, \x01, \u202e, ...).
QString ShownArgument(const QString& argument);

// `arguments` as the program got them, the program's path first.
CommandLineOutcome ReadCommandLine(const QStringList& arguments);

// ReadCommandLine over argv; prints its texts. Returns the exit status when the program ends here.
std::optional<int> HandleCommandLine(int argc, char* argv[]);

}  // namespace buyqv8
