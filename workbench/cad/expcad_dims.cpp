#include "workbench/cad/expcad_dims.h"

#include "workbench/cad/record_nominals.h"
#include "workbench/model/allowance_warnings.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/part_records.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/record_file_lines.h"
#include "workbench/model/ttp_file.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_helpers.h"
#include "workbench/os/utf8_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vz::cad {

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Only blanks: a line of NUL bytes or other control bytes is no empty line
// but a record that cannot be read.
bool isBlankLine(std::string_view s) { return std::all_of(s.begin(), s.end(), isBlankByte); }

bool surfaceNumberFits(const ExpCADRecord& rec, std::string_view key, std::string& why) {
  const std::string v = trimBlanks(rec.value(key));
  if (v.empty()) return true;
  const auto n = parseInt32(v);
  if (!n) {
    why = std::string(key) + " не целое число: " + vz::model::shortenedText(v);
    return false;
  }
  if (*n != NOT_SET_INT && (*n < -EXPCAD_MaxSurfaceNumber || *n > EXPCAD_MaxSurfaceNumber)) {
    why = std::string(key) + " = " + vz::model::shortenedText(v) + " вне диапазона номеров поверхностей (-" +
          std::to_string(EXPCAD_MaxSurfaceNumber) + " .. " + std::to_string(EXPCAD_MaxSurfaceNumber) + ")";
    return false;
  }
  return true;
}

/// The nominal of a technology line with its type letter when it has none.
/// The kernel and the board write a diameter's nominal as the number alone
/// ("30.000", type 4); without its letter the table row would be a linear
/// dimension between one surface and itself. (GetDimTypePrefix gives the
/// whole text back when there is no letter, so it cannot tell.)
std::string ttrNominal(const ExpCADRecord& line, std::int32_t dtype) {
  return Nominal_With_Kind_Letter(line.value("NOM"), Get_DimNomPrefix_Via_DimType(dtype));
}

TRowValues ttrRow(const ExpCADRecord& line, std::int32_t nop, const std::vector<int>& columns, bool shiftKR) {
  const std::int32_t dtype = expCADint(line, "DTYPE", NOT_SET_INT);
  TRowValues row;
  for (int c : columns) {
    std::string v;
    if (c == 0) {
      v = ClearDIRinDimNameFormDIMfile(line.value("DNAME"));
    } else if (c == 5 && shiftKR) {
      v = std::to_string(KR_Of_Exchanged_Record(expCADint(line, "KR", 0), dtype));
    } else if (c == 6) {
      v = ttrNominal(line, dtype);
    } else {
      v = line.value(Get_FLD_Name_Via_TTR_Index_NORARZ(c));
    }
    row.push_back({c, v});
  }
  const std::int32_t id = expCADint(line, "IDTTRRAW", 0);
  row.push_back({-1, std::to_string(id == 0 ? NOT_FOUND : Get_GTTR_Row_via_TTR_Dim_Index(id))});
  row.push_back({1, expCADoperText(nop)});
  return row;
}

std::string tkrValue(const ExpCADRecord& line, int column, std::int32_t dtype, std::int32_t znak) {
  const std::string key = Get_FLD_Name_Via_TKR_Index(column);
  std::string v = trimBlanks(line.value(key));
  if (v.find("-11111") != std::string::npos) return "";
  if (key == "KR" && Is_Layer_Record_Type(dtype))
    return std::to_string(KR_Of_Exchanged_Record(GetIntFromStr(v, 0), dtype));
  if (key == "NOM") {
    if (dtype == 7) return "b" + v;
    // The board writes a nominal as the user typed it, which may carry its
    // letter ("D30h7"): the letter of the type goes in front only when it
    // has none.
    if (dtype >= 4 && dtype <= 6) v = Nominal_With_Kind_Letter(v, Get_DimNomPrefix_Via_DimType(dtype));
    if (znak != 1) v = "-" + v;
  }
  return v;
}

/// Writes the kept lines over the file through a temporary file beside it.
bool writeLines(const std::string& fileName, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  return writeContourFileWhole(fileName, text);
}

