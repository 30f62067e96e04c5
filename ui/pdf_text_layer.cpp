#include "ui/pdf_text_layer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QLibrary>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/pdf_text_module.h"

#include <elf.h>

#include <cstring>

namespace buyqv8 {
namespace {

using Glyphs = std::vector<std::pair<QRawFont, quint32>>;

// The glyphs the layout draws for `length` characters from `from`.
Glyphs GlyphsOf(const QTextLayout& layout, int from, int length) {
  Glyphs glyphs;
  for (const QGlyphRun& run : layout.glyphRuns(from, length))
    for (const quint32 glyph : run.glyphIndexes()) glyphs.emplace_back(run.rawFont(), glyph);
  return glyphs;
}

// The glyph that the face's own character map gives the first character of
// `text`; 0 when it has none. The module asks it of each drawn face.
uint32_t GlyphOf(const void* font, const char16_t* text, size_t size) {
  if (size == 0) return 0;
  const qsizetype length = QChar::isHighSurrogate(text[0]) && size > 1 ? 2 : 1;
  const QList<quint32> glyphs = static_cast<const QRawFont*>(font)->glyphIndexesForString(
      QString::fromUtf16(text, length));
  return glyphs.size() == 1 ? glyphs.front() : 0;
}

void Append(void* pdf, const char* data, size_t size) {
  static_cast<QByteArray*>(pdf)->append(data, static_cast<qsizetype>(size));
}

// Where the module is looked for, first to last: where the program is
// installed, then, for a program or test run from the build tree, where the
// build puts it. The build tree is never tried from elsewhere: an installed
// program must not load a module from a folder that may since belong to
// someone else.
QStringList ModulePaths() {
  const QString program = QCoreApplication::applicationDirPath();
  QStringList paths{QDir::cleanPath(program + QLatin1Char('/') + QStringLiteral(BUYQV8_PDF_TEXT_INSTALLED))};
  const QString buildTree = QStringLiteral(BUYQV8_BUILD_TREE);
  if (program == buildTree || program.startsWith(buildTree + QLatin1Char('/')))
    paths << QStringLiteral(BUYQV8_PDF_TEXT_BUILT);
  return paths;
}

QString& ModuleOverride() {
  static QString path;
  return path;
}

// Whether the module file is as long as its own headers say: every part the
// loader maps, and the section headers that the linker writes last. A copy
// cut short (a full disk) would be mapped past its end, and the first touch
// of the missing pages would end the program (SIGBUS) instead of the load
// failing. Anything that is no 64-bit ELF file is left to the loader to refuse.
bool IsWholeModule(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return true;
  const auto size = static_cast<quint64>(file.size());
  Elf64_Ehdr header{};
  if (file.read(reinterpret_cast<char*>(&header), sizeof header) != sizeof header ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) {
    return true;
  }
  const auto ends = [size](quint64 offset, quint64 count, quint64 each) {
    return offset <= size && count <= (size - offset) / (each == 0 ? 1 : each);
  };
  if (header.e_phentsize != sizeof(Elf64_Phdr) || !ends(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr)) ||
      !ends(header.e_shoff, header.e_shnum, header.e_shentsize) || !file.seek(static_cast<qint64>(header.e_phoff))) {
    return false;
  }
  for (int i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment{};
    if (file.read(reinterpret_cast<char*>(&segment), sizeof segment) != sizeof segment) return false;
    if (segment.p_type == PT_LOAD && !ends(segment.p_offset, segment.p_filesz, 1)) return false;
  }
  return true;
}

// The module's entry point, or nullptr with why not. Once loaded, the module
// stays loaded to the end of the program.
BuyQV8RepairPdfText LoadModule(QString& failure) {
  const QStringList paths = ModuleOverride().isEmpty() ? ModulePaths() : QStringList{ModuleOverride()};
  QStringList reasons;
  for (const QString& path : paths) {
    if (!IsWholeModule(path)) {
      reasons << path + QStringLiteral(" is damaged: shorter than its headers say");
      continue;
    }
    QLibrary module(path);
    if (!module.load()) {
      reasons << module.errorString();
      continue;
    }
    if (auto entry = reinterpret_cast<BuyQV8RepairPdfText>(module.resolve(BUYQV8_REPAIR_PDF_TEXT))) return entry;
    reasons << path + QStringLiteral(" has no " BUYQV8_REPAIR_PDF_TEXT);
  }
  failure = QStringLiteral("the PDF text module could not be loaded: ") + reasons.join(QStringLiteral("; "));
  return nullptr;
}

}  // namespace

DrawnText::Face& DrawnText::FaceOf(const QRawFont& font) {
  const QByteArray key = font.fontTable("name");
  for (Face& face : m_faces)
    if (face.key == key) return face;
  m_faces.push_back({key, font, {}, {}, {}});
  return m_faces.back();
}

void DrawnText::Add(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    if (layout == nullptr) continue;
    // A cluster is the characters that share their glyphs: a ligature, or
    // a surrogate pair. A character's own glyphs are its cluster's; the next
    // character belongs to it when adding it adds no glyph.
    for (int start = 0; start < text.size();) {
      const Glyphs glyphs = GlyphsOf(*layout, start, 1);
      int end = start + 1;
      while (end < text.size() && !glyphs.empty() && GlyphsOf(*layout, end, 1) == glyphs &&
             GlyphsOf(*layout, start, end - start + 1) == glyphs)
        ++end;
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        Face& face = FaceOf(glyphs[i].first);
        if (!face.glyphs.contains(glyphs[i].second)) {
          face.glyphs.insert(glyphs[i].second);
          face.order.push_back(glyphs[i].second);
        }
        // Of a cluster drawn with several glyphs, the first carries the text.
        if (i == 0 && !face.text.contains(glyphs[i].second))
          face.text.insert(glyphs[i].second, text.mid(start, end - start));
      }
      start = end;
    }
  }
}

void SetPdfTextModule(const QString& path) { ModuleOverride() = path; }

QString RepairPdfText(QByteArray& pdf, const DrawnText& drawn) {
  QString failure;
  const BuyQV8RepairPdfText repair = LoadModule(failure);
  if (repair == nullptr) return failure;
  // The records point into `drawn`, which outlives the call.
  std::vector<std::vector<BuyQV8PdfGlyph>> glyphs;
  std::vector<BuyQV8PdfFace> faces;
  glyphs.reserve(drawn.Faces().size());
  for (const DrawnText::Face& face : drawn.Faces()) {
    std::vector<BuyQV8PdfGlyph>& records = glyphs.emplace_back();
    for (const quint32 glyph : face.order) {
      const auto text = face.text.constFind(glyph);
      records.push_back(text == face.text.cend()
                            ? BuyQV8PdfGlyph{glyph, nullptr, 0}
                            : BuyQV8PdfGlyph{glyph, QStringView(*text).utf16(), static_cast<size_t>(text->size())});
    }
    faces.push_back({records.data(), records.size(), &face.font, &GlyphOf});
  }
  QByteArray repaired;
  char error[512] = {};
  if (repair(pdf.constData(), static_cast<size_t>(pdf.size()), faces.data(), faces.size(), &Append, &repaired, error,
             sizeof error) == 0)
    return QString::fromLocal8Bit(error);
  pdf = repaired;
  return {};
}

}  // namespace buyqv8
