// The language of the program's lines on the terminal: Japanese where the
// locale's messages are Japanese, English elsewhere (the window is Japanese
// in every locale). Qt's translators serve only an application object, and
// these lines come before it or instead of it, so the program looks them up
// in its catalogue (app/buyqv8_ja.ts, built into the program) itself.
#pragma once

#include <QByteArray>
#include <QString>

namespace buyqv8 {

enum class TerminalLanguage { English, Japanese };

// The language of messages as a C program takes it from its locale: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides,
// Japanese when its language is "ja" (ja_JP.UTF-8, ja); "C", "POSIX",
// another language or none of them is English.
TerminalLanguage MessagesLanguage(const QByteArray& lcAll, const QByteArray& lcMessages, const QByteArray& lang);

// The terminal texts from now on; the catalogue is loaded only for Japanese.
void SetTerminalLanguage(TerminalLanguage language);

// SetTerminalLanguage with MessagesLanguage of the environment.
void ChooseTerminalLanguage();

// `sourceText` of `context` in the language set: the catalogue's
// translation, or the English source itself.
QString TerminalTranslate(const char* context, const char* sourceText);

}  // namespace buyqv8

// Declares tr() for the terminal texts of a class, in the context `context`,
// as Q_DECLARE_TR_FUNCTIONS does for texts shown once the application object
// exists; lupdate takes it for that macro (-tr-function-alias, app/CMakeLists.txt).
#define BUYQV8_TERMINAL_TR_FUNCTIONS(context)                   \
 public:                                                        \
  static QString tr(const char* sourceText) {                   \
    return ::buyqv8::TerminalTranslate(#context, sourceText);   \
  }                                                             \
                                                                \
 private:
