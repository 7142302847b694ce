#include "kernel/tolerance/grade_assignment.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_sums.h"
#include "kernel/tolerance/position_tables.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr int kFirstRoundingGrade = 4;
constexpr float kBelowFactor = 0.95f;
constexpr float kTolerancePenalty = 999.0f;
constexpr float kSquareShrink = 0.999f;
// The result table gives deviations to three decimals: a tolerance below
// one unit of the third, split over the two deviations, prints as 0.000 and
// 0.000, and no machining is made to it.
constexpr float kNoToleranceLeft = 0.001f;

float defaultGradeTolerance(int& status, int grade, float nominal, int tableFlag, bool reporting) {
  float t = 0.0f;
  if (reporting) input::FINDDOP(status, frame::Opt.ISO_OCT, grade, nominal, tableFlag, t);
  else input::FINDDOP_NOERR(status, frame::Opt.ISO_OCT, grade, nominal, tableFlag, t);
  return t;
}

int defaultGradeOfTolerance(int& status, float nominal, float tolerance) {
  int grade = 0;
  input::FindIT_by_DOP(status, frame::Opt.ISO_OCT, nominal, tolerance, 0.0f, grade);
  return grade;
}

int gradeCount() { return frame::Opt.ISO_OCT == 1 ? 17 : 11; }
int tableFlagOf(int I) { return I <= input::kTtrNlCapacity ? input::TTR_DIMS.NL(I) : 0; }

int memberCount(int J, int n) {
  const auto& tmr = std::as_const(TMR);  // a read that leaves the matrix's version as it is
  int m = 0;
  for (int I = 1; I <= n; ++I)
    if (tmr(J, I) != 0) ++m;
  return m;
}

struct EquationShares {
  float Sall = 0, S2all = 0, Sfix = 0, S2fix = 0;
  bool hasFree = false;
};

/// The members of every equation and the equations of every dimension, in
/// ascending order, taken from TMR once for all the rounds of an assignment:
/// the rounds change tolerances and states, never the matrix.
struct MatrixMembers {
  std::uint64_t version = ~std::uint64_t{0};
  int n = -1;
  std::vector<std::vector<int>> ofEquation, ofDimension;
};

const MatrixMembers& matrixMembers(int n) {
  static MatrixMembers m;
  const auto& tmr = std::as_const(TMR);
  if (m.version == tmr.version() && m.n == n) return m;
  m.ofEquation.assign(static_cast<std::size_t>(n) + 1, {});
  m.ofDimension.assign(static_cast<std::size_t>(n) + 1, {});
  for (int J = 1; J <= n; ++J)
    for (int I = 1; I <= n; ++I)
      if (tmr(J, I) != 0) {
        m.ofEquation[static_cast<std::size_t>(J)].push_back(I);
        m.ofDimension[static_cast<std::size_t>(I)].push_back(J);
      }
  m.version = tmr.version();
  m.n = n;
  return m;
}

// One dimension's share d of an equation's closing tolerance, with its
// probabilistic square, added to the free or the fixed sums by its state.
void addShare(EquationShares& s, float d, float lami, int state) {
  const float d2 = (d * lami) * (d * lami);
  s.Sall += d;
  s.S2all += d2;
  if (state == kStateFree) {
    if (!frame::EQreal(d, 0.0f)) s.hasFree = true;
  } else {
    s.Sfix += d;
    s.S2fix += d2;
  }
}

/// The shares over the members of equation J alone. A dimension outside the
/// equation adds a share of exactly 0 to every sum, and adding 0 leaves a
/// sum as it is, as long as the coefficients LAMI are finite (0 x infinity
/// would not be 0): the sums are those over every dimension.
EquationShares memberSharesOf(int J, const std::vector<int>& members, const EquationInts& states,
                              const EquationReals& lami) {
  const auto& tmr = std::as_const(TMR);
  EquationShares s;
  for (const int I : members) {
    const float d = std::fabs(static_cast<float>(tmr(J, I)) * TexDop(I));
    addShare(s, d, lami(I), states(I));
  }
  return s;
}

EquationShares sharesOf(int J, int n, const EquationInts& states, const EquationReals& lami) {
  const auto& tmr = std::as_const(TMR);  // a read that leaves the matrix's version as it is
  EquationShares s;
  for (int I = 1; I <= n; ++I) {
    const float d = tmr(J, I) == 0 ? 0.0f : std::fabs(static_cast<float>(tmr(J, I)) * TexDop(I));
    addShare(s, d, lami(I), states(I));
  }
  return s;
}

struct Rounding {
  float TR = 0, TRL = 0, TRG = 0;
};

