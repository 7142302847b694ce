#include "kernel/tolerance/result_check.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/closing_passes.h"
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/closing_sums.h"
#include "kernel/tolerance/nominal_normalisation.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/result_printout.h"
#include "kernel/tolerance/result_rows.h"
#include "kernel/tolerance/result_tables.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

namespace {

constexpr float kDeltaR = 5e-4f;
constexpr int kAllowanceFailure = 'Z';  ///< the failure code of an allowance
constexpr int kDesignFailure = 'K';     ///< the failure code of a design dimension
constexpr float kGuaranteeLimit = 0.98f;
constexpr std::size_t kMarkWidth = 10;
constexpr std::size_t kNameWidth = 13;
constexpr std::size_t kRangeWidth = 40;
constexpr std::size_t kEquationHeadWidth = 55;

frame::KernelFile g_resultTable;

int techCount() { return std::min(input::TTR_DIMS.NTTR, kEquationCapacity); }

bool onConeSpec(int surface) { return frame::IsInSet(surface, input::CONE_SPEC.fromOne(), input::ConeSpecCount) > 0; }

std::string nomText(float v) { return detail::rowText(detail::nominalDescriptor().c_str(), v, false, false); }

// Member sums of equation J over the computed middles and tolerances.
struct Sums {
  int n = 0, last = 0;
  float S = 0.0f, Tsum = 0.0f, Lo = 0.0f, Hi = 0.0f;
};
Sums memberSums(int J, int IT) {
  Sums s;
  for (int I = 1; I <= IT; ++I) {
    if (TMR(J, I) == 0) continue;
    const float sg = TMR(J, I) > 0 ? 1.0f : -1.0f;
    const float T = A11(I) - A12(I);
    ++s.n;
    s.S += sg * TexNomMid(I);
    s.Tsum += T;
    s.Lo += sg * TexNomMid(I) - T / 2.0f;
    s.Hi += sg * TexNomMid(I) + T / 2.0f;
    s.last = I;
  }
  return s;
}

struct Limits {
  float N = 0.0f, U = 0.0f, L = 0.0f, R = 1.0f, c = 0.0f;
  bool upperBlank = false;
};

Limits allowanceLimits(int J, int P, Sums& s) {
  const auto& t = input::TTR_DIMS;
  Limits lim;
  s.Lo = ZminCalc(s.last);
  s.Hi = s.Lo + std::fabs(A7(s.last));
  const int m = LastTMRMember(J);
  if (m != 0) {
    A5(P) = t.Z(m);
    lim.N = t.Z(m);
  }
  if (m != 0 && t.ZMAX(m) > 0.0f) {
    lim.U = t.ZMAX(m);
    if (frame::Opt.PRINBIEN == 2 && A7(m) < 0.0f) lim.c = runoutShareOfRow(t.TTR(m)) / 2.0f;
  } else {
    lim.U = -lim.N;
    lim.upperBlank = true;
  }
  return lim;
}

void guaranteeEntry(int d, float g1, float g2) {
  const auto& k = input::TKR_DIMS;
  const float best = std::max(g1, g2);
  if (frame::addGuarantee(k.KH(d), k.KK(d), static_cast<int>(100.0f * best), static_cast<int>(100.0f * g1))) return;
  if (!GuaranteesFullReported)
    frame::ERROUT("W549", {frame::ErrC(1, "iarrGARANTY"), frame::ErrI(2, frame::kGuaranteeCapacity)});
  GuaranteesFullReported = true;
}

struct CheckState {
  bool probabilisticFailure = false;
  frame::Vector<std::string> rangeText;
};

/// What the check of one equation works with.
struct EquationCheck {
  int J = 0;
  int P = 0;      ///< position of the closing link
  int local = 0;  ///< its index in the design-dimension or allowance table
  bool allowance = false;
  Sums s;
  Limits lim;
  float Tp = 0.0f;  ///< the probable closing tolerance
  float w = 0.0f;   ///< the runout share of the closing link
  float g1 = 0.0f;  ///< the guaranteed share by the sum of tolerances
  float g2 = 0.0f;  ///< the same by the probable tolerance (g1 for short chains)
  bool shortChain() const { return s.n < frame::Opt.LGAUSS; }
};

/// The probable closing tolerance of equation J over the computed deviations.
float probableTolerance(int J, int IT) {
  frame::Vector<float> up(IT), low(IT);
  for (int I = 1; I <= IT; ++I) {
    up(I) = A11(I);
    low(I) = A12(I);
  }
  return ProbClosingTol(IT, J, up, low);
}

/// The limits of a design dimension as the drawing gives them.
Limits designLimits(int P, int local) {
  Limits lim;
  lim.N = A5(P);
  lim.U = A6(P);
  lim.L = A7(P);
  lim.R = std::fabs(input::TKR_DIMS.Tcoff(local));
  return lim;
}

/// The shares of the closing link's range that the sums guarantee.
void guaranteedShares(EquationCheck& c) {
  const Sums& s = c.s;
  const Limits& lim = c.lim;
  c.g1 = GuaranteeShare(lim.N, lim.U, lim.L, s.S - s.Tsum / 2.0f - c.w / 2.0f, s.S + s.Tsum / 2.0f + c.w / 2.0f);
  c.g2 = c.shortChain()
             ? c.g1
             : GuaranteeShare(lim.N, lim.U, lim.L, s.S - c.Tp / 2.0f - c.w / 2.0f, s.S + c.Tp / 2.0f + c.w / 2.0f);
}

/// Whether the member sums leave the closing link's limits (an allowance
/// also when its minimum lies above its lower limit).
bool leavesLimits(const EquationCheck& c) {
  const float LL = A5(c.P) + c.lim.L, UL = A5(c.P) + c.lim.U;
  return c.s.Lo < LL - kDeltaR || c.s.Hi > UL + kDeltaR || (c.allowance && c.s.Lo > LL - kDeltaR);
}

/// The mark of a closing link out of its limits; a design dimension is
/// marked closed.
std::string violationMark(const EquationCheck& c) {
  const float LL = A5(c.P) + c.lim.L;
  std::string mark(kMarkWidth, ' ');
  if (!c.allowance) {
    if (c.g2 < kGuaranteeLimit) mark = frame::fitWidth("??? k", kMarkWidth);
    CLOSEMARK(c.J) = 1;
  } else if (LL - kDeltaR - 0.005f > c.s.Lo + 0.03f) {
    mark = frame::fitWidth(c.s.Hi * c.lim.R + c.lim.c < 0.0f ? "??? z-" : "?   z-", kMarkWidth);
  } else if (c.s.Lo > LL + kDeltaR + 0.005f) {
    mark = frame::fitWidth("?   z+", kMarkWidth);
  }
  return mark;
}

/// The failure of a closing link out of its limits whose total error or
/// guaranteed share fails too: its code, or the probabilistic failure of a
/// long design chain.
void recordFailure(const EquationCheck& c, CheckState& st) {
  const int J = c.J;
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::formatLine(
        "(1x,A,4F8.4)",
        {frame::FmtValue::A("TotalPogr(J), DnMargin(J), UpMargin(J), DeltaR:"), frame::FmtValue::R(TotalPogr(J)),
         frame::FmtValue::R(DnMargin(J)), frame::FmtValue::R(UpMargin(J)), frame::FmtValue::R(kDeltaR)}));
  const bool fails =
      TotalPogr(J) < DnMargin(J) - kDeltaR || TotalPogr(J) > UpMargin(J) + kDeltaR || c.g1 < kGuaranteeLimit;
  if (!fails) return;
  const int code = c.allowance ? kAllowanceFailure : kDesignFailure;
  if (c.s.Lo <= 0.0f) {
    EqFreeCount(J) = code;
  } else if (!c.allowance) {
    if (c.shortChain()) {
      EqFreeCount(J) = code;
    } else {
      EqFreeCount(J) = kProbabilisticFailure;
      st.probabilisticFailure = true;
    }
  }
}

