#include "workbench/model/cell_texts.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/column_formats.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/quoted_text.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vz::model {

namespace {

constexpr std::array<const char*, GRID_COUNT> kTableNames = {"Поверхности", "Чертеж", "Технология", "Этапы"};

/// The comma sections: surfaces, drawing and technology.
bool isCommaTable(int table) { return table == GRID_SURF || table == GRID_TKR || table == GRID_TTR; }

/// Text columns that hold a number (or a nominal, which is a number with
/// letters): the nominals, and the technology's operation.step, location
/// tolerance, allowance and metric.
bool isNumberTextColumn(int table, int col) {
  if (table == GRID_TKR) return col == 3;
  if (table == GRID_TTR) return col == 1 || col == 3 || col == 6 || col == 10 || col == 11;
  return false;
}

/// The surfaces table's modifier and parameters are lists whose values the
/// system separates with ";".
bool isListColumn(int table, int col) { return table == GRID_SURF && col >= 11 && col <= 13; }

/// A line break ends the line of the file (the writer makes it a blank);
/// a tab or another control character inside a field is kept as it is.
bool hasInnerLineBreak(std::string_view trimmed) { return trimmed.find_first_of("\n\r") != std::string_view::npos; }

/// The UTF-8 characters of a text, one by one.
template <typename F>
void forEachChar(std::string_view s, F&& f) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    if (!f(s.substr(i, n))) return;
    i += n;
  }
}

std::string codePageName() { return Get_Project_Ini_CodePage(modelState().CURRENT_Project_CodePage); }

std::optional<os::CodePage> projectCodePage() {
  switch (modelState().CURRENT_Project_CodePage) {
    case TProjectCodePage::_866_:
      return os::CodePage::Cp866;
    case TProjectCodePage::_1251_:
      return os::CodePage::Cp1251;
    default:
      return std::nullopt;
  }
}

/// The first character of a text the project's code page has no place for.
std::string firstUnmappable(std::string_view text) {
  const auto cp = projectCodePage();
  if (!cp) return {};
  std::string bad;
  forEachChar(text, [&](std::string_view ch) {
    if (static_cast<unsigned char>(ch[0]) < 0x80 || os::convertCodePage(ch, os::CodePage::Utf8, *cp)) return true;
    bad = std::string(ch);
    return false;
  });
  return bad;
}

/// The first character that is not ASCII.
std::string firstNonAscii(std::string_view text) {
  std::string bad;
  forEachChar(text, [&](std::string_view ch) {
    if (static_cast<unsigned char>(ch[0]) < 0x80) return true;
    bad = std::string(ch);
    return false;
  });
  return bad;
}

constexpr std::string_view kCommaSplits =
    "в файле проекта запятая разделяет ячейки строки, и текст с запятой прочитался бы как несколько ячеек";
constexpr std::string_view kLineBreakLost =
    "перевод строки внутри текста в файле проекта не сохраняется: на нем кончается строка файла";

std::string commaReason(int table, int col) {
  if (isNumberCell(table, col)) return std::string(kCommaSplits) + "; десятичный разделитель - точка (12.5)";
  if (isListColumn(table, col)) return std::string(kCommaSplits) + "; значения разделяйте знаком «;» (точка с запятой)";
  if (table == GRID_SURF && col == 5) return std::string(kCommaSplits) + "; десятичный разделитель - точка (Ra6.3)";
  return std::string(kCommaSplits) + "; используйте другой знак, например «;» или «/»";
}

/// The surface number is the key of its line.
std::string keyReason(std::string_view t) {
  if (t.find('*') != std::string_view::npos)
    return "звездочка в номере поверхности закомментировала бы строку: номер поверхности - ключ строки файла "
           "проекта";
  if (t.find('=') != std::string_view::npos)
    return "знак «=» в номере поверхности разделил бы ключ и значение строки файла проекта";
  if (t.front() == '[') return "номер поверхности, начинающийся с «[», файл проекта прочитал бы как заголовок раздела";
  if (t.front() == ';') return "номер поверхности, начинающийся с «;», файл проекта прочитал бы как комментарий";
  return {};
}

