#include "workbench/model/cell_checks_nominal.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/kernel_fields.h"
#include "workbench/model/number_text.h"
#include "workbench/model/quoted_text.h"
#include "workbench/os/codepage.h"

#include <algorithm>

namespace vz::model {

namespace {

constexpr std::size_t kRunoutMarkChars = 12;  // the drawing reader looks for the mark this far
constexpr char k866CapBe = '\x81';

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// Whether the character before `pos` that is no blank is a digit.
bool digitBefore(std::string_view text, std::size_t pos) {
  while (pos > 0 && isBlank(text[pos - 1])) --pos;
  return pos > 0 && isDigit(text[pos - 1]);
}

}  // namespace

bool isKernelKindMark(char c) {
  const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return KERNEL_KIND_MARKS.find(upper) != std::string_view::npos;
}

std::string kernelKindMarksText() {
  std::string out;
  for (const char c : KERNEL_KIND_MARKS) {
    if (!out.empty()) out += ", ";
    out += c;
  }
  return out;
}

std::size_t kindLetterAfterDigit(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (isKernelKindMark(text[i]) && digitBefore(text, i)) return i;
  return std::string_view::npos;
}

namespace {

/// Whether one nominal without its fit (a bound of the limits form, a
/// runout row's value) holds its number as a person writes one: an optional
/// sign, the kind letter, then the number (isRealText), or the kind letter
/// alone. The sign may stand before the letter ("-D30" is "D-30"); blanks
/// count for nothing, as the kernel drops them (a blank inside a number is
/// the number cells' own rule).
bool isWrittenNominal(std::string_view part) {
  std::string s;
  for (const char c : part)
    if (!isBlank(c)) s += c;
  std::string sign;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    sign = s.substr(0, 1);
    s.erase(0, 1);
  }
  if (!s.empty() && isKernelKindMark(s.front())) s.erase(0, 1);
  return s.empty() || isRealText(sign + s);
}

/// Whether every number of a nominal is written as a person writes one.
/// The kernel's fixed-field read takes more: a sign after the digits starts
/// an exponent ("40.5-1" is 40.5E-1), so does a "Q" ("1.5Q2" is 150), and
/// any "-" makes the nominal negative, so "40.5-1" would reach it as -4.05
/// and "1.2+1" as 12, numbers no one typed. Judged are the number after the
/// kind letter and before the fit, each side of "..", and in the drawing a
/// runout row's value after its mark, where the kernel's reader of that
/// table finds one.
bool numbersWrittenAsNumbers(std::string_view text, NominalTable table, int gradeSystem) {
  const std::string t = trimBlanks(text);
  // A "*" leaves the nominal to the kernel.
  if (t.empty() || t.find('*') != std::string::npos) return true;
  if (table == NominalTable::Drawing) {
    // A runout mark after a digit ("30B3") is warned of, and the kernel's
    // reading of such a row stands.
    if (const auto value = runoutRowValue(os::utf8ToCp866(t)))
      return !runoutMarkAfterDigit(t).empty() || isWrittenNominal(*value);
  }
  const std::string head = Kernel_Nominal_Parts(t, gradeSystem).head;
  const std::size_t dots = head.find("..");
  if (dots == std::string::npos) return isWrittenNominal(head);
  return isWrittenNominal(std::string_view(head).substr(0, dots)) &&
         isWrittenNominal(std::string_view(head).substr(dots + 2));
}

}  // namespace

bool isNominalTakenByPreparation(std::string_view text, NominalTable table, int gradeSystem) {
  // The kernel gets the nominal with its numbers in the form it reads as typed.
  const auto written = Kernel_Nominal_Text(text);
  return written && kindLetterAfterDigit(text) == std::string_view::npos &&
         numbersWrittenAsNumbers(text, table, gradeSystem) && IsNominalReadByKernel(*written, table, gradeSystem);
}

