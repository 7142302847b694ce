/*
 * Turns the surface and dimension grids into the models held in modelState(), and the dimension
 * grids into project file data. Surfaces are read straight from the cells and shifted so that the
 * drawing's lower bounds become zero. Dimensions take one of two ways: loadDims writes a grid to a
 * scratch file and reads it back with the project reader, while Make_TKR_Dims_Model_From_GTKR
 * builds the records from the cells directly. Each load replaces the earlier model, so references
 * into the old one must not be kept across it.
 */
#include "workbench/model/table_models.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace vz::model {

namespace {

constexpr float kSamePointEps = 0.1f;

// Both axes have to agree within the tolerance: (10, 20) and (10.05, 20.05) are one point, (10,
// 20) and (10.05, 25) are not.
bool samePoint(float x1, float y1, float x2, float y2) {
  return std::fabs(x1 - x2) <= kSamePointEps && std::fabs(y1 - y2) <= kSamePointEps;
}

}  // namespace

// Returns the number of surfaces, or 0 with the last error set when the table is refused. An empty
// table gives 0 as well, without setting an error here, and a refused one leaves the rows read so
// far in the model.
int Load_GSURF_To_DETAIL_SURF_GRID_Model() {
  GridModel* grid = modelState().TABLE_GRIDS[GRID_SURF];
  // A side effect for the caller: the surfaces grid becomes the current one, even when it is null.
  modelState().CURRENT_Grid = grid;
  auto& m = modelState().DETAIL_SURF_GRID_Model;
  m = TDETAIL_SURF_GRID_Model{};
  std::string bad;
  m.MinX = 65535;
  m.MinY = 65535;
  m.MaxX = -65535;
  m.MaxY = -65535;
  bool overflow = false, bounded = false;
  if (grid != nullptr) {
    // Row 0 is skipped as the heading; data starts at row 1.
    for (int row = 1; row < grid->rowCount(); ++row) {
      if (IsCommentStr(grid->cell(0, row)) || IsGridRowEmpty(*grid, row)) continue;
      const std::int32_t id = GetIntFromStr(grid->cell(1, row), NOT_FOUND);
      if (id == NOT_FOUND) continue;
      // Checked before the index is taken, so a surplus row never writes past the arrays. The
      // error itself is set after the loop.
      if (m.Count >= DETAIL_SURF_Capacity) {
        overflow = true;
        break;
      }
      const int i = m.Count++;
      m.SurfIDs[i] = id;
      m.SurfTypes[i] = Get_SURF_Type_Via_Literal(trimBlanks(grid->cell(2, row)));
      m.SurfDirs[i] = GetIntFromStr(grid->cell(3, row), NOT_SET_INT);
      m.X1[i] = static_cast<float>(GetFloatFromStr(grid->cell(6, row), NOT_SET_REAL));
      m.Y1[i] = static_cast<float>(GetFloatFromStr(grid->cell(7, row), NOT_SET_REAL));
      m.X2[i] = static_cast<float>(GetFloatFromStr(grid->cell(8, row), NOT_SET_REAL));
      m.Y2[i] = static_cast<float>(GetFloatFromStr(grid->cell(9, row), NOT_SET_REAL));
      // An added surface (a "ПОВ" row with a kind, bound to its host surface)
      // has no segment of its own: its zero points are neither a degenerate
      // surface nor a part of the drawing's extent.
      const bool plain = m.SurfTypes[i] == SURF_PLAIN || GetIntFromStr(trimBlanks(grid->cell(2, row)), 0) == SURF_PLAIN;
      // The row was already counted and stored above; leaving here keeps it only out of the point
      // check and the bounds.
      if (plain && !trimBlanks(grid->cell(10, row)).empty()) continue;
      // Faulty surfaces are gathered rather than stopping at the first, so that one message names
      // them all. Numbers accepted by IsSurfID_3000 may have coinciding ends.
      if (samePoint(m.X1[i], m.Y1[i], m.X2[i], m.Y2[i]) && !IsSurfID_3000(id)) bad += " " + grid->cell(1, row);
      // The bounds start from the first point: a part drawn beyond X or Y
      // = 65535 (or below -65535) would otherwise keep the start values as
      // its bounds and be shifted off its own place.
      if (!bounded) {
        m.MinX = m.X1[i];
        m.MinY = m.Y1[i];
        m.MaxX = m.X2[i];
        m.MaxY = m.Y2[i];
        bounded = true;
      }
      m.MinX = std::min(m.MinX, m.X1[i]);
      m.MinY = std::min(m.MinY, m.Y1[i]);
      m.MaxX = std::max(m.MaxX, m.X2[i]);
      m.MaxY = std::max(m.MaxY, m.Y2[i]);
    }
  }
  // From here on the maxima hold the drawing's size and no longer a position: bounds of 20 and 120
  // give 100, and a point at X = 20 moves to 0. The minima keep the old origin.
  m.MaxX -= m.MinX;
  m.MaxY -= m.MinY;
  for (int i = 0; i < m.Count; ++i) {
    m.X1[i] -= m.MinX;
    m.X2[i] -= m.MinX;
    m.Y1[i] -= m.MinY;
    m.Y2[i] -= m.MinY;
  }
  if (overflow) {
    VNVX_SET_LASTERROR("ERROR Surfs COORDs:\nВ таблице поверхностей больше %d поверхностей\nKTM is Not POSSIBLE!",
                       {DETAIL_SURF_Capacity}, 1);
    return 0;
  }
  if (!bad.empty()) {
    VNVX_SET_LASTERROR("ERROR Surfs COORDs:\n%s\nKTM is Not POSSIBLE!", {bad}, 1);
    return 0;
  }
  return m.Count;
}

