#include "workbench/model/project_file_faults.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/column_formats.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/options_table.h"
#include "workbench/model/part_records.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/text_code_page.h"
#include "workbench/os/codepage.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

/// What the fields of each comma section hold, in file order.
constexpr const char* kSurfFields[SURFS_SavedFields] = {
    "тип",         "направление", "группа",     "шероховатость",    "X1", "Y1", "X2", "Y2", "вид",
    "модификатор", "параметр 1",  "параметр 2", "идентификатор CAD"};
constexpr const char* kDimFields[DIMS_SavedFields] = {
    "поверхность 1",    "поверхность 2", "номинал",  "верхнее отклонение", "нижнее отклонение",
    "метрика",          "метка",         "файл CAD", "положение текста X", "положение текста Y",
    "идентификатор CAD"};
constexpr const char* kDimTFields[DIMS_T_SavedFields] = {"операция",
                                                         "переход",
                                                         "технологическая база",
                                                         "допуск базы",
                                                         "поверхность 1",
                                                         "поверхность 2",
                                                         "номинал",
                                                         "верхнее отклонение",
                                                         "нижнее отклонение",
                                                         "квалитет",
                                                         "припуск Zmin",
                                                         "метрика",
                                                         "метка",
                                                         "файл CAD",
                                                         "положение текста X",
                                                         "положение текста Y",
                                                         "идентификатор CAD",
                                                         "знак допуска X",
                                                         "знак допуска Y"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLineBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string trimLine(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && isLineBlank(s[b])) ++b;
  while (e > b && isLineBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

/// The table a section is loaded into; -1 for another section.
int tableOfSection(std::string_view section) {
  const std::string u = upperLatin(section);
  if (u == upperLatin(SURFS_Section)) return GRID_SURF;
  if (u == upperLatin(DIMS_Section)) return GRID_TKR;
  if (u == upperLatin(DIMS_T_Section)) return GRID_TTR;
  if (u == upperLatin(PLN_Section)) return GRID_PLN;
  return -1;
}

/// The lines of a file as the project reader sees them: the byte-order
/// mark skipped, "\r" of a line end dropped.
std::vector<std::string> fileLines(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string content{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> lines;
  std::size_t pos = content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < content.size()) {
    std::size_t nl = content.find('\n', pos);
    if (nl == std::string::npos) nl = content.size();
    std::string line = content.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = nl + 1;
  }
  return lines;
}

/// The file line (from 1) of every key=value line of the first section of
/// that name, in order: the line the reader's n-th entry came from.
std::vector<int> entryLines(const std::vector<std::string>& lines, std::string_view section) {
  std::vector<int> out;
  bool inside = false, seen = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimLine(lines[i]);
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      if (inside) break;
      inside = !seen && upperLatin(trimLine(std::string_view(t).substr(1, t.size() - 2))) == upperLatin(section);
      seen = seen || inside;
      continue;
    }
    if (inside && t.find('=') != std::string::npos) out.push_back(static_cast<int>(i) + 1);
  }
  return out;
}

/// The file the user knows: the calculation's work copy of the project (in
/// the work folder) stands for the project it was written from.
std::string userFile(const std::string& file) {
  const TVORz_Files& names = modelState().CURRENT_VORz_Files;
  if (!names.WorkDir.empty() && !names.ProjectFile.empty() && file.rfind(names.WorkDir, 0) == 0)
    return names.ProjectFile;
  return file;
}

std::string quotedFile(const std::string& file) { return "«" + userFile(file) + "»"; }

/// "Файл проекта «f», раздел [s], строка 17 (строка 1 таблицы «Чертеж», столбец 3 «номинал»): "
std::string whereText(const TSectionFault& f, const std::string& column) {
  std::string w = "Файл проекта " + quotedFile(f.File);
  if (!f.Section.empty()) w += ", раздел [" + f.Section + "]";
  if (f.Line > 0) w += ", строка " + std::to_string(f.Line);
  if (f.Table >= 0 && f.Row > 0) {
    w += std::string(f.Line > 0 ? " (" : ", ") + "строка " + std::to_string(f.Row) + " таблицы «" +
         Table_Name(f.Table) + "»";
    if (f.Col > 0) w += ", столбец " + std::to_string(f.Col) + (column.empty() ? "" : " «" + column + "»");
    if (f.Line > 0) w += ")";
  }
  return w + ": ";
}

void finish(TSectionFault& f, const std::string& column = {}) { f.Message = whereText(f, column) + f.Reason; }

/// The number around a decimal comma: "-0,3" of "…, -0,3 , …".
std::string numberAround(std::string_view v, std::size_t comma) {
  std::size_t b = comma, e = comma + 1;
  while (b > 0 && (isDigit(v[b - 1]) || v[b - 1] == '.')) --b;
  if (b > 0 && (v[b - 1] == '-' || v[b - 1] == '+')) --b;
  while (e < v.size() && (isDigit(v[e]) || v[e] == '.')) ++e;
  return std::string(v.substr(b, e - b));
}

/// The table column of comma field n of a section's value (from 1).
int columnOfField(int table, int n) {
  if (table == GRID_SURF) return n + 1;              // column 1 is the key
  if (table == GRID_TTR) return n <= 2 ? 1 : n - 1;  // operation and step share column 1
  return n;
}

const char* fieldName(int table, int n) {
  if (n < 1) return "";
  if (table == GRID_SURF && n <= SURFS_SavedFields) return kSurfFields[n - 1];
  if (table == GRID_TKR && n <= DIMS_SavedFields) return kDimFields[n - 1];
  if (table == GRID_TTR && n <= DIMS_T_SavedFields) return kDimTFields[n - 1];
  return "";
}

