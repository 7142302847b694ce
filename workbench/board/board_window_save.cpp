// The board window's way back into the project's tables: the frame shown is
// written into the board's swap files and read from there by the same
// readers that take dimension records from the CAD side, so that an edit on
// the board reaches the tables in the form every other import gives them.
// Also the window's export commands: OpenSCAD and the CAD exchange.

#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/part_records.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace vz::board {

namespace {

struct SwapFiles {
  std::string ctr, dim, opr;
};

SwapFiles swapFiles() {
  const std::string& stem = boardState().SwapFileStem;
  return {stem + ".CTR", stem + ".DIM", stem + ".OPR"};
}

// A file the frame does not fill must not hand an older frame's content to
// the tables; the drawing read keeps one backup of the dimension file beside
// it, which would otherwise pile up as numbered copies, one per save.
// The temporary folder may have been cleared away since the start: it is
// made again (what cannot be made shows when the files are written).
void prepareSwapFiles(const SwapFiles& f) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(f.ctr).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  for (const std::string& p : {f.ctr, f.dim, f.opr, f.dim + ".BAK"}) std::filesystem::remove(p, ec);
}

// The surfaces table's columns that a contour line does not carry (group,
// roughness and everything after the end points), by surface number.
constexpr int kSurfGroupCol = 4;
constexpr int kSurfRoughCol = 5;
constexpr int kSurfFirstExtraCol = 10;

bool carriedByContour(int col) { return col != kSurfGroupCol && col != kSurfRoughCol && col < kSurfFirstExtraCol; }

std::map<std::string, std::vector<std::string>> surfaceRowsByNumber(const model::GridModel& g) {
  std::map<std::string, std::vector<std::string>> rows;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const std::string& id = g.cell(1, r);
    if (!id.empty() && !rows.count(id)) rows.emplace(id, g.rowCells(r));
  }
  return rows;
}

// A rebuilt surface keeps what the user gave it in the table (its
// roughness above all): the board knows only the contour's values.
void restoreSurfaceCells(model::GridModel& g, const std::map<std::string, std::vector<std::string>>& before) {
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const auto it = before.find(g.cell(1, r));
    if (it == before.end()) continue;
    const std::vector<std::string>& old = it->second;
    for (int c = 0; c < g.colCount() && c < static_cast<int>(old.size()); ++c)
      if (!carriedByContour(c) && g.cell(c, r).empty()) g.setCell(c, r, old[static_cast<std::size_t>(c)]);
  }
}

bool rowEmpty(const model::GridModel& g, int r) {
  for (int c = 1; c < g.colCount(); ++c)
    if (!g.cell(c, r).empty()) return false;
  return true;
}

// The rebuilt tables end with an empty row, which the project's writer
// would keep as a commented row of no surface: the table ends at its last
// row that holds something, as when it is read from the project.
void dropTrailingEmptyRows(model::GridModel& g) {
  while (g.rowCount() > g.fixedRows() + 1 && rowEmpty(g, g.rowCount() - 1)) g.deleteRow(g.rowCount() - 1);
}

// Rows the user has commented out are in no file the board was built from,
// so the rebuilt tables would lose them: they are kept after the rows built.
std::vector<std::vector<std::string>> commentedRows(const model::GridModel& g) {
  std::vector<std::vector<std::string>> rows;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r)
    if (model::IsGridRowCommented(g, r)) rows.push_back(g.rowCells(r));
  return rows;
}

void appendRows(model::GridModel& g, const std::vector<std::vector<std::string>>& rows) {
  for (const auto& cells : rows) {
    // The one empty row of a table without data takes the first of them.
    int r = g.rowCount() - 1;
    if (r < g.fixedRows() || !rowEmpty(g, r)) {
      if (!model::Grid_InsertRowAfter(g, r)) return;
      r = g.rowCount() - 1;
    }
    for (int c = 0; c < g.colCount() && c < static_cast<int>(cells.size()); ++c)
      g.setCell(c, r, cells[static_cast<std::size_t>(c)]);
  }
}

// The drawing frame: the surfaces table from the contour's drawing block,
// the drawing table from the drawing dimensions.
bool saveDrawingFrame(const SwapFiles& f) {
  bool changed = false;
  float maxX = 0, maxY = 0;
  std::int32_t count = 0;
  if (model::Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(f.ctr, maxX, maxY, count)) {
    model::GridModel* surfs = model::modelState().TABLE_GRIDS[model::GRID_SURF];
    std::map<std::string, std::vector<std::string>> before;
    std::vector<std::vector<std::string>> commented;
    if (surfs) before = surfaceRowsByNumber(*surfs), commented = commentedRows(*surfs);
    model::Load_CTR_SurfLines_To_GSURF(count);
    if (surfs) {
      restoreSurfaceCells(*surfs, before);
      dropTrailingEmptyRows(*surfs);
      appendRows(*surfs, commented);
    }
    changed = surfs != nullptr;
  }
  model::TGridValues rows;
  cad::Load_TKR_Dims_From_expCAD_To_GridValues(rows, f.dim, cad::TKR_Column_List());
  model::GridModel* drawing = model::modelState().TABLE_GRIDS[model::GRID_TKR];
  if (rows.empty() || !drawing) {
    os::ShowMessage_and_LOG(MSG_NO_IMPORT_TKR_DATA);
    return changed;
  }
  const auto commented = commentedRows(*drawing);
  model::Load_GridValues_To_Grid(*drawing, rows, model::NOT_FOUND);
  dropTrailingEmptyRows(*drawing);
  appendRows(*drawing, commented);
  model::Clear_GridValues(rows);
  return true;
}

