#include "workbench/model/project_tables.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/save_failure.h"
#include "workbench/model/template_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/os/system_error_text.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

std::size_t utf8Chars(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string leftPadChars(std::string_view s, std::size_t n) {
  const std::size_t len = utf8Chars(s);
  return len >= n ? std::string(s) : std::string(n - len, ' ') + std::string(s);
}

std::string joinFields(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ", ";
    out += fields[i];
  }
  return out;
}

std::string removeStars(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != '*') r += c;
  return r;
}

/// A comma value as every loader of a comma section prepares it.
std::string prepareCommaValue(std::string_view value) { return CP_read_From_Ini(" " + Expand_QUOTA_QUOTA(value)); }

/// The frame of a loader: the section's lines in their order, the i-th one
/// (from 1) loaded into grid row i by `loadRow(i, line)`. False, nothing
/// touched, for a section the check arrays cannot hold.
template <typename LoadRow>
bool loadSection(GridModel& grid, const TVORz_IniFile& ini, std::string_view section, LoadRow&& loadRow) {
  const std::vector<vz::os::IniFile::Pair> pairs = ini.readSectionPairs(section);
  if (!sectionFitsTable(ini, section, pairs.size())) return false;
  // A row the loader would split otherwise than it was written (a decimal
  // comma) would show its values in the wrong columns: refused, with its row.
  if (const TSectionFault fault = Find_Section_Fault(ini, section); !fault.empty()) {
    Record_Section_Fault(fault);
    return false;
  }
  modelState().CURRENT_Grid = &grid;
  grid.beginUpdate();
  Grid_ClearRows_SetRowCount(grid, 1);
  ClearCheckGRIDsCellsArr_via_Grid(&grid);
  int i = 0;
  for (const auto& line : pairs) loadRow(++i, line);
  if (pairs.empty()) grid.setRowCount(4);
  grid.endUpdate(true);
  return true;
}

/// Row i of a loader: a new empty row at the end, with the comment mark.
void newLoadedRow(GridModel& grid, int i, bool commented) {
  grid.insertRow(grid.rowCount());
  if (commented) grid.setCell(0, i, "*");
}

/// The check of a loaded cell on a copy: the cell keeps the trimmed text.
int checkLoadedCell(const std::string& text, int table, int col, int row) {
  std::string copy = text;
  return CheckGRIDsCell(copy, table, col, row);
}

std::string trimmedCell(const GridModel& grid, int col, int row) { return trimBlanks(grid.cell(col, row)); }

void writeLine(TVORz_IniFile& ini, std::string_view section, const std::string& key, const std::string& value) {
  if (!ini.writeString(section, key, value)) vz::os::logError(ini.lastError());
}

void writeComment(TVORz_IniFile& ini, std::string_view section, std::string_view comment) {
  if (!ini.writeComment(section, comment)) vz::os::logError(ini.lastError());
}

void beginSave(GridModel& grid, TVORz_IniFile& ini, std::string_view section) {
  modelState().CURRENT_Grid = &grid;
  lastUnfitCell() = {};
  if (!ini.eraseSection(section)) vz::os::logError(ini.lastError());
}

std::string rowList(int table) {
  std::string r;
  for (const TKeptRow& k : modelState().SAVE_KeptRows)
    if (k.Table == table) r += (r.empty() ? "" : ", ") + std::to_string(k.Row);
  return r;
}

void tellKeptRows(int table, std::string_view what) {
  const std::string rows = rowList(table);
  if (rows.empty()) return;
  vz::os::ShowWarningMsg(std::string(what) + rows);
}

/// Every cell of row r that the section writes, from `from` to `to`, fits the file.
bool rowFitsFile(const GridModel& grid, int table, int r, int from, int to, int skip = 0) {
  for (int c = from; c <= to && c < grid.colCount(); ++c)
    if (c != skip && !cellFitsFile(grid, table, c, r)) return false;
  return true;
}

}  // namespace

// ---- small shared pieces -------------------------------------------------------------------

// Every comma splits here. The readers reach this only for rows the section's
// fault finder let through (Find_Section_Fault, Find_Old_Section_Fault): in a
// row written with ", " every comma is then a separator, and a row of bare
// commas has no other kind, so the split is the one the row was written with.
std::vector<std::string> Split_Comma_Fields(std::string_view value) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (pos < value.size()) {
    const std::size_t next = std::min(value.find(',', pos), value.size());
    if (next > pos) fields.push_back(trimBlanks(value.substr(pos, next - pos)));
    pos = next + 1;
  }
  return fields;
}

std::string fieldAt(const std::vector<std::string>& fields, int n) {
  return inRange(fields, n - 1) ? nth(fields, n) : std::string();
}

bool Is_Drawing_Row_From_Surface_Zero(std::int32_t nr, std::int32_t kr) { return nr == 0 && kr != 0; }

bool sectionFitsTable(const TVORz_IniFile& ini, std::string_view section, std::size_t lines) {
  if (lines <= static_cast<std::size_t>(SECTION_MaxRows)) return true;
  // Kept as the refusal's reason: the window's box and the batch's line say it.
  Record_Section_Fault(Too_Many_Rows_Fault(ini, section, lines, SECTION_MaxRows));
  return false;
}