std::string withPoint(std::string s) {
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

/// The separators before `pos` counted: the field (from 1) of a row written
/// with ", " that holds the character at pos.
int fieldHolding(std::string_view v, std::size_t pos) {
  int field = 1;
  for (std::size_t i = 0; i < pos && i < v.size(); ++i)
    if (v[i] == ',' && Is_Separator_Comma(v, i)) ++field;
  return field;
}

/// The text of the field of a row written with ", " that holds pos, trimmed.
std::string fieldTextHolding(std::string_view v, std::size_t pos) {
  std::size_t b = pos, e = pos;
  while (b > 0 && !(v[b - 1] == ',' && Is_Separator_Comma(v, b - 1))) --b;
  while (e < v.size() && !(v[e] == ',' && Is_Separator_Comma(v, e))) ++e;
  return trimLine(v.substr(b, e - b));
}

constexpr const char* kCommaBlankRow = "значения строки разделены запятой с пробелом, а за этой запятой пробела нет";

/// A fault of one row found: where (the row's section, table and row), why,
/// and the name of the column it names. Line and message are added once the
/// row is known to be at fault.
struct RowFault {
  TSectionFault fault;
  std::string column;
  bool empty() const { return fault.empty(); }
};

/// A row written with ", " and a comma in it that separates nothing, at
/// `comma` of its value: the field of the present layout it stands in is
/// `field` (0 for none), its column named when it has one.
RowFault innerCommaFault(TSectionFault f, std::string_view value, std::size_t comma, int field) {
  if (field > 0) f.Col = columnOfField(f.Table, field);
  const std::string held = fieldTextHolding(value, comma);
  // A decimal comma by the numbers' one rule («1,2,3» is no number), in a
  // column that holds a number: a CAD identifier «12,3» is a text with a comma.
  if (isNumberCell(f.Table, f.Col) && !decimalCommaPositions(held).empty()) {
    const std::string number = numberAround(value, comma);
    f.Reason = std::string(kCommaBlankRow) + " - вероятно, число " + quotedCellText(number) +
               " записано с десятичной запятой, и запятая разделила бы его на два значения; "
               "десятичный разделитель - точка (" +
               withPoint(number) + ").";
  } else {
    const std::string& text = held;
    const bool one = std::count(text.begin(), text.end(), ',') == 1;
    // What the value's comma means is the cells' sentence, so that the file's
    // row, the typed cell and the board's editors give one reason for it.
    f.Reason = std::string(kCommaBlankRow) + ", и значение " + quotedCellText(text) + " содержит " +
               (one ? "запятую" : "запятые") + " - " + Comma_In_Cell_Reason(f.Table, f.Col) + ".";
  }
  return {f, fieldName(f.Table, field)};
}

/// The values of a comma row, untrimmed, every comma a separator.
std::vector<std::string_view> commaPieces(std::string_view v) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= v.size(); ++i)
    if (i == v.size() || v[i] == ',') {
      out.push_back(v.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

/// The fields of a table row of `table`'s section.
int savedFieldsOf(int table) {
  return table == GRID_SURF ? SURFS_SavedFields : table == GRID_TKR ? DIMS_SavedFields : DIMS_T_SavedFields;
}

/// The first field of the deviation pair (upper, lower) in a row of the
/// table's section; 0 for a table without one.
int upperField(int table) { return table == GRID_TKR ? 4 : table == GRID_TTR ? 8 : 0; }

/// Whether fields (trimmed, in file order) read by the table's columns: no
/// more of them than the table holds, each number column its kind of
/// number, and the deviations a pair - both given, the upper not below the
/// lower, or neither (one of them alone is no tolerance: the kernel takes
/// the free one).
bool readsByColumns(int table, const std::vector<std::string>& f) {
  if (static_cast<int>(f.size()) > savedFieldsOf(table)) return false;
  for (std::size_t n = 1; n <= f.size(); ++n) {
    const int col = columnOfField(table, static_cast<int>(n));
    if (table == GRID_TTR && n <= 2) continue;  // the operation and its step
    std::string text = f[n - 1];
    if (CheckAndFormat_CellValue_via_fmt(text, gridFormats(table), col) == CHECK_BAD_VALUE) return false;
  }
  if (const auto upper = static_cast<std::size_t>(upperField(table)); upper > 0) {
    const std::string hiText = upper <= f.size() ? f[upper - 1] : std::string();
    const std::string loText = upper < f.size() ? f[upper] : std::string();
    if (hiText.empty() != loText.empty()) return false;
    const auto hi = parseReal(hiText), lo = parseReal(loText);
    if (hi && lo && *hi < *lo) return false;
  }
  return true;
}

/// The number two neighbouring values make when the comma between them is
/// taken for a decimal one: «120»«5» 120.5, «»«5» 0.5, «5»«» 5.0.
std::string joinedNumber(const std::string& left, const std::string& right) {
  if (left.empty() || left == "-" || left == "+") return left + "0." + right;
  return left + "." + (right.empty() ? "0" : right);
}

/// A comma of a row one field too long taken for a decimal one: where it
/// stands, the field (from 1) of the number it split, and how far the
/// deviations read with it lie from zero.
struct SplitNumber {
  std::size_t comma = std::string_view::npos;
  int field = 0;
  double deviations = 0;
};

/// In a row of one field more than the table holds, the comma that split a
/// number, by the row's shape: of the commas with a digit on one side and a
/// digit or an empty value on the other («120,5», «,5»; in a row written
/// with ", " also a comma glued to a number before a blank value, «5,   »),
/// those whose join leaves a row that reads by its columns
/// (readsByColumns): of them the one whose deviations lie nearest zero,
/// deviations being fractions of a millimetre («1,3,40,1,5,-0.1»: 40 | 1.5,
/// not 40.1 | 5), and of equal ones the last (the allowance «0,3» right of
/// a grade 11). The operation and its step are two values, never a split
/// number. None when no join reads.
SplitNumber splitNumberComma(int table, std::string_view value) {
  SplitNumber best;
  if (table < 0) return best;
  const std::vector<std::string_view> pieces = commaPieces(value);
  const bool blankRow = Is_Comma_Blank_Row(value);
  std::size_t at = 0;
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    at += pieces[k - 1].size();  // the comma after value k
    const std::string left = trimLine(pieces[k - 1]), right = trimLine(pieces[k]);
    const bool digitLeft = at > 0 && isDigit(value[at - 1]);
    const bool digitRight = at + 1 < value.size() && isDigit(value[at + 1]);
    const bool emptyLeft = pieces[k - 1].empty();
    const bool candidate = (digitLeft && digitRight) || (emptyLeft && digitRight) ||
                           (blankRow && digitLeft && right.empty() && !pieces[k].empty());
    if (candidate && !(table == GRID_TTR && k == 1)) {
      std::vector<std::string> f;
      for (std::size_t i = 0; i < pieces.size(); ++i)
        if (i == k) f.back() = joinedNumber(left, right);
        else f.push_back(trimLine(pieces[i]));
      if (readsByColumns(table, f)) {
        double deviations = 0;
        if (const auto upper = static_cast<std::size_t>(upperField(table)); upper > 0)
          for (std::size_t n = upper; n <= upper + 1 && n <= f.size(); ++n)
            deviations += std::fabs(parseReal(f[n - 1]).value_or(0));
        if (best.comma == std::string_view::npos || deviations <= best.deviations)
          best = {at, static_cast<int>(k), deviations};
      }
    }
    ++at;
  }
  return best;
}

/// The fields after the table's last one, as a phrase: «пусто» or the texts.
std::string surplusPhrase(const std::vector<std::string_view>& pieces, int saved) {
  std::string texts;
  int held = 0;
  for (std::size_t i = static_cast<std::size_t>(saved); i < pieces.size(); ++i)
    if (const std::string t = trimLine(pieces[i]); !t.empty()) {
      texts += (held++ > 0 ? "», «" : "") + t;
    }
  const std::size_t surplus = pieces.size() - static_cast<std::size_t>(saved);
  if (held == 0) return surplus == 1 ? "лишнее поле пусто" : "лишние поля пусты";
  return std::string(surplus == 1 ? "лишнее поле содержит «" : "лишние поля содержат «") + texts + "»";
}

/// A row of more fields than its table holds: the readers split at every
/// comma, so every value after the surplus comma would be read one column
/// further right (or the surplus dropped unread) - whether the surplus is
/// blank or not. Told where the row parts from the table's shape: two
/// commas in a row written with ", " (the save writes a blank between any
/// two), a number split at a decimal comma (splitNumberComma), a surplus
/// after the last column of a row that reads without it, else the count.
RowFault surplusFault(TSectionFault f, std::string_view value, int fields, int saved) {
  const std::vector<std::string_view> pieces = commaPieces(value);
  const std::string counted = "в строке " + std::to_string(fields) + " полей вместо " + std::to_string(saved);
  // Two commas with nothing between, in a row whose separators have blanks.
  if (Is_Comma_Blank_Row(value))
    for (std::size_t k = 1; k + 1 < pieces.size(); ++k) {
      if (!pieces[k].empty()) continue;
      const int field = static_cast<int>(k) + 1;  // the value the second comma begins
      if (field > saved) break;                   // at the row's end: a surplus after the last column
      f.Col = columnOfField(f.Table, field);
      const std::string before = trimLine(pieces[k - 1]);
      f.Reason = counted + " - две запятые подряд" +
                 (before.empty() ? std::string() : " после " + quotedCellText(before)) +
                 " оставили бы этот столбец пустым и сдвинули бы значения следующих столбцов на один вправо (" +
                 surplusPhrase(pieces, saved) + "); между значениями строки - одна запятая.";
      return {f, fieldName(f.Table, field)};
    }
  if (fields == saved + 1) {
    if (const SplitNumber split = splitNumberComma(f.Table, value); split.comma != std::string_view::npos) {
      f.Col = columnOfField(f.Table, split.field);
      const std::string number = numberAround(value, split.comma);
      const std::size_t comma = number.find(',');
      f.Reason = counted + " - вероятно, число " + quotedCellText(number) +
                 " записано с десятичной запятой, и запятая разделила бы его на два значения; "
                 "десятичный разделитель - точка (" +
                 shortenedText(joinedNumber(number.substr(0, comma), number.substr(comma + 1))) + ").";
      return {f, fieldName(f.Table, split.field)};
    }
  }
  // The row without its surplus reads: the surplus lies after the last column.
  std::vector<std::string> kept;
  bool blankSurplus = true;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (i < static_cast<std::size_t>(saved)) kept.push_back(trimLine(pieces[i]));
    else blankSurplus = blankSurplus && trimLine(pieces[i]).empty();
  if (readsByColumns(f.Table, kept)) {
    f.Col = columnOfField(f.Table, saved);
    f.Reason = counted + " - после последнего столбца " +
               (fields == saved + 1 ? std::string("лишняя запятая") : std::string("лишние запятые")) + ", " +
               surplusPhrase(pieces, saved) + (blankSurplus ? "" : ", и значения столбцов, вероятно, сдвинуты") +
               "; в строке таблицы «" + Table_Name(f.Table) + "» не больше " + std::to_string(saved) +
               " полей - уберите " + (fields == saved + 1 ? "лишнюю запятую." : "лишние запятые.");
    return {f, fieldName(f.Table, saved)};
  }
  f.Reason = counted + " (" + surplusPhrase(pieces, saved) +
             ") - лишняя запятая сдвинула бы значения следующих столбцов; в строке таблицы «" + Table_Name(f.Table) +
             "» не больше " + std::to_string(saved) + " полей, десятичный разделитель - точка.";
  return {f, {}};
}

/// A surplus the readers drop unread and the project writes itself: fields
/// of "*" alone after the table's last one, as the dimension-chain examples
/// write their surfaces rows («4, , , , , , , , , , , , , *»).
bool isStarSurplus(std::string_view value, int saved) {
  const std::vector<std::string_view> pieces = commaPieces(value);
  for (std::size_t i = static_cast<std::size_t>(saved); i < pieces.size(); ++i)
    if (trimLine(pieces[i]) != "*") return false;
  return true;
}

/// The comma fault of one row, or none: a comma in the surface number first,
/// then a comma of the value that separates nothing; value field n stands
/// in field fieldOf(n) of the present layout.
RowFault rowCommaFault(TSectionFault where, const std::string& key, const std::string& value, int (*fieldOf)(int)) {
  // The surface number is the key: "=" ends it, no comma does.
  if (where.Table == GRID_SURF && key.find(',') != std::string::npos) {
    const std::string number = trimLine(key);
    where.Col = 1;
    where.Reason = "номер поверхности " + quotedCellText(number) + " содержит запятую" +
                   (!decimalCommaPositions(number).empty() ? std::string(" (вероятно, десятичную)") : std::string()) +
                   ", и запятая разделила бы строку не там, где она записана; номер поверхности - целое число.";
    return {where, "номер поверхности"};
  }
  const std::size_t comma = Inner_Comma_At(value);
  if (comma == std::string_view::npos) return {};
  const int field = fieldHolding(value, comma);
  return innerCommaFault(std::move(where), value, comma, fieldOf ? fieldOf(field) : field);
}

/// The rows of a table section tested by `test(where, key, value)` in file
/// order; the first fault, with its file line and its message.
template <typename Test>
TSectionFault firstRowFault(const TVORz_IniFile& ini, std::string_view section, Test&& test) {
  const auto pairs = ini.readSectionPairs(section);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    TSectionFault where;
    where.File = ini.fileName().string();
    where.Section = std::string(section);
    where.Table = tableOfSection(section);
    where.Row = static_cast<int>(i) + 1;
    RowFault r = test(std::move(where), pairs[i].first, pairs[i].second);
    if (r.empty()) continue;
    // The lines are counted for a fault only: a sound file is not read twice.
    const std::vector<int> lines = entryLines(fileLines(r.fault.File), section);
    r.fault.Line = lines.size() == pairs.size() ? lines[i] : 0;
    finish(r.fault, r.column);
    return r.fault;
  }
  return {};
}

