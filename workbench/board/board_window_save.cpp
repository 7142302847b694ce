// The board window's way back into the project's tables: the frame shown is
// written into the board's swap files and read from there by the same
// readers that take dimension records from the CAD side, so that an edit on
// the board reaches the tables in the form every other import gives them.
// Also the window's export commands: OpenSCAD and the CAD exchange.

#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/table_rows.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/cad/record_nominals.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/part_records.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/result_documents.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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

// The technology table's technological base and its position deviation.
constexpr int kTtrBaseCol = 2;
constexpr int kTtrBaseDevCol = 3;

bool carriedByContour(int col) { return col != kSurfGroupCol && col != kSurfRoughCol && col < kSurfFirstExtraCol; }

// The surfaces table's rows that hold a surface, in table order (commented
// rows are kept apart).
std::vector<std::vector<std::string>> surfaceRows(const model::GridModel& g) {
  std::vector<std::vector<std::string>> rows;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r)
    if (!model::trimBlanks(g.cell(1, r)).empty() && !model::IsGridRowCommented(g, r)) rows.push_back(g.rowCells(r));
  return rows;
}

// Two cell texts that mean the same: numbers compared as the board's
// single-precision values, other texts trimmed.
bool sameMeaning(const std::string& a, const std::string& b) {
  const std::string ta = model::trimBlanks(a), tb = model::trimBlanks(b);
  if (ta == tb) return true;
  const auto x = model::parseReal(ta), y = model::parseReal(tb);
  return x && y && static_cast<float>(*x) == static_cast<float>(*y);
}

constexpr int kSurfTypeCol = 2, kSurfDirCol = 3, kSurfX1Col = 6;

// The surface as the table had it: its type, direction and end points (in
// either order: the board may draw a surface from its other end).
bool sameSurface(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() < kSurfFirstExtraCol || b.size() < kSurfFirstExtraCol) return false;
  for (int c : {kSurfTypeCol, kSurfDirCol})
    if (!sameMeaning(a[c], b[c])) return false;
  const auto samePoints = [&](int i, int j) {
    return sameMeaning(a[kSurfX1Col + i], b[kSurfX1Col + j]) &&
           sameMeaning(a[kSurfX1Col + i + 1], b[kSurfX1Col + j + 1]);
  };
  return (samePoints(0, 0) && samePoints(2, 2)) || (samePoints(0, 2) && samePoints(2, 0));
}

// A rebuilt surface keeps what the user gave it in the table (its
// roughness above all): the board knows only the contour's values. A
// surface the board did not change keeps its row as the table had it, in
// the table's order, so that a save without an edit changes nothing; a
// surface new on the board follows them.
void restoreSurfaceRows(model::GridModel& g, const std::vector<std::vector<std::string>>& before,
                        const TvnvxSurfs_and_DimsOperFrame* frame) {
  std::vector<std::vector<std::string>> now;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r)
    if (!model::trimBlanks(g.cell(1, r)).empty()) now.push_back(g.rowCells(r));
  // Whether the user left the surface of that number as the frame was built
  // with it; whether the frame was built with it at all.
  const auto unchanged = [&](const std::string& number) {
    if (!frame) return false;
    const auto id = model::parseInt32(model::trimBlanks(number));
    if (!id) return false;
    const auto it = frame->BuiltSurfaces.find(*id);
    return it != frame->BuiltSurfaces.end() && SurfaceStatesOf(*frame)[*id] == it->second;
  };
  const auto built = [&](const std::string& number) {
    const auto id = model::parseInt32(model::trimBlanks(number));
    return frame && id && frame->BuiltSurfaces.count(*id) > 0;
  };
  std::vector<bool> used(now.size(), false);
  std::vector<std::vector<std::string>> rows;
  for (const auto& old : before) {
    bool found = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (used[i] || model::trimBlanks(now[i][1]) != model::trimBlanks(old[1])) continue;
      used[i] = true;
      found = true;
      std::vector<std::string> row = now[i];
      if (sameSurface(old, row) || unchanged(old[1])) {
        row = old;
      } else {
        for (std::size_t c = 0; c < row.size() && c < old.size(); ++c)
          if (!carriedByContour(static_cast<int>(c)) || c == 0) row[c] = old[c];
      }
      rows.push_back(std::move(row));
      break;
    }
    // A surface of the table the frame was never built with (one outside
    // the part's outline) is the table's: it stays where it stood. One the
    // frame had and the user took off the board goes.
    if (!found && !built(old[1])) rows.push_back(old);
  }
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!used[i]) rows.push_back(now[i]);
  if (rows.empty()) return;
  g.setRowCount(g.fixedRows() + static_cast<int>(rows.size()));
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < g.colCount(); ++c)
      g.setCell(c, g.fixedRows() + static_cast<int>(r),
                c < static_cast<int>(rows[r].size()) ? rows[r][static_cast<std::size_t>(c)] : std::string());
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

// ---- what a save takes from the board ----------------------------------------
//
// The board was built from the kernel's records, which carry the kernel's
// forms of the values (its own surface pair of a diameter, its tolerance
// letters instead of the grade, no technological bases, the positions it
// computed). A save writes each dimension back in that form; a cell the
// user did not change on the board keeps the table's own text, so that what
// the calculation reads stays as it was, and an edit changes only the cells
// of the values edited.

// A dimension of the frames written, with its record line as written now.
struct WrittenDim {
  std::string line;
  TvnvxEntDim* dim = nullptr;
};

// The frames a save of the frame wrote into the tables: the drawing's, or
// every frame of the operation.
std::vector<TvnvxSurfs_and_DimsOperFrame*> framesSaved(const TvnvxSurfs_and_DimsOperFramesKTM* board,
                                                       TvnvxSurfs_and_DimsOperFrame& frame) {
  std::vector<TvnvxSurfs_and_DimsOperFrame*> frames = {&frame};
  if (board && !frame.IsDrawingFrame())
    for (int i = 0; i < board->FrameCount(); ++i)
      if (TvnvxSurfs_and_DimsOperFrame* f = board->ModelFrame(i); f && f != &frame && f->OperNum == frame.OperNum)
        frames.push_back(f);
  return frames;
}

std::vector<WrittenDim> writtenDims(const TvnvxSurfs_and_DimsOperFramesKTM* board,
                                    TvnvxSurfs_and_DimsOperFrame& frame) {
  std::vector<WrittenDim> dims;
  for (TvnvxSurfs_and_DimsOperFrame* f : framesSaved(board, frame)) {
    f->MakeDIMLines();  // the runout values its dimensions write come from the list this rebuilds
    for (const auto& e : f->Entities)
      if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
        auto& d = static_cast<TvnvxEntDim&>(*e);
        dims.push_back({model::trimBlanks(d.Make_ONE_dim_Fld_Key_string()), &d});
      }
  }
  return dims;
}