std::string PadRight(std::string_view text, std::size_t n) {
  std::string r(text);
  const std::size_t len = utf8Chars(text);
  if (len < n) r.append(n - len, ' ');
  return r;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
bool Make_Unique_Key(std::string& key, std::unordered_set<std::string>& used) {
  bool changed = false;
  while (used.count(upperLatin(key))) {
    key.insert(0, "*");
    changed = true;
  }
  used.insert(upperLatin(key));
  return changed;
}
#pragma GCC diagnostic pop

const std::vector<TKeptRow>& Last_Save_Kept_Rows() { return modelState().SAVE_KeptRows; }

namespace detail {

std::string checkEmpty_and_get_PLN(const std::string& sVal, std::int32_t iCol, std::int32_t) {
  const TfmtArr fmts = gridFormats(GRID_PLN);
  const bool known = inRange(fmts, iCol);
  const std::size_t width = known ? static_cast<std::size_t>(std::max(0, at(fmts, iCol).Width)) : 10;
  std::string v = sVal;
  if (trimBlanks(sVal).empty()) v = known && at(fmts, iCol).Kind == 'F' ? "-10000.00" : "-10000";
  return leftPadChars(v, width);
}

std::string check_CellPLN(const std::string& sVal, std::int32_t iCol, std::int32_t iLine) {
  checkLoadedCell(sVal, GRID_PLN, iCol, iLine);
  return sVal;
}

std::string check_and_get_CellPLN(const std::string& sVal, std::int32_t iCol, std::int32_t iLine) {
  if (sVal.find("-10000") != std::string::npos) return "";
  return check_CellPLN(sVal, iCol, iLine);
}

}  // namespace detail

// ---- loaders ----------------------------------------------------------------------------------

bool Load_SurfsPARAM_To_Grid(GridModel& grid, const TVORz_IniFile& ini) {
  return loadSection(grid, ini, SURFS_Section, [&](int i, const vz::os::IniFile::Pair& entry) {
    std::string key = entry.first;
    // Repeated keys: the first entry with the key gives the value.
    const std::string prepared = prepareCommaValue(ini.readString(SURFS_Section, key));
    const bool commented = IsCommentStr(key);
    newLoadedRow(grid, i, commented);
    if (commented) key = removeStars(key);
    if (IsEmptyIniRowValues(prepared, 1)) {
      grid.setCell(1, i, "");
      return;
    }
    const auto fields = Split_Comma_Fields(key + "," + prepared);
    for (int j = 1; j < grid.colCount(); ++j) {
      std::string text = fieldAt(fields, j);
      grid.setCell(j, i, text);
      if (text.find('*') != std::string::npos) continue;
      if (checkLoadedCell(text, GRID_SURF, j, i) != CHECK_OK) continue;
      if (j == 2) {
        const std::int32_t code = parseInt32(text).value_or(-1);
        if (code == -1) {
          grid.setCell(2, i, "");
        } else {
          if (!isKnownSurfType(Surf_Type_Of_Code(code))) SetCheckGRIDsCellErrCode(CHECK_BAD_SURF_TYPE, 2, i, GRID_SURF);
          grid.setCell(2, i, GetSURFliteralType(code));
        }
      } else if (j == 3 && !text.empty()) {
        const std::int32_t dir = parseInt32(text).value_or(-1);
        if (dir < 0 || dir > 9) SetCheckGRIDsCellErrCode(3, 3, i, GRID_SURF);
      }
    }
  });
}

bool Load_DimsPARAM_To_Grid(GridModel& grid, const TVORz_IniFile& ini) {
  const int table = GetGridIndViaTag(&grid);
  return loadSection(grid, ini, DIMS_Section, [&](int i, const vz::os::IniFile::Pair& entry) {
    const auto fields = Split_Comma_Fields(prepareCommaValue(ini.readString(DIMS_Section, entry.first)));
    newLoadedRow(grid, i, IsCommentStr(entry.first));
    for (int j = 1; j < grid.colCount(); ++j) {
      const std::string text = fieldAt(fields, j);
      grid.setCell(j, i, text);
      if (text.find('*') == std::string::npos) checkLoadedCell(text, table, j, i);
    }
  });
}

bool Load_DimsPARAM_T_To_Grid(GridModel& grid, const TVORz_IniFile& ini) {
  const int table = GetGridIndViaTag(&grid);
  return loadSection(grid, ini, DIMS_T_Section, [&](int i, const vz::os::IniFile::Pair& entry) {
    const std::string prepared = prepareCommaValue(ini.readString(DIMS_T_Section, entry.first));
    const auto fields = Split_Comma_Fields(prepared);
    const bool commented = IsCommentStr(entry.first);
    newLoadedRow(grid, i, commented);
    const std::string f1 = fieldAt(fields, 1);
    const std::string f2 = fieldAt(fields, 2);
    std::string col1 = f2.empty() ? f1 : f1 + "." + f2;
    if (IsEmptyIniRowValues(prepared, 2) && f1 == "0") col1.clear();
    std::vector<std::string> cells(static_cast<std::size_t>(grid.colCount()));
    cells[1] = col1;
    for (int j = 3; j <= grid.colCount(); ++j) nth(cells, j) = fieldAt(fields, j);
    for (int c = 1; c < grid.colCount(); ++c) {
      const std::string& text = at(cells, c);
      grid.setCell(c, i, text);
      if (!commented && text.find('*') == std::string::npos) checkLoadedCell(text, table, c, i);
    }
  });
}

bool Load_TABLPLN_To_Grid(GridModel& grid, const TVORz_IniFile& ini) {
  return loadSection(grid, ini, PLN_Section, [&](int i, const vz::os::IniFile::Pair& entry) {
    std::string value = entry.second;
    if (!value.empty() && value.front() == ':') value.erase(0, 1);
    else vz::os::ShowMessage_and_LOG("{ERR} ERROR PLNLINE! " + value);
    newLoadedRow(grid, i, IsCommentStr(entry.first));
    std::vector<std::string> f;
    std::size_t pos = 0;
    while (pos < value.size()) {
      const std::size_t start = value.find_first_not_of(" \t", pos);
      if (start == std::string::npos) break;
      const std::size_t end = std::min(value.find_first_of(" \t", start), value.size());
      f.push_back(value.substr(start, end - start));
      pos = end;
    }
    auto put = [&](int col, int field) {
      if (col < grid.colCount()) grid.setCell(col, i, detail::check_and_get_CellPLN(fieldAt(f, field), col, i));
    };
    put(1, 1);
    for (int k = 1; k <= 13; ++k) {
      put(2 * k, 3 * k);
      put(2 * k + 1, 3 * k + 1);
    }
    put(28, 41);
    put(29, 42);
  });
}

// ---- savers -------------------------------------------------------------------------------------

bool Save_Grid_To_SurfsPARAM(GridModel& grid, TVORz_IniFile& ini) {
  beginSave(grid, ini, SURFS_Section);
  writeComment(ini, SURFS_Section, CP_write_to_Ini(SURFS_Comment1));
  writeComment(ini, SURFS_Section, SURFS_Comment2);
  writeComment(ini, SURFS_Section, SURFS_Comment3);
  std::unordered_set<std::string> used;
  for (int r = 1; r < grid.rowCount(); ++r) {
    // The type is written as its code: any text of its cell fits.
    if (!rowFitsFile(grid, GRID_SURF, r, 1, 14, 2)) return false;
    const std::string number = trimmedCell(grid, 1, r);
    const bool commented = IsGridRowCommented(grid, r);
    std::string key;
    if (number.empty()) {
      key = "*" + std::to_string(r * 10000);
    } else {
      key = commented ? "*" + number : number;
    }
    // Two rows with one surface number: the later one is kept, commented out.
    if (Make_Unique_Key(key, used)) {
      if (key.front() != '*') key.insert(0, "*");
      modelState().SAVE_KeptRows.push_back({GRID_SURF, r});
    }
    const std::string typeText = trimmedCell(grid, 2, r);
    // A code typed into the type cell is written as it stands.
    const std::string type = parseInt32(typeText) ? typeText : std::to_string(surfTypeOfCellText(typeText));
    std::vector<std::string> f;
    f.push_back(PadRight(type, 2));
    f.push_back(PadRight(grid.cell(3, r), 2));
    f.push_back(PadRight(grid.cell(4, r), 2));
    for (int c = 5; c <= 13; ++c) f.push_back(PadRight(grid.cell(c, r), 5));
    f.push_back(grid.cell(14, r));
    writeLine(ini, SURFS_Section, key, CP_write_to_Ini(joinFields(f)));
  }
  return true;
}

bool Save_Grid_To_DimsPARAM(GridModel& grid, TVORz_IniFile& ini) {
  beginSave(grid, ini, DIMS_Section);
  writeComment(ini, DIMS_Section, DIMS_Comment1);
  writeComment(ini, DIMS_Section, DIMS_Comment2);
  for (int r = 1; r < grid.rowCount(); ++r) {
    const std::int32_t nr = GetIntFromStr(grid.cell(1, r), -1);
    const std::int32_t kr = GetIntFromStr(grid.cell(2, r), 0);
    const bool commented = IsGridRowCommented(grid, r);
    const bool written = (!Is_Drawing_Row_From_Surface_Zero(nr, kr) || commented) && !trimmedCell(grid, 1, r).empty();
    std::string key = get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(0, r, nr, kr);
    if (!written) {
      if (IsGridRowEmpty(grid, r)) continue;
      // A row without its start surface is kept, commented out, not dropped.
      modelState().SAVE_KeptRows.push_back({GRID_TKR, r});
      key.insert(0, "*");
    } else if (commented) {
      key.insert(0, "*");
    }
    if (!rowFitsFile(grid, GRID_TKR, r, 1, 11)) return false;
    std::vector<std::string> f;
    for (int c = 1; c <= 11; ++c) f.push_back(PadRight(grid.cell(c, r), 5));
    const std::string value = " " + joinFields(f);
    if (!commaValueFitsFile(grid, GRID_TKR, 1, r, value)) return false;
    writeLine(ini, DIMS_Section, key, CP_write_to_Ini(value));
  }
  return true;
}

bool Save_Grid_To_DimsPARAM_T(GridModel& grid, TVORz_IniFile& ini) {
  beginSave(grid, ini, DIMS_T_Section);
  writeComment(ini, DIMS_T_Section, DIMS_T_Comment);
  for (int r = 1; r < grid.rowCount(); ++r) {
    const std::string& opStep = grid.cell(1, r);
    const std::string oper = trimBlanks(Get_OPER_only(opStep));
    const std::string step = trimBlanks(Get_SEQNO_only(opStep));
    std::int32_t operNumber = Get_OPER_NUMBER_From_STR(oper);
    if (operNumber == NOT_SET_INT) operNumber = 0;
    const std::int32_t nr = GetIntFromStr(grid.cell(4, r), 0);
    const std::int32_t kr = GetIntFromStr(grid.cell(5, r), 0);
    std::string key = get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(operNumber, r, nr, kr);
    if (IsGridRowCommented(grid, r)) key.insert(0, "*");
    if (!rowFitsFile(grid, GRID_TTR, r, 1, 18)) return false;
    std::vector<std::string> f{oper, step};
    for (int c = 2; c <= 18; ++c) f.push_back(PadRight(grid.cell(c, r), 5));
    const std::string value = joinFields(f);
    if (!commaValueFitsFile(grid, GRID_TTR, 1, r, value)) return false;
    writeLine(ini, DIMS_T_Section, key, CP_write_to_Ini(value));
  }
  return true;
}

namespace {

/// The stage-plan check when the stage-plan table has not installed its own.
int countInvalidPlnCells(GridModel& grid) {
  int bad = 0;
  for (int r = 1; r < grid.rowCount(); ++r) {
    if (grid.cell(0, r) == "*" || trimmedCell(grid, 1, r).empty()) continue;
    for (int c = 1; c < grid.colCount(); ++c) {
      std::string text = grid.cell(c, r);
      if (const int code = CheckGRIDsCell(text, GRID_PLN, c, r); code != CHECK_OK && code != CHECK_NUMBER_TEXT) ++bad;
    }
  }
  return bad;
}

}  // namespace

bool Save_Grid_To_TABLPLN(GridModel& grid, TVORz_IniFile& ini) {
  beginSave(grid, ini, PLN_Section);
  writeComment(ini, PLN_Section, PLN_Comment);
  auto cell = [&](int c, int r) { return c < grid.colCount() ? grid.cell(c, r) : std::string(); };
  for (int r = 1; r < grid.rowCount(); ++r) {
    // The stage-1 allowance is always written as 0.00: its cell is not written.
    if (!rowFitsFile(grid, GRID_PLN, r, 1, 29, 3)) return false;
    std::string key = std::to_string(r);
    if (key.size() < 4) key.insert(0, 4 - key.size(), '0');
    if (IsGridRowCommented(grid, r)) key += "*";
    const std::string surface = trimBlanks(cell(1, r));
    std::string text;
    auto add = [&](const std::string& field) { text += " " + field; };
    add(detail::checkEmpty_and_get_PLN(cell(1, r), 1, r));
    for (int k = 1; k <= 13; ++k) {
      const std::string grade = cell(2 * k, r);
      add(detail::checkEmpty_and_get_PLN(trimBlanks(grade).empty() ? std::string() : surface, 1, r));
      add(detail::checkEmpty_and_get_PLN(grade, 2 * k, r));
      add(k == 1 ? std::string("0.00") : detail::checkEmpty_and_get_PLN(cell(2 * k + 1, r), 2 * k + 1, r));
    }
    add(detail::checkEmpty_and_get_PLN(cell(28, r), 28, r));
    add(detail::checkEmpty_and_get_PLN(cell(29, r), 29, r));
    writeLine(ini, PLN_Section, key, ":" + CP_write_to_Ini(text));
  }
  const int invalid =
      modelState().PLN_GridToArray_Hook ? modelState().PLN_GridToArray_Hook(grid) : countInvalidPlnCells(grid);
  return invalid == 0;
}

// ---- column widths -----------------------------------------------------------------------------

TGridColWidthStore Default_GridColWidthStore() {
  TGridColWidthStore s;
  s.SetFileName = [](const std::string&) {};
  s.Restore = [](GridModel& grid, const vz::os::IniFile& ini) {
    const std::string section = "GRID_" + grid.name();
    for (int c = 0; c < grid.colCount(); ++c) {
      const long long w = ini.readInteger(section, "cw" + std::to_string(c), -777);
      if (w != -777) grid.setColWidth(c, static_cast<int>(w));
    }
  };
  s.Save = [](const GridModel& grid, vz::os::IniFile& ini) {
    const std::string section = "GRID_" + grid.name();
    bool ok = true;
    for (int c = 0; c < grid.colCount(); ++c)
      ok = ini.writeInteger(section, "cw" + std::to_string(c), grid.colWidth(c)) && ok;
    return ok;
  };
  return s;
}

void Restore_Grids_ColWidths(const vz::os::IniFile& ini) {
  if (!modelState().GridColWidthStore.Restore) return;
  for (GridModel* g : modelState().TABLE_GRIDS)
    if (g) modelState().GridColWidthStore.Restore(*g, ini);
}

bool Save_Grids_ColWidths(vz::os::IniFile& ini) {
  if (!modelState().GridColWidthStore.Save) return true;
  bool ok = true;
  for (GridModel* g : modelState().TABLE_GRIDS)
    if (g) ok = modelState().GridColWidthStore.Save(*g, ini) && ok;
  return ok;
}

namespace {

/// The widths of the open grids from the project file. A project of an older
/// column style takes the layouts of the drawing and technology tables from
/// the template instead; the file itself is not touched (its next save
/// writes the present style).
void restoreWidthsOnOpen(const std::string& FileName, const TVORz_IniFile& ini, std::array<GridModel*, 4> grids) {
  if (modelState().GridColWidthStore.SetFileName) modelState().GridColWidthStore.SetFileName(FileName);
  if (!modelState().GridColWidthStore.Restore) return;
  const bool oldStyle = ini.readString(COMMONDATA_Section, COLUMNSSTYLE_Key) != CURRENT_ColumnsStyle;
  std::unique_ptr<vz::os::IniFile> tmpl;
  std::error_code ec;
  if (oldStyle && !modelState().CURRENT_VORz_Files.TemplateFile.empty() &&
      fs::exists(modelState().CURRENT_VORz_Files.TemplateFile, ec))
    tmpl = std::make_unique<vz::os::IniFile>(modelState().CURRENT_VORz_Files.TemplateFile,
                                             vz::os::IniOptions{.stripComments = true});
  for (GridModel* g : grids) {
    if (!g) continue;
    const bool fromTemplate = tmpl && (g->name() == "GTKR" || g->name() == "GTTR");
    modelState().GridColWidthStore.Restore(*g, fromTemplate ? *tmpl : static_cast<const vz::os::IniFile&>(ini));
  }
}

}  // namespace

// ---- open -------------------------------------------------------------------------------------------

int Read_Grids_and_Options_From_VORz_File(const std::string& FileName, GridModel& surfs, GridModel& tkr, GridModel& ttr,
                                          GridModel& pln) {
  std::error_code ec;
  if (FileName.empty() || !fs::is_regular_file(FileName, ec)) return OPEN_ERR_NO_FILE;
  Clear_Section_Fault();
  // A damaged file (NUL bytes, a section head without "]") is not read in part.
  if (const TSectionFault damage = Find_File_Damage(FileName); !damage.empty()) {
    Record_Section_Fault(damage);
    vz::os::logLine("{ERR}OPEN VORz-FILE DAMAGED: " + FileName);
    return OPEN_ERR_DAMAGED;
  }
  // Read only: opening a project never writes it.
  auto ini = TVORz_IniFile::CreateForRead(FileName);
  struct Step {
    GridModel& grid;
    bool (*load)(GridModel&, const TVORz_IniFile&);
    int code;
    const char* logText;
  };
  const Step steps[] = {{surfs, &Load_SurfsPARAM_To_Grid, OPEN_ERR_SURF, "{ERR}OPEN [surfsPARAM] ERROR: "},
                        {tkr, &Load_DimsPARAM_To_Grid, OPEN_ERR_TKR, "{ERR}OPEN [dimsPARAM] ERROR: "},
                        {ttr, &Load_DimsPARAM_T_To_Grid, OPEN_ERR_TTR, "{ERR}OPEN [dimsPARAM.T] ERROR: "},
                        {pln, &Load_TABLPLN_To_Grid, OPEN_ERR_PLN, "{ERR}OPEN [TABLEPLN] ERROR: "}};
  for (const Step& s : steps) {
    Free_Grid_UndoRedo(s.grid);
    const bool ok = s.load(s.grid, *ini);
    Create_Grid_UndoRedo(s.grid);
    if (!ok) {
      vz::os::logLine(s.logText + FileName);
      Close_VORz_IniFile(ini);
      return s.code;
    }
  }
  if (Load_Options_From_Ini(*ini, modelState().vnvxOPTIONS) < 1) {
    Record_Section_Fault(No_Options_Fault(*ini));
    vz::os::logLine("{ERR}OPEN [OPTIONS] ERROR: " + FileName);
    Close_VORz_IniFile(ini);
    return OPEN_ERR_OPTIONS;
  }
  if (TOptionsForm* form = Get_Options_GUI_Form()) {
    Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, *form, modelState().vnvxOPTIONS);
    Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, *form, modelState().vnvxOPTIONS);
  }
  restoreWidthsOnOpen(FileName, *ini, {&surfs, &tkr, &ttr, &pln});
  Close_VORz_IniFile(ini);
  return VORZ_OK;
}

