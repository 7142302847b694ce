#include "workbench/shell/ui/main_window.h"

#include "workbench/board/board_pick_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/model/grid_pages.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_wait.h"
#include "workbench/runs/ui/kernel_run_panel.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/grid_columns_dialog.h"
#include "workbench/shell/ui/grid_headers.h"
#include "workbench/shell/ui/grid_hints.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/help.h"
#include "workbench/shell/ui/plan_columns.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"
#include "workbench/tables/grid_routines.h"
#include "workbench/tables/grid_undo_redo.h"
#include "workbench/tables/int_index.h"
#include "workbench/tables/tables_state.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace vz::shell::ui {

using namespace vz::model;

MainWindowSeams& mainWindowSeams() { return shellUiState().MainWindow_Seams; }

namespace {

struct Page {
  const char* name;
  const char* caption;
  int tag;
  int helpContext;
};
constexpr Page kPages[] = {
    {"tsSURFS", "Поверхности", 0, -418}, {"tsTKR", "Чертеж", -1, -411},        {"tsTTR", "Технология", -2, -412},
    {"tsRedoVU", "Этапы", -3, -413},     {"tsRezult", "Результаты", -4, -414}, {"tsPlatoKTM", "Плато КТМ", -5, 0},
};
static_assert(std::size(kPages) == PAGE_COUNT);

QString qs(const std::string& s) { return QString::fromStdString(s); }

/// The window whose waiter the kernel runs use.
const Tfrm_vorMain* g_kernelWaiterOwner = nullptr;

/// The board page: the product picture when it is shipped, else its name.
QWidget* makeBoardPicture(QWidget* parent) {
  auto* picture = new QLabel(parent);
  picture->setAlignment(Qt::AlignCenter);
  const QPixmap banner(qs(Incl(modelState().CURRENT_VORz_Files.EXTDir) + "VORTENA.BMP"));
  if (!banner.isNull()) picture->setPixmap(banner);
  else picture->setText(QStringLiteral("Плато КТМ: технологическая доска открывается в отдельном окне"));
  return picture;
}

}  // namespace

Tfrm_vorMain::Tfrm_vorMain() {
  setObjectName(QStringLiteral("frm_vorMain"));
  resize(1200, 760);
  for (int t = 0; t < GRID_COUNT; ++t) {
    m_models[t] = std::make_unique<GridModel>();
    setupTableGrid(*m_models[t], t);
    SetGridCheckEvents(*m_models[t]);
    fillGridHeaderRow(*m_models[t], t);
    tables::itemAt(modelState().TABLE_GRIDS, t) = m_models[t].get();
  }
  m_models[GRID_SURF]->OnSelectEditor = [](GridModel&, int col, int) { return tables::SurfGrid_SelectEditor(col); };
  tables::installGridUndoRedoService();
  modelState().GRID_UndoAction = &m_undo;
  modelState().GRID_RedoAction = &m_redo;
  buildPages();
  buildMenus();
  buildKernelRunPanel();
  linkResultWindows();
  m_undo.OnEnabledChanged = [this](bool on) { acUndo->setEnabled(on); };
  m_redo.OnEnabledChanged = [this](bool on) { acRedo->setEnabled(on); };
  modelState().TABLE_PageSwitch = [this](int index) { pcMain->setCurrentIndex(index); };
  modelState().MainForm_SetCaption = [this](const std::string& caption) { setWindowTitle(qs(caption)); };
  modelState().GRID_ColsVisibleDialog = [this](GridModel& g) { showGridColumnsDialog(g, this); };
  for (GridView* g : grids) g->installEventFilter(this);
  gridsHint().Attach(grids[GRID_SURF], grids[GRID_TKR], grids[GRID_TTR], grids[GRID_PLN]);
  Help_Init(Incl(modelState().CURRENT_VORz_Files.HelpDir) + HELP_FileName, pcMain);
  m_recent = readRecentProjects();
  rebuildRecentMenu();
  // FormCreate: the project the start-up named.
  if (!modelState().CURRENT_VORz_Files.ProjectFile.empty())
    Open_VORz_Project(modelState().CURRENT_VORz_Files.ProjectFile);
}