// The dimension of each record line the reader takes from the file, in file
// order (none for a line no dimension wrote).
std::vector<TvnvxEntDim*> dimsOfLines(const std::string& file, bool drawing, std::int32_t nop,
                                      std::vector<WrittenDim> written) {
  std::vector<TvnvxEntDim*> dims;
  for (const std::string& raw : model::Get_DimRecordLines_From_File(file)) {
    const std::string line = model::trimBlanks(raw);
    cad::ExpCADRecord rec;
    if (line.empty() || !cad::readExpCADRecord(line, rec).empty()) continue;
    const std::int32_t op = model::parseInt32(model::trimBlanks(rec.value("NOP"))).value_or(model::NOT_SET_INT);
    if (drawing ? op != DRAWING_OPER_NUM || cad::expCADint(rec, "DTYPE", 0) == 77 : op != nop) continue;
    TvnvxEntDim* dim = nullptr;
    for (WrittenDim& w : written)
      if (w.dim && w.line == line) {
        dim = w.dim;
        w.dim = nullptr;
        break;
      }
    dims.push_back(dim);
  }
  return dims;
}

// The record keys whose values a table column shows.
std::vector<std::string> keysOfColumn(bool drawing, int col) {
  if (drawing) {
    if (col == 2) return {"KR", "DTYPE"};
    if (col == 3) return {"NOM", "DTYPE", "ZNAK"};
    return {model::Get_FLD_Name_Via_TKR_Index(col)};
  }
  switch (col) {
    case 0:
      return {"DNAME"};
    case 1:
      return {"SEQNO", "NOP"};
    case 5:
      return {"KR", "DTYPE"};
    case 6:
      return {"NOM", "DTYPE"};
    default:
      return {model::Get_FLD_Name_Via_TTR_Index_NORARZ(col)};
  }
}

// The keys whose values the user changed on the board since it was built;
// every key for a dimension made on the board.
std::set<std::string> editedKeys(const TvnvxEntDim& d, const std::string& now) {
  cad::ExpCADRecord was, is;
  std::set<std::string> keys;
  if (d.BuiltRecord.empty() || !cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), was).empty() ||
      !cad::readExpCADRecord(now, is).empty())
    return {"*"};
  for (const auto* rec : {&was, &is})
    for (const auto& [key, value] : rec->pairs)
      if (model::trimBlanks(was.value(key)) != model::trimBlanks(is.value(key))) keys.insert(key);
  return keys;
}

// The keys a dimension made on the board gives the table: every value it
// was made with or given since (its surfaces, kind, size, tolerance,
// allowance, step), and its placement on the board or its names outside
// only where the user changed them after its making: where the board first
// drew a new dimension (its offset, its label) is nobody's value.
std::set<std::string> madeKeys(const TvnvxEntDim& d, const std::string& now) {
  static const std::set<std::string> placement = {"METRIX",    "DIMTEXTX",  "DIMTEXTY", "TMARTEXTX",   "TMARTEXTY",
                                                  "DWGNAME",   "CAD-ID",    "IDTTRRAW", "GARANTGAUSS", "GARANTMINMAX"};
  cad::ExpCADRecord made, is;
  if (!cad::readExpCADRecord(model::trimBlanks(d.MadeRecord), made).empty() || !cad::readExpCADRecord(now, is).empty())
    return {"*"};
  std::set<std::string> keys;
  for (const auto& [key, value] : is.pairs)
    if (!placement.count(key) || model::trimBlanks(made.value(key)) != model::trimBlanks(value)) keys.insert(key);
  return keys;
}

bool columnEdited(const std::set<std::string>& edited, bool drawing, int col) {
  if (edited.count("*")) return true;
  for (const std::string& k : keysOfColumn(drawing, col))
    if (edited.count(k)) return true;
  return false;
}

// Positions the board keeps as single-precision values: written as the
// table prints them, to two decimals like the board's other positions
// ("144.3", not "144.300003051758").
bool positionColumn(bool drawing, int col) {
  return drawing ? col == 6 || col == 9 || col == 10 : col == 11 || (col >= 14 && col <= 18);
}

std::string positionText(const std::string& text) {
  const auto v = model::parseReal(model::trimBlanks(text));
  return v ? model::FloatToStrVOR(*v, "#.##") : text;
}

model::TColValue* pairOf(model::TRowValues& row, int col) {
  for (model::TColValue& p : row)
    if (p.ColIndex == col) return &p;
  return nullptr;
}

constexpr int kTkrKrCol = 2;
constexpr int kTtrKrCol = 5;

// The step of an operation text ("015.3" -> 3); none without one.
std::optional<std::int32_t> stepOf(const std::string& text) {
  const std::string t = model::trimBlanks(text);
  const std::size_t dot = t.find('.');
  if (dot == std::string::npos) return std::nullopt;
  return model::parseInt32(t.substr(dot + 1));
}

constexpr int kTkrNomCol = 3;
constexpr int kTkrUpCol = 4;   ///< upper deviation
constexpr int kTkrLowCol = 5;  ///< lower deviation

// A nominal split into its letters, its number and what follows it (the
// fit) where the kernel parts it, in the project's grade system: "D30h7" ->
// "D", "30", "h7"; an exponent is the number's ("1.2E+02" has no fit).
model::TKernelNominalParts nominalParts(const std::string& text) {
  const int system = model::KernelGradeSystem(
      model::Get_Option_Record(model::OPT_SECTION_OPTIONS, "ISO_OCT", model::modelState().vnvxOPTIONS).Value);
  return model::Kernel_Nominal_Parts(text, system);
}

// A drawing nominal changed on the board while its deviations were not: a
// fit the table gives with it ("D30h7") stays with the new number ("D31h7").
std::string nominalKeepingFit(const std::string& table, const std::string& board) {
  const model::TKernelNominalParts was = nominalParts(table), is = nominalParts(board);
  if (was.fit.empty() || is.number.empty() || !is.fit.empty()) return board;
  return (was.letters.empty() ? is.letters : was.letters) + is.number + was.fit;
}

// Whether the table row is the one the dimension's record was made from:
// the row the record's number names may be another's once rows have come
// in or gone since the calculation. Its end surface and its step are the
// record's (the kernel writes the start of a diameter its own way, and its
// values may be computed ones).
bool builtFromRow(const TvnvxEntDim& d, const model::GridModel& g, int r, bool drawing) {
  cad::ExpCADRecord built;
  if (!cad::readExpCADRecord(model::trimBlanks(d.BuiltRecord), built).empty()) return false;
  std::int32_t kr = cad::expCADint(built, "KR", model::NOT_SET_INT);
  const std::int32_t type = cad::expCADint(built, "DTYPE", 0);
  kr = cad::KR_Of_Exchanged_Record(kr, type);
  if (model::parseInt32(model::trimBlanks(g.cell(drawing ? kTkrKrCol : kTtrKrCol, r))) != kr) return false;
  if (drawing) return true;
  const auto step = stepOf(g.cell(1, r));
  return !step || *step == cad::expCADint(built, "SEQNO", model::NOT_SET_INT);
}

