/*
 * Compares the tolerance prescribed for each closing link with the one its members add up to, and
 * reports the links that are exceeded. CheckZamDop sums the members, turns the sums into a ratio
 * of allowed to reached tolerance, and goes on to the messages only when that ratio is too small.
 * Messages share one global add list, which holds the equation texts first and the suggestion rows
 * later, so the order of calls decides what the list contains when a message is issued.
 * CEPREPORTED carries what was reported from one check to the next.
 */
#include "kernel/tolerance/closing_check.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_sums.h"
#include "kernel/tolerance/closing_surfaces.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::tolerance {

namespace {

using frame::AddListForERROUT;
using frame::ErrC;
using frame::ErrI;
using frame::ErrR;

constexpr float kRunoutShareLimit = 0.0011f;
constexpr const char* kAddListEnd = "@@@";

bool runoutMode() { return frame::Opt.PRINBIEN == 1; }
bool maxMin(int J) { return frame::EQreal(LAMS(J), kMaxMinMethod); }

int gradeSeriesCount() {
  if (runoutMode()) return input::kGradeSeriesCount;
  return frame::Opt.ISO_OCT == 1 ? 17 : 11;
}

void setRow(int row, std::string text) {
  if (text.size() > frame::kAddListWidth) text.resize(frame::kAddListWidth);
  // Rows are counted from 1 while the array starts at 0. Fitting to the full width also overwrites
  // whatever a longer earlier text left in the row.
  AddListForERROUT[row - 1] = frame::fitWidth(text, frame::kAddListWidth);
}

void endRows(int row) { setRow(row, kAddListEnd); }

std::string f103(float v) {
  std::string s = frame::editFixed(v, 10, 3);
  return s;
}

struct Sums {
  float S = 0, S2 = 0, Sfix = 0, S2fix = 0;
};

// In the first check members that are not held are skipped, so S equals Sfix and S2 equals S2fix.
// In the final check S - Sfix and S2 - S2fix are the part of the members that are not held. `held`
// is emptied on each call and filled in ascending order.
Sums sumMembers(int J, int mode, std::vector<int>& held, const EquationReals& lami, const EquationInts& states) {
  Sums s;
  held.clear();
  for (int I = 1; I <= std::min(input::TTR_DIMS.NTTR, kEquationCapacity); ++I) {
    const int c = TMR(J, I);
    if (c == 0) continue;
    const bool isHeld = states(I) == kStateHeld;
    if (mode == kFirstCheck && !isHeld) continue;
    const float d = std::fabs(TexDop(I) * static_cast<float>(c));
    // The squared term carries the dispersion coefficient: 0.38 with coefficient 1 and tolerance
    // 0.1 gives 0.038, and its square 0.001444 goes into S2.
    const float x = lami(I) * static_cast<float>(c) * TexDop(I);
    const float e = x * x;
    s.S += d;
    s.S2 += e;
    if (isHeld) {
      held.push_back(I);
      s.Sfix += d;
      s.S2fix += e;
    }
  }
  return s;
}

/// The members give a closing tolerance that fits the prescribed one.
bool closingHolds(int J, const Sums& s, float& q) {
  const float lz = LAMS(J) * ZamDop(J);
  // q is the factor by which the summed members could change and just meet the tolerance: 0.10
  // allowed against a plain sum of 0.125 gives 0.8. The probabilistic branch does the same with
  // the root of the squares.
  q = maxMin(J) ? std::fabs(ZamDop(J)) / s.S : std::sqrt((lz * lz) / s.S2);
  // The probabilistic sum never exceeds the worst case (ProbClosingTol):
  // members whose plain sum fits the tolerance hold it by either method.
  if (!maxMin(J) && s.S > 0.0f) q = std::max(q, std::fabs(ZamDop(J)) / s.S);
  if (q >= PogrLow()) return true;
  // Rounded to the printed three decimals the sum may still be the tolerance.
  return maxMin(J) && f103(ZamDop(J)) >= f103(s.S);
}

struct ClosingLink {
  bool allowance = false;
  int d = 0;  ///< design dimension
  int p = 0;  ///< last member of an allowance equation
};

ClosingLink closingLinkOf(int J) {
  ClosingLink c;
  const int pos = GetTMR(J, c.allowance);
  if (!c.allowance) {
    c.d = pos - std::min(input::TTR_DIMS.NTTR, kEquationCapacity);
  } else {
    int operation = 0, surface = 0, member = 0;
    GetTechDimOfTMR(J, operation, surface, member);
    // `member` stays 0 when the allowance equation has no members.
    c.p = member;
  }
  return c;
}

void fillFor(int J, const ClosingLink& c) {
  // FillCepAddList takes both numbers by reference and may overwrite them, so it gets locals. For
  // an allowance they start at 0 and are derived there when there is a runout share.
  int s1 = 0, s2 = 0;
  if (!c.allowance) {
    s1 = input::TKR_DIMS.KH(c.d);
    s2 = input::TKR_DIMS.KK(c.d);
  }
  FillCepAddList(s1, s2, J, ZamBien(J), c.allowance);
}

/// The members that are not held exceed the closing tolerance by themselves.
void reportUnreachable(int J, const ClosingLink& c) {
  // The equation texts must stand in the add list before the first message below is issued.
  fillFor(J, c);
  if (frame::Opt.PRINBIEN == 2 && !frame::EQreal(ZamBien(J), 0.0f)) frame::ERROUT("W415", {ErrR(1, ZamBien(J))});
  const auto& k = input::TKR_DIMS;
  const auto& t = input::TTR_DIMS;
  if (!c.allowance) {
    const int row = k.TKRROW(c.d);
    if (runoutMode()) frame::ERROUT("K415", {ErrI(1, k.KH(c.d)), ErrI(2, k.KK(c.d))}, row, 0);
    else frame::ERROUT("K414", {ErrI(1, k.KH(c.d)), ErrI(2, k.KK(c.d))}, row, 0);
    return;
  }
  if (runoutMode()) {
    frame::ERROUT("W417", {ErrI(1, 100), ErrR(2, ZamDop(J)), ErrR(3, ZamDop(J))});
    // The allowance is named by the last member of its chain, as T416 does.
    frame::ERROUT("T417", {ErrI(1, t.TK(c.p)), ErrI(2, t.NOP(c.p))}, t.TTR(c.p), 0);
    return;
  }
  frame::ERROUT("T416", {ErrI(1, t.TK(c.p)), ErrI(2, t.NOP(c.p))}, t.TTR(c.p), input::TTR_COLS(5));
}

void noteFirstOperationMembers(int J, const std::vector<int>& held) {
  const auto& t = input::TTR_DIMS;
  std::string names;
  for (int I : held) {
    if (frame::isBlank(FirstOperSurfText(t.NOP(I), t.TH(I), t.TK(I), I))) continue;
    // Trimming first removes the padding of the previous four-column name, so one blank separates
    // the names.
    names = std::string(frame::trimRight(names)) + " " + techDimName(I);
    if (names.size() > kSurfaceListWidth) names.resize(kSurfaceListWidth);
  }
  if (frame::isBlank(names)) {
    if (!runoutMode()) frame::ERROUT("W419");
    else if (ZamBien(J) > kRunoutShareLimit) frame::ERROUT("W420");
    else frame::ERROUT("W418");
    return;
  }
  if (runoutMode()) frame::ERROUT("W422", {ErrC(1, names)});
  else frame::ERROUT("W421", {ErrC(1, names)});
}

/// The grade tolerance of the series that the widened share still fits.
float suggestedTolerance(int I, float v) {
  const float target = PogrHigh() * v;
  float best = 0.0f;
  float T = 0.0f;
  for (int k = 1; k <= gradeSeriesCount(); ++k) {
    if (runoutMode()) {
      T = input::GetGradeSeriesValue2(k);
    } else {
      int status = 0;
      // NL is read only within its own capacity; dimensions beyond it are looked up with 0.
      T = gradeToleranceLookup(status, k, std::fabs(TexNom(I)), I <= input::kTtrNlCapacity ? input::TTR_DIMS.NL(I) : 0,
                               false);
      if (status != 0) frame::ERROUT("E355");
    }
    // Stopping at the first value above the target assumes that the series rises. With a target of
    // 0.05 and values 0.03, 0.046, 0.07, the loop stops at 0.07 and `best` is 0.046.
    if (target < T) break;
    best = T;
  }
  // When even the first value is too large, that first value is suggested: a target of 0.02 in a
  // series starting at 0.03 gives 0.03.
  if (frame::EQreal(best, 0.0f)) best = T;
  return best;
}

/// One row per held member (at most the rows the add list has before its end).
void suggestionRows(int J, const std::vector<int>& held, float factor) {
  const auto& t = input::TTR_DIMS;
  int row = 0;
  for (int I : held) {
    // The limit of 39 leaves row 40 for the end mark written after the loop.
    if (row >= kSuggestionRowLimit) break;
    const float share = std::fabs(TexDop(I) * static_cast<float>(TMR(J, I)));
    const float best = suggestedTolerance(I, share * factor);
    const float scale = std::fabs(t.KPR(I));
    const auto lines =
        frame::FOUT_Records(5, 421,
                            {frame::FmtValue::A(frame::fitWidth(techDimName(I), 4)), frame::FmtValue::I(t.TH(I)),
                             frame::FmtValue::I(t.TK(I)), frame::FmtValue::I(t.NOP(I)),
                             frame::FmtValue::R(scale * share), frame::FmtValue::R(best * scale)});
    setRow(++row, lines.empty() ? std::string() : lines.front());
  }
  endRows(row + 1);
}

/// The factor of the held members' shares for the suggestions; false when
/// none exists (the other members alone already exceed the tolerance).
bool suggestionFactor(int J, int mode, const Sums& s, float q, float& factor) {
  if (mode == kFirstCheck) {
    // Only held members were summed in this check, so the ratio for the whole sum is also their
    // factor.
    factor = q;
    return true;
  }
  const float Z = std::fabs(ZamDop(J));
  if (s.Sfix <= 0.0f) return false;
  if (maxMin(J)) {
    // The held members get what the others leave: with Z = 0.10, S = 0.14 and Sfix = 0.08 the
    // others take 0.06, and the factor is 0.04 / 0.08 = 0.5.
    factor = (Z - (s.S - s.Sfix)) / s.Sfix;
    return true;
  }
  const float lz = LAMS(J) * ZamDop(J);
  // Solves lz * lz = (S2 - S2fix) + factor² * S2fix for the squared factor. A negative value means
  // that the other members already use more than the allowed square.
  const float radicand = (lz * lz - (s.S2 - s.S2fix)) / s.S2fix;
  if (radicand < 0.0f) return false;
  factor = std::sqrt(radicand);
  return true;
}

void namePendingMember(int mode, int J, const std::vector<int>& held) {
  const auto& t = input::TTR_DIMS;
  // `held` is ascending, so this is the highest held member; its technology row locates the
  // message. Without held members row and column are 0.
  const int last = held.empty() ? 0 : held.back();
  const int row = last == 0 ? 0 : t.TTR(last);
  if (runoutMode()) {
    if (ReportOnce(mode, J)) frame::ERROUT("WR42", {}, row, input::TTR_COLS(7));
    return;
  }
  if (!ReportOnce(mode, J)) return;
  const int col = last != 0 && frame::EQreal(t.BOZ(last), 0.0f) ? input::TTR_COLS(8) : input::TTR_COLS(13);
  frame::ERROUT("WR41", {ErrC(1, frame::fitWidth(GetCepMemberName(J), kDesignationWidth))}, row, last == 0 ? 0 : col);
}

}  // namespace