/// A value of a computed column as the table writes it: a not-set marker is
/// no value, and a number carries no plus sign ("+0.021" is 0.021).
std::string computedCell(std::string v) {
  v = trimBlanks(v);
  if (v.find("-11111") != std::string::npos) return "";
  if (!v.empty() && v.front() == '+') v.erase(0, 1);
  return v;
}

/// The grade the kernel found from a computed tolerance, as the grade column
/// takes it; empty when there is none to write. The kernel marks a tolerance
/// wider than the found grade's with "+" and a tighter one with "-" ("+8",
/// "-5"): such a mark says the tolerance is no grade at all, the grade
/// column reads no sign, and the row keeps the grade the user gave (so does
/// the mark "?-" of a dimension whose lower limit falls below zero).
std::string computedGrade(const std::string& value) {
  const std::string v = trimBlanks(value);
  if (v.empty() || v.find("-11111") != std::string::npos || v.find_first_of("+-?") != std::string::npos) return "";
  return v;
}

/// The operation of each data row of the technology table as the scan of
/// the table reads it: an empty cell continues the operation above, and the
/// first rows belong to operation 0.
std::vector<std::int32_t> rowOperations(const GridModel& g) {
  std::vector<std::int32_t> ops(static_cast<std::size_t>(std::max(0, g.rowCount())), 0);
  std::int32_t current = 0;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const std::string text = trimBlanks(g.cell(1, r));
    if (!text.empty()) current = Get_Signed_NOP_From_OperStr(text);
    ops[static_cast<std::size_t>(r)] = current;
  }
  return ops;
}

}  // namespace

std::vector<int> TKR_Column_List() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}; }
std::vector<int> TTR_Column_List() { return {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}; }

std::string ExpCADRecord::value(std::string_view key) const {
  for (const auto& [k, v] : pairs)
    if (k == key) return v;
  return {};
}

std::string readExpCADRecord(std::string_view line, ExpCADRecord& rec) {
  rec.pairs.clear();
  std::size_t i = 0;
  auto blanks = [&] {
    while (i < line.size() && isBlankByte(line[i])) ++i;
  };
  blanks();
  if (i >= line.size() || line[i] != '(') return "запись не начинается с \"(\"";
  ++i;
  for (;;) {
    blanks();
    if (i >= line.size()) return "запись не закрыта \")\"";
    if (line[i] == ')') {
      ++i;
      blanks();
      if (i != line.size()) return "после конца записи идет текст: " + std::string(line.substr(i, 20));
      return {};
    }
    if (line[i] != '(') return "ожидалась пара (\"КЛЮЧ\" . значение) в позиции " + std::to_string(i + 1);
    ++i;
    blanks();
    if (i >= line.size() || line[i] != '"') return "ключ пары не в кавычках в позиции " + std::to_string(i + 1);
    const std::size_t keyEnd = line.find('"', i + 1);
    if (keyEnd == std::string_view::npos) return "ключ пары не закрыт кавычкой";
    std::string key(line.substr(i + 1, keyEnd - i - 1));
    i = keyEnd + 1;
    blanks();
    if (i >= line.size() || line[i] != '.') return "после ключа " + key + " нет точки";
    ++i;
    blanks();
    std::string val;
    if (i < line.size() && line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return "значение ключа " + key + " не закрыто кавычкой";
      val = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      const std::size_t from = i;
      while (i < line.size() && !isBlankByte(line[i]) && line[i] != ')' && line[i] != '(' && line[i] != '"') ++i;
      val = std::string(line.substr(from, i - from));
    }
    blanks();
    if (i >= line.size() || line[i] != ')') return "пара ключа " + key + " не закрыта \")\"";
    ++i;
    rec.pairs.emplace_back(std::move(key), std::move(val));
  }
}

