#include "workbench/shell/ui/help.h"

#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QDesktopServices>
#include <QPointer>
#include <QTabWidget>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

namespace vz::shell::ui {

namespace {
constexpr int kPageContext = 410;
}  // namespace

bool isKnownHelpContext(int context) {
  const int c = std::abs(context);
  return c == 205 || (c >= 410 && c <= 418) || (c >= 422 && c <= 425) || c == 450 || c == 480 || c == 620;
}

void Help_Init(const std::string& helpFile, QTabWidget* pages) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(helpFile, ec)) return;
  shellUiState().HELP_File = helpFile;
  shellUiState().HELP_Pages = pages;
}

bool Help_Request(int, int context, bool& callHelp) {
  if (!isKnownHelpContext(context)) return false;
  const QPointer<QTabWidget>& pages = shellUiState().HELP_Pages;
  if (std::abs(context) == kPageContext && pages && pages->currentWidget()) {
    const QVariant page = pages->currentWidget()->property("helpContext");
    if (page.isValid()) context = page.toInt();
  }
  shellUiState().CURRENT_HelpContext = std::abs(context);
  callHelp = false;
  return true;
}

void Help_Show() {
  auto& st = shellUiState();
  std::error_code ec;
  if (st.HELP_File.empty() || !std::filesystem::is_regular_file(st.HELP_File, ec)) {
    vz::os::ShowInfoMsg("Справочная система VORTENA не установлена.");
    return;
  }
  // The desktop's own program for the file type; no shell is involved.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(st.HELP_File))))
    vz::os::ShowWarningMsg("Не удалось открыть файл справки: " + st.HELP_File);
}

}  // namespace vz::shell::ui