bool ReportOnce(int mode, int J) {
  // The first check reports even an equation that is already marked, and the mark it sets silences
  // the final check for the same equation.
  if (mode != kFirstCheck && CEPREPORTED(J) != 0) return false;
  CEPREPORTED(J) = 1;
  return true;
}

void FillCepAddList(int& s1, int& s2, int J, float b, bool allowance) {
  std::string row1 = GetCepEquationText(J);
  std::string row2 = MakeCepEquationNumText(J);
  if (!frame::EQreal(b, 0.0f)) {
    if (allowance) {
      // The runout chain of an allowance is keyed by the technology row of its last member; second
      // number 0 makes GetBienCepText search by that key alone.
      s1 = input::TTR_DIMS.TTR(LastTMRMember(J));
      s2 = 0;
    }
    // Dropping the first character removes the leading plus, so "+b5  +b7" stands in the brackets
    // as "b5  +b7". For an empty chain it removes the zero character.
    const std::string r = GetBienCepText(s1, s2).substr(1);
    row1 = "    " + std::string(frame::trimRight(row1)) + " +[" + std::string(frame::trimBoth(r)) + "]";
    ZamBienViol(J) = b;
    const std::string bText = frame::RealToStrFmt("F10.3", b, false, false).substr(0, 10);
    row2 = "    " + std::string(frame::trimRight(row2)) + " +[" + std::string(frame::trimBoth(bText)) + "]";
  }
  setRow(1, row1);
  setRow(2, row2);
  endRows(3);
}

