/*
 * Turns the DOT file named in the shared graphview state into a bitmap and a parsed plain-text
 * layout, the latter used to find the node under a pixel, and exports it to other formats.
 * FormCreate has to load the libraries and make the context first; without them drawing and export
 * return after reading the file. Both read the file anew at each call. Drawing reports an
 * unreadable graph or failed layout by exception, export by a message and false. The save dialog's
 * class only works out names and formats, touching no file.
 */
#include "graphview/graph_view.h"

#include "graphview/graphview_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/utf8_check.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vz::graphview {

namespace fs = std::filesystem;

namespace {

// Each search starts again at the front, so five slashes lose two pairs and one slash is left.
// `what` must not be empty, or the loop would never end.
std::string withoutAll(std::string s, std::string_view what) {
  for (std::size_t p; (p = s.find(what)) != std::string::npos;) s.erase(p, what.size());
  return s;
}

std::string dotUnreadableMessage(const std::string& file) {
  return std::string(GRAPH_VIEW_MESSAGE_PREFIX) + "DOT file cannot be read: \"" + file + "\"";
}

std::string exportFailedMessage(const std::string& file) {
  return std::string(GRAPH_VIEW_MESSAGE_PREFIX) + "Ошибка записи файла графа: \"" + file + "\"";
}

bool fileWritten(const std::string& file) {
  std::error_code ec;
  // file_size returns the largest possible value on an error, which would pass the comparison, so
  // the error code is checked last.
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

}  // namespace

std::string captionFromFirstLine(std::string_view firstLine, const std::string& current) {
  // The mark may stand anywhere in the line. "// Граф 3" gives " Граф 3" with its leading space; a
  // line without the mark keeps the current caption.
  if (firstLine.find("//") == std::string_view::npos) return current;
  return withoutAll(std::string(firstLine), "//");
}

GraphVizualization::GraphVizualization(std::vector<std::string> libraries) : m_libraries(std::move(libraries)) {}

GraphVizualization::~GraphVizualization() { FormDestroy(); }

bool GraphVizualization::FormCreate(const std::string& programPath, int attempts) {
  // Tries again at once, without a pause, and stops as soon as a context exists. With a context
  // already made, nothing is loaded a second time.
  for (int i = 0; i < attempts && !m_context; ++i)
    if (libGraphviz_Load(m_libraries, int(m_libraries.size()) - 1)) m_context = std::make_unique<TGVContext>();
  if (m_context) return true;
  std::string text = programPath + ": NOT FOUND Dynami Libs: ";
  for (std::size_t i = 0; i < m_libraries.size(); ++i) text += (i ? ", " : "") + m_libraries[i];
  os::ShowMessage_and_LOG(text);
  return false;
}

void GraphVizualization::FormDestroy() {
  // Noted before the reset, so the libraries are unloaded only if a context was held. That lets
  // the destructor call this again after an explicit call without a second unload.
  bool hadContext = m_context != nullptr;
  m_context.reset();
  m_plainGraph.reset();
  if (hadContext) TGVContext::UnloadGraphvizLibs();
}

std::string GraphVizualization::readDotFile(std::vector<std::string>& lines) {
  const std::string& dotFile = graphviewState().GV_DOT_FILE;
  std::ifstream in(dotFile, std::ios::binary);
  // Export does not catch this, so a file that cannot be opened leaves both callers by exception.
  if (!in) throw EGraphViewError("Не удаётся прочитать файл: \"" + dotFile + "\"");
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  lines = splitTextLines(s);
  // A side effect for both callers: exporting refreshes the caption too. An empty file leaves it
  // alone.
  if (!lines.empty()) m_caption = captionFromFirstLine(lines.front(), m_caption);
  return s;
}

void GraphVizualization::Draw_DOT_FILE() {
  std::vector<std::string> lines;
  std::string text = readDotFile(lines);
  if (!TGVContext::GraphvizLibsLoaded() || !m_context) return;
  // Dropped before the new graph is tried, so after a failed drawing nodeAtPixel finds nothing
  // rather than nodes of the former graph. The bitmap is replaced only at the very end.
  m_plainGraph.reset();

  const auto& st = graphviewState();
  // A text that is not UTF-8 is one Graphviz cannot read safely: refused
  // like a text it cannot parse, before the library sees it.
  if (os::firstInvalidUtf8(text)) throw EGraphViewError(dotUnreadableMessage(st.GV_DOT_FILE));
  IGVCntxGraph graph = m_context->GraphFromDOT(text);
  // A text Graphviz cannot read gives no graph: say so, never lay out null.
  if (!graph->Handle()) throw EGraphViewError(dotUnreadableMessage(st.GV_DOT_FILE));
  graph->Layout(m_context.get(), std::string(GRAPH_LAYOUT_ENGINE));
  // `st` is a reference, so this reads the state as it stands after the layout call. The graph is
  // closed by hand on each way out from here.
  if (st.LastLayoutResult < 0) {
    graph->Close();
    throw EGraphViewError(std::string(GRAPHVIZ_MISSING_ERROR));
  }
  if (!st.GV_EXPORT_FILE.empty()) {
    graph->RenderToFile(st.GV_EXPORT_FORMAT, st.GV_EXPORT_FILE);
    if (m_exportWritten) m_exportWritten();
  }

  // Kept in a string of its own, because the render result is a temporary that ends with this
  // statement.
  std::string bitmap{graph->Render("bmp")->View()};
  try {
    double dpi = graph->GetAttrDef("dpi", std::string(GRAPH_DEFAULT_DPI))->AsFloat();
    // Graphviz's "plain" format lists nodes with their positions and sizes as text, which is what
    // the hit test needs.
    auto plain = graph->Render("plain");
    try {
      m_plainGraph = TPlainTextParser::ParseStream(plain->View(), dpi);
    } catch (const EPlainParser& e) {
      // A layout that cannot be parsed costs only the hit test: the bitmap is still shown. Other
      // exceptions reach the outer handler, which closes the graph and passes them on.
      os::ShowMessage_and_LOG(std::string(GRAPH_VIEW_MESSAGE_PREFIX) + e.what());
    }
  } catch (...) {
    graph->Close();
    throw;
  }
  graph->Close();
  m_bitmap = std::move(bitmap);
}

bool GraphVizualization::Export_DOT_FILE_To_Format(const std::string& fileName, const std::string& format) {
  std::vector<std::string> lines;
  std::string text = readDotFile(lines);
  if (!TGVContext::GraphvizLibsLoaded() || !m_context) return false;
  if (os::firstInvalidUtf8(text)) {
    os::ShowMessage_and_LOG(dotUnreadableMessage(graphviewState().GV_DOT_FILE));
    return false;
  }
  IGVCntxGraph graph = m_context->GraphFromDOT(text);
  if (!graph->Handle()) {
    os::ShowMessage_and_LOG(dotUnreadableMessage(graphviewState().GV_DOT_FILE));
    return false;
  }
  std::error_code ec;
  // An old file of this name has to go first, or fileWritten could take it for the new result.
  fs::remove(fileName, ec);
  // The steps stop at the first failure: no rendering without a layout, and a zero result still
  // needs a non-empty file on disk.
  bool ok = graph->Layout(m_context.get(), std::string(GRAPH_LAYOUT_ENGINE)) >= 0 &&
            graph->RenderToFile(format, fileName) == 0 && fileWritten(fileName);
  graph->Close();
  if (!ok) os::ShowMessage_and_LOG(exportFailedMessage(fileName));
  return ok;
}

const TPTNode* GraphVizualization::nodeAtPixel(int x, int y) const {
  return m_plainGraph ? m_plainGraph->FindNodeAtPixel({x, y}) : nullptr;
}

// ---- export dialog ---------------------------------------------------------------

void TGraphvizSaveAs::seedFrom(const std::string& exportFile) {
  std::size_t slash = exportFile.find_last_of('/');
  ExportDir = slash == std::string::npos ? std::string() : exportFile.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? exportFile : exportFile.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  // "/a/b/graph.v2.pdf" gives the folder "/a/b/" and the name "graph.v2". A name whose only dot
  // comes first, such as ".pdf", is kept whole.
  ExportName = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string TGraphvizSaveAs::selectedFormatName() const {
  // A selection outside the list falls back to the third format.
  int i = selectedFormat >= 0 && selectedFormat < int(GV_FORMATS.size()) ? selectedFormat : 2;
  return std::string(GV_FORMATS[std::size_t(i)]);
}
std::string TGraphvizSaveAs::defaultExt() const {
  std::string ext(1, '.');
  ext += selectedFormatName();
  return ext;
}
std::string TGraphvizSaveAs::filter() const { return "Графический файл " + defaultExt() + "|*" + defaultExt(); }
std::string TGraphvizSaveAs::initialFileName() const { return "Graph-" + ExportName; }

void TGraphvizSaveAs::accept(const std::string& chosenFile) {
  std::string name = chosenFile;
  std::size_t slash = name.find_last_of('/');
  std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "/a.b/pic" has no extension.
  std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot);
  // Another extension is kept and the right one added: if ".png" is the default, "pic.svg" becomes
  // "pic.svg.png". The comparison heeds case, so "pic.PNG" gets one as well.
  if (ext != defaultExt()) name += defaultExt();
  ResultFileName = name;
  ResultFormat = selectedFormatName();
}

}  // namespace vz::graphview