/// The row of the check printout: the closing link's range as computed
/// and as required, its mark and (for a design dimension) its shares.
void printCheckRow(const EquationCheck& c, const std::string& mark) {
  const Sums& s = c.s;
  const Limits& lim = c.lim;
  const float w = c.w;
  const bool arithmetic = c.allowance || c.shortChain();
  const float minV = arithmetic ? s.Lo * lim.R - lim.c - w / 2.0f : (s.S - c.Tp / 2.0f) * lim.R - w / 2.0f;
  const float maxV = arithmetic ? w / 2.0f + s.Hi * lim.R + lim.c : w / 2.0f + (s.S + c.Tp / 2.0f) * lim.R;
  const std::string name = frame::fitWidth(GetCepMemberName(c.J), kNameWidth) + "   ";
  const float reqMin = lim.R * (lim.N + lim.L), reqMax = lim.R * (lim.N + lim.U);
  const bool noVariation = c.allowance && lim.upperBlank;
  auto req = [&](float v) { return noVariation && v == 0.0f ? std::string(kNameWidth, ' ') : nomText(v); };
  frame::FmtValues v{frame::FmtValue::A(name),
                     frame::FmtValue::A(nomText(minV)),
                     frame::FmtValue::A(nomText(maxV)),
                     frame::FmtValue::A(req(reqMin)),
                     frame::FmtValue::A(lim.upperBlank ? std::string(kNameWidth, ' ') : req(reqMax)),
                     frame::FmtValue::A(mark)};
  if (!c.allowance) {
    v.push_back(frame::FmtValue::I(static_cast<std::int32_t>(std::lround(100.0f * std::max(c.g1, c.g2)))));
    v.push_back(frame::FmtValue::I(static_cast<std::int32_t>(std::lround(100.0f * c.g1))));
  }
  for (const std::string& l : frame::FOUT_Records(5, 101, v)) frame::writeLogLine(frame::trimRight(l));
}

