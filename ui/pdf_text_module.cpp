// The part of the saved PDF's text layer that needs qpdf, built as a module
// of its own that the program loads when it saves a PDF (pdf_text_module.h).
#include "ui/pdf_text_module.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace {

// A CMap's bfchar and bfrange entries: character code (the glyph's number in
// the embedded subset) to UTF-16.
using ToUnicode = std::map<std::uint32_t, std::u16string>;

std::uint32_t Code(const std::string& bytes) {
  std::uint32_t code = 0;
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
        const std::uint32_t low = Code(token.getValue());
        const std::uint32_t high = Code(next().getValue());
        if (high < low || high - low > 0xFFFF) throw std::runtime_error("ToUnicode: bad range");
        QPDFTokenizer::Token target = next();
        if (target.getType() == QPDFTokenizer::tt_array_open) {
          std::uint32_t code = low;
          for (target = next(); target.getType() == QPDFTokenizer::tt_string; target = next())
            map[code++] = Utf16(target.getValue());
          if (target.getType() != QPDFTokenizer::tt_array_close) throw std::runtime_error("ToUnicode: bad array");
        } else {
          std::u16string text = Utf16(target.getValue());
          if (text.empty()) throw std::runtime_error("ToUnicode: empty range target");
          for (std::uint32_t code = low; code <= high; ++code, ++text.back()) map[code] = text;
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

// The drawn face that an embedded font was made from. Qt's PDF writer
// numbers the glyphs of a font's subset in the order they are first drawn,
// after .notdef, and names each glyph by a character of the face's character
// map where it has one: each such name must lead back to the glyph drawn in
// that place.
const BuyQV8PdfFace* FaceOf(const ToUnicode& map, const BuyQV8PdfFace* faces, std::size_t count) {
  for (const BuyQV8PdfFace& face : std::span(faces, count)) {
    int anchors = 0;
    bool all = true;
    for (const auto& [code, text] : map) {
      if (code == 0 || text.empty() || (text.size() == 1 && text[0] == 0)) continue;  // .notdef, unnamed
      if (code > face.count || face.glyphs[code - 1].glyph != face.glyph_of(face.context, text.data(), text.size())) {
        all = false;
        break;
      }
      ++anchors;
    }
    if (all && anchors > 0) return &face;
  }
  return nullptr;
}

std::string Repair(const char* pdf, std::size_t size, const BuyQV8PdfFace* faces, std::size_t count) {
  QPDF document;
  document.setSuppressWarnings(true);
  document.processMemoryFile("page", pdf, size);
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
    const BuyQV8PdfFace* face = FaceOf(map, faces, count);
    if (face == nullptr) throw std::runtime_error("no font drawn on the page matches " + name);
    // Every glyph of the subset, those without a name of Qt's too.
    for (std::size_t i = 0; i < face->count; ++i) {
      const BuyQV8PdfGlyph& glyph = face->glyphs[i];
      if (glyph.length > 0) map[static_cast<std::uint32_t>(i + 1)] = std::u16string(glyph.text, glyph.length);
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
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

void Tell(const char* reason, char* error, std::size_t size) {
  if (size == 0) return;
  const std::size_t length = std::min(std::strlen(reason), size - 1);
  std::memcpy(error, reason, length);
  error[length] = '\0';
}

}  // namespace

// Nothing may leave the module but its return value: an exception crossing
// the C boundary would end the program.
extern "C" __attribute__((visibility("default"))) int buyqv8_repair_pdf_text_v1(
    const char* pdf, size_t size, const BuyQV8PdfFace* faces, size_t face_count,
    void (*write)(void* sink, const char* data, size_t size), void* sink, char* error, size_t error_size) {
  try {
    const std::string out = Repair(pdf, size, faces, face_count);
    write(sink, out.data(), out.size());
    return 1;
  } catch (const std::exception& e) {
    Tell(e.what(), error, error_size);
  } catch (...) {
    Tell("unknown failure", error, error_size);
  }
  return 0;
}

// The entry point has the type the program calls it by.
[[maybe_unused]] static constexpr BuyQV8RepairPdfText kEntryHasItsType = &buyqv8_repair_pdf_text_v1;