std::string planReason(std::string_view t) {
  if (t.find_first_of(" \t") != std::string_view::npos)
    return "в плане обработки ячейки строки разделяются пробелами и табуляцией, и текст с ними внутри прочитался бы "
           "как несколько ячеек";
  if (t.find("-10000") != std::string_view::npos) return "«-10000» в плане обработки обозначает пустую ячейку";
  // The stage plan is read back without conversion: only a UTF-8 project
  // gives its letters back.
  if (projectCodePage()) {
    const std::string bad = firstNonAscii(t);
    if (!bad.empty())
      return "план обработки читается без перекодировки, и знак «" + bad + "» в кодировке проекта (" + codePageName() +
             ") не сохранится";
  }
  return {};
}

// ---- what a number cell may hold ------------------------------------------------------

bool isDigitChar(char c) { return c >= '0' && c <= '9'; }
bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

/// A "." or "," at `i` that parts the digits of one number: not one of the
/// two points of the limits form "a..b".
bool isDecimalSeparatorAt(std::string_view t, std::size_t i) {
  if (i >= t.size() || (t[i] != '.' && t[i] != ',')) return false;
  const bool pointBefore = i > 0 && t[i - 1] == '.';
  const bool pointAfter = i + 1 < t.size() && t[i + 1] == '.';
  return !(t[i] == '.' && (pointBefore || pointAfter));
}

/// The first blank that stands inside a number: between two digits, or
/// between a digit and a decimal separator; npos when there is none.
std::size_t blankInsideNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size()) {
    if (!isBlankChar(t[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < t.size() && isBlankChar(t[end])) ++end;
    if (i > 0 && end < t.size()) {
      const bool digitBefore = isDigitChar(t[i - 1]), digitAfter = isDigitChar(t[end]);
      if ((digitBefore && (digitAfter || isDecimalSeparatorAt(t, end))) ||
          (digitAfter && isDecimalSeparatorAt(t, i - 1)))
        return i;
    }
    i = end;
  }
  return std::string_view::npos;
}

/// "nan", "inf", "infinity" in any case and with any sign.
bool isNotFiniteWord(std::string_view t) {
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  std::string lower(t);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "nan" || lower == "inf" || lower == "infinity";
}

/// The largest magnitude a real of the kernel holds (a 32-bit real).
constexpr double kKernelRealMax = 3.4028234663852886e38;

/// Why a number has no text the kernel's field of `width` places would read as it.
std::string tooWideReason(const std::string& quoted, int width) {
  return "число " + quoted + " не помещается в поле ядра: расчет читает его из " + std::to_string(width) +
         " знаков, а ни одна запись этого числа в " + std::to_string(width) + " знаков не укладывается";
}

/// Why the number of a cell has no text its kernel field reads as it: the
/// field's width, and for a stage plan's allowance the decimals its layout
/// holds and what the kernel would read instead.
std::string fieldFaultReason(const std::string& quoted, const TKernelNumberField& field, double value) {
  if (field.read != TKernelRead::Plan) return tooWideReason(quoted, field.width);
  const std::string places = "план этапов передает расчету минимальный припуск в поле из " +
                             std::to_string(field.width) + " знаков с " + std::to_string(field.decimals) +
                             " знаками после точки";
  const std::string written = trimBlanks(Kernel_Plan_Allowance_Field(static_cast<float>(value)));
  if (written.size() > static_cast<std::size_t>(field.width))
    return "число " + quoted + " не помещается в поле ядра: " + places + ", и в нем это число не укладывается";
  return "число " + quoted + " не помещается в поле ядра: " + places + ", и расчет прочел бы его как «" + written +
         "». Впишите припуск не более чем с " + std::to_string(field.decimals) + " знаками после точки";
}

/// Why an allowance or a location tolerance holds a value that is no number
/// as anyone writes one, though the kernel's fixed-field read takes it: the
/// read takes a sign after the digits, or a "Q", for the start of an
/// exponent, so "0.3-1" would go into the calculation as 0.03. Empty when
/// each value is written as a number (isRealText) or when the kernel reads
/// none (what it refuses stays its own check). A nominal's numbers are the
/// preparation's check (isNominalTakenByPreparation).
std::string notWrittenReason(const std::string& quoted, const TKernelNumberField& field, std::string_view t) {
  if (field.read != TKernelRead::Allowance && field.read != TKernelRead::Runout) return {};
  std::vector<std::string_view> values{t};
  if (const std::size_t plus = field.read == TKernelRead::Allowance ? Kernel_Allowance_Plus(t) : std::string_view::npos;
      plus != std::string_view::npos)
    values = {t.substr(0, plus), t.substr(plus + 1)};
  const bool written = std::all_of(values.begin(), values.end(), [](std::string_view v) {
    const std::string value = trimBlanks(v);
    return value.empty() || isRealText(value);
  });
  if (written || !Kernel_Field_Reading(field, os::utf8ToCp866(t))) return {};
  return "число " + quoted +
         " записано не так, как пишут числа, и расчет прочел бы его как другое число: знак после цифр (и букву Q) он "
         "принимает за начало порядка. Знак пишется перед числом, порядок - после «e» (3e-2)";
}

}  // namespace