namespace {

/// What an open changes, kept so that a failed open can put it back.
struct OpenSnapshot {
  struct Grid {
    GridModel* grid = nullptr;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> widths;
  };
  std::vector<Grid> grids;
  std::unique_ptr<std::array<TCheckCodeBlock, CHECK_TABLES>> codes;
  std::unique_ptr<std::array<std::array<std::int32_t, CHECK_ROWMAP_SIZE>, CHECK_TABLES>> rowMaps;
  TCheckCellTexts texts;
  std::int32_t lastErrTable = CURRENT_TABLE;
  TvnvxOPTIONS options;
  bool drawDetailLines = true;
  bool diamDimsMode = false;
  TProjectCodePage codePage = TProjectCodePage::_1251_;
  GridModel* current = nullptr;

  void take() {
    for (GridModel* g : modelState().TABLE_GRIDS) {
      Grid s;
      s.grid = g;
      if (g) {
        for (int r = 0; r < g->rowCount(); ++r) s.rows.push_back(g->rowCells(r));
        for (int c = 0; c < g->colCount(); ++c) s.widths.push_back(g->colWidth(c));
      }
      grids.push_back(std::move(s));
    }
    codes = std::make_unique<std::array<TCheckCodeBlock, CHECK_TABLES>>(modelState().CheckGRIDsCellsArr);
    rowMaps = std::make_unique<std::array<std::array<std::int32_t, CHECK_ROWMAP_SIZE>, CHECK_TABLES>>(
        modelState().CheckRowsArr);
    texts = modelState().CheckGRIDsCellsText;
    lastErrTable = modelState().LAST_CheckGRIDs_ErrTable;
    options = modelState().vnvxOPTIONS;
    drawDetailLines = modelState().KTM_DrawDetailLines;
    diamDimsMode = modelState().KTM_DiamDimsMode;
    codePage = modelState().CURRENT_Project_CodePage;
    current = modelState().CURRENT_Grid;
  }

