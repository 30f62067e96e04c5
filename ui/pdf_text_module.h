// The boundary between the program and the module that rewrites a saved
// PDF's text layer with qpdf. The module is loaded only when a PDF is saved,
// so that qpdf and the libraries it pulls in cost no start of the program;
// across the boundary go plain bytes and records, never C++ or Qt objects.
#pragma once

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// A glyph a page drew and the UTF-16 characters of its cluster (none when
// another glyph of the cluster carries them).
struct BuyQV8PdfGlyph {
  uint32_t glyph;
  const char16_t* text;
  size_t length;
};

// One font face of the page: its glyphs in the order they were first drawn,
// and the glyph the face's own character map gives the first character of
// `text` (0 when it has none), asked of the program.
struct BuyQV8PdfFace {
  const struct BuyQV8PdfGlyph* glyphs;
  size_t count;
  const void* context;
  uint32_t (*glyph_of)(const void* context, const char16_t* text, size_t length);
};

// Rewrites the /ToUnicode map of every font of the PDF in `pdf`. On success
// it hands the whole new file to `write` once and returns 1; otherwise it
// returns 0 with the reason, NUL-terminated and cut to fit, in `error`.
typedef int (*BuyQV8RepairPdfText)(const char* pdf, size_t size, const struct BuyQV8PdfFace* faces,
                                   size_t face_count, void (*write)(void* sink, const char* data, size_t size),
                                   void* sink, char* error, size_t error_size);

// The entry point's name; a new name for every change of the records above,
// so that a module of another build is refused instead of misread.
#define BUYQV8_REPAIR_PDF_TEXT "buyqv8_repair_pdf_text_v1"

#ifdef __cplusplus
}
#endif
