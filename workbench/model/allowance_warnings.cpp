#include "workbench/model/allowance_warnings.h"

#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <system_error>

namespace vz::model {

namespace {

/// A surface of a warning as the other name of the surface `s`: itself, or
/// its heat-treatment (+200) or coating (+400) layer, which the kernel's
/// result records give without the offset.
bool sameSurface(std::int32_t warned, std::int32_t s) { return warned == s || warned == s + 200 || warned == s + 400; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// The text at `at` of `line` read as blanks and then `word`; `at` moves past them.
bool takeWord(std::string_view line, std::size_t& at, std::string_view word) {
  while (at < line.size() && isBlank(line[at])) ++at;
  if (line.substr(at, word.size()) != word) return false;
  at += word.size();
  return true;
}

/// The text at `at` of `line` read as blanks and then a whole number; `at`
/// moves past them. A number beyond the integers names no dimension.
bool takeNumber(std::string_view line, std::size_t& at, std::int32_t& value) {
  while (at < line.size() && isBlank(line[at])) ++at;
  const char* first = line.data() + at;
  const auto [end, ec] = std::from_chars(first, line.data() + line.size(), value);
  if (ec != std::errc() || end == first) return false;
  at += static_cast<std::size_t>(end - first);
  return true;
}

/// The first line of one of these messages: the code, the dimension's
/// name (the last word before the parentheses), then its surfaces and
/// operation in parentheses ("W398 Размер L5   (     5 -      3, оп.     10): ...").
bool warningHead(std::string_view line, TAllowanceWarning& w) {
  std::size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  std::string_view code = line.substr(at, 4);
  if (code != "W398" && code != "W399" && code != "W400") return false;
  at += 4;
  if (at >= line.size() || !isBlank(line[at])) return false;
  for (std::size_t open = line.find('(', at); open != std::string_view::npos; open = line.find('(', open + 1)) {
    std::size_t p = open + 1;
    if (takeNumber(line, p, w.startSurface) && takeWord(line, p, "-") && takeNumber(line, p, w.endSurface) &&
        takeWord(line, p, ",") && takeWord(line, p, "оп.") && takeNumber(line, p, w.operation) &&
        takeWord(line, p, ")")) {
      std::size_t end = open;
      while (end > at && isBlank(line[end - 1])) --end;
      std::size_t begin = end;
      while (begin > at && !isBlank(line[begin - 1])) --begin;
      if (begin == end) return false;
      w.code = std::string(code);
      w.name = std::string(line.substr(begin, end - begin));
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<TAllowanceWarning> Read_Allowance_Warnings(const std::string& errFile) {
  std::vector<TAllowanceWarning> found;
  std::ifstream in(errFile, std::ios::binary);
  for (std::string raw; std::getline(in, raw);) {
    TAllowanceWarning w;
    if (warningHead(os::cp866ToUtf8(raw), w)) found.push_back(w);
  }
  return found;
}

std::string Warned_Dim_Name(std::string_view directedName) {
  std::size_t b = directedName.find_first_not_of(" *");
  if (b == std::string_view::npos) return {};
  std::string_view d = directedName.substr(b);
  d = d.substr(0, d.find_last_not_of(' ') + 1);
  // The kernel puts the direction's digit and a point after the letter of
  // the name it numbers the dimension by.
  if (d.size() > 3 && d[1] >= '0' && d[1] <= '9' && d[2] == '.')
    return std::string(d.substr(0, 1)) + std::string(d.substr(3));
  return std::string(d);
}

bool Allowance_Warning_Names(const std::vector<TAllowanceWarning>& warnings, std::string_view directedName,
                             std::int32_t nop, std::int32_t nr, std::int32_t kr) {
  const std::string name = Warned_Dim_Name(directedName);
  if (name.empty()) return false;
  for (const TAllowanceWarning& w : warnings)
    if (w.name == name && w.operation == nop && sameSurface(w.startSurface, nr) && sameSurface(w.endSurface, kr))
      return true;
  return false;
}

void Tell_Allowances_Kept(const std::string& negatives, const std::string& belowRequired, bool planTaken) {
  if (negatives.empty() && belowRequired.empty()) return;
  std::string text = "{ERR} ";
  if (!negatives.empty())
    text += "Расчетный припуск меньше нуля: " + negatives +
            ". Отрицательный минимальный припуск ядро не принимает, поэтому он не записан в столбец «Zmin» таблицы "
            "«Технология»" +
            (planTaken ? std::string("; вместо него записан припуск этапа из плана обработки (после «->»), а где "
                                     "этап не найден, ячейка оставлена пустой. ")
                       : std::string("; в строке остался прежний припуск. "));
  if (!belowRequired.empty())
    text += "Расчетный припуск меньше заданного (предупреждения расчета W398, W399, W400): " + belowRequired +
            ". Он не записан в столбец «Zmin» таблицы «Технология» как требуемый: " +
            (planTaken ? std::string("вместо него записан заданный припуск этапа из плана обработки (после «->»), "
                                     "а где этап не найден, остался расчетный припуск. ")
                       : std::string("в строке остался заданный припуск. "));
  os::ShowMessage_and_LOG(text + "Проверьте допуски и припуски этих размеров.");
}

}  // namespace vz::model