namespace {

// Gives 0 on success and -1 when the grid is missing or its writer refuses; the failure is only
// logged, so showing a box is left to the caller.
int saveDims(int gridInd, TVORz_IniFile& ini, std::string_view errText) {
  GridModel* grid = at(modelState().TABLE_GRIDS, gridInd);
  const bool ok = grid != nullptr &&
                  (gridInd == GRID_TKR ? Save_Grid_To_DimsPARAM(*grid, ini) : Save_Grid_To_DimsPARAM_T(*grid, ini));
  if (ok) return 0;
  os::logError(errText);
  return -1;
}

// While it lives, the surface list the technology reader checks directions
// by is the surfaces table as it stands, not the one of the last
// calculation: there may have been none yet, or the table has changed since,
// and every dimension would then be refused for surfaces the table has. The
// calculation's list is back afterwards.
class SurfacesOfTheTable {
 public:
  // The saved list was moved from, so its content is unspecified until clear(). Without a grid the
  // list stays empty, and the destructor still brings the old one back.
  SurfacesOfTheTable() : m_saved(std::move(modelState().MainDETALUnicSurfList)) {
    TCTRlinesArr& list = modelState().MainDETALUnicSurfList;
    list.clear();
    const GridModel* grid = modelState().TABLE_GRIDS[GRID_SURF];
    if (grid == nullptr) return;
    for (int row = 1; row < grid->rowCount(); ++row) {
      // A row without its number is written commented out: no surface.
      if (IsCommentStr(grid->cell(0, row)) || trimBlanks(grid->cell(1, row)).empty()) continue;
      const std::int32_t id = GetIntFromStr(grid->cell(1, row), NOT_FOUND);
      if (id == NOT_FOUND) continue;
      TCTRline l;
      Init_CTRline(l);
      l.sOper = DRAWING_OPER;
      l.sID = id;
      l.sType = Get_SURF_Type_Via_Literal(trimBlanks(grid->cell(2, row)));
      // An empty direction reads as 0, as the project reader takes it.
      const std::string dir = trimBlanks(grid->cell(3, row));
      l.coordDir = dir.empty() ? 0 : GetIntFromStr(dir, NOT_SET_INT);
      l.sAttr = 1;
      list.push_back(l);
    }
  }
  ~SurfacesOfTheTable() { modelState().MainDETALUnicSurfList = std::move(m_saved); }
  SurfacesOfTheTable(const SurfacesOfTheTable&) = delete;
  SurfacesOfTheTable& operator=(const SurfacesOfTheTable&) = delete;