/// The stage-plan column of blank-separated field n of a plan value (0 for
/// the stage surfaces, which are not read).
int planColumnOfField(int n) {
  if (n == 1) return 1;
  if (n == 41) return 28;
  if (n == 42) return 29;
  if (n >= 3 && n <= 40) {
    if (n % 3 == 0) return 2 * (n / 3);
    if (n % 3 == 1) return 2 * (n / 3) + 1;
  }
  return 0;
}

std::string planCommaReason(const std::string& cell) {
  return "значение " + quotedCellText(cell) +
         " записано с запятой, а в плане обработки числа пишутся с точкой: вероятно, это десятичная "
         "запятая (" +
         withPoint(cell) + ").";
}

/// The values of a stage-plan row, as its reader splits them at blanks.
std::vector<std::string> planValues(std::string_view value) {
  std::vector<std::string> out;
  std::size_t pos = value.empty() || value.front() != ':' ? 0 : 1;
  while (pos < value.size()) {
    const std::size_t b = value.find_first_not_of(" \t", pos);
    if (b == std::string_view::npos) break;
    const std::size_t e = std::min(value.find_first_of(" \t", b), value.size());
    out.emplace_back(value.substr(b, e - b));
    pos = e;
  }
  return out;
}

/// A stage-plan row of another count of values than the plan holds: its
/// values after the fault would be read into the wrong columns (a number
/// written with a blank in it, «0 .50», makes two). An empty row moves
/// nothing. The fault names the column of a number split at a blank.
RowFault planRowFault(TSectionFault f, std::string_view value) {
  const std::vector<std::string> v = planValues(value);
  if (v.empty() || v.size() == static_cast<std::size_t>(PLN_RowValues)) return {};
  const std::string counted =
      "в строке " + std::to_string(v.size()) + " значений вместо " + std::to_string(PLN_RowValues);
  auto digit = [](char c) { return isDigit(c); };
  for (std::size_t n = 1; n < v.size(); ++n) {
    const std::string& a = v[n - 1];
    const std::string& b = v[n];
    const bool split = (digit(a.back()) && b.front() == '.') || (a.back() == '.' && digit(b.front()));
    if (!split) continue;
    f.Col = planColumnOfField(static_cast<int>(n));
    f.Reason = counted + " - вероятно, пробел внутри числа " + quotedCellText(a + " " + b) +
               " разделил его на два значения и сдвинул бы значения следующих столбцов; число пишется без "
               "пробелов (" +
               a + b + ").";
    return {f, {}};
  }
  f.Reason = counted +
             ": значения плана обработки разделяются пробелами, и значения этой строки были бы прочитаны "
             "не в своих столбцах.";
  return {f, {}};
}

}  // namespace

int Comma_Field_Count(std::string_view value) {
  return static_cast<int>(std::count(value.begin(), value.end(), ',')) + 1;
}

int Saved_Field_Count(std::string_view section) {
  switch (tableOfSection(section)) {
    case GRID_SURF:
      return SURFS_SavedFields;
    case GRID_TKR:
      return DIMS_SavedFields;
    case GRID_TTR:
      return DIMS_T_SavedFields;
    default:
      return 0;
  }
}

bool Is_Comma_Blank_Row(std::string_view value) {
  for (std::size_t i = 0; i + 1 < value.size(); ++i)
    if (value[i] == ',' && isLineBlank(value[i + 1])) return true;
  return false;
}

bool Is_Separator_Comma(std::string_view value, std::size_t pos) {
  if (pos >= value.size() || value[pos] != ',') return false;
  // A run of commas is read as one: ",, " leaves an empty value, "12,,15" is one value.
  std::size_t after = pos;
  while (after < value.size() && value[after] == ',') ++after;
  return after == value.size() || isLineBlank(value[after]);
}

std::size_t Inner_Comma_At(std::string_view value) {
  if (!Is_Comma_Blank_Row(value)) return std::string_view::npos;
  for (std::size_t i = 0; i < value.size(); ++i)
    if (value[i] == ',' && !Is_Separator_Comma(value, i)) return i;
  return std::string_view::npos;
}

TSectionFault Find_Section_Fault(const TVORz_IniFile& ini, std::string_view section) {
  if (tableOfSection(section) < 0) return {};
  const int saved = Saved_Field_Count(section);
  return firstRowFault(ini, section, [&](TSectionFault where, const std::string& key, const std::string& value) {
    if (key.find('\0') != std::string::npos || value.find('\0') != std::string::npos) {
      where.Reason = "строка содержит нулевые байты (NUL): файл поврежден.";
      return RowFault{where, {}};
    }
    // The stage plan's cells are separated by blanks: a comma moves nothing
    // there (its cell's check tells it, Find_Plan_Cell_Fault); a count of
    // values other than the plan's does.
    if (saved == 0) return where.Table == GRID_PLN ? planRowFault(std::move(where), value) : RowFault{};
    // Whatever the field count, in a row of ", ": a comma that separates
    // nothing. It comes first so that such a row is told one way however many
    // fields its comma made.
    if (RowFault r = rowCommaFault(where, key, value, nullptr); !r.empty()) return r;
    // More fields than the table holds, in either form, the surplus blank or
    // not: the values after the surplus comma would be read a column off.
    // Only the "*" fields the dimension-chain examples write after the last
    // column are dropped unread, as always.
    const int fields = Comma_Field_Count(value);
    if (fields > saved && !isStarSurplus(value, saved)) return surplusFault(std::move(where), value, fields, saved);
    return RowFault{};
  });
}

TSectionFault Find_Old_Section_Fault(const TVORz_IniFile& ini, std::string_view section, int (*fieldOf)(int)) {
  const int saved = Saved_Field_Count(section);
  if (saved == 0) return {};
  return firstRowFault(ini, section, [&](TSectionFault where, const std::string& key, const std::string& value) {
    if (RowFault r = rowCommaFault(where, key, value, fieldOf); !r.empty()) return r;
    // The row as the conversion writes it, the fields it drops left out: its
    // count is held to the open's rule, so that what the open of the new
    // project would refuse is refused before it is written.
    std::string kept;
    int n = 0, fields = 0;
    for (const std::string_view piece : commaPieces(value)) {
      ++n;
      if (fieldOf && fieldOf(n) == 0) continue;
      if (fields++ > 0) kept.push_back(',');
      kept.append(piece);
    }
    if (fields > saved && !isStarSurplus(kept, saved)) return surplusFault(std::move(where), kept, fields, saved);
    return RowFault{};
  });
}

