/*
 * Finds the closing link behind a chain equation and writes equations as fixed-width text. Nonzero
 * coefficients in a row of TMR select the members, while GetTMR gives the position of the closing
 * link from a design list and an allowance list. Positions run through the technological
 * dimensions, then the design dimensions, then the allowances, so the functions subtract those
 * counts to reach a table index. Apart from the copy of the two lists held by the index class,
 * everything is read from shared tables that must be filled beforehand. The runout pass changes
 * prefixes and signs.
 */
#include "kernel/tolerance/chain_texts.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/position_tables.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vz::kernel::tolerance {

namespace {

constexpr std::size_t kWorkTextWidth = 2000;
constexpr std::size_t kRunoutLineWidth = 80;
constexpr std::size_t kNumberFieldWidth = 12;

bool runoutPass() { return frame::Opt.PRINBIEN == 1; }
// The cap keeps every loop over rows and members inside the equation tables when NTTR is larger
// than their capacity.
int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

std::string i4(int v) { return frame::editInteger(v, 4); }

/// A second number 0 of a closing-link designation reads "оп. ".
std::string secondNumber(int v) { return v == 0 ? frame::utf8To866("оп. ") : i4(v); }

template <class Matrix>
int lastMember(const Matrix& m, int J) {
  for (int I = techCount(); I >= 1; --I)
    if (m(J, I) != 0) return I;
  return 0;
}

frame::Span<const input::TmrPair> firstPairs(const frame::CheckedList<input::TmrPair, 1, kEquationListCapacity>& list,
                                             int listed, int wanted) {
  // The smaller of the filled and the wanted length counts, and a negative length becomes an empty
  // span.
  const int n = std::clamp(std::min(listed, wanted), 0, kEquationListCapacity);
  return list.head(n);
}

/// A number written "F10.3", left-adjusted, at most 12 characters.
std::string numberField(float v, bool plus) {
  std::string s(frame::trimBoth(frame::RealToStrFmt("F10.3", v, false, plus)));
  if (s.size() > kNumberFieldWidth) s.resize(kNumberFieldWidth);
  return s;
}

/// "b" and the number left-aligned in 3 columns; blank from 999 on.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string runoutToken(int member) {
  const std::string digits = member < 999 ? std::to_string(member) : std::string();
  return "b" + frame::fitWidth(digits, 3);
}
#pragma GCC diagnostic pop

/// The p-th run of DopUr (runs end with -1); false when there is none.
bool runoutRun(int p, std::vector<int>& members) {
  members.clear();
  int run = 1;
  for (int i = 1; i <= graphs::IKR.DopUrEnd; ++i) {
    const int v = graphs::IKR.DopUr(i);
    if (v == graphs::kChainEndMark) {
      // A run counts only once its end mark is reached, so trailing members without a mark are not
      // a run. With 3 5 -1 7 -1 and p = 2, the first mark clears 3 and 5 and the second returns 7.
      // Two marks in succession give a run that is found but empty.
      if (run == p) return true;
      ++run;
      members.clear();
      continue;
    }
    members.push_back(v);
  }
  return false;
}

}  // namespace

int GetTMR(int J, bool& allowance) {
  return input::GetTMR(J, firstPairs(IKLIST, IKLISTCount, input::TKR_DIMS.Ik),
                       firstPairs(IZLIST, IZLISTCount, graphs::IZ), allowance);
}

ClosingLinkIndex::ClosingLinkIndex() : m_byNumber(static_cast<std::size_t>(kEquationCapacity) + 2) {
  // The design list is added first, so a number present in both lists keeps its design entry.
  for (const input::TmrPair& p : firstPairs(IKLIST, IKLISTCount, input::TKR_DIMS.Ik)) add(p.number, p.value, 0);
  for (const input::TmrPair& p : firstPairs(IZLIST, IZLISTCount, graphs::IZ)) add(p.number, p.value, 1);
}

void ClosingLinkIndex::add(int number, int value, signed char list) {
  // Numbers from 0 to the capacity plus 1 are vector positions. Others, negative ones included, go
  // to the map, where the lookup creates an entry with list -1 that the test below then fills.
  Entry& e = number >= 0 && number < static_cast<int>(m_byNumber.size()) ? m_byNumber[static_cast<std::size_t>(number)]
                                                                         : m_otherNumbers[number];
  if (e.list < 0) e = {value, list};  // the first pair of a number wins
}

int ClosingLinkIndex::get(int J, bool& allowance) const {
  const Entry* e = nullptr;
  if (J >= 0 && J < static_cast<int>(m_byNumber.size())) {
    e = &m_byNumber[static_cast<std::size_t>(J)];
  } else if (const auto it = m_otherNumbers.find(J); it != m_otherNumbers.end()) {
    e = &it->second;
  }
  if (e == nullptr || e->list < 0) return GetTMR(J, allowance);
  allowance = e->list == 1;
  return e->value;
}

std::string MakeZText(int operation, int surface) { return " Z(" + i4(surface) + "/" + i4(operation) + ")"; }

int LastTMRMember(int J) { return lastMember(TMR, J); }
int LastTMRMember2(int J) { return lastMember(TMR2, J); }

void SplitTolByFlagNL(int flag, float T, float& upper, float& lower) {
  if (flag == 0) {
    upper = T / 2.0f;
    lower = -T / 2.0f;
  } else if (flag == 1) {
    upper = T;
    lower = 0.0f;
  } else {
    upper = 0.0f;
    lower = -T;
  }
}

int GetKType(int surface) {
  const auto& k = input::TKR_DIMS;
  for (int i = 1; i <= k.Ik; ++i)
    if (k.KK(i) == surface) return k.MZLS(i);
  return k.MZLS(k.Ik + 1);
}

