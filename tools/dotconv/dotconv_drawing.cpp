#include "tools/dotconv/dotconv_drawing.h"

#include "graphview/graphview_state.h"
#include "tools/dotconv/terminate_signal.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vz::tools::dotconv {

namespace fs = std::filesystem;

namespace {

bool fileWritten(const std::string& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

/// The file's bytes; none when it cannot be read (the drawing reports that).
std::optional<std::string> readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::string notUtf8Message(const std::string& file, std::size_t offset) {
  return std::string(graphview::GRAPH_VIEW_MESSAGE_PREFIX) + "DOT-файл не в кодировке UTF-8 (байт " +
         std::to_string(offset + 1) + "): \"" + file + "\"";
}

std::string outputNotWrittenMessage(const std::string& file) {
  return std::string(graphview::GRAPH_VIEW_MESSAGE_PREFIX) + "Ошибка записи файла графа: \"" + file + "\"";
}

std::string noDisplayMessage() {
  return std::string(graphview::GRAPH_VIEW_MESSAGE_PREFIX) + "нет дисплея: окно графа не может быть показано";
}

std::string partialOutputName(const std::string& target) { return target + "." + std::to_string(::getpid()) + ".part"; }

std::string olderOutputName(const std::string& target) { return target + "." + std::to_string(::getpid()) + ".old"; }

void showConverterMessage(std::string_view text) {
  // The line goes out before the box waits for its click: whoever started
  // the converter reads it even when the box is never answered.
  os::logLine(text);
  os::currentDialogPresenter().showNotice("", text);
}

ConverterDrawing drawForConverter(graphview::GraphVizualization& view, const DotConvCommand& command) {
  auto& st = graphview::graphviewState();
  st.GV_EXPORT_FORMAT = command.format;
  st.GV_DOT_FILE = command.dotFile;
  st.GV_EXPORT_FILE = command.exportFile;
  const bool wantsFile = !command.exportFile.empty();
  ConverterDrawing r;
  auto fail = [&r](std::string_view message) {
    r.failed = true;
    showConverterMessage(message);
  };

  // The input is UTF-8 by contract; Graphviz would draw any other code page
  // as Latin-1 and only warn, so a file in another one is refused.
  if (std::optional<std::string> bytes = readBytes(command.dotFile))
    if (std::optional<std::size_t> bad = firstInvalidUtf8(*bytes)) fail(notUtf8Message(command.dotFile, *bad));

  // The output is drawn beside its place and moved in only when whole, so a
  // failed drawing leaves no file and an older file of that name stays.
  const std::string partial = wantsFile ? partialOutputName(command.exportFile) : std::string();
  // The file takes its name as soon as it is whole, before the picture for
  // the window is drawn; an older file of that name is kept beside it under
  // another name until the drawing has succeeded, and put back if it fails.
  const std::string older = wantsFile ? olderOutputName(command.exportFile) : std::string();
  bool moved = false, olderKept = false;
  auto moveIn = [&](bool drawn) {
    if (moved || !fileWritten(partial)) return;
    // The file is whole: from here a SIGTERM no longer undoes the run.
    setEndAtOnce(false);
    std::error_code ec;
    if (!drawn && fs::exists(fs::symlink_status(command.exportFile, ec))) {
      fs::remove(older, ec);
      if (::link(command.exportFile.c_str(), older.c_str()) != 0) return;  // moved in when drawn instead
      olderKept = true;
    }
    fs::rename(partial, command.exportFile, ec);
    moved = !ec;
  };
  if (!r.failed) {
    if (wantsFile) {
      st.GV_EXPORT_FILE = partial;
      setPartialOutput(partial);
      view.setExportWritten([&moveIn] { moveIn(false); });
    }
    try {
      view.Draw_DOT_FILE();
      // A Graphviz without its render entry points lays out and gives no
      // picture: the same missing package as a failed layout.
      if (view.bitmap().empty()) fail(graphview::GRAPHVIZ_MISSING_ERROR);
    } catch (const std::exception& e) {
      fail(e.what());
    }
    view.setExportWritten(nullptr);
  }
  if (wantsFile) {
    // An unknown format word or a folder that cannot be written leaves
    // nothing to move in.
    if (!r.failed) {
      moveIn(true);
      if (!moved) fail(outputNotWrittenMessage(command.exportFile));
    }
    std::error_code ignored;
    if (r.failed && moved) {
      // The drawing failed after its file was named: the state before it.
      if (olderKept) fs::rename(older, command.exportFile, ignored);
      else fs::remove(command.exportFile, ignored);
    }
    if (olderKept) fs::remove(older, ignored);
    fs::remove(partial, ignored);
    setPartialOutput("");
    st.GV_EXPORT_FILE = command.exportFile;
  }
  r.status = r.failed && wantsFile ? DOTCONV_FAILED : 0;
  return r;
}

}  // namespace vz::tools::dotconv
