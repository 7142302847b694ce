#include "workbench/shell/ui/help.h"

#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/system_error_text.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QVariant>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vz::shell::ui {

namespace {
constexpr int kPageContext = 410;
// How long the desktop's opener is watched: 300 polls of 100 ms.
constexpr int kOpenerPollMs = 100;
constexpr int kOpenerPolls = 300;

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

void tellPageNotOpened(const std::string& page, const std::string& why) {
  vz::os::ShowWarningMsg(std::string(HELP_NotOpenedText) + page + "\n" +
                         (why.empty() ? std::string() : why + "\n") + "Откройте этот файл в браузере.");
}

std::string openerFailure(int status) {
  if (WIFEXITED(status))
    return std::string("Программа рабочего стола «") + HELP_DesktopOpener +
           "» не нашла программы для этого файла (код завершения " + std::to_string(WEXITSTATUS(status)) + ").";
  return std::string("Программа рабочего стола «") + HELP_DesktopOpener + "» прервана сигналом " +
         std::to_string(WTERMSIG(status)) + ".";
}

// The desktop's opener hands the page to the program the desktop names for
// HTML pages, started without a shell. It says by its exit whether one
// took the page: a desktop without a browser makes it fail, and that is
// told, not left as a key press that did nothing. The opener is watched
// from the event loop; one still running after a while has handed the page
// on (a browser it waits for), and only its end is awaited, unwatched.
void openWithDesktopOpener(const std::string& page) {
  std::vector<char*> argv{const_cast<char*>(HELP_DesktopOpener), const_cast<char*>(page.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, HELP_DesktopOpener, &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    vz::os::logError(std::string("HELP: ") + HELP_DesktopOpener + ": " + std::strerror(rc));
    tellPageNotOpened(page, std::string("Программа рабочего стола «") + HELP_DesktopOpener +
                                "», которая открывает страницы в браузере, не запущена: " +
                                vz::os::systemErrorText(rc) + ".");
    return;
  }
  auto* watch = new QTimer(qApp);
  watch->setInterval(kOpenerPollMs);
  auto polls = std::make_shared<int>(0);
  QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, page, polls] {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == 0 && ++*polls < kOpenerPolls) return;
    watch->stop();
    watch->deleteLater();
    if (r == 0) {
      std::thread([pid] {
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {}
      }).detach();
      return;
    }
    if (r < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
    vz::os::logError("HELP: " + openerFailure(status));
    tellPageNotOpened(page, openerFailure(status));
  });
  watch->start();
}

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
  if (st.HELP_Opener) {
    if (!st.HELP_Opener(page)) tellPageNotOpened(page, "");
    return;
  }
  openWithDesktopOpener(page);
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
