/*
 * Sums the tolerances of the links of an equation into the tolerance of its closing link, either
 * worst case or by root sum of squares divided by a dispersion coefficient. CalcLAMS supplies that
 * coefficient per equation, and TDNN05 then reads it from lams, so lams(J) has to be set for an
 * allowance equation before TDNN05 runs. TDNN05 writes its results to the shared tables ZamDop and
 * CEPZTEXT, while ProbClosingTol only returns a value. Membership comes from TMR: a zero
 * coefficient means that the dimension takes no part in the equation.
 */
#include "kernel/tolerance/closing_sums.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/tolerance/chain_texts.h"
#include "kernel/tolerance/closing_link_tables.h"
#include "kernel/tolerance/position_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::tolerance {

namespace {

constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kSpreadFactor = 0.183f;
constexpr float kSumFloor = 1e-6f;
constexpr std::size_t kMemberTextWidth = 33;

float lambdaOf(float S0, float S1, float S2) {
  return kOneThird + (kSpreadFactor / S0) * (3.0f * std::sqrt(S1) - std::sqrt(S2));
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string bienName(int I) { return "b" + frame::fitWidth(std::to_string(I), 3); }
#pragma GCC diagnostic pop

void debugRow(std::string_view label, int n, auto&& value) {
  frame::FmtValues v{frame::FmtValue::A(label)};
  for (int I = 1; I <= n; ++I) v.push_back(value(I));
  for (const std::string& l : frame::writeFormatted("(1x, A, 100F8.4)", v).lines) frame::writeDebugLine(l);
}

/// The debug lines of one allowance equation before its closing value.
void debugEquationHead(int J, int n, const EquationReals& lami, const EquationReals& lams) {
  frame::writeDebugLine(frame::FreeLine().text("TDNN05  J:").int2(J).line());
  debugRow(" TexDop(I):", n, [](int I) { return frame::FmtValue::R(TexDop(I)); });
  debugRow("  LAMI(I)  :", n, [&](int I) { return frame::FmtValue::R(lami(I)); });
  debugRow("  LAMS(I)  :", n, [&](int I) { return frame::FmtValue::R(lams(I)); });
  frame::FmtValues row{frame::FmtValue::A(" TMR(J,I) :")};
  for (int I = 1; I <= n; ++I) row.push_back(frame::FmtValue::I(TMR(J, I)));
  for (const std::string& l : frame::writeFormatted("(1x, A, 100I8  )", row).lines) frame::writeDebugLine(l);
}

void debugValue(std::string_view text, float v) {
  if (frame::DebugSwitch) frame::writeDebugLine(frame::FreeLine().text(text).real(v).line());
}

/// ":<b1+b3+b12>" padded to 40.
std::string memberText(const std::string& joined) {
  // The joined text starts with the plus of its first member, which the bracket overwrites. The
  // single blank for an equation without members gives text[0] something to overwrite, and the
  // result is then "<>".
  std::string text = joined.empty() ? std::string(" ") : joined;
  text[0] = '<';
  text = std::string(frame::trimRight(text)) + ">";
  if (text.size() > kMemberTextWidth) text.resize(kMemberTextWidth);
  return frame::fitWidth(":" + text, kCepZTextWidth);
}

void allowanceClosingTol(int J, int n, const EquationReals& lami, const EquationReals& lams) {
  if (frame::DebugSwitch) debugEquationHead(J, n, lami, lams);
  std::string joined;
  float STMRI = 0.0f;
  float STMR = 0.0f;
  int Imax = 0;
  float dmax = 0.0f;
  for (int I = 1; I <= n; ++I) {
    if (TMR(J, I) == 0) continue;
    joined = std::string(frame::trimRight(joined)) + "+" + bienName(I);
    // Both sums run side by side: STMRI for the probabilistic result, STMR for the worst case that
    // bounds it.
    const float d = std::fabs(TexDop(I) * static_cast<float>(TMR(J, I)));
    STMRI += (lami(I) * d) * (lami(I) * d);
    STMR += d;
    // The test for Imax == 0 accepts the first member even with tolerance 0, so Imax stays 0 only
    // when the equation has no members. Of equal members the first is kept.
    if (Imax == 0 || d > dmax) {
      Imax = I;
      dmax = d;
    }
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .text(" TDNN05(")
                                .int2(I)
                                .text(")")
                                .text("TexDop(I):")
                                .real(TexDop(I))
                                .text(" LAMI(I) LAMI(I)**2:")
                                .real(lami(I))
                                .real(lami(I) * lami(I))
                                .text(" STMRI:")
                                .real(STMRI)
                                .text(" STMR:")
                                .real(STMR)
                                .line());
  }
  CEPZTEXT(J) = memberText(joined);
  if (frame::DebugSwitch) {
    frame::writeDebugLine(frame::FreeLine()
                              .text(" TDNN05  STMRI, (SQRT(STMRI))/LAMS(J):")
                              .real(STMRI)
                              .real(std::sqrt(STMRI) / lams(J))
                              .line());
    frame::writeDebugLine(frame::FreeLine().text(" LAMS(J):").real(lams(J)).line());
  }
  if (frame::EQreal(lams(J), kMaxMinMethod)) {
    ZamDop(J) = STMR;
    debugValue(" CYCLE:", ZamDop(J));
  } else {
    ZamDop(J) = std::sqrt(STMRI) / lams(J);
    debugValue(" SQRT:", ZamDop(J));
    // Members of 1.0 and four times 0.01, with dispersion 0.38 and lams 0.36, give 0.3801 / 0.36 =
    // 1.056, above the sum 1.04. With the largest taken linearly the rest gives 0.0076 / 0.36 =
    // 0.021, so the result is 1.021. If even this exceeds the sum, the sum is used.
    if (ZamDop(J) > STMR && Imax != 0) {
      // The largest member enters linearly: the result never exceeds the sum.
      const float e = (lami(Imax) * dmax) * (lami(Imax) * dmax);
      // Rounding could leave the total just below the largest member's share, and the root of a
      // negative difference would be NaN.
      if (STMRI <= e) STMRI = e;
      ZamDop(J) = std::sqrt(STMRI - e) / lams(J) + dmax;
      debugValue(" TDNN05  if(ZamDop(J)  >  STMR) NEW    ZamDop(j):", ZamDop(J));
      if (ZamDop(J) > STMR) {
        ZamDop(J) = STMR;
        debugValue(" TDNN05  if(ZamDop(J)  >  STMR) MODIFY ZamDop(j):", ZamDop(J));
      }
    }
  }
  debugValue(" STMR:", STMR);
}

}  // namespace