/// The grade series from NCI up: the last value not above TR and the first
/// above it; the warnings when the series ends or starts there.
void roundThroughGrades(int INMIN, int NCI, int KON, float ARdbf, Rounding& r) {
  const float scale = std::fabs(input::TTR_DIMS.KPR(INMIN));
  int last = NCI - 1;
  for (int k = NCI; k <= KON; ++k) {
    int status = 0;
    const float T = gradeToleranceLookup(status, k, ARdbf, tableFlagOf(INMIN), true) / scale;
    r.TRG = T;
    if (status == input::kFinddopNearZero) break;
    last = k;
    if (T > r.TR) break;
    r.TRL = T;
  }
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::formatLine(
        "(1x,A40,I3,4F12.5)",
        {frame::FmtValue::A("Yes round Dop  IT ARdbf TR, TRL, TRG:"), frame::FmtValue::I(last),
         frame::FmtValue::R(ARdbf), frame::FmtValue::R(r.TR), frame::FmtValue::R(r.TRL), frame::FmtValue::R(r.TRG)}));
  if (last == KON) {
    frame::ERROUT("W413", {frame::ErrC(1, techDimName(INMIN)), frame::ErrR(2, r.TRL)});
    r.TRG *= kTolerancePenalty;
  } else if (last == NCI) {
    frame::ERROUT("W414", {frame::ErrC(1, techDimName(INMIN)), frame::ErrI(2, NCI), frame::ErrR(3, r.TRG)});
  }
}

/// Without rounding through the grades: TR itself, or the table value of
/// its grade for the coarse grades.
void toleranceOfOwnGrade(int INMIN, float ARdbf, Rounding& r) {
  r.TRG = r.TR;
  int status = 0;
  const int k = gradeOfToleranceLookup(status, ARdbf, r.TR);
  int s2 = 0;
  const float TRGround = gradeToleranceLookup(s2, k, ARdbf, tableFlagOf(INMIN), false);
  if (k > 11) r.TRG = TRGround;
  r.TRL = kBelowFactor * r.TRG;
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::formatLine(
        "(1x,A40,I3,5F12.5)", {frame::FmtValue::A(" No round Dop  IT ARdbf TR, TRL, TRG TRGround:"),
                               frame::FmtValue::I(k), frame::FmtValue::R(ARdbf), frame::FmtValue::R(r.TR),
                               frame::FmtValue::R(r.TRL), frame::FmtValue::R(r.TRG), frame::FmtValue::R(TRGround)}));
}

/// The critical equation left the dimension no room (its other links take
/// the whole closing tolerance): the assignment gives it a tolerance of 0,
/// which no machining holds, and the final check cannot see it, since the
/// closing link is met exactly. Say which dimension and which closing link.
void reportNoToleranceLeft(int INMIN, int K, float printed) {
  const auto& t = input::TTR_DIMS;
  frame::AddListForERROUT[0] = frame::fitWidth(GetCepEquationText(K), frame::kAddListWidth);
  frame::AddListForERROUT[1] = frame::fitWidth(MakeCepEquationNumText(K), frame::kAddListWidth);
  frame::AddListForERROUT[2] = frame::fitWidth("@@@", frame::kAddListWidth);
  const int col = frame::EQreal(t.BOZ(INMIN), 0.0f) ? input::TTR_COLS(8) : input::TTR_COLS(13);
  frame::ERROUT("W411",
                {frame::ErrC(1, techDimName(INMIN)), frame::ErrR(2, printed),
                 frame::ErrC(3, frame::fitWidth(GetCepMemberName(K), kDesignationWidth))},
                t.TTR(INMIN), col);
}

}  // namespace

GradeTolerance gradeToleranceLookup = defaultGradeTolerance;
GradeOfTolerance gradeOfToleranceLookup = defaultGradeOfTolerance;

void resetGradeLookups() {
  gradeToleranceLookup = defaultGradeTolerance;
  gradeOfToleranceLookup = defaultGradeOfTolerance;
}

int FindKPR(const EquationInts& states, int n, int& K, const EquationReals& lami, const EquationReals& lams,
            EquationReals& kpr, EquationReals& kprj) {
  // Each round of the assignment calls this once: over the members of the
  // equations, a round costs the members instead of the whole matrix.
  bool sparse = n >= 1 && n <= kEquationCapacity;
  for (int I = 1; sparse && I <= n; ++I) sparse = std::isfinite(lami(I));
  const MatrixMembers* members = sparse ? &matrixMembers(n) : nullptr;
  bool anyFree = false;
  float best = kNoFactor;
  int critical = 0;
  for (int J = 1; J <= n; ++J) {
    if (!(ZamDop(J) > 0.0f)) continue;
    EquationShares s = members ? memberSharesOf(J, members->ofEquation[static_cast<std::size_t>(J)], states, lami)
                               : sharesOf(J, n, states, lami);
    if (!s.hasFree) continue;
    anyFree = true;
    const float Z2 = (lams(J) * ZamDop(J)) * (lams(J) * ZamDop(J));
    if (Z2 < s.S2fix) s.S2fix = kSquareShrink * Z2;
    const float x = frame::EQreal(lams(J), kMaxMinMethod) ? (ZamDop(J) - s.Sfix) / (s.Sall - s.Sfix)
                                                          : std::sqrt((Z2 - s.S2fix) / (s.S2all - s.S2fix));
    kprj(J) = x;
    if (x < best) {
      best = x;
      critical = J;
    }
  }
  if (!anyFree) return 1;
  if (critical == 0) frame::ERROUT("E412", {frame::ErrC(1, "DOPL")});
  K = critical;
  const auto& tmr = std::as_const(TMR);
  for (int I = 1; I <= n; ++I) {
    kpr(I) = 999.0f;
    float smallest = kNoFactor;
    const auto take = [&](int J) {
      if (!(ZamDop(J) > 0.0f) || kprj(J) > smallest) return;
      kpr(I) = kprj(J);
      smallest = kprj(J);
    };
    if (members) {
      for (const int J : members->ofDimension[static_cast<std::size_t>(I)]) take(J);
    } else {
      for (int J = 1; J <= n; ++J) {
        if (!(ZamDop(J) > 0.0f) || tmr(J, I) == 0) continue;
        take(J);
      }
    }
  }
  return 0;
}