bool takeExpCADRecord(const std::string& line, std::size_t lineNo, const std::string& file, std::string_view badNopText,
                      ExpCADRecord& rec, std::int32_t& nop) {
  rec.pairs.clear();
  if (isBlankLine(line)) return false;
  const std::string where = "строка " + std::to_string(lineNo) + " файла " + file;
  auto refuse = [&](const std::string& why) {
    vz::os::ShowMessage_and_LOG("{ERR} Запись размера не загружена (" + why + "): " + where);
    return false;
  };
  // A record in another code page would put bytes into the grid that no
  // text of the workbench holds.
  if (os::firstInvalidUtf8(line)) return refuse("байты не в кодировке UTF-8");
  if (const std::string why = readExpCADRecord(line, rec); !why.empty()) return refuse(why);
  const std::string nopText = trimBlanks(rec.value("NOP"));
  if (nopText.empty()) {
    nop = 0;  // a record without an operation belongs to operation 0
  } else if (const auto n = parseInt32(nopText)) {
    nop = *n;
  } else {
    if (!badNopText.empty()) vz::os::ShowMessage_and_LOG(std::string(badNopText) + nopText);
    return refuse("NOP не целое число: " + nopText);
  }
  std::string why;
  if (!surfaceNumberFits(rec, "NR", why) || !surfaceNumberFits(rec, "KR", why)) return refuse(why);
  return true;
}

std::int32_t expCADint(const ExpCADRecord& rec, std::string_view key, std::int32_t bad, std::string_view badText) {
  const std::string v = rec.value(key);
  if (trimBlanks(v).empty()) return 0;
  if (const auto n = parseInt32(trimBlanks(v))) return *n;
  if (!badText.empty()) vz::os::ShowMessage_and_LOG(std::string(badText) + vz::model::shortenedText(v));
  return bad;
}

std::int32_t expCADint(const std::string& line, std::string_view key, std::int32_t bad, std::string_view badText) {
  const std::string v = ClearStartEndQuotes(fld(line, key));
  if (trimBlanks(v).empty()) return 0;
  if (const auto n = parseInt32(trimBlanks(v))) return *n;
  if (!badText.empty()) vz::os::ShowMessage_and_LOG(std::string(badText) + vz::model::shortenedText(v));
  return bad;
}

std::string expCADoperText(std::int32_t nop) { return Get_STR_OPER_NUMBER(nop); }

bool Is_expCAD_Exchange_File(const std::string& fileName) {
  return upperLatin(fs::path(fileName).filename().string()) == upperLatin(EXPCAD_FileName);
}

bool Backup_expCAD_File(const std::string& fileName) {
  const std::string bak = fileName + ".BAK";
  std::error_code ec;
  if (fs::exists(bak, ec)) {
    int n = 1;
    while (fs::exists(bak + std::to_string(n), ec)) ++n;
    fs::rename(bak, bak + std::to_string(n), ec);
    if (ec) return false;
  }
  return copyFileOver(fileName, bak);
}

void Read_TTR_Dims_From_expCAD_File(TGridValues& rows, const std::string& fileName, const std::vector<int>& columns,
                                    const std::vector<std::int32_t>& operations, bool shiftKR) {
  rows.clear();
  if (!os::pathExists(fileName)) return;
  const bool consume = Is_expCAD_Exchange_File(fileName);
  const std::vector<std::string> lines = Get_DimRecordLines_From_File(fileName);
  std::vector<std::string> kept;
  bool full = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (isBlankLine(line)) continue;
    ExpCADRecord rec;
    std::int32_t nop = 0;
    // A record that cannot be read whole is not read: it stays in the file.
    if (!takeExpCADRecord(line, n + 1, fileName, "BAD expCAD TTR NOP val: NOP = ", rec, nop)) {
      kept.push_back(line);
      continue;
    }
    const bool listed = operations.empty() || std::find(operations.begin(), operations.end(), nop) != operations.end();
    if (nop == DRAWING_OPER || !listed) {
      kept.push_back(line);
      continue;
    }
    if (static_cast<int>(rows.size()) >= EXPCAD_TTR_Capacity) {
      if (!full)
        vz::os::ShowMessage_and_LOG("{ERR} В файле размеров больше " + std::to_string(EXPCAD_TTR_Capacity) +
                                    " технологических размеров, остальные не загружены: " + fileName);
      full = true;
      kept.push_back(line);
      continue;
    }
    rows.push_back(ttrRow(rec, nop, columns, shiftKR));
  }
  if (!consume || rows.empty()) return;
  // The lines taken leave the exchange file only once its backup stands.
  if (!Backup_expCAD_File(fileName) || !writeLines(fileName, kept)) rows.clear();
}

void Load_Oper_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName, std::int32_t operation,
                                              const std::vector<int>& columns, bool shiftKR) {
  Read_TTR_Dims_From_expCAD_File(rows, fileName, columns, {operation}, shiftKR);
}