// A dimension as one of the operation's records: its surfaces, type and
// transition; a runout by its measured and base surfaces. The frames of an
// operation's setups each show the records of their transitions, and a
// record outside every transition in all of them.
using RecordKey = std::tuple<int, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

bool recordKey(const TvnvxEntity& e, RecordKey& key) {
  if (e.EntityClassRef == &TvnvxEntDim::ClassInfo) {
    const auto& d = static_cast<const TvnvxEntDim&>(e);
    key = {0, d.Surf1 ? d.Surf1->SurfID : 0, d.Surf2 ? d.Surf2->SurfID : 0, d.DimType, d.SeqNo};
    return true;
  }
  if (e.EntityClassRef == &TvnvxEntBien::ClassInfo) {
    const auto& b = static_cast<const TvnvxEntBien&>(e);
    const std::string base = b.BaseLabel ? b.BaseLabel->Caption() : std::string();
    key = {1, b.Data.Surf2 ? b.Data.Surf2->SurfID : 0, model::parseInt32(base).value_or(0), 0, 0};
    return true;
  }
  return false;
}

// The records of the operation's other setups that the frame shown does not
// hold: the operation's rows are replaced as a whole, and a setup saved alone
// would take the dimensions of the others out of the table.
std::vector<std::string> otherSetupLines(const TvnvxSurfs_and_DimsOperFramesKTM& board,
                                         const TvnvxSurfs_and_DimsOperFrame& frame) {
  std::set<RecordKey> held;
  RecordKey key;
  for (const auto& e : frame.Entities)
    if (recordKey(*e, key)) held.insert(key);
  std::vector<std::string> lines;
  for (int i = 0; i < board.FrameCount(); ++i) {
    TvnvxSurfs_and_DimsOperFrame* other = board.ModelFrame(i);
    if (!other || other == &frame || other->OperNum != frame.OperNum) continue;
    other->MakeDIMLines();  // its dimensions read their runout values from the list this rebuilds
    for (const auto& e : other->Entities) {
      if (!recordKey(*e, key) || !held.insert(key).second) continue;
      lines.push_back(e->EntityClassRef == &TvnvxEntDim::ClassInfo
                          ? static_cast<const TvnvxEntDim&>(*e).Make_ONE_dim_Fld_Key_string()
                          : static_cast<const TvnvxEntBien&>(*e).Make_ONE_bien_Fld_Key_string());
    }
  }
  return lines;
}

bool appendLines(const std::string& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : model::Get_StringList_From_File(file)) text += l + "\n";
  for (const std::string& l : lines) text += l + "\n";
  return model::writeContourFileWhole(file, text);
}

constexpr const char* kNotSetText = "-11111";

// The operation's rows the user has commented out go with its other rows but
// are in no file of the board: they follow the rows from the frame.
void keepCommentedOperRows(std::int32_t nop, model::TGridValues& rows) {
  const model::ModelState& st = model::modelState();
  const model::GridModel* g = st.TTR_Grid_TTR ? st.TTR_Grid_TTR : st.TABLE_GRIDS[model::GRID_TTR];
  if (!g) return;
  const auto& ops = st.GTTR_Index.RowOperText;
  for (int r = 1; r < g->rowCount() && r < static_cast<int>(ops.size()) && r <= st.GTTR_Index.DataRowCount; ++r) {
    if (!model::IsGridRowCommented(*g, r) ||
        model::Get_Signed_NOP_From_OperStr(ops[static_cast<std::size_t>(r)]) != nop)
      continue;
    model::TRowValues row;
    for (int c = 0; c < g->colCount(); ++c) row.push_back({c, g->cell(c, r)});
    rows.push_back(std::move(row));
  }
}

// A dimension without a technological base carries the board's default
// runout value in its record; without a base surface the table's position
// deviation of the row means nothing and stays empty.
constexpr int kTtrBaseCol = 2;
constexpr int kTtrBaseDevCol = 3;

void clearDeviationsWithoutBase(model::TGridValues& rows) {
  for (model::TRowValues& row : rows) {
    const auto cell = [&](int col) {
      return std::find_if(row.begin(), row.end(), [col](const model::TColValue& p) { return p.ColIndex == col; });
    };
    const auto base = cell(kTtrBaseCol), dev = cell(kTtrBaseDevCol);
    if (dev != row.end() && (base == row.end() || model::trimBlanks(base->CellText).empty())) dev->CellText.clear();
  }
}