int GetTMRLocalIndex(int J) {
  bool allowance = false;
  const int pos = GetTMR(J, allowance);
  // With 10 technological and 4 design dimensions, position 12 is design dimension 2 and position
  // 16 is allowance 2.
  return allowance ? pos - techCount() - input::TKR_DIMS.Ik : pos - techCount();
}

// `member` is written only for an allowance equation that has members, so the caller must preset
// it. An allowance row without members still returns its surface, with operation left at -2.
void GetTechDimOfTMR(int J, int& operation, int& surface, int& member) {
  operation = -2;
  surface = -1;
  bool allowance = false;
  const int pos = GetTMR(J, allowance);
  if (!allowance) return;
  surface = graphs::ZH(pos - techCount() - input::TKR_DIMS.Ik);
  const int last = LastTMRMember(J);
  if (last == 0) return;
  operation = input::TTR_DIMS.NOP(last);
  member = last;
}

// Prefix 3, first number 4, separator 1, second number 4 and bracket 1 make up the 13 columns of
// the designation. An allowance without members gets operation 0, which secondNumber writes as
// text.
std::string GetCepMemberName(int J) {
  bool allowance = false;
  const int pos = GetTMR(J, allowance);
  const int IT = techCount();
  if (!allowance) {
    const int d = pos - IT;
    const auto& k = input::TKR_DIMS;
    return (runoutPass() ? " B(" : " K(") + i4(k.KH(d)) + "-" + secondNumber(k.KK(d)) + ")";
  }
  const int z = pos - IT - input::TKR_DIMS.Ik;
  const int last = LastTMRMember(J);
  const int operation = last == 0 ? 0 : input::TTR_DIMS.NOP(last);
  return (runoutPass() ? "wZ(" : " Z(") + i4(graphs::ZH(z)) + "/" + secondNumber(operation) + ")";
}

std::string techDimName(int I) {
  const auto& t = input::TTR_DIMS;
  return input::MakeDimName(I, t.KPR(I), t.TH(I), t.TK(I));
}

std::string GetCepEquationText(int J) {
  std::string text = frame::fitWidth(GetCepMemberName(J), kDesignationWidth) + "= 0";
  int m = 0;
  for (int I = 1; I <= techCount(); ++I) {
    const int c = TMR(J, I);
    if (c == 0) continue;
    ++m;
    // The m-th member takes columns 10+5m .. 14+5m; the first overwrites " 0".
    const std::size_t at = frame::toSize(10 + 5 * m - 1);
    if (at + 5 > kWorkTextWidth) break;
    // For m = 1, `at` is 14: the text grows from 16 to 19 characters and the "=" in column 14
    // stays. The replacement is five characters wide, so the columns of later members do not
    // shift.
    if (text.size() < at + 5) text.resize(at + 5, ' ');
    const char sign = (c < 0 && !runoutPass()) ? '-' : '+';
    text.replace(at, 5, sign + frame::fitWidth(techDimName(I), 4));
  }
  std::string cut(frame::trimRight(text));
  // After the 14 leading columns, 48 whole members fit into 255 characters (14 + 48 * 5 = 254).
  if (cut.size() > kEquationTextWidth) cut.resize(kEquationTextWidth);
  return cut;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string MakeCepEquationNumText(int J) {
  std::string text = " " + numberField(ZamDop(J) + ZamBien(J), false) + " =";
  const std::size_t afterEquals = text.size();
  const auto& t = input::TTR_DIMS;
  for (int I = 1; I <= techCount() && text.size() < kWorkTextWidth; ++I) {
    if (TMR(J, I) == 0) continue;
    std::string field = numberField(std::fabs(t.KPR(I) * TexDop(I)), true);
    // The suffix marks a coefficient of about 2: KPR 2 with tolerance 0.05 is written as 0.100
    // followed by "/2". It is added before the 12-character cut, so a very long number can lose
    // it.
    if (std::fabs(t.KPR(I)) > 1.9f) field += "/2";
    if (field.size() > kNumberFieldWidth) field.resize(kNumberFieldWidth);
    text += field + " ";
  }
  // The first member loses its plus sign.
  if (text.size() > afterEquals) text[afterEquals] = ' ';
  std::string cut(frame::trimRight(text));
  if (cut.size() > kEquationTextWidth) cut.resize(kEquationTextWidth);
  return cut;
}
#pragma GCC diagnostic pop

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string GetBienCepText(int key, int second) {
  const auto& r = graphs::IKR;
  // The entry number found here is also the number of the run in DopUr, so both tables must keep
  // the same order. Neither loop stops at a match, hence the last matching entry wins.
  int found = 0;
  if (second != 0) {
    for (int p = 1; p <= r.DET_RING; ++p)
      if (r.KKK(p) == second && r.KKH(p) == key) found = p;
  } else {
    for (int p = std::max(1, r.DET_RING); p <= r.DET_K_wZ; ++p)
      if (r.KKH(p) == key) found = p;
  }
  std::string result(kEquationTextWidth, ' ');
  std::vector<int> members;
  if (found == 0 || !runoutRun(found, members)) return result;
  if (members.empty()) {
    // The zero character lets a caller tell an empty chain from one that was not found, which is
    // all blanks.
    result[0] = '\0';
    return result;
  }
  std::string line;
  for (int m : members) {
    // Each token takes 5 characters, so 16 members fill the 80 columns and further ones are
    // dropped whole.
    if (line.size() + 5 > kRunoutLineWidth) break;
    line += "+" + runoutToken(m);
  }
  return frame::fitWidth(line, kEquationTextWidth);
}
#pragma GCC diagnostic pop

}  // namespace vz::kernel::tolerance
