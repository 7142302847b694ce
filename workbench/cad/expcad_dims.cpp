#include "workbench/cad/expcad_dims.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vz::cad {

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

std::string value(const std::string& line, std::string_view key) { return ClearStartEndQuotes(fld(line, key)); }

/// The nominal of a technology line with its type letter when it has none.
std::string ttrNominal(const std::string& line, std::int32_t dtype) {
  const std::string nom = value(line, "NOM");
  return GetDimTypePrefix(nom).empty() ? Get_DimNomPrefix_Via_DimType(dtype) + nom : nom;
}

TRowValues ttrRow(const std::string& line, std::int32_t nop, const std::vector<int>& columns, bool shiftKR) {
  const std::int32_t dtype = expCADint(line, "DTYPE", NOT_SET_INT);
  TRowValues row;
  for (int c : columns) {
    std::string v;
    if (c == 0) {
      v = ClearDIRinDimNameFormDIMfile(value(line, "DNAME"));
    } else if (c == 5 && shiftKR) {
      v = std::to_string(expCADint(line, "KR", 0) + (dtype >= 200 ? dtype : 0));
    } else if (c == 6) {
      v = ttrNominal(line, dtype);
    } else {
      v = value(line, Get_FLD_Name_Via_TTR_Index_NORARZ(c));
    }
    row.push_back({c, v});
  }
  const std::int32_t id = expCADint(line, "IDTTRRAW", 0);
  row.push_back({-1, std::to_string(id == 0 ? NOT_FOUND : Get_GTTR_Row_via_TTR_Dim_Index(id))});
  row.push_back({1, expCADoperText(nop)});
  return row;
}

std::string tkrValue(const std::string& line, int column, std::int32_t dtype, std::int32_t znak) {
  const std::string key = Get_FLD_Name_Via_TKR_Index(column);
  std::string v = trimBlanks(value(line, key));
  if (v.find("-11111") != std::string::npos) return "";
  if (key == "KR" && dtype >= 200) return std::to_string(GetIntFromStr(v, 0) + dtype);
  if (key == "NOM") {
    if (dtype == 7) return "b" + v;
    const std::string prefix = Get_DimNomPrefix_Via_DimType(dtype);
    if (dtype >= 4 && dtype <= 6) v = prefix + v;
    if (znak != 1) v = "-" + v;
  }
  return v;
}

/// Writes the kept lines over the file through a temporary file beside it.
bool writeLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return writeContourFileWhole(fileName, text);
}

}  // namespace

std::vector<int> TKR_Column_List() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }
std::vector<int> TTR_Column_List() { return {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}; }

std::int32_t expCADint(const std::string& line, std::string_view key, std::int32_t bad, std::string_view badText) {
  const std::string v = value(line, key);
  if (trimBlanks(v).empty()) return 0;
  if (const auto n = parseInt32(trimBlanks(v))) return *n;
  if (!badText.empty()) vz::os::ShowMessage_and_LOG(std::string(badText) + v);
  return bad;
}

std::string expCADoperText(std::int32_t nop) { return Get_STR_OPER_NUMBER(nop); }

bool Is_expCAD_Exchange_File(const std::string& fileName) {
  return upperLatin(fs::path(fileName).filename().string()) == upperLatin(EXPCAD_FileName);
}

bool Backup_expCAD_File(const std::string& fileName) {
  const std::string bak = fileName + ".BAK";
  std::error_code ec;
  if (fs::exists(bak, ec)) {
    int n = 1;
    while (fs::exists(bak + std::to_string(n), ec)) ++n;
    fs::rename(bak, bak + std::to_string(n), ec);
    if (ec) return false;
  }
  return copyFileOver(fileName, bak);
}

void Read_TTR_Dims_From_expCAD_File(TGridValues& rows, const std::string& fileName, const std::vector<int>& columns,
                                    const std::vector<std::int32_t>& operations, bool shiftKR) {
  rows.clear();
  if (!os::pathExists(fileName)) return;
  const bool consume = Is_expCAD_Exchange_File(fileName);
  const std::vector<std::string> lines = Get_StringList_From_File(fileName);
  std::vector<std::string> kept;
  for (const auto& line : lines) {
    if (trimBlanks(line).empty()) continue;
    const std::int32_t nop = expCADint(line, "NOP", NOT_SET_INT, "BAD expCAD TTR NOP val: NOP = ");
    const bool listed = operations.empty() || std::find(operations.begin(), operations.end(), nop) != operations.end();
    if (nop == DRAWING_OPER || !listed || static_cast<int>(rows.size()) >= EXPCAD_TTR_Capacity) {
      kept.push_back(line);
      continue;
    }
    rows.push_back(ttrRow(line, nop, columns, shiftKR));
  }
  if (!consume || rows.empty()) return;
  // The lines taken leave the exchange file only once its backup stands.
  if (!Backup_expCAD_File(fileName) || !writeLines(fileName, kept)) rows.clear();
}

void Load_Oper_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName, std::int32_t operation,
                                              const std::vector<int>& columns, bool shiftKR) {
  Read_TTR_Dims_From_expCAD_File(rows, fileName, columns, {operation}, shiftKR);
}

void Load_All_Opers_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName,
                                                   const std::vector<int>& columns, bool shiftKR) {
  Read_TTR_Dims_From_expCAD_File(rows, fileName, columns, {}, shiftKR);
}

void Read_TKR_Dims_From_expCAD_File(TGridValues& rows, const std::string& fileName, const std::vector<int>& columns,
                                    bool rewrite) {
  rows.clear();
  if (!os::pathExists(fileName)) return;
  std::vector<std::string> others;
  for (const auto& line : Get_StringList_From_File(fileName)) {
    if (trimBlanks(line).empty()) continue;
    const std::int32_t nop = expCADint(line, "NOP", NOT_SET_INT, "BAD expCAD NOP val: NOP = ");
    const std::int32_t dtype = expCADint(line, "DTYPE", NOT_SET_INT);
    if (nop != DRAWING_OPER) {
      others.push_back(line);
      continue;
    }
    if (dtype == 77 || static_cast<int>(rows.size()) >= EXPCAD_TKR_Capacity) continue;
    const std::int32_t znak = expCADint(line, "ZNAK", 1);
    TRowValues row;
    for (int c : columns) row.push_back({c, tkrValue(line, c, dtype, znak)});
    rows.push_back(std::move(row));
  }
  // The rewrite keeps the lines of the other operations beside the file,
  // which itself stays as it is.
  if (rewrite && (!Backup_expCAD_File(fileName) || !writeLines(fileName + ".BAK", others))) {
    rows.clear();
    return;
  }
  if (!rows.empty()) rows.push_back({});
}

void Load_TKR_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName,
                                             const std::vector<int>& columns) {
  Read_TKR_Dims_From_expCAD_File(rows, fileName, columns, true);
}

std::int32_t Replace_GTTR_From_expCAD_File(const std::string& fileName) {
  TGridValues rows;
  Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, fileName, TTR_Column_List(), true);
  GridModel* grid = modelState().TABLE_GRIDS[GRID_TTR];
  if (rows.empty() || !grid) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TTR DATA!!!");
    return -1;
  }
  Load_GridValues_To_Grid(*grid, rows, NOT_FOUND);
  const auto n = static_cast<std::int32_t>(rows.size());
  Clear_GridValues(rows);
  return n;
}

}  // namespace vz::cad
