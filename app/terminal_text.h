// Texts from outside the program (its arguments, the environment) as its
// one-line messages on the terminal show them.
#pragma once

#include <QString>
#include <QStringView>

namespace buyqv8 {

// Enough to recognise a text; a longer one would flood the terminal.
inline constexpr qsizetype kShownLength = 64;
// Enough for one of Qt's messages, which may quote the environment.
inline constexpr qsizetype kShownMessageLength = 256;

struct TerminalText {
  // Control and format characters escaped (\n, \e, \x01, \u202e, ...), so
  // that they are read rather than act on the terminal; at most `length`
  // characters, followed by "..." when the text is longer.
  QString shown;
  bool shortened = false;
};
TerminalText ForTerminal(QStringView text, qsizetype length = kShownLength);

// A quoted text followed by the length of the whole, as a line shows a text
// that ForTerminal shortened.
QString WithLength(const QString& quoted, qsizetype length);

// A value from the environment as a line shows it: in double quotes, as
// ForTerminal gives it, and with its length when it is shortened.
QString QuotedForTerminal(const QByteArray& value);

}  // namespace buyqv8
