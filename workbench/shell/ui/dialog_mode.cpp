#include "workbench/shell/ui/dialog_mode.h"

#include "graphview/graph_pick.h"
#include "graphview/ui/graph_pick_window.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/icon_sizes.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/qt_translation.h"
#include "workbench/dialogs/screen_fit.h"
#include "workbench/dimchain/ui/calc_mode_dialog.h"
#include "workbench/model/config_folder.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/ui/standard_icons.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/process.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/icon_size_window.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/memo_fix_font.h"
#include "workbench/shell/ui/secondary_windows.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/splash.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vz::shell::ui {

namespace {

void processEvents() { QCoreApplication::processEvents(); }

template <typename T>
void freeWindow(T*& window) {
  delete window;
  window = nullptr;
}

/// Stamps the end of the main window's first paint (with its tables), for
/// the start-up measurement: the stamp is posted from the paint event, so
/// it is taken once the whole pass has been painted and handed on.
class FirstPaintStamp : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_done) {
      m_done = true;
      QTimer::singleShot(0, this, [] {
        startupStamp("main window painted");
        if (startupExitAfterPaint()) QCoreApplication::exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_done = false;
};

}  // namespace

bool displayAvailable() {
  for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

int runDialogMode(int argc, char** argv) {
  if (!QApplication::instance() && !displayAvailable()) {
    // Without a display the widget library would abort the program: stop
    // with a clear word instead, and leave nothing behind.
    vz::os::logError(NO_DISPLAY_TEXT);
    std::fprintf(stderr, "vortena-z: %s\n", NO_DISPLAY_TEXT);
    vz::model::Delete_Temp_VORz_File_If_Unchanged();
    vz::os::logLine(std::string(ERROR_CODE_LINE) + std::to_string(DIALOG_MODE_UNAVAILABLE));
    return DIALOG_MODE_UNAVAILABLE;
  }
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vortena-z"));
  // The file dialogs and standard buttons of the library read in Russian.
  vz::dialogs::installQtRussianTranslation();
  vz::os::setProcessMessagesHook(&processEvents);
  vz::dialogs::installQtDialogPresenter();
  // Every window and dialog opens inside the screen it opens on.
  vz::dialogs::installScreenFit();
  // The windows ask for the same standard icons many times over.
  vz::model::ui::installStandardIconStyle();
  startupStamp("application ready");

  Show_Logo(500);
  startupStamp("splash shown");
  // The CAD windows come first: the CAD program is restored before any other window exists.
  vz::cad::ui::Create_CAD_Forms();
  startupStamp("CAD windows created");
  vz::dialogs::Create_Dialogs_Container();
  // The board window (with its palette, entity editor and dimension maker)
  // is one of the windows made while the splash is up, unless a batch option
  // has made it already: its making then falls within the splash's minimum
  // time instead of adding to the main window's.
  Board_Window();
  startupStamp("first windows created");
  Wait_Logo();
  startupStamp("splash wait over");
  Free_Logo();
  // A settings folder that could not be written in is told before the
  // first-start question that it may bring back.
  if (const std::vector<std::string> lines = vz::model::ConfigDir_Fallback_Texts(); !lines.empty()) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    vz::os::ShowWarningMsg(text);
  }
  // A first start asks about the outside programs now that the dialogs
  // exist and the splash no longer covers them.
  vz::model::Ask_First_Start_Question();

  // The chain run asks for its method through the dialog of the windows.
  vz::dimchain::ui::installDimChainAskDialog();
  Create_Secondary_Windows();
  startupStamp("secondary windows created");
  shellUiState().frm_vorMain = new Tfrm_vorMain();
  startupStamp("main window created");
  Complete_Main_Window_Menus(*shellUiState().frm_vorMain);
  // The kernel's graph files are picked in a window over the main window.
  vz::graphview::ui::installGraphPickWindow(shellUiState().frm_vorMain);
  vz::model::Set_MainForm_Caption();

  shellUiState().frm_MemoFixFont = new Tfrm_MemoFixFont();
  shellUiState().frm_SystemConfig = new Tfrm_SystemConfig();
  shellUiState().frm_ImageListManage = new Tfrm_ImageListManage();
  shellUiState().frm_registration_form = new Tfrm_registration_form();
  vz::dialogs::dialogsState().DIALOGS_IconsSize = vz::dialogs::dialogsState().CURRENT_IconsSize;
  startupStamp("last windows created");

  std::unique_ptr<FirstPaintStamp> paintStamp;
  if (startupTimesWanted()) {
    paintStamp = std::make_unique<FirstPaintStamp>();
    shellUiState().frm_vorMain->installEventFilter(paintStamp.get());
  }
  // The loop ends when the last window, the main window, has closed.
  shellUiState().frm_vorMain->show();
  QApplication::exec();

  freeWindow(shellUiState().frm_registration_form);
  freeWindow(shellUiState().frm_ImageListManage);
  freeWindow(shellUiState().frm_SystemConfig);
  freeWindow(shellUiState().frm_MemoFixFont);
  // The pick window goes with the main window.
  vz::graphview::setGraphPickHook(nullptr);
  freeWindow(shellUiState().frm_vorMain);
  Free_Board_Window();
  Free_Secondary_Windows();
  vz::cad::ui::Free_CAD_Forms();
  vz::dimchain::ui::freeDimChainAskDialog();
  vz::dialogs::Free_Dialogs_Container();
  vz::dialogs::uninstallQtDialogPresenter();
  vz::os::setProcessMessagesHook(nullptr);
  return 0;
}

void installDialogMode(int argc, char** argv) {
  shellState().DialogMode_Runner = [argc, argv] { return runDialogMode(argc, argv); };
}

}  // namespace vz::shell::ui