TSectionFault Find_Plan_Cell_Fault(const GridModel& plan, const std::string& file, const TVORz_IniFile* ini,
                                   TPlanCellFaults faults) {
  for (int r = 1; r < plan.rowCount() && r <= PLN_MaxRows; ++r) {
    if (!Is_PLN_Row_Taken(plan, r)) continue;
    for (int c = 1; c < plan.colCount(); ++c) {
      std::string text = plan.cell(c, r);
      const int code = CheckAndFormat_CellValue_via_fmt(text, gridFormats(GRID_PLN), c);
      const std::string numberFault = code == CHECK_OK && faults == TPlanCellFaults::AndNumbers
                                          ? Number_Cell_Fault(GRID_PLN, c, plan.cell(c, r))
                                          : std::string();
      if (code == CHECK_OK && numberFault.empty()) continue;
      TSectionFault f;
      f.File = file;
      f.Section = std::string(PLN_Section);
      f.Table = GRID_PLN;
      f.Row = r;
      f.Col = c;
      if (ini) {
        const std::vector<int> lines = entryLines(fileLines(ini->fileName().string()), PLN_Section);
        if (r <= static_cast<int>(lines.size())) f.Line = lines[static_cast<std::size_t>(r - 1)];
      }
      const std::string cell = trimLine(plan.cell(c, r));
      const Tfmt& fmt = gridFormats(GRID_PLN)[static_cast<std::size_t>(c)];
      auto number = [](float v) { return FloatToStrVOR(v, "0.##"); };
      if (cell.find(',') != std::string::npos) f.Reason = planCommaReason(cell);
      else if (!numberFault.empty()) f.Reason = numberFault + ".";
      else if (code == CHECK_BAD_RANGE)
        f.Reason = "значение " + quotedCellText(cell) + " лежит вне допустимых значений столбца (от " +
                   number(fmt.MinValue) + " до " + number(fmt.MaxValue) + ").";
      else
        f.Reason = "значение " + quotedCellText(cell) + " не является " +
                   (fmt.Kind == 'I' ? std::string("целым числом (столбец принимает только целые числа).")
                                    : std::string("числом (столбец принимает только числа с точкой)."));
      std::string header = trimLine(plan.cell(c, 0));
      std::replace_if(
          header.begin(), header.end(), [](char ch) { return ch == '\n' || ch == '\r'; }, ' ');
      finish(f, header);
      return f;
    }
  }
  return {};
}

std::string Fault_Without_File(const TSectionFault& fault) {
  const std::string head = "Файл проекта " + quotedFile(fault.File);
  std::string rest = fault.Message.rfind(head, 0) == 0 ? fault.Message.substr(head.size()) : fault.Message;
  if (rest.rfind(", ", 0) == 0 || rest.rfind(": ", 0) == 0) rest.erase(0, 2);
  if (!rest.empty() && rest.back() == '.') rest.pop_back();
  return rest;
}

TSectionFault Find_File_Damage(const std::string& fileName) {
  const std::vector<std::string> lines = fileLines(fileName);
  std::string section;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimLine(lines[i]);
    TSectionFault f;
    f.File = fileName;
    f.Section = section;
    f.Line = static_cast<int>(i) + 1;
    if (lines[i].find('\0') != std::string::npos) {
      f.Reason =
          "строка содержит нулевые байты (NUL): файл поврежден (записан не до конца или испорчен на диске) "
          "или не является файлом проекта.";
      finish(f);
      return f;
    }
    // A line end of CR alone is no line end for the reader: what follows
    // it would be read as the same line. CRs before the LF (a file passed
    // twice through a line-end conversion) or before the text end the line
    // all the same, blanks as the reader takes them.
    if (t.find('\r') != std::string::npos) {
      if (lines.size() == 1) {
        f.Line = 0;
        f.Reason =
            "строки файла разделены одним знаком CR (возврат каретки) без LF, и файл прочитался бы одной "
            "строкой, без разделов и таблиц. Сохраните файл с концами строк LF или CR LF.";
      } else {
        f.Reason =
            "строка содержит знак CR (возврат каретки) без LF, и ее часть после него прочиталась бы как та же "
            "строка: файл поврежден или записан с разными концами строк. Сохраните файл с концами строк LF или "
            "CR LF.";
      }
      finish(f);
      return f;
    }
    if (t.empty() || t.front() != '[') continue;
    if (t.back() == ']') {
      section = trimLine(std::string_view(t).substr(1, t.size() - 2));
      continue;
    }
    // A key may begin with "[", a head has no "=".
    if (t.find('=') != std::string::npos) continue;
    f.Section.clear();
    f.Reason = "заголовок раздела " + quotedCellText(t) +
               " записан без закрывающей «]», и строки раздела прочитались бы как строки "
               "раздела перед ним: файл поврежден.";
    finish(f);
    return f;
  }
  return {};
}

TSectionFault Too_Many_Rows_Fault(const TVORz_IniFile& ini, std::string_view section, std::size_t lines, int limit) {
  TSectionFault f;
  f.File = ini.fileName().string();
  f.Section = std::string(section);
  f.Table = tableOfSection(section);
  const std::string table = f.Table >= 0 ? Table_Name(f.Table) : f.Section;
  f.Reason = "строк " + std::to_string(lines) + ", таблица вмещает не более " + std::to_string(limit) + ": таблица «" +
             table + "» не прочитана.";
  finish(f);
  return f;
}

namespace {

/// A surfaces row that holds nothing but its key: every field blank or "*",
/// the type 0 (the save writes an empty type cell as 0). The work copy of
/// the calculation writes each empty row of the table so, commented out.
bool holdsNoSurfaceData(const std::string& value) {
  const std::vector<std::string> fields = Split_Comma_Fields(Expand_QUOTA_QUOTA(value));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& v = fields[i];
    if (v.empty() || v == "*" || (i == 0 && v == "0")) continue;
    return false;
  }
  return true;
}

}  // namespace

TSectionFault No_Surfaces_Fault(const TVORz_IniFile& ini) {
  TSectionFault f = Find_File_Damage(ini.fileName().string());
  if (!f.empty()) return f;
  f.File = ini.fileName().string();
  f.Section = std::string(SURFS_Section);
  f.Table = GRID_SURF;
  const auto pairs = ini.readSectionPairs(SURFS_Section);
  if (!ini.sectionExists(SURFS_Section)) {
    f.Reason = "в файле нет раздела [" + std::string(SURFS_Section) +
               "] (таблица «Поверхности»): расчету не из чего "
               "построить деталь.";
  } else if (std::all_of(pairs.begin(), pairs.end(), [](const auto& p) { return holdsNoSurfaceData(p.second); })) {
    f.Reason = "раздел пуст: в таблице «Поверхности» нет ни одной поверхности.";
  } else {
    f.Reason =
        "все строки раздела закомментированы («*»): в таблице «Поверхности» нет ни одной поверхности для "
        "расчета.";
  }
  finish(f);
  return f;
}

namespace {

/// Where a file ends: its last line that holds anything (from 1; 0 for
/// none) and the last section head in it, as the file writes it.
struct FileEnd {
  std::size_t line = 0;
  std::string head;
};

FileEnd fileEnd(const std::vector<std::string>& lines) {
  FileEnd e;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimLine(lines[i]);
    if (t.empty()) continue;
    e.line = i + 1;
    if (t.size() > 1 && t.front() == '[' && t.back() == ']') e.head = t;
  }
  return e;
}

