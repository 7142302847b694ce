#pragma once
// The Qt grid of a table: a view over the GUI-free grid model. The model
// decides what each cell shows and how it is painted; edits, double clicks
// and repaints go back and forth through the model's events.

#include "workbench/model/grid_model.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <map>
#include <string>

namespace vz::shell::ui {

/// The platform colour $00BBGGRR as a Qt colour.
QColor toQColor(vz::model::TColor c);

/// What a cell shows: under the "№" header (the fixed first column) the row's
/// number after its comment mark, so that the column numbers the rows; any
/// other cell its text.
inline std::string numberedCellText(const vz::model::GridModel& g, int col, int row, const std::string& text) {
  if (col != 0 || row < g.fixedRows() || g.fixedCols() < 1) return text;
  return (text.empty() ? std::string() : text + " ") + std::to_string(row);
}

class GridTableModel : public QAbstractTableModel {
 public:
  explicit GridTableModel(vz::model::GridModel& grid, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  /// Everything may have changed (texts, marks, rows): show it again
  /// (a reset only when the counts changed).
  void refresh();
  /// A refresh on the next turn of the event loop; asked again before it
  /// runs, it still runs once.
  void postRefresh();
  vz::model::GridModel& grid() const { return m_grid; }
  /// True while the view edits a cell: a refresh then waits, so that the
  /// editor keeps what is being typed.
  std::function<bool()> isEditing;

 private:
  vz::model::GridModel& m_grid;
  bool m_refreshing = false;
  bool m_refreshPosted = false;
  int m_rows = 0;  ///< the counts the view was last told of
  int m_cols = 0;
};

class GridView : public QTableView {
 public:
  GridView(vz::model::GridModel& grid, QWidget* parent = nullptr);
  GridTableModel* gridModel() const { return m_model; }
  /// Column widths from the model.
  void applyColumnWidths();
  /// The width that holds every word of the column's header whole.
  int headerWordsWidth(int col) const;
  /// The width that holds the longest text of a fixed column's rows on one line.
  int fixedColumnTextWidth(int col) const;
  /// Widens the fixed columns that are narrower than their texts.
  void fitFixedColumns();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  /// The grid model's selection follows the view's.
  void syncSelection();
  GridTableModel* m_model;
  /// What a fixed column's width was last measured from.
  struct FixedColumnMeasure {
    bool valid = false;
    QFont font;
    QStringList texts;
    int width = 0;
  };
  mutable std::map<int, FixedColumnMeasure> m_fixedMeasures;
  /// What a header's width was last measured from.
  struct HeaderMeasure {
    bool valid = false;
    QFont font;
    QString text;
    int width = 0;
  };
  mutable std::map<int, HeaderMeasure> m_headerMeasures;
};

}  // namespace vz::shell::ui
