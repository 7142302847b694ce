/*
 * Carries the stage plan between the grid, the array in modelState() and the kernel's text file.
 * On the way out the grid is checked and copied into PLN_ARRAY, which is then written line by
 * line; on the way back the file is parsed into the same array and the grid is rebuilt from it.
 * Both directions clear the array before filling it, so it holds the result of the latest load.
 * PLN_COUNT says how many rows count, and -10000 stands for an empty value throughout.
 */
#include "workbench/model/pln_file.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/int_index.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/service_files.h"
#include "workbench/os/dialog_service.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace vz::model {

void Init_PLN_Row(TPLNRow& row) { row = TPLNRow{}; }

// Resets the whole array, not just the first PLN_COUNT rows, because later loads leave skipped or
// unread fields untouched and rely on finding them empty.
void Clear_PLN_Array() {
  for (auto& r : modelState().PLN_ARRAY) Init_PLN_Row(r);
  modelState().PLN_COUNT = 0;
}

std::int32_t PLN_StrToInt(std::string_view text) { return parseInt32(trimBlanks(text)).value_or(PLN_EMPTY_INT); }

float PLN_StrToFloat(std::string_view text) {
  const std::string t = trimBlanks(text);
  if (t.empty()) return PLN_EMPTY_REAL;
  return static_cast<float>(GetFloatFromStr(t, PLN_EMPTY_REAL));
}

bool Is_PLN_Row_Taken(const GridModel& grid, int row) {
  return grid.cell(0, row) != "*" && !trimBlanks(grid.cell(1, row)).empty();
}

int Load_GPLN_Grid_To_PLN_Array(GridModel& grid) {
  Clear_PLN_Array();
  int invalid = 0;
  // Row 0 is not a plan row. A grid with a rowCount() of 205 has 204 plan rows, so 4 are counted
  // as invalid and the first 200 are still loaded.
  const int rows = grid.rowCount() - 1;
  if (rows > PLN_MaxRows) {
    invalid += rows - PLN_MaxRows;
    os::ShowMessage_and_LOG("{ERR}В таблице этапов больше " + std::to_string(PLN_MaxRows) + " строк: строки с " +
                            std::to_string(PLN_MaxRows + 1) + " не передаются в расчёт");
  }
  for (int i = 1; i < grid.rowCount() && i <= PLN_MaxRows; ++i) {
    TPLNRow& r = nth(modelState().PLN_ARRAY, i);
    // A skipped row is counted too, so array row i stays grid row i. Its values remain empty, and
    // the writer still puts out a line for it.
    ++modelState().PLN_COUNT;
    r.Marker = Is_PLN_Row_Taken(grid, i) ? ':' : '*';
    if (r.Marker == '*') continue;
    for (int c = 1; c < grid.colCount(); ++c) {
      std::string text = grid.cell(c, i);
      // A number its field would give the kernel as another one is marked
      // and refused by the calculation that reads the plan; the project
      // file keeps it as typed.
      if (const int code = CheckGRIDsCell(text, GRID_PLN, c, i); code != CHECK_OK && code != CHECK_NUMBER_TEXT)
        ++invalid;
    }
    // Values are stored even when a cell failed its check; the caller has to look at the returned
    // count before using the array.
    r.SurfID = PLN_StrToInt(grid.cell(1, i));
    // Stage k takes columns 2k and 2k + 1: stage 1 has 2 and 3, stage 13 has 26 and 27. The two
    // closing fields follow in 28 and 29.
    for (int k = 1; k <= PLN_StageCount; ++k) {
      TPLNStage& s = nth(r.Stages, k);
      s.IT = PLN_StrToInt(grid.cell(2 * k, i));
      s.Zmin = PLN_StrToFloat(grid.cell(2 * k + 1, i));
      // A stage carries the surface number only if it has a grade; with an empty or zero grade it
      // is marked as absent.
      s.sID = (s.IT != 0 && s.IT != PLN_EMPTY_INT) ? r.SurfID : PLN_EMPTY_INT;
    }
    r.DET_IT = PLN_StrToInt(grid.cell(28, i));
    r.DET_sID = PLN_StrToInt(grid.cell(29, i));
  }
  return invalid;
}

void Install_PLN_GridToArray_Hook() { modelState().PLN_GridToArray_Hook = Load_GPLN_Grid_To_PLN_Array; }

