// The main window's menu bar, its tool bar and the recent-projects submenu.

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/ui/standard_icons.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/cad_menu.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/help.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/model_views_menu.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"
#include "workbench/shell/ui/plan_columns.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace vz::shell::ui {

using namespace vz::model;

namespace {

// The text is taken as UTF-8, so paths handed to this helper have to be in that encoding.
QString qs(const std::string& s) { return QString::fromStdString(s); }

/// A tool-bar picture made of one or two characters, for the table
/// commands that the style has no picture for.
QIcon glyphIcon(const QString& glyph) {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(40, 60, 110));
  // The frame lies on half pixels so that the pen, one pixel wide, covers whole pixel rows: from
  // 1.5 to 22.5 it fills rows 1 and 22 without a blurred edge.
  p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 3, 3);
  QFont f = p.font();
  f.setBold(true);
  // Two characters need the smaller size to stay inside the frame: "*≡" has size 2 and is drawn at
  // 11 pixels, a lone "*" at 16.
  f.setPixelSize(glyph.size() > 1 ? 11 : 16);
  p.setFont(f);
  p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

// The owner deletes the action, which appears in no menu or bar until the caller adds it. The
// shortcut may be an empty string, which leaves the action without a key, but not null, as its
// first character is read.
QAction* newAction(QObject* owner, const char* name, const char* caption, const char* shortcut = "") {
  auto* a = new QAction(QString::fromUtf8(caption), owner);
  a->setObjectName(QString::fromUtf8(name));
  if (*shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(shortcut)));
  return a;
}

}  // namespace

