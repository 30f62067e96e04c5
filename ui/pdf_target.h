// Where a saved PDF may go: a regular file, which is replaced whole, or a
// name where nothing is yet. Anything else is refused before it is opened: a
// named pipe (opening it to write waits for a reader, and the whole program
// with it), a device (the all-or-nothing save would put a regular file in
// its place), a folder, a socket.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QFontMetrics;
class QPrintDialog;
class QWidget;

namespace buyqv8 {

// Why `path` is refused as a PDF file, in the window's language; nothing
// when it may be written.
std::optional<QString> RefusedPdfTarget(const QString& path);

// Why a PDF file could not be written at `path` as things stand, found
// without creating anything: no folder, no permission, a read-only file
// system, a name too long; nothing when it looks writable.
std::optional<QString> UnwritablePdfTarget(const QString& path);

// The message for a PDF file not saved: kPdfNotSavedText, the file on a
// line of its own, whole or, when wider than `width` in `metrics`, elided in
// the middle, so that its folder's start and its name both show; then why.
QString PdfFailureText(const QString& path, const QString& reason, const QFontMetrics& metrics, int width);

// Shows PdfFailureText in a warning box over `parent`; where the name is
// elided, the box's details hold it whole.
void ShowPdfFailure(QWidget* parent, const QString& title, const QString& path, const QString& reason);

// Why a PDF file could not be written, from the system's reason as Qt gives
// it (in the locale's language, or in English): the common reasons (a size
// limit, a full disk, no permission, ...) in the window's language, any
// other as given.
QString PdfWriteFailure(const QString& systemReason);

// Before `dialog` checks the file it is to print to (Qt's check opens the
// file to see that it is writable, and waits there on a named pipe; it
// calls a file whose name is too long "not writable"), checks it with
// RefusedPdfTarget and UnwritablePdfTarget: a refused file leaves the
// dialog open, and `refuse` is given the file and the reason. Return in any
// of the dialog's fields prints, whatever order the desktop gives its
// buttons.
void CheckPdfTargetFirst(QPrintDialog& dialog,
                         std::function<void(const QString& path, const QString& reason)> refuse);

// Whether Qt's print dialog still has the check it runs for its Print
// button (the private slot _q_checkFields: it asks before a file is
// replaced and refuses printer options that conflict). Without it the
// dialog prints after the program's own checks alone.
bool HasQtPrintDialogCheck(const QPrintDialog& dialog);

}  // namespace buyqv8
