#include "ui/pdf_target.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <sys/stat.h>
#include <unistd.h>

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
  return DesktopText(kNotAFileText).arg(DesktopText(kind));
}

namespace {

struct Reason {
  int error;
  std::u16string_view text;
};
constexpr Reason kReasons[] = {
      {EFBIG, kFileTooLargeText}, {ENOSPC, kDiskFullText},     {EDQUOT, kDiskQuotaText},
      {EACCES, kNoPermissionText}, {EPERM, kNoPermissionText}, {EROFS, kReadOnlyText},
      {ENOENT, kNoFolderText},     {ENOTDIR, kNoFolderText},   {ENAMETOOLONG, kNameTooLongText},
      {EIO, kInputOutputText},
};

QString ReasonOf(int error) {
  for (const Reason& known : kReasons) {
    if (known.error == error) return DesktopText(known.text);
  }
  return qt_error_string(error);
}

}  // namespace

std::optional<QString> UnwritablePdfTarget(const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QByteArray name = QFile::encodeName(path);
  struct stat status {};
  if (::stat(name.constData(), &status) == 0) {
    if (::access(name.constData(), W_OK) == 0) return std::nullopt;
    return ReasonOf(errno);
  }
  // A new file: its folder must take it. A name too long for its folder
  // fails here already.
  if (errno != ENOENT) return ReasonOf(errno);
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  if (::access(folder.constData(), W_OK | X_OK) != 0) return ReasonOf(errno);
  return std::nullopt;
}

QString PdfFailureText(const QString& path, const QString& reason, const QFontMetrics& metrics, int width) {
  return DesktopText(kPdfNotSavedText) + u'\n' + metrics.elidedText(path, Qt::ElideMiddle, width) +
         QStringLiteral("\n\n") + reason;
}

void ShowPdfFailure(QWidget* parent, const QString& title, const QString& path, const QString& reason) {
  QMessageBox box(QMessageBox::Warning, title, QString(), QMessageBox::Ok, parent);
  const QFontMetrics metrics(box.font());
  // About as wide as the box grows before it wraps its lines.
  const int width = metrics.horizontalAdvance(QChar(0x3042)) * 36;
  box.setText(PdfFailureText(path, reason, metrics, width));
  if (metrics.horizontalAdvance(path) > width) box.setDetailedText(path);
  box.exec();
}

QString PdfWriteFailure(const QString& systemReason) {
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

namespace {

// Return in the file name field presses Print itself. Qt leaves the key to
// the dialog, which presses its default button, but under the GTK 3 theme
// the field's group box takes the key first and nothing is printed. An
// open completion list keeps the key: there it picks the name.
class ReturnPrints : public QObject {
 public:
  ReturnPrints(QLineEdit& field, QPushButton& print) : QObject(&field), m_field(field), m_print(print) {
    field.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &m_field || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier) return false;
    const QCompleter* completer = m_field.completer();
    if (completer != nullptr && completer->popup() != nullptr && completer->popup()->isVisible()) return false;
    if (m_print.isEnabled() && m_print.isVisible()) m_print.click();
    return true;
  }

 private:
  QLineEdit& m_field;
  QPushButton& m_print;
};

}  // namespace

bool HasQtPrintDialogCheck(const QPrintDialog& dialog) {
  return dialog.metaObject()->indexOfSlot("_q_checkFields()") >= 0;
}

void CheckPdfTargetFirst(QPrintDialog& dialog,
                         std::function<void(const QString& path, const QString& reason)> refuse) {
  // The file is the text of the dialog's line edit "filename", enabled
  // while the PDF printer is chosen; its button box's accepted runs Qt's
  // check. Where the dialog is not built so, it is left as it is.
  auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
  auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (buttons == nullptr || fileName == nullptr) return;
  if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) {
    // Return in another field presses the dialog's default button: Print,
    // whatever order the desktop gives the buttons.
    print->setDefault(true);
    new ReturnPrints(*fileName, *print);
  }
  QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName, refuse = std::move(refuse)] {
    if (fileName->isEnabled()) {
      const QString path = fileName->text();
      std::optional<QString> refused = RefusedPdfTarget(path);
      if (!refused) refused = UnwritablePdfTarget(path);
      if (refused) {
        refuse(path, *refused);
        return;
      }
    }
    if (HasQtPrintDialogCheck(dialog)) {
      QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    } else {
      dialog.accept();
    }
  });
}

}  // namespace buyqv8
