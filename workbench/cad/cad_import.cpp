/*
 * Imports a part from a contour file and the dimension file beside it into the project's tables.
 * acLoad3DKompasDETAILAccept drives the sequence: it reads the drawing block into the shared
 * SurfsCTR_ONE_oper_Data, fills the surfaces grid from it, stores the contours found as project
 * options and finally loads the dimension records into the drawing grid. The block must be read
 * before Get_Contours_From_SURF_Grid runs, because that function takes its lines from the shared
 * data and not from the file.
 */
#include "workbench/cad/cad_import.h"

#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/record_nominals.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/int_index.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_dialog.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/part_records.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

constexpr std::int32_t ATTR_SOLID_SIDE = 257;  ///< a line the model marks as a side of a solid: taken like 0

bool contains(const TIntArr& a, std::int32_t v) { return std::find(a.begin(), a.end(), v) != a.end(); }

std::string dimValue(const std::string& line, std::string_view key, std::int32_t dtype, std::int32_t znak) {
  std::string v = trimBlanks(ClearStartEndQuotes(fld(line, key)));
  // A text that contains -11111 yields an empty cell. The test stands before the nominal is
  // handled, so such a value gets neither a letter nor a sign.
  if (v.find("-11111") != std::string::npos) return "";
  if (key == "KR" && Is_Layer_Record_Type(dtype))
    return std::to_string(KR_Of_Exchanged_Record(GetIntFromStr(v, 0), dtype));
  if (key == "NOM") {
    if (dtype == 4) v = Nominal_With_Kind_Letter(v, "D");
    if (dtype == 7) v = "b" + v;
    // The sign is added last and lands in front of the letter: type 7 with nominal 12 and a ZNAK
    // other than 1 gives "-b12". A text that already holds a minus is not given a second one.
    if (znak != 1 && v.find('-') == std::string::npos) v = "-" + v;
  }
  return v;
}

/// The stored form of contour sequence n: "**" in front when it is off;
/// sequences 1..4 carry "@" copies, a blank and the angle.
std::string storedSequence(int n, const std::string& text, bool on, const std::string& previous) {
  std::string v = on ? text : std::string(OPT_SEQ_OFF_MARK) + text;
  if (n == 0) return v;
  std::string angle;
  const std::size_t at = previous.find('@');
  if (at != std::string::npos) {
    // The blank is searched from the "@" onwards, so blanks within the sequence itself do not
    // matter. A previous value ending in "@-1 45" hands on the angle 45, while the copies part is
    // always written as -1. With no previous angle the text ends in a blank.
    const std::size_t blank = previous.find(' ', at);
    if (blank != std::string::npos) angle = previous.substr(blank + 1);
  }
  return v + "@-1 " + angle;
}

/// The found contours become the project's contour sequences; false when
/// contours are not built for the project.
bool setContourSequences(const std::vector<std::string>& contours) {
  // Finding any contour switches contour building on. With none found the setting decides: if it
  // is on, all five sequences are overwritten with empty ones marked as off.
  if (!contours.empty()) Set_Option_Value(modelState().OPT_IND_CONTOUR_MAKE, "1");
  if (Option_Value(modelState().OPT_IND_CONTOUR_MAKE) != "1") return false;
  std::array<std::string, 5> texts;
  std::array<bool, 5> on{};
  for (const auto& entry : contours) {
    const std::string n = GetKey(entry);
    // The key counts from 1 and the arrays from 0, so "3=..." goes to sequence 2. A key that is no
    // number reads as 0 and is reported as bad.
    const int k = GetIntFromStr(n, 0);
    if (k < 1 || k > IMPORT_3D_MaxContours) {
      vz::os::ShowMessage_and_LOG("BAD contourSTR:" + n);
      continue;
    }
    texts[k - 1] = GetValue(entry);
    on[k - 1] = true;
  }
  const std::int32_t indexes[5] = {modelState().OPT_IND_CONTOUR_SEQ0, modelState().OPT_IND_CONTOUR_SEQ1,
                                   modelState().OPT_IND_CONTOUR_SEQ2, modelState().OPT_IND_CONTOUR_SEQ3,
                                   modelState().OPT_IND_CONTOUR_SEQ4};
  // All five are written, so a contour missing from this import does not keep its old sequence.
  // The previous value is read before it is replaced because it supplies the angle.
  for (int i = 0; i < 5; ++i)
    Set_Option_Value(indexes[i], storedSequence(i, texts[i], on[i], Option_Value(indexes[i])));
  // An open options window shows what the table now holds.
  if (TOptionsForm* form = Get_Options_GUI_Form())
    Load_Project_Options_To_GUI_Form("NOVARIL-TM", *form, modelState().vnvxOPTIONS);
  return true;
}

}  // namespace