void Load_All_Opers_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName,
                                                   const std::vector<int>& columns, bool shiftKR) {
  Read_TTR_Dims_From_expCAD_File(rows, fileName, columns, {}, shiftKR);
}

void Read_TKR_Dims_From_expCAD_File(TGridValues& rows, const std::string& fileName, const std::vector<int>& columns,
                                    bool rewrite) {
  rows.clear();
  if (!os::pathExists(fileName)) return;
  std::vector<std::string> others;
  // The lines not taken go beside the file as the file holds them.
  const std::vector<std::string> lines = Get_StringList_From_File(fileName);
  const bool kernelFile = Is_Kernel_Record_File(fileName);
  bool full = false;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& raw = lines[n];
    if (isBlankLine(raw)) continue;
    const std::string line = Dim_Record_Line_Text(kernelFile, raw);
    ExpCADRecord rec;
    std::int32_t nop = 0;
    if (!takeExpCADRecord(line, n + 1, fileName, "BAD expCAD NOP val: NOP = ", rec, nop)) {
      others.push_back(raw);  // not read: kept beside the file with the lines not taken
      continue;
    }
    const std::int32_t dtype = expCADint(rec, "DTYPE", NOT_SET_INT);
    if (nop != DRAWING_OPER) {
      others.push_back(raw);
      continue;
    }
    if (dtype == 77) continue;
    if (static_cast<int>(rows.size()) >= EXPCAD_TKR_Capacity) {
      if (!full)
        vz::os::ShowMessage_and_LOG("{ERR} В файле размеров больше " + std::to_string(EXPCAD_TKR_Capacity) +
                                    " размеров чертежа, остальные не загружены: " + fileName);
      full = true;
      continue;
    }
    const std::int32_t znak = expCADint(rec, "ZNAK", 1);
    TRowValues row;
    for (int c : columns) row.push_back({c, tkrValue(rec, c, dtype, znak)});
    rows.push_back(std::move(row));
  }
  // The rewrite keeps the lines of the other operations beside the file,
  // which itself stays as it is.
  if (rewrite && (!Backup_expCAD_File(fileName) || !writeLines(fileName + ".BAK", others))) {
    rows.clear();
    return;
  }
  if (!rows.empty()) rows.push_back({});
}

void Load_TKR_Dims_From_expCAD_To_GridValues(TGridValues& rows, const std::string& fileName,
                                             const std::vector<int>& columns) {
  Read_TKR_Dims_From_expCAD_File(rows, fileName, columns, true);
}