std::string Number_Cell_Fault(int table, int col, std::string_view text) {
  if (!isNumberCell(table, col)) return {};
  const std::string t = trimBlanks(text);
  if (t.empty() || t.find('*') != std::string::npos) return {};
  const std::string quoted = quotedCellText(t);
  if (blankInsideNumber(t) != std::string_view::npos) {
    std::string read;
    for (const char c : t)
      if (!isBlankChar(c)) read += c;
    return "пробел внутри числа " + quoted + ": расчет прочел бы его без пробелов, как " + quotedCellText(read) +
           ", и неясно, то ли это число. Число пишется без пробелов, десятичный разделитель - точка (30.5), "
           "пределы - через две точки (119.8..120)";
  }
  if (isNotFiniteWord(t))
    return quoted + " - не число: бесконечность и «нечисло» (nan, inf) в расчет не входят. Впишите число";
  const TKernelNumberField* field = Kernel_Number_Field(table, col);
  if (!isRealText(t)) {
    // A nominal's number stands among its kind letter and fit, an allowance's beside its second value.
    if (field && !Kernel_Cell_Text(*field, t)) return tooWideReason(quoted, field->width);
    if (field) return notWrittenReason(quoted, *field, t);
    return {};
  }
  const auto value = parseReal(t);
  if (!value || std::fabs(*value) > kKernelRealMax)
    return "число " + quoted + " больше, чем вмещает вещественное поле ядра (по модулю не более 3.4E38)";
  if (field && !Kernel_Cell_Text(*field, t)) return fieldFaultReason(quoted, *field, *value);
  return {};
}

bool isNumberCell(int table, int col) {
  if (!IsValidGridInd(table) || col < 1) return false;
  const TfmtArr fmts = gridFormats(table);
  if (col >= static_cast<int>(fmts.size())) return false;
  const char kind = fmts[static_cast<std::size_t>(col)].Kind;
  return kind == 'I' || kind == 'F' || isNumberTextColumn(table, col);
}

TCellEntry Entry_Cell_Text(int table, int col, std::string_view oldText, std::string_view newText) {
  TCellEntry e{std::string(newText), {}};
  if (!IsValidGridInd(table) || col < 1) return e;
  if (isNumberCell(table, col)) e.Text = decimalCommasAsPoints(e.Text);
  std::string reason;
  if (isCommaTable(table) && e.Text.find(',') != std::string::npos) reason = commaReason(table, col);
  else if (hasInnerLineBreak(trimBlanks(e.Text))) reason = std::string(kLineBreakLost);
  else reason = Number_Cell_Fault(table, col, e.Text);
  if (reason.empty()) return e;
  e.Text = std::string(oldText);
  e.Refusal = "Текст " + quotedCellText(newText) + " не принят: " + reason + ".";
  return e;
}