// The rows read from the file, each merged with the table row of its
// dimension: the table's text wherever the user changed nothing, the
// board's where he did. `frameRows` are the table rows of the frame (the
// drawing's, or the operation's), `oldRow` gives the table row of a
// dimension's number. Rows that have a table row keep the table's order;
// rows new on the board follow them. The columns of each row (in the new
// order) that hold the table's text.
std::vector<std::vector<int>> mergeWithTable(model::TGridValues& rows, const std::vector<TvnvxEntDim*>& dims,
                                             const model::GridModel& g, bool drawing, const std::vector<int>& frameRows,
                                             const std::function<int(std::int32_t)>& oldRow,
                                             const std::function<int(std::int32_t)>& templateRow = {},
                                             std::vector<int>* placesOut = nullptr) {
  std::vector<int> order(rows.size(), g.rowCount());
  std::vector<std::vector<int>> kept(rows.size());
  std::set<int> used;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    model::TRowValues& row = rows[i];
    const TvnvxEntDim* d = i < dims.size() ? dims[i] : nullptr;
    std::set<std::string> edited = {"*"};
    int r = 0;
    if (d && d->SourceRow > 0) {
      edited = editedKeys(*d, model::trimBlanks(d->Make_ONE_dim_Fld_Key_string()));
      r = oldRow(d->SourceRow);
    }
    if (r > 0 && (used.count(r) || !builtFromRow(*d, g, r, drawing))) r = 0;
    if (r == 0 && d && d->SourceRow > 0) {
      // The row its number names is another's: the one row of the frame
      // that the record fits, when there is only one.
      int fits = 0, count = 0;
      for (int c : frameRows)
        if (!used.count(c) && builtFromRow(*d, g, c, drawing)) fits = c, ++count;
      if (count == 1) r = fits;
    }
    const bool own = r > 0;
    if (!own && d && d->SourceRow > 0 && templateRow && edited.count("NOP")) {
      // A copy of another operation's dimension: what the board does not
      // carry comes from the row it was copied from.
      const int t = templateRow(d->SourceRow);
      if (t > 0 && builtFromRow(*d, g, t, drawing)) r = t;
    }
    if (r <= 0) edited = {"*"};
    else if (own) used.insert(r), order[i] = r;
    const std::string oldBase = r > 0 ? model::trimBlanks(g.cell(kTtrBaseCol, r)) : std::string();
    const model::TColValue* base = drawing ? nullptr : pairOf(row, kTtrBaseCol);
    const bool boardBase = base && !model::trimBlanks(base->CellText).empty();
    bool fitDeviationsStale = false;
    for (model::TColValue& p : row) {
      if (p.ColIndex < 0 || (p.ColIndex == 0 && drawing)) continue;
      if (r > 0 && !columnEdited(edited, drawing, p.ColIndex)) {
        // A technological base the kernel's records do not carry is the
        // table's; one the board shows for a row without a base is taken.
        const bool baseCol = !drawing && (p.ColIndex == kTtrBaseCol || p.ColIndex == kTtrBaseDevCol);
        const std::string old = g.cell(p.ColIndex, r);
        if (baseCol && boardBase && oldBase.empty()) continue;
        if (p.ColIndex == 1 && model::trimBlanks(old).empty()) continue;  // the row continued the operation above
        p.CellText = old;
        kept[i].push_back(p.ColIndex);
      } else if (drawing && p.ColIndex == kTkrNomCol && r > 0 && !edited.count("*") && !edited.count("BO") &&
                 !edited.count("HO")) {
        const std::string table = g.cell(kTkrNomCol, r);
        p.CellText = nominalKeepingFit(table, p.CellText);
        // The deviations the table wrote beside a fit belong to the old
        // number and the old fit (h7 at 30 is 0/-0.021, at 31 0/-0.025, h6
        // at 30 0/-0.013); the kernel takes a fit's deviations from the fit,
        // so the cells are left empty rather than show another size's or
        // another fit's values.
        const model::TKernelNominalParts now = nominalParts(p.CellText), was = nominalParts(table);
        const bool sameNumber = now.value && was.value ? *now.value == *was.value : now.number == was.number;
        fitDeviationsStale = !now.fit.empty() && (!sameNumber || now.fit != was.fit);
      } else if (positionColumn(drawing, p.ColIndex)) {
        p.CellText = positionText(p.CellText);
      }
    }
    if (fitDeviationsStale) {
      for (model::TColValue& p : row)
        if (p.ColIndex == kTkrUpCol || p.ColIndex == kTkrLowCol) p.CellText.clear();
      std::erase_if(kept[i], [](int c) { return c == kTkrUpCol || c == kTkrLowCol; });
    }
  }
  std::vector<std::size_t> idx(rows.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
  model::TGridValues sorted;
  std::vector<std::vector<int>> keptSorted;
  for (std::size_t i : idx) sorted.push_back(std::move(rows[i])), keptSorted.push_back(std::move(kept[i]));
  rows = std::move(sorted);
  if (placesOut) {
    placesOut->clear();
    for (std::size_t i : idx) placesOut->push_back(order[i]);
  }
  return keptSorted;
}

// The drawing table's rows of dimensions (those not commented out): the
// n-th drawing dimension of the project is the n-th of them.
std::vector<int> drawingRows(const model::GridModel& g) {
  std::vector<int> rows;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r)
    if (!rowEmpty(g, r) && !model::IsGridRowCommented(g, r)) rows.push_back(r);
  return rows;
}

// The drawing frame: the surfaces table from the contour's drawing block,
// the drawing table from the drawing dimensions.
bool readBuilt(const std::string& line, cad::ExpCADRecord& rec);

