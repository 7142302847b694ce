#include "workbench/model/ttp_file.h"

#include "workbench/model/allowance_warnings.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace vz::model {

namespace {

constexpr int kInitialRows = 400;
constexpr int kTagField = 13;
constexpr int kMetricField = 12;
constexpr int kHiddenField = 6;

// Byte offset of the character `chars` characters into a UTF-8 text (the
// end of the text when it is shorter): fields are counted in characters,
// which were single bytes in the kernel's code page.
std::size_t charOffset(std::string_view s, std::size_t from, std::size_t chars) {
  std::size_t i = from;
  while (i < s.size() && chars > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --chars;
  }
  return i;
}

// The characters of a whole line after its comment mark: the widths of
// its fourteen fields.
constexpr std::size_t kTtpLineChars = 144;

// The number of characters from `from` to the end of a UTF-8 text.
std::size_t charCount(std::string_view s, std::size_t from) {
  std::size_t n = 0;
  for (std::size_t i = from; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}

/// Where and why the last read of a technology file failed.
struct TtpFailure {
  std::string file;
  int line = 0;
  std::string why;
};

TtpFailure& lastTtpFailure() {
  static TtpFailure failure;
  return failure;
}

bool hasControlCharacter(std::string_view s) {
  for (unsigned char c : s)
    if (c < 32) return true;
  return false;
}

// Fills row i of the grid from one line; 0 or the failing check's code.
int takeLine(GridModel& g, int i, std::string line) {
  g.setCell(0, i, "");
  if (!line.empty() && line[0] == '*') {
    line.erase(0, 1);
    g.setCell(0, i, "*");
  }
  if (hasControlCharacter(line)) return -1;
  std::size_t p = 0;
  int shift = 0;
  for (int f = 1; f <= 14; ++f) {
    const auto width = static_cast<std::size_t>(at(TTP_fmt, f).Width);
    const std::size_t end = charOffset(line, p, width);
    std::string text = line.substr(p, end - p);
    p = end;
    const int code = CheckAndFormat_CellValue_via_fmt(text, TTP_fmt, f);
    if (code != 0) return code;
    const std::string value = trimBlanks(text);
    if (f == kHiddenField) {
      shift = -1;
    } else if (f == kMetricField) {
      // The metric is judged as the integer part of its number: one that no
      // 32-bit integer holds is no metric the kernel wrote, and the line is
      // refused rather than cut to an arbitrary value.
      const double m = std::trunc(GetFloatFromStr(value, NOT_SET_REAL));
      if (!(m >= std::numeric_limits<std::int32_t>::min() && m <= std::numeric_limits<std::int32_t>::max())) {
        os::logLine("{ERR} Load_TTP_File_To_GTTR: строка " + std::to_string(i) +
                    ": метрика размера вне диапазона целых чисел: " + shortenedText(value));
        return -1;
      }
      g.setCell(f + shift, i, static_cast<std::int32_t>(m) == NOT_SET_INT ? std::string() : value);
    } else if (f == kTagField) {
      g.setCell(f + shift, i, value);
      if (g.cell(0, i) != "*") g.setCell(0, i, ClearDIRinDimNameFormDIMfile(value));
    } else {
      g.setCell(f + shift, i, value);
    }
  }
  return 0;
}

/// A number's text without its plus sign.
std::string unsigned_(std::string v) {
  v = trimBlanks(v);
  if (!v.empty() && v.front() == '+') v.erase(0, 1);
  return v;
}

/// The technology by stages in the forms the table holds itself: the
/// operation as its three-digit number with its step (the row's place among
/// the operation's live rows; operation 0 has none), the nominal without
/// blanks, deviations without a plus sign (0 where the kernel wrote none),
/// and the grade as its number ("h14" is grade 14). A computed allowance
/// below zero gives way to the allowance of the row's stage in the plan
/// (empty when no stage is found) and is named in `negatives`; so does one
/// the kernel warned of (`warned`) as below the required one, named in
/// `belowRequired` (kept as computed when no stage is found).
void settleTechnologyForms(GridModel& g, const std::vector<TAllowanceWarning>& warned, std::string& negatives,
                           std::string& belowRequired) {
  std::string op;
  int step = 0;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const std::string text = trimBlanks(g.cell(1, r));
    if (IsGridRowEmpty(g, r)) continue;
    if (!text.empty()) {
      std::string digits, control;
      for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
        else control += c;
      }
      if (digits.empty()) continue;  // no number to pad: left as the kernel wrote it
      while (digits.size() > 1 && digits.front() == '0') digits.erase(0, 1);
      if (digits != "0")
        while (digits.size() < 3) digits.insert(0, "0");
      if (digits + control != op) step = 0;
      op = digits + control;
    }
    const bool live = g.cell(0, r) != "*";
    if (live && op != "0" && !op.empty()) ++step;
    g.setCell(1, r, op == "0" || !live ? op : op + "." + std::to_string(step));
    std::string nom;
    for (char c : g.cell(6, r))
      if (c != ' ') nom += c;
    g.setCell(6, r, nom);
    for (int c : {7, 8}) {
      std::string v = unsigned_(g.cell(c, r));
      if (v.empty() && !nom.empty()) v = "0";
      g.setCell(c, r, v);
    }
    std::string grade;
    for (char c : g.cell(9, r))
      if (c >= '0' && c <= '9') grade += c;
    g.setCell(9, r, grade);
  }
  // The stages each surface is machined in, in stage order, as the plan in
  // the window gives them (the plan the calculation by stages used). The
  // blank (stage 1) has its own rows of operation 0, and the two heat
  // treatments (stages 3 and 7) give no dimension.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> stages;  // surface -> (grade, allowance)
  if (GridModel* plan = GetGridViaInd(GRID_PLN)) {
    for (int i = plan->fixedRows(); i < plan->rowCount(); ++i) {
      const std::string surf = trimBlanks(plan->cell(1, i));
      if (plan->cell(0, i) == "*" || surf.empty()) continue;
      for (int k = 2; k <= PLN_StageCount; ++k) {
        if (k == 3 || k == 7 || 2 * k + 1 >= plan->colCount()) continue;
        const std::int32_t it = PLN_StrToInt(plan->cell(2 * k, i));
        if (it == 0 || it == PLN_EMPTY_INT) continue;
        stages[surf].emplace_back(std::to_string(it), trimBlanks(plan->cell(2 * k + 1, i)));
      }
    }
  }
  // A computed allowance below zero is one the kernel would refuse as the
  // row's minimal allowance, and an empty one makes the next calculation
  // stop on a surface machined again without allowance. The row was made
  // from a stage of the plan: the allowance that stage asks for is the
  // row's input, as the kernel first wrote it before the calculation
  // replaced it by what the blank really leaves. The rows of a surface
  // follow its stages in order; a stage is recognised by its grade.
  std::map<std::string, std::size_t> next;
  for (int r = g.fixedRows(); r < g.rowCount(); ++r) {
    const std::string op = trimBlanks(g.cell(1, r));
    if (IsGridRowEmpty(g, r) || g.cell(0, r) == "*" || op.empty() || op == "0" || op[0] < '0' || op[0] > '9') continue;
    const std::string surf = trimBlanks(g.cell(5, r)), grade = g.cell(9, r);
    std::string planned;
    bool found = false;
    if (auto it = stages.find(surf); it != stages.end()) {
      for (std::size_t k = next[surf]; k < it->second.size() && !found; ++k) {
        if (it->second[k].first != grade) continue;
        found = true;
        planned = it->second[k].second;
        next[surf] = k + 1;
      }
    }
    // The kernel's warning names the dimension by the name of its line,
    // the operation by its number and the surfaces as the line has them.
    const bool negative = IsNegativeAllowanceText(g.cell(10, r));
    const bool belowRequiredHere =
        !negative && Allowance_Warning_Names(warned, g.cell(12, r), Get_Signed_NOP_From_OperStr(op),
                                             parseInt32(trimBlanks(g.cell(4, r))).value_or(NOT_SET_INT),
                                             parseInt32(surf).value_or(NOT_SET_INT));
    if (!negative && !belowRequiredHere) continue;
    // Written as the kernel writes an allowance of the plan ("(F6.2)"); a
    // stage without one has 0, as the kernel gives it.
    const double z = planned.empty() ? 0.0 : GetFloatFromStr(planned, -1.0);
    planned = found && z >= 0.0 && z < 1e6 ? formatFixed(z, 2) : std::string();
    std::string& list = negative ? negatives : belowRequired;
    list += (list.empty() ? "" : ", ") + op + ": " + trimBlanks(g.cell(4, r)) + " - " + surf + " (" +
            trimBlanks(g.cell(10, r)) + (planned.empty() ? std::string(")") : " -> " + planned + ")");
    // The computed allowance of a warned row is no required one: written as
    // such it would silence the warning in the next calculation.
    if (negative || !planned.empty()) g.setCell(10, r, planned);
  }
}

}  // namespace

