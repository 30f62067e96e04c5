// Where a saved PDF may go: a regular file, which is replaced whole, or a
// name where nothing is yet. Anything else is refused before it is opened: a
// named pipe (opening it to write waits for a reader, and the whole program
// with it), a device (the all-or-nothing save would put a regular file in
// its place), a folder, a socket.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPrintDialog;

namespace buyqv8 {

// Why `path` is refused as a PDF file, in the window's language; nothing
// when it may be written.
std::optional<QString> RefusedPdfTarget(const QString& path);

// Why a PDF file could not be written, from the system's reason as Qt gives
// it (in the locale's language, or in English): the common reasons (a size
// limit, a full disk, no permission, ...) in the window's language, any
// other as given.
QString PdfWriteFailure(const QString& systemReason);

// Before `dialog` checks the file it is to print to (Qt's check opens the
// file to see that it is writable, and waits there on a named pipe), checks
// it with RefusedPdfTarget: a refused file leaves the dialog open, and
// `refuse` is given the reason.
void CheckPdfTargetFirst(QPrintDialog& dialog, std::function<void(const QString& reason)> refuse);

}  // namespace buyqv8
