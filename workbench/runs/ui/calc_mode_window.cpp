/*
 * Shows the calculation mode dialog as a Qt view over a Tfrm_calcmodeselect object, which holds
 * the values and decides the colours, the locked columns and what each answer means. showState
 * copies that object into the widgets and readState copies the widgets back; each user action
 * reads first, lets the object react and then repaints. The flag m_syncing is up while the code
 * itself changes widgets, so that their signals are not taken for user input. Installing the
 * window also gives the runs state the callbacks through which the technology file's writer asks
 * for the chosen values.
 */
#include "workbench/runs/ui/calc_mode_window.h"

#include "workbench/model/int_index.h"
#include "workbench/model/ui/options_controls.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/ui/runs_ui_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vz::runs::ui {

namespace {

// The lowest byte is red and the third is blue, so 0x00FFFF becomes red 255, green 255, blue 0,
// which is yellow.
QColor qcolor(vz::model::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

/// The two value columns take what their masks allow: up to one digit, a
/// point and two decimals for Zmin, up to two digits for the grade. A
/// validator keeps an untouched cell empty, where a fixed mask would leave
/// its point behind.
class ValueDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class picks the editor by the type of the cell's data; for anything but a line edit
    // the cast gives null and there is nothing to put a validator on.
    auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!e) return nullptr;
    const std::string mask = Tfrm_calcmodeselect::sgSelectOpersGetEditMask(index.column() + 1);
    // The parts are optional so that half-typed values pass: "", "0", "0." and "0.35" are accepted
    // for Zmin, while "12" fits the grade column alone.
    const QString re = mask == "9.99" ? "\\d?(\\.\\d{0,2})?" : "\\d{0,2}";
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(re), e));
    return e;
  }
};

}  // namespace

