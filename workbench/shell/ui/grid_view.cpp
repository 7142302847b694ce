#include "workbench/shell/ui/grid_view.h"

#include "workbench/shell/ui/grid_cell_painter.h"
#include "workbench/tables/grid_routines.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace vz::shell::ui {

using vz::model::GridModel;

QColor toQColor(vz::model::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

GridTableModel::GridTableModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {
  m_rows = m_grid.rowCount();
  m_cols = m_grid.colCount();
  // A repaint may be asked for in the middle of an edit: show it afterwards.
  m_grid.OnRepaint = [this](GridModel&) { postRefresh(); };
}

void GridTableModel::postRefresh() {
  // A table fills row by row, each row asking for a repaint: the requests of
  // one turn of the event loop share one refresh.
  if (m_refreshPosted) return;
  m_refreshPosted = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_refreshPosted = false;
        refresh();
      },
      Qt::QueuedConnection);
}

int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }
int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int c = index.column(), r = index.row();
  switch (role) {
    case Qt::DisplayRole: {
      const vz::model::CellPaint p = m_grid.paintCell(c, r);
      return QString::fromStdString(numberedCellText(m_grid, c, r, p.Text));
    }
    case Qt::EditRole:
      return QString::fromStdString(m_grid.cell(c, r));
    case Qt::BackgroundRole:
      return toQColor(m_grid.paintCell(c, r).Brush);
    case Qt::TextAlignmentRole: {
      const auto a = m_grid.paintCell(c, r).Alignment;
      const Qt::Alignment h = a == vz::model::CellAlignment::Right    ? Qt::AlignRight
                              : a == vz::model::CellAlignment::Center ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::FontRole:
      if (c < m_grid.fixedCols() || r < m_grid.fixedRows()) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    default:
      return {};
  }
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const std::string text = value.toString().toStdString();
  if (text == m_grid.cell(index.column(), index.row())) return true;
  // What a user typing into the cell does: the cell check and the undo
  // history hear of it through the grid's events.
  m_grid.editCell(index.column(), index.row(), text);
  if (m_grid.rowCount() == m_rows && m_grid.colCount() == m_cols)
    emit dataChanged(this->index(0, 0), this->index(m_rows - 1, m_cols - 1));
  else
    postRefresh();
  return true;
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() >= m_grid.fixedCols() && index.row() >= m_grid.fixedRows()) f |= Qt::ItemIsEditable;
  return f;
}

void GridTableModel::refresh() {
  if (m_refreshing) return;
  if (isEditing && isEditing()) {
    QTimer::singleShot(50, this, [this] { refresh(); });
    return;
  }
  m_refreshing = true;
  if (m_grid.rowCount() != m_rows || m_grid.colCount() != m_cols) {
    beginResetModel();
    m_rows = m_grid.rowCount();
    m_cols = m_grid.colCount();
    endResetModel();
  } else if (m_rows > 0 && m_cols > 0) {
    emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
  }
  m_refreshing = false;
}

GridView::GridView(GridModel& grid, QWidget* parent) : QTableView(parent), m_model(new GridTableModel(grid, this)) {
  setObjectName(QString::fromStdString(grid.name()));
  setModel(m_model);
  setItemDelegate(new GridCellPainter(this));
  m_model->isEditing = [this] { return state() == QAbstractItemView::EditingState; };
  // Row 0 and column 0 of the grid are its own header cells.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  applyColumnWidths();
  QObject::connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });
  // Names written into the fixed column later (the technology table's
  // dimensions after a calculation) widen it too.
  QObject::connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { fitFixedColumns(); });
}

int GridView::fixedColumnTextWidth(int col) const {
  // The row header holds its longest text on one line ("D5 10" must not
  // wrap under "Имя"), with the cell's text margins.
  const GridModel& g = m_model->grid();
  QFont bold = font();
  bold.setBold(true);
  QStringList texts;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) texts << m_model->index(r, col).data(Qt::DisplayRole).toString();
  // Every refresh of the table asks again; the texts are measured only when
  // they (or the font) have changed since.
  FixedColumnMeasure& m = m_fixedMeasures[col];
  if (m.valid && m.font == bold && m.texts == texts) return m.width;
  const QFontMetrics fm(bold);
  int widest = 0;
  for (const QString& t : texts) widest = std::max(widest, fm.horizontalAdvance(t));
  m = {true, bold, std::move(texts), widest ? widest + 2 * vz::tables::CELL_TextMargin + 4 : 0};
  return m.width;
}

void GridView::fitFixedColumns() {
  GridModel& g = m_model->grid();
  for (int c = 0; c < g.fixedCols() && c < g.colCount(); ++c) {
    if (g.colWidth(c) <= 0) continue;
    const int w = fixedColumnTextWidth(c);
    if (columnWidth(c) < w) setColumnWidth(c, w);
  }
}

int GridView::headerWordsWidth(int col) const {
  // The header wraps between words, never inside one: the column must hold
  // its longest word whole, with the cell's text margins.
  const QModelIndex head = m_model->index(0, col);
  const QVariant f = head.data(Qt::FontRole);
  const QFont headFont = f.isValid() ? f.value<QFont>() : font();
  const QString text = head.data(Qt::DisplayRole).toString();
  // The widths are applied again after every load and reset: a header is
  // measured only when its text (or its font) has changed since.
  HeaderMeasure& m = m_headerMeasures[col];
  if (m.valid && m.font == headFont && m.text == text) return m.width;
  const QFontMetrics fm(headFont);
  // Built once: compiling the expression cost more than the split itself.
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  int widest = 0;
  for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
    widest = std::max(widest, fm.horizontalAdvance(word));
  m = {true, headFont, text, widest ? widest + 2 * vz::tables::CELL_TextMargin + 4 : 0};
  return m.width;
}

void GridView::applyColumnWidths() {
  GridModel& g = m_model->grid();
  for (int c = 0; c < g.colCount(); ++c) {
    // A column of width 0 is a hidden column.
    setColumnHidden(c, g.colWidth(c) <= 0);
    if (g.colWidth(c) > 0) setColumnWidth(c, std::max(g.colWidth(c), headerWordsWidth(c)));
  }
  fitFixedColumns();
}

void GridView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  syncSelection();
}

void GridView::syncSelection() {
  if (!selectionModel()) return;
  const QModelIndexList cells = selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return;
  vz::model::TGridRect r{cells.front().column(), cells.front().row(), cells.front().column(), cells.front().row()};
  for (const QModelIndex& i : cells) {
    r.Left = std::min(r.Left, i.column());
    r.Right = std::max(r.Right, i.column());
    r.Top = std::min(r.Top, i.row());
    r.Bottom = std::max(r.Bottom, i.row());
  }
  m_model->grid().setSelection(r);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  GridModel& g = m_model->grid();
  if (index.isValid() && index.column() < g.fixedCols()) {
    g.dblClick(index.column(), index.row());
    m_model->refresh();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid()) m_model->grid().setCurrent(current.column(), current.row());
  syncSelection();
}

}  // namespace vz::shell::ui