 private:
  TCTRlinesArr m_saved;
};

// Returns -1 when the scratch file cannot be named, opened or written, 1 when the reader counted
// errors, whatever the number of records, and otherwise the size of the model. After reader errors
// the model still holds what the reader returned.
int loadDims(int gridInd) {
  // A scratch copy of the table: in the process's own folder, not under a
  // name another user of the shared temporary folder could foresee.
  const std::string name = GetVORzTempFileNameUTF8(os::privateTempDir(), "wZ", ".VORz");
  if (name.empty()) {
    os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: no temporary file name", true);
    return -1;
  }
  auto ini = Open_VORz_IniFile_For_Write(name);
  if (!ini) {
    os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + name, true);
    return -1;
  }
  const int r = gridInd == GRID_TKR ? Save_GTKR_To_DIMS_VORz_File(*ini) : Save_GTTR_To_DIMS_VORz_File(*ini);
  // The file is closed before it is opened again for reading, so that the reader works from the
  // finished file.
  Close_VORz_IniFile(ini);
  // The error code keeps a failed removal from throwing; a leftover scratch file does not change
  // the result.
  auto removeTemp = [&] {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  };
  if (r < 0) {
    os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + name, true);
    removeTemp();
    return r;
  }
  ini = Open_VORz_IniFile_For_Read(name);
  if (!ini) {
    os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + name, true);
    removeTemp();
    return -1;
  }
  std::int32_t errCount = 0;
  int result = 0;
  if (gridInd == GRID_TKR) {
    modelState().TKR_Dims_Model = Read_DimsPARAM_To_TDimensionItemsSetArr(*ini, errCount);
    if (errCount != 0) os::logLine("{ERR}OPEN DIM ERROR TKR TDimensionItemsSetArr: " + name);
    result = static_cast<int>(modelState().TKR_Dims_Model.size());
  } else {
    // Has to live through the read below; the end of this branch restores the calculation's list.
    const SurfacesOfTheTable surfaces;
    modelState().TTR_Dims_Model = Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errCount);
    if (errCount != 0) os::logLine("{ERR}OPEN DIM ERROR TTR TDimensionItemsSetArr: " + name);
    result = static_cast<int>(modelState().TTR_Dims_Model.size());
  }
  Close_VORz_IniFile(ini);
  removeTemp();
  return errCount != 0 ? 1 : result;
}

}  // namespace

int Save_GTKR_To_DIMS_VORz_File(TVORz_IniFile& ini) {
  return saveDims(GRID_TKR, ini, "SAVE TKR ERROR: DIMS_VORz_File");
}

int Save_GTTR_To_DIMS_VORz_File(TVORz_IniFile& ini) {
  return saveDims(GRID_TTR, ini, "SAVE TTR ERROR: DIMS_VORz_File");
}

int Load_GTKR_To_TKR_Dims_Model() { return loadDims(GRID_TKR); }
int Load_GTTR_To_TTR_Dims_Model() { return loadDims(GRID_TTR); }

