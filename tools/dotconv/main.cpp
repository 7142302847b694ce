// vortena_graphvizLIN: shows a DOT file in the graph view window and, when
// asked, writes it in another format while the window is first shown.
//   vortena_graphvizLIN.exe -T<fmt> <file.dot> [-o<output>]
// Exit status 0 when the window was closed; -13 (243) on any failure.

#include "graphview/graph_view.h"
#include "graphview/graphview_state.h"
#include "graphview/ui/graph_view_window.h"
#include "graphview/ui/notice_presenter.h"
#include "tools/dotconv/dotconv_command.h"
#include "tools/dotconv/heap_report.h"
#include "workbench/os/dialog_service.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vz;

/// Set by the tests: messages go to the log (standard error) instead of
/// boxes that would wait for a click.
constexpr const char* kBatchDialogsVariable = "VORTENA_DOTCONV_BATCH_DIALOGS";

int g_termPipe[2] = {-1, -1};

void onTerminate(int) {
  char c = 1;
  [[maybe_unused]] ssize_t n = ::write(g_termPipe[1], &c, 1);
}

/// SIGTERM closes the window as a click on its close button would. The
/// handler is in place from the start: a signal that comes while the graph
/// is still being drawn closes the window as soon as it is open.
void catchTerminate() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_termPipe) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = onTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
}

void closeOnTerminate(QWidget* window) {
  if (g_termPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(g_termPipe[0], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
    char c;
    [[maybe_unused]] ssize_t n = ::read(g_termPipe[0], &c, 1);
    window->close();
  });
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

/// The running program's full path, as the message on missing libraries names it.
std::string absoluteProgramPath(const std::string& argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? argv0 : exe.string();
}

}  // namespace

int main(int argc, char** argv) {
  tools::dotconv::HeapReport heapReport;
  catchTerminate();
  std::unique_ptr<QApplication> app;
  // The GUI starts when a message must be shown or the window opens,
  // whichever comes first.
  auto ensureApplication = [&] {
    if (!app) app = std::make_unique<QApplication>(argc, argv);
  };
  const bool batchDialogs = std::getenv(kBatchDialogsVariable) != nullptr;
  graphview::ui::PlainMessageBoxPresenter boxes(ensureApplication);
  if (!batchDialogs) os::setDialogPresenter(&boxes);
  struct PresenterReset {
    ~PresenterReset() { os::setDialogPresenter(nullptr); }
  } presenterReset;

  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string program = argc > 0 ? argv[0] : "vortena_graphvizLIN.exe";
  tools::dotconv::DotConvCommand command = tools::dotconv::readDotConvCommand(args, fileNameOf(program));
  if (!command.ok) {
    os::ShowMessage_and_LOG(command.message);
    return tools::dotconv::DOTCONV_FAILED;
  }
  auto& st = graphview::graphviewState();
  st.GV_EXPORT_FORMAT = command.format;
  st.GV_DOT_FILE = command.dotFile;
  st.GV_EXPORT_FILE = command.exportFile;

  // The graph is laid out and the output file written before the GUI
  // starts, so the file is complete as early as Graphviz can make it; the
  // window then shows that same drawing.
  auto view = std::make_unique<graphview::GraphVizualization>();
  if (!view->FormCreate(absoluteProgramPath(program), /*attempts=*/1)) return tools::dotconv::DOTCONV_FAILED;
  try {
    view->Draw_DOT_FILE();
  } catch (const std::exception& e) {
    os::ShowMessage_and_LOG(e.what());
  }

  ensureApplication();
  graphview::ui::GraphViewOptions options;
  options.loadAttempts = 1;
  options.bringToFront = false;
  graphview::ui::Tfrm_GraphVizualization window(std::move(view), options);
  closeOnTerminate(&window);
  window.show();
  return app->exec();
}
