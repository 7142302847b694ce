/*
 * Reads chosen technology columns of a dimension record file into row values and uses them to
 * bring dimension names into the grid. Drawing records, BIEN dimension types and records that
 * cannot be read whole give no row.
 */
#include "workbench/cad/expcad_reader.h"

#include "workbench/cad/expcad_dims.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/os/dialog_service.h"

#include <filesystem>

namespace vz::cad {

using namespace vz::model;

void Read_TTR_Columns_From_expCAD_File(TGridValues& rows, const std::string& fileName,
                                       const std::vector<int>& columns) {
  // Cleared before the file check, so a missing file yields no rows instead of old ones.
  rows.clear();
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  const std::vector<std::string> lines = Get_DimRecordLines_From_File(fileName);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    ExpCADRecord rec;
    std::int32_t nop = 0;
    // A record that cannot be read whole gives no row (its message names the line).
    if (!takeExpCADRecord(lines[n], n + 1, fileName, "BAD expCAD val of: NOP = ", rec, nop)) continue;
    if (nop == DRAWING_OPER) continue;
    const std::int32_t dtype = expCADint(rec, "DTYPE", NOT_SET_INT, "BAD expCAD val of: DTYPE = ");
    if (Is_BIEN_DimType(dtype)) continue;
    // Checked after the skips, so only accepted records count; at the limit the rows read so far
    // are kept.
    if (static_cast<int>(rows.size()) >= EXPCAD_NamesReadCapacity) {
      os::ShowMessage_and_LOG("{ERR} В файле размеров больше " + std::to_string(EXPCAD_NamesReadCapacity) +
                              " технологических размеров: " + fileName);
      return;
    }
    TRowValues row;
    for (int c : columns) row.push_back({c, rec.value(Get_FLD_Name_Via_TTR_Index_NORARZ(c))});
    // The operation number is added last as column 1, so columns {12, 0} give a row in the order
    // 12, 0, 1.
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