// The field order has to match readPlanFields. One surface, 13 stages of three fields and two
// closing fields make 42 fields, or 420 characters at 10 each, which is PLN_FileLineBytes.
std::string Make_PLN_Row_Line(const TPLNRow& row) {
  auto integer = [](std::int32_t v) { return LeftPad(std::to_string(v), 10); };
  std::string line = integer(row.SurfID);
  for (const auto& s : row.Stages) {
    line += integer(s.sID);
    line += integer(s.IT);
    line += Kernel_Plan_Allowance_Field(s.Zmin);
  }
  line += integer(row.DET_IT);
  line += integer(row.DET_sID);
  return line;
}

int Write_PLN_Array_To_PLN_File(const std::string& fileName) {
  std::ofstream out;
  if (!Rewrite_ServiceFile(out, fileName)) return -1;
  for (int i = 0; i < modelState().PLN_COUNT && i < PLN_MaxRows; ++i)
    out << Make_PLN_Row_Line(at(modelState().PLN_ARRAY, i)) << '\n';
  // A failed close also returns -1, so a count is reported only once the file has been closed
  // successfully.
  if (!Close_ServiceFile(out, fileName)) return -1;
  return modelState().PLN_COUNT;
}

std::string _setCellPLN(std::int32_t iVal) { return iVal == PLN_EMPTY_INT ? std::string() : std::to_string(iVal); }

// -10000 is exact in both float and double, so the widened marker can be compared with ==.
std::string _setCellPLN(double rVal) {
  return rVal == static_cast<double>(PLN_EMPTY_REAL) ? std::string() : FloatToStrVOR(rVal, "#.##");
}

namespace {

// The numbers of a plan line, read one after the other across blanks.
class PlanLineNumbers {
 public:
  // Keeps a view, not a copy: the line it was made from must outlive this object.
  explicit PlanLineNumbers(std::string_view rest) : m_rest(rest) {}
  // Parses in 64 bits and then checks the 32-bit range. The whole word must be a number, so "12.5"
  // fails, as does a missing word. The plus sign is skipped by hand because std::from_chars does
  // not accept one. On failure the target keeps its old value.
  bool integer(std::int32_t& v) {
    const std::string_view t = next();
    std::int64_t x = 0;
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, x);
    if (t.empty() || ec != std::errc() || p != e || x < std::numeric_limits<std::int32_t>::min() ||
        x > std::numeric_limits<std::int32_t>::max())
      return false;
    v = static_cast<std::int32_t>(x);
    return true;
  }
  bool real(float& v) {
    const auto x = parseReal(next());
    // A number beyond single precision cannot be stored: not a value.
    if (!x || std::fabs(*x) > std::numeric_limits<float>::max()) return false;
    v = static_cast<float>(*x);
    return true;
  }

 private:
  std::string_view next() {
    std::size_t i = 0;
    while (i < m_rest.size() && (m_rest[i] == ' ' || m_rest[i] == '\t')) ++i;
    // A carriage return ends a word but is not skipped as a blank, so the last number of a CR LF
    // line reads cleanly and a further read gets an empty word.
    std::size_t j = i;
    while (j < m_rest.size() && m_rest[j] != ' ' && m_rest[j] != '\t' && m_rest[j] != '\r') ++j;
    const std::string_view t = m_rest.substr(i, j - i);
    m_rest.remove_prefix(j);
    return t;
  }
  std::string_view m_rest;
};

// Stops at the first bad field. Fields before it are already stored, and the later ones stay as
// they were.
bool readPlanFields(PlanLineNumbers& in, TPLNRow& r) {
  if (!in.integer(r.SurfID)) return false;
  for (auto& s : r.Stages)
    if (!in.integer(s.sID) || !in.integer(s.IT) || !in.real(s.Zmin)) return false;
  return in.integer(r.DET_IT) && in.integer(r.DET_sID);
}

}  // namespace

// The caller raises the row number before each call; this function lowers it again when the line
// yields no row. For row 201 it shows the message, puts the number back to 200 and ends the load.
bool Read_PLN_File_Row(std::istream& in, std::int32_t& row) {
  std::string line;
  if (!std::getline(in, line)) return false;
  if (line.empty() || line == "\r") {
    --row;  // a blank line leaves no row
    return true;
  }
  if (row < 1 || row > PLN_MaxRows) {
    os::ShowMessage_and_LOG("{ERR} В файле этапов обработки больше " + std::to_string(PLN_MaxRows) +
                            " строк: остальные строки не загружены");
    --row;
    return false;
  }
  TPLNRow& r = nth(modelState().PLN_ARRAY, row);
  // Lines from Make_PLN_Row_Line normally begin with padding, so the marker becomes a blank, which
  // the grid shows as a data row. Only '*' marks a skipped one.
  r.Marker = line[0];
  PlanLineNumbers numbers(std::string_view(line).substr(1));
  return readPlanFields(numbers, r);
}

