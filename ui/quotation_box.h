// How the two result boxes lay out the quotation: a readable line spacing in
// both, and in the items box a right-aligned amount column. Only the layout
// changes; the text, and so what Ctrl+A, Ctrl+C copies, stays as built.
#pragma once

class QPlainTextEdit;

namespace buyqv8 {

enum class AmountColumn { None, RightAligned };

// Call after the box has its font and its size from the stored layout.
void SetUpQuotationBox(QPlainTextEdit* box, AmountColumn column);

}  // namespace buyqv8
