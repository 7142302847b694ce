/*
 * Takes a base name to a graph on screen: the files that exist are listed, an installed hook
 * chooses one, a UTF-8 copy is written beside it and a separate program is started on that copy.
 * The hook, the viewer's folder and the tool path live in the shared graphview state, so a hook
 * has to be installed before a graph can be shown. Each step that fails ends the walk there, after
 * a message or a log entry; a refused choice ends it silently.
 */
#include "graphview/graph_pick.h"

#include "graphview/graphview_state.h"
#include "workbench/model/service_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"
#include "workbench/os/process.h"

#include <filesystem>
#include <fstream>

namespace vz::graphview {

namespace fs = std::filesystem;

namespace {

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty search text matches at every position, so the loop below could run without end.
  if (from.empty()) return s;
  // The search goes on behind the inserted text, so a replacement that contains `from` is not
  // replaced again. With "wZ" to "ωZ" (three bytes in UTF-8), "wZwZ" matches at 0 and then at 3.
  for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

std::string runningProgramFolder() {
  std::error_code ec;
  // On Linux this link names the running executable. When it cannot be read, the current directory
  // stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path(ec).string() : exe.parent_path().string();
}

}  // namespace

std::string graphVizConfigHint(std::string_view base) {
  // A reference, so the default is stored in the state and not just shown in the hint.
  std::string& path = graphviewState().GraphVizUtilPath;
  if (path.empty()) path = std::string(GRAPHVIZ_UTIL_DEFAULT);
  return std::string(base) + "\n" + path;
}

std::vector<GraphFileItem> listGraphFiles(const std::string& base) {
  std::vector<GraphFileItem> items;
  // The order matters: the hook's fileIndex counts in this list, where missing files leave no gap.
  // With only B and B3 present, index 1 is B3.
  if (os::pathExists(base)) items.push_back({base, std::string(GRAPH_CAPTION_DEVIATIONS)});
  for (char digit = '0'; digit <= '9'; ++digit) {
    std::string file = base + digit;
    if (os::pathExists(file)) items.push_back({file, std::string(GRAPH_CAPTION_DIRECTION) + digit});
  }
  return items;
}

void setGraphPickHook(GraphPickHook hook) { graphviewState().PickHook = std::move(hook); }

void Select_and_Show_Graph_Files(const std::string& base) {
  std::vector<GraphFileItem> items = listGraphFiles(base);
  if (items.empty()) {
    os::MessageBox_Caption_and_LOG(GRAPH_PICK_CAPTION, GRAPH_FILES_MISSING);
    return;
  }
  const auto& pick = graphviewState().PickHook;
  if (!pick) {
    os::logWarning("Окно выбора графа не установлено: граф не показан");
    return;
  }
  GraphPickChoice choice = pick(items);
  // The hook's answer is not taken on trust: an index outside the list counts as no choice, while
  // a format outside its list falls back to the first, "pdf".
  if (!choice.accepted || choice.fileIndex < 0 || choice.fileIndex >= int(items.size())) return;
  const std::string dotFile = items[std::size_t(choice.fileIndex)].file;
  int format = choice.formatIndex >= 0 && choice.formatIndex < int(GRAPH_PICK_FORMATS.size()) ? choice.formatIndex : 0;
  const std::string output = dotFile + "." + std::string(GRAPH_PICK_FORMATS[std::size_t(format)]);

  std::error_code ec;
  // The error is ignored because the next check asks what matters: whether the file is still there
  // and in use.
  fs::remove(output, ec);
  if (os::pathExists(output) && os::IsFileBusy(output)) {
    os::MessageBox_Caption_and_LOG(GRAPH_PICK_CAPTION, std::string(GRAPH_OUTPUT_BUSY) + output);
    return;
  }
  // The copy gets a "U" behind the name, so the kernel's file stays as it was and the copy is not
  // listed as a graph next time.
  if (!Convert_GV_File_To_UTF8(dotFile, dotFile + "U", GRAPH_KERNEL_TEXT, GRAPH_SHOWN_TEXT)) return;
  Exec_vortena_graphviz_Viewer(dotFile + "U", "");
}

bool Convert_GV_File_To_UTF8(const std::string& source, const std::string& target, std::string_view oldText,
                             std::string_view newText) {
  // The source is read whole before the target is touched, and the target
  // is written through a temporary file: a source that cannot be read, or a
  // disk that fills, leaves no empty or cut graph for the viewer to show.
  std::ifstream in;
  if (!model::Reset_ServiceFile(in, source)) return false;
  std::string converted, line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CR LF ending. Every line is written back with a bare
    // line feed, the last one too even if it had none.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Converted first, replaced second: the new text is already UTF-8 and must not pass through
    // the code page conversion.
    std::string text = os::cp866ToUtf8(line);
    if (!oldText.empty()) text = replaceAll(std::move(text), oldText, newText);
    converted += text;
    converted += '\n';
  }
  // The loop ends the same way at the end of the file and at a read error; only bad() tells a cut
  // text from a whole one.
  if (in.bad()) {
    os::MessageBox_Caption_and_LOG(model::SERVICE_FILE_CAPTION,
                                   model::serviceReadErrorMessage(true) + "\n" + source);
    return false;
  }
  std::string error;
  if (!os::writeFileAtomically(target, converted, &error)) {
    os::MessageBox_Caption_and_LOG(model::SERVICE_FILE_CAPTION, error);
    return false;
  }
  return true;
}

std::string graphvizViewerPath() {
  const std::string& viewerDir = graphviewState().ViewerDir;
  std::string dir = viewerDir.empty() ? runningProgramFolder() : viewerDir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + "/" + std::string(GRAPHVIZ_VIEWER_NAME);
}

void setGraphvizViewerDir(std::string dir) { graphviewState().ViewerDir = std::move(dir); }

// Zero says only that the process was started; whether the converter then succeeds is not seen
// here.
int Exec_vortena_graphviz_Viewer(const std::string& dotFile, const std::string& outputFile) {
  const std::string program = graphvizViewerPath();
  std::vector<std::string> args = {std::string(GRAPHVIZ_VIEWER_FORMAT), dotFile};
  // The option and the file name form one argument, with no space between them.
  if (!outputFile.empty()) args.push_back("-o" + outputFile);
  std::string error;
  // Started and let go: the converter runs on by itself.
  auto process = os::startProcess(program, args, os::poNoConsole, &error);
  if (!process) {
    os::MessageBox_Caption_and_LOG(GRAPH_PICK_CAPTION, "Не удалось запустить программу просмотра графа:\n" + program +
                                                           (error.empty() ? std::string() : "\n" + error));
    return GRAPHVIZ_VIEWER_NOT_STARTED;
  }
  return 0;
}

}  // namespace vz::graphview
