#include "workbench/runs/model_preparation.h"

#include "workbench/dimchain/topology_check.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/service_files.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace vz::runs {

using namespace vz::model;

namespace {

constexpr int kDirections = 10;

struct Collected {
  std::vector<std::size_t> index;  // positions in the model array
  TIntArr nr, kr, rows, signs;
  void add(std::size_t i, const TDimensionAndBienItemSet& d) {
    index.push_back(i);
    nr.push_back(d.NR);
    kr.push_back(d.KR);
    rows.push_back(d.IDTTRRAW);
    signs.push_back(1);
  }
  bool empty() const { return index.empty(); }
};

// A nominal text turned the other way round.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string reversedNominal(const std::string& nom) {
  std::string s = nom;
  auto p = s.find('-');
  if (p != std::string::npos) {
    s.erase(p, 1);
    return trimBlanks(s);
  }
  p = s.find('+');
  if (p != std::string::npos) s.erase(p, 1);
  return "-" + trimBlanks(s);
}
#pragma GCC diagnostic pop

std::string tableName(int table) { return "«" + Table_Name(table) + "»"; }

// The first cell a check refused in a table, row by row; row 0 when none.
struct RefusedCell {
  int row = 0, col = 0;
  std::string why;
};
RefusedCell firstRefused(int table) {
  for (int r = 1; r <= GRID_MaxRows; ++r)
    for (int c = 1; c <= GRID_MaxCols; ++c)
      if (checkCode(table, c, r) != 0) return {r, c, CheckGRIDsCellReason(table, c, r)};
  return {};
}

// The first surface whose type the reader marked; row 0 when none.
RefusedCell firstBadSurfType() {
  constexpr int typeCol = 2;
  for (int r = 1; r <= GRID_MaxRows; ++r)
    if (checkCode(GRID_SURF, typeCol, r) == CHECK_BAD_SURF_TYPE)
      return {r, typeCol, CheckGRIDsCellReason(GRID_SURF, typeCol, r)};
  return {};
}

// The first number of the surfaces table no calculation can take: a cell
// the one rule of number cells refused, or a coordinate (X1..Y2, which the
// board draws the part from) that is no number; row 0 when none. A
// coordinate beyond its column's range is only marked: a part drawn far from
// the origin calculates as the same part at the origin.
RefusedCell firstBadSurfNumber() {
  constexpr int firstCoord = 6, lastCoord = 9;
  for (int r = 1; r <= GRID_MaxRows; ++r)
    for (int c = 1; c <= GRID_MaxCols; ++c) {
      const int code = checkCode(GRID_SURF, c, r);
      const bool coordinate = c >= firstCoord && c <= lastCoord && code == CHECK_BAD_VALUE;
      if (code == CHECK_NUMBER_TEXT || coordinate) return {r, c, CheckGRIDsCellReason(GRID_SURF, c, r)};
    }
  return {};
}

// The lines of a project file as its bytes stand, for the reasons of a
// section its reader could not take.
std::vector<std::string> rawLines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool isSectionHeader(const std::string& trimmed, std::string_view section) {
  return trimmed.size() >= section.size() + 2 && trimmed.front() == '[' && trimmed.back() == ']' &&
         upperLatin(trimmed.substr(1, trimmed.size() - 2)) == upperLatin(std::string(section));
}

// Why the surfaces reader gave no surface, when it has not said so itself:
// a section header without its "]", no surfaces section, or an empty table.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string noSurfacesReason(const std::string& fileName) {
  const std::vector<std::string> lines = rawLines(fileName);
  const std::string section = "[" + std::string(SURFS_Section) + "]";
  std::size_t header = 0, rows = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimBlanks(lines[i]);
    const std::string head = "[" + upperLatin(std::string(SURFS_Section));
    if (header == 0 && upperLatin(t.substr(0, head.size())) == head && !isSectionHeader(t, SURFS_Section) &&
        t.find(']') == std::string::npos)
      return "файл проекта поврежден: в строке " + std::to_string(i + 1) + " заголовок раздела " + quotedCellText(t) +
             " не закрыт знаком «]», и таблица «Поверхности» (раздел " + section +
             ") не прочитана. Исправьте строку на «" + section + "».";
    if (header == 0) {
      if (isSectionHeader(t, SURFS_Section)) header = i + 1;
      continue;
    }
    if (!t.empty() && t.front() == '[') break;
    if (!t.empty() && t.front() != ';' && !IsCommentStr(t)) ++rows;
  }
  if (header == 0)
    return "в файле проекта нет раздела " + section +
           ": таблица «Поверхности» не задана, и размерный расчет невозможен.";
  if (rows == 0)
    return "таблица «Поверхности» пуста (раздел " + section + ", строка " + std::to_string(header) +
           "): в проекте нет ни одной поверхности детали. Заполните таблицу «Поверхности» и таблицу «Чертеж» "
           "(или постройте деталь на доске) и повторите расчет.";
  return "таблица «Поверхности» (раздел " + section + ", строка " + std::to_string(header) +
         ") не прочитана: ни одна ее строка не дала поверхности.";
}
#pragma GCC diagnostic pop