bool saveDrawingFrame(const SwapFiles& f, const TvnvxSurfs_and_DimsOperFrame* frame,
                      const std::vector<TvnvxEntDim*>& dims) {
  bool changed = false;
  float maxX = 0, maxY = 0;
  std::int32_t count = 0;
  if (model::Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(f.ctr, maxX, maxY, count)) {
    model::GridModel* surfs = model::modelState().TABLE_GRIDS[model::GRID_SURF];
    std::vector<std::vector<std::string>> before, commented;
    if (surfs) before = surfaceRows(*surfs), commented = commentedRows(*surfs);
    model::Load_CTR_SurfLines_To_GSURF(count);
    if (surfs) {
      restoreSurfaceRows(*surfs, before, frame);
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
  // The reader ends its rows with one empty row, which no line wrote.
  std::vector<std::vector<int>> kept;
  if (dims.size() + 1 == rows.size()) {
    const std::vector<int> frameRows = drawingRows(*drawing);
    std::vector<int> places;
    kept = mergeWithTable(
        rows, dims, *drawing, true, frameRows,
        [&](std::int32_t n) {
          return n >= 1 && n <= static_cast<std::int32_t>(frameRows.size()) ? frameRows[static_cast<std::size_t>(n - 1)]
                                                                            : 0;
        },
        {}, &places);
    // The reader's closing empty row stays last.
    if (!rows.empty() && rows.size() == places.size()) {
      // A drawing row the frame was never built with (a dimension the kernel
      // gives no record of, "@" and the like) is the table's: it stays where
      // it stood. One the frame had and the user took off the board goes.
      const std::set<int> used(places.begin(), places.end());
      std::vector<std::tuple<int, model::TRowValues, std::vector<int>>> all;
      for (std::size_t i = 0; i < rows.size(); ++i) all.emplace_back(places[i], rows[i], kept[i]);
      for (int r : frameRows) {
        if (used.count(r)) continue;
        bool shown = false;
        for (const std::string& line : frame ? frame->BuiltRecords : std::vector<std::string>{}) {
          cad::ExpCADRecord rec;
          if (!readBuilt(line, rec)) continue;
          const std::int32_t nr = cad::expCADint(rec, "NR", model::NOT_SET_INT), kr = cad::expCADint(rec, "KR", 0);
          const auto tnr = model::parseInt32(model::trimBlanks(drawing->cell(1, r)));
          if (model::parseInt32(model::trimBlanks(drawing->cell(kTkrKrCol, r))) == kr && (nr == kr || (tnr && *tnr == nr)))
            shown = true;
        }
        if (shown) continue;
        model::TRowValues cells;
        std::vector<int> cols;
        for (int c = 1; c < drawing->colCount(); ++c) cells.push_back({c, drawing->cell(c, r)}), cols.push_back(c);
        all.emplace_back(r, std::move(cells), std::move(cols));
      }
      std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
      rows.clear();
      kept.clear();
      for (auto& [place, cells, cols] : all) rows.push_back(std::move(cells)), kept.push_back(std::move(cols));
    }
  }
  const auto commented = commentedRows(*drawing);
  model::Load_GridValues_To_Grid(*drawing, rows, model::NOT_FOUND);
  // The load leaves a cell of the value 0 empty; a cell kept from the table
  // keeps its text ("0" upper deviation) as the table had it.
  for (std::size_t e = 0; e < kept.size() && e < rows.size(); ++e)
    for (int col : kept[e])
      if (const model::TColValue* p = pairOf(rows[e], col)) drawing->setCell(col, static_cast<int>(e) + 1, p->CellText);
  // A deviation of 0 the board gives is written as the table writes one
  // ("0"), not left as an empty cell.
  for (std::size_t e = 0; e < rows.size(); ++e)
    for (int col : {4, 5}) {
      const model::TColValue* p = pairOf(rows[e], col);
      const bool keptCell = e < kept.size() && std::find(kept[e].begin(), kept[e].end(), col) != kept[e].end();
      if (p && !keptCell && model::parseReal(model::trimBlanks(p->CellText)) == 0.0 &&
          static_cast<int>(e) + 1 < drawing->rowCount())
        drawing->setCell(col, static_cast<int>(e) + 1, "0");
    }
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

model::GridModel* technologyGrid() {
  const model::ModelState& st = model::modelState();
  return st.TTR_Grid_TTR ? st.TTR_Grid_TTR : st.TABLE_GRIDS[model::GRID_TTR];
}

// The operation's rows the user has commented out go with its other rows but
// are in no file of the board: they follow the rows from the frame.
void keepCommentedOperRows(std::int32_t nop, model::TGridValues& rows) {
  const model::GridModel* g = technologyGrid();
  if (!g) return;
  const model::ModelState& st = model::modelState();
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
void clearDeviationsWithoutBase(model::TGridValues& rows) {
  for (model::TRowValues& row : rows) {
    const model::TColValue* base = pairOf(row, kTtrBaseCol);
    model::TColValue* dev = pairOf(row, kTtrBaseDevCol);
    if (dev && (!base || model::trimBlanks(base->CellText).empty())) dev->CellText.clear();
  }
}

// The transition of every record of the operation, in file order as the
// reader takes them.
std::vector<std::int32_t> recordSteps(const std::string& file, std::int32_t nop) {
  std::vector<std::int32_t> steps;
  for (const std::string& line : model::Get_DimRecordLines_From_File(file)) {
    cad::ExpCADRecord rec;
    if (model::trimBlanks(line).empty() || !cad::readExpCADRecord(line, rec).empty()) continue;
    if (model::parseInt32(model::trimBlanks(rec.value("NOP"))).value_or(model::NOT_SET_INT) != nop) continue;
    steps.push_back(cad::expCADint(rec, "SEQNO", 0));
  }
  return steps;
}

// The operation as the table writes it ("015"); for an operation the table
// has no row of yet, its number padded with zeros like the table's other
// operations.
std::string operationText(std::int32_t nop) {
  std::size_t width = 0;
  if (const model::GridModel* g = technologyGrid())
    for (int r = 1; r < g->rowCount(); ++r) {
      const std::string op = model::trimBlanks(model::Get_OPER_only(model::trimBlanks(g->cell(1, r))));
      if (op.empty() || model::IsGridRowCommented(*g, r)) continue;
      if (model::Get_Signed_NOP_From_OperStr(op) == nop) return op;
      const std::size_t b = op.find_first_of("0123456789");
      if (b != std::string::npos) width = std::max(width, op.find_first_not_of("0123456789", b) == std::string::npos
                                                              ? op.size() - b
                                                              : op.find_first_not_of("0123456789", b) - b);
    }
  std::string text = cad::expCADoperText(nop);
  const std::size_t digits = text.find_first_not_of("0123456789");
  const std::size_t have = digits == std::string::npos ? text.size() : digits;
  if (have < width) text.insert(0, width - have, '0');
  return text;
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

bool rowBlank(const model::GridModel& g, int r) {
  for (int c = 0; c < g.colCount(); ++c)
    if (!model::trimBlanks(g.cell(c, r)).empty()) return false;
  return true;
}

// The insertion of an operation's rows leaves an empty row after them,
// which the project's writer would keep as a row of its own: it goes.
void dropBlankRowAfterOperation(std::int32_t nop) {
  model::GridModel* g = technologyGrid();
  if (!g) return;
  int r = g->fixedRows();
  while (r < g->rowCount() &&
         !(model::Get_Signed_NOP_From_OperStr(model::Get_OPER_only(model::trimBlanks(g->cell(1, r)))) == nop &&
           !model::trimBlanks(g->cell(1, r)).empty()))
    ++r;
  while (r < g->rowCount() && !rowBlank(*g, r)) ++r;
  if (r < g->rowCount() && g->rowCount() > g->fixedRows() + 1) g->deleteRow(r);
}

// ---- an operation frame's rows --------------------------------------------------
//
// The table rows of the operation and the frame's records are paired by what
// they describe (the end surface, the start surface, the step), never by the
// records' row numbers: those are from the calculation that built the board
// and name other rows once a row has come in or gone since.

constexpr int kTtrNrCol = 4, kTtrNomCol = 6, kTtrItCol = 9, kTtrNameCol = 12;
constexpr int kSurfNumberCol = 1;
constexpr int kAxisType = 4;

bool readBuilt(const std::string& line, cad::ExpCADRecord& rec) {
  return !line.empty() && cad::readExpCADRecord(model::trimBlanks(line), rec).empty();
}

bool recordFitsRow(const cad::ExpCADRecord& rec, const model::GridModel& g, int r) {
  return RecordFitsTechnologyRow(rec, g, r);
}

std::vector<int> allOperationRows(const model::GridModel& g, std::int32_t nop) { return OperationRowsOf(g, nop); }

// The row as the reader gives it, one text per column (a later pair of a
// column wins, as when the pairs are written into the table).
std::vector<std::string> cellsOf(const model::TRowValues& row, int cols) {
  std::vector<std::string> cells(static_cast<std::size_t>(cols));
  for (const model::TColValue& p : row)
    if (p.ColIndex >= 0 && p.ColIndex < cols) cells[static_cast<std::size_t>(p.ColIndex)] = p.CellText;
  return cells;
}

std::vector<std::string> tableCells(const model::GridModel& g, int r) {
  std::vector<std::string> cells(static_cast<std::size_t>(g.colCount()));
  for (int c = 0; c < g.colCount(); ++c) cells[static_cast<std::size_t>(c)] = g.cell(c, r);
  return cells;
}

// The part's axis: the surfaces table's surface of the axis type.
std::string axisSurface() {
  const model::GridModel* s = model::modelState().TABLE_GRIDS[model::GRID_SURF];
  if (!s) return {};
  for (int r = s->fixedRows(); r < s->rowCount(); ++r)
    if (!model::IsGridRowCommented(*s, r) && model::parseInt32(model::trimBlanks(s->cell(kSurfTypeCol, r))) == kAxisType)
      return model::trimBlanks(s->cell(kSurfNumberCol, r));
  return {};
}

bool isDiameterNominal(const std::string& nom) {
  const std::string t = model::trimBlanks(nom);
  return t.rfind("D", 0) == 0 || t.rfind("\xE2\x8C\x80", 0) == 0 || t.rfind("\xC3\x98", 0) == 0;
}

// The columns of a technology row that hold what the kernel computed or where
// it placed a dimension's marks: a record the table has no row for brings
// them only where the user gave them on the board.
bool computedColumn(int col) { return col == 10 || col == 11 || col == 12 || col == 13 || (col >= 14 && col <= 18); }

// A record the table has no row for, in the table's own forms: no comment
// mark for a name (the board's "***" caption of a new dimension), a diameter
// from the axis, a grade as its number (the kernel's tolerance letters are
// no grade), no computed value the user did not give.
void toTableForms(std::vector<std::string>& cells, const std::set<std::string>& edited) {
  for (int c : {0, kTtrNameCol})
    if (cells[static_cast<std::size_t>(c)].find('*') != std::string::npos ||
        model::trimBlanks(cells[static_cast<std::size_t>(c)]) == "?")
      cells[static_cast<std::size_t>(c)].clear();
  std::string& nr = cells[kTtrNrCol];
  if (model::trimBlanks(nr) == model::trimBlanks(cells[kTtrKrCol]) && isDiameterNominal(cells[kTtrNomCol]))
    if (const std::string axis = axisSurface(); !axis.empty()) nr = axis;
  std::string& it = cells[kTtrItCol];
  if (!model::parseInt32(model::trimBlanks(it))) it.clear();
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (computedColumn(c) && !columnEdited(edited, false, c)) cells[static_cast<std::size_t>(c)].clear();
    else if (positionColumn(false, c)) cells[static_cast<std::size_t>(c)] = positionText(cells[static_cast<std::size_t>(c)]);
  }
  if (model::trimBlanks(cells[kTtrBaseCol]).empty()) cells[kTtrBaseDevCol].clear();
}

// A matched row: the table's text wherever the user changed nothing on the
// board, the board's where he did.
std::vector<std::string> mergedCells(std::vector<std::string> board, const std::vector<std::string>& table,
                                     const std::set<std::string>& edited) {
  const std::string oldBase = model::trimBlanks(table[kTtrBaseCol]);
  const bool boardBase = !model::trimBlanks(board[kTtrBaseCol]).empty();
  for (int c = 0; c < static_cast<int>(board.size()) && c < static_cast<int>(table.size()); ++c) {
    auto& cell = board[static_cast<std::size_t>(c)];
    if (!columnEdited(edited, false, c)) {
      // A base the board shows for a row without one is taken.
      if ((c == kTtrBaseCol || c == kTtrBaseDevCol) && boardBase && oldBase.empty()) continue;
      cell = table[static_cast<std::size_t>(c)];
    } else if (positionColumn(false, c)) {
      cell = positionText(cell);
    }
  }
  // A name edited on the board never becomes a comment mark.
  if (columnEdited(edited, false, 0) && board[0].find('*') != std::string::npos) board[0] = table[0];
  if (model::trimBlanks(board[kTtrBaseCol]).empty()) board[kTtrBaseDevCol].clear();
  return board;
}

struct OperRow {
  int place = 0;  // the table row it stood in; 0 for a row new on the board
  std::int32_t step = 0;
  std::vector<std::string> cells;
  const TvnvxEntDim* made = nullptr;  // the dimension made on the board the row is new for
};

// The step a row gives, or that of the row above for a cell without one.
std::int32_t stepOfCells(const std::vector<std::string>& cells, std::int32_t above) {
  return stepOf(cells[1]).value_or(above);
}

// The frames of the operation and the records they were built with.
std::vector<std::string> builtRecordsOf(const TvnvxSurfs_and_DimsOperFramesKTM* board,
                                        const TvnvxSurfs_and_DimsOperFrame& frame) {
  std::vector<std::string> lines = frame.BuiltRecords;
  if (board)
    for (int i = 0; i < board->FrameCount(); ++i)
      if (const TvnvxSurfs_and_DimsOperFrame* f = board->ModelFrame(i); f && f != &frame && f->OperNum == frame.OperNum)
        lines.insert(lines.end(), f->BuiltRecords.begin(), f->BuiltRecords.end());
  return lines;
}

// The operation's rows after the save: each table row the frame holds a
// dimension of, merged with it; each table row the frame was not built with
// (a row the user added or changed in the table since), and each commented
// row, as it stands and where it stood; a dimension the table has no row of
// in the table's forms, among the rows of its step, when the user made or
// edited it on the board (a record of a row the user has since deleted from
// the table stays out); a row whose dimension the user took off the board
// goes.
std::vector<OperRow> operationRowsAfterSave(const model::TGridValues& rows, const std::vector<TvnvxEntDim*>& dims,
                                            const model::GridModel& g, std::int32_t nop,
                                            const std::vector<std::string>& builtRecords) {
  const std::vector<int> own = allOperationRows(g, nop);
  std::set<int> used;
  std::vector<OperRow> out;
  std::vector<OperRow> added;
  const int cols = g.colCount();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TvnvxEntDim* d = i < dims.size() ? dims[i] : nullptr;
    std::vector<std::string> board = cellsOf(rows[i], cols);
    cad::ExpCADRecord built;
    const bool fromTable = d && readBuilt(d->BuiltRecord, built);
    const bool made = d && !fromTable && !d->MadeRecord.empty();
    const std::set<std::string> edited =
        fromTable ? editedKeys(*d, model::trimBlanks(d->Make_ONE_dim_Fld_Key_string()))
        : made    ? madeKeys(*d, model::trimBlanks(d->Make_ONE_dim_Fld_Key_string()))
                  : std::set<std::string>{"*"};
    if (fromTable) {
      const std::int32_t builtNop =
          model::parseInt32(model::trimBlanks(built.value("NOP"))).value_or(model::NOT_SET_INT);
      if (builtNop == nop) {
        int match = 0;
        for (int r : own)
          if (!used.count(r) && !model::IsGridRowCommented(g, r) && recordFitsRow(built, g, r)) {
            match = r;
            break;
          }
        if (match > 0) {
          used.insert(match);
          OperRow row{match, 0, mergedCells(std::move(board), tableCells(g, match), edited)};
          out.push_back(std::move(row));
          continue;
        }
        // The table no longer has its row: deleted (or changed) by the user
        // after the calculation; it comes back only as the user's board edit.
        if (edited.empty()) continue;
      } else {
        // A copy of another operation's dimension: what the board does not
        // carry comes from the row it was copied from.
        const std::vector<int> from = allOperationRows(g, builtNop);
        const auto it = std::find_if(from.begin(), from.end(), [&](int r) {
          return !model::IsGridRowCommented(g, r) && recordFitsRow(built, g, r);
        });
        if (it != from.end()) {
          std::vector<std::string> cells = mergedCells(std::move(board), tableCells(g, *it), edited);
          cells[1] = cellsOf(rows[i], cols)[1];
          added.push_back({0, stepOfCells(cells, 0), std::move(cells)});
          continue;
        }
      }
    }
    toTableForms(board, edited);
    // A size left to the calculation keeps its kind in the kernel's form:
    // "D*" a diameter, "L*" a length (a bare "*" would say nothing of it).
    if (made && model::trimBlanks(board[kTtrNomCol]) == MADE_NOMINAL_LEFT_TO_KERNEL)
      board[kTtrNomCol] = model::Get_DimPrefix_Via_DimType(d->DimType, false) + MADE_NOMINAL_LEFT_TO_KERNEL;
    added.push_back({0, stepOfCells(board, 0), std::move(board), made ? d : nullptr});
  }
  for (int r : own) {
    if (used.count(r)) continue;
    if (!model::IsGridRowCommented(g, r)) {
      // Its dimension was on the board when it was built and is gone: the
      // user took it off.
      bool shown = false;
      for (const std::string& line : builtRecords) {
        cad::ExpCADRecord rec;
        if (readBuilt(line, rec) && recordFitsRow(rec, g, r)) shown = true;
      }
      if (shown) continue;
    }
    out.push_back({r, 0, tableCells(g, r)});
  }
  std::sort(out.begin(), out.end(), [](const OperRow& a, const OperRow& b) { return a.place < b.place; });
  std::int32_t above = 0;
  for (OperRow& row : out) above = row.step = stepOfCells(row.cells, above);
  // A row new on the board follows the last row of its step or an earlier one.
  for (OperRow& row : added) {
    auto at = out.end();
    if (row.step > 0)
      for (auto it = out.begin(); it != out.end(); ++it)
        if (it->step > row.step) {
          at = it;
          break;
        }
    out.insert(at, std::move(row));
  }
  // The first row carries the operation: a row that continued the one above
  // would otherwise join the operation before.
  if (!out.empty() && model::trimBlanks(out.front().cells[1]).empty())
    for (const auto& r : rows)
      for (const model::TColValue& p : r)
        if (p.ColIndex == 1 && !model::trimBlanks(p.CellText).empty()) out.front().cells[1] = p.CellText;
  return out;
}

constexpr int kTtrBoCol = 7, kTtrHoCol = 8, kTtrZminCol = 10;

// The direction the surfaces table gives a surface number; none when the
// table has no row of it.
std::optional<std::int32_t> tableDirection(const std::string& number) {
  const model::GridModel* g = model::modelState().TABLE_GRIDS[model::GRID_SURF];
  const auto id = model::parseInt32(number);
  const int r = g && id ? SurfaceRowOf(*g, *id) : 0;
  if (r <= 0) return std::nullopt;
  return model::parseInt32(model::trimBlanks(g->cell(kSurfDirCol, r)));
}

// The rows above `row` that the calculation reads as dimensions (not
// commented out, not blank, with an end surface), each with its operation
// number (a row without one continues the operation above).
struct ReadRow {
  int row;
  std::int32_t nop;
};
std::vector<ReadRow> dimensionRowsUpTo(const model::GridModel& g, int row) {
  std::vector<ReadRow> out;
  std::int32_t nop = 0;
  for (int r = g.fixedRows(); r <= row && r < g.rowCount(); ++r) {
    if (model::IsGridRowCommented(g, r) || rowBlank(g, r)) continue;
    const std::string op = model::trimBlanks(model::Get_OPER_only(model::trimBlanks(g.cell(1, r))));
    if (!op.empty()) nop = model::Get_Signed_NOP_From_OperStr(op);
    if (!model::trimBlanks(g.cell(kTtrKrCol, r)).empty()) out.push_back({r, nop});
  }
  return out;
}

// What stops a calculation at a table row, in words (none when nothing
// does), as the kernel's checks of a technology row go: both surfaces given,
// different from each other, known to the surfaces table and of one
// direction; a start surface obtained before (the first row's start, or the
// end of a row above) unless the row is of the first operation; the
// tolerance (a grade, or both deviations); and a surface machined again its
// minimal allowance ("обрабатывается повторно без припуска"). The size of a
// row made on the board is the kernel's to find.
std::vector<std::string> stopsForCalculation(const model::GridModel& g, int row) {
  const auto cell = [&](int c, int r) { return model::trimBlanks(g.cell(c, r)); };
  std::vector<std::string> stops;
  const std::string nr = cell(kTtrNrCol, row), kr = cell(kTtrKrCol, row);
  if (nr.empty() || kr.empty()) stops.push_back("не заданы поверхности размера");
  if (!nr.empty() && nr == kr) stops.push_back("начальная и конечная поверхности совпадают (" + nr + ")");
  std::optional<std::int32_t> dirNr, dirKr;
  if (!nr.empty() && !(dirNr = tableDirection(nr)))
    stops.push_back("поверхности " + nr + " нет в таблице поверхностей");
  if (!kr.empty() && kr != nr && !(dirKr = tableDirection(kr)))
    stops.push_back("поверхности " + kr + " нет в таблице поверхностей");
  if (dirNr && dirKr && *dirNr != *dirKr)
    stops.push_back("поверхности " + nr + " и " + kr + " лежат в разных направлениях (" + std::to_string(*dirNr) +
                    " и " + std::to_string(*dirKr) + ")");
  if (cell(kTtrItCol, row).empty() && (cell(kTtrBoCol, row).empty() || cell(kTtrHoCol, row).empty()))
    stops.push_back("не задан ни квалитет, ни оба отклонения");
  // The rows of the direction read before this one, as the calculation
  // orders them: a direction's first row starts its chain.
  std::vector<ReadRow> before;
  std::int32_t nop = 0;
  for (const ReadRow& r : dimensionRowsUpTo(g, row)) {
    if (r.row == row) {
      nop = r.nop;
      continue;
    }
    if (dirKr && tableDirection(cell(kTtrKrCol, r.row)) != dirKr) continue;
    before.push_back(r);
  }
  if (!nr.empty() && dirKr && !before.empty() && nop > before.front().nop) {
    bool obtained = cell(kTtrNrCol, before.front().row) == nr;
    for (const ReadRow& r : before) obtained = obtained || cell(kTtrKrCol, r.row) == nr;
    if (!obtained)
      stops.push_back("поверхность " + nr +
                      ", от которой идет размер, еще не получена: ни одна строка выше не "
                      "кончается на ней");
  }
  if (model::GetFloatFromStr(cell(kTtrZminCol, row), 0.0) <= 0.0 && !kr.empty()) {
    // Machined again: the end of an earlier row, or the start of the first.
    bool again = false, first = true;
    for (int r = g.fixedRows(); r < row; ++r) {
      if (model::IsGridRowCommented(g, r) || rowBlank(g, r)) continue;
      if (first && cell(kTtrNrCol, r) == kr) again = true;
      first = false;
      if (cell(kTtrKrCol, r) == kr) again = true;
    }
    if (again) stops.push_back("не задан минимальный припуск Zmin, а поверхность " + kr + " обрабатывается повторно");
  }
  return stops;
}

// The rows made on the board that a calculation cannot take yet are named
// at the save, with what each lacks, instead of the next calculation
// stopping at them.
void tellRowsLackingForCalculation(const std::vector<OperRow>& made) {
  const model::GridModel* g = technologyGrid();
  if (!g || made.empty()) return;
  std::set<int> taken;
  std::string text;
  for (const OperRow& m : made) {
    for (int r = g->fixedRows(); r < g->rowCount(); ++r) {
      if (taken.count(r)) continue;
      bool same = true;
      for (int c = 1; c < g->colCount() && c < static_cast<int>(m.cells.size()) && same; ++c)
        same = model::trimBlanks(g->cell(c, r)) == model::trimBlanks(m.cells[static_cast<std::size_t>(c)]);
      if (!same) continue;
      taken.insert(r);
      const std::vector<std::string> lacks = stopsForCalculation(*g, r);
      if (lacks.empty()) break;
      text += "\nстрока " + std::to_string(r) + " (" + model::trimBlanks(g->cell(1, r)) + ", поверхности " +
              model::trimBlanks(g->cell(kTtrNrCol, r)) + "–" + model::trimBlanks(g->cell(kTtrKrCol, r)) + "): ";
      for (std::size_t i = 0; i < lacks.size(); ++i) text += (i ? "; " : "") + lacks[i];
      text += ".";
      break;
    }
  }
  if (text.empty()) return;
  os::ShowWarningMsg(std::string(MSG_MADE_ROWS_LACK) + text + "\n" + MSG_MADE_ROWS_LACK_HINT);
}

// An operation frame: its operation's rows of the technology table replaced.
bool saveOperationFrame(const SwapFiles& f, const TvnvxSurfs_and_DimsOperFramesKTM* board,
                        const TvnvxSurfs_and_DimsOperFrame& frame, const std::vector<TvnvxEntDim*>& dims) {
  const std::int32_t nop = frame.OperNum;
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
  setSteps(rows, recordSteps(f.dim, nop), nop);
  model::Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  std::vector<OperRow> made;
  if (const model::GridModel* g = technologyGrid(); g && dims.size() == rows.size()) {
    const std::vector<OperRow> after = operationRowsAfterSave(rows, dims, *g, nop, builtRecordsOf(board, frame));
    for (const OperRow& row : after)
      if (row.made) made.push_back(row);
    model::TGridValues out;
    for (const OperRow& row : after) {
      model::TRowValues values;
      for (int c = 0; c < static_cast<int>(row.cells.size()); ++c)
        values.push_back({c, row.cells[static_cast<std::size_t>(c)]});
      out.push_back(std::move(values));
    }
    rows = std::move(out);
  } else {
    clearDeviationsWithoutBase(rows);
    keepCommentedOperRows(nop, rows);
  }
  model::Delete_Oper_Rows_in_GTTR(nop);
  if (!rows.empty()) {
    model::Insert_Oper_Rows_in_GTTR(nop, rows);
    dropBlankRowAfterOperation(nop);
  }
  model::Clear_GridValues(rows);
  tellRowsLackingForCalculation(made);
  return true;
}

// The cells of every table, to tell whether a save changed any of them.
std::vector<std::vector<std::string>> tablesCells() {
  const model::ModelState& st = model::modelState();
  std::vector<const model::GridModel*> grids(st.TABLE_GRIDS.begin(), st.TABLE_GRIDS.end());
  grids.push_back(st.TTR_Grid_TTR);
  std::vector<std::vector<std::string>> cells;
  for (const model::GridModel* g : grids) {
    if (!g) continue;
    for (int r = 0; r < g->rowCount(); ++r) cells.push_back(g->rowCells(r));
    cells.emplace_back();  // where one table ends
  }
  return cells;
}


// What the tables now hold is what the next save tells the user's board
// edits from, and the rows it may find taken off the board.
void rememberSavedRecords(const TvnvxSurfs_and_DimsOperFramesKTM* board, TvnvxSurfs_and_DimsOperFrame& frame) {
  for (TvnvxSurfs_and_DimsOperFrame* f : framesSaved(board, frame)) {
    f->BuiltRecords.clear();
    f->BuiltSurfaces = SurfaceStatesOf(*f);
    for (const auto& e : f->Entities)
      if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
        auto& d = static_cast<TvnvxEntDim&>(*e);
        if (d.BuiltRecord.empty()) d.BuiltRecord = d.Make_ONE_dim_Fld_Key_string();
        f->BuiltRecords.push_back(d.BuiltRecord);
      }
  }
}

// A dimension made on the board has no step yet: it takes the next step of
// its operation, within the transitions of the frame's setup, so that its
// row is the setup's like the others ("015.5").
void giveNewDimensionsSteps(const TvnvxSurfs_and_DimsOperFramesKTM* board, TvnvxSurfs_and_DimsOperFrame& frame) {
  std::int32_t last = 0;
  for (TvnvxSurfs_and_DimsOperFrame* f : framesSaved(board, frame))
    for (const auto& e : f->Entities)
      if (e->EntityClassRef == &TvnvxEntDim::ClassInfo)
        last = std::max(last, static_cast<const TvnvxEntDim&>(*e).SeqNo);
  std::int32_t from = 1, to = PEREHOD_TO_DEFAULT;
  if (frame.Setup) {
    from = std::max(from, frame.Setup->PerehodRange.From);
    to = std::max(from, frame.Setup->PerehodRange.To);
  }
  for (const auto& e : frame.Entities) {
    if (e->EntityClassRef != &TvnvxEntDim::ClassInfo) continue;
    auto& d = static_cast<TvnvxEntDim&>(*e);
    if (!d.BuiltRecord.empty() || d.SeqNo > 0 || d.DimType == model::DIM_TREATMENT) continue;
    d.SeqNo = last = std::clamp(last + 1, from, to);
  }
}

// The roughness typed in the surface editor goes into the surfaces table's
// row of its surface; a surface the table no longer has a row of (taken out
// there since the board was built) keeps its edit, and the user is told.
bool saveRoughnessEdits(TvnvxSurfs_and_DimsOperFrame& frame) {
  model::GridModel* g = model::modelState().TABLE_GRIDS[model::GRID_SURF];
  bool wrote = false;
  std::string missing;
  for (const auto& e : frame.Entities) {
    if (e->EntityClassRef != &TvnvxEntSurf::ClassInfo) continue;
    auto& surf = static_cast<TvnvxEntSurf&>(*e);
    if (!surf.RoughnessEdit) continue;
    const int r = g ? SurfaceRowOf(*g, surf.SurfID) : 0;
    if (r <= 0) {
      missing += (missing.empty() ? "" : ", ") + std::to_string(surf.SurfID);
      continue;
    }
    if (model::trimBlanks(g->cell(SURF_ROUGHNESS_COL, r)) != *surf.RoughnessEdit) {
      g->setCell(SURF_ROUGHNESS_COL, r, *surf.RoughnessEdit);
      wrote = true;
    }
    surf.RoughnessEdit.reset();
  }
  if (!missing.empty()) os::ShowWarningMsg(std::string(MSG_ROUGHNESS_NO_ROW) + missing + ".");
  return wrote;
}

// Why the frame gives the swap files nothing to hold (its contour, its
// dimension or its setup file would stay unwritten); none when it can be
// written. A board with only the drawing's frame and nothing on it is the
// empty board a project gets before anything built its board.
const char* frameNotSavable(const TvnvxSurfs_and_DimsOperFramesKTM* board, const TvnvxSurfs_and_DimsOperFrame* frame) {
  if (!board || !frame) return MSG_BOARD_EMPTY;
  if (frame->MakeCTRLines().empty())
    return board->FrameCount() <= 1 && frame->IsDrawingFrame() && frame->Entities.empty() ? MSG_BOARD_EMPTY
                                                                                          : MSG_FRAME_NO_SURFACES;
  if (frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).empty()) return MSG_FRAME_NO_DIMENSIONS;
  if (!frame->Setup || frame->Setup->Make_ONE_OperUstanov_Fld_Key_string().empty()) return MSG_FRAME_NO_SETUP;
  return nullptr;
}

}  // namespace