// The order inside matters. The actions that other builders make must exist before a menu adds
// them, and the tool bar comes last because it gathers actions from all the sections. Handlers
// take the window as context, so their connections end with it.
void Tfrm_vorMain::buildMenus() {
  // ---- Проект ----
  acCreate = newAction(this, "acCreate", "Создать проект");
  acCreate->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_FileIcon));
  QObject::connect(acCreate, &QAction::triggered, this, [this] { acCreateExecute(); });
  acFileOpen = newAction(this, "acFileOpen", "О&ткрыть ...", "Ctrl+O");
  acFileOpen->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_DialogOpenButton));
  QObject::connect(acFileOpen, &QAction::triggered, this, [this] { acFileOpenExecute(); });
  // The older projects are converted from the shortcut alone: the window
  // holds the action so that the shortcut works without a menu item.
  acConvertVORk = newAction(this, "acConvertVORk", "П&ребразовать старую VORk-версию", "Ctrl+G");
  addAction(acConvertVORk);
  QObject::connect(acConvertVORk, &QAction::triggered, this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Старый проект"),
                                                   qs(modelState().CURRENT_VORz_Files.ProjectDir),
                                                   QStringLiteral("Старый проект VORTENA-Новарил ТМ (*.VORk)"));
    // A cancelled file dialog returns an empty name, and then nothing is converted.
    if (!f.isEmpty()) acConvertVORkExecute(f.toStdString());
  });
  acFileSave = newAction(this, "acFileSave", "Сохранить", "Ctrl+S");
  acFileSave->setIcon(vz::model::ui::standardIcon(style(), QStyle::SP_DialogSaveButton));
  QObject::connect(acFileSave, &QAction::triggered, this, [this] { acFileSaveExecute(); });
  acFileSaveAs = newAction(this, "acFileSaveAs", "Сохранить &как ...");
  QObject::connect(acFileSaveAs, &QAction::triggered, this, [this] {
    // An empty name means that no file was chosen, and the project is not saved.
    const std::string file = chooseSaveAsName();
    if (!file.empty()) acFileSaveAsExecute(file);
  });
  QMenu* project = menuBar()->addMenu(QStringLiteral("Проект"));
  project->addAction(acCreate);
  project->addAction(acFileOpen);
  // The submenu starts empty; rebuildRecentMenu() fills it and may be called again whenever the
  // list changes.
  mRecent = project->addMenu(QStringLiteral("Недавно открытые проекты"));
  mRecent->setObjectName(QStringLiteral("mprj_OpenRecent"));
  project->addAction(acFileSave);
  project->addAction(acFileSaveAs);
  QAction* quit = project->addAction(QStringLiteral("Выход"));
  quit->setObjectName(QStringLiteral("mprj_Exit"));
  // Leaving goes through close(), so the window can still handle or refuse its close event, just
  // as with the title bar's button.
  QObject::connect(quit, &QAction::triggered, this, [this] { close(); });

  // ---- the table commands: in the tool bar, their shortcuts through the window ----
  struct TableCommand {
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* glyph;
    // A plain function without arguments: the command is not told which window or table it is
    // meant for.
    void (*run)();
  };
  // The position of some rows counts. The first two become acUndo and acRedo by index and the last
  // one gets the tool tip about columns, so a new command belongs between them.
  const TableCommand commands[] = {
      {"acGrid_Undo", "Отменить", "Ctrl+Z", "↶", Grid_Undo},
      {"acGrid_Redo", "Повторить", "Ctrl+Shift+Z", "↷", Grid_Redo},
      {"acGrid_CommentRow", "Закомментировать строку", "Ctrl+Shift+8", "*≡", Grid_CommentRow},
      {"acGrid_CommentCell", "Закомментировать ячейку", "Ctrl+8", "*", Grid_CommentCell},
      {"acGrid_CopyInsertUpExecute", "Копировать строку вверх", "", "⇑", Grid_CopyInsertUp},
      {"acGrid_DelRow", "Удалить строку", "Ctrl+-", "−", Grid_DelRow},
      {"acGrid_InsertRow", "Вставить строку", "", "+", Grid_InsertRow},
      {"acGrid_ClearRow", "Очистить строку", "", "∅", Grid_ClearRow},
      {"acGrid_ColsVisible", "Видимость колонок", "", "▥", Grid_ColsVisible}};
  for (const TableCommand& c : commands) {
    QAction* a = newAction(this, c.name, c.caption, c.shortcut);
    a->setIcon(glyphIcon(QString::fromUtf8(c.glyph)));
    a->setShortcutContext(Qt::WindowShortcut);
    // None of these actions is put in a menu here. Holding them in the window itself keeps their
    // shortcuts working even when the tool bar is hidden.
    addAction(a);
    m_tableActions.push_back(a);
    // The pointer is copied out of the table, which is local to this method and gone by the time
    // the action is triggered.
    auto run = c.run;
    // The command knows nothing of the views, so the window refreshes its grids after each run and
    // then applies the column widths to them again. The widths come second so that they are set on
    // the refreshed grids.
    QObject::connect(a, &QAction::triggered, this, [this, run] {
      run();
      refreshGrids();
      applyGridColumnWidths(grids);
    });
  }
  acUndo = m_tableActions[0];
  acRedo = m_tableActions[1];
  // Undo and redo start disabled, which also silences their shortcuts. Nothing in this method
  // enables them later, so that is left to the code that follows the tables' changes.
  acUndo->setEnabled(false);
  acRedo->setEnabled(false);
  m_tableActions.back()->setToolTip(QStringLiteral("Управление видимостью колонок текущей таблицы"));

  // ---- Расчет ----
  QMenu* calc = menuBar()->addMenu(QStringLiteral("Расчет"));
  // The index counts from 0 but names, tags and commands count from 1: i = 0 gives "acKernod_01",
  // tag 1 and acKernod_Execute(1), and i = 4 gives "acKernod_05" and 5. Both arrays need an entry
  // for each of the five steps.
  for (int i = 0; i < 5; ++i) {
    acKernod[i] = calc->addAction(QString::fromUtf8(KERNOD_ACTION_CAPTIONS[i]));
    acKernod[i]->setObjectName(QStringLiteral("acKernod_0%1").arg(i + 1));
    acKernod[i]->setProperty("tag", i + 1);
    QObject::connect(acKernod[i], &QAction::triggered, this, [this, i] { acKernod_Execute(i + 1); });
  }
  acCalcDimChain = calc->addAction(QStringLiteral("Расчет конструкторской размерной цепи"));
  acCalcDimChain->setObjectName(QStringLiteral("acCalcDimChain"));
  // The tag only labels the action with its calculation mode; the handler below does not read it.
  acCalcDimChain->setProperty("tag", vz::dimchain::DIMCHAIN_CALC_MODE);
  QObject::connect(acCalcDimChain, &QAction::triggered, this, [this] { acCalcDimChainExecute(); });
  buildSecondaryWindowActions();
  // This makes acLoadOffice and acCompareRezults, added to the menu just below, and also
  // m_compareButton and acExportToXLS for the tool bar. Moved further down, it would leave those
  // pointers unset when they are used.
  buildResultActions();
  calc->addSeparator();
  calc->addAction(ac_ShowOPTIONS);
  calc->addSeparator();
  calc->addAction(acLoadOffice);
  calc->addAction(acCompareRezults);
  acGraphViz = calc->addAction(QStringLiteral("Загрузка графа размерных связей"));
  acGraphViz->setObjectName(QStringLiteral("acGraphViz"));
  QObject::connect(acGraphViz, &QAction::triggered, this, [this] { acGraphVizExecute(); });

  // ---- Визуализация моделей ----
  // The outline, OpenSCAD and board commands join it from their own units.
  QMenu* models = menuBar()->addMenu(QStringLiteral("Визуализация моделей"));
  // One row for each graph item. The tag names the table whose graph is drawn: GRID_TKR for the
  // part, GRID_TTR for the blank.
  const struct {
    const char* name;
    const char* caption;
    int tag;
  } graphs[] = {{"mmodel_GraphDETAIL", "Граф размерных связей ДЕТАЛИ", GRID_TKR},
                {"mmodel_GraphBLANK", "Граф размерных связей ЗАГОТОВКИ", GRID_TTR}};
  for (const auto& g : graphs) {
    QAction* a = models->addAction(QString::fromUtf8(g.caption));
    a->setObjectName(QString::fromUtf8(g.name));
    a->setProperty("tag", g.tag);
    // The tag is captured by value because the row it comes from is local. The handler uses this
    // copy, so changing the action's "tag" property later would not change which graph is drawn.
    QObject::connect(a, &QAction::triggered, this, [this, tag = g.tag] { acGraphViz_LiteExecute(tag); });
  }
  // Add_Model_View_Commands() inserts its proportions item before this action, so it has to be in
  // this menu before that function runs.
  acCheckTopology = models->addAction(QStringLiteral("Проверка топологии детали"));
  acCheckTopology->setObjectName(QStringLiteral("acCheckTopology"));
  acCheckTopology->setProperty("tag", vz::dimchain::TOPOLOGY_CALC_MODE);
  QObject::connect(acCheckTopology, &QAction::triggered, this, [this] { acCheckTopologyExecute(); });
  // The tool bar's own action for the part's graph. It runs the same command as the first menu
  // item above, but is added to no menu.
  acGraphViz_Lite = newAction(this, "acGraphViz_Lite", "Граф размерных связей ");
  acGraphViz_Lite->setProperty("tag", GRID_TKR);
  acGraphViz_Lite->setToolTip(QStringLiteral("Граф размерных связей детали"));
  QObject::connect(acGraphViz_Lite, &QAction::triggered, this, [this] { acGraphViz_LiteExecute(GRID_TKR); });

  // ---- Конфигурация ----
  // The CAD set-up and the board's printer commands join it from their units.
  QMenu* config = menuBar()->addMenu(QStringLiteral("Конфигурация "));
  config->setObjectName(QStringLiteral("mConfig"));
  mcfg_SystemConfig = config->addAction(QStringLiteral("Конфигурация системы"));
  mcfg_SystemConfig->setObjectName(QStringLiteral("mcfg_SystemConfig"));
  // exec() returns only when the configuration window is closed. The icon size is copied after
  // that, so that a size changed in the window is taken over, and it is copied whichever way the
  // window was closed.
  QObject::connect(mcfg_SystemConfig, &QAction::triggered, this, [] {
    if (shellUiState().frm_SystemConfig) shellUiState().frm_SystemConfig->exec();
    vz::dialogs::dialogsState().DIALOGS_IconsSize = vz::dialogs::dialogsState().CURRENT_IconsSize;
  });
  // The item without a command of the menu: it only parts the system's own
  // configuration from the CAD and printer set-up.
  config->addSeparator();

  // ---- Информация ----
  QMenu* info = menuBar()->addMenu(QStringLiteral("Информация"));
  acShowBigHelp = info->addAction(QStringLiteral("Справка"));
  acShowBigHelp->setObjectName(QStringLiteral("acShowBigHelp"));
  acShowBigHelp->setShortcut(QKeySequence(Qt::Key_F1));
  QObject::connect(acShowBigHelp, &QAction::triggered, this, [] { Help_Show(); });
  acShowPresentation = info->addAction(QStringLiteral("Краткий обзор функционала системы"));
  acShowPresentation->setObjectName(QStringLiteral("acShowPresentation"));
  QObject::connect(acShowPresentation, &QAction::triggered, this, [this] { acShowPresentationExecute(); });
  info->addSeparator();
  mEtalons = info->addMenu(QStringLiteral("Стандартные примеры"));
  mEtalons->setObjectName(QStringLiteral("minfo_Etalons"));
  // The tag is both the index of the caption and the number of the example to load, from 0 to 9,
  // so the order of ETALON_CAPTIONS must match what acLoadEtalonsExecute() expects.
  for (int tag = 0; tag < 10; ++tag) {
    QAction* a = mEtalons->addAction(QString::fromUtf8(ETALON_CAPTIONS[tag]));
    a->setProperty("tag", tag);
    QObject::connect(a, &QAction::triggered, this, [this, tag] { acLoadEtalonsExecute(tag); });
  }
  info->addSeparator();
  QAction* typical = info->addAction(QStringLiteral("Типовые ситуации"));
  typical->setObjectName(QStringLiteral("acFileOpenTypicalSituations"));
  QObject::connect(typical, &QAction::triggered, this, [this] { acFileOpenTypicalSituationsExecute(); });
  info->addSeparator();
  // This action is not made here, so it must already be set when the menu reaches this point.
  info->addAction(minfo_UserSupport);
  QAction* version = info->addAction(QStringLiteral("Информация о версии"));
  version->setObjectName(QStringLiteral("minfo_Version"));
  // Without a registration window the item does nothing.
  QObject::connect(version, &QAction::triggered, this, [] {
    if (shellUiState().frm_registration_form) shellUiState().frm_registration_form->exec();
  });
  QAction* about = info->addAction(QStringLiteral("О системе \"VORTENA-Новарил ТМ\""));
  about->setObjectName(QStringLiteral("minfo_About"));
  QObject::connect(about, &QAction::triggered, this, [this] { minfo_AboutClick(); });

  // Last, because the bar reuses the actions made above.
  buildToolBar();
}

