#include "ui/window_font.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>
#include <memory>

namespace buyqv8 {
namespace {

// The name Qt lists the installed family by that has `name` among its names
// in any language; empty when no installed font has it. Fontconfig puts the
// name in the locale's language first, as it does for Qt's own listing.
// It compares every installed face with the name, so it is asked only for a
// name that Qt does not list as it is spelled here.
QString ListedName(const QString& name) {
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> names(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                         FcObjectSetDestroy);
  if (!pattern || !names) return {};
  const QByteArray utf8 = name.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), names.get()),
                                                                      FcFontSetDestroy);
  FcChar8* listed = nullptr;
  if (!fonts || fonts->nfont == 0 || FcPatternGetString(fonts->fonts[0], FC_FAMILY, 0, &listed) != FcResultMatch)
    return {};
  return QString::fromUtf8(reinterpret_cast<const char*>(listed));
}

}  // namespace

const QString& WindowFontFamily() {
  static const QString family = [] {
    // One name of each family, in the order the window prefers them.
    const QStringList wanted = {QStringLiteral("Meiryo"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("Noto Sans CJK JP")};
    // Reading the database first, as the window's first font would, leaves
    // fontconfig's configuration loaded for the lookups below.
    const QStringList installed = QFontDatabase::families();
    for (const QString& name : wanted) {
      if (installed.contains(name, Qt::CaseInsensitive)) return name;
      const QString listed = ListedName(name);
      if (!listed.isEmpty() && installed.contains(listed, Qt::CaseInsensitive)) return listed;
    }
    return wanted.back();
  }();
  return family;
}

}  // namespace buyqv8