std::int32_t Load_TTP_File_To_GTTR(const std::string& fileName) {
  lastTtpFailure() = {};
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return -1;
  std::ifstream in(fileName, std::ios::binary);
  GridModel* g = GetGridViaInd(GRID_TTR);
  if (!in || !os::softAssert(g != nullptr, "Load_TTP_File_To_GTTR: нет таблицы технологии")) return -1;
  // The lines are read into a table of their own first: the technology
  // table is the user's work, and a file that cannot be read whole (a line
  // failing its format, a file cut by the kernel's failure or a full disk)
  // leaves it as it was.
  GridModel read(g->name(), g->colCount(), 1, g->fixedCols(), g->fixedRows());
  read.setCapacity(g->maxColCount(), g->maxRowCount());
  read.setColCount(g->colCount());
  read.setRowCount(kInitialRows);
  auto fail = [&](std::int32_t code, int line, std::string why) {
    lastTtpFailure() = {fileName, line, std::move(why)};
    os::logLine("{ERR} Load_TTP_File_To_GTTR: " + fileName +
                (line > 0 ? ", строка " + std::to_string(line) : std::string()) + ": " + lastTtpFailure().why);
    return code;
  };
  // A calculation by stages always gives dimensions: a file with no line
  // that holds anything (0 bytes, left by a full disk or a kernel that
  // died before writing) is no technology, and would empty the table.
  bool anyLine = false;
  int i = 1;
  for (;; ++i) {
    std::string raw;
    if (!std::getline(in, raw)) break;
    if (i > TTP_MaxLines) return fail(-2, i, "в файле больше " + std::to_string(TTP_MaxLines) + " строк");
    // The kernel ends every line it writes: a last line without its end is
    // where the file was cut, and a line cut short of its fields reads as a
    // whole one with the rest of the file gone.
    const bool ended = !in.eof();
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();  // a CR LF line end
    if (i >= read.rowCount()) read.setRowCount(i + 1);
    const std::string line = os::cp866ToUtf8(raw);
    const std::size_t from = !line.empty() && line[0] == '*' ? 1 : 0;
    if (!ended && charCount(line, from) < kTtpLineChars)
      return fail(-1, i,
                  "строка обрезана: " + std::to_string(charCount(line, from)) + " знаков из " +
                      std::to_string(kTtpLineChars) + ", нет конца строки");
    const int code = takeLine(read, i, line);
    if (code != 0)
      return fail(code, i, hasControlCharacter(line) ? "управляющий символ в строке" : "поле не в своем формате");
    if (line.find_first_not_of(' ', from) != std::string::npos) anyLine = true;
  }
  if (!anyLine) return fail(-1, 0, "в файле нет ни одной строки");
  ClearCheckGRIDsCellsArr_via_Grid(g);
  g->setRowCount(i + 1);
  for (int r = g->fixedRows(); r < g->rowCount(); ++r)
    for (int c = 0; c < g->colCount(); ++c) g->setCell(c, r, r < read.rowCount() ? read.cell(c, r) : std::string());
  return 0;
}