void TDNNN03(const EquationReals& /*lams*/, const EquationReals& kpr, int K, EquationInts& states, int INMIN) {
  const auto& t = input::TTR_DIMS;
  const float ZKPR = frame::Opt.ZKPR;
  const int LenCep = K >= 1 ? memberCount(K, std::min(t.NTTR, kEquationCapacity)) : 0;
  const float ATMR = TexDop(INMIN);
  Rounding r;
  r.TR = kpr(INMIN) <= ZKPR ? ATMR * kpr(INMIN) : ATMR * ZKPR;
  const int ISME = gradeCount();
  const int KON = ISME;
  const int NCI = std::max(t.KT(INMIN) - ISME, kFirstRoundingGrade);
  const float ARdbf = std::fabs(TexNom(INMIN)) * std::fabs(t.KPR(INMIN));
  if (frame::DebugSwitch) {
    frame::writeDebugLine(frame::formatLine(
        "(1x,A,3I4)",
        {frame::FmtValue::A(" TDNNN03 PrinBien, LenCep, APROXDOP :"), frame::FmtValue::I(frame::Opt.PRINBIEN),
         frame::FmtValue::I(LenCep), frame::FmtValue::I(frame::Opt.APROXDOP)}));
    frame::writeDebugLine(frame::formatLine(
        "(1x,A,4F10.4)", {frame::FmtValue::A(" TDNNN03 TR ATMR KPR(INMIN) ZKPR :"), frame::FmtValue::R(r.TR),
                          frame::FmtValue::R(ATMR), frame::FmtValue::R(kpr(INMIN)), frame::FmtValue::R(ZKPR)}));
    frame::writeDebugLine(frame::FreeLine()
                              .text("NCI=KT(INMIN)-ISME:")
                              .int2(NCI)
                              .text(" = ")
                              .int2(t.KT(INMIN))
                              .int2(ISME)
                              .text(" INMIN:")
                              .int2(INMIN)
                              .line());
  }
  if (frame::Opt.PRINBIEN == 1) {
    input::FindTolSeriesBounds(r.TR, r.TRL, r.TRG);
  } else if (LenCep == 1) {
    r.TRG = r.TR;
    r.TRL = kBelowFactor * r.TR;
  } else if (frame::Opt.APROXDOP == 1) {
    if (frame::DebugSwitch)
      frame::writeDebugLine(
          frame::FreeLine().text("Do K=NCI,KON:").int2(NCI).int2(KON).text(" ARdbf:").real(ARdbf).line());
    roundThroughGrades(INMIN, NCI, KON, ARdbf, r);
  } else {
    toleranceOfOwnGrade(INMIN, ARdbf, r);
  }
  if (frame::EQreal(r.TRL, 0.0f)) r.TRL = r.TRG;
  // A value more than the error band above the candidate gives way to the one below it.
  if (r.TR * PogrHigh() < r.TRG) r.TRG = r.TRL;
  TexDop(INMIN) = std::fabs(r.TRG);
  states(INMIN) = kStateAssigned;
  // Judged as the result table prints it: a diameter with its whole value.
  const float scale = frame::EQreal(t.KPR(INMIN), 0.0f) ? 1.0f : std::fabs(t.KPR(INMIN));
  if (K >= 1 && scale * TexDop(INMIN) < kNoToleranceLeft) reportNoToleranceLeft(INMIN, K, scale * TexDop(INMIN));
}

void EqualizeSamePairTol(int i, frame::CheckedList<int, 1, kEquationCapacity>& pending) {
  const auto& t = input::TTR_DIMS;
  const int IT = std::min(t.NTTR, kEquationCapacity);
  const int a = t.NOP(i);
  const int b = t.TH(i);
  int j = 1;
  while (j <= IT && t.NOP(j) != a) ++j;
  for (; j <= IT && t.NOP(j) == a; ++j) {
    if (t.TH(j) != b) continue;
    if (pending(j) != 0 && TexDop(i) <= TexDop(j)) {
      TexDop(j) = TexDop(i);
      pending(j) = 0;
    } else if (TexDop(j) <= TexDop(i)) {
      TexDop(i) = TexDop(j);
    }
  }
}

}  // namespace vz::kernel::tolerance