// The bar holds the same action objects as the menus, so disabling one, or changing its icon,
// shows in both places. buildMenus() must have filled the pointers and m_tableActions first.
void Tfrm_vorMain::buildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Главная"));
  bar->setObjectName(QStringLiteral("tbMain"));
  for (QAction* a : {acCreate, acFileOpen, acFileSave}) bar->addAction(a);
  for (QAction* a : acKernod) bar->addAction(a);
  // A widget rather than an action, because this button toggles the comparison window while the
  // menu's action only shows it. The bar takes over ownership of the button.
  bar->addWidget(m_compareButton);
  bar->addAction(ac_ShowOPTIONS);
  for (QAction* a : m_tableActions) bar->addAction(a);
  bar->addAction(acGraphViz_Lite);
  bar->addAction(acExportToXLS);
  bar->addAction(ac_TableRepository);
  // A button without a command: it stays disabled.
  acSelta = newAction(this, "acSelta", "Селта");
  acSelta->setToolTip(QStringLiteral("Селта (команда не назначена)"));
  acSelta->setEnabled(false);
  bar->addAction(acSelta);
  // The wrapping measures the finished buttons, so it must follow the last addition.
  wrapToolBar(bar);
}

// Goes through the actions in order and adds up their widths. Those that fit stay in the first
// bar, and from the first one that does not, all the rest move to new rows. With room for 300 and
// buttons of 100 each, the first three stay, the fourth to sixth fill the second row, and the
// seventh brings the sum to 400 and opens a third row with a sum of 100.
void Tfrm_vorMain::wrapToolBar(QToolBar* bar) {
  // The commands' captions are longer than the window is wide at its
  // default size: the ones that would end in the toolbar's overflow menu
  // go to a second row, so that every command stays in sight.
  const int room = width() - 24;
  int used = 0;
  QToolBar* row = nullptr;
  // actions() returns a list of its own, so taking actions out of the bar inside the loop does not
  // disturb the iteration.
  for (QAction* a : bar->actions()) {
    QWidget* w = bar->widgetForAction(a);
    // The bar's spacing is counted with every button; an action without a widget counts for the
    // spacing alone.
    const int need = (w ? w->sizeHint().width() : 0) + bar->layout()->spacing();
    if (!row && used + need > room) {
      addToolBarBreak();
      row = addToolBar(bar->windowTitle());
      // Each row needs a name of its own, since QMainWindow tells tool bars apart by object name
      // when it saves and restores their layout.
      row->setObjectName(bar->objectName() + QStringLiteral("_2"));
      used = 0;
    }
    used += need;
    // Until a second row exists the action fits and stays where it is.
    if (!row) continue;
    if (used > room) {
      addToolBarBreak();
      row = addToolBar(bar->windowTitle());
      // The number is the count of all the tool bars in the window, the new one included: with
      // tbMain and tbMain_2 present the next is tbMain_3.
      row->setObjectName(bar->objectName() + QStringLiteral("_%1").arg(findChildren<QToolBar*>().size()));
      // The action that overflowed is the first in the new row, so the sum restarts with its width
      // and not with 0.
      used = need;
    }
    bar->removeAction(a);
    row->addAction(a);
  }
}

// Clearing deletes the old items along with their connections, so the menu can be rebuilt any
// number of times without doubled entries.
void Tfrm_vorMain::rebuildRecentMenu() {
  mRecent->clear();
  int i = 0;
  // The number in front is the item's keyboard mnemonic, counted from 0: the third path is shown
  // as "&2 " and the path. Each handler keeps its own copy of the path, so it does not depend on
  // m_recent staying unchanged.
  for (const std::string& f : m_recent)
    QObject::connect(mRecent->addAction(QStringLiteral("&%1 ").arg(i++) + qs(f)), &QAction::triggered, this,
                     [this, f] { openRecent(f); });
}

// Must run after buildMenus(). Add_Model_View_Commands() finds its menu by the caption
// "Визуализация моделей" and would add a second menu if that caption were changed in only one
// place.
void Complete_Main_Window_Menus(Tfrm_vorMain& window) {
  Add_CAD_Menus(window);
  Add_Model_View_Commands(window);
  Add_Board_Commands(window);
}

}  // namespace vz::shell::ui
