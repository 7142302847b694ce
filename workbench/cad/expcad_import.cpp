/*
 * Brings the operations of a dimension record file into the technology table, either whole or only
 * in chosen columns. Listing the operations comes first, because it also stores the file name and
 * grid in the shared window state, where the later steps find them. The dialog actions then tick
 * everything, show the window and go on only when it answers mrYes; the direct actions take the
 * listed operations at once. Whole operations are replaced one by one and then removed from the
 * exchange file, while chosen columns are read for all operations in one pass. Two more actions
 * load a table without the window state.
 */
#include "workbench/cad/expcad_import.h"

#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_helpers.h"

#include <algorithm>
#include <filesystem>

namespace vz::cad {

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

std::string exchangeFile() {
  // The name is appended without a separator, so WorkDir has to end with its own.
  std::string f = modelState().CURRENT_VORz_Files.WorkDir;
  f.append(EXPCAD_FileName);
  return f;
}

// The captions keep the order of EXPCAD_ParamGroups, because an item's position is later used as
// the index of its column group.
TCheckGroupItems paramGroups() {
  TCheckGroupItems g;
  for (const auto& p : EXPCAD_ParamGroups) {
    g.Items.emplace_back(p.Caption);
    g.Checked.push_back(false);
  }
  return g;
}

/// The operations of the file, each once, sorted as text.
std::vector<std::string> operationsOf(const std::string& file) {
  std::vector<std::string> list;
  auto listed = [&](const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); };
  for (const auto& line : Get_DimRecordLines_From_File(file)) {
    if (trimBlanks(line).empty()) continue;
    const std::int32_t nop = expCADint(line, "NOP", NOT_SET_INT, "BAD expCAD NOP val: NOP = ");
    if (nop == NOT_SET_INT || nop == DRAWING_OPER) continue;
    const std::string text = expCADoperText(nop);
    // A negative operation is also skipped when its positive form is already listed: after "10", a
    // record with NOP -10 adds no "10K". Widening before the negation keeps the smallest 32-bit
    // value from overflowing.
    if (listed(text) || (nop < 0 && listed(std::to_string(-static_cast<long long>(nop))))) continue;
    list.push_back(text);
  }
  // Text order, not numeric: "100" comes before "20".
  std::sort(list.begin(), list.end());
  return list;
}

int showModal() {
  const ImportWindowShow& show = cadState().expCAD_ShowModal;
  // With no window installed the answer is mrCancel, so the callers stop before they load
  // anything.
  return show ? show() : vz::os::mrCancel;
}

void revalidate(TexpCADImportForm& w) {
  if (w.Grid) ReValidateCurrentGridCell(*w.Grid);
}

/// The operation and parameter choice of the window, then the partial load.
void loadParamsViaDialog(const std::vector<int>* fixedColumns, std::string_view noDataText) {
  TexpCADImportForm& w = cadState().frm_load_expCAD_file;
  // Below 1 covers both the missing file (-1) and a file that lists no operation (0).
  if (Fill_expCAD_Opers_CheckGroup(w, modelState().TABLE_GRIDS[GRID_TTR], exchangeFile()) < 1) {
    vz::os::ShowMessage_and_LOG(noDataText);
    return;
  }
  expCAD_FormShow(w);
  if (showModal() != vz::os::mrYes) return;
  // Fixed columns take precedence over the parameter ticks of the window; a null pointer means the
  // ticks decide.
  const std::vector<int> columns = fixedColumns ? *fixedColumns : Get_Ticked_DimParam_Columns(w);
  if (columns.empty()) {
    vz::os::ShowMessage_and_LOG("NO FILED LIST of IMPORT DATA!!! 1");
    return;
  }
  After_Kernod_Load_expCADfile_DimParams_And_Rewrite_Opers_in_GTTR_via_OperNameList(w, Get_Ticked_expCAD_Opers(w),
                                                                                    columns);
}

void loadAllDirect(const std::string& file) {
  TexpCADImportForm& w = cadState().frm_load_expCAD_file;
  // Must run before the apply step, which takes the file name and grid from w. An empty list makes
  // that step return at once.
  const std::vector<std::string> names = Get_expCAD_Opers_List(w, modelState().TABLE_GRIDS[GRID_TTR], file);
  Apply_expCAD_Opers_To_GTTR(w, names);
}

}  // namespace

TexpCADImportForm freshExpCadImportForm() {
  TexpCADImportForm w;
  w.Opers = {{std::string(EXPCAD_AllOpersItem)}, {false}};
  w.Params = paramGroups();
  return w;
}

