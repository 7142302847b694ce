#include "workbench/shell/ui/board_commands.h"

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/cad/ui/cad_exec_window.h"
#include "workbench/cad/ui/cad_ui_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/shell/batch_mode.h"
#include "workbench/shell/ui/dialog_mode.h"
#include "workbench/shell/ui/help.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/record_editor_windows.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <cstdlib>
#include <memory>

namespace vz::shell::ui {

namespace {

namespace kb = vz::board;

/// The help context of the main window's board page.
constexpr int kBoardHelpContext = 410;

void ensureApplication() {
  if (QApplication::instance()) return;
  // A batch run shows no window: without a display the board draws off-screen.
  if (!displayAvailable()) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ShellUiState& st = shellUiState();
  st.Batch_Argv[0] = st.Batch_Arg0;
  st.Batch_Argv[1] = nullptr;
  st.Batch_Application = std::make_unique<QApplication>(st.Batch_Argc, st.Batch_Argv);
  // The window goes before the application.
  std::atexit([] {
    ShellUiState& s = shellUiState();
    s.Board_KTM.reset();
    kb::boardState().frm_KTM = nullptr;
    s.Batch_Application.reset();
  });
}

QMenu* modelsMenu(QMenuBar* bar) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text().trimmed() == QStringLiteral("Визуализация моделей")) return a->menu();
  return nullptr;
}

std::unique_ptr<std::vector<std::string>> writePictures(const std::string& stem) {
  auto list = kb::Write_ALL_OperFrames_To_PNG_Files(&Board_Window(), stem);
  if (!list) return nullptr;
  auto names = std::make_unique<std::vector<std::string>>();
  for (const auto& [alias, file] : *list) names->push_back(alias + "=" + file);
  return names;
}

// F1 on the board: the help page of the main window's board page (the
// contents page when it is missing), by the program the help opens with.
void Help_Show_Board() { Help_Show_Topic(kBoardHelpContext); }

// One table editor shown modally over the board; the state is read back whatever it closed with.
template <class Editor, class State>
bool editOverBoard(State& st) {
  Editor dlg(&Board_Window());
  dlg.showState(st);
  const bool accepted = dlg.exec() != QDialog::Rejected;
  dlg.readState(st);
  return accepted;
}

}  // namespace

kb::ui::Tfrm_KTM& Board_Window() {
  std::unique_ptr<kb::ui::Tfrm_KTM>& window = shellUiState().Board_KTM;
  if (!window) {
    ensureApplication();
    window = std::make_unique<kb::ui::Tfrm_KTM>();
    kb::boardState().frm_KTM = window.get();
    // The board's buttons that run the main window's commands.
    window->OnShowMainForm = [] {
      if (QWidget* m = shellUiState().frm_vorMain) {
        if (m->isMinimized()) m->showNormal();
        m->show();
        m->raise();
        m->activateWindow();
      }
    };
    window->OnLoadOffice = [] {
      if (QWidget* m = shellUiState().frm_vorMain)
        if (auto* office = m->findChild<QAction*>(QStringLiteral("acLoadOffice"))) office->trigger();
    };
    // F1 on the board opens the page the main window's board page opens.
    window->OnShowHelp = [] { Help_Show_Board(); };
    window->OnShowCADExchange = [] {
      if (auto* exchange = vz::cad::ui::cadUiState().frm_CADexec) {
        exchange->showState();
        exchange->exec();
      }
    };
    if (QCoreApplication* app = QCoreApplication::instance())
      QObject::connect(app, &QCoreApplication::aboutToQuit, [] { Free_Board_Window(); });
  }
  return *window;
}

void Free_Board_Window() {
  std::unique_ptr<kb::ui::Tfrm_KTM>& window = shellUiState().Board_KTM;
  if (!window) return;
  kb::Free_KTM(window.get());
  kb::boardState().frm_KTM = nullptr;
  window.reset();
}

void Install_Board_Services() {
  auto& batch = batchServices();
  // A run without windows takes a contour that could not be prepared as a
  // failure: its pictures would show the kernel's raw outline.
  batch.makeBoard = [](std::string& reason) {
    return kb::Create_KTM_via_ProjectFiles(&Board_Window(), kb::KernelWorkFileStem(), true, true, &reason) &&
           reason.empty();
  };
  batch.writeBoardPictures = writePictures;
  // The results document takes the same pictures of every frame.
  vz::runs::ui::boardPicturesWriter() = writePictures;
  auto& seams = mainWindowSeams();
  seams.Free_KTM = [] { kb::Free_KTM(&Board_Window()); };
  seams.Create_Empty_KTM = [] { kb::Create_Empty_KTM(&Board_Window()); };
  seams.Make_KTM_From_Kernel_WorkFiles = [](int pre, int seqs) {
    Board_Window();
    return kb::Make_KTM_From_Kernel_WorkFiles(pre != 0, seqs != 0) ? 1 : 0;
  };
  seams.Show_KTM_Form = [] {
    Board_Window();
    kb::Show_KTM_Form();
  };
  seams.Show_Outline_TKR_On_KTM = [] {
    Board_Window();
    return kb::Show_Outline_TKR_On_KTM();
  };
  seams.Show_Outline_TTR_On_KTM = [] {
    Board_Window();
    return kb::Show_Outline_TTR_On_KTM();
  };
  // The board edits its surfaces and dimensions in the editors of the tables.
  // The state is read back whatever the editor closed with: group
  // dimensioning takes what was typed, the popup's edit only an accepted one.
  auto& dialogs = kb::KtmActions().Dialogs;
  dialogs.SurfEdit = editOverBoard<Tfrm_SurfEdit, tables::TSurfEditState>;
  dialogs.DimEdit = editOverBoard<Tfrm_DimEdit, tables::TDimEditState>;
}

void Add_Board_Commands(Tfrm_vorMain& w) {
  QMenu* models = modelsMenu(w.menuBar());
  if (!models) models = w.menuBar()->addMenu(QStringLiteral("Визуализация моделей"));
  const struct {
    const char* name;
    const char* caption;
    bool withTechnology;
  } commands[] = {{"acSelta_TKR_Grid", "Селта детали с размерами на КТМ", false},
                  {"acSelta_TTR_Grid", "Селта технологии механообработки на КТМ", true}};
  for (const auto& c : commands) {
    QAction* a = models->addAction(QString::fromUtf8(c.caption));
    a->setObjectName(QString::fromUtf8(c.name));
    QObject::connect(a, &QAction::triggered, &w, [tech = c.withTechnology] {
      vz::model::Restore_Program_FormatSettings();
      auto& seams = mainWindowSeams();
      auto& run = tech ? seams.Show_Outline_TTR_On_KTM : seams.Show_Outline_TKR_On_KTM;
      if (run) run();
    });
  }
}

}  // namespace vz::shell::ui