/// The computed range of a long design chain, for the W000 list.
std::string rangeTextOf(const EquationCheck& c) {
  const Sums& s = c.s;
  const Limits& lim = c.lim;
  const std::string lo(frame::trimBoth(nomText(s.Lo * lim.R - lim.c - c.w / 2.0f)));
  return frame::fitWidth(lo + ".." + nomText(c.w / 2.0f + s.Hi * lim.R + lim.c), kRangeWidth);
}

void checkEquation(int J, int IT, CheckState& st) {
  EquationCheck c;
  c.J = J;
  c.P = GetTMR(J, c.allowance);
  c.local = GetTMRLocalIndex(J);
  const int endSurface = c.allowance ? graphs::ZK(c.local) : input::TKR_DIMS.KK(c.local);
  if (onConeSpec(endSurface)) return;
  EqFreeCount(J) = 0;
  CLOSEMARK(J) = 0;
  c.s = memberSums(J, IT);
  c.Tp = probableTolerance(J, IT);
  if (IT == 1) {
    c.s.Lo = A5(c.P) + A7(c.P);
    c.s.Hi = A5(c.P) + A6(c.P);
  }
  c.lim = c.allowance ? allowanceLimits(J, c.P, c.s) : designLimits(c.P, c.local);
  c.w = ZamBienViol(J);
  guaranteedShares(c);
  std::string mark(kMarkWidth, ' ');
  if (leavesLimits(c)) {
    mark = violationMark(c);
    recordFailure(c, st);
  }
  if (frame::Opt.PRINCONTR != 0 && frame::ResultPrintSwitch != 0) printCheckRow(c, mark);
  if (!c.allowance && !c.shortChain()) st.rangeText[J] = rangeTextOf(c);
  if (!c.allowance) guaranteeEntry(c.local, c.g1, c.g2);
}

}  // namespace

float GuaranteeShare(float N, float U, float L, float D, float H) {
  const float lo = N + L, hi = N + U, T = U - L;
  if (lo > H || D > hi) return 0.0f;
  if (D >= lo && H <= hi) return 1.0f;
  if (D >= lo) return (T - (D - lo)) / (H - D);
  if (hi >= H) return (T - (hi - H)) / (H - D);
  return T / (H - D);
}

frame::KernelFile& resultTableFile() { return g_resultTable; }

void openResultTableFile() {
  if (g_resultTable.isOpen()) return;
  frame::OpenWriteFile(g_resultTable, frame::WorkDir + "VORTENA.RTR");
}

void closeResultTableFile() { g_resultTable.close(); }

void closingLinkCheck() {
  const int IT = techCount();
  if (frame::Opt.PRINCONTR != 0 && frame::ResultPrintSwitch != 0)
    for (const std::string& l : frame::FOUT_Records(5, 200, {})) frame::writeLogLine(frame::trimRight(l));
  CheckState st;
  st.rangeText.assign(IT + 1, std::string(kRangeWidth, ' '));
  for (int J = 1; J <= IT; ++J) checkEquation(J, IT, st);
  if (frame::ResultPrintSwitch != 0) frame::writeLogLine(" ");
  if (st.probabilisticFailure) frame::ERROUT("W540");
  for (int J = 1; J <= IT; ++J) {
    if (EqFreeCount(J) == kProbabilisticFailure) {
      std::string head = GetCepEquationText(J).substr(0, kEquationHeadWidth);
      frame::AddListForERROUT[0] =
          frame::fitWidth(head + " =" + std::string(frame::trimRight(st.rangeText[J])), frame::kAddListWidth);
      frame::AddListForERROUT[1] = frame::fitWidth("@@@", frame::kAddListWidth);
      frame::ERROUT("W000");
    } else if (EqFreeCount(J) > 0) {
      CheckNomDeviations(0, J, static_cast<char>(EqFreeCount(J)));
    }
  }
}

}  // namespace vz::kernel::tolerance
