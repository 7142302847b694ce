// The secondary windows: made and wired for the dialog mode, and reached
// from the main window's menus and project commands.

#include "workbench/shell/ui/secondary_windows.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calc_mode_select.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/ui/calc_mode_window.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/project_notes.h"
#include "workbench/shell/support_mail.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/notes_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/support_mail_window.h"
#include "workbench/shell/ui/table_variants_window.h"
#include "workbench/tables/table_variants.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>
#include <QThread>

namespace vz::shell::ui {

using vz::model::ui::modelUiState;

namespace {

// Linking comes before showing, so the window opens on the options window's memo; when it is
// already open, raise brings it forward.
void showNotesWindow() {
  auto& st = shellUiState();
  if (!st.frm_Notes_IMG_RTF || !modelUiState().frm_all_Options) return;
  st.frm_Notes_IMG_RTF->Link_Target_Memo(modelUiState().frm_all_Options->NOTES);
  st.frm_Notes_IMG_RTF->show();
  st.frm_Notes_IMG_RTF->raise();
}

// The handlers that need a window look it up at each call instead of capturing it, so a window
// freed meanwhile is found as null and skipped.
void wireOptionsWindow(vz::model::ui::Tfrm_all_Options& w) {
  w.seams.ShowNotesWindow = showNotesWindow;
  w.seams.LoadNotes = [](const std::string& file) {
    if (!shellUiState().frm_Notes_IMG_RTF || !modelUiState().frm_all_Options) return;
    shellUiState().frm_Notes_IMG_RTF->Link_Target_Memo(modelUiState().frm_all_Options->NOTES);
    shellUiState().frm_Notes_IMG_RTF->Load_IMG_From_Ini(file);
  };
  w.seams.ReplaceTTRFromFile = [](const std::string& file) {
    auto& replace = vz::runs::calculationServices().replaceTTRFromDIM;
    // An empty hook means the replacement is not available: the user is told and the caller gets
    // -1.
    if (replace) return replace(file);
    vz::os::ShowMessage_and_LOG("Замена таблицы \"Технология\" из файла размеров в этой сборке не реализована: " +
                                file);
    return -1;
  };
  w.seams.ShowTTRPage = [] {
    if (!shellUiState().frm_vorMain) return;
    // Refreshed before the page is switched to, so it comes up with the current rows.
    shellUiState().frm_vorMain->refreshGrids();
    shellUiState().frm_vorMain->pcMain->setCurrentIndex(PAGE_TTR);
  };
}

}  // namespace

// Expects the window pointers to be null: new windows are stored without deleting old ones, so
// Free_Secondary_Windows comes before a second call.
void Create_Secondary_Windows() {
  modelUiState().frm_all_Options = new vz::model::ui::Tfrm_all_Options();
  // The window is bound first: the contour sequences' hooks find their check
  // boxes and edits on the bound window while the values go in.
  vz::model::Set_Options_GUI_Form(&modelUiState().frm_all_Options->optionsForm());
  vz::model::Load_Project_Options_To_GUI_Form(vz::model::OPT_SECTION_OPTIONS,
                                              modelUiState().frm_all_Options->optionsForm(),
                                              vz::model::modelState().vnvxOPTIONS);
  vz::model::Load_Project_Options_To_GUI_Form(vz::model::OPT_SECTION_NOVARIL,
                                              modelUiState().frm_all_Options->optionsForm(),
                                              vz::model::modelState().vnvxOPTIONS);
  // Wired after the values are in, so nothing set off by the filling can reach these handlers.
  wireOptionsWindow(*modelUiState().frm_all_Options);
  Reset_Notes_At_Start();
  shellUiState().frm_Notes_IMG_RTF = new Tfrm_Notes_IMG_RTF();
  shellUiState().frm_TableVariants_window = new Tfrm_TableVariants(tables::frm_TableVariants());
  vz::runs::ui::installCalcModeSelectWindow(nullptr);
  shellUiState().frm_SendEmail = new Tfrm_SendEmail();
  installSupportStatusBox();
}

// Frees in the reverse order of making. Each pointer is nulled at once because the handlers test
// it; a repeated delete then meets null and does nothing.
void Free_Secondary_Windows() {
  // Cleared before any window goes, so a status reported during the teardown finds no callback.
  Set_Support_Status_Reporter(nullptr);
  delete shellUiState().frm_SendEmail;
  shellUiState().frm_SendEmail = nullptr;
  vz::runs::ui::uninstallCalcModeSelectWindow();
  delete shellUiState().frm_TableVariants_window;
  shellUiState().frm_TableVariants_window = nullptr;
  delete shellUiState().frm_Notes_IMG_RTF;
  shellUiState().frm_Notes_IMG_RTF = nullptr;
  // Last, because the notes window was linked to the memo inside this one.
  delete modelUiState().frm_all_Options;
  modelUiState().frm_all_Options = nullptr;
}

// The actions are children of the main window and go with it. Their handlers capture nothing and
// look the target up when triggered, so the actions do not depend on when the secondary windows
// are made.
void Tfrm_vorMain::buildSecondaryWindowActions() {
  ac_ShowOPTIONS = new QAction(QStringLiteral("Параметры расчета"), this);
  ac_ShowOPTIONS->setObjectName(QStringLiteral("ac_ShowOPTIONS"));
  QObject::connect(ac_ShowOPTIONS, &QAction::triggered, this, [] {
    if (!modelUiState().frm_all_Options) return;
    modelUiState().frm_all_Options->show();
    // show does not bring forward a window already on screen, so it is raised and activated as
    // well.
    modelUiState().frm_all_Options->raise();
    modelUiState().frm_all_Options->activateWindow();
  });
  ac_TableRepository = new QAction(QStringLiteral("репозиторий таблиц"), this);
  ac_TableRepository->setObjectName(QStringLiteral("ac_TableRepository"));
  QObject::connect(ac_TableRepository, &QAction::triggered, this,
                   [] { Form_ToggleShow(shellUiState().frm_TableVariants_window); });
  minfo_UserSupport = new QAction(QStringLiteral("Техподдержка"), this);
  minfo_UserSupport->setObjectName(QStringLiteral("minfo_UserSupport"));
  QObject::connect(minfo_UserSupport, &QAction::triggered, this, [] {
    if (shellUiState().frm_SendEmail) shellUiState().frm_SendEmail->exec();
  });
}

// Hands out bare pointers to the main window's models, so unlinkSecondaryWindows has to run before
// the models are freed.
void Tfrm_vorMain::linkSecondaryWindows() {
  if (modelUiState().frm_all_Options)
    modelUiState().frm_all_Options->OnCalcModeClick = [] {
      // Tested at the click and not at linking, since the mode window can be freed in between.
      if (vz::runs::ui::runsUiState().frm_calcmodeselect_window)
        vz::runs::ui::runsUiState().frm_calcmodeselect_window->Execute_calcmodeselect();
    };
  if (shellUiState().frm_TableVariants_window) {
    shellUiState().frm_TableVariants_window->Link_TableVariants_To_Main(m_models[vz::model::GRID_TKR].get(),
                                                                        m_models[vz::model::GRID_TTR].get(),
                                                                        m_models[vz::model::GRID_PLN].get(), rmRezults);
    shellUiState().frm_TableVariants_window->OnMainTableChanged = [this] { refreshGrids(); };
  }
}

void Tfrm_vorMain::unlinkSecondaryWindows() {
  auto& st = shellUiState();
  if (st.frm_TableVariants_window) {
    // The callback holds the main window's this, so it is dropped first; unlinking then cannot set
    // off a refresh.
    st.frm_TableVariants_window->OnMainTableChanged = nullptr;
    st.frm_TableVariants_window->Link_TableVariants_To_Main(nullptr, nullptr, nullptr, nullptr);
  } else {
    // With the window gone the repository may still hold the model pointers, so they are cleared
    // in it directly; it takes no results memo.
    tables::frm_TableVariants().Link_TableVariants_To_Main(nullptr, nullptr, nullptr);
  }
}

void Tfrm_vorMain::loadProjectCompanions(const std::string& file) {
  if (modelUiState().frm_all_Options) modelUiState().frm_all_Options->Notes_RTF_IMG_Load_FirstTime(file);
  // The repository exists apart from its window, so a project's tables are loaded even when no
  // window was made.
  tables::TTableVariants& repo = tables::frm_TableVariants();
  repo.Load_Repository_From_Project(file);
  repo.Load_Repository_Rezult_From_Project(file);
  // Comes after both loads, so that one refresh shows tables and results together.
  if (shellUiState().frm_TableVariants_window) shellUiState().frm_TableVariants_window->refreshAll();
  vz::runs::frm_calcmodeselect().Reset_calcmodeselect_ForProject(file);
}

void Tfrm_vorMain::saveProjectCompanions(vz::os::IniFile& ini) const {
  const tables::TTableVariants& repo = tables::frm_TableVariants();
  repo.Save_Repository_Tables_To_Ini(ini);
  repo.Save_Repository_Rezult_To_Ini(ini);
  vz::runs::frm_calcmodeselect().Save_calcmodeselect_Grid_To_Ini(ini);
  // The picture the notes window handed back is kept with the project; a
  // window that never saw this project's picture leaves the file alone.
  if (shellUiState().frm_Notes_IMG_RTF) Save_IMG_To_Ini(ini);
}

void Close_Other_Windows_And_End(QWidget* mainWindow) {
  // The loop would otherwise go on while any window is visible, and the
  // board or the comparison window would stay on screen without a program
  // behind them.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != mainWindow && w->isVisible()) w->close();
  // Outside a running loop (a window made without the program around it)
  // there is nothing to end; a quit asked for then would stop the next one.
  if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}

}  // namespace vz::shell::ui