Tfrm_vorMain::~Tfrm_vorMain() {
  // The recent-files list goes into the settings when the window is destroyed.
  writeRecentProjects(m_recent);
  // The project is no longer held open by this window.
  releaseProjectOpen();
  unlinkSecondaryWindows();
  unlinkResultWindows();
  if (g_kernelWaiterOwner == this) {
    vz::runs::setKernelWaiter({});
    g_kernelWaiterOwner = nullptr;
  }
  modelState().MainForm_SetCaption = nullptr;
  modelState().TABLE_PageSwitch = nullptr;
  modelState().GRID_ColsVisibleDialog = nullptr;
  modelState().GRID_UndoAction = nullptr;
  modelState().GRID_RedoAction = nullptr;
  for (int t = 0; t < GRID_COUNT; ++t) tables::Free_GridUndoRedo_Slot(t);
  modelState().TABLE_GRIDS = {};
  modelState().CURRENT_Grid = nullptr;
  if (shellUiState().frm_vorMain == this) shellUiState().frm_vorMain = nullptr;
}

void Tfrm_vorMain::buildPages() {
  pcMain = new QTabWidget(this);
  pcMain->setObjectName(QStringLiteral("pcMain"));
  for (int i = 0; i < PAGE_COUNT; ++i) {
    QWidget* content = nullptr;
    if (i < GRID_COUNT) {
      grids[i] = new GridView(*m_models[i], pcMain);
      content = grids[i];
      // A reset shows the model's widths again, after the grid's own handler.
      if (i == GRID_PLN)
        QObject::connect(grids[i]->gridModel(), &QAbstractItemModel::modelReset, this,
                         [this] { hidePlanServiceColumns(grids[GRID_PLN]); });
    } else if (i == PAGE_REZULT) {
      rmRezults = new vz::runs::ui::ReportView(pcMain);
      content = rmRezults;
    } else {
      tsPlatoKTM = makeBoardPicture(pcMain);
      tsPlatoKTM->setObjectName(QString::fromUtf8(kPages[i].name));
      content = tsPlatoKTM;
    }
    if (kPages[i].helpContext) content->setProperty("helpContext", kPages[i].helpContext);
    content->setProperty("pageTag", kPages[i].tag);
    pcMain->addTab(content, QString::fromUtf8(kPages[i].caption));
  }
  setCentralWidget(pcMain);
  QObject::connect(pcMain, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
}

void Tfrm_vorMain::buildKernelRunPanel() {
  kernelRunPanel = new vz::runs::ui::KernelRunPanel(statusBar());
  statusBar()->addWidget(kernelRunPanel, 1);
  statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: #fff3c4; }"));
  statusBar()->hide();
  // The kernel is waited for with the event loop running: the window
  // repaints, says that the calculation runs, and can stop it.
  vz::runs::setKernelWaiter([this](vz::runs::KernelProcess& kernel) {
    // The commands look as unavailable as they are (the panel refuses every
    // input but its stop, of this window and of the others).
    std::vector<QWidget*> commands = {menuBar(), centralWidget()};
    for (QToolBar* bar : findChildren<QToolBar*>()) commands.push_back(bar);
    for (QWidget* w : commands) w->setEnabled(false);
    statusBar()->show();
    kernelRunPanel->wait(kernel);
    statusBar()->hide();
    for (QWidget* w : commands) w->setEnabled(true);
  });
  g_kernelWaiterOwner = this;
}

bool Tfrm_vorMain::kernelRunning() const { return kernelRunPanel && kernelRunPanel->waiting(); }

void Tfrm_vorMain::pageChanged(int index) {
  // The table in front is the one the edit commands act on.
  const bool table = index >= 0 && index < GRID_COUNT;
  modelState().CURRENT_Grid = table ? m_models[index].get() : nullptr;
  for (QAction* a : m_tableActions) a->setEnabled(table);
  if (index >= 0 && index < PAGE_COUNT && kPages[index].tag == PLATO_KTM_PAGE_TAG) {
    // The board has a window of its own: it comes up, the page in front
    // stays the one that was, and the click that chose the page does not
    // reach the board as a release on it.
    if (auto& show = mainWindowSeams().Show_KTM_Form) show();
    const int back = m_lastPage;
    pcMain->setCurrentIndex(back);
    vz::board::TEventProc::Set_Skip_Next_MouseUp(PLATO_KTM_SKIP_MOUSEUP);
    return;
  }
  m_lastPage = index;
  if (!table) return;
  m_models[index]->setFixedRows(1);
  grids[index]->setFocus();
  if (auto& slot = tables::itemAt(vz::tables::tablesState().GRID_UNDO_SLOTS, index)) {
    slot->UpdateActions();
  } else {
    m_undo.setEnabled(false);
    m_redo.setEnabled(false);
  }
  // The history tells only changes of its state: the two actions, just
  // enabled with the other table commands, take its state as it stands, so
  // that a table with nothing to undo or redo does not offer it.
  acUndo->setEnabled(m_undo.Enabled);
  acRedo->setEnabled(m_redo.Enabled);
}

void hidePlanServiceColumns(GridView* plan) {
  // Only the view hides them: their widths belong to the project file, and a
  // save must give back what the file held unless the user changed it.
  if (!plan) return;
  for (int c : PLAN_SERVICE_COLUMNS)
    if (c < plan->gridModel()->columnCount()) plan->setColumnHidden(c, true);
}

void applyGridColumnWidths(const std::array<GridView*, 4>& grids) {
  for (GridView* g : grids)
    if (g) g->applyColumnWidths();
  hidePlanServiceColumns(grids[GRID_PLN]);
}

void Tfrm_vorMain::showEvent(QShowEvent* event) {
  hidePlanServiceColumns(grids[GRID_PLN]);
  pageChanged(pcMain->currentIndex());
  linkSecondaryWindows();
  QMainWindow::showEvent(event);
}

bool Tfrm_vorMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && pcMain->currentIndex() < GRID_COUNT && modelState().CURRENT_Grid) {
    auto* key = static_cast<QKeyEvent*>(event);
    const TGridRect sel = modelState().CURRENT_Grid->selection();
    const bool oneCell = sel.Left == sel.Right && sel.Top == sel.Bottom;
    if (oneCell && key->matches(QKeySequence::Copy)) {
      ModifyGridSelectionExecute(1);
      if (modelState().CURRENT_Grid == m_models[GRID_SURF].get())
        vz::tables::Grid_CopyKey_RememberBlock(*modelState().CURRENT_Grid);
    } else if (!oneCell && key->key() == Qt::Key_Delete) {
      ModifyGridSelectionExecute(0);
      modelState().CURRENT_Grid->setSelection({sel.Right, sel.Bottom, sel.Right, sel.Bottom});
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void Tfrm_vorMain::ModifyGridSelectionExecute(int tag) {
  GridModel* g = modelState().CURRENT_Grid;
  if (!g) return;
  ReValidateCurrentGridCell(*g);
  SetProjectModified();
  const TGridRect sel = g->selection();
  for (int r = sel.Top; r <= sel.Bottom; ++r)
    for (int c = sel.Left; c <= sel.Right; ++c) {
      if (tag == 0) {
        g->setCell(c, r, {});
      } else if (tag == 1) {
        std::string text = g->cell(c, r);
        const auto star = text.find('*');
        if (star != std::string::npos) text.erase(star, 1);
        else text += "*";
        g->setCell(c, r, text);
      }
    }
  refreshGrids();
}

void Tfrm_vorMain::refreshGrids() {
  for (GridView* g : grids)
    if (g) g->gridModel()->refresh();
}

}  // namespace vz::shell::ui
