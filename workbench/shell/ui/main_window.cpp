#include "workbench/shell/ui/main_window.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/model/grid_pages.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/log.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/grid_columns_dialog.h"
#include "workbench/shell/ui/grid_headers.h"
#include "workbench/shell/ui/grid_hints.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/help.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"
#include "workbench/tables/grid_routines.h"
#include "workbench/tables/grid_undo_redo.h"
#include "workbench/tables/int_index.h"
#include "workbench/tables/tables_state.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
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
    {"tsRedoVU", "Этапы", -3, -413},     {"tsRezult", "Результаты", -4, -414},
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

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
  tables::installGridUndoRedoService();
  modelState().GRID_UndoAction = &m_undo;
  modelState().GRID_RedoAction = &m_redo;
  buildPages();
  buildMenus();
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
  unlinkSecondaryWindows();
  unlinkResultWindows();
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
  for (int i = 0; i < 5; ++i) {
    QWidget* content = nullptr;
    if (i < GRID_COUNT) {
      grids[i] = new GridView(*m_models[i], pcMain);
      content = grids[i];
    } else {
      rmRezults = new vz::runs::ui::ReportView(pcMain);
      content = rmRezults;
    }
    content->setProperty("helpContext", kPages[i].helpContext);
    content->setProperty("pageTag", kPages[i].tag);
    pcMain->addTab(content, QString::fromUtf8(kPages[i].caption));
  }
  setCentralWidget(pcMain);
  QObject::connect(pcMain, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
}

void Tfrm_vorMain::pageChanged(int index) {
  // The table in front is the one the edit commands act on.
  const bool table = index >= 0 && index < GRID_COUNT;
  modelState().CURRENT_Grid = table ? m_models[index].get() : nullptr;
  for (QAction* a : m_tableActions) a->setEnabled(table);
  if (!table) return;
  m_models[index]->setFixedRows(1);
  grids[index]->setFocus();
  if (auto& slot = tables::itemAt(vz::tables::tablesState().GRID_UNDO_SLOTS, index)) slot->UpdateActions();
  else m_undo.setEnabled(false), m_redo.setEnabled(false);
  // The history tells only changes of its state: the two actions, just
  // enabled with the other table commands, take its state as it stands, so
  // that a table with nothing to undo or redo does not offer it.
  acUndo->setEnabled(m_undo.Enabled);
  acRedo->setEnabled(m_redo.Enabled);
}