namespace {

// What a runout mark after a digit makes of a drawing row, and the letter meant.
std::string runoutMarkReading(std::string_view text, const std::string& mark) {
  return "в номинале " + quotedCellText(text) + " буква «" + mark + "»" + (mark == "Б" ? "" : " (латинская)") +
         " после цифры — знак биения, и строка будет прочитана как допуск биения, а не как размер. Буква класса "
         "точности — кириллическая «В»; номинал биения начинают со знака: «b0.05», «bD0.1».";
}

// The fit of a nominal from its first fit letter of `system` on (the letter
// and the grade after it, as typed); empty when it holds none.
std::string fitOfSystem(std::string_view text, int system) {
  const std::string text866 = os::utf8ToCp866(text);
  std::size_t from = Fit_Letter_Position(text866, system);
  // A Latin "A" is the class letter in the drawing, whose reader makes it Cyrillic.
  if (system == kClassGradeSystem) from = std::min(from, text866.find('A'));
  if (from == std::string::npos) return {};
  std::string fit = os::cp866ToUtf8(std::string_view(text866).substr(from));
  while (!fit.empty() && isBlank(fit.back())) fit.pop_back();
  return fit;
}

// A nominal refused in the project's grade system that the other system
// reads: its fit belongs to the other system.
std::string otherSystemFitReason(std::string_view text, int fitSystem) {
  const std::string fit = fitOfSystem(text, fitSystem);
  if (fit.empty()) return {};
  const bool iso = fitSystem == kIsoGradeSystem;
  return "Номинал размера не является числом в системе посадок проекта: посадка " + quotedCellText(fit) +
         " в номинале " + quotedCellText(text) + " - посадка системы " + (iso ? "ISO" : "классов точности") +
         ", а параметры расчета проекта выбирают систему " +
         (iso ? "классов точности (ISO_OCT=2; ее посадки - кириллические А, В)"
              : "ISO (ISO_OCT не 2; ее посадки - h, H, js, JS)") +
         ". Впишите посадку системы проекта или выберите в параметрах расчета систему " +
         (iso ? "ISO" : "классов точности") + ".";
}

}  // namespace

std::string nominalRefusalReason(std::string_view text, NominalTable table) {
  const std::size_t at = kindLetterAfterDigit(text);
  if (at == std::string_view::npos) {
    // A drawing row the kernel takes for a runout, whose value is then no number.
    if (const std::string mark = runoutMarkAfterDigit(text); table == NominalTable::Drawing && !mark.empty())
      return "Номинал размера не является числом: " + runoutMarkReading(text, mark);
    // Refused in the project's system, read in the other: the fit is of the other system.
    for (const int system : {kIsoGradeSystem, kClassGradeSystem})
      if (isNominalTakenByPreparation(text, table, system))
        if (std::string why = otherSystemFitReason(text, system); !why.empty()) return why;
    return detail::GET_GRID_PREPROC_ERR(CHECK_BAD_NOMINAL);
  }
  const std::string what = text[at] == '=' ? "Знак «=»" : "Латинская буква «" + std::string(1, text[at]) + "»";
  return what + " после цифры в номинале " + quotedCellText(text) + " читается ядром как буква вида размера (" +
         kernelKindMarksText() +
         ") и вынимается из числа: размер получил бы другой номинал. Из букв посадок система читает h, H, js, JS "
         "(система ISO) и кириллические А, В (система классов точности); букву вида размера ставят перед числом, "
         "например «D30h7».";
}

std::string runoutMarkAfterDigit(std::string_view text) {
  // Judged on the kernel's bytes (code page 866, one byte a character), as
  // its drawing reader finds the mark: the first Latin B or b, else the
  // first Cyrillic Б.
  const std::string bytes = os::utf8ToCp866(text);
  const std::string_view head = std::string_view(bytes).substr(0, std::min(bytes.size(), kRunoutMarkChars));
  std::size_t at = head.find_first_of("Bb");
  if (at == std::string_view::npos) at = head.find(k866CapBe);
  if (at == std::string_view::npos || !digitBefore(head, at)) return {};
  return head[at] == k866CapBe ? std::string("Б") : std::string(1, head[at]);
}

std::string runoutMarkAfterDigitWarning(int row, std::string_view text) {
  const std::string mark = runoutMarkAfterDigit(text);
  if (mark.empty()) return {};
  return "Таблица «Чертеж», строка " + std::to_string(row) + ": " + runoutMarkReading(text, mark);
}

}  // namespace vz::model
