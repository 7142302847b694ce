#include "workbench/shell/ui/grid_cell_painter.h"

#include "workbench/shell/ui/grid_view.h"
#include "workbench/tables/grid_routines.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace vz::shell::ui {

void GridCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = dynamic_cast<const GridTableModel*>(index.model());
  if (!model) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  vz::model::GridModel& grid = model->grid();
  const int col = index.column(), row = index.row();
  vz::model::CellPaint cell = grid.paintCell(col, row);
  cell.Text = numberedCellText(grid, col, row, cell.Text);
  const QRect r = option.rect;
  const QFontMetrics fm(option.font);
  const vz::tables::TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  const vz::tables::CellTextLayout layout = vz::tables::StringGrid_DrawCell_WrapHeader(
      grid, col, row, rect, cell, [&fm](std::string_view text, int width, bool wrap) {
        const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        return fm.boundingRect(QRect(0, 0, std::max(1, width), 10000), wrap ? Qt::TextWordWrap : 0, t).height();
      });
  painter->save();
  painter->fillRect(r, toQColor(cell.Brush));
  if (option.state & QStyle::State_Selected && !cell.Fixed) painter->fillRect(r, QColor(51, 153, 255, 70));
  painter->setFont(index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : option.font);
  const QRect textRect(layout.TextRect.Left, layout.TextRect.Top, layout.TextRect.width(),
                       layout.TextRect.Bottom - layout.TextRect.Top);
  Qt::Alignment align = Qt::AlignTop;
  switch (layout.Alignment) {
    case vz::model::CellAlignment::Left:
      align |= Qt::AlignLeft;
      break;
    case vz::model::CellAlignment::Center:
      align |= Qt::AlignHCenter;
      break;
    case vz::model::CellAlignment::Right:
      align |= Qt::AlignRight;
      break;
  }
  painter->setPen(Qt::black);
  painter->drawText(textRect, static_cast<int>(align) | (layout.WordWrap ? Qt::TextWordWrap : 0),
                    QString::fromStdString(cell.Text));
  if (cell.HasMarkLine) {
    painter->setPen(QPen(Qt::red, 6, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(r.left() + cell.MarkX1, r.top() + cell.MarkY1, r.left() + cell.MarkX2, r.top() + cell.MarkY2);
  }
  painter->restore();
  // A header taller than its row raised the row in the model: follow it.
  if (auto* view = qobject_cast<QTableView*>(parent()); view && row == 0 && view->rowHeight(0) < grid.rowHeight(0))
    QMetaObject::invokeMethod(
        view, [view, h = grid.rowHeight(0)] { view->setRowHeight(0, h); }, Qt::QueuedConnection);
}

namespace {
/// The pick-list editor's own name: tests and the key handling find it by it.
constexpr const char* kPickListName = "GridPickListEditor";
}  // namespace

QWidget* GridCellPainter::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  const auto* model = dynamic_cast<const GridTableModel*>(index.model());
  const std::vector<std::string> items =
      model ? model->grid().pickListOf(index.column(), index.row()) : std::vector<std::string>{};
  if (items.empty()) return QStyledItemDelegate::createEditor(parent, option, index);
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(kPickListName));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // A typed text is taken exactly as typed, whichever key ends the edit: the
  // box's own completer would match it without case, and its Return would
  // then hand the item over as a pick («вал» became «ВАЛ» without a word, and
  // the view was given the closed editor's data once more). The list is there
  // to pick from.
  box->setCompleter(nullptr);
  for (const std::string& item : items) box->addItem(QString::fromStdString(item));
  // A pick ends the edit as Enter would: the cell gets the item at once.
  QObject::connect(box, &QComboBox::activated, box, [this, box](int) {
    auto* self = const_cast<GridCellPainter*>(this);
    emit self->commitData(box);
    emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
  });
  return box;
}

void GridCellPainter::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box || editor->objectName() != QLatin1String(kPickListName)) {
    QStyledItemDelegate::setEditorData(editor, index);
    return;
  }
  const QString text = index.data(Qt::EditRole).toString();
  const int at = box->findText(text.trimmed());
  box->setCurrentIndex(at);
  box->setEditText(text);
}

void GridCellPainter::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box || editor->objectName() != QLatin1String(kPickListName)) {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    return;
  }
  QRect r = option.rect;
  r.setWidth(std::max(r.width(), box->sizeHint().width()));
  editor->setGeometry(r);
}

void GridCellPainter::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* box = qobject_cast<QComboBox*>(editor);
  if (!box || editor->objectName() != QLatin1String(kPickListName)) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  model->setData(index, box->currentText(), Qt::EditRole);
}

}  // namespace vz::shell::ui