/// "файл кончается строкой 12 раздела [dimsPARAM]": the words of every cut file.
std::string endsAtText(const FileEnd& e) {
  return "файл кончается строкой " + std::to_string(e.line) + (e.head.empty() ? "" : " раздела " + e.head);
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TSectionFault No_Options_Fault(const TVORz_IniFile& ini) {
  TSectionFault f = Find_File_Damage(ini.fileName().string());
  if (!f.empty()) return f;
  f.File = ini.fileName().string();
  const bool options = ini.sectionExists(OPT_SECTION_OPTIONS), novaril = ini.sectionExists(OPT_SECTION_NOVARIL);
  const std::string names = "[" + std::string(OPT_SECTION_OPTIONS) + "] и [" + std::string(OPT_SECTION_NOVARIL) + "]";
  if (!options && !novaril) {
    f.Reason = "в файле нет разделов параметров расчета " + names + ": " + endsAtText(fileEnd(fileLines(f.File))) +
               " - вероятно, он обрезан. Расчет без параметров проекта не выполняется.";
  } else {
    f.Reason = "разделы параметров расчета " + names +
               " не содержат ни одного параметра: расчет без параметров "
               "проекта не выполняется.";
  }
  finish(f);
  return f;
}
#pragma GCC diagnostic pop

// ---- the file as a whole: an old project, its code page, its sections ------------------------

namespace {

std::string fileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The code page a text holding bytes beyond ASCII looks written in; the
/// named one of the two single-byte pages when its letters tell neither.
TProjectCodePage guessedCodePage(std::string_view text, TProjectCodePage named) {
  return Plain_Text_CodePage(text).value_or(named == TProjectCodePage::UTF8_ ? TProjectCodePage::_1251_ : named);
}

std::string codePageName(TProjectCodePage cp) {
  return cp == TProjectCodePage::UTF8_ ? std::string("UTF-8") : Get_Project_Ini_CodePage(cp);
}

/// A line of the file shown as the code page it looks written in, cut to a
/// readable length.
std::string lineShownAs(std::string_view line, TProjectCodePage cp, std::size_t maxShown = 40) {
  std::string text = cp == TProjectCodePage::_866_    ? vz::os::cp866ToUtf8(line)
                     : cp == TProjectCodePage::_1251_ ? vz::os::cp1251ToUtf8(line)
                                                      : std::string(line);
  text = trimLine(text);
  std::size_t chars = 0, cut = 0;
  for (; cut < text.size(); ++cut)
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80 && ++chars > maxShown) break;
  return cut < text.size() ? text.substr(0, cut) + "…" : text;
}

/// A file of UTF-8 that ends inside a letter is cut, whatever its other
/// bytes say. Cut before its options, it is told as any file cut there
/// (No_Options_Fault); cut after them, its last line would reach the new
/// project with a broken letter.
TSectionFault cutLetterFault(const TVORz_IniFile& ini) {
  if (!ini.sectionExists(OPT_SECTION_OPTIONS) && !ini.sectionExists(OPT_SECTION_NOVARIL)) return No_Options_Fault(ini);
  TSectionFault f;
  f.File = ini.fileName().string();
  f.Reason = endsAtText(fileEnd(fileLines(f.File))) +
             " посреди буквы (ее код UTF-8 оборван) - вероятно, он обрезан: последняя строка перешла бы в новый "
             "проект с испорченной буквой. Преобразуйте целый файл.";
  finish(f);
  return f;
}

}  // namespace

TSectionFault Find_Old_Project_Fault(const TVORz_IniFile& ini) {
  static constexpr std::string_view kOldSections[] = {SURFS_Section,       DIMS_Section,        DIMS_T_Section,
                                                      OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL, "SURFS"};
  for (const std::string_view s : kOldSections)
    if (ini.sectionExists(s)) return {};
  TSectionFault f;
  f.File = ini.fileName().string();
  const std::string names = "[surfsPARAM], [dimsPARAM], [dimsPARAM.T], [OPTIONS], [NOVARIL-TM], [SURFS]";
  const std::string bytes = fileBytes(f.File);
  if (trimLine(bytes).empty())
    f.Reason = "файл пуст (" + std::to_string(bytes.size()) + " байт): в нем нет ни одного раздела старого проекта (" +
               names + "), преобразовывать нечего.";
  else
    f.Reason = "в файле нет ни одного раздела старого проекта (" + names +
               "): это не старый проект VORTENA (файл поврежден или это другой файл), преобразовывать нечего.";
  finish(f);
  return f;
}

TSectionFault Find_CodePage_Fault(const TVORz_IniFile& ini) {
  TSectionFault f;
  f.File = ini.fileName().string();
  const std::string bytes = fileBytes(f.File);
  const std::size_t cut = Cut_UTF8_Tail(bytes);
  const std::string named = trimLine(ini.readString(COMMONDATA_Section, CODEPAGE_Key, ""));
  const TProjectCodePage page =
      named.empty() ? modelState().CURRENT_Project_CodePage : Get_Project_CodePage_From_Text(named);
  // Only the lines the new project gets are judged: a comment reaches none.
  // A letter of UTF-8 cut at the end of the file is no letter of its text:
  // the rest tells the code page. In a file of UTF-8 the cut is then the
  // fault, not another code page (re-coding it would spoil every letter).
  const std::vector<TNumberedLine> carried = Old_Project_Letter_Lines(bytes);
  if (carried.empty()) return cut > 0 && page == TProjectCodePage::UTF8_ ? cutLetterFault(ini) : TSectionFault{};
  // Lines of two code pages (a line of UTF-8 pasted into a file of 1251, or
  // the other way round) spoil the letters of one kind in either: no code
  // page, named or judged, reads them all, so the file is refused on both
  // roads alike.
  if (const auto mixed = Mixed_CodePage_Lines(carried)) {
    const std::size_t u = mixed->first, o = mixed->second;
    const TProjectCodePage other = guessedCodePage(carried[o].text, TProjectCodePage::_1251_);
    auto shown = [&](std::size_t k, TProjectCodePage cp) {
      return "строка " + std::to_string(carried[k].number) + " - в кодировке " + codePageName(cp) + " («" +
             lineShownAs(carried[k].text, cp) + "»)";
    };
    f.Line = carried[std::max(u, o)].number;
    f.Reason = "строки файла записаны в двух кодировках: " +
               (u < o ? shown(u, TProjectCodePage::UTF8_) + ", " + shown(o, other)
                      : shown(o, other) + ", " + shown(u, TProjectCodePage::UTF8_)) +
               ": в какой его ни читать, типы поверхностей и тексты строк другой кодировки прочитались бы другими "
               "буквами. Сохраните весь файл в одной кодировке и укажите ее в нем (" +
               std::string(CODEPAGE_Key) + "=UTF8 или " + std::string(CODEPAGE_Key) + "=" +
               Get_Project_Ini_CodePage(other) + ").";
    finish(f);
    return f;
  }
  std::string judged;
  for (const TNumberedLine& l : carried) judged += l.text + '\n';
  const int first = carried.front().number;
  const bool letters =
      std::any_of(judged.begin(), judged.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  const TProjectCodePage looks = letters ? guessedCodePage(judged, page) : page;
  if (looks == page) return cut > 0 && page == TProjectCodePage::UTF8_ ? cutLetterFault(ini) : TSectionFault{};
  f.Line = first;
  const std::string said =
      named.empty() ? "файл не называет свою кодировку ([" + std::string(COMMONDATA_Section) + "] " +
                          std::string(CODEPAGE_Key) + "), и он прочитался бы в кодировке " + codePageName(page)
                    : "файл называет кодировку " + codePageName(page) + " ([" + std::string(COMMONDATA_Section) + "] " +
                          std::string(CODEPAGE_Key) + "=" + named + ")";
  f.Reason = said + ", а его текст записан в кодировке " + codePageName(looks) + " (строка «" +
             lineShownAs(carried.front().text, looks) +
             "»): типы поверхностей и тексты таблиц прочитались бы другими буквами. Сохраните файл в кодировке " +
             codePageName(page) + " или укажите в нем " + std::string(CODEPAGE_Key) + "=" +
             (looks == TProjectCodePage::UTF8_ ? std::string("UTF8") : Get_Project_Ini_CodePage(looks)) + ".";
  finish(f);
  return f;
}

std::vector<TSectionFault> Find_Old_Surface_Type_Faults(const TVORz_IniFile& ini) {
  std::vector<TSectionFault> faults;
  const auto pairs = ini.readSectionPairs(SURFS_Section);
  std::vector<int> lines;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const std::string value = Expand_QUOTA_QUOTA(pairs[i].second);
    if (IsEmptyIniRowValues(value, 2)) continue;
    const std::string literal = trimLine(CP_read_From_Ini(fieldAt(Split_Comma_Fields(value), 1)));
    if (Get_SURF_Type_Via_Literal(literal) != 0) continue;
    if (lines.empty()) lines = entryLines(fileLines(ini.fileName().string()), SURFS_Section);
    TSectionFault f;
    f.File = ini.fileName().string();
    f.Section = std::string(SURFS_Section);
    f.Table = GRID_SURF;
    f.Row = static_cast<int>(i) + 1;
    f.Col = 2;
    f.Line = lines.size() == pairs.size() ? lines[i] : 0;
    f.Reason = (literal.empty() ? std::string("тип поверхности не задан")
                                : "тип поверхности " + quotedCellText(literal) + " не известен") +
               " (типы старого проекта: ЛВ, ОТВ, ОСЬ, ПР, ВАЛ, СТЫК, ПОВ): в новом проекте у поверхности тип 0, "
               "задайте его в таблице «Поверхности».";
    finish(f, fieldName(GRID_SURF, 1));
    faults.push_back(std::move(f));
  }
  return faults;
}

