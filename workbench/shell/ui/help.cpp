#include "workbench/shell/ui/help.h"

#include "workbench/cad/desktop_opener.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QPointer>
#include <QTabWidget>
#include <QVariant>

#include <cstdlib>
#include <filesystem>

namespace vz::shell::ui {

namespace {
constexpr int kPageContext = 410;

struct TopicPage {
  int context;
  const char* page;
};
// The contexts the main window's pages carry; the board page answers the
// page context itself.
constexpr TopicPage kTopicPages[] = {
    {418, "surfaces.html"}, {411, "drawing.html"}, {412, "technology.html"},
    {413, "stages.html"},   {414, "results.html"}, {kPageContext, "board.html"},
};

bool isFile(const std::filesystem::path& f) {
  std::error_code ec;
  return std::filesystem::is_regular_file(f, ec);
}
}  // namespace

std::string helpTopicPage(int context) {
  const int c = std::abs(context);
  for (const TopicPage& t : kTopicPages)
    if (t.context == c) return t.page;
  return HELP_FileName;
}

bool isKnownHelpContext(int context) {
  const int c = std::abs(context);
  return c == 205 || (c >= 410 && c <= 418) || (c >= 422 && c <= 425) || c == 450 || c == 480 || c == 620;
}

void Help_Init(const std::string& helpFile, QTabWidget* pages) {
  if (!isFile(helpFile)) return;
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

namespace {

// Opens the topic page of `context` (the contents page when it is missing,
// or when `context` is 0) with the desktop's program, started without a shell.
void showHelpPage(int context) {
  auto& st = shellUiState();
  if (st.HELP_File.empty() || !isFile(st.HELP_File)) {
    vz::os::ShowInfoMsg("Справочная система VORTENA не установлена.");
    return;
  }
  std::string page = st.HELP_File;
  if (context != 0) {
    const std::filesystem::path topic = std::filesystem::path(st.HELP_File).parent_path() / helpTopicPage(context);
    if (isFile(topic)) page = topic.string();
  }
  vz::os::logLine("HELP: " + page);
  const bool opened = st.HELP_Opener ? st.HELP_Opener(page) : vz::cad::openWithDesktopDefault(page);
  if (!opened)
    vz::os::ShowWarningMsg("Не удалось открыть справку: " + page + "\nОткройте этот файл в браузере.");
}

}  // namespace

void Help_Show() {
  // The topic of the page in front; without remembered pages, the contents.
  int context = 0;
  if (shellUiState().HELP_Pages) {
    bool callHelp = true;
    Help_Request(0, kPageContext, callHelp);
    context = shellUiState().CURRENT_HelpContext;
  }
  showHelpPage(context);
}

void Help_Show_Topic(int context) { showHelpPage(context); }

}  // namespace vz::shell::ui