// Options whose values the kernel takes as numbers: one outside what they
// may hold goes to the kernel as the nearest value allowed (or the default
// when it is no 32-bit integer), and the log says so.
void settleNumericOptions(const std::string& fileName) {
  struct Limit {
    std::string_view key;
    std::int64_t min, max;
    std::string_view fallback;
  };
  static constexpr Limit limits[] = {
      {"NOMFORMATSIZE", 1, 3, "3"},  // the decimals of a nominal the options window offers
      {"TABTKR", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "13"},
  };
  for (const Limit& l : limits) {
    const std::int32_t i = Get_Option_Index(OPT_SECTION_OPTIONS, l.key, modelState().vnvxOPTIONS);
    if (i < 0) continue;
    const std::string v = trimBlanks(modelState().vnvxOPTIONS[static_cast<std::size_t>(i)].Value);
    if (v.empty() || v == "*") continue;
    std::string taken;
    if (const auto n = parseInt32(v)) {
      if (*n >= l.min && *n <= l.max) continue;
      taken = std::to_string(std::clamp<std::int64_t>(*n, l.min, l.max));
    } else {
      taken = std::string(l.fallback);
    }
    Set_Option_Value(i, taken);
    const std::string range = l.min == std::numeric_limits<std::int32_t>::min()
                                  ? std::string("32-битного целого")
                                  : std::to_string(l.min) + ".." + std::to_string(l.max);
    os::logLine("{ERR} Файл проекта " + fileName + ": [" + std::string(OPT_SECTION_OPTIONS) + "] " +
                std::string(l.key) + "=" + v + " вне диапазона " + range + ": ядру передано " + taken);
  }
}

/// The grade system the kernel will read the project's fits in: its option
/// ISO_OCT, else the default the options table gives.
int projectGradeSystem(const TVORz_IniFile& ini) {
  TvnvxOPTIONS options;
  Reset_Options_To_Defaults(options);
  std::string value;
  if (const std::int32_t i = Get_Option_Index(OPT_SECTION_OPTIONS, "ISO_OCT", options); i >= 0)
    value = options[static_cast<std::size_t>(i)].Value;
  value = ini.readString(OPT_SECTION_OPTIONS, "ISO_OCT", value);
  return KernelGradeSystem(value);
}

/// Cells that pass their column's check but give the kernel nothing it can
/// take: a nominal its reader of the table refuses, a surface the surfaces
/// table lacks. Each is marked at its row; the number of cells marked.
int markUnreadableDimCells(const TDimensionAndBienItemsSetArr& dims, int table, int nrCol, int krCol, int nomCol,
                           int gradeSystem) {
  int marked = 0;
  auto mark = [&](int code, int col, int row, const std::string& text) {
    SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(code), col, row, table);
    // A batch run has no grid to show the cell's text from.
    modelState().CheckGRIDsCellsText.set(table, col, row, text);
    ++marked;
  };
  for (const auto& d : dims) {
    const int row = d.IDTTRRAW;
    // A surface number that is no integer is the column check's already.
    // Both columns of both tables go by the one rule; the technology's
    // reader tells a typed 0 of its second surface from an empty cell, and
    // marks it itself.
    if (const int code = Dim_Surface_Code(d.NR); code != CHECK_OK) mark(code, nrCol, row, std::to_string(d.NR));
    if (const int code = Dim_Surface_Code(d.KR); code != CHECK_OK && (table == GRID_TKR || d.KR != 0))
      mark(code, krCol, row, std::to_string(d.KR));
    std::string nom = d.NOM.str();
    // A row whose nominal a calculation mode leaves to the kernel goes with a "*".
    if (table == GRID_TTR && row >= 1 && row <= GTTR_RowMarksCount &&
        (vz::model::nth(runsState().GTTR_RowMarks, row) & ROWMARK_NOM_FREE) != 0)
      nom += "*";
    const NominalTable nominals = table == GRID_TKR ? NominalTable::Drawing : NominalTable::Technology;
    // A nominal its column's check refused keeps that reason (the number no field holds).
    if (checkCode(table, nomCol, row) == 0 && !isNominalTakenByPreparation(nom, nominals, gradeSystem))
      mark(CHECK_BAD_NOMINAL, nomCol, row, d.NOM.str());
  }
  return marked;
}