  void putBack() {
    for (Grid& s : grids) {
      if (!s.grid) continue;
      GridModel& g = *s.grid;
      Free_Grid_UndoRedo(g);
      g.beginUpdate();
      g.setRowCount(static_cast<int>(s.rows.size()));
      for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(at(s.rows, r).size()); ++c) g.setCell(c, r, at(at(s.rows, r), c));
      for (int c = 0; c < static_cast<int>(s.widths.size()); ++c) g.setColWidth(c, at(s.widths, c));
      g.endUpdate(true);
      Create_Grid_UndoRedo(g);
    }
    modelState().CheckGRIDsCellsArr = *codes;
    modelState().CheckRowsArr = *rowMaps;
    modelState().CheckGRIDsCellsText = texts;
    modelState().LAST_CheckGRIDs_ErrTable = lastErrTable;
    modelState().vnvxOPTIONS = options;
    modelState().KTM_DrawDetailLines = drawDetailLines;
    modelState().KTM_DiamDimsMode = diamDimsMode;
    modelState().CURRENT_Project_CodePage = codePage;
    modelState().CURRENT_Grid = current;
    if (TOptionsForm* form = Get_Options_GUI_Form()) {
      Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, *form, modelState().vnvxOPTIONS);
      Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, *form, modelState().vnvxOPTIONS);
    }
  }
};

}  // namespace

