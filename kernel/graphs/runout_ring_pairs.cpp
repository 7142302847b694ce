/*
 * Builds the table of ring pairs in IKR from the runout entries, and computes tolerances of
 * control-card chains from their member lists. The sums start at position 2 and read members
 * through one helper, so they agree on what counts as a member. The probabilistic variants share
 * one routine and differ in how the arithmetic sum treats signs or in the added log line.
 */
#include "kernel/graphs/runout_ring_pairs.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/runout_bases_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vz::kernel::graphs {

using namespace detail;

void MakeIKR() {
  int m = 0;
  const int IL = entryCount();
  for (int e = 1; e <= IL; ++e) {
    if (VLe(e) != -1) continue;
    for (int c = 1; c <= IL; ++c) {
      // Each matching entry of the reference surface gives its own pair and its own count.
      // NRingDir is added to, not reset, so its counts must be cleared beforehand.
      if (VLe(c) != -1 || LKe(c) != LHe(e)) continue;
      ++m;
      IKR.KKH(m) = LHe(e);
      IKR.KKK(m) = LKe(e);
      IKR.NRingDir(Dirs(e)) += 1;
    }
  }
  IKR.DET_RING = m;
}

namespace {

float member(frame::Span<const int> MSU, frame::Span<const float> T, int k, bool& present) {
  present = false;
  if (k < 1 || k > MSU.count()) return 0.0f;
  // The sign of a member is dropped; only its number selects the tolerance. The present flag tells
  // a skipped position from a member whose tolerance is 0.
  const int d = std::abs(MSU(k));
  if (d == 0) return 0.0f;
  present = true;
  // A member beyond the tolerance list has no tolerance of its own.
  return d <= T.count() ? T(d) : 0.0f;
}

struct ProbSums {
  float S1 = 0.0f;
  float q = 0.0f;
  int members = 0;
  int largest = 0;  ///< the highest member number
  float result = 0.0f;
};

ProbSums probabilistic(int count, frame::Span<const int> MSU, frame::Span<const float> T, bool absolute) {
  ProbSums r;
  float S0 = 0.0f, S2 = 0.0f;
  for (int k = 2; k <= count; ++k) {
    bool present = false;
    const float d = member(MSU, T, k, present);
    if (!present) continue;
    S0 = S0 + (absolute ? std::fabs(d) : d);
    r.S1 = r.S1 + (0.38f * d) * (0.38f * d);
    S2 = S2 + d * d;
    ++r.members;
    r.largest = std::max(r.largest, std::abs(MSU(k)));
  }
  constexpr float kThird = 1.0f / 3.0f;
  if (r.members == 1) {
    // With one member the factor cancels out, so a tolerance of 0.1 comes back as 0.1.
    r.q = 0.38f;
  } else if (S0 == 0.0f) {
    // No members, or tolerances that add up to nothing: the coefficient has
    // no arithmetic sum to scale, so the chain takes its lower bound.
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine().text("CalcProbDopCepK S0=0 IS:").int2(r.members).line());
    r.q = kThird;
  } else {
    // Two members of 0.1 give S0 = 0.2, sqrt(S1) = 0.0537 and sqrt(S2) = 0.1414, hence q = 0.3514
    // and a result of about 0.153, below the arithmetic sum of 0.2.
    r.q = (0.183f / S0) * (3.0f * std::sqrt(r.S1) - std::sqrt(S2)) + kThird;
  }
  r.result = std::sqrt(r.S1) / r.q;
  return r;
}

}  // namespace

float CalcRSSDopCepK(int count, std::span<const int> MSU, std::span<const float> T) {
  if (count < 2) return 0.0f;
  float s = 0.0f;
  for (int k = 2; k <= count; ++k) {
    bool present = false;
    const float d = member(MSU, T, k, present);
    if (present) s = s + d * d;
  }
  return std::sqrt(s);
}

float CalcProbDopCepK(int count, std::span<const int> MSU, std::span<const float> T) {
  return probabilistic(count, MSU, T, false).result;
}

// The signs matter for S0 alone, as the other sums are squares: 0.1 and -0.1 cancel in the plain
// form and lead to q = 1/3, while here S0 is 0.2.
float CalcProbDopCepK_Abs(int count, std::span<const int> MSU, std::span<const float> T) {
  return probabilistic(count, MSU, T, true).result;
}

float CalcProbDopCepK_Print(int count, std::span<const int> MSU, std::span<const float> T) {
  const ProbSums r = probabilistic(count, MSU, T, false);
  frame::writeLogLine(
      frame::formatLine("(1x, 1(A, F9.4),2(A,I3), F9.4)",
                        {frame::FmtValue::A(" STMRI:"), frame::FmtValue::R(r.S1), frame::FmtValue::A(" IS:"),
                         frame::FmtValue::I(r.members), frame::FmtValue::A(" IL:"), frame::FmtValue::I(r.largest),
                         frame::FmtValue::R(r.q)}));
  return r.result;
}

int FindCepK(int operation, int start, int end, int count) {
  // The capacity bound keeps the search inside the table even when count is larger.
  for (int r = 1; r <= count && r <= kControlRunoutChainCapacity; ++r)
    if (IKR.NOPKO(r) == operation && IKR.KOH(r) == start && IKR.KOK(r) == end) return r;
  return -1;
}

}  // namespace vz::kernel::graphs
