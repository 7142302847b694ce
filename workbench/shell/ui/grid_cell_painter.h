#pragma once
// The painter of a table cell: the brush and text the grid model gives, laid
// out by the tables' draw-cell routine (header row and column 0 centred and
// wrapped, other cells right-aligned, 5 pixels in from the sides), and the
// red line on a header row whose height can be dragged; and the cell's
// editor.

#include <QStyledItemDelegate>

namespace vz::shell::ui {

class GridCellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// The cell's editor: a pick list where the grid names items for the
  /// cell (the text can still be typed), else the plain text editor.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  /// A pick list is at least as wide as its longest item and its button: a
  /// narrow column would hide the type being chosen.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

}  // namespace vz::shell::ui
