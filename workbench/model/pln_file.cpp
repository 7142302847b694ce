#include "workbench/model/pln_file.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/number_text.h"
#include "workbench/model/os/dialog_service.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/service_files.h"

#include <fstream>

namespace vz::model {

std::array<TPLNRow, PLN_MaxRows> PLN_ARRAY;
std::int32_t PLN_COUNT = 0;

void Init_PLN_Row(TPLNRow& row) { row = TPLNRow{}; }

void Clear_PLN_Array() {
  for (auto& r : PLN_ARRAY) Init_PLN_Row(r);
  PLN_COUNT = 0;
}

std::int32_t PLN_StrToInt(std::string_view text) { return parseInt32(trimBlanks(text)).value_or(PLN_EMPTY_INT); }

float PLN_StrToFloat(std::string_view text) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return PLN_EMPTY_REAL;
  return static_cast<float>(GetFloatFromStr(t, PLN_EMPTY_REAL));
}

int Load_GPLN_Grid_To_PLN_Array(GridModel& grid) {
  Clear_PLN_Array();
  int invalid = 0;
  const int rows = grid.rowCount() - 1;
  if (rows > PLN_MaxRows) {
    invalid += rows - PLN_MaxRows;
    os::ShowMessage_and_LOG("{ERR}В таблице этапов больше " + std::to_string(PLN_MaxRows) + " строк: строки с " +
                            std::to_string(PLN_MaxRows + 1) + " не передаются в расчёт");
  }
  for (int i = 1; i < grid.rowCount() && i <= PLN_MaxRows; ++i) {
    TPLNRow& r = PLN_ARRAY[static_cast<std::size_t>(i - 1)];
    ++PLN_COUNT;
    r.Marker = grid.cell(0, i) == "*" ? '*' : ':';
    if (trimBlanks(grid.cell(1, i)).empty()) r.Marker = '*';
    if (r.Marker == '*') continue;
    for (int c = 1; c < grid.colCount(); ++c) {
      std::string text = grid.cell(c, i);
      if (CheckGRIDsCell(text, GRID_PLN, c, i) != 0) ++invalid;
    }
    r.SurfID = PLN_StrToInt(grid.cell(1, i));
    for (int k = 1; k <= PLN_StageCount; ++k) {
      TPLNStage& s = r.Stages[static_cast<std::size_t>(k - 1)];
      s.IT = PLN_StrToInt(grid.cell(2 * k, i));
      s.Zmin = PLN_StrToFloat(grid.cell(2 * k + 1, i));
      s.sID = (s.IT != 0 && s.IT != PLN_EMPTY_INT) ? r.SurfID : PLN_EMPTY_INT;
    }
    r.DET_IT = PLN_StrToInt(grid.cell(28, i));
    r.DET_sID = PLN_StrToInt(grid.cell(29, i));
  }
  return invalid;
}

void Install_PLN_GridToArray_Hook() { PLN_GridToArray_Hook = Load_GPLN_Grid_To_PLN_Array; }

std::string Make_PLN_Row_Line(const TPLNRow& row) {
  auto integer = [](std::int32_t v) { return LeftPad(std::to_string(v), 10); };
  std::string line = integer(row.SurfID);
  for (const auto& s : row.Stages) {
    line += integer(s.sID);
    line += integer(s.IT);
    line += FloatToFixedStr(s.Zmin, 10, 2);
  }
  line += integer(row.DET_IT);
  line += integer(row.DET_sID);
  return line;
}

int Write_PLN_Array_To_PLN_File(const std::string& fileName) {
  std::ofstream out;
  if (!Rewrite_ServiceFile(out, fileName)) return -1;
  for (int i = 0; i < PLN_COUNT && i < PLN_MaxRows; ++i)
    out << Make_PLN_Row_Line(PLN_ARRAY[static_cast<std::size_t>(i)]) << '\n';
  out.close();
  return PLN_COUNT;
}

}  // namespace vz::model