std::vector<int> TTR_Computed_Column_List() { return {6, 7, 8, 9, 10}; }

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::int32_t Load_Kernel_Results_Into_GTTR(const std::string& dimFile) {
  GridModel* grid = modelState().TABLE_GRIDS[GRID_TTR];
  if (!grid || !os::pathExists(dimFile)) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TTR DATA!!!");
    return -1;
  }
  const std::vector<std::string> lines = Get_DimRecordLines_From_File(dimFile);
  GridModel& g = *grid;
  const std::vector<std::int32_t> ops = rowOperations(g);
  std::vector<bool> taken(ops.size(), false);
  // The first row not yet taken of the operation with these surfaces.
  auto findRow = [&](std::int32_t nop, const std::string& nr, const std::string& kr) {
    for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
      const auto i = static_cast<std::size_t>(r);
      if (taken[i] || ops[i] != nop || IsCommentStr(g.cell(0, r)) || IsGridRowEmpty(g, r)) continue;
      if (trimBlanks(g.cell(4, r)) == nr && trimBlanks(g.cell(5, r)) == kr) return r;
    }
    return -1;
  };
  std::int32_t changed = 0, unmatched = 0;
  std::string negatives, belowRequired;
  // The kernel's error file of the same run names the dimensions whose
  // allowance came out below the one required.
  const std::vector<TAllowanceWarning> warned =
      Read_Allowance_Warnings((fs::path(dimFile).parent_path() / "VORTENA.ERR").string());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    ExpCADRecord rec;
    std::int32_t nop = 0;
    if (!takeExpCADRecord(lines[n], n + 1, dimFile, "BAD expCAD TTR NOP val: NOP = ", rec, nop)) continue;
    if (nop == DRAWING_OPER || nop == NOT_SET_INT) continue;
    const std::int32_t dtype = expCADint(rec, "DTYPE", NOT_SET_INT);
    if (Is_BIEN_DimType(dtype)) continue;
    const std::string nr = std::to_string(expCADint(rec, "NR", 0));
    const std::string kr = std::to_string(KR_Of_Exchanged_Record(expCADint(rec, "KR", 0), dtype));
    // The preparation may turn a blank's dimension round; the row is the same.
    int row = findRow(nop, nr, kr);
    if (row < 0) row = findRow(nop, kr, nr);
    if (row < 0) {
      ++unmatched;
      os::logLine("Load_Kernel_Results_Into_GTTR: размер " + expCADoperText(nop) + ": " + nr + " - " + kr +
                  " без строки в таблице \"Технология\": строка " + std::to_string(n + 1) + " файла " + dimFile);
      continue;
    }
    taken[static_cast<std::size_t>(row)] = true;
    // The warning names the dimension by the number the kernel gave it in
    // the run, which its record carries in its name.
    const bool belowRequiredHere =
        Allowance_Warning_Names(warned, rec.value("DNAME"), nop, expCADint(rec, "NR", 0), expCADint(rec, "KR", 0));
    for (int c : TTR_Computed_Column_List()) {
      std::string v = c == 6   ? computedCell(ttrNominal(rec, dtype))
                      : c == 9 ? computedGrade(rec.value("IT"))
                               : computedCell(rec.value(Get_FLD_Name_Via_TTR_Index_NORARZ(c)));
      // A computed allowance below zero would make the next calculation
      // refuse the row: the user's own allowance stays, and the user is told.
      if (c == 10 && IsNegativeAllowanceText(v)) {
        negatives += (negatives.empty() ? "" : ", ") + expCADoperText(nop) + ": " + nr + " - " + kr + " (" + v + ")";
        continue;
      }
      // An allowance the kernel found below the required one is what this
      // process leaves, not what the user asks: written as the required
      // allowance it would ask less of the next calculation (an allowance of
      // 0 on a surface machined again stops it) and silence the warning.
      if (c == 10 && belowRequiredHere) {
        const std::string kept = trimBlanks(g.cell(10, row));
        belowRequired += (belowRequired.empty() ? "" : ", ") + expCADoperText(nop) + ": " + nr + " - " + kr + " (" +
                         (v.empty() ? std::string("?") : v) + (kept.empty() ? std::string() : " < " + kept) + ")";
        continue;
      }
      // A deviation of 0 is written as no text: the table holds it as "0".
      if ((c == 7 || c == 8) && v.empty() && !computedCell(rec.value("NOM")).empty()) v = "0";
      // What the kernel did not compute (a not-set marker, no value) is no
      // result: the cell keeps what the user gave, an allowance above all.
      if (v.empty()) continue;
      g.setCell(c, row, v);
    }
    ++changed;
  }
  if (changed == 0) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TTR DATA!!!");
    return -1;
  }
  if (unmatched > 0)
    vz::os::ShowMessage_and_LOG("{ERR} Результаты расчета: " + std::to_string(unmatched) +
                                " размер(ов) без строки в таблице \"Технология\" не загружены (см. журнал)");
  Tell_Allowances_Kept(negatives, belowRequired);
  SetProjectModified();
  return changed;
}
#pragma GCC diagnostic pop

std::int32_t Replace_GTTR_From_expCAD_File(const std::string& fileName) {
  TGridValues rows;
  Load_All_Opers_Dims_From_expCAD_To_GridValues(rows, fileName, TTR_Column_List(), true);
  GridModel* grid = modelState().TABLE_GRIDS[GRID_TTR];
  if (rows.empty() || !grid) {
    vz::os::ShowMessage_and_LOG("NO IMPORT TTR DATA!!!");
    return -1;
  }
  Grid_Change_As_One_Step(*grid, [&] { Load_GridValues_To_Grid(*grid, rows, NOT_FOUND); });
  const auto n = static_cast<std::int32_t>(rows.size());
  Clear_GridValues(rows);
  return n;
}

}  // namespace vz::cad
