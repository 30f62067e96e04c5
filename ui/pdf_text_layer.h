// The text layer of a saved PDF. Qt's PDF writer maps each embedded glyph
// back to the lowest code point the font gives that glyph, so an ideograph
// whose glyph a Kangxi radical shares reads back as the radical (入 as
// U+2F0A), ～ as U+301C, ・ as U+2027 with Noto, a ligature as its
// presentation form. A PDF reader's search and copy then see characters the
// page never showed, and a glyph no character maps to (Noto's proportional
// digits in Latin text) reads back as nothing. The page knows what it drew;
// this rewrites each font's /ToUnicode map from that.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QSet>
#include <QString>
#include <vector>

class QTextDocument;

namespace buyqv8 {

// The characters behind each glyph a page drew, per font face, with the
// glyphs in the order they were first drawn.
class DrawnText {
 public:
  // Every glyph the document's layout draws (lay it out on the device it is
  // drawn on first). Documents are added in the order they are drawn.
  void Add(const QTextDocument& document);

  struct Face {
    QByteArray key;  // the face's name table: one per font file face, whatever the size
    QRawFont font;
    std::vector<quint32> order;    // each glyph once, as first drawn
    QSet<quint32> glyphs;          // the same as a set
    QHash<quint32, QString> text;  // a glyph and the characters of its cluster
  };
  const std::vector<Face>& Faces() const { return m_faces; }

 private:
  Face& FaceOf(const QRawFont& font);
  std::vector<Face> m_faces;
};

// Rewrites the /ToUnicode map of every font of `pdf` (a file Qt's PDF writer
// made from the drawn pages) so that each glyph reads back as the characters
// it was drawn for. The work is done by a module with qpdf (pdf_text_module.h)
// that is loaded on the first call, so that the program starts without it.
// Returns an empty string, or why it could not (the module not loaded
// included); `pdf` is then unchanged.
QString RepairPdfText(QByteArray& pdf, const DrawnText& drawn);

// The module file to load instead of the ones the program looks for; an
// empty path looks for them again. For tests.
void SetPdfTextModule(const QString& path);

}  // namespace buyqv8
