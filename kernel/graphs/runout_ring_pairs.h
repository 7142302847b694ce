#pragma once
// The runout pair table of the part (runouts of surfaces of revolution whose
// reference surface carries a runout itself) and the sums over the members
// of a control-card runout chain: the spread of their tolerances and their
// probabilistic tolerance; the look-up of a control-card runout chain.

#include <span>

namespace vz::kernel::graphs {

/// Fills IKR.DET_RING, KKH, KKK and NRingDir from the runout entries.
void MakeIKR();

/// Square root of the sum of T(|MSU(k)|)^2, k = 2..count, MSU(k) not 0;
/// 0 when count < 2. MSU and T are 1-based (element 0 = entry 1).
float CalcRSSDopCepK(int count, std::span<const int> MSU, std::span<const float> T);
/// Probabilistic tolerance of the chain's members.
float CalcProbDopCepK(int count, std::span<const int> MSU, std::span<const float> T);
/// The same with the members' tolerances taken by their absolute value in
/// the arithmetic sum.
float CalcProbDopCepK_Abs(int count, std::span<const int> MSU, std::span<const float> T);
/// CalcProbDopCepK with a report line of its sums: the squared sum, the
/// member count, the highest member number and the coefficient.
float CalcProbDopCepK_Print(int count, std::span<const int> MSU, std::span<const float> T);

/// The first control-card runout chain r in 1..count of the operation with
/// these surfaces; -1 when none.
int FindCepK(int operation, int start, int end, int count);

}  // namespace vz::kernel::graphs