void Tfrm_vorMain::showEvent(QShowEvent* event) {
  // The stage plan's service columns stay hidden.
  for (int c : {3, 7, 11, 15, 19, 25, 26, 27}) m_models[GRID_PLN]->setColWidth(c, 0);
  grids[GRID_PLN]->applyColumnWidths();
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

void Tfrm_vorMain::buildMenus() {
  QMenu* project = menuBar()->addMenu(QStringLiteral("Проект"));
  QObject::connect(project->addAction(QStringLiteral("Создать проект")), &QAction::triggered, this,
                   [this] { acCreateExecute(); });
  QAction* open = project->addAction(QStringLiteral("О&ткрыть ..."));
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  QObject::connect(open, &QAction::triggered, this, [this] { acFileOpenExecute(); });
  QAction* convert = project->addAction(QStringLiteral("П&ребразовать старую VORk-версию"));
  convert->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  QObject::connect(convert, &QAction::triggered, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Старый проект"),
                                                   qs(modelState().CURRENT_VORz_Files.ProjectDir),
                                                   QStringLiteral("Старый проект VORTENA-Новарил ТМ (*.VORk)"));
    if (!f.isEmpty()) acConvertVORkExecute(f.toStdString());
  });
  acFileSave = project->addAction(QStringLiteral("Сохранить"));
  acFileSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
  QObject::connect(acFileSave, &QAction::triggered, this, [this] { acFileSaveExecute(); });
  QObject::connect(project->addAction(QStringLiteral("Сохранить &как ...")), &QAction::triggered, this, [this] {
    const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить как"),
                                                   qs(modelState().CURRENT_VORz_Files.ProjectDir),
                                                   QStringLiteral("Проект VORTENA-Новарил ТМ (*.VORz)"));
    if (f.isEmpty()) return;
    std::string file = f.toStdString();
    if (file.size() < 5 || file.substr(file.size() - 5) != ".VORz") file += ".VORz";
    acFileSaveAsExecute(file);
  });
  project->addSeparator();
  mRecent = project->addMenu(QStringLiteral("Недавние проекты"));
  project->addSeparator();
  QObject::connect(project->addAction(QStringLiteral("Выход")), &QAction::triggered, this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu(QStringLiteral("Правка"));
  acUndo = edit->addAction(QStringLiteral("Отменить"));
  acUndo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  acUndo->setShortcutContext(Qt::WindowShortcut);
  acUndo->setEnabled(false);
  m_tableActions.push_back(acUndo);
  QObject::connect(acUndo, &QAction::triggered, this, [this] {
    Grid_Undo();
    refreshGrids();
  });
  acRedo = edit->addAction(QStringLiteral("Повторить"));
  acRedo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  acRedo->setEnabled(false);
  m_tableActions.push_back(acRedo);
  QObject::connect(acRedo, &QAction::triggered, this, [this] {
    Grid_Redo();
    refreshGrids();
  });
  struct RowCommand {
    const char* caption;
    const char* shortcut;
    void (*run)();
  };
  const RowCommand rows[] = {{"Закомментировать строку", "Ctrl+Shift+8", Grid_CommentRow},
                             {"Закомментировать ячейку", "Ctrl+8", Grid_CommentCell},
                             {"Копировать строку вверх", "", Grid_CopyInsertUp},
                             {"Удалить строку", "Ctrl+-", Grid_DelRow},
                             {"Вставить строку", "", Grid_InsertRow},
                             {"Очистить строку", "", Grid_ClearRow},
                             {"Видимость колонок", "", Grid_ColsVisible}};
  edit->addSeparator();
  for (const RowCommand& r : rows) {
    auto run = r.run;
    QAction* a = edit->addAction(QString::fromUtf8(r.caption));
    if (*r.shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(r.shortcut)));
    m_tableActions.push_back(a);
    QObject::connect(a, &QAction::triggered, this, [this, run] {
      run();
      refreshGrids();
      for (GridView* g : grids) g->applyColumnWidths();
    });
  }
  m_tableActions.back()->setToolTip(QStringLiteral("Управление видимостью колонок текущей таблицы"));

  QMenu* calc = menuBar()->addMenu(QStringLiteral("Расчет"));
  for (int i = 0; i < 5; ++i) {
    acKernod[i] = calc->addAction(QString::fromUtf8(KERNOD_ACTION_CAPTIONS[i]));
    acKernod[i]->setProperty("tag", i + 1);
    QObject::connect(acKernod[i], &QAction::triggered, this, [this, i] { acKernod_Execute(i + 1); });
  }
  acCalcDimChain = calc->addAction(QStringLiteral("Расчет конструкторской размерной цепи"));
  acCalcDimChain->setObjectName(QStringLiteral("acCalcDimChain"));
  acCalcDimChain->setProperty("tag", vz::dimchain::DIMCHAIN_CALC_MODE);
  QObject::connect(acCalcDimChain, &QAction::triggered, this, [this] { acCalcDimChainExecute(); });
  calc->addSeparator();
  QObject::connect(calc->addAction(QStringLiteral("Граф размерных связей ДЕТАЛИ")), &QAction::triggered, this,
                   [this] { acGraphViz_LiteExecute(1); });
  QObject::connect(calc->addAction(QStringLiteral("Граф размерных связей ЗАГОТОВКИ")), &QAction::triggered, this,
                   [this] { acGraphViz_LiteExecute(2); });

  QMenu* models = menuBar()->addMenu(QStringLiteral("Визуализация моделей"));
  acCheckTopology = models->addAction(QStringLiteral("Проверка топологии детали"));
  acCheckTopology->setObjectName(QStringLiteral("acCheckTopology"));
  acCheckTopology->setProperty("tag", vz::dimchain::TOPOLOGY_CALC_MODE);
  QObject::connect(acCheckTopology, &QAction::triggered, this, [this] { acCheckTopologyExecute(); });

  QMenu* info = menuBar()->addMenu(QStringLiteral("Информация"));
  QAction* help = info->addAction(QStringLiteral("Справка"));
  help->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(help, &QAction::triggered, this, [] { Help_Show(); });
  info->addSeparator();
  mEtalons = info->addMenu(QStringLiteral("Стандартные примеры"));
  QObject::connect(info->addAction(QStringLiteral("Типовые ситуации")), &QAction::triggered, this,
                   [this] { acFileOpenTypicalSituationsExecute(); });
  for (int tag = 0; tag < 10; ++tag)
    QObject::connect(mEtalons->addAction(QString::fromUtf8(ETALON_CAPTIONS[tag])), &QAction::triggered, this,
                     [this, tag] { acLoadEtalonsExecute(tag); });
  info->addSeparator();
  QAction* version = info->addAction(QStringLiteral("Информация о версии"));
  buildSecondaryWindowActions(calc, info, version);
  QObject::connect(version, &QAction::triggered, this, [] {
    if (shellUiState().frm_registration_form) shellUiState().frm_registration_form->exec();
  });
  // The system configuration heads the configuration menu, ahead of the
  // information menu; the CAD set-up and the printer commands join it there.
  auto* config = new QMenu(QStringLiteral("Конфигурация "), this);
  menuBar()->insertMenu(info->menuAction(), config);
  QAction* systemConfig = config->addAction(QStringLiteral("Конфигурация системы"));
  systemConfig->setObjectName(QStringLiteral("mcfg_SystemConfig"));
  QObject::connect(systemConfig, &QAction::triggered, this, [] {
    if (shellUiState().frm_SystemConfig) shellUiState().frm_SystemConfig->exec();
    vz::dialogs::dialogsState().DIALOGS_IconsSize = vz::dialogs::dialogsState().CURRENT_IconsSize;
  });
  QObject::connect(info->addAction(QStringLiteral("О системе \"VORTENA-Новарил ТМ\"")), &QAction::triggered, this,
                   [this] { minfo_AboutClick(); });

  QToolBar* bar = addToolBar(QStringLiteral("Главная"));
  bar->setObjectName(QStringLiteral("tbMain"));
  bar->addAction(acFileSave);
  bar->addAction(acUndo);
  bar->addAction(acRedo);
  for (QAction* a : acKernod) bar->addAction(a);
  bar->addAction(ac_ShowOPTIONS);
  bar->addAction(ac_TableRepository);
  buildResultActions(calc, bar);
  wrapToolBar(bar);
}