// The transition of every record of the operation, in file order as the
// reader takes them.
std::vector<std::int32_t> recordSteps(const std::string& file, std::int32_t nop) {
  std::vector<std::int32_t> steps;
  for (const std::string& line : model::Get_StringList_From_File(file)) {
    cad::ExpCADRecord rec;
    if (model::trimBlanks(line).empty() || !cad::readExpCADRecord(line, rec).empty()) continue;
    if (model::parseInt32(model::trimBlanks(rec.value("NOP"))).value_or(model::NOT_SET_INT) != nop) continue;
    steps.push_back(cad::expCADint(rec, "SEQNO", 0));
  }
  return steps;
}

// The operation as the table writes it ("015"), or as the reader does when
// the table has no row of it yet.
std::string operationText(std::int32_t nop) {
  const model::ModelState& st = model::modelState();
  if (const model::GridModel* g = st.TTR_Grid_TTR ? st.TTR_Grid_TTR : st.TABLE_GRIDS[model::GRID_TTR])
    for (int r = 1; r < g->rowCount(); ++r) {
      const std::string op = model::trimBlanks(model::Get_OPER_only(model::trimBlanks(g->cell(1, r))));
      if (!op.empty() && !model::IsGridRowCommented(*g, r) && model::Get_Signed_NOP_From_OperStr(op) == nop) return op;
    }
  return cad::expCADoperText(nop);
}

// Each row keeps its step within the operation ("015.2"): the step is the
// record's transition, which the setups of the operation select by.
void setSteps(model::TGridValues& rows, const std::vector<std::int32_t>& steps, std::int32_t nop) {
  if (steps.size() != rows.size()) return;
  const std::string op = operationText(nop);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].empty() && rows[i].back().ColIndex == 1 && steps[i] > 0)
      rows[i].back().CellText = op + "." + std::to_string(steps[i]);
}

// An operation frame: its operation's rows of the technology table replaced.
bool saveOperationFrame(const SwapFiles& f, std::int32_t nop) {
  model::TGridValues rows;
  cad::Load_Oper_Dims_From_expCAD_To_GridValues(rows, f.dim, nop, cad::TTR_Column_List(), true);
  if (rows.empty()) {
    os::ShowMessage_and_LOG(MSG_NO_IMPORT_TTR_DATA);
    return false;
  }
  // A value the frame never had is written as the not-set marker; in the
  // table it is an empty cell, as the drawing's reader makes it.
  for (model::TRowValues& row : rows)
    for (model::TColValue& p : row)
      if (p.ColIndex >= 0 && p.CellText.find(kNotSetText) != std::string::npos) p.CellText.clear();
  clearDeviationsWithoutBase(rows);
  setSteps(rows, recordSteps(f.dim, nop), nop);
  model::Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  keepCommentedOperRows(nop, rows);
  model::Delete_Oper_Rows_in_GTTR(nop);
  model::Insert_Oper_Rows_in_GTTR(nop, rows);
  model::Clear_GridValues(rows);
  return true;
}

}  // namespace

bool TKtmWindow::actSaveCurrentOperExecute() {
  if (m_operIndex == 0) os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_SAVE_DETAIL, os::DEFAULT_PopUpSeconds);
  TvnvxSurfs_and_DimsOperFrame* frame = KTM_CurrentFrame;
  if (!frame) return false;
  const SwapFiles f = swapFiles();
  prepareSwapFiles(f);
  if (!frame->SaveToFiles(f.ctr, f.dim, f.opr)) {
    os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_SAVE_DETAIL, os::DEFAULT_PopUpSeconds);
    return false;
  }
  if (!frame->IsDrawingFrame() && KTM_Model) {
    const std::vector<std::string> others = otherSetupLines(*KTM_Model, *frame);
    if (!others.empty() && !appendLines(f.dim, others)) {
      os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_SAVE_DETAIL, os::DEFAULT_PopUpSeconds);
      return false;
    }
  }
  const bool changed = frame->IsDrawingFrame() ? saveDrawingFrame(f) : saveOperationFrame(f, frame->OperNum);
  // A table changed behind the user's back must not be lost to a close
  // without the question whether to save the project.
  if (changed) model::SetProjectModified();
  return changed;
}

void TKtmWindow::ac_LoadOpenSCADExecute() {
  if (KTM_Model && KTM_CurrentFrame) KTM_Model->ExportFrameToOpenSCAD(KTM_CurrentFrame);
}

bool TKtmWindow::ac_LoadCADExecute(int index) {
  if (runs::runsState().LAST_Kernod_Calc_Number == OUTLINE_CALC_NUMBER) {
    os::ShowMessage_and_LOG(MSG_CAD_IN_OUTLINE_MODE);
    return false;
  }
  if (cad::Start_CAD_Exchange(1, index) != 0) {
    os::ShowErrCodeMsg_and_LOG(MSG_CAD_EXCHANGE_REFUSED, true);
    return false;
  }
  showCADExchangeWindow();
  return true;
}

}  // namespace vz::board