int Read_ALL_Grids_and_Options_From_VORz_File(const std::string& FileName) {
  for (GridModel* g : modelState().TABLE_GRIDS)
    if (!g) {
      vz::os::logError("Read_ALL_Grids_and_Options_From_VORz_File: таблицы проекта не созданы");
      return OPEN_ERR_SURF;
    }
  OpenSnapshot before;
  before.take();
  const int result = Read_Grids_and_Options_From_VORz_File(
      FileName, *modelState().TABLE_GRIDS[GRID_SURF], *modelState().TABLE_GRIDS[GRID_TKR],
      *modelState().TABLE_GRIDS[GRID_TTR], *modelState().TABLE_GRIDS[GRID_PLN]);
  if (result >= 0) {
    Set_VORz_ProjectFileNames(FileName);
    Clear_VORz_TMP_WorkFiles_On_Open();
  } else if (result != OPEN_ERR_NO_FILE) {
    // The tables of the failed file must not stay under the name of the
    // project open before: a save would write them over that project.
    before.putBack();
    vz::os::logError("OPEN VORz: прежний проект восстановлен после ошибки открытия " + FileName);
  }
  return result;
}

std::string MainForm_Caption_Text() {
  return "«VORTENA-Новарил ТМ» " + std::string(VORTENA_CAPTION_VERSION) + " - " +
         modelState().CURRENT_VORz_Files.ProjectFile;
}

