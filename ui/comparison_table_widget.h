// The edition comparison's table: as large as all of its rows and columns,
// which Qt's own hint for a table exceeds by room for scroll bars it does
// not show. Where the dialog is smaller, the table scrolls.
#pragma once

#include <QTableWidget>

namespace buyqv8 {

class ComparisonTableWidget : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  QSize sizeHint() const override;
};

}  // namespace buyqv8
