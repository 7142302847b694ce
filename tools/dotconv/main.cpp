// vortena_graphvizLIN: shows a DOT file in the graph view window and, when
// asked, writes it in another format while the window is first shown.
//   vortena_graphvizLIN.exe -T<fmt> <file.dot> [-o<output>]
// Exit status 0 when the window was closed; -13 (243) on any failure of the
// command line or of the libraries, and on a failed drawing when an output
// file was asked for (only a shown graph keeps 0 after the message).

#include "graphview/graph_view.h"
#include "graphview/ui/graph_view_window.h"
#include "graphview/ui/notice_presenter.h"
#include "tools/dotconv/dotconv_command.h"
#include "tools/dotconv/dotconv_drawing.h"
#include "tools/dotconv/heap_report.h"
#include "tools/dotconv/terminate_signal.h"
#include "workbench/os/dialog_service.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vz;

/// Set by the tests: messages go to the log (standard error) instead of
/// boxes that would wait for a click.
constexpr const char* kBatchDialogsVariable = "VORTENA_DOTCONV_BATCH_DIALOGS";

/// Once the GUI runs, a SIGTERM closes every box and the window, as a click
/// on their close buttons would: a box waiting for its click ends the program
/// with the status of its message, the window with 0.
void closeAllOnTerminate(QObject* app) {
  if (tools::dotconv::terminateSignalFd() < 0) return;
  auto* notifier = new QSocketNotifier(tools::dotconv::terminateSignalFd(), QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
    tools::dotconv::drainTerminateSignal();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
  });
}

/// Shows nothing when a SIGTERM has come: the program is ending.
class ConverterBoxes : public graphview::ui::PlainMessageBoxPresenter {
 public:
  using PlainMessageBoxPresenter::PlainMessageBoxPresenter;
  void showNotice(std::string_view caption, std::string_view text) override {
    if (!tools::dotconv::terminateRequested()) PlainMessageBoxPresenter::showNotice(caption, text);
  }
};

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

/// The running program's full path, as the message on missing libraries names it.
std::string absoluteProgramPath(const std::string& argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? argv0 : exe.string();
}

}  // namespace

// In the sanitizer build: Graphviz's libraries keep no frame pointers, so
// only the slow unwinder gives the whole stack of their allocations, by which
// fuzz/lsan.supp tells the library's own context leak from ours. Without the
// sanitizer nothing calls it.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks the hook up by this name
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

int main(int argc, char** argv) {
  tools::dotconv::HeapReport heapReport;
  // Until the GUI can take it, a SIGTERM ends the program at once.
  tools::dotconv::installTerminateSignal();
  std::unique_ptr<QApplication> app;
  // The GUI starts when a message must be shown or the window opens,
  // whichever comes first.
  auto ensureApplication = [&] {
    if (app) return;
    app = std::make_unique<QApplication>(argc, argv);
    closeAllOnTerminate(app.get());
    tools::dotconv::setEndAtOnce(false);
  };
  auto env = [](const char* name) { return std::string_view(std::getenv(name) ? std::getenv(name) : ""); };
  // Without a screen the messages go to standard error only and no window
  // opens: Qt would abort before the first box.
  const bool screen = tools::dotconv::displayAvailable(env("QT_QPA_PLATFORM"), env("DISPLAY"), env("WAYLAND_DISPLAY"));
  const bool batchDialogs = std::getenv(kBatchDialogsVariable) != nullptr;
  ConverterBoxes boxes(ensureApplication);
  if (screen && !batchDialogs) os::setDialogPresenter(&boxes);
  struct PresenterReset {
    ~PresenterReset() { os::setDialogPresenter(nullptr); }
  } presenterReset;

  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string program = argc > 0 ? argv[0] : "vortena_graphvizLIN.exe";
  tools::dotconv::DotConvCommand command = tools::dotconv::readDotConvCommand(args, fileNameOf(program));
  if (!command.ok) {
    tools::dotconv::showConverterMessage(command.message);
    return tools::dotconv::DOTCONV_FAILED;
  }

  // The graph is laid out and the output file written before the GUI
  // starts, so the file is complete as early as Graphviz can make it; the
  // window then shows that same drawing.
  auto view = std::make_unique<graphview::GraphVizualization>();
  if (!view->FormCreate(absoluteProgramPath(program), /*attempts=*/1)) return tools::dotconv::DOTCONV_FAILED;
  const tools::dotconv::ConverterDrawing drawing = tools::dotconv::drawForConverter(*view, command);
  if (drawing.status != 0) return drawing.status;
  // The drawing is done (its file in place): a SIGTERM from now on closes
  // the window, before it opens or after.
  tools::dotconv::setEndAtOnce(false);
  if (!screen) {
    if (!command.exportFile.empty()) return 0;
    tools::dotconv::showConverterMessage(tools::dotconv::noDisplayMessage());
    return tools::dotconv::DOTCONV_FAILED;
  }

  ensureApplication();
  if (tools::dotconv::terminateRequested()) return 0;
  graphview::ui::GraphViewOptions options;
  options.loadAttempts = 1;
  options.bringToFront = false;
  graphview::ui::Tfrm_GraphVizualization window(std::move(view), options);
  window.show();
  return app->exec();
}
