#pragma once
// The presenter of the window mode: own dialogs through the container, the
// other boxes through the widget library. The batch presenter of the dialog
// service stays in force for batch runs and tests.

#include "workbench/os/dialog_service.h"

namespace vz::dialogs {

class QtDialogPresenter : public vz::os::DialogPresenter {
 public:
  int showDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                 vz::os::TMsgDlgButtons buttons, int seconds) override;
  void showNotice(std::string_view caption, std::string_view text) override;
  int askQuestion(std::string_view caption, std::string_view text, vz::os::TMsgDlgButtons buttons) override;
  int messageBox(std::string_view caption, std::string_view text, int flags) override;
  /// It holds nothing (the dialogs keep their own state), so any two are alike.
  friend bool operator==(const QtDialogPresenter&, const QtDialogPresenter&) { return true; }
};

/// The one presenter of the process, installed into the dialog service.
void installQtDialogPresenter();
/// Puts the batch presenter back.
void uninstallQtDialogPresenter();

}  // namespace vz::dialogs
