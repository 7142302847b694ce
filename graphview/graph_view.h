#pragma once
// What the graph view window does, without the window: loading the Graphviz
// libraries at creation, drawing a DOT file (caption, optional output file,
// bitmap, plain layout for the node search), exporting it in another format,
// and the choices of the export dialog. The Qt window only shows the result.

#include "graphview/graphviz_wrapper.h"
#include "graphview/plain_parser.h"

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::graphview {

/// The formats the export dialog offers and the converter accepts.
inline constexpr std::array<std::string_view, 7> GV_FORMATS = {"bmp", "gif", "jpg", "pdf", "png", "svg", "tiff"};

inline constexpr std::string_view GRAPH_VIEW_CAPTION = "Визуализация графа размерной структуры";
inline constexpr std::string_view GRAPHVIZ_MISSING_ERROR = "Ошибка. Не установлен пакет graphviz.";
inline constexpr std::string_view GRAPH_VIEW_MESSAGE_PREFIX = "vnvx_GraphViz_View: ";
inline constexpr std::string_view GRAPH_LAYOUT_ENGINE = "dot";
inline constexpr std::string_view GRAPH_DEFAULT_DPI = "96";

/// An error that ends a drawing; the window shows its text.
class EGraphViewError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The caption a DOT file's first line gives: the line without every "//"
/// when it holds one, otherwise `current`.
std::string captionFromFirstLine(std::string_view firstLine, const std::string& current);

/// The state and behaviour of the graph view window.
class GraphVizualization {
 public:
  /// `libraries`: the files the binding opens (the fixed table unless a test
  /// makes the load fail on purpose).
  explicit GraphVizualization(std::vector<std::string> libraries = GRAPHVIZ_LIBS);
  ~GraphVizualization();
  GraphVizualization(const GraphVizualization&) = delete;
  GraphVizualization& operator=(const GraphVizualization&) = delete;

  /// Loads the libraries (`attempts` tries) and makes the context. On
  /// failure shows "<programPath>: NOT FOUND Dynami Libs: <lib1>, <lib2>"
  /// once and returns false.
  bool FormCreate(const std::string& programPath, int attempts);
  /// Frees the context and the plain layout, then unloads the libraries.
  void FormDestroy();

  /// Draws GV_DOT_FILE. Throws EGraphViewError for an unreadable file, a
  /// DOT text that is not UTF-8 or that Graphviz cannot read, or a failed
  /// layout; the previous picture then stays.
  void Draw_DOT_FILE();
  /// Writes the graph of GV_DOT_FILE to `fileName` in `format`, the name
  /// passed unchanged. False (after a message) when nothing was written,
  /// a DOT text that is not UTF-8 included.
  bool Export_DOT_FILE_To_Format(const std::string& fileName, const std::string& format);

  /// Called by Draw_DOT_FILE as soon as the output file (GV_EXPORT_FILE) is
  /// rendered, before the picture for the window is drawn.
  void setExportWritten(std::function<void()> done) { m_exportWritten = std::move(done); }

  const std::string& caption() const { return m_caption; }
  /// The picture of the last drawing, as the "bmp" render gave it.
  const std::string& bitmap() const { return m_bitmap; }
  const TPTGraph* PlainGraph() const { return m_plainGraph.get(); }
  bool hasContext() const { return m_context != nullptr; }
  /// The node under a pixel of the shown bitmap (none without a layout).
  const TPTNode* nodeAtPixel(int x, int y) const;

 private:
  std::string readDotFile(std::vector<std::string>& lines);

  std::vector<std::string> m_libraries;
  std::unique_ptr<TGVContext> m_context;   ///< GVContext: null when the libraries did not load
  std::unique_ptr<TPTGraph> m_plainGraph;  ///< PlainGraph of the last drawing
  std::string m_caption{GRAPH_VIEW_CAPTION};
  std::string m_bitmap;
  std::function<void()> m_exportWritten;
};

/// The choices of the export dialog.
struct TGraphvizSaveAs {
  std::string ExportDir;       ///< the folder the file dialog opens in (with its "/")
  std::string ExportName;      ///< the export file's name without folder and extension
  std::string ResultFileName;  ///< the file chosen last
  std::string ResultFormat;    ///< the format chosen last
  int selectedFormat = 2;      ///< index in GV_FORMATS ("jpg" at creation)

  /// Seeds folder and name from the view's export file.
  void seedFrom(const std::string& exportFile);
  std::string selectedFormatName() const;
  /// ".jpg" for jpg.
  std::string defaultExt() const;
  /// "Графический файл .jpg|*.jpg" for jpg.
  std::string filter() const;
  /// "Graph-" + ExportName.
  std::string initialFileName() const;
  /// A chosen file: the default extension appended when the name's own
  /// (compared case-sensitively) differs; sets the two results.
  void accept(const std::string& chosenFile);
};

}  // namespace vz::graphview
