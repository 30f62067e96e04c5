/*
 * Measures the table through its two headers.
 */
#include "ui/comparison_table_widget.h"

#include <QHeaderView>

namespace buyqv8 {

QSize ComparisonTableWidget::sizeHint() const {
  const int frame = 2 * frameWidth();
  // A header's length() totals its sections, so row heights count even with the vertical header
  // hidden.
  return {frame + horizontalHeader()->length(), frame + horizontalHeader()->sizeHint().height() + verticalHeader()->length()};
}

}  // namespace buyqv8