bool TKtmWindow::actSaveCurrentOperExecute() {
  TvnvxSurfs_and_DimsOperFrame* frame = KTM_CurrentFrame;
  // What the frame cannot give is said as it is, before any file is touched:
  // no write failure is to be suspected then.
  if (const char* why = frameNotSavable(KTM_Model.get(), frame)) {
    os::ShowWarningMsg(why);
    return false;
  }
  // The operations of a board built before a calculation replaced the
  // technology would come back into the new technology as rows of their own.
  if (const std::string stale = runs::boardTechnologyRefusal(); !stale.empty() && !frame->IsDrawingFrame()) {
    os::ShowWarningMsg(stale);
    return false;
  }
  if (m_operIndex == 0) os::ShowWarningMsg_PopUp(MSG_OPERS_PREVENT_SAVE_DETAIL, os::DEFAULT_PopUpSeconds);
  if (!frame->IsDrawingFrame()) giveNewDimensionsSteps(KTM_Model.get(), *frame);
  const SwapFiles f = swapFiles();
  prepareSwapFiles(f);
  const std::string notSaved = MSG_FRAME_NOT_SAVED + std::filesystem::path(f.ctr).parent_path().string();
  if (!frame->SaveToFiles(f.ctr, f.dim, f.opr)) {
    os::ShowWarningMsg_PopUp(notSaved, os::DEFAULT_PopUpSeconds);
    return false;
  }
  if (!frame->IsDrawingFrame() && KTM_Model) {
    const std::vector<std::string> others = otherSetupLines(*KTM_Model, *frame);
    if (!others.empty() && !appendLines(f.dim, others)) {
      os::ShowWarningMsg_PopUp(notSaved, os::DEFAULT_PopUpSeconds);
      return false;
    }
  }
  const std::vector<TvnvxEntDim*> dims =
      dimsOfLines(f.dim, frame->IsDrawingFrame(), frame->OperNum, writtenDims(KTM_Model.get(), *frame));
  const std::vector<std::vector<std::string>> before = tablesCells();
  const bool saved =
      frame->IsDrawingFrame() ? saveDrawingFrame(f, frame, dims) : saveOperationFrame(f, KTM_Model.get(), *frame, dims);
  const bool roughness = saveRoughnessEdits(*frame);
  const bool changed = saved || roughness;
  // A table changed behind the user's back must not be lost to a close
  // without the question whether to save the project; a save that left
  // every cell as it was changed nothing to ask about.
  if (changed && tablesCells() != before) model::SetProjectModified();
  // The tables now hold what the board shows: the next save tells the
  // user's changes from this state (an edit taken back is one too).
  if (saved) {
    for (TvnvxEntDim* d : dims)
      if (d) d->BuiltRecord = d->Make_ONE_dim_Fld_Key_string();
    rememberSavedRecords(KTM_Model.get(), *frame);
  }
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
