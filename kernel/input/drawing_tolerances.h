#pragma once
// Tolerances of the drawing dimensions given without deviations, and the
// allowance location flag: the side (-1, 0, 1) of a dimension on which its
// tolerance or an allowance lies, from the kinds of its two surfaces, from
// the drawing dimension between them or from their positions.

#include "kernel/frame/int_indexed.h"

#include <span>
#include <string>

namespace vz::kernel::input {

/// The flag from the kind numbers of the two surfaces and the sign of the nominal.
void FlagNL_ByKindClasses(int c1, int c2, float nominal, int& flag);
/// The flag from the drawing dimensions of the direction, the kinds and the
/// positions ZR, ZK of the surfaces NR, KR; E999 when no rule applies.
void FindFlagNL(int NR, int KR, float ZR, float ZK, int& flag);
/// The given flag when allowed and set (not EMPTY_CELL), else FindFlagNL.
void GetFlagNL(int NR, int KR, float ZR, float ZK, int allowGiven, int given, int& flag);

/// (+T, 0) for flag 1, (+T/2, -T/2) for flag 0, (0, -T) otherwise.
void SplitTolByFlagNL(int flag, float T, float& upper, float& lower);

/// Gives every free design dimension of the direction (both deviations below
/// 1e-6 apart) the tolerance of the free-dimension grade, on the side its
/// surfaces call for. `factors` are the kind factors indexed like TKR_DIMS
/// (entry 0 = dimension 1).
void KNODOP(frame::Span<const float> factors);

/// "js" for equal magnitudes, "h " for 0 above a negative lower, "H " for 0
/// below a positive upper, otherwise two blanks.
void FitLettersByDeviations(std::string& letters, float upper, float lower);

}  // namespace vz::kernel::input
