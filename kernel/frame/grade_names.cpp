/*
 * Translates grade codes to names and back through one two-row table, and turns the runout classes
 * of bases and chucks into millimetre values and printable texts. Names are compared as code page
 * 866 bytes, so a typed Latin "a" has to pass through LatinAToCyrillic before FindITIndex can
 * match it. SetBienBaseValue marks a directly given value with class -1, which makes BienClassText
 * print the number instead of a class.
 */
#include "kernel/frame/grade_names.h"

#include "kernel/frame/int_indexed.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace vz::kernel::frame {

namespace {

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

const Array<GradeName, kGradeNameCount>& rowOf(int system) { return GradeNameTable[system == kGradeSystemIso ? 0 : 1]; }

// F5.2 without the locale: "*****" when the value does not fit.
std::string fixed52(float value) {
  const double v = value;
  // Rounding to whole hundredths comes before the sign, so -0.001 prints as " 0.00" without a
  // minus. 1.5 becomes 150 and then " 1.50"; 100 needs six characters and gives the stars.
  const long long hundredths = std::llround(std::fabs(v) * 100.0);
  std::string digits = std::to_string(hundredths / 100) + "." + std::string(hundredths % 100 < 10 ? "0" : "") +
                       std::to_string(hundredths % 100);
  if (v < 0 && hundredths != 0) digits = "-" + digits;
  if (digits.size() > 5) return "*****";
  return std::string(5 - digits.size(), ' ') + digits;
}

std::string padTo(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

void FindITIndex(int& status, int system, std::string_view text, int& code) {
  const std::string_view wanted = trimRight(text);
  for (const GradeName& g : rowOf(system)) {
    if (trimRight(g.name) == wanted) {
      code = g.code;
      status = 0;
      return;
    }
  }
  status = 1;
}

std::string GetITName(int system, int index) {
  // Tested first, because the ISO offset below would otherwise turn 0 into position 1, the name "0
  // ".
  if (index == 0) return "  ";
  int pos = -1;  // 0-based position in the row
  // ISO codes begin at -1 and class codes at 1, hence the two offsets: ISO 7 is position 8, class
  // code 3 is position 2.
  if (system == kGradeSystemIso) pos = index + 1;
  else if (system == kGradeSystemClasses) pos = index - 1;
  if (pos < 0 || pos >= kGradeNameCount) return "  ";
  return rowOf(system)[pos].name;
}

void LatinAToCyrillic(std::string& text) {
  for (char& ch : text) {
    if (ch == 'A') ch = '\x80';
    else if (ch == 'a') ch = '\xA0';
  }
}

float GetHKLValue(int cls) {
  if (cls <= 0) return 0.1f;
  if (cls == 1) return 0.2f;
  return 0.5f;
}

std::string BienClassText(int cls, float value) {
  static constexpr std::string_view kPieces = "H=0.1K=0.2L=0.5";
  if (cls >= 0 && cls <= 2) {
    // "Класс " in code page 866.
    std::string text = "\x8A\xAB\xA0\xE1\xE1 ";
    // Each piece is 5 bytes long, so class 1 starts at byte 5, "K=0.2". With the 6-byte word in
    // front that makes 11, padded to 12.
    text += kPieces.substr(toSize(cls) * 5, 5);
    return padTo(std::move(text), 12);
  }
  std::string v = fixed52(value);
  v.erase(0, v.find_first_not_of(' '));
  return padTo(std::move(v), 12);
}

void SetBienBaseValue(int base, int mode, int& cls, float& value, std::ostream* debug) {
  auto line = [&](const char* head) {
    if (debug)
      *debug << ' ' << head << ' ' << base << " BIEN_MODE: " << mode << " CLASS: " << cls << " VALUE: " << value
             << '\n';
  };
  // The lambda captures by reference and prints the values of the moment, so this call must stay
  // ahead of the changes.
  line("READ-  BIEN_BASE:");
  if (value <= 1e-5f || mode == 0) {
    value = GetHKLValue(cls);
    line("RESET- BIEN_BASE:");
  } else {
    cls = -1;
  }
  line("SETTED-BIEN_BASE:");
}

int CheckPatronClass(int cls) { return (cls >= 0 && cls <= 3) ? cls : kDefaultPatronClass; }

std::string PatronClassLetter(int cls) {
  static constexpr const char* kLetters[4] = {"\x80", "\x82", "\x8F", "\x8D"};  // А В П Н
  // CheckPatronClass keeps the index within the four entries, whatever cls holds.
  return kLetters[CheckPatronClass(cls)];
}

float PatronClassBienValue(std::optional<int> cls) {
  static constexpr float kValues[4] = {0.02f, 0.03f, 0.05f, 0.08f};
  return kValues[CheckPatronClass(cls.value_or(kDefaultPatronClass))];
}

}  // namespace vz::kernel::frame