TSectionFault Existing_Project_Fault(const std::string& oldFile, const std::string& newFile, bool isLink) {
  TSectionFault f;
  f.File = newFile;
  f.Reason = (isLink ? std::string("путь уже существует как символическая ссылка, и новый проект ее не заменяет")
                     : std::string("файл уже существует, и преобразование его не заменяет")) +
             " - старый проект «" + oldFile +
             "» не преобразован; перенесите или переименуйте этот файл и повторите преобразование.";
  finish(f);
  return f;
}

namespace {

/// The lines of the table sections that the reader passes over unread: in
/// the first section of each table's name, a line that is neither blank, a
/// comment («;»), a section head nor a key with its value («=» lost, as in
/// «00015001200010005 015, 4, 1, …»). Its row is missing from the table,
/// and the next save would drop it for good: each is told with its line and
/// what it holds. A head without its «]» is the damage of the file as a
/// whole (Find_File_Damage), which refuses the file.
std::vector<std::string> unreadTableLines(const std::string& file, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string section;
  std::vector<std::string> seen;  // upper-case names of the sections met
  bool table = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimLine(lines[i]);
    if (t.empty() || t.front() == ';') continue;
    if (t.front() == '[') {
      if (t.back() == ']') {
        section = trimLine(std::string_view(t).substr(1, t.size() - 2));
        const std::string upper = upperLatin(section);
        // A section that comes again is not read at all (told as a repeat).
        table = tableOfSection(section) >= 0 && std::find(seen.begin(), seen.end(), upper) == seen.end();
        seen.push_back(upper);
        continue;
      }
      if (t.find('=') == std::string::npos) continue;
    }
    if (!table || t.find('=') != std::string::npos) continue;
    TSectionFault f;
    f.File = file;
    f.Section = section;
    f.Line = static_cast<int>(i) + 1;
    const std::string held = lineShownAs(lines[i], guessedCodePage(lines[i], TProjectCodePage::_1251_), 80);
    f.Reason = "«" + held +
               "» - ни ключ со значением (в строке нет знака «=»), ни комментарий («;»): строка пропущена, ее нет в "
               "таблице «" +
               Table_Name(tableOfSection(section)) +
               "», и сохранение проекта ее не запишет. Поставьте «=» между ключом строки и ее значениями.";
    finish(f);
    out.push_back(f.Message);
  }
  return out;
}

}  // namespace

std::vector<std::string> Project_File_Warnings(const std::string& file, bool reportTold) {
  std::vector<std::string> out;
  const std::vector<std::string> lines = fileLines(file);
  out = unreadTableLines(file, lines);
  std::vector<std::pair<std::string, int>> first;  // upper-case name, line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string t = trimLine(lines[i]);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') continue;
    const std::string name = trimLine(std::string_view(t).substr(1, t.size() - 2));
    const std::string upper = upperLatin(name);
    const auto at = std::find_if(first.begin(), first.end(), [&](const auto& p) { return p.first == upper; });
    if (at == first.end()) {
      first.emplace_back(upper, static_cast<int>(i) + 1);
      continue;
    }
    // The reason names the section and both lines: the place says no more.
    TSectionFault f;
    f.File = file;
    f.Reason = "раздел [" + name + "] повторяется в строке " + std::to_string(i + 1) + " (первый раз в строке " +
               std::to_string(at->second) + "): читается только первый, повтор пропущен.";
    finish(f);
    out.push_back(f.Message);
  }
  auto has = [&](std::string_view section) {
    const std::string upper = upperLatin(section);
    return std::any_of(first.begin(), first.end(), [&](const auto& p) { return p.first == upper; });
  };
  const bool options = has(OPT_SECTION_OPTIONS), novaril = has(OPT_SECTION_NOVARIL);
  // Without both the file is refused (No_Options_Fault); one of them missing
  // leaves its options at their defaults, which changes what is calculated.
  // A file that ends in the one option section is cut short there, which
  // the options' own report tells with every option it lost.
  const bool endsInIt =
      !first.empty() && std::max_element(first.begin(), first.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                        })->first == upperLatin(options ? OPT_SECTION_OPTIONS : OPT_SECTION_NOVARIL);
  if (options != novaril && !(endsInIt && reportTold)) {
    const std::string_view missing = options ? OPT_SECTION_NOVARIL : OPT_SECTION_OPTIONS;
    TSectionFault f;
    f.File = file;
    f.Reason = "нет раздела [" + std::string(missing) + "]: параметры расчета этого раздела взяты по умолчанию" +
               (missing == OPT_SECTION_NOVARIL ? std::string(" (среди них CONTOUR_MAKE=0: контуры детали не строятся)")
                                               : std::string()) +
               ".";
    finish(f);
    out.push_back(f.Message);
  }
  return out;
}