void CalcLAMS(const EquationReals& lami, EquationReals& lams, int n, int J) {
  float S0 = 0.0f;
  float S1 = 0.0f;
  float S2 = 0.0f;
  int m = 0;
  int only = 0;
  for (int I = 1; I <= n; ++I) {
    // TMR only selects the members here; its value does not scale the tolerance.
    if (TMR(J, I) == 0) continue;
    const float t = TexDop(I);
    S0 += std::fabs(t);
    S2 += t * t;
    S1 += (lami(I) * t) * (lami(I) * t);
    ++m;
    only = I;
  }
  if (m == 0) {
    frame::printS(frame::utf8To866(" TMNNN_M: Не найден ни один компонент для уравнения!"));
    frame::ERROUT("E999");
    frame::HALT(frame::kStopStatus);
  }
  // The floor keeps the division by S0 defined when the members have no tolerance yet.
  if (S0 < kSumFloor) S0 = kSumFloor;
  if (S1 < kSumFloor) S1 = kSumFloor;
  if (S2 < kSumFloor) S2 = kSumFloor;
  lams(J) = lambdaOf(S0, S1, S2);
  // With the member's own coefficient, sqrt(S1) / lams gives back exactly the member's tolerance,
  // as a chain of one link requires; the general formula would not.
  if (m == 1) lams(J) = lami(only);
}

float ProbClosingTol(int n, int J, frame::Span<const float> upper, frame::Span<const float> lower) {
  float S0 = 0.0f;
  float S1 = 0.0f;
  float S2 = 0.0f;
  int m = 0;
  // The two spans may be shorter than n; members beyond the shorter one are left out of the sums.
  for (int I = 1; I <= n && I <= upper.count() && I <= lower.count(); ++I) {
    if (TMR(J, I) == 0) continue;
    const float d = std::fabs((upper(I) - lower(I)) * static_cast<float>(TMR(J, I)));
    S0 += d;
    S2 += d * d;
    S1 += (kMemberDispersion * d) * (kMemberDispersion * d);
    ++m;
  }
  if (m == 0 || S0 <= 0.0f) return 0.0f;
  // Two members of 0.1 give 0.0537 / 0.351 = 0.153 instead of the worst case 0.2; a single member
  // returns its own tolerance.
  const float lambda = m == 1 ? kMemberDispersion : lambdaOf(S0, S1, S2);
  // The closing coefficient runs from 1/3 (many like members) towards the
  // member's 0.38, but reaches only about 0.359 as one member comes to take
  // the whole chain (3 x 0.38 - 1 = 0.14 of the spread term), so a chain of
  // one large and some small links would come out up to 6 % wider than the
  // sum of its links. No law of distribution spreads a closing link beyond
  // its worst case: the sum bounds the result, as it bounds the allowances.
  return std::min(std::sqrt(S1) / lambda, S0);
}

// A POGR of 5 percent gives the factors 0.95 and 1.05.
float PogrLow() { return 1.0f - frame::Opt.POGR / 100.0f; }
float PogrHigh() { return 1.0f + frame::Opt.POGR / 100.0f; }

void TDNN05(const EquationReals& lami, const EquationReals& lams, int n) {
  for (int J = 1; J <= n; ++J) {
    // The sign is dropped for all equations first; those that are not allowance equations keep
    // this magnitude as their result, while the others are overwritten below.
    ZamDop(J) = std::fabs(ZamDop(J));
    bool allowance = false;
    GetTMR(J, allowance);
    if (allowance) allowanceClosingTol(J, n, lami, lams);
  }
  if (!frame::DebugSwitch) return;
  frame::FmtValues v{frame::FmtValue::A(" TDNN05  FINAL ZamDop(j):")};
  for (int J = 1; J <= n; ++J) v.push_back(frame::FmtValue::R(ZamDop(J)));
  for (const std::string& l : frame::writeFormatted("(1x,A,100F10.3)", v).lines) frame::writeDebugLine(l);
  for (int J = 1; J <= n; ++J) {
    // Only equations with a member text are listed, which are the ones whose text
    // allowanceClosingTol has filled in, or that held one before the call.
    if (frame::isBlank(CEPZTEXT(J))) continue;
    frame::writeDebugLine(frame::FreeLine()
                              .text(" A11_wZ(i):")
                              .int2(J)
                              .text(" ZamDop(i):")
                              .real(ZamDop(J))
                              .text(" --> ")
                              .text(CEPZTEXT(J))
                              .line());
  }
}

}  // namespace vz::kernel::tolerance