void Set_MainForm_Caption() {
  if (modelState().MainForm_SetCaption) modelState().MainForm_SetCaption(MainForm_Caption_Text());
}

int Open_VORz_File_and_Set_MainCaption(const std::string& FileName, std::string* numbersWarning,
                                       const std::string& shippedFile) {
  const int result = Read_ALL_Grids_and_Options_From_VORz_File(FileName);
  if (result < 0 && !shippedFile.empty()) {
    const TSectionFault& fault = Last_Section_Fault();
    std::string why =
        fault.empty() ? "не открывается как проект, код " + std::to_string(result) : Fault_Without_File(fault);
    std::string text;
    const bool isTemplate = shippedFile == modelState().CURRENT_VORz_Files.TemplateFile;
    for (char c : (isTemplate ? "Шаблон нового проекта: " : "Пример проекта: ") + Shipped_File_Fault(shippedFile, why))
      text += c == '%' ? std::string("%%") : std::string(1, c);
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + shippedFile + "\n" + text, true);
    return result;
  }
  if (result < 0) {
    // A refusal with a reason says it under the usual line (the box
    // formats its text: a "%" of the reason stays one).
    std::string why;
    if (const TSectionFault& fault = Last_Section_Fault(); !fault.empty() && result != OPEN_ERR_NO_FILE)
      for (char c : "\n" + fault.Message) why += c == '%' ? std::string("%%") : std::string(1, c);
    vz::os::ShowErrCodeMsg_and_LOG("{ERR}OPEN VORz ERROR: " + FileName + why, true);
    return result;
  }
  // What the reader passed over in the file (a section twice, an option
  // section missing) is told as the batch's preparation tells it.
  std::string passedOver;
  for (const std::string& w : Project_File_Warnings(FileName)) passedOver += (passedOver.empty() ? "" : "\n") + w;
  if (!passedOver.empty()) {
    vz::os::logLine("{WARN} " + passedOver);
    vz::os::ShowWarningMsg(passedOver);
  }
  // Numbers the calculation would not take are told with their cells: by a
  // caller that takes the warning once its window shows the project, else at once.
  if (std::string numbers = Number_Cell_Faults_Warning(); !numbers.empty()) {
    if (numbersWarning) *numbersWarning = std::move(numbers);
    else vz::os::ShowWarningMsg(numbers);
  }
  // A save of this project killed half way left its temporary copy beside
  // it; the copies of ended processes go (a running save keeps its own).
  vz::os::removeStaleSaveCopies(FileName);
  // The temporary project is left when another one has opened; the start
  // project remembered before the window opened it is this one.
  if (Remembered_Temp_VORz_File() != modelState().CURRENT_VORz_Files.ProjectFile) Delete_Temp_VORz_File_If_Unchanged();
  Set_MainForm_Caption();
  return result;
}