namespace {

/// A surface type written as the old format writes it, by its literal
/// («ЛВ», «ВАЛ»), in the project's code page or in either single-byte one:
/// a literal of another code page is still no type code.
bool isOldTypeLiteral(const std::string& t) {
  return Get_SURF_Type_Via_Literal(CP_read_From_Ini(t)) != 0 ||
         Get_SURF_Type_Via_Literal(vz::os::cp1251ToUtf8(t)) != 0 ||
         Get_SURF_Type_Via_Literal(vz::os::cp866ToUtf8(t)) != 0;
}

}  // namespace

TSectionFault Find_New_Project_Fault(const TVORz_IniFile& ini) {
  std::vector<std::string> marks;
  const std::vector<std::string> lines = fileLines(ini.fileName().string());
  auto lineOf = [&](std::string_view section, std::size_t entry) {
    const std::vector<int> at = entryLines(lines, section);
    return entry < at.size() ? " в строке " + std::to_string(at[entry]) : std::string();
  };
  if (const std::string style = trimLine(ini.readString(COMMONDATA_Section, COLUMNSSTYLE_Key));
      style == CURRENT_ColumnsStyle)
    marks.push_back("[" + std::string(COMMONDATA_Section) + "] называет стиль столбцов нового формата (" +
                    std::string(COLUMNSSTYLE_Key) + "=" + style + ")");
  // Each mark below holds only when every row agrees: one old row among
  // them makes the file no project of the new format.
  const auto rowsAgree = [&](std::string_view section, std::size_t field, auto isNew, auto isOld) {
    std::optional<std::pair<std::size_t, std::string>> first;
    std::size_t old = 0;
    const auto pairs = ini.readSectionPairs(section);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string value = Expand_QUOTA_QUOTA(pairs[i].second);
      if (IsEmptyIniRowValues(value, 2)) continue;
      const std::string text = trimLine(fieldAt(Split_Comma_Fields(value), field));
      if (isNew(text)) {
        if (!first) first.emplace(i, text);
      } else if (isOld(text)) {
        ++old;
      }
    }
    return old == 0 ? first : std::nullopt;
  };
  const auto isCode = [](const std::string& t) { return parseInt32(t).has_value(); };
  if (const auto codes = rowsAgree(SURFS_Section, 1, isCode, isOldTypeLiteral))
    marks.push_back("типы поверхностей записаны кодами, а не буквами (раздел [" + std::string(SURFS_Section) + "]" +
                    lineOf(SURFS_Section, codes->first) + ": тип " + quotedCellText(codes->second) + ")");
  // The old drawing row holds the kind of the dimension third (its letters,
  // or the number of a kind), the present one its nominal: a number there
  // tells the new order only where no surface type is an old literal.
  const bool oldTypes =
      rowsAgree(SURFS_Section, 1, isOldTypeLiteral, [](const std::string&) { return false; }).has_value();
  if (const auto nominals = rowsAgree(
          DIMS_Section, 3, [](const std::string& t) { return parseReal(t).has_value(); },
          [](const std::string& t) { return !t.empty() && std::none_of(t.begin(), t.end(), isDigit); });
      nominals && !oldTypes)
    marks.push_back("строки размеров записаны в новом порядке полей (раздел [" + std::string(DIMS_Section) + "]" +
                    lineOf(DIMS_Section, nominals->first) + ": третье поле - номинал " +
                    quotedCellText(nominals->second) + ", а не вид размера)");
  if (marks.empty()) return {};
  TSectionFault f;
  f.File = ini.fileName().string();
  std::string why;
  for (const std::string& m : marks) why += (why.empty() ? "" : "; ") + m;
  f.Reason = "это уже проект нового формата (" + why +
             "), и преобразовывать его не нужно: откройте его как проект (Файл - Открыть, Ctrl+O).";
  finish(f);
  return f;
}

TSectionFault Same_File_Fault(const std::string& oldFile, const std::string& newFile) {
  std::error_code ec;
  const bool same = fs::path(oldFile).lexically_normal() == fs::path(newFile).lexically_normal() ||
                    fs::equivalent(oldFile, newFile, ec);
  if (!same) return {};
  TSectionFault f;
  f.File = oldFile;
  f.Reason = "старый проект и новый - один и тот же файл («" + newFile +
             "»): преобразование записало бы новый проект на место старого, и старый пропал бы. Старый проект "
             "преобразуется из файла с расширением .VORk.";
  finish(f);
  return f;
}

namespace {
fs::path folderOf(const std::string& FileName) {
  fs::path dir = fs::path(FileName).parent_path();
  return dir.empty() ? fs::path(".") : dir;
}
}  // namespace

bool Project_Folder_Is_Writable(const std::string& FileName) {
  const fs::path dir = folderOf(FileName);
  struct stat st {};
  // The mode bits decide for root too, who would otherwise pass access().
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::access(dir.c_str(), W_OK) == 0;
}

std::string Project_Folder_Not_Writable_Text(const std::string& FileName) {
  if (Project_Folder_Is_Writable(FileName)) return {};
  const fs::path dir = folderOf(FileName);
  std::error_code ec;
  const std::string name = fs::path(FileName).filename().string();
  if (!fs::is_directory(dir, ec)) return "папки «" + dir.string() + "» нет: файл «" + name + "» в ней не записать.";
  return "в папку «" + dir.string() + "» запись запрещена (нет права на запись в эту папку): файл «" + name +
         "» записывается через новый файл рядом с ним, и его не записать. Выберите папку, доступную для записи, "
         "или дайте право на запись в эту.";
}

std::string Project_File_Not_Writable_Text(const std::string& FileName) {
  struct stat st {};
  if (::lstat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || isProjectFileWriteAble(FileName)) return {};
  // The save's rule failed on one of its two grounds: say which.
  if (!vz::os::isExistingFileWritable(FileName))
    return "файл доступен только для чтения (права на запись в него нет): проект в нем не записать. Дайте право на "
           "запись в этот файл или перенесите его и повторите.";
  return "файл занят другой программой (она держит его открытым): проект в нем не записать. Закройте эту программу "
         "и повторите.";
}

namespace {
TSectionFault& lastFault() {
  static TSectionFault fault;
  return fault;
}
}  // namespace

const TSectionFault& Last_Section_Fault() { return lastFault(); }

void Clear_Section_Fault() { lastFault() = {}; }

void Record_Section_Fault(const TSectionFault& fault) {
  lastFault() = fault;
  if (!fault.empty()) vz::os::logLine("{ERR} " + fault.Message);
}

}  // namespace vz::model
