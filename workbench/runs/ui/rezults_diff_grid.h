#pragma once
// The pieces of the comparison window that draw: the table model over the
// comparison grid, the painter of its cells (row colours and the column
// lines) and the status bar whose four panels are the colour legend.

#include "workbench/runs/rezults_diff.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

namespace vz::runs::ui {

QColor diffQColor(vz::model::TColor c);

class RezultsDiffTableModel : public QAbstractTableModel {
 public:
  explicit RezultsDiffTableModel(TRezultsDiff& diff, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  /// The comparison changed: the view shows it again.
  void refresh();
  TRezultsDiff& diff() const { return m_diff; }

 private:
  TRezultsDiff& m_diff;
};

/// Paints a cell as the comparison wants it: the background of its row's
/// kind, the text 3 pixels right and 2 down, the separating lines.
class RezultsDiffCellPainter : public QStyledItemDelegate {
 public:
  RezultsDiffCellPainter(TRezultsDiff& diff, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  /// How far the text of a column is scrolled to the left, in pixels: each
  /// text pane scrolls sideways on its own.
  void setTextOffset(int col, int pixels);
  int textOffset(int col) const;

 private:
  TRezultsDiff& m_diff;
  int m_offsets[4] = {0, 0, 0, 0};
};

/// Four panels in the comparison's colours with the counts, then a narrow one.
class RezultsDiffStatusBar : public QWidget {
 public:
  static constexpr int PANEL_WIDTH = 112;
  static constexpr int LAST_PANEL_WIDTH = 8;
  explicit RezultsDiffStatusBar(TRezultsDiff& diff, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  /// The text panel i shows.
  QString panelText(int i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TRezultsDiff& m_diff;
};

}  // namespace vz::runs::ui