// A drawing nominal whose runout mark stands after a digit ("30B3", a Latin
// B typed for the class letter В): the kernel reads the row as a runout and
// later stops at a surface the drawing lacks, without naming this row. The
// reading stays, the user is warned at the row before the kernel starts.
void warnRunoutMarksAfterDigits(const TDimensionAndBienItemsSetArr& dims) {
  constexpr int kWarningBox = 0x30;  // the message box with the warning sign, its OK button alone
  for (const auto& d : dims)
    if (const std::string warning = runoutMarkAfterDigitWarning(d.IDTTRRAW, d.NOM.str()); !warning.empty()) {
      os::App_MessageBox("Предупреждение", warning, kWarningBox);
      os::logLine("{WARN} " + warning);
    }
}

// A failed preparation: the log keeps the step's key line with the reason,
// and the reason is kept for the window's box, the batch's line and the CAD
// error file.
// A fault a reader recorded (a damaged file, a row split at a decimal
// comma, no options) says more than the step's own words: it is the reason.
int fail(std::unique_ptr<TVORz_IniFile>& ini, const std::string& key, int code, std::string reason) {
  const TSectionFault& fault = Last_Section_Fault();
  if (!fault.empty()) reason = fault.Message;
  lastPreparationFailure() = {reason, fault.empty() ? std::string() : fault.Reason, fault.empty() ? -1 : fault.Table,
                              fault.Row, fault.Col};
  if (lastPreparationFailure().Row == 0) lastPreparationFailure().Table = -1;
  // The key line stays as it always was (scripts look for it); the reason
  // follows on a line of its own, the last word of the failed step.
  os::logLine(key);
  if (!reason.empty() && key.find(reason) == std::string::npos) os::logLine("{ERR}" + reason);
  if (ini) Close_VORz_IniFile(ini);
  return code;
}

// A failed preparation at a refused cell of a table: the key line names the
// table, the row, the column and the reason, as the kept failure does.
int failAtCell(std::unique_ptr<TVORz_IniFile>& ini, const std::string& key, int code, int table, RefusedCell cell,
               const std::string& why = {}) {
  // A section its reader refused whole marks no cell: the reader's fault says where.
  if (!Last_Section_Fault().empty() && cell.row == 0) return fail(ini, key, code, {});
  if (cell.row != 0 && !why.empty()) cell.why = why;
  std::string reason;
  if (cell.row != 0)
    reason = "Таблица " + tableName(table) + ", строка " + std::to_string(cell.row) + ", столбец " +
             std::to_string(cell.col) + ": " + cell.why;
  else
    reason = "таблица " + tableName(table) + " не прочитана из файла проекта (подробности в журнале)";
  lastPreparationFailure() = {reason, cell.why, cell.row != 0 ? table : -1, cell.row, cell.col};
  if (cell.row != 0) {
    // The batch line gives this line as its reason: it names the table too.
    os::logLine(key + " (таблица " + tableName(table) + ", строка " + std::to_string(cell.row) + ", столбец " +
                std::to_string(cell.col) + ": " + cell.why + ")");
  } else {
    os::logLine(key);
    os::logLine("{ERR}" + reason);
  }
  if (ini) Close_VORz_IniFile(ini);
  return code;
}

int failAtCell(std::unique_ptr<TVORz_IniFile>& ini, const std::string& key, int code, int table,
               const std::string& why = {}) {
  return failAtCell(ini, key, code, table, firstRefused(table), why);
}

