/*
 * Draws the comparison held by a TRezultsDiff that the model, the cell painter and the status bar
 * refer to but do not own, so it must outlive them. The model hands the grid's text to the view,
 * and the painter asks the comparison for the row's colour and adds text, column lines and the
 * selection frame. Nothing here watches for changes: the owner calls refresh and repaints.
 */
#include "workbench/runs/ui/rezults_diff_grid.h"

#include "workbench/model/int_index.h"

#include <QPainter>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace vz::runs::ui {

namespace {
constexpr vz::model::TColor kLineDark = 0x333333;
constexpr int kTextDx = 3;
constexpr int kTextDy = 2;
}  // namespace

QColor diffQColor(vz::model::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

RezultsDiffTableModel::RezultsDiffTableModel(TRezultsDiff& diff, QObject* parent)
    : QAbstractTableModel(parent), m_diff(diff) {}

// The table is flat, so a valid parent, which means a cell, has no rows under it.
int RezultsDiffTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_diff.ResultGrid.rowCount();
}

int RezultsDiffTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_diff.ResultGrid.colCount();
}

// The comparison's grid takes the column first and the row second, the reverse of Qt's index
// order.
QVariant RezultsDiffTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return QString::fromStdString(m_diff.ResultGrid.cell(index.column(), index.row()));
}

// The reset makes the view read all cells again and also clears its selection and current cell.
void RezultsDiffTableModel::refresh() {
  beginResetModel();
  endResetModel();
}

RezultsDiffCellPainter::RezultsDiffCellPainter(TRezultsDiff& diff, QObject* parent)
    : QStyledItemDelegate(parent), m_diff(diff) {}

void RezultsDiffCellPainter::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int c = index.column(), r = index.row();
  const QRect rect = option.rect;
  p->save();
  p->fillRect(rect, diffQColor(m_diff.cellBackground(c, r)));
  p->setClipRect(rect);
  p->setFont(option.font);
  p->setPen(Qt::black);
  const QString text = index.data().toString();
  // A line longer than its pane is drawn whole from its scrolled start;
  // the clip keeps it inside the pane.
  const QRect textRect = rect.adjusted(kTextDx - textOffset(c), kTextDy, 0, 0);
  p->drawText(QRect(textRect.topLeft(), QSize(std::max(textRect.width(), option.fontMetrics.horizontalAdvance(text) + 1),
                                              textRect.height())),
              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  p->setClipping(false);
  if (!m_diff.Lines1.empty() || !m_diff.Lines2.empty()) {
    // The lines run from the top of the grid: painting cell by cell they
    // join into one line down each column.
    const int top = rect.top();
    if (c == 0 || c == 2 || c == 1) {
      p->setPen(diffQColor(c == 1 ? kLineDark : vz::model::clWindow));
      p->drawLine(rect.right(), top, rect.right(), rect.bottom());
    }
    if (c == 1 || c == 3) {
      p->setPen(diffQColor(vz::model::clSilver));
      p->drawLine(rect.left(), top, rect.left(), rect.bottom());
    }
  }
  // The frame is drawn once for the row, with its last column, and starts at x 0 to span all four.
  if ((option.state & QStyle::State_Selected) && c == 3) {
    QStyleOptionFocusRect focus;
    focus.rect = QRect(0, rect.top(), rect.right() + 1, rect.height());
    focus.state = QStyle::State_HasFocus;
    if (auto* view = qobject_cast<const QTableView*>(option.widget))
      view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, view);
    else p->drawRect(focus.rect.adjusted(0, 0, -1, -1));
  }
  p->restore();
}

// Negative offsets become 0 and columns outside 0 to 3 are ignored. The caller repaints the view.
void RezultsDiffCellPainter::setTextOffset(int col, int pixels) {
  if (col >= 0 && col < 4) m_offsets[col] = std::max(0, pixels);
}

int RezultsDiffCellPainter::textOffset(int col) const { return col >= 0 && col < 4 ? m_offsets[col] : 0; }

RezultsDiffStatusBar::RezultsDiffStatusBar(TRezultsDiff& diff, QWidget* parent) : QWidget(parent), m_diff(diff) {
  setObjectName(QStringLiteral("StatusBar1"));
}

QSize RezultsDiffStatusBar::sizeHint() const {
  return {4 * PANEL_WIDTH + LAST_PANEL_WIDTH, fontMetrics().height() + 6};
}

QString RezultsDiffStatusBar::panelText(int i) const {
  return QString::fromStdString(vz::model::at(m_diff.statusPanels(), i));
}

void RezultsDiffStatusBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int i = 0; i < 4; ++i) {
    // The rectangle is one pixel short because the pen's outline adds one: 111 becomes the full
    // 112, so neighbouring panels touch without overlapping.
    const QRect panel(i * PANEL_WIDTH, 0, PANEL_WIDTH - 1, height());
    const QColor color = diffQColor(vz::model::at(RezultsDiff_Colors, i));
    p.setPen(color);
    p.setBrush(color);
    p.drawRect(panel);
    p.setPen(Qt::black);
    p.setClipRect(panel);
    p.drawText(panel, Qt::AlignLeft | Qt::AlignTop, QStringLiteral(" ") + panelText(i) + QStringLiteral(" "));
    p.setClipping(false);
  }
}

}  // namespace vz::runs::ui
