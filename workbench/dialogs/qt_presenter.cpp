/*
 * Hands each dialog request to the program's own message dialog, which alone receives the seconds
 * count, or to the standard message boxes, and passes any result back unchanged.
 */
#include "workbench/dialogs/qt_presenter.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/platform_boxes.h"

namespace vz::dialogs {

int QtDialogPresenter::showDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                                  vz::os::TMsgDlgButtons buttons, int seconds) {
  return Show_LazMessageDialog(caption, text, kind, buttons, seconds);
}

void QtDialogPresenter::showNotice(std::string_view caption, std::string_view text) {
  showPlatformNotice(caption, text);
}

int QtDialogPresenter::askQuestion(std::string_view caption, std::string_view text, vz::os::TMsgDlgButtons buttons) {
  return showPlatformDialog(caption, text, vz::os::TMsgDlgType::mtConfirmation, buttons);
}

int QtDialogPresenter::messageBox(std::string_view caption, std::string_view text, int flags) {
  return showPlatformMessageBox(caption, text, flags);
}

// The service gets the address of a member of the state object in force now, so a state object
// installed later needs this call again.
void installQtDialogPresenter() { vz::os::setDialogPresenter(&dialogsState().qtPresenter); }
void uninstallQtDialogPresenter() { vz::os::setDialogPresenter(nullptr); }

}  // namespace vz::dialogs