// The technology reader counts a row whose two surfaces lie in different
// directions without marking it: the row is marked here, so that the
// failure names it (a surface the table lacks is marked already).
void markTwoDirectionRows(const TDimensionAndBienItemsSetArr& dims) {
  auto dir = [](std::int32_t surf) {
    std::int32_t d = Get_Surf_Dir(surf);
    if (d < 0 && Is_XTO_or_COAT_DimType(surf)) d = Get_Surf_Dir(Get_XTO_COAT_BaseDimType(surf));
    return d;
  };
  for (const auto& d : dims) {
    if (d.KR == 0) continue;  // a row without its second surface (an empty field)
    const std::int32_t d1 = dir(d.NR), d2 = dir(d.KR);
    if (d1 < 0 || d2 < 0 || d1 == d2) continue;
    SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 4, d.IDTTRRAW, GRID_TTR);
    SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 5, d.IDTTRRAW, GRID_TTR);
  }
}

// An input file of the kernel that did not reach the disk: the line names
// the file and the system's reason, and says that the kernel is not started.
std::string notWritten(const std::string& file, const std::string& reason) {
  std::string why = reason.empty() ? "файл " + file + " не записан" : reason;
  if (why.find(file) == std::string::npos) why = "файл " + file + " не записан: " + why;
  lastKernelInputNotWritten() = "Входной файл ядра не записан, расчет не запускается: " + why;
  return "{ERR}" + lastKernelInputNotWritten();
}

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
}

}  // namespace

std::int32_t Mark_Dims_Graph_Errors(int firstCol, int secondCol, int table, const TIntArr& NRs, const TIntArr& KRs,
                                    const TIntArr& rows, TIntArr& faults) {
  TGraphErrKind kind = _gerr_NO_;
  TKR_Graph_Check(faults, NRs, KRs, kind);
  int code = 0, shift = 0;
  switch (kind) {
    case _gerr_NO_CONNECT_:
      code = GRID_CODE_NOT_CONNECTED;
      break;
    case _gerr_CYCLE_:
      code = GRID_CODE_CYCLE;
      break;
    case _gerr_BFS_CONNECTIVITY_:
    case _gerr_DFS_CONNECTIVITY_:
      code = GRID_CODE_NOT_CONNECTED;
      shift = 1;
      break;
    default:
      break;
  }
  if (code != 0)
    for (const std::int32_t f : faults) {
      const int pos = f - shift;
      if (!vz::model::inRange(rows, pos)) continue;
      const int row = vz::model::at(rows, pos);
      SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(code), firstCol, row, table);
      SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(code), secondCol, row, table);
    }
  return kind;
}

std::int32_t TKR_Dims_Graph_Check(const TIntArr& NRs, const TIntArr& KRs, const TIntArr& rows, TIntArr& faults) {
  return Mark_Dims_Graph_Errors(1, 2, GRID_TKR, NRs, KRs, rows, faults);
}

std::int32_t TTR_Dims_Graph_Check(const TIntArr& NRs, const TIntArr& KRs, const TIntArr& rows, TIntArr& faults) {
  return Mark_Dims_Graph_Errors(4, 5, GRID_TTR, NRs, KRs, rows, faults);
}

void DimsTKR_Check_And_HorizSort(TTKR_DimRoots& Roots, std::int32_t& ErrKind) {
  ErrKind = _gerr_NO_;
  Roots.clear();
  auto& dims = modelState().TKR_Dims_Model;
  for (int g = 0; g < kDirections; ++g) {
    Collected c;
    for (std::size_t i = 0; i < dims.size(); ++i) {
      const auto& d = dims[i];
      if (Is_BIEN_Nom(d.NOM.str())) continue;
      const std::int32_t dn = Get_Surf_Dir(d.NR);
      if (dn != g) continue;  // an unknown start surface belongs to no direction
      const std::int32_t dk = Get_Surf_Dir(d.KR);
      if (dk == dn) {
        c.add(i, d);
        continue;
      }
      if (!Is_XTO_COAT_delta(d.NR, d.KR)) {
        SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 1, d.IDTTRRAW, GRID_TKR);
        SetCheckGRIDsCellErrCode(static_cast<std::int8_t>(GRID_CODE_DIFF_DIRS), 2, d.IDTTRRAW, GRID_TKR);
        ErrKind = _gerr_Diff_dir_;
        Roots.clear();
        return;
      }
      if (std::max(dn, dk) == g) c.add(i, d);
    }
    if (c.empty()) continue;
    TIntArr faults;
    const std::int32_t kind = TKR_Dims_Graph_Check(c.nr, c.kr, c.rows, faults);
    if (kind != _gerr_NO_) {
      ErrKind = kind;
      Roots.clear();
      return;
    }
    Roots.push_back(Sort_PointsTree_From_MainPoint(c.nr, c.kr, c.signs));
    for (std::size_t k = 0; k < c.index.size(); ++k) {
      auto& d = dims[c.index[k]];
      d.NR = c.nr[k];
      d.KR = c.kr[k];
      d.ZNAK = c.signs[k];
      if (c.signs[k] < 0) d.NOM = reversedNominal(d.NOM.str());
    }
  }
}

