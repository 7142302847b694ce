/*
 * Turns dimension records into DOT digraphs: nodes are surface numbers, each edge is a dimension
 * or a runout, and the style shows the kind. A grid is first saved to a temporary project file and
 * read back as records, then head, edges and tail are collected as lines and written out together.
 * The part's graph takes every record, the blank's only the leading run of one operation. The
 * segment routines at the end share the ID_Segments list of the model state, which grows until it
 * is cleared.
 */
#include "workbench/model/dim_link_graphs.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/contour_geometry.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <filesystem>

namespace vz::model {

namespace {

// Each style begins with the quote that closes the edge's label and ends with the bracket that
// closes its attribute list, so edgeLine opens both and never closes them itself.
constexpr std::string_view kRunoutStyle =
    "\", penwidth=2.0, color=\"darkgreen\", arrowhead=empty,fontcolor=darkgreen, style=dotted];";
constexpr std::string_view kLayerStyle = "\", penwidth=2.0, color=\"darkred\",   arrowhead=empty,fontcolor=darkred];";
constexpr std::string_view kPlainStyle = "\", penwidth=2.0, color=\"blue\",      arrowhead=empty,fontcolor=blue];";

std::string withoutBlanks(std::string_view s) {
  std::string out(s);
  std::erase(out, ' ');
  return out;
}

std::string edgeLine(std::int32_t from, std::int32_t to, std::string_view label, std::string_view style) {
  return std::to_string(from) + "->" + std::to_string(to) + "[label=\" " + dotLabelText(withoutBlanks(label)) +
         std::string(style);
}

// The runout test on the nominal comes first and wins; only then do surface numbers 200 or 400
// apart, such as 5 and 205, mark a layer.
std::string_view dimensionStyle(const TDimensionAndBienItemSet& d) {
  if (Is_BIEN_Nom(d.NOM.str())) return kRunoutStyle;
  if (Is_XTO_COAT_delta(d.NR, d.KR)) return kLayerStyle;
  return kPlainStyle;
}

std::vector<std::string> graphHead(std::string_view title) {
  return {"//Размерная структура " + std::string(title), "digraph VORTENA {", "graph [fontsize=14]",
          "edge  [fontsize=12]", "node  [fontsize=14]"};
}

// The title centred by the graph's own label placement, without blanks
// ahead of it that would push it off the middle.
void graphTail(std::vector<std::string>& lines, std::string_view whose) {
  // The backslash and the n reach the file as two characters, which DOT reads as a line break. The
  // text would lose that meaning if it went through dotLabelText, which doubles the backslash.
  lines.push_back("label=\"Граф размерных связей\\n" + std::string(whose) + "\";");
  lines.push_back("labelloc=t;");
  lines.push_back("}");
}

void saveLines(const std::vector<std::string>& lines, const std::string& file) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  writeContourFileWhole(file, text);
}

// The grid's section written into a temporary project file and read back as
// the records a calculation would see; false when the file cannot be written.
bool gridRecords(int gridInd, const std::string& tempFile, std::string_view readOnlyText,
                 TDimensionAndBienItemsSetArr& dims) {
  if (!os::IsFileWriteAble(tempFile)) {
    os::ShowMessage_and_LOG(std::string(readOnlyText) + tempFile);
    return false;
  }
  auto ini = Open_VORz_IniFile_For_Write(tempFile);
  if (!ini) return false;
  const int saved = gridInd == GRID_TKR ? Save_GTKR_To_DIMS_VORz_File(*ini) : Save_GTTR_To_DIMS_VORz_File(*ini);
  Close_VORz_IniFile(ini);
  // A negative save result skips reading back, but the temporary file is removed either way. The
  // result tells only about the save: when reopening fails, true is returned with dims untouched,
  // so callers also test for an empty list.
  if (saved >= 0) {
    auto in = Open_VORz_IniFile_For_Read(tempFile);
    if (in) {
      std::int32_t errCount = 0;
      dims = gridInd == GRID_TKR ? Read_DimsPARAM_To_TDimensionItemsSetArr(*in, errCount)
                                 : Read_DimsPARAM_T_To_TDimensionItemsSetArr(*in, errCount);
      Close_VORz_IniFile(in);
    }
  }
  std::error_code ec;
  std::filesystem::remove(tempFile, ec);
  return saved >= 0;
}

}  // namespace

