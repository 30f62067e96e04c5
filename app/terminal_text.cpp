/*
 * Copies visible characters and spells out control, format, separator and lone surrogate ones as
 * escapes, in a single pass that stops at the limit. QuotedForTerminal decodes the bytes in the
 * local 8-bit encoding, runs them through that pass and adds quotes. WithLength joins in only when
 * the pass stopped early.
 */
#include "terminal_text.h"

#include <QChar>

#include "app/terminal_language.h"

namespace buyqv8 {

namespace {

class TerminalTexts {
  BUYQV8_TERMINAL_TR_FUNCTIONS(TerminalText)
};

}  // namespace

TerminalText ForTerminal(QStringView text, qsizetype length) {
  TerminalText result;
  QString& shown = result.shown;
  qsizetype count = 0;
  for (auto it = text.cbegin(); it != text.cend(); ++it) {
    // Tested before a character is taken, so a text of exactly `length` characters ends
    // unshortened. An escape or a surrogate pair counts as one, so `shown` can hold more than
    // `length` units.
    if (count == length) {
      shown += QStringLiteral("...");
      result.shortened = true;
      return result;
    }
    ++count;
    const char32_t c = it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()
                           ? QChar::surrogateToUcs4(*it, *(it + 1))
                           : it->unicode();
    // Both halves are copied together; the extra step passes the low one, which would otherwise be
    // escaped as a lone surrogate.
    if (c > 0xFFFF) {
      shown += QStringView(it, 2);
      ++it;
      continue;
    }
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
      // Zero-padded to two digits: 0x07 gives \x07.
      shown += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    } else {
      shown += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
  }
  return result;
}

QString WithLength(const QString& quoted, qsizetype length) {
  //: %1: the start of a long text, in quotes; %2: its length.
  return TerminalTexts::tr("%1 (%2 characters)").arg(quoted, QString::number(length));
}

QString QuotedForTerminal(const QByteArray& value) {
  const QString text = QString::fromLocal8Bit(value);
  const TerminalText shown = ForTerminal(text);
  const QString quoted = u'"' + shown.shown + u'"';
  return shown.shortened ? WithLength(quoted, text.size()) : quoted;
}

}  // namespace buyqv8