// Returns the number of operations without the "all" item, or -1 with w untouched when the file
// does not exist. Items and ticks are rebuilt together so that their sizes stay equal, as the
// click handler requires.
int Fill_expCAD_Opers_CheckGroup(TexpCADImportForm& w, GridModel* grid, const std::string& file) {
  if (!os::pathExists(file)) return -1;
  const std::vector<std::string> list = Get_expCAD_Opers_List(w, grid, file);
  w.Opers.Items.assign(1, std::string(EXPCAD_AllOpersItem));
  w.Opers.Items.insert(w.Opers.Items.end(), list.begin(), list.end());
  w.Opers.Checked.assign(w.Opers.Items.size(), false);
  if (w.Params.Items.empty()) w.Params = paramGroups();
  return static_cast<int>(list.size());
}

std::vector<std::string> Get_expCAD_Opers_List(TexpCADImportForm& w, GridModel* grid, const std::string& file) {
  w.FileName = file;
  w.Grid = grid;
  return os::pathExists(file) ? operationsOf(file) : std::vector<std::string>{};
}

void expCAD_FormShow(TexpCADImportForm& w) {
  // Item 0 is ticked too, so confirming an untouched window takes all listed operations and all
  // parameter columns.
  for (auto* g : {&w.Opers, &w.Params}) g->Checked.assign(g->Items.size(), true);
}

// Ticking item 0 ticks the whole group, while unticking it leaves the others as they are. For
// another item, one that is unticked clears item 0; ticking them all again does not set it back.
void cgLoad_expCAD_ItemsClick(TCheckGroupItems& group, int item) {
  const int n = static_cast<int>(group.Items.size());
  if (item < 0 || item >= n || static_cast<int>(group.Checked.size()) != n) return;
  if (item == 0) {
    if (group.Checked[0]) group.Checked.assign(n, true);
    return;
  }
  for (int i = 1; i < n; ++i)
    if (!group.Checked[i]) group.Checked[0] = false;
}

std::vector<std::string> Get_Ticked_expCAD_Opers(TexpCADImportForm& w) {
  TCheckGroupItems& g = w.Opers;
  std::vector<std::string> names;
  const bool all = !g.Checked.empty() && g.Checked[0];
  for (std::size_t i = 1; i < g.Items.size(); ++i) {
    // A ticked item 0 overrides the single ticks, so an operation unticked beside it is still
    // taken.
    if (all) g.Checked[i] = true;
    if (g.Checked[i]) names.push_back(g.Items[i]);
  }
  // Cleared after use, so a second call goes by the single ticks, which were all set above.
  if (all) g.Checked[0] = false;
  return names;
}

std::vector<int> Get_DimParam_Columns(int item) {
  if (item < 0 || item >= static_cast<int>(EXPCAD_ParamGroups.size())) return {};
  const auto& p = EXPCAD_ParamGroups[static_cast<std::size_t>(item)];
  // Only the first Count entries are real; the rest of the array is zero padding, and 0 is itself
  // a technology column. Item 2 gives {7, 8}.
  return {p.Columns.begin(), p.Columns.begin() + p.Count};
}

std::vector<int> Get_Ticked_DimParam_Columns(const TexpCADImportForm& w) {
  const TCheckGroupItems& g = w.Params;
  // Group 0 already holds the columns of all the others, so adding those would repeat them.
  // Without it the ticked groups are joined in order: items 1 and 3 give {6, 9}.
  if (!g.Checked.empty() && g.Checked[0]) return Get_DimParam_Columns(0);
  std::vector<int> columns;
  for (std::size_t i = 1; i < g.Checked.size(); ++i) {
    if (!g.Checked[i]) continue;
    const auto c = Get_DimParam_Columns(static_cast<int>(i));
    columns.insert(columns.end(), c.begin(), c.end());
  }
  return columns;
}

void Load_expCADfile_And_Replace_Opers_in_GTTR_via_OperNamesList(TexpCADImportForm& w,
                                                                 const std::vector<std::string>& names) {
  Build_GTTR_Oper_Index_and_Check_NOP(true, false);
  for (const auto& name : names) {
    const std::int32_t nop = Get_Signed_NOP_From_OperStr(name);
    TGridValues rows;
    Load_Oper_Dims_From_expCAD_To_GridValues(rows, w.FileName, nop, TTR_Column_List(), true);
    // An operation for which the file gives no rows keeps its present table rows; deleting first
    // would lose them.
    if (rows.empty()) continue;
    Delete_Oper_Rows_in_GTTR(nop);
    Insert_Oper_Rows_in_GTTR_2(nop, rows);
    Clear_GridValues(rows);
  }
}

