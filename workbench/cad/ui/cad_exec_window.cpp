/*
 * Shows the CAD export dialog as a view of the shared form state in cadState().CADexec. A user
 * action first stores its value there or passes it to a CADexec_ handler, then showState copies
 * the whole state back into the widgets, so the rules about what is enabled, visible or named stay
 * in the handlers. The m_showing flag marks that copying, and the input slots that write to the
 * state check it so that a refresh is not taken for user input. Export, clear and cancel close the
 * dialog with different result codes, while the other actions leave it open and refresh it.
 */
#include "workbench/cad/ui/cad_exec_window.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/int_index.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vz::cad::ui {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

void apply(QWidget* w, const TControlState& s) {
  w->setEnabled(s.Enabled);
  w->setVisible(s.Visible);
}

}  // namespace

TItemsRadioGroup::TItemsRadioGroup(const QString& caption, int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_columns(columns) {
  // This grid becomes the group's layout, which setItems and the dialog later fetch with a
  // static_cast to QGridLayout. Another layout type here would break both.
  auto* grid = new QGridLayout(this);
  // Equal columns whatever the number of items, as a radio group lays them out.
  for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
}

// Replaces only the buttons held in m_buttons, so another widget in the same grid, such as the
// template check box, survives. A button's id is its item index, and the items fill the grid row
// by row: with 10 columns, item 12 lands in row 1, column 2.
void TItemsRadioGroup::setItems(const std::vector<std::string>& items) {
  for (QAbstractButton* b : m_buttons.buttons()) {
    m_buttons.removeButton(b);
    delete b;
  }
  auto* grid = static_cast<QGridLayout*>(layout());
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    auto* b = new QRadioButton(qs(model::at(items, i)), this);
    m_buttons.addButton(b, i);
    grid->addWidget(b, i / m_columns, i % m_columns);
  }
}

// An index without a button, such as -1, leaves nothing selected. An exclusive group does not let
// its checked button be unchecked, so exclusivity is lifted while all are cleared.
void TItemsRadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = m_buttons.button(index)) {
    b->setChecked(true);
    return;
  }
  m_buttons.setExclusive(false);
  for (QAbstractButton* b : m_buttons.buttons()) b->setChecked(false);
  m_buttons.setExclusive(true);
}

