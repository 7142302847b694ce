/*
 * Turns the surfaces, drawing and technology tables into the text of contour and dimension files,
 * and rebuilds the surfaces table from contour lines. Everything passes through the shared
 * modelState(): a loader fills a model there, the records are completed in place, and one text
 * line is formatted per record. The surfaces must be loaded before dimension lines are made,
 * because the directions of the records are taken from them. Each text is collected in memory
 * first and handed to writeContourFileWhole in one piece. The rebuild goes the other way, from
 * SurfsCTR_ONE_oper_Data into the grid and a list of contour texts.
 */
#include "workbench/model/part_contour.h"

#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/grid_pages.h"
#include "workbench/model/int_index.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <array>

namespace vz::model {

namespace {

constexpr std::string_view kNoSurfaceCoords =
    "{ERR} В конфигурации модели установлен режим использования координат из\n"
    "таблицы \"Поверхности\", но они либо не заданы, либо вырождены в точку.\n"
    "Смените режим в \"Конфигурации модели\" или уточните координаты.";
constexpr std::string_view kLoadGridError = "{ERR} Load GSURF to SurfLinesArr";

bool contains(const TIntArr& a, std::int32_t v) { return std::find(a.begin(), a.end(), v) != a.end(); }

// Reports the failed load, brings the surfaces page to the front and yields -1, so that a caller
// can leave with this result in one statement.
int loadFailed() {
  os::ShowErrCodeMsg_and_LOG(kLoadGridError, true);
  Activate_SURF_Page();
  return -1;
}

}  // namespace

int Make_CTR_File_via_GSURF(const std::string& fileName) {
  // Must come first: the header below takes MaxX and MaxY from the model this call fills, and the
  // same n goes into the header and back to the caller.
  const int n = Load_GSURF_To_DETAIL_SURF_GRID_Model();
  if (n <= 1) {
    os::ShowErrCodeMsg_and_LOG(kNoSurfaceCoords, true);
    Activate_SURF_Page();
    return PART_CTR_TOO_FEW_SURFS;
  }
  const auto& m = modelState().DETAIL_SURF_GRID_Model;
  std::string text = make_CTR_LTR_ETR_file_operHeader(m.MaxX, m.MaxY, DRAWING_OPER, n) + "\n";
  for (const auto& line : Make_CTR_SurfLines_via_DETAIL_SURF_GRID_Model()) text += line + "\n";
  if (!writeContourFileWhole(fileName, text)) return PART_CTR_WRITE_ERROR;
  return n;
}

int Write_DIM_Lines_From_GTKR(std::string& out) {
  // A failed load leaves before anything is appended, so out keeps what it held.
  if (Load_GTKR_To_TKR_Dims_Model() < 0) return loadFailed();
  Set_Dims_DIR_Via_Surfs(modelState().TKR_Dims_Model);
  // By reference: the completed types and values stay in the model for whoever reads it next.
  for (auto& r : modelState().TKR_Dims_Model) {
    Fix_DimRecord_XTO_COAT_Type(r);
    Fix_DimRecord_BIEN_By_Nom(r);
    out += MakeFLDstringTKRLine_from_ONE_DIMS(r) + "\n";
  }
  return static_cast<int>(modelState().TKR_Dims_Model.size());
}

int Write_DIM_Lines_From_GTTR(std::string& out) {
  if (Load_GTTR_To_TTR_Dims_Model() < 0) return loadFailed();
  Set_Dims_DIR_Via_Surfs(modelState().TTR_Dims_Model);
  // Unlike the drawing's records, these do not get their BIEN from the nominal.
  for (auto& r : modelState().TTR_Dims_Model) {
    Fix_DimRecord_XTO_COAT_Type(r);
    out += MakeFLDstringTTRLine_from_ONE_DIMS(r) + "\n";
  }
  return static_cast<int>(modelState().TTR_Dims_Model.size());
}

int Make_DIM_File_via_GTKR_GTTR(const std::string& fileName, bool withTechnology) {
  Load_GSURF_To_DETAIL_SURF_GRID_Model();  // the directions of the records come from the surfaces
  std::string text;
  const int t = Write_DIM_Lines_From_GTKR(text);
  // Technology lines follow only when the drawing gave at least one record. After a failed drawing
  // load t is -1 and u is 0, so an empty file is written and -1 returned.
  const int u = (t > 0 && withTechnology) ? Write_DIM_Lines_From_GTTR(text) : 0;
  if (!writeContourFileWhole(fileName, text)) return -1;
  return t + u;
}

// Works on TKR_Dims_Model as it stands and loads only the surfaces itself, so the drawing records
// must already be in the model.
int Make_ZAG_DIM_File_via_GTKR(const std::string& fileName) {
  auto refuse = [&](std::string_view text) {
    os::ShowWarningMsg_PopUp(text, os::DEFAULT_PopUpSeconds);
    // The file is emptied as well, so that dimensions of an earlier run are not taken for current
    // ones.
    writeContourFileWhole(fileName, "");
    return -1;
  };
  if (Load_GSURF_To_DETAIL_SURF_GRID_Model() < 2)
    return refuse("Продолжение невозможно - таблица \"Поверхности\"\nсодержит недостаточно информации");
  if (modelState().TKR_Dims_Model.size() < 2)
    return refuse("Продолжение невозможно - таблица \"Чертеж\"\nсодержит недостаточно информации");
  // The drawing table read as a calculation reads it gives no record its
  // type: a layer is known by its surfaces, a runout by its nominal's mark,
  // as the drawing's own dimension file knows them. Before the directions,
  // so that a layer is looked up on the surface it lies on. Nor its grade,
  // which the drawing has no column for: the blank's row takes the fit of
  // its nominal ("h7" of "D30h7", none of "120"), never the mark of a field
  // without a value, which the technology table would refuse.
  for (auto& r : modelState().TKR_Dims_Model) {
    Fix_DimRecord_XTO_COAT_Type(r);
    Fix_DimRecord_BIEN_By_Nom(r);
    // Only the unset mark is replaced; a grade the record already has is kept.
    if (r.IT.str() == NOT_SET_TEXT) {
      std::string value, fit;
      Split_TKR_Nom_And_Fit(r.NOM.str(), value, fit);
      r.IT = fit;
    }
  }
  Set_Dims_DIR_Via_Surfs(modelState().TKR_Dims_Model);
  std::string text;
  for (const auto& r : modelState().TKR_Dims_Model) {
    // Runouts and layers get no line in the blank's file, yet they stay in the model and count in
    // the result: 10 records with 3 coatings give 7 lines and return 10.
    if (r.DTYPE == DIM_RUNOUT || r.DTYPE == DIM_RUNOUT2 || r.DTYPE == DIM_TREATMENT || r.DTYPE == DIM_COATING) continue;
    text += MakeFLDstringTKRLine_from_ONE_DIMS_for_ZAG_OPER(r) + "\n";
  }
  if (!writeContourFileWhole(fileName, text)) return -1;
  return static_cast<int>(modelState().TKR_Dims_Model.size());
}

std::vector<std::string> Load_CTR_SurfLines_To_GSURF(int n) {
  std::vector<std::string> result;
  GridModel* grid = modelState().TABLE_GRIDS[GRID_SURF];
  if (!os::softAssert(grid != nullptr, "Load_CTR_SurfLines_To_GSURF: нет таблицы поверхностей")) return result;
  // n may not exceed the lines actually held nor the capacity of a part block; the check precedes
  // the grid reset, so a refused call leaves the grid untouched.
  if (n < 0 || n > static_cast<int>(modelState().SurfsCTR_ONE_oper_Data.size()) || n > CTR_PartBlockCapacity) {
    os::ShowMessage_and_LOG("{ERR} Load_CTR_SurfLines_To_GSURF: неверное число строк блока детали: " +
                            std::to_string(n));
    return result;
  }
  std::array<TIntArr, 5> contours;
  TIntArr added;  // surfaces already in the grid: a surface is never added twice
  std::string summary;
  Grid_Reset_One_EmptyRow(*grid);
  int r = 0;
  // r grows only when a row is really added, so rows are numbered 1, 2, 3 without gaps even when
  // surfaces repeat.
  auto addRow = [&](const TCTRline& l) {
    if (contains(added, l.sID)) return;
    added.push_back(l.sID);
    ++r;
    insertSurfaceRow(*grid, r, l);
  };
  for (int j = 0; j < n; ++j) {
    const TCTRline& l = at(modelState().SurfsCTR_ONE_oper_Data, j);
    // Passes over lines with an attribute above CTR_ATTR_REAL, the real cone excepted, and lines
    // that have an owner.
    if ((l.sAttr > CTR_ATTR_REAL && l.sAttr != CTR_ATTR_REAL_CONE) || l.sOwner > 0) continue;
    const int k = l.sContour;
    if (k >= 1 && k <= 5) {
      auto& list = nth(contours, k);
      // A repeat within one contour is noted in the summary and skipped; the same surface in
      // another contour is normal and enters that list too.
      if (contains(list, l.sID)) {
        summary += "\nFind again:" + std::to_string(l.sID);
        continue;
      }
      // The 31st surface of a contour is left out of its text and reported, but still gets its
      // grid row below.
      if (static_cast<int>(list.size()) >= GSURF_RebuildContourCapacity) {
        summary += "\n{ERR} В контуре " + std::to_string(k) + " больше " +
                   std::to_string(GSURF_RebuildContourCapacity) + " поверхностей: " + std::to_string(l.sID);
      } else {
        list.push_back(l.sID);
      }
      // Surface 12 in contours 1 and 2 stands in both lists but has one row.
      if (k == 1 || !contains(contours[0], l.sID)) addRow(l);
    } else {
      // An unset contour is accepted silently, any other number outside 1 to 5 is reported; the
      // surface gets its row either way, but enters no contour text.
      if (k != NOT_SET_INT) summary += "\nError Contour:" + std::to_string(k);
      addRow(l);
    }
  }
  for (int k = 1; k <= 5; ++k) {
    const auto& list = nth(contours, k);
    if (list.empty()) continue;
    const std::string c = GetContourListFromIntArr(list);
    result.push_back(std::to_string(k) + "=" + c);
    summary += "\nContour:" + std::to_string(k) + "=" + c;
  }
  os::ShowMessage_and_LOG(summary);
  return result;
}

void insertSurfaceRow(GridModel& grid, int row, const TCTRline& l) {
  grid.insertRow(row);
  // The position in the array is the column number, so the order here must match the columns of
  // the surfaces grid.
  const std::array<std::string, 10> cells = {std::string("+").append(std::to_string(row)),
                                             std::to_string(l.sID),
                                             GetSURFliteralType(l.sType),
                                             std::to_string(l.coordDir),
                                             "",
                                             "",
                                             FloatToStrVOR(l.x1, "#.##"),
                                             FloatToStrVOR(l.y1, "#.##"),
                                             FloatToStrVOR(l.x2, "#.##"),
                                             FloatToStrVOR(l.y2, "#.##")};
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) grid.setCell(c, row, at(cells, c));
}

}  // namespace vz::model