// Reads the chosen columns of all named operations in one pass and hands the rows over together.
// When nothing was read, the table is left alone.
void After_Kernod_Load_expCADfile_DimParams_And_Rewrite_Opers_in_GTTR_via_OperNameList(
    TexpCADImportForm& w, const std::vector<std::string>& names, const std::vector<int>& columns) {
  Build_GTTR_Oper_Index_and_Check_NOP(true, false);
  std::vector<std::int32_t> nops;
  nops.reserve(names.size());
  for (const auto& name : names) nops.push_back(Get_Signed_NOP_From_OperStr(name));
  TGridValues rows;
  Read_TTR_Dims_From_expCAD_File(rows, w.FileName, columns, nops, true);
  if (rows.empty()) return;
  Replace_Oper_Rows_in_GTTR_via_IDTTRRAW(nops, rows);
  Clear_GridValues(rows);
}

void Apply_expCAD_Opers_To_GTTR(TexpCADImportForm& w, const std::vector<std::string>& names) {
  if (names.empty() || !os::pathExists(w.FileName)) return;
  revalidate(w);
  Load_expCADfile_And_Replace_Opers_in_GTTR_via_OperNamesList(w, names);
  // Only after the load, which still needs these lines in the file.
  Remove_Opers_From_expCAD_File(w, names);
  revalidate(w);
  SetProjectModified();
}

void Remove_Opers_From_expCAD_File(TexpCADImportForm& w, const std::vector<std::string>& names) {
  // The kernel's own dimension file and the board's files are only read.
  if (names.empty() || !Is_expCAD_Exchange_File(w.FileName) || !os::pathExists(w.FileName)) return;
  std::string kept;
  bool removed = false;
  for (const auto& line : Get_StringList_From_File(w.FileName)) {
    // No message text is passed, so an unreadable NOP raises no second message here. Drawing
    // records are kept whatever the names say.
    const std::int32_t nop = expCADint(line, "NOP", NOT_SET_INT);
    const bool listed =
        nop != DRAWING_OPER && std::find(names.begin(), names.end(), expCADoperText(nop)) != names.end();
    if (listed) {
      removed = true;
      continue;
    }
    kept += line + "\n";
  }
  // The reads before have taken their lines already: nothing new to back up.
  if (!removed || !Backup_expCAD_File(w.FileName)) return;
  // Fewer than five characters cannot hold a record, for example four blank lines, so the file is
  // deleted instead of being left empty. The error code keeps a failed deletion from throwing.
  if (kept.size() < 5) {
    std::error_code ec;
    fs::remove(w.FileName, ec);
    return;
  }
  writeContourFileWhole(w.FileName, kept);
}

void acImport_AllDimsVia_expCADfile_and_OperSelectDialog_to_GTTR_Execute() {
  TexpCADImportForm& w = cadState().frm_load_expCAD_file;
  if (Fill_expCAD_Opers_CheckGroup(w, modelState().TABLE_GRIDS[GRID_TTR], exchangeFile()) < 1) {
    vz::os::ShowMessage_and_LOG("NO IMPORT DATA!!!");
    return;
  }
  expCAD_FormShow(w);
  if (showModal() == vz::os::mrYes) Apply_expCAD_Opers_To_GTTR(w, Get_Ticked_expCAD_Opers(w));
}

void acLoad_DimParamsVia_expCADfile_and_OperSelectDialog_Execute() {
  loadParamsViaDialog(nullptr, "NO IMPORT DATA!!! 2");
}

void acLoad_DimMetrixFrom_expCADfile_to_Grid_Execute() {
  // Only column 11 is loaded, whatever parameter groups are ticked in the window.
  const std::vector<int> metrix = {11};
  loadParamsViaDialog(&metrix, "NO IMPORT DATA!!! 2");
}

void acLoad_AllDims_DirectFrom_expCADfile_to_GTTR_Execute() { loadAllDirect(exchangeFile()); }
void acLoad_AllDims_Via_OperList_To_Grid_Execute() { loadAllDirect(exchangeFile()); }
void acLoad_AllDims_DirectFrom_kernodDIMfile_to_GTTR_Execute() {
  // The same path as for the exchange file, but the removal step leaves this file unchanged.
  loadAllDirect(modelState().KERNEL_WORK_FILES[kwfDIM]);
}

void ac_HARDload_from_expCAD_to_TKRExecute() {
  TGridValues rows;
  Load_TKR_Dims_From_expCAD_To_GridValues(rows, exchangeFile(), TKR_Column_List());
  GridModel* grid = modelState().TABLE_GRIDS[GRID_TKR];
  // An empty read and a missing grid end with the same message, before the grid is touched.
  if (rows.empty() || !grid) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TKR DATA!!!");
    return;
  }
  Load_GridValues_To_Grid(*grid, rows, NOT_FOUND);
  Clear_GridValues(rows);
}

// Takes the kernel's dimension file, not the exchange file, and replaces the whole table instead
// of single operations.
void ac_HARDload_from_expCAD_to_TTRExecute() { Replace_GTTR_From_expCAD_File(modelState().KERNEL_WORK_FILES[kwfDIM]); }

}  // namespace vz::cad