std::string dotLabelText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> Make_DETAIL_DOT_Graph(const TDimensionAndBienItemsSetArr& dims, const std::string& dotFile) {
  auto lines = graphHead("Детали");
  for (const auto& d : dims) lines.push_back(edgeLine(d.NR, d.KR, d.NOM.str(), dimensionStyle(d)));
  graphTail(lines, "Детали");
  saveLines(lines, dotFile);
  return lines;
}

std::vector<std::string> Make_ZAG_DOT_Graph(const TDimensionAndBienItemsSetArr& dims, const std::string& dotFile) {
  auto lines = graphHead("Заготовки");
  if (!dims.empty()) {
    const std::int32_t blankOper = dims.front().NOP;
    for (const auto& d : dims) {
      // Stops at the first record of another operation instead of skipping it, so the blank's
      // records must stand together at the front of the list.
      if (d.NOP != blankOper) break;
      // A record with a base surface gives two edges into KR: the runout from BIENBASE, then the
      // dimension from NR.
      if (d.BIENBASE != 0) lines.push_back(edgeLine(d.BIENBASE, d.KR, d.BIENVALUE.str(), kRunoutStyle));
      lines.push_back(edgeLine(d.NR, d.KR, d.NOM.str(), kPlainStyle));
    }
  }
  graphTail(lines, "Заготовки");
  saveLines(lines, dotFile);
  return lines;
}

int Write_TKR_Grid_To_DIMS_VORz_File(const std::string& dotFile) {
  TDimensionAndBienItemsSetArr dims;
  if (!gridRecords(GRID_TKR, dotFile + ".ini", "Write_TKR_Grid_To_DIMS_VORz_File - ReadOnly: ", dims)) return 0;
  if (dims.empty()) return 0;
  // The count includes five head and three tail lines, so a single dimension gives 9.
  return static_cast<int>(Make_DETAIL_DOT_Graph(dims, dotFile).size());
}

int Write_TTR_Grid_To_DIMS_VORz_File(const std::string& dotFile) {
  TDimensionAndBienItemsSetArr dims;
  if (!gridRecords(GRID_TTR, dotFile + ".BAK", "Write_TTR_Grid_To_DIMS_VORz_File - ReadOnly: ", dims)) return 0;
  if (dims.empty()) return 0;
  return static_cast<int>(Make_ZAG_DOT_Graph(dims, dotFile).size());
}

// The margin of 0.1 absorbs rounding around the marker: -11111 becomes -11111.1 and counts as
// unset, while 0 counts as set.
bool IsSetFloat_Not_11111(float x) { return x - 0.1f > -11111.0f; }

float Get_Vectors_Length_Ratio_or_1(const TSegment& a, const TSegment& b) {
  const float la = GetDistanceF({a.x1, a.y1}, {a.x2, a.y2});
  const float lb = GetDistanceF({b.x1, b.y1}, {b.x2, b.y2});
  // Tested before the division, so a b of zero length gives 1. Lengths 50 and 20 give 2.5; 50 and
  // 4 give 12.5, which is out of range and becomes 1.
  if (lb < 0.00001f) return 1.0f;
  const float r = la / lb;
  if (r < 0.01f || r > 10.0f) return 1.0f;
  return r;
}

void Clear_ID_Segment_List() { modelState().ID_Segments.clear(); }

int Add_ID_Segment(std::int32_t id, const TSegment& seg) {
  // Ids are not checked for duplicates: a second segment for the same id is stored, but
  // Get_ID_Segment keeps returning the earlier one until the list is cleared.
  modelState().ID_Segments.push_back({id, seg});
  return static_cast<int>(modelState().ID_Segments.size());
}

TSegment Get_ID_Segment(std::int32_t id) {
  for (const auto& e : modelState().ID_Segments)
    if (e.id == id) return e.seg;
  return TSegment{};
}

}  // namespace vz::model