void Tfrm_vorMain::wrapToolBar(QToolBar* bar) {
  // The commands' captions are longer than the window is wide at its
  // default size: the ones that would end in the toolbar's overflow menu
  // go to a second row, so that every command stays in sight.
  const int room = width() - 24;
  int used = 0;
  QToolBar* row = nullptr;
  for (QAction* a : bar->actions()) {
    QWidget* w = bar->widgetForAction(a);
    const int need = (w ? w->sizeHint().width() : 0) + bar->layout()->spacing();
    if (!row && used + need > room) {
      addToolBarBreak();
      row = addToolBar(bar->windowTitle());
      row->setObjectName(bar->objectName() + QStringLiteral("_2"));
      used = 0;
    }
    used += need;
    if (!row) continue;
    if (used > room) {
      addToolBarBreak();
      row = addToolBar(bar->windowTitle());
      row->setObjectName(bar->objectName() + QStringLiteral("_%1").arg(findChildren<QToolBar*>().size()));
      used = need;
    }
    bar->removeAction(a);
    row->addAction(a);
  }
}

void Tfrm_vorMain::rebuildRecentMenu() {
  mRecent->clear();
  int i = 0;
  for (const std::string& f : m_recent)
    QObject::connect(mRecent->addAction(QStringLiteral("&%1 ").arg(i++) + qs(f)), &QAction::triggered, this,
                     [this, f] { openRecent(f); });
  mRecent->setEnabled(!m_recent.empty());
}

void Tfrm_vorMain::refreshGrids() {
  for (GridView* g : grids)
    if (g) g->gridModel()->refresh();
}

}  // namespace vz::shell::ui