// ---- save -----------------------------------------------------------------------------------------

bool isProjectSaveAllowed(const std::string& FileName) {
  // The file is replaced through a new file beside it: its folder must be writable too.
  return isProjectFileWriteAble(FileName) && Project_Folder_Is_Writable(FileName);
}

std::string& lastSaveFailure() {
  static std::string text;
  return text;
}

namespace {

/// The calculation writes its copy of the project into the work folder;
/// that copy failing is no failed save of the project.
bool isWorkCopy(const std::string& target) {
  const std::string& work = modelState().CURRENT_VORz_Files.WorkDir;
  return !work.empty() && target.rfind(work, 0) == 0;
}

/// The box of a write of target that failed for why; kept for the caller.
void showWriteFailure(const std::string& target, std::string why) {
  if (isWorkCopy(target)) {
    // Said as the write itself says a full disk: the file, then the reason.
    if (why.starts_with(DiskFullMsg)) why = "Ошибка записи файла «" + target + "»: " + vz::os::systemErrorText(ENOSPC);
    why = "Рабочая копия проекта для расчета не записана (файл проекта не изменен): " + why;
  }
  lastSaveFailure() = why;
  if (!isWorkCopy(target)) {
    vz::os::ShowMessage_and_LOG(why);
    return;
  }
  // The same error box as a copy that failed half way.
  vz::os::ShowErrorMsg(why);
  vz::os::logLine(why);
}

/// The box of a save refused for a cell the file cannot hold.
int refuseSave(const std::string& target) {
  const std::string why =
      (isWorkCopy(target) ? "Рабочая копия проекта для расчета не записана (файл проекта не изменен): "
                          : "Проект не сохранен, файл проекта не изменен: ") +
      lastUnfitCell().Message + " Исправьте ячейку и повторите.";
  lastSaveFailure() = why;
  vz::os::ShowErrorMsg(why);  // the box logs its text
  return SAVE_ERR_CELL;
}

/// The box of a save refused for a table it could not save: the stage
/// plan's first cell that cannot be read, or the table.
int refuseTable(const std::string& target, int result, const GridModel* pln) {
  std::string where = "таблица не сохранена (подробности в журнале).";
  if (result == SAVE_ERR_PLN && pln) {
    if (const TSectionFault cell = Find_Plan_Cell_Fault(*pln, target, nullptr, TPlanCellFaults::ColumnOnly);
        !cell.empty())
      where =
          describeTableCell(GRID_PLN, cell.Col, cell.Row, pln) + ": " + cell.Reason + " Исправьте ячейку и повторите.";
    else if (pln->rowCount() - 1 > PLN_MaxRows)
      where = "в таблице «Этапы» больше " + std::to_string(PLN_MaxRows) + " строк.";
  }
  const std::string why =
      (isWorkCopy(target) ? "Рабочая копия проекта для расчета не записана (файл проекта не изменен): "
                          : "Проект не сохранен, файл проекта не изменен: ") +
      where;
  lastSaveFailure() = why;
  vz::os::ShowErrorMsg(why);  // the box logs its text
  return result;
}

}  // namespace

bool TProjectFileWrite::Begin(const std::string& FileName) {
  m_target = FileName;
  lastSaveFailure().clear();
  if (!isProjectSaveAllowed(FileName)) {
    std::string why = Not_Writable_Message(FileName);
    if (const std::string folder = Project_Folder_Not_Writable_Text(FileName);
        !folder.empty() && !why.starts_with(DiskFullMsg))
      why += "\n" + folder;
    showWriteFailure(FileName, why);
    return false;
  }
  // The file is read into memory and every section is rewritten there; only
  // Commit writes, once, through a new file beside the project and a rename.
  // No scratch copy elsewhere is needed, so a full temporary folder cannot
  // stop a save, and a failed save leaves the project as it was.
  m_ini = TVORz_IniFile::CreateForWrite(FileName);
  if (!m_ini) return false;
  if (!m_ini->loadError().empty()) {
    vz::os::ShowErrorMsg("Не удалось прочитать проект " + FileName + ": " + m_ini->loadError());
    m_ini.reset();
    return false;
  }
  return true;
}

bool TProjectFileWrite::Commit() {
  if (!m_ini) return false;
  m_ini->writeString(COMMONDATA_Section, COLUMNSSTYLE_Key, CURRENT_ColumnsStyle);
  const bool saved = m_ini->updateFile();
  const std::string error = m_ini->lastError();
  m_ini->WriteMode = 0;  // saved here, not again at the close
  Close_VORz_IniFile(m_ini);
  if (!saved) {
    // The calculation's copy in the work folder is no save of the project:
    // the project file itself is left as it was.
    const std::string shown = isWorkCopy(m_target)
                                  ? "Рабочая копия проекта для расчета не записана (файл проекта не изменен): " + error
                                  : "Проект не сохранён: " + error;
    lastSaveFailure() = shown;
    vz::os::ShowErrorMsg(shown);
    return false;
  }
  return true;
}