std::int32_t Load_Kernod_TTP_File_To_GTTR() {
  const std::string& file = modelState().KERNEL_WORK_FILES[kwfTTP];
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return TTP_LOAD_NO_FILE;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size == static_cast<std::uintmax_t>(-1)) {
    std::filesystem::remove(file, ec);
    return TTP_LOAD_NO_SIZE;
  }
  const std::int32_t r = Load_TTP_File_To_GTTR(file);
  // A file not read whole changed nothing: the table stays the user's.
  if (r < 0) return TTP_LOAD_BAD_FILE;
  std::string negatives, belowRequired;
  if (GridModel* g = GetGridViaInd(GRID_TTR)) {
    // The kernel's error file of the same run names the dimensions whose
    // allowance came out below the one required.
    settleTechnologyForms(*g, Read_Allowance_Warnings(modelState().KERNEL_WORK_FILES[kwfERR]), negatives,
                          belowRequired);
    // No empty row is left behind the last line read: it would be saved as
    // a row of its own.
    int last = g->rowCount() - 1;
    while (last >= g->fixedRows() && IsGridRowEmpty(*g, last)) --last;
    if (last >= g->fixedRows()) g->setRowCount(last + 1);
  }
  // The table now holds the kernel's technology: a change to save, and a
  // step that undo can take back.
  if (GridModel* g = GetGridViaInd(GRID_TTR)) ReValidateCurrentGridCell(*g);
  SetProjectModified();
  Tell_Allowances_Kept(negatives, belowRequired, true);
  return 0;
}

bool IsNegativeAllowanceText(const std::string& text) {
  const std::string v = trimBlanks(text);
  if (v.empty() || v.front() != '-') return false;
  const double d = GetFloatFromStr(v, 0.0);
  return d < 0.0 && d > NOT_SET_REAL / 2;  // the not-set marker is no allowance at all
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string Get_TTP_ERROR_STR(std::int32_t errcode_PLN) {
  switch (errcode_PLN) {
    case 0:
      return {};
    case TTP_LOAD_NO_FILE:
    case TTP_LOAD_NO_SIZE:
    case TTP_LOAD_BAD_FILE: {
      const std::string& file = modelState().KERNEL_WORK_FILES[kwfTTP];
      std::string text = "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + file;
      // The line that failed, when the last read was of this file.
      const TtpFailure& f = lastTtpFailure();
      if (errcode_PLN == TTP_LOAD_BAD_FILE && !f.why.empty() && f.file == file)
        text += "\n" + (f.line > 0 ? "строка " + std::to_string(f.line) + ": " : std::string()) + f.why +
                ".\nТаблица «Технология» оставлена без изменений.";
      return text;
    }
    default:
      return "UnLnown ERR in Get_TTP_ERROR_STR";
  }
}
#pragma GCC diagnostic pop

}  // namespace vz::model