std::string cellUnfitReason(int table, int col, std::string_view text) {
  if (!IsValidGridInd(table)) return {};
  const std::string t = trimBlanks(text);  // every reader trims: blanks around are harmless
  if (t.empty()) return {};
  if (hasInnerLineBreak(t)) return std::string(kLineBreakLost);
  if (table == GRID_PLN) return planReason(t);
  if (t.find(',') != std::string::npos) return commaReason(table, col);
  if (table == GRID_SURF && col == 1) {
    // Keys are written as they stand, without conversion.
    return keyReason(t);
  }
  const std::string bad = firstUnmappable(t);
  if (!bad.empty()) return "знак «" + bad + "» нельзя записать в кодировке проекта (" + codePageName() + ")";
  return {};
}

std::string Number_Cell_Faults_Warning() {
  constexpr int kNamedCells = 5;
  std::string lines;
  int found = 0;
  for (int table = GRID_SURF; table <= GRID_PLN; ++table)
    for (int r = 1; r <= GRID_MaxRows; ++r)
      for (int c = 1; c <= GRID_MaxCols; ++c) {
        if (checkCode(table, c, r) != CHECK_NUMBER_TEXT) continue;
        // A row commented out goes to no calculation: its mark is enough; so
        // too a stage-plan row the plan does not take.
        if (const GridModel* g = GetGridViaInd(table);
            g && r < g->rowCount() && (IsGridRowCommented(*g, r) || (table == GRID_PLN && !Is_PLN_Row_Taken(*g, r))))
          continue;
        if (++found > kNamedCells) continue;
        lines.append("\n").append(describeTableCell(table, c, r, GetGridViaInd(table)));
        lines.append(": ").append(CheckGRIDsCellReason(table, c, r)).append(".");
      }
  if (found == 0) return {};
  std::string text =
      "В файле проекта числа, которые расчет не примет (ячейки отмечены желтым; исправьте их до расчета):";
  text += lines;
  if (found > kNamedCells) text.append("\nи еще ячеек: ").append(std::to_string(found - kNamedCells)).append(".");
  return text;
}

std::string Comma_In_Cell_Reason(int table, int col) { return commaReason(table, col); }

std::string Table_Name(int table) { return IsValidGridInd(table) ? kTableNames[static_cast<std::size_t>(table)] : "?"; }

std::string describeTableCell(int table, int col, int row, const GridModel* grid) {
  std::string text =
      "Таблица «" + Table_Name(table) + "», строка " + std::to_string(row) + ", столбец " + std::to_string(col);
  if (grid && col < grid->colCount() && grid->rowCount() > 0) {
    std::string header = trimBlanks(grid->cell(col, 0));
    std::replace_if(
        header.begin(), header.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    if (!header.empty()) text += " («" + header + "»)";
  }
  return text;
}

TUnfitCell& lastUnfitCell() {
  static TUnfitCell cell;
  return cell;
}

bool refuseUnfitCell(const GridModel& grid, int table, int col, int row, std::string reason) {
  TUnfitCell& u = lastUnfitCell();
  u.Table = table;
  u.Col = col;
  u.Row = row;
  u.Text = trimBlanks(grid.cell(col, row));
  u.Reason = std::move(reason);
  u.Message = describeTableCell(table, col, row, &grid) + ": " + quotedCellText(u.Text) + " - " + u.Reason + ".";
  SetCheckGRIDsCellErrCode(CHECK_UNFIT_TEXT, col, row, table);
  os::logError("Ячейку нельзя записать в файл проекта: " + u.Message);
  return false;
}

bool cellFitsFile(const GridModel& grid, int table, int col, int row) {
  std::string reason = cellUnfitReason(table, col, grid.cell(col, row));
  return reason.empty() || refuseUnfitCell(grid, table, col, row, std::move(reason));
}

bool commaValueFitsFile(const GridModel& grid, int table, int firstCol, int row, std::string_view value) {
  const std::string t = trimBlanks(value);
  if (t.size() < 2 || t.front() != '"' || t.back() != '"') return true;
  return refuseUnfitCell(grid, table, firstCol, row,
                         "строка начиналась бы этой ячейкой с двойной кавычки и кончалась двойной кавычкой "
                         "последней ячейки, а такие кавычки файл проекта при чтении снимает");
}

}  // namespace vz::model
