/*
 * Turns short typed cells into numbers and codes by cutting a text to its field, taking out its
 * mark or kind letter and reading what is left as a number. DecodRange and DecodNomFit only split
 * the text and hand the number parts to DecodNom; DecodNomFit lets FindFitLetter choose the split
 * and gives the tail to DecodFitGrade. The fit routines share one letter table, in which an
 * entry's one-based place is the letter code. No state is kept between calls, and outputs may
 * already be set when a routine returns 0, so the flag has to be tested first.
 */
#include "kernel/input/decoders.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace vz::kernel::input {

namespace {

// Characters beyond this width are ignored, not reported as an error.
constexpr std::size_t kFieldWidth = 40;

struct KindLetter {
  char letter;
  float factor;
};
// DecodNom takes the first entry of this table that occurs in the text, not the leftmost letter of
// the text, and removes only that one. The order therefore decides when two kind letters are
// present.
constexpr std::array<KindLetter, 7> kKindLetters{
    {{'L', 1.0f}, {'D', 2.0f}, {'R', -1.0f}, {'=', -2.0f}, {'T', -2.0f}, {'C', 1.0f}, {'P', 1.0f}}};

struct FitLetter {
  const char* text;  ///< code page 866
  int system;
  int side;
};
// The order is fixed by the kFit* codes of the header: [i] counts from 0 and (code) from 1, so
// "js" at [2] is code 3. Moving an entry changes the codes returned as well as the search order of
// FindFitLetter.
constexpr frame::Array<FitLetter, 6> kFitLetters{{{
    {"h", frame::kGradeSystemIso, -1},
    {"H", frame::kGradeSystemIso, +1},
    {"js", frame::kGradeSystemIso, 0},
    {"JS", frame::kGradeSystemIso, 0},
    {"\x80", frame::kGradeSystemClasses, +1},  // А
    {"\x82", frame::kGradeSystemClasses, -1},  // В
}}};

// The text as the kernel's fixed field of `width` characters, trailing blanks dropped.
std::string field(std::string_view text, std::size_t width = kFieldWidth) {
  return std::string(frame::trimRight(text.substr(0, std::min(text.size(), width))));
}

bool holds(std::string_view text, std::string_view what) { return text.find(what) != std::string_view::npos; }

// Removes the character at `pos`; the characters after it move one place left.
void removeAt(std::string& text, std::size_t pos) { text.erase(pos, 1); }

// A "." after the last non-blank character when the text has none.
void appendPointIfNone(std::string& text) {
  // Under a format such as F10.4 a number without a point has its last four digits taken as
  // decimals: "50" would read as 0.0050, while "50." reads as 50.
  if (!holds(text, ".")) text = std::string(frame::trimRight(text)) + ".";
}

bool readWithFormat(std::string_view format, std::string_view text, float& value) {
  float v = 0.0f;
  // Reading goes through a local, so the caller's value keeps its default when the text does not
  // read.
  if (frame::readFormatted(format, text, {&v}) != frame::kReadOk) return false;
  value = v;
  return true;
}

bool readFreeInt(std::string_view text, std::int32_t& value) {
  if (frame::isBlank(text)) return false;  // an empty part does not read
  std::int32_t v = 0;
  if (frame::readFree(text, {&v}) != frame::kReadOk) return false;
  value = v;
  return true;
}

bool readFreeReal(std::string_view text, float& value) {
  if (frame::isBlank(text)) return false;
  float v = 0.0f;
  if (frame::readFree(text, {&v}) != frame::kReadOk) return false;
  value = v;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- operations

int DeCodNop(std::string_view text, int& KKType, int& operation, int& subNumber) {
  KKType = 0;
  operation = 0;
  if (frame::isBlank(text)) return 1;
  std::string t = field(text);
  if (holds(t, "*")) return 1;

  // Control mark: Cyrillic "к", else "К", else the first Latin K or k.
  std::size_t mark = t.find('\xAA');
  // One mark at most is removed, the Cyrillic letters being tried before the Latin ones. Taking it
  // out moves the digits left into the columns read below: "K20.1" becomes "20.1", giving
  // operation 20 and sub-number 1.
  if (mark == std::string::npos) mark = t.find('\x8A');
  if (mark == std::string::npos) mark = t.find_first_of("Kk");
  if (mark != std::string::npos) {
    removeAt(t, mark);
    KKType = 1;
  }

  subNumber = 0;
  bool ok = true;
  const std::size_t point = t.find('.');
  if (point == std::string::npos) {
    std::int32_t op = 0;
    // Without a point only the first five characters are read.
    ok = frame::readFormatted("(I5)", std::string_view(t).substr(0, std::min<std::size_t>(t.size(), 5)), {&op}) ==
         frame::kReadOk;
    if (ok) operation = op;
  } else {
    std::int32_t op = 0, sub = 0;
    // Both sides of the point must hold a number, since a blank part fails: "20." and ".1" return
    // 0.
    ok = readFreeInt(std::string_view(t).substr(0, point), op);
    if (ok) operation = op;
    ok = ok && readFreeInt(std::string_view(t).substr(point + 1), sub);
    if (ok) subNumber = sub;
  }
  // The range is tested after the assignment, so 12345 returns 0 but is still left in operation.
  if (!ok || operation < 0 || operation > 9999 || subNumber > 99) return 0;
  return 1;
}

// The number stays right-aligned in its four columns and the sub-number follows directly: 20 and 1
// give "  20.1", then blanks up to ten characters.
std::string MakeNopText(int operation, int subNumber) {
  std::string text = frame::editInteger(operation, 4);
  if (subNumber != 0) {
    text = std::string(frame::trimRight(text)) + "." + std::string(frame::trimLeft(frame::IntToStr(subNumber)));
  }
  return frame::fitWidth(text, 10);
}

// ---------------------------------------------------------------- nominals

int DecodNom(std::string_view text, float& factor, float& nominal) {
  factor = 1.0f;
  nominal = 0.0f;
  std::string t = frame::UpperCase(field(text));
  // A minus anywhere in the text makes the nominal negative; the magnitude is taken separately
  // below, so the sign is not applied twice.
  const float sign = holds(t, "-") ? -1.0f : 1.0f;
  for (const KindLetter& k : kKindLetters) {
    const std::size_t pos = t.find(k.letter);
    if (pos != std::string::npos) {
      factor = k.factor;
      removeAt(t, pos);
      break;
    }
  }
  // This test follows the letter search so that the kind survives: "D*" returns factor 2 with
  // nominal 0. The factor is only reported, never multiplied in: "D50" gives factor 2 and nominal
  // 50.
  if (holds(t, "*")) return 1;
  // No number at all (a blank field, or a kind letter alone, as the
  // technological table by stages writes its dimensions to be computed): the
  // point appended to it reads as zero, as it does in a Fortran reader.
  if (frame::isBlank(t)) return 1;
  appendPointIfNone(t);
  float value = 0.0f;
  if (!readWithFormat("(F10.4)", std::string_view(t).substr(0, std::min<std::size_t>(t.size(), 10)), value)) return 0;
  nominal = sign * std::fabs(value);
  return 1;
}

int DecodRange(std::string_view text, float& factor, float& nominal, float& upper, float& lower) {
  const std::size_t dots = text.find("..");
  if (dots == std::string_view::npos) return 0;
  float a = 0.0f, b = 0.0f, factorB = 1.0f;
  const int okA = DecodNom(text.substr(0, dots), factor, a);
  const int okB = DecodNom(text.substr(dots + 2), factorB, b);
  // The ends must grow in magnitude, so "20..10" and "10..10" are refused. A blank left end
  // decodes as 0 and is accepted.
  if (okA != 1 || okB != 1 || !(std::fabs(a) < std::fabs(b))) return 0;
  const float sign = a < 0.0f ? -1.0f : 1.0f;
  // The sign of the left end holds for the whole range, and the kind factor also comes from the
  // left end. For "10..20" the nominal is (10 + 20) / 2 = 15 with deviations +5 and -5.
  nominal = sign * (std::fabs(a) + std::fabs(b)) / 2.0f;
  upper = (std::fabs(b) - std::fabs(a)) / 2.0f;
  lower = -upper;
  return 1;
}

int DecodNomFit(int system, std::string_view text, float& factor, float& nominal, int& letterCode, int& gradeCode) {
  gradeCode = kNoFitOrGrade;
  int position = 0;
  const int letter = FindFitLetter(system, text, position);
  letterCode = letter;
  // A letter of the other system is refused unless the text carries "*", which DecodNom accepts as
  // a nominal of 0.
  if (letter == 0) return holds(text, "*") ? DecodNom(text, factor, nominal) : 0;
  // Without a fit letter the whole text is the nominal; letterCode stays -1 here and no grade is
  // looked for.
  if (letter == -1) return DecodNom(text, factor, nominal);
  const std::size_t p = frame::toSize(position);
  // The tail starts at the letter itself because DecodFitGrade searches for it again: "50H7"
  // splits into "50" and "H7".
  const int nomOk = DecodNom(text.substr(0, p), factor, nominal);
  const int fit = DecodFitGrade(system, text.substr(p), letterCode, gradeCode);
  return (nomOk == 1 && fit != kFitGradeInvalid) ? 1 : 0;
}

int DecodValue(std::string_view text, float& value) {
  value = 0.0f;
  std::string t = frame::UpperCase(field(text));
  if (holds(t, "*")) return 1;
  if (frame::isBlank(t)) return 1;
  appendPointIfNone(t);
  float v = 0.0f;
  if (!readWithFormat("(F10.4)", std::string_view(t).substr(0, std::min<std::size_t>(t.size(), 10)), v)) return 0;
  // Zero and negative input both end as 0.0001, while blank and starred texts have already
  // returned with 0. A result of 0 with flag 1 thus means that no value was given.
  value = v < 1e-5f ? 0.0001f : std::fabs(v);
  return 1;
}

int DecodPlusValue(std::string_view text, float& first, float& second) {
  first = 0.0f;
  second = 0.0f;
  std::string t = field(text, 12);
  if (frame::isBlank(t) || holds(t, "*")) return 1;
  int flag = 1;
  const std::size_t plus = t.find('+');
  if (plus != std::string::npos) {
    appendPointIfNone(t);
    float v = 0.0f;
    if (!readFreeReal(std::string_view(t).substr(plus + 1), v) || v < 0.0f || v > 999.0f) flag = 0;
    else second = v;
    // The cut must come before the next point is appended. In "15+0.3" the point belongs to the
    // second value; once cut, "15" gets its own and reads as 15, not 0.0015. A bad second value
    // clears the flag, but the first is still read.
    t.resize(plus);
  }
  appendPointIfNone(t);
  float v = 0.0f;
  if (!readWithFormat("(F7.4)", std::string_view(t).substr(0, std::min<std::size_t>(t.size(), 7)), v) || v < 0.0f ||
      v > 999.0f)
    flag = 0;
  else first = v;
  return flag;
}

// ---------------------------------------------------------------- fits

int FindFitLetter(int system, std::string_view text, int& position) {
  // The search is case-sensitive and ends at the first table entry found, even if that entry
  // belongs to the other system. Any system other than ISO is treated as classes.
  for (std::size_t i = 0; i < kFitLetters.size(); ++i) {
    const std::size_t pos = text.find(kFitLetters[i].text);
    if (pos == std::string_view::npos) continue;
    position = static_cast<int>(pos);
    return kFitLetters[i].system ==
                   (system == frame::kGradeSystemIso ? frame::kGradeSystemIso : frame::kGradeSystemClasses)
               ? static_cast<int>(i) + 1
               : 0;
  }
  position = static_cast<int>(text.size());
  return -1;
}

int DecodFitGrade(int system, std::string_view text, int& letterCode, int& gradeCode) {
  letterCode = kNoFitOrGrade;
  gradeCode = kNoFitOrGrade;
  if (holds(text, "*")) return kFitGradeNothing;
  int position = 0;
  const int letter = FindFitLetter(system, text, position);
  if (letter == 0) return kFitGradeInvalid;
  std::string_view rest = text;
  if (letter > 0) {
    letterCode = letter;
    // Whatever stands before the letter is dropped too, so " 20H7" decodes like "H7". The skip
    // uses the entry's own length because "js" takes two characters.
    const std::size_t skip = frame::toSize(position) + std::string_view(kFitLetters(letter).text).size();
    rest = text.substr(std::min(skip, text.size()));
  }
  std::string grade(frame::trimLeft(rest));
  if (grade.size() > 15) grade.resize(15);
  if (frame::isBlank(grade)) return letter > 0 ? kFitGradeLetterOnly : kFitGradeNothing;
  int status = 0, code = 0;
  frame::FindITIndex(status, system, grade, code);
  // An unknown grade leaves gradeCode at kNoFitOrGrade, but letterCode keeps the letter found.
  if (status != 0) return kFitGradeInvalid;
  gradeCode = code;
  return letter > 0 ? kFitGradeLetterGrade : kFitGradeGradeOnly;
}

int DecodFitGrade2(int system, std::string_view text, int& letterCode, int& gradeCode) {
  return DecodFitGrade(system, text, letterCode, gradeCode);
}

int FitLetterByCode(int letterCode, std::string& text) {
  if (letterCode < 1 || letterCode > static_cast<int>(kFitLetters.size())) {
    text = "  ";
    return kNoFitOrGrade;
  }
  const FitLetter& f = kFitLetters(letterCode);
  text = frame::fitWidth(f.text, 2);
  return f.side;
}

// ---------------------------------------------------------------- runouts, roughness

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string MakeBienName(int number) {
  return frame::fitWidth("b" + std::string(frame::trimLeft(frame::IntToStr(number))), 4);
}
#pragma GCC diagnostic pop

// ---------------------------------------------------------------- text routines

void ReplaceFirst(std::string& text, std::string_view what, std::string_view by) {
  const std::string_view w = frame::trimRight(what);
  // An empty search text would be found at position 0, so it is turned away first.
  if (w.empty()) return;
  const std::size_t pos = text.find(w);
  if (pos == std::string::npos) return;
  // Fitting the replacement to the width of the text it covers keeps the length and all later
  // columns in place: "js6" with "js" replaced by "h" becomes "h 6".
  const std::string replacement = frame::fitWidth(by, w.size());
  text.replace(pos, w.size(), replacement);
}

void BlankFirst(std::string& text, std::string_view what) { ReplaceFirst(text, what, ""); }

bool BlankAllStars(std::string& text) {
  bool any = false;
  for (char& ch : text) {
    if (ch == '*') {
      ch = ' ';
      any = true;
    }
  }
  return any;
}

}  // namespace vz::kernel::input