std::int32_t DimsTTR_Blank_Check_And_Sort(TDimensionAndBienItemsSetArr& dims) {
  const std::size_t n = dims.size();
  std::size_t end = 0;
  for (std::size_t j = 1; j + 1 < n; ++j)
    if (dims[j].NOP != dims[0].NOP) {
      end = j;
      break;
    }
  if (end == 0) return 0;
  std::int32_t turned = 0;
  for (int g = 0; g < kDirections; ++g) {
    Collected c;
    for (std::size_t i = 0; i < end; ++i)
      if (dims[i].DIR == g) c.add(i, dims[i]);
    if (c.empty()) return 0;
    TIntArr faults;
    const std::int32_t kind = TTR_Dims_Graph_Check(c.nr, c.kr, c.rows, faults);
    if (kind != _gerr_NO_) return -kind;
    Sort_PointsTree_From_MainPoint(c.nr, c.kr, c.signs);
    for (std::size_t k = 0; k < c.index.size(); ++k) {
      if (c.signs[k] >= 0) continue;
      auto& d = dims[c.index[k]];
      std::swap(d.NR, d.KR);
      ++turned;
      os::ShowMessage_and_LOG("OTLADKA: SWAP on ZAG! Row=" + std::to_string(d.IDTTRRAW) +
                              " ZagDim = " + std::to_string(d.NR) + " <> " + std::to_string(d.KR));
    }
  }
  return turned;
}

namespace {

/// The stage plan of the project into PLN_ARRAY, through a plan grid of its
/// own (the table grids of a window may not exist in a batch run). A project
/// without plan rows leaves the array empty: the plan file then stays empty.
/// False when the plan is longer than its table holds (the loader says so).
bool loadPlanArray(const TVORz_IniFile& ini, GridModel& grid) {
  Clear_PLN_Array();
  setupTableGrid(grid, GRID_PLN);
  if (ini.readSectionPairs(PLN_Section).empty()) return true;
  GridModel* const current = modelState().CURRENT_Grid;
  const bool loaded = Load_TABLPLN_To_Grid(grid, ini);
  if (loaded) Load_GPLN_Grid_To_PLN_Array(grid);
  modelState().CURRENT_Grid = current;
  return loaded;
}

}  // namespace

std::string& lastKernelInputNotWritten() {
  static std::string why;
  return why;
}

TPreparationFailure& lastPreparationFailure() {
  static TPreparationFailure failure;
  return failure;
}

bool Refuse_Drawing_Rows_From_Surface_Zero(const GridModel& grid) {
  for (int r = 1; r < grid.rowCount(); ++r) {
    if (IsGridRowCommented(grid, r) || trimBlanks(grid.cell(1, r)).empty()) continue;
    const std::int32_t nr = GetIntFromStr(grid.cell(1, r), -1);
    if (!Is_Drawing_Row_From_Surface_Zero(nr, GetIntFromStr(grid.cell(2, r), 0))) continue;
    SetCheckGRIDsCellErrCode(CHECK_SURFACE_ZERO, 1, r, GRID_TKR);
    modelState().CheckGRIDsCellsText.set(GRID_TKR, 1, r, trimBlanks(grid.cell(1, r)));
    const std::string why = CheckGRIDsCellReason(GRID_TKR, 1, r);
    lastPreparationFailure() = {
        "Таблица " + tableName(GRID_TKR) + ", строка " + std::to_string(r) + ", столбец 1: " + why, why, GRID_TKR, r,
        1};
    os::logLine("{ERR}OPEN DIM ERROR TKR: строка " + std::to_string(r) + ", столбец 1: " + why);
    return true;
  }
  return false;
}

