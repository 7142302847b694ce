#pragma once
// The plain message box of a program that has no other dialogs: every
// notice, question and message box of the dialog service as a QMessageBox.
// A program that shows a message before its GUI starts hands in how to
// start the application on demand.

#include "workbench/os/dialog_service.h"

#include <functional>

namespace vz::graphview::ui {

class PlainMessageBoxPresenter : public os::DialogPresenter {
 public:
  explicit PlainMessageBoxPresenter(std::function<void()> ensureApplication = {})
      : m_ensureApplication(std::move(ensureApplication)) {}
  int showDialog(std::string_view caption, std::string_view text, os::TMsgDlgType kind, os::TMsgDlgButtons buttons,
                 int seconds) override;
  void showNotice(std::string_view caption, std::string_view text) override;
  int askQuestion(std::string_view caption, std::string_view text, os::TMsgDlgButtons buttons) override;
  int messageBox(std::string_view caption, std::string_view text, int flags) override;

 private:
  void ready() const {
    if (m_ensureApplication) m_ensureApplication();
  }
  std::function<void()> m_ensureApplication;
};

}  // namespace vz::graphview::ui