Tfrm_CADexec::Tfrm_CADexec(QWidget* parent) : QDialog(parent) {
  setObjectName("frm_CADexec");
  // The window gets a title but no close button, so the user leaves it through the dialog's own
  // buttons or the Escape key.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedWidth(770);
  setMinimumHeight(300);
  setMaximumHeight(600);
  auto* v = new QVBoxLayout(this);
  RGOperations = new TItemsRadioGroup("Состав Проекта: Чертеж, Заготовка и операционные эскизы", 10, this);
  v->addWidget(RGOperations);

  auto* middle = new QHBoxLayout;
  RGExportMode = new TItemsRadioGroup("Режим экспорта модели", 2, this);
  RGExportMode->setItems({CADexec_ModeCaptions.begin(), CADexec_ModeCaptions.end()});
  CbUseProjectDWT = new QCheckBox("Использовать файл шаблона CAD", RGExportMode);
  // With two columns the mode buttons take the rows from 0 down, so row 4 stays free for up to
  // eight modes. As a child of the group, the check box is also disabled and hidden together with
  // it.
  static_cast<QGridLayout*>(RGExportMode->layout())->addWidget(CbUseProjectDWT, 4, 0, 1, 2);
  middle->addWidget(RGExportMode, 1);
  auto* side = new QVBoxLayout;
  ImExportToCAD = new QLabel(this);
  ImExportToCAD->setFixedSize(48, 48);
  side->addWidget(ImExportToCAD);
  BExportToCAD = new QPushButton(this);
  bb3DopenSCADload = new QPushButton("Вызов OpenSCAD", this);
  BClearModel = new QPushButton("Сброс модели", this);
  BCancel = new QPushButton("Отмена", this);
  for (QWidget* w : {static_cast<QWidget*>(BExportToCAD), static_cast<QWidget*>(bb3DopenSCADload),
                     static_cast<QWidget*>(BClearModel), static_cast<QWidget*>(BCancel)})
    side->addWidget(w);
  side->addStretch();
  middle->addLayout(side);
  v->addLayout(middle);

  auto* files = new QGridLayout;
  lbDWGname = new QLabel(this);
  lbDWGfileInfo = new QLabel(this);
  lbDWTfile = new QLabel(this);
  sbDWTselect = new QToolButton(this);
  sbDWTselect->setText("...");
  sbDWTselect->setToolTip("Выбор файла шаблона проекта");
  spDWTcopyToOper = new QToolButton(this);
  spDWTcopyToOper->setText("->");
  spDWTcopyToOper->setToolTip("Копирование шаблона проекта в CAD-файл");
  Lb_maxDWGbak = new QLabel("Количество резервных копий CAD-файлов проекта", this);
  SE_maxDWGbak = new QSpinBox(this);
  SE_maxDWGbak->setRange(0, 7);
  files->addWidget(lbDWGname, 0, 0);
  files->addWidget(lbDWGfileInfo, 0, 1, 1, 3);
  files->addWidget(lbDWTfile, 1, 0, 1, 2);
  files->addWidget(sbDWTselect, 1, 2);
  files->addWidget(spDWTcopyToOper, 1, 3);
  files->addWidget(Lb_maxDWGbak, 2, 0, 1, 2);
  files->addWidget(SE_maxDWGbak, 2, 2);
  v->addLayout(files);
  // A QLabel has no click signal, so the mouse events of these two labels are caught in
  // eventFilter.
  lbDWGname->installEventFilter(this);
  lbDWTfile->installEventFilter(this);

  cadState().CADexec_TemplateDialog = [this](const std::string& filter) {
    // The filter is "extension|masks": the dialog shows the masks.
    const std::string masks = filter.substr(filter.find('|') == std::string::npos ? 0 : filter.find('|') + 1);
    // Qt expects the masks in parentheses, separated by blanks: "x|*.a;*.b" becomes "*.a;*.b (*.a
    // *.b)". A filter without a bar is used whole. A cancelled dialog returns an empty string.
    return QFileDialog::getOpenFileName(this, "Открыть существующий DWT-файл шаблона", QString(),
                                        qs(masks) + " (" + qs(masks).replace(';', ' ') + ")")
        .toStdString();
  };

  connect(&RGOperations->buttons(), &QButtonGroup::idClicked, this, [this](int i) {
    if (m_showing) return;
    // The index must be in the state before the handlers run, since they take no arguments and the
    // refresh after each of them selects the button from this value.
    cadState().CADexec.OperIndex = i;
    run(&CADexec_RGOperationsClick);
    run(&CADexec_RGOperationsSelectionChanged);
  });
  connect(&RGExportMode->buttons(), &QButtonGroup::idClicked, this, [this](int i) {
    if (m_showing) return;
    cadState().CADexec.ModeIndex = i;
    run(&CADexec_RGExportModeClick);
  });
  connect(CbUseProjectDWT, &QCheckBox::clicked, this, [this](bool on) {
    CADexec_CbUseProjectDWTClick(on);
    showState();
  });
  connect(SE_maxDWGbak, &QSpinBox::valueChanged, this, [this](int n) {
    // setValue also emits valueChanged, so the guard matters here. If the state held 9, the box
    // would clamp it to 7, and without the guard a mere refresh would write that 7 back.
    if (!m_showing) cadState().CADexec.MaxDWGbak = n;
  });
  connect(sbDWTselect, &QToolButton::clicked, this, [this] { run(&CADexec_sbDWTselectClick); });
  connect(spDWTcopyToOper, &QToolButton::clicked, this, [this] { run(&CADexec_spDWTcopyToOperClick); });
  connect(BExportToCAD, &QPushButton::clicked, this, [this] {
    CADexec_BExportToCADClick();
    // The results tell the caller how the dialog ended: 6 after an export, 7 after clearing the
    // model, 2 for cancel. The handler finishes its work before the dialog closes.
    done(6);
  });
  connect(BCancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(BClearModel, &QPushButton::clicked, this, [this] {
    CADexec_BClearModelClick();
    done(7);
  });
  connect(bb3DopenSCADload, &QPushButton::clicked, this, [this] { run(&CADexec_bb3DopenSCADloadClick); });
  showState();
}

// For handlers without arguments that change the form state; the refresh afterwards makes their
// changes visible.
void Tfrm_CADexec::run(void (*handler)()) {
  handler();
  showState();
}

void Tfrm_CADexec::showState() {
  m_showing = true;
  const TCADexecForm& s = cadState().CADexec;
  setWindowTitle(qs(s.Caption));
  std::vector<std::string> items = s.OperItems;
  // Buttons are rebuilt only when their number changes, otherwise just relabelled. This often runs
  // inside a click on one of them, and a rebuild would delete the button being clicked.
  if (RGOperations->count() != static_cast<int>(items.size())) RGOperations->setItems(items);
  for (int i = 0; i < RGOperations->count(); ++i) {
    QAbstractButton* b = RGOperations->item(i);
    b->setText(qs(model::at(items, i)));
    // An item with no entry in the enabled list is shown disabled; the range check comes first so
    // that the list is not read past its end.
    b->setEnabled(model::inRange(s.OperItemEnabled, i) && model::at(s.OperItemEnabled, i));
  }
  RGOperations->setItemIndex(s.OperIndex);
  apply(RGExportMode, s.RGExportMode);
  // Relies on the group holding CADexec_ModeCount buttons, made once in the constructor. A single
  // mode can be disabled while the group as a whole is enabled.
  for (int i = 0; i < CADexec_ModeCount; ++i) RGExportMode->item(i)->setEnabled(s.ModeEnabled[i]);
  RGExportMode->setItemIndex(s.ModeIndex);
  apply(CbUseProjectDWT, s.CbUseProjectDWT);
  CbUseProjectDWT->setChecked(s.UseProjectDWT);
  apply(sbDWTselect, s.sbDWTselect);
  apply(spDWTcopyToOper, s.spDWTcopyToOper);
  apply(lbDWGname, s.lbDWGnameState);
  apply(lbDWGfileInfo, s.lbDWGfileInfoState);
  apply(lbDWTfile, s.lbDWTfileState);
  lbDWGname->setText(qs(s.lbDWGname));
  lbDWGfileInfo->setText(qs(s.lbDWGfileInfo));
  lbDWTfile->setText(qs(s.lbDWTfile));
  apply(SE_maxDWGbak, s.SE_maxDWGbak);
  apply(Lb_maxDWGbak, s.Lb_maxDWGbak);
  SE_maxDWGbak->setValue(s.MaxDWGbak);
  apply(BExportToCAD, s.BExportToCAD);
  BExportToCAD->setText(qs(s.BExportToCADCaption));
  apply(BClearModel, s.BClearModel);
  apply(bb3DopenSCADload, s.bb3DopenSCADload);
  m_showing = false;
}

void Tfrm_CADexec::showEvent(QShowEvent* event) {
  // The handler prepares the state first, so the widgets are filled with current values before the
  // window appears.
  CADexec_FormShow();
  showState();
  QDialog::showEvent(event);
}

bool Tfrm_CADexec::eventFilter(QObject* watched, QEvent* event) {
  const bool dbl = event->type() == QEvent::MouseButtonDblClick;
  // The cast is reached only for a button press, which Qt delivers as a QMouseEvent; other event
  // types stop at the first test.
  const bool right =
      event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
  // The drawing's name reacts to a double click and to a right press, the template's name only to
  // a double click. Returning true keeps the handled event from the label; everything else goes on
  // to QDialog.
  if (watched == lbDWGname && (dbl || right)) {
    run(&CADexec_lbDWGnameDblClick);
    return true;
  }
  if (watched == lbDWTfile && dbl) {
    run(&CADexec_lbDWTfileDblClick);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace vz::cad::ui