// Rebuilds the model without a scratch file. Commented rows are kept here, marked with "*" in
// DNAME, unlike in the surface loader, which drops them.
int Make_TKR_Dims_Model_From_GTKR() {
  GridModel* grid = modelState().TABLE_GRIDS[GRID_TKR];
  modelState().TKR_Dims_Model.clear();
  if (grid == nullptr) return 0;
  // A negative row count cast to size_t would ask for an enormous reserve, hence the floor at 0.
  modelState().TKR_Dims_Model.reserve(static_cast<std::size_t>(std::max(0, grid->rowCount())));
  for (int i = 1; i < grid->rowCount(); ++i) {
    const bool commented = IsCommentStr(grid->cell(0, i));
    const std::int32_t nr = GetIntFromStr(grid->cell(1, i), -1);
    const std::int32_t kr = GetIntFromStr(grid->cell(2, i), 0);
    // Drops only an uncommented row with NR 0 and a nonzero KR: 0 and 5 is left out, 0 and 0
    // stays. An NR cell without a number reads as -1 and stays too.
    if (!(nr != 0 || kr == 0 || commented)) continue;
    TDimensionAndBienItemSet r;
    Init_DimensionAndBienItemSet(r);
    r.NOP = DRAWING_OPER;
    r.NR = nr;
    r.KR = kr;
    std::string nom = grid->cell(3, i);
    r.BO = grid->cell(4, i);
    r.HO = grid->cell(5, i);
    // The sign moves out of the text into ZNAK: "-25" is stored as NOM "25" with ZNAK -1. The fit
    // and the type below are then worked out from the text without its minus.
    if (nom.find('-') != std::string::npos) {
      nom.erase(std::remove(nom.begin(), nom.end(), '-'), nom.end());
      r.ZNAK = -1;
    } else {
      r.ZNAK = 1;
    }
    r.NOM = nom;
    std::string value, fit;
    // Only the fit is used; NOM keeps the whole text, fit included.
    Split_TKR_Nom_And_Fit(r.NOM.str(), value, fit);
    r.IT = fit;
    r.METRIX = static_cast<float>(parseReal(grid->cell(6, i)).value_or(NOT_SET_REAL));
    r.TAG = grid->cell(7, i);
    r.DWGNAME = grid->cell(8, i);
    r.DIMTEXTX = static_cast<float>(parseReal(grid->cell(9, i)).value_or(NOT_SET_REAL));
    r.DIMTEXTY = static_cast<float>(parseReal(grid->cell(10, i)).value_or(NOT_SET_REAL));
    r.CAD_ID = grid->cell(11, i);
    r.DTYPE = Get_DimType_Via_Nom(r.NOM.str());
    // Runs after DTYPE was set from the nominal, because for a coating allowance it replaces that
    // type. NR and KR must be filled by now.
    Fix_DimRecord_XTO_COAT_Type(r);
    // Ties the record to its grid row, since skipped rows make the position in the model differ
    // from it.
    r.ROWID = i;
    if (commented) r.DNAME = "*";
    modelState().TKR_Dims_Model.push_back(std::move(r));
  }
  return static_cast<int>(modelState().TKR_Dims_Model.size());
}

// Replaces the DRAWING_OPER that Make_TKR_Dims_Model_From_GTKR gave the records; building the
// model again undoes this.
void Set_TKR_Dims_Model_NOP(std::int32_t nop) {
  for (auto& r : modelState().TKR_Dims_Model) r.NOP = nop;
}

void Fix_DimRecord_XTO_COAT_Type(TDimensionAndBienItemSet& rec) {
  if (!Is_XTO_COAT_delta(rec.NR, rec.KR)) return;
  // KR carries the allowance's code here, so the type is taken from it before KR is overwritten
  // with NR.
  rec.DTYPE = Get_XTO_COAT_Delta(rec.KR);
  rec.KR = rec.NR;
}

// Sets the type that Fix_DimRecord_BIEN_Fields tests, so it belongs before that call.
void Fix_DimRecord_BIEN_By_Nom(TDimensionAndBienItemSet& rec) {
  if (Is_BIEN_Nom(rec.NOM.str())) rec.DTYPE = DIM_RUNOUT;
}

// Copies NR and the cleaned nominal into the runout fields; records of other types stay untouched.
// The "b" overwrites DNAME, including the "*" of a commented row.
void Fix_DimRecord_BIEN_Fields(TDimensionAndBienItemSet& rec) {
  if (!Is_BIEN_DimType(rec.DTYPE)) return;
  rec.BIENBASE = rec.NR;
  rec.BIENVALUE = Clear_TKR_Nom(rec.NOM.str());
  rec.DNAME = "b";
}

// Empties the three models only; the grids and the calculation's surface list stay as they are.
void clearTableModels() {
  modelState().DETAIL_SURF_GRID_Model = TDETAIL_SURF_GRID_Model{};
  modelState().TKR_Dims_Model.clear();
  modelState().TTR_Dims_Model.clear();
}

}  // namespace vz::model
