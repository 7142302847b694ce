#include "workbench/shell/ui/dialog_mode.h"

#include "workbench/model/os/process.h"
#include "workbench/model/project_tables.h"
#include "workbench/shell/dialogs/icon_sizes.h"
#include "workbench/shell/dialogs/message_dialogs.h"
#include "workbench/shell/dialogs/qt_presenter.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/icon_size_window.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/memo_fix_font.h"
#include "workbench/shell/ui/splash.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/version_info.h"

#include <QApplication>

#include <memory>

namespace vz::shell::ui {

namespace {

void processEvents() { QCoreApplication::processEvents(); }

template <typename T>
void freeWindow(T*& window) {
  delete window;
  window = nullptr;
}

}  // namespace

int runDialogMode(int argc, char** argv) {
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vortena-z"));
  vz::os::setProcessMessagesHook(&processEvents);
  vz::dialogs::installQtDialogPresenter();

  Show_Logo(500);
  vz::dialogs::Create_Dialogs_Container();
  Wait_Logo();
  Free_Logo();

  frm_vorMain = new Tfrm_vorMain();
  vz::model::Set_MainForm_Caption();

  frm_MemoFixFont = new Tfrm_MemoFixFont();
  frm_SystemConfig = new Tfrm_SystemConfig();
  frm_ImageListManage = new Tfrm_ImageListManage();
  frm_registration_form = new Tfrm_registration_form();
  vz::dialogs::DIALOGS_IconsSize = vz::dialogs::CURRENT_IconsSize;

  // The loop ends when the last window, the main window, has closed.
  frm_vorMain->show();
  QApplication::exec();

  freeWindow(frm_registration_form);
  freeWindow(frm_ImageListManage);
  freeWindow(frm_SystemConfig);
  freeWindow(frm_MemoFixFont);
  freeWindow(frm_vorMain);
  vz::dialogs::Free_Dialogs_Container();
  vz::dialogs::uninstallQtDialogPresenter();
  vz::os::setProcessMessagesHook(nullptr);
  return 0;
}

void installDialogMode(int argc, char** argv) {
  DialogMode_Runner = [argc, argv] { return runDialogMode(argc, argv); };
}

}  // namespace vz::shell::ui