std::int32_t LOAD_AND_PPREPARE_KERNOD_MODEL(const std::string& fileName, bool DrawingOnly) {
  lastKernelInputNotWritten().clear();
  lastPreparationFailure() = {};
  Clear_Section_Fault();
  std::unique_ptr<TVORz_IniFile> ini;
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec))
    return fail(ini, "{ERR}OPEN VORz-FILE ERROR: " + fileName, PREP_NO_PROJECT,
                "файл проекта не найден: " + fileName);
  // The kernel's input goes into the work folder: no other run may be
  // writing there meanwhile (the lock is kept through the kernel's run).
  std::string busy;
  if (!acquireWorkFolderLock(modelState().CURRENT_VORz_Files.WorkDir, workFolderLockWaitMs(), &busy)) {
    // Said once, by the failed preparation's box.
    os::logLine("{ERR} " + busy);
    return fail(ini, "{ERR}WORK FOLDER BUSY: " + modelState().CURRENT_VORz_Files.WorkDir, PREP_FOLDER_BUSY, busy);
  }
  ini = Open_VORz_IniFile_For_Read(fileName);
  if (!ini)
    return fail(ini, "{ERR}OPEN VORz-FILE ERROR: " + fileName, PREP_NO_PROJECT,
                "файл проекта не открывается для чтения: " + fileName);
  // What the reader passes over (a section twice, an option section
  // missing) is told as the window's open tells it, and the run goes on.
  for (const std::string& warning : Project_File_Warnings(fileName)) os::logLine("{WARN} " + warning);

  runsState().SURFS_Model = Read_SurfsPARAM_To_TCTRlinesArr(*ini);
  if (runsState().SURFS_Model.empty())
    return fail(ini, "{ERR}OPEN SURF ERROR TCTRlinesArr: " + fileName, PREP_NO_SURFACES, noSurfacesReason(fileName));
  // A type no calculation takes would stop the kernel at its first
  // dimension of the surface, with the dimension's row named, not the surface's.
  if (const RefusedCell type = firstBadSurfType(); type.row != 0)
    return failAtCell(ini, "{ERR}OPEN SURF ERROR TCTRlinesArr: " + fileName, PREP_SURF_TYPE, GRID_SURF, type);
  // A coordinate that is no number would reach the board as the not-set
  // marker, and the part would be drawn as one line.
  if (const RefusedCell number = firstBadSurfNumber(); number.row != 0)
    return failAtCell(ini, "{ERR}OPEN SURF ERROR TCTRlinesArr: " + fileName, PREP_SURF_NUMBER, GRID_SURF, number);

  std::int32_t errCount = 0;
  modelState().TKR_Dims_Model = Read_DimsPARAM_To_TDimensionItemsSetArr(*ini, errCount);
  if (errCount == 0)
    errCount = markUnreadableDimCells(modelState().TKR_Dims_Model, GRID_TKR, 1, 2, 3, projectGradeSystem(*ini));
  if (errCount != 0)
    return failAtCell(ini, "{ERR}OPEN DIM ERROR TKR TDimensionItemsSetArr: " + fileName, PREP_TKR_CELLS, GRID_TKR);
  // A dimension written from its second surface to its first still makes a
  // chain, and the kernel would place the surface beyond the part without a
  // word: the user is warned before it starts.
  vz::dimchain::Check_Drawing_Nominal_Signs(modelState().TKR_Dims_Model, runsState().SURFS_Model);
  warnRunoutMarksAfterDigits(modelState().TKR_Dims_Model);

  std::int32_t errKind = 0;
  DimsTKR_Check_And_HorizSort(runsState().TKR_DimRoots, errKind);
  if (errKind != 0)
    return failAtCell(ini, "{ERR}DIM CHECK AND HORIZSORT ERROR TKR TDimensionItemsSetArr: " + fileName,
                      PREP_DIM_CHECK, GRID_TKR);

  if (!DrawingOnly) {
    modelState().TTR_Dims_Model = Read_DimsPARAM_T_To_TDimensionItemsSetArr(*ini, errCount);
    // The reader counts a surface of no direction without marking it.
    const int marked = markUnreadableDimCells(modelState().TTR_Dims_Model, GRID_TTR, 4, 5, 6, projectGradeSystem(*ini));
    if (errCount == 0) errCount = marked;
    if (errCount != 0) {
      markTwoDirectionRows(modelState().TTR_Dims_Model);
      return failAtCell(ini, "{ERR}OPEN DIM ERROR TTR TDimensionItemsSetArr: " + fileName, PREP_DIM_CHECK, GRID_TTR);
    }
    if (DimsTTR_Blank_Check_And_Sort(modelState().TTR_Dims_Model) < 0)
      return failAtCell(ini, "{ERR}DIM CHECK AND HORIZSORT ERROR TTR TDimensionItemsSetArr: " + fileName,
                        PREP_DIM_CHECK, GRID_TTR);
  }

  if (Load_Options_From_Ini(*ini, modelState().vnvxOPTIONS) <= 0) {
    Record_Section_Fault(No_Options_Fault(*ini));
    return fail(ini, "{ERR}OPEN OPTIONS: " + fileName, PREP_NO_OPTIONS,
                "в файле проекта нет ни одной строки параметров расчета (разделы [" +
                    std::string(OPT_SECTION_OPTIONS) + "] и [" + std::string(OPT_SECTION_NOVARIL) +
                    "]; файл кончается строкой " + std::to_string(rawLines(fileName).size()) +
                    "): файл, видимо, обрезан. Расчет не выполняется; восстановите файл из копии.");
  }
  settleNumericOptions(fileName);

  // The plan goes to the kernel in every mode, but only the calculation on
  // the stages reads it: a cell that cannot be read stops that one, at the
  // cell, and no other. Its marks are no failure of another mode's run.
  const int markedTable = modelState().LAST_CheckGRIDs_ErrTable;
  GridModel plan;
  if (!loadPlanArray(*ini, plan))
    return fail(ini, "{ERR}OPEN PLN ERROR TABLPLN: " + fileName, PREP_PLN_TABLE,
                "таблица «Этапы» (раздел [" + std::string(PLN_Section) +
                    "]) не прочитана: в ней больше строк, чем вмещает таблица");
  if (runsState().LAST_Kernod_Calc_Number == PLN_READING_CALC_MODE) {
    if (const TSectionFault cell = Find_Plan_Cell_Fault(plan, fileName, ini.get()); !cell.empty()) {
      Record_Section_Fault(cell);
      return fail(ini, "{ERR}OPEN PLN ERROR TABLPLN: " + fileName, PREP_PLN_CELLS, {});
    }
  } else {
    modelState().LAST_CheckGRIDs_ErrTable = markedTable;
  }
  Close_VORz_IniFile(ini);
  // Every input file of the kernel must reach the disk whole; one that did
  // not fails the preparation, so that the kernel never runs on it.
  const auto& files = modelState().KERNEL_WORK_FILES;
  auto notWrittenFail = [&](const std::string& file, const std::string& reason, int code) {
    const std::string line = notWritten(file, reason);
    return fail(ini, line, code, lastKernelInputNotWritten());
  };
  std::string optError;
  if (!Write_Options_To_Ini_File(files[kwfOPT], modelState().vnvxOPTIONS, &optError))
    return notWrittenFail(files[kwfOPT], optError, KERNOD_FILE_ERROR);
  const int tkr = Write_KERNOD_TKR_File(files[kwfTKR], runsState().TKR_DimRoots);
  if (tkr == KERNOD_FILE_ERROR) return notWrittenFail(files[kwfTKR], lastServiceWriteFailure(), tkr);
  if (tkr != 0) return failAtCell(ini, "{ERR}WRITE TKR ERROR: " + files[kwfTKR], tkr, GRID_TKR, lastValueTooWide());
  const int ttr = Write_KERNOD_TTR_File(files[kwfTTR]);
  if (ttr == KERNOD_FILE_ERROR) return notWrittenFail(files[kwfTTR], lastServiceWriteFailure(), ttr);
  if (ttr != 0) return failAtCell(ini, "{ERR}WRITE TTR ERROR: " + files[kwfTTR], ttr, GRID_TTR, lastValueTooWide());
  if (Write_KERNOD_PLN_File(files[kwfPLN]) < 0)
    return notWrittenFail(files[kwfPLN], lastServiceWriteFailure(), KERNOD_FILE_ERROR);
  return PREP_OK;
}

std::string ReplaceModelErrCode(std::string sErr) {
  replaceAll(sErr, "-100", "НЕВЕРНЫЙ НОМЕР");
  replaceAll(sErr, "-200", "НЕВЕРНОЕ ЗНАЧЕНИЕ");
  replaceAll(sErr, "-300", "НЕВЕРНЫЙ НОМЕР");
  return sErr;
}

}  // namespace vz::runs