// The state is held by reference and must outlive the window. The widgets are children of the
// dialog and go with it. They stay empty until showState fills them.
CalcModeSelectWindow::CalcModeSelectWindow(Tfrm_calcmodeselect& st, QWidget* parent) : QDialog(parent), state(st) {
  setObjectName("frm_calcmodeselect");
  setWindowTitle("Управление режимом проектного расчета");
  auto* lay = new QVBoxLayout(this);
  auto* lbIgnore = new QLabel("Включить режим игнорирования следующих параметров расчета", this);
  QFont bold = lbIgnore->font();
  bold.setBold(true);
  lbIgnore->setFont(bold);
  lbIgnore->setAlignment(Qt::AlignCenter);
  lay->addWidget(lbIgnore);
  auto* boxes = new QHBoxLayout;
  cbNomFree = new QCheckBox("Номиналы", this);
  cbTolFree = new QCheckBox("Отклонения размеров", this);
  cbZminFree = new QCheckBox("Минимальные припуски", this);
  cbITfree = new QCheckBox("Квалитеты", this);
  for (QCheckBox* c : {cbNomFree, cbTolFree, cbZminFree, cbITfree}) boxes->addWidget(c);
  lay->addLayout(boxes);

  auto* middle = new QHBoxLayout;
  cgSelectOpers =
      new vz::model::ui::TCheckGroupBox("cgSelectOpers", "Выбор операций для применения режима расчета", {}, 3, this);
  middle->addWidget(cgSelectOpers, 1);
  sgSelectOpers = new QTableWidget(0, 3, this);
  sgSelectOpers->setObjectName("sgSelectOpers");
  sgSelectOpers->setHorizontalHeaderLabels({"Операция", "Zmin", "Квалитет"});
  sgSelectOpers->verticalHeader()->hide();
  sgSelectOpers->setColumnWidth(0, 80);
  sgSelectOpers->setColumnWidth(1, 48);
  sgSelectOpers->setColumnWidth(2, 80);
  sgSelectOpers->setItemDelegateForColumn(1, new ValueDelegate(sgSelectOpers));
  sgSelectOpers->setItemDelegateForColumn(2, new ValueDelegate(sgSelectOpers));
  sgSelectOpers->setMinimumWidth(220);
  middle->addWidget(sgSelectOpers);
  lay->addLayout(middle, 1);

  cbErrorOff = new QCheckBox("Игнорировать ошибки", this);
  cbErrorOff->setToolTip("Игнорировать любые ошибки и продолжать расчет до конца");
  lay->addWidget(cbErrorOff);
  auto* buttons = new QHBoxLayout;
  bbSetCalcMode = new QPushButton("Установить ", this);
  bbClearCalcModeSet = new QPushButton("Сбросить", this);
  bbSelectAllOpers = new QPushButton("Выбрать все", this);
  for (QPushButton* b : {bbSetCalcMode, bbClearCalcModeSet, bbSelectAllOpers}) {
    // Buttons in a QDialog are auto-default, so Enter could otherwise press one of them while a
    // value is being typed.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  lay->addLayout(buttons);

  // Ends exec() with this result; closing the window in another way returns a different one.
  QObject::connect(bbSetCalcMode, &QPushButton::clicked, this, [this] { done(vz::os::mrYes); });
  auto setAll = [this](bool value) {
    // Typed values and ticks are taken over first, since showState rebuilds the widgets from the
    // state and would otherwise drop them.
    readState();
    state.Set_calcmodeselect_AllChecks(value);
    showState();
  };
  QObject::connect(bbClearCalcModeSet, &QPushButton::clicked, this, [setAll] { setAll(false); });
  QObject::connect(bbSelectAllOpers, &QPushButton::clicked, this, [setAll] { setAll(true); });
  // The number tells the state which of the two values the box stands for: 0 for Zmin, 1 for the
  // grade, the same order as the per-column arrays used in paintGrid.
  const std::pair<QCheckBox*, int> valueBoxes[] = {{cbZminFree, 0}, {cbITfree, 1}};
  for (const auto& [box, tag] : valueBoxes)
    QObject::connect(box, &QCheckBox::toggled, this, [this, tag = tag] {
      // toggled is also emitted when showState sets the box, at which point the other widgets are
      // only partly filled and must not be read back.
      if (m_syncing) return;
      readState();
      state.cbZmin_or_IT_FreeClick(tag);
      paintGrid();
    });
  // cellChanged also comes from new items, flags and backgrounds, hence the check of the flag
  // before the texts are copied.
  QObject::connect(sgSelectOpers, &QTableWidget::cellChanged, this, [this] {
    if (!m_syncing) gridToState();
  });
}

void CalcModeSelectWindow::Execute_calcmodeselect() {
  // The state drives the run and calls back for the modal part. The widgets are read back whatever
  // the result, and what to do with it is left to the state.
  state.Execute_calcmodeselect([this](Tfrm_calcmodeselect&) {
    showState();
    const int r = exec();
    readState();
    return r;
  });
}

void CalcModeSelectWindow::rebuildOpers() {
  QStringList items;
  for (const std::string& s : state.cgSelectOpers.Items) items << QString::fromStdString(s);
  cgSelectOpers->setItems(items);
  for (int i = 0; i < cgSelectOpers->count(); ++i) {
    const auto& checked = state.cgSelectOpers.Checked;
    // Checked may be shorter than Items, and an operation without an entry counts as not ticked.
    cgSelectOpers->setChecked(i, vz::model::inRange(checked, i) && vz::model::at(checked, i));
  }
  // A tick repaints the grid so that its rows follow.
  for (QCheckBox* b : cgSelectOpers->findChildren<QCheckBox*>())
    QObject::connect(b, &QCheckBox::toggled, this, [this] {
      // Ticks set by the code itself are skipped, as for the other boxes.
      if (m_syncing) return;
      readState();
      paintGrid();
    });
}

void CalcModeSelectWindow::showState() {
  m_syncing = true;
  cbNomFree->setChecked(state.cbNomFree);
  cbTolFree->setChecked(state.cbTolFree);
  cbZminFree->setChecked(state.cbZminFree);
  cbITfree->setChecked(state.cbITfree);
  cbErrorOff->setChecked(state.cbErrorOff);
  rebuildOpers();
  const auto& g = state.sgSelectOpers;
  // Row 0 of the state's grid is its heading, which the Qt table keeps apart, so state row r is
  // table row r - 1. The lower bound covers a grid without even a heading, where the difference
  // would be -1.
  sgSelectOpers->setRowCount(std::max(0, g.rowCount() - 1));
  for (int r = 1; r < g.rowCount(); ++r)
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(g.cell(c, r)));
      // The operation name is a label; just the two value columns can be edited.
      if (c == 0) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      // The table takes ownership of the item and deletes the one it replaces.
      sgSelectOpers->setItem(r - 1, c, item);
    }
  // Lowered before paintGrid, which raises and lowers the same flag itself. It is a plain bool and
  // does not nest, so calling paintGrid earlier would end the protection too soon.
  m_syncing = false;
  paintGrid();
}

