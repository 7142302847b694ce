#include "workbench/cad/expcad_reader.h"

#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/os/dialog_service.h"

#include <filesystem>

namespace vz::cad {

using namespace vz::model;

namespace {

// An integer value of a record; a missing or blank value is 0, one that is
// no integer gives -11111 after the reader's message.
std::int32_t recordInt(const std::string& line, std::string_view key, std::string_view badText) {
  const std::string v = ClearStartEndQuotes(fld(line, key));
  if (trimBlanks(v).empty()) return 0;
  const auto n = parseInt32(v);
  if (n) return *n;
  os::ShowMessage_and_LOG(std::string(badText) + v);
  return NOT_SET_INT;
}

}  // namespace

void Read_TTR_Columns_From_expCAD_File(TGridValues& rows, const std::string& fileName,
                                       const std::vector<int>& columns) {
  rows.clear();
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  for (const auto& line : Get_StringList_From_File(fileName)) {
    if (trimBlanks(line).empty()) continue;
    const std::int32_t nop = recordInt(line, "NOP", "BAD expCAD val of: NOP = ");
    if (nop == DRAWING_OPER) continue;
    const std::int32_t dtype = recordInt(line, "DTYPE", "BAD expCAD val of: DTYPE = ");
    if (Is_BIEN_DimType(dtype)) continue;
    if (static_cast<int>(rows.size()) >= EXPCAD_NamesReadCapacity) {
      os::ShowMessage_and_LOG("{ERR} В файле размеров больше " + std::to_string(EXPCAD_NamesReadCapacity) +
                              " технологических размеров: " + fileName);
      return;
    }
    TRowValues row;
    for (int c : columns) row.push_back({c, ClearStartEndQuotes(fld(line, Get_FLD_Name_Via_TTR_Index_NORARZ(c)))});
    row.push_back({1, std::to_string(nop)});
    rows.push_back(std::move(row));
  }
}

void LoadDIMnamesIn0columnGTTR(GridModel& grid, const std::string& dimFile) {
  TGridValues rows;
  Read_TTR_Columns_From_expCAD_File(rows, dimFile, {12, 0});
  Load_DIMnames_Rows_In0columnGTTR(grid, rows);
}

}  // namespace vz::cad
