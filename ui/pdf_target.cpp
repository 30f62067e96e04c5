#include "ui/pdf_target.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string_view>

#include "ui/desktop_texts.h"

namespace buyqv8 {

std::optional<QString> RefusedPdfTarget(const QString& path) {
  // Followed through a symbolic link, as the save follows it. Nothing there
  // yet: a new file (or a reason the save gives).
  struct stat status {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0) return std::nullopt;
  if (S_ISREG(status.st_mode)) return std::nullopt;
  std::u16string_view kind = kSpecialFileText;
  if (S_ISFIFO(status.st_mode)) kind = kNamedPipeText;
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) kind = kDeviceText;
  if (S_ISDIR(status.st_mode)) kind = kFolderText;
  if (S_ISSOCK(status.st_mode)) kind = kSocketText;
  return DesktopText(kNotAFileText).arg(path, DesktopText(kind));
}

QString PdfWriteFailure(const QString& systemReason) {
  struct Reason {
    int error;
    std::u16string_view text;
  };
  static constexpr Reason kReasons[] = {
      {EFBIG, kFileTooLargeText}, {ENOSPC, kDiskFullText},     {EDQUOT, kDiskQuotaText},
      {EACCES, kNoPermissionText}, {EPERM, kNoPermissionText}, {EROFS, kReadOnlyText},
      {ENOENT, kNoFolderText},     {ENOTDIR, kNoFolderText},   {ENAMETOOLONG, kNameTooLongText},
      {EIO, kInputOutputText},
  };
  // Qt words some reasons itself, translated or not, and takes the others
  // from the C library in the locale's language.
  const QString reason = systemReason.trimmed();
  const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
  QString found = systemReason;
  for (const Reason& known : kReasons) {
    if (reason == qt_error_string(known.error).trimmed() ||
        reason == QString::fromLocal8Bit(std::strerror(known.error)).trimmed() ||
        (c != nullptr && reason == QString::fromLatin1(::strerror_l(known.error, c)).trimmed())) {
      found = DesktopText(known.text);
      break;
    }
  }
  if (c != nullptr) ::freelocale(c);
  return found;
}

void CheckPdfTargetFirst(QPrintDialog& dialog, std::function<void(const QString& reason)> refuse) {
  // Qt's print dialog checks the file in its private slot _q_checkFields
  // when its button box is accepted; the file is the text of its line edit
  // "filename", which is enabled while the PDF printer is chosen. Where the
  // dialog is not built so, it is left as it is.
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (buttons == nullptr || fileName == nullptr || dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0) return;
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName, refuse = std::move(refuse)] {
    if (fileName->isEnabled()) {
      if (const std::optional<QString> refused = RefusedPdfTarget(fileName->text())) {
        refuse(*refused);
        return;
      }
    }
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
  });
}

}  // namespace buyqv8