TProjectFileWrite::~TProjectFileWrite() {
  // A save given up before Commit writes nothing.
  if (m_ini) m_ini->WriteMode = 0;
  m_ini.reset();
}

int Write_Grids_and_Options_To_VORz_File(const std::string& FileName, GridModel& surfs, GridModel& tkr, GridModel* ttr,
                                         GridModel* pln, TSaveSet saveSet, const ProjectCompanionsWriter& companions) {
  modelState().SAVE_KeptRows.clear();
  TProjectFileWrite write;
  if (!write.Begin(FileName)) return SAVE_ERR_READONLY;
  TVORz_IniFile& ini = *write.Ini();
  int result = 0;
  if (!Save_Grid_To_SurfsPARAM(surfs, ini)) {
    vz::os::logLine("{ERR}SAVE SURF ERROR: " + FileName);
    result = SAVE_ERR_SURF;
  } else if (!Save_Grid_To_DimsPARAM(tkr, ini)) {
    vz::os::logLine("{ERR}SAVE TKR ERROR: " + FileName);
    result = SAVE_ERR_TKR;
  } else if (ttr && !Save_Grid_To_DimsPARAM_T(*ttr, ini)) {
    vz::os::logLine("{ERR}SAVE TTR ERROR: " + FileName);
    result = SAVE_ERR_TTR;
  } else if (pln && !Save_Grid_To_TABLPLN(*pln, ini)) {
    vz::os::logLine("{ERR}SAVE PLN ERROR: " + FileName);
    // The calculation's copy takes the plan as the table holds it: only the
    // calculation that reads the plan refuses it, at its cell.
    if (!isWorkCopy(FileName) || lastUnfitCell().Table >= 0) result = SAVE_ERR_PLN;
  }
  // A cell the file cannot hold: nothing is written, the file stays as it was.
  if (lastUnfitCell().Table >= 0) return refuseSave(FileName);
  // So too a table that could not be saved whole: the file keeps the old
  // project, byte for byte, rather than the new tables before the failed one
  // beside the old options and widths.
  if (result < 0) return refuseTable(FileName, result, pln);
  tellKeptRows(GRID_SURF,
               "Строки таблицы поверхностей с повторным или неверным номером поверхности сохранены "
               "закомментированными: ");
  tellKeptRows(GRID_TKR, "Строки таблицы размеров чертежа без начальной поверхности сохранены закомментированными: ");
  if (result == 0) {
    if (saveSet.SaveOptions) result = Save_Options_To_Ini(ini, modelState().vnvxOPTIONS);
    // The widths go into the file being saved, also under a new name.
    if (saveSet.SaveGridProp && upperLatin(fs::path(FileName).extension().string()) != ".TMP")
      Save_Grids_ColWidths(ini);
  }
  // The other windows' sections join the tables in memory, after them as
  // before; a failed table keeps the sections the file had.
  if (result >= 0 && companions) companions(ini);
  if (!write.Commit()) return SAVE_ERR_WRITE;
  return result;
}

namespace {

int saveChecked(const std::string& FileName, bool all, const ProjectCompanionsWriter& companions = {}) {
  lastSaveFailure().clear();
  if (!isProjectSaveAllowed(FileName)) {
    const std::string why = Not_Writable_Message(FileName);
    std::string shown = why.starts_with(DiskFullMsg) || isWorkCopy(FileName)
                            ? why
                            : "Write_ALL_Grids_and_Options_To_VORz_File - ReadOnly: " + FileName;
    // The file may be writable and its folder not: the save writes beside the file.
    if (const std::string folder = Project_Folder_Not_Writable_Text(FileName); !folder.empty()) shown += "\n" + folder;
    showWriteFailure(FileName, shown);
    return SAVE_ERR_READONLY;
  }
  for (int t = 0; t < (all ? GRID_COUNT : 2); ++t)
    if (!at(modelState().TABLE_GRIDS, t)) {
      vz::os::logError("Write_ALL_Grids_and_Options_To_VORz_File: таблицы проекта не созданы");
      return SAVE_ERR_SURF;
    }
  if (all)
    return Write_Grids_and_Options_To_VORz_File(FileName, *modelState().TABLE_GRIDS[GRID_SURF],
                                                *modelState().TABLE_GRIDS[GRID_TKR], modelState().TABLE_GRIDS[GRID_TTR],
                                                modelState().TABLE_GRIDS[GRID_PLN], {true, true}, companions);
  return Write_Grids_and_Options_To_VORz_File(FileName, *modelState().TABLE_GRIDS[GRID_SURF],
                                              *modelState().TABLE_GRIDS[GRID_TKR], nullptr, nullptr, {});
}

}  // namespace

int Write_ALL_Grids_and_Options_To_VORz_File(const std::string& FileName, const ProjectCompanionsWriter& companions) {
  return saveChecked(FileName, true, companions);
}
int Write_SURF_and_TKR_Grids_To_VORz_File(const std::string& FileName) { return saveChecked(FileName, false); }

}  // namespace vz::model
