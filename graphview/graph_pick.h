#pragma once
// The workbench's road to the kernel's graphs: list the graph files a
// calculation left, let the user pick one, convert it from the kernel's
// code page to UTF-8 and start the DOT converter on it. The pick window
// itself is a hook the GUI installs; without it nothing is picked.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vz::graphview {

inline constexpr std::string_view GRAPH_PICK_CAPTION = "«VORTENA-Новарил ТМ»";
inline constexpr std::string_view GRAPH_FILES_MISSING =
    "Файлы описания графа не обнаружены в каталоге проекта.\nДля формирования выполните Проектный расчет размерных "
    "цепей.";
inline constexpr std::string_view GRAPH_OUTPUT_BUSY =
    "Выходной файл образа графа уже загружен в профильное приложение.\nНеобходимо закрыть его в приложении и "
    "повторить попытку. Файл:\n";
inline constexpr std::string_view GRAPH_CAPTION_DEVIATIONS = "Граф отклонений расположения";
inline constexpr std::string_view GRAPH_CAPTION_DIRECTION = "Граф размерных связей по направлению ";
inline constexpr std::string_view GRAPHVIZ_VIEWER_NAME = "vortena_graphvizLIN.exe";
inline constexpr std::string_view GRAPHVIZ_VIEWER_FORMAT = "-Tpdf";
/// Code page 866 has no omega: the kernel writes the label ωZ as "wZ".
inline constexpr std::string_view GRAPH_KERNEL_TEXT = "wZ";
inline constexpr std::string_view GRAPH_SHOWN_TEXT = "ωZ";
inline constexpr std::string_view GRAPHVIZ_CONFIG_HINT = "Настройка вызова утилит пакета GraphViz";
inline constexpr std::string_view GRAPHVIZ_UTIL_DEFAULT = "/vortena_graphvizLIN.exe";
inline constexpr std::string_view GRAPHVIZ_SETTING_KEY = "GraphViz";

/// The output formats the pick window offers, in its order.
inline constexpr std::array<std::string_view, 9> GRAPH_PICK_FORMATS = {"pdf",  "svg", "tiff", "png", "jpg",
                                                                       "xdot", "bmp", "gif",  "vml"};

/// The configuration button's hint: `base`, a line feed, the tool path
/// ("/vortena_graphvizLIN.exe" when none is set).
std::string graphVizConfigHint(std::string_view base);

struct GraphFileItem {
  std::string file;
  std::string caption;
};
/// The graph files of base name B that exist: B, then B0 … B9.
std::vector<GraphFileItem> listGraphFiles(const std::string& base);

/// What the pick window answered.
struct GraphPickChoice {
  bool accepted = false;
  int fileIndex = 0;    ///< into the listed files
  int formatIndex = 0;  ///< into GRAPH_PICK_FORMATS
};
using GraphPickHook = std::function<GraphPickChoice(const std::vector<GraphFileItem>&)>;
/// Installs the pick window (nullptr: none, nothing is ever picked).
void setGraphPickHook(GraphPickHook hook);

/// Lists, picks, converts and shows one graph of the base name.
void Select_and_Show_Graph_Files(const std::string& base);

/// Copies `source` (code page 866) to `target` in UTF-8, every `oldText`
/// replaced by `newText`; false, after telling the user, when the source
/// cannot be read or the target cannot be written. The target is written
/// whole or not at all: a failure leaves no empty or cut target (a target
/// already there stays as it was).
bool Convert_GV_File_To_UTF8(const std::string& source, const std::string& target, std::string_view oldText,
                             std::string_view newText);

/// Starts the DOT converter beside the running program on the DOT file
/// (and "-o" + output when given) without waiting. 0 when it started;
/// a negative value after telling the user which program did not start.
int Exec_vortena_graphviz_Viewer(const std::string& dotFile, const std::string& outputFile);
inline constexpr int GRAPHVIZ_VIEWER_NOT_STARTED = -1;

/// The converter's path: the running program's folder + "/vortena_graphvizLIN.exe".
std::string graphvizViewerPath();
/// Tests point the converter's folder elsewhere (empty: the running program's).
void setGraphvizViewerDir(std::string dir);

}  // namespace vz::graphview