void CalcModeSelectWindow::readState() {
  state.cbNomFree = cbNomFree->isChecked();
  state.cbTolFree = cbTolFree->isChecked();
  state.cbZminFree = cbZminFree->isChecked();
  state.cbITfree = cbITfree->isChecked();
  state.cbErrorOff = cbErrorOff->isChecked();
  // Brought to the length of Items first, so that there is one entry per operation for the loop to
  // fill.
  state.cgSelectOpers.Checked.resize(state.cgSelectOpers.Items.size());
  for (std::size_t k = 0; k < state.cgSelectOpers.Checked.size(); ++k)
    state.cgSelectOpers.Checked[k] = cgSelectOpers->checked(static_cast<int>(k));
  gridToState();
}

void CalcModeSelectWindow::gridToState() {
  auto& g = state.sgSelectOpers;
  // Stops at the shorter of the two grids, allowing for the heading row: four state rows match
  // three table rows. The operation column is left out because it cannot be edited, and cells
  // without an item keep their value in the state.
  for (int r = 0; r < sgSelectOpers->rowCount() && r + 1 < g.rowCount(); ++r)
    for (int c = 1; c < 3; ++c)
      if (const QTableWidgetItem* item = sgSelectOpers->item(r, c)) g.setCell(c, r + 1, item->text().toStdString());
}

void CalcModeSelectWindow::paintGrid() {
  // Changing flags or backgrounds emits cellChanged, which would otherwise copy the grid into the
  // state for each cell painted.
  m_syncing = true;
  sgSelectOpers->setEnabled(state.GridEnabled);
  for (int obj = 0; obj < 2; ++obj) {
    const int col = obj + 1;
    if (QTableWidgetItem* title = sgSelectOpers->horizontalHeaderItem(col))
      title->setBackground(qcolor(state.ColumnTitleColor[obj]));
    for (int r = 0; r < sgSelectOpers->rowCount(); ++r)
      if (QTableWidgetItem* item = sgSelectOpers->item(r, col)) {
        const Qt::ItemFlags f = item->flags();
        // Only the edit flag is switched, so a locked column can still be selected and the other
        // flags survive.
        item->setFlags(state.ColumnReadOnly[obj] ? f & ~Qt::ItemIsEditable : f | Qt::ItemIsEditable);
      }
  }
  // The background goes by row and covers the operation column as well; the state is asked with
  // its own row number, one higher because of its heading.
  for (int r = 0; r < sgSelectOpers->rowCount(); ++r)
    for (int c = 0; c < 3; ++c)
      if (QTableWidgetItem* item = sgSelectOpers->item(r, c))
        item->setBackground(qcolor(state.SG_PrepareCanvas(r + 1)));
  m_syncing = false;
}

void installCalcModeSelectWindow(QWidget* parent) {
  auto& window = runsUiState().frm_calcmodeselect_window;
  // A second call keeps the window that exists and ignores the new parent, but sets the callbacks
  // below again.
  if (!window) window = new CalcModeSelectWindow(frm_calcmodeselect(), parent);
  // The technology file's writer asks the window for the values of the
  // operations whose rows it marked.
  runsState().CalcModeOperValues.Zmin = [](const std::string& oper) {
    return frm_calcmodeselect().Get_ZminFree_calcmodeselect(oper);
  };
  runsState().CalcModeOperValues.Grade = [](const std::string& oper) {
    return frm_calcmodeselect().Get_ITfree_calcmodeselect(oper);
  };
}

void uninstallCalcModeSelectWindow() {
  // The callbacks go first, so that the writer no longer asks for values once the window is gone.
  runsState().CalcModeOperValues = {};
  delete runsUiState().frm_calcmodeselect_window;
  // Set to null so that a later install builds a new window instead of keeping a dangling pointer.
  runsUiState().frm_calcmodeselect_window = nullptr;
}

}  // namespace vz::runs::ui