void CheckZamDop(const EquationReals& lami, const EquationReals& /*lams*/, int mode, std::vector<int>& members,
                 const EquationInts& states) {
  const int IT = std::min(input::TTR_DIMS.NTTR, kEquationCapacity);
  for (int J = 1; J <= IT; ++J) {
    if (!(ZamDop(J) > 0.0f)) continue;
    const Sums s = sumMembers(J, mode, members, lami, states);
    // In the first check an equation without held members ends here, before closingHolds would
    // divide by zero sums.
    if (frame::EQreal(s.S, 0.0f) && frame::EQreal(s.S2, 0.0f)) continue;
    float q = 0.0f;
    if (closingHolds(J, s, q)) continue;
    const ClosingLink c = closingLinkOf(J);
    if (mode == kFinalCheck) {
      const float Z = std::fabs(ZamDop(J));
      const float lz = LAMS(J) * Z;
      // Equality counts as unreachable: if the other members take exactly Z, nothing remains for
      // the held ones.
      const bool unreachable = maxMin(J) ? (s.S - s.Sfix) >= Z : (s.S2 - s.S2fix) >= lz * lz;
      if (unreachable) reportUnreachable(J, c);
    }
    float factor = 0.0f;
    const bool canSuggest = suggestionFactor(J, mode, s, q, factor);
    fillFor(J, c);
    // The notes come before suggestionRows, which writes from row 1 again and replaces the
    // equation texts. In the final check this call spends the single report of J, so the later
    // ReportOnce calls for it return false.
    if (ReportOnce(mode, J)) noteFirstOperationMembers(J, members);
    if (!frame::EQreal(ZamBien(J), 0.0f) && ReportOnce(mode, J)) frame::ERROUT("W415", {ErrR(1, ZamBien(J))});
    if (canSuggest) suggestionRows(J, members, factor);
    namePendingMember(mode, J, members);
  }
}

}  // namespace vz::kernel::tolerance
