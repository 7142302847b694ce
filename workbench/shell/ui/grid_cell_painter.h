#pragma once
// The painter of a table cell: the brush and text the grid model gives, laid
// out by the tables' draw-cell routine (header row and column 0 centred and
// wrapped, other cells right-aligned, 5 pixels in from the sides), and the
// red line on a header row whose height can be dragged.

#include <QStyledItemDelegate>

namespace vz::shell::ui {

class GridCellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vz::shell::ui