std::vector<std::string> Get_Contours_From_SURF_Grid(GridModel& grid, int count) {
  std::array<TIntArr, IMPORT_3D_MaxContours> contours;
  Grid_Reset_One_EmptyRow(grid);
  int row = 0;
  // The caller's count is capped by the lines actually held, so the index cannot run past the
  // data.
  const int n = std::min<int>(count, static_cast<int>(modelState().SurfsCTR_ONE_oper_Data.size()));
  for (int i = 0; i < n; ++i) {
    const TCTRline& l = model::at(modelState().SurfsCTR_ONE_oper_Data, i);
    // Attributes below 2 and the solid side mark are accepted, provided that the line has no
    // owner.
    if ((l.sAttr >= 2 && l.sAttr != ATTR_SOLID_SIDE) || l.sOwner >= 1) continue;
    bool getsRow = true;
    if (l.sContour >= 1 && l.sContour <= IMPORT_3D_MaxContours) {
      TIntArr& c = model::nth(contours, l.sContour);
      // An ID repeated within one contour adds neither a second member nor a second row.
      if (contains(c, l.sID)) continue;
      c.push_back(l.sID);
      // Surfaces shared with contour 1 are shown once: ID 7 read in contour 1 and later in contour
      // 2 joins both lists but gets a row only the first time. Lines with a contour number outside
      // 1 to 5 still get a row and join no list.
      getsRow = l.sContour == 1 || !contains(contours[0], l.sID);
    }
    if (getsRow) insertSurfaceRow(grid, ++row, l);
  }
  std::vector<std::string> result;
  for (int k = 0; k < IMPORT_3D_MaxContours; ++k)
    if (!contours[k].empty()) result.push_back(std::to_string(k + 1) + "=" + GetContourListFromIntArr(contours[k]));
  return result;
}

void Load_TKR_Dims_From_3D_DIM_File(TGridValues& rows, const std::string& fileName, const std::vector<int>& columns,
                                    bool /*rewrite*/) {
  // Cleared before the file is looked for, so a missing file leaves no rows from an earlier call.
  rows.clear();
  std::error_code ec;
  if (!fs::exists(fileName, ec)) return;
  for (const auto& line : Get_DimRecordLines_From_File(fileName)) {
    if (trimBlanks(line).empty()) continue;
    const std::int32_t nop = expCADint(line, "NOP", NOT_SET_INT);
    if (nop == NOT_SET_INT)
      vz::os::currentDialogPresenter().showNotice("",
                                                  "BAD expCAD NOP val: NOP = " + ClearStartEndQuotes(fld(line, "NOP")));
    const std::int32_t dtype = expCADint(line, "DTYPE", NOT_SET_INT);
    // Only records of the drawing itself are taken, and type 77 is left out even there.
    if (nop != DRAWING_OPER || dtype == 77) continue;
    // The limit counts records; the closing empty row is added on top of it.
    if (static_cast<int>(rows.size()) >= EXPCAD_TKR_Capacity) break;
    const std::int32_t znak = expCADint(line, "ZNAK", 1);
    TRowValues row;
    for (int c : columns) row.push_back({c, dimValue(line, Get_FLD_Name_Via_TKR_Index(c), dtype, znak)});
    rows.push_back(std::move(row));
  }
  if (!rows.empty()) rows.push_back({});
}

bool acLoad3DKompasDETAILAccept(const std::string& contourFile) {
  // Same folder and stem as the contour file, with only the extension replaced.
  const std::string dimFile = fs::path(contourFile).replace_extension(".DIM").string();
  float maxX = 0, maxY = 0;
  std::int32_t count = 0;
  if (!Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(contourFile, maxX, maxY, count)) {
    vz::os::ShowMessage_and_LOG("ERROR Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data");
    return false;
  }
  GridModel* surfaces = modelState().TABLE_GRIDS[GRID_SURF];
  GridModel* drawing = modelState().TABLE_GRIDS[GRID_TKR];
  // Both tables are required before either is changed, so a missing one cannot leave the import
  // half done.
  if (!surfaces || !drawing) return false;
  // Each table the import fills is one step of its undo history.
  std::vector<std::string> contours;
  Grid_Change_As_One_Step(*surfaces, [&] { contours = Get_Contours_From_SURF_Grid(*surfaces, count); });
  // The comparison is exact, letter case included. A file with another extension fills the
  // surfaces and goes on to the dimensions, but leaves the contour options alone.
  if (fs::path(contourFile).extension() != ".CTR") {
    vz::os::ShowWarningMsg_PopUp("Плато КТМ_msgKOMPAS_IMPORT_LTR_", vz::os::DEFAULT_PopUpSeconds);
  } else if (!setContourSequences(contours)) {
    // When contours are not built for the project the import ends here as a success, and the
    // dimension file is not looked at.
    return true;
  }
  std::error_code ec;
  // The dimension file is optional: without it the surfaces and contours already taken over stand.
  if (!fs::exists(dimFile, ec)) return true;
  TGridValues rows;
  Load_TKR_Dims_From_3D_DIM_File(rows, dimFile, TKR_Column_List(), false);
  if (rows.empty()) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TKR DATA!!!");
    return true;
  }
  Grid_Change_As_One_Step(*drawing, [&] { Load_GridValues_To_Grid(*drawing, rows, IMPORT_3D_CommentPos); });
  Clear_GridValues(rows);
  return true;
}

}  // namespace vz::cad
