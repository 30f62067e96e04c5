#include "terminal_language.h"

#include <QTranslator>
#include <optional>

namespace buyqv8 {

namespace {

// The Japanese catalogue while it is the language; nothing for English,
// whose texts are the sources.
std::optional<QTranslator>& Catalogue() {
  static std::optional<QTranslator> catalogue;
  return catalogue;
}

}  // namespace

TerminalLanguage MessagesLanguage(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang) {
  const QByteArray& locale = !lcAll.isEmpty() ? lcAll : !lcMessages.isEmpty() ? lcMessages : lang;
  // language[_territory][.codeset][@modifier]
  qsizetype end = 0;
  while (end < locale.size() && locale[end] != '_' && locale[end] != '.' && locale[end] != '@') ++end;
  return locale.first(end) == "ja" ? TerminalLanguage::Japanese : TerminalLanguage::English;
}

void SetTerminalLanguage(TerminalLanguage language) {
  std::optional<QTranslator>& catalogue = Catalogue();
  if (language == TerminalLanguage::English) {
    catalogue.reset();
    return;
  }
  if (catalogue) return;
  catalogue.emplace();
  // Built into the program by qt_add_translations; without it the texts stay English.
  if (!catalogue->load(QStringLiteral(":/i18n/buyqv8_ja.qm"))) catalogue.reset();
}

void ChooseTerminalLanguage() {
  SetTerminalLanguage(MessagesLanguage(qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")));
}

QString TerminalTranslate(const char* context, const char* sourceText) {
  if (const std::optional<QTranslator>& catalogue = Catalogue()) {
    QString translation = catalogue->translate(context, sourceText);
    if (!translation.isEmpty()) return translation;
  }
  return QString::fromUtf8(sourceText);
}

}  // namespace buyqv8
