#include "ui/pdf_text_layer.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include <QGlyphRun>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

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

// A CMap's bfchar and bfrange entries: character code (the glyph's number in
// the embedded subset) to UTF-16.
using ToUnicode = std::map<quint32, std::u16string>;

quint32 Code(const std::string& bytes) {
  quint32 code = 0;
  for (const char b : bytes) code = (code << 8) | static_cast<unsigned char>(b);
  return code;
}

std::u16string Utf16(const std::string& bigEndian) {
  if (bigEndian.size() % 2 != 0) throw std::runtime_error("ToUnicode: odd UTF-16 string");
  std::u16string text;
  for (std::size_t i = 0; i < bigEndian.size(); i += 2)
    text.push_back(static_cast<char16_t>((static_cast<unsigned char>(bigEndian[i]) << 8) |
                                         static_cast<unsigned char>(bigEndian[i + 1])));
  return text;
}

ToUnicode ParseToUnicode(const std::string& cmap) {
  const auto input = std::make_shared<BufferInputSource>("ToUnicode", cmap);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  const auto next = [&] { return tokenizer.readToken(input, "ToUnicode"); };
  ToUnicode map;
  for (QPDFTokenizer::Token token = next(); token.getType() != QPDFTokenizer::tt_eof; token = next()) {
    if (token.isWord("beginbfchar")) {
      for (token = next(); token.getType() == QPDFTokenizer::tt_string; token = next())
        map[Code(token.getValue())] = Utf16(next().getValue());
      if (!token.isWord("endbfchar")) throw std::runtime_error("ToUnicode: bfchar not closed");
    } else if (token.isWord("beginbfrange")) {
      for (token = next(); token.getType() == QPDFTokenizer::tt_string; token = next()) {
        const quint32 low = Code(token.getValue());
        const quint32 high = Code(next().getValue());
        if (high < low || high - low > 0xFFFF) throw std::runtime_error("ToUnicode: bad range");
        QPDFTokenizer::Token target = next();
        if (target.getType() == QPDFTokenizer::tt_array_open) {
          quint32 code = low;
          for (target = next(); target.getType() == QPDFTokenizer::tt_string; target = next())
            map[code++] = Utf16(target.getValue());
          if (target.getType() != QPDFTokenizer::tt_array_close) throw std::runtime_error("ToUnicode: bad array");
        } else {
          std::u16string text = Utf16(target.getValue());
          if (text.empty()) throw std::runtime_error("ToUnicode: empty range target");
          for (quint32 code = low; code <= high; ++code, ++text.back()) map[code] = text;
        }
      }
      if (!token.isWord("endbfrange")) throw std::runtime_error("ToUnicode: bfrange not closed");
    }
  }
  return map;
}

std::string Hex(const std::u16string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex = "<";
  for (const char16_t unit : text)
    for (int shift = 12; shift >= 0; shift -= 4) hex += kDigits[(unit >> shift) & 0xF];
  return hex + ">";
}

std::string WriteToUnicode(const ToUnicode& map) {
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // A CMap block holds at most 100 entries.
  auto it = map.begin();
  while (it != map.end()) {
    std::string block;
    int count = 0;
    for (; it != map.end() && count < 100; ++it, ++count)
      block += Hex(std::u16string(1, static_cast<char16_t>(it->first))) + " " + Hex(it->second) + "\n";
    cmap += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
  }
  return cmap + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The glyph that the face's own character map gives the first character of
// `text`; 0 when it has none.
quint32 GlyphOf(const QRawFont& font, const std::u16string& text) {
  if (text.empty()) return 0;
  const int length = QChar::isHighSurrogate(text[0]) && text.size() > 1 ? 2 : 1;
  const QList<quint32> glyphs =
      font.glyphIndexesForString(QString::fromUtf16(text.data(), static_cast<qsizetype>(length)));
  return glyphs.size() == 1 ? glyphs.front() : 0;
}

// The drawn face that an embedded font was made from. Qt's PDF writer
// numbers the glyphs of a font's subset in the order they are first drawn,
// after .notdef, and names each glyph by a character of the face's character
// map where it has one: each such name must lead back to the glyph drawn in
// that place.
const DrawnText::Face* FaceOf(const ToUnicode& map, const DrawnText& drawn) {
  for (const DrawnText::Face& face : drawn.Faces()) {
    int anchors = 0;
    bool all = true;
    for (const auto& [code, text] : map) {
      if (code == 0 || text.empty() || (text.size() == 1 && text[0] == 0)) continue;  // .notdef, unnamed
      if (code > face.order.size() || face.order[code - 1] != GlyphOf(face.font, text)) {
        all = false;
        break;
      }
      ++anchors;
    }
    if (all && anchors > 0) return &face;
  }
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

QString RepairPdfText(QByteArray& pdf, const DrawnText& drawn) {
  try {
    QPDF document;
    document.setSuppressWarnings(true);
    document.processMemoryFile("page", pdf.constData(), static_cast<size_t>(pdf.size()));
    int repaired = 0;
    for (QPDFObjectHandle font : document.getAllObjects()) {
      if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font") ||
          !font.getKey("/Subtype").isNameAndEquals("/Type0"))
        continue;
      QPDFObjectHandle stream = font.getKey("/ToUnicode");
      const std::string name = font.getKey("/BaseFont").isName() ? font.getKey("/BaseFont").getName() : "?";
      if (!stream.isStream()) throw std::runtime_error("font " + name + " has no ToUnicode map");
      const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
      ToUnicode map = ParseToUnicode(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
      const DrawnText::Face* face = FaceOf(map, drawn);
      if (face == nullptr) throw std::runtime_error("no font drawn on the page matches " + name);
      // Every glyph of the subset, those without a name of Qt's too.
      for (std::size_t i = 0; i < face->order.size(); ++i) {
        const QString text = face->text.value(face->order[i]);
        if (!text.isEmpty()) map[static_cast<quint32>(i + 1)] = text.toStdU16String();
      }
      stream.replaceStreamData(WriteToUnicode(map), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
      ++repaired;
    }
    if (repaired == 0) throw std::runtime_error("no font with a ToUnicode map");
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    pdf = QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    return {};
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
}

}  // namespace buyqv8