std::int32_t Load_PLN_File_To_PLN_Array(const std::string& fileName) {
  // Opened before the array is cleared, so a file that cannot be opened leaves the previous plan
  // in place. Binary mode is why a carriage return may reach the parser.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return -1;
  Clear_PLN_Array();
  std::int32_t row = 0;
  // The row of a failed read stays counted with what it read.
  while (in.peek() != std::char_traits<char>::eof()) {
    ++row;
    if (!Read_PLN_File_Row(in, row)) break;
  }
  modelState().PLN_COUNT = std::max(0, std::min(row, PLN_MaxRows));
  return modelState().PLN_COUNT;
}

std::int32_t Fill_GPLN_From_PLN_Array(GridModel& grid) {
  // The undo history is dropped before the refill and created again at the end, so the rebuild
  // itself cannot be undone step by step.
  Free_Grid_UndoRedo(grid);
  grid.beginUpdate();
  Grid_ClearRows_SetRowCount(grid, 2);
  ClearCheckGRIDsCellsArr_via_Grid(&grid);
  for (int i = 1; i <= modelState().PLN_COUNT; ++i) {
    // Adding a row after row i keeps a spare one below the row being filled. The last spare is
    // deleted after the loop; with an empty plan the single blank row stays.
    Grid_InsertRowAfter(grid, i);
    const TPLNRow& r = nth(modelState().PLN_ARRAY, i);
    grid.setCell(0, i, r.Marker == '*' ? "*" : " ");
    grid.setCell(1, i, _setCellPLN(r.SurfID));
    for (int k = 1; k <= PLN_StageCount; ++k) {
      const TPLNStage& s = nth(r.Stages, k);
      // A stage's sID is not shown in the grid; Load_GPLN_Grid_To_PLN_Array derives it again from
      // the row's surface number and the grade.
      grid.setCell(2 * k, i, _setCellPLN(s.IT));
      grid.setCell(2 * k + 1, i, _setCellPLN(static_cast<double>(s.Zmin)));
    }
    grid.setCell(28, i, _setCellPLN(r.DET_IT));
    grid.setCell(29, i, _setCellPLN(r.DET_sID));
  }
  if (modelState().PLN_COUNT != 0) Grid_DeleteRow(grid, grid.rowCount() - 1);
  grid.endUpdate(true);
  Create_Grid_UndoRedo(grid);
  return modelState().PLN_COUNT;
}

std::int32_t Load_Kernod_PLN_File_To_GPLN() {
  const std::string& file = modelState().KERNEL_WORK_FILES[kwfPLN];
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return PLN_LOAD_NO_FILE;
  const auto size = std::filesystem::file_size(file, ec);
  // A file smaller than one full line cannot hold a plan row. It is deleted, so the next call
  // reports that there is no file.
  if (ec || size < static_cast<std::uintmax_t>(PLN_FileLineBytes)) {
    std::filesystem::remove(file, ec);
    return PLN_LOAD_SHORT_FILE;
  }
  ClearCheckGRIDsCellsArr(GRID_PLN);
  // Covers both a file that cannot be opened (-1) and one without rows (0). The grid's rows are
  // still untouched at this point.
  if (Load_PLN_File_To_PLN_Array(file) <= 0) return PLN_LOAD_NO_ROW;
  GridModel* grid = GetGridViaInd(GRID_PLN);
  if (!os::softAssert(grid != nullptr, "Load_Kernod_PLN_File_To_GPLN: нет таблицы этапов")) return PLN_LOAD_GRID_EMPTY;
  const std::int32_t rows = Fill_GPLN_From_PLN_Array(*grid);
  SetProjectModified();
  return rows > 0 ? 0 : PLN_LOAD_GRID_EMPTY;
}

std::string Get_PLN_ERROR_STR(std::int32_t errcode_PLN) {
  const std::string& file = modelState().KERNEL_WORK_FILES[kwfPLN];
  switch (errcode_PLN) {
    case 0:
      return {};
    case PLN_LOAD_NO_FILE:
    case PLN_LOAD_SHORT_FILE:
      return "Файл этапов обработки не сформирован:\n" + file;
    case PLN_LOAD_NO_ROW:
      return "Ошибка загрузки файла этапов обработки:\n" + file;
    case PLN_LOAD_GRID_EMPTY:
      return "Ошибка загрузки файла этапов обработки в таблицу \"Этапы\"" + file;
    default:
      return "UnLnown ERR in Get_PLN_ERROR_STR";
  }
}

}  // namespace vz::model
