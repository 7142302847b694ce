#pragma once
// Probabilistic sums of closing-link tolerances: the relative dispersion
// coefficient of a closing link, the probabilistic closing tolerance of an
// equation for the result printout, the error band factors, and the final
// closing tolerances of the allowance equations. All in 32-bit reals, in
// the order of the classic formulas (1/3 is the single value 0.33333334).

#include "kernel/frame/checked_list.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/tolerance/chain_equation_tables.h"

#include <span>

namespace vz::kernel::tolerance {

using EquationReals = frame::CheckedList<float, 1, kEquationCapacity>;

/// LAMS(J) = 1/3 + (0.183 / S0) x (3 sqrt(S1) - sqrt(S2)) over the members
/// of equation J (LAMI of the member for a single one). An equation without
/// members stops the run (E999).
void CalcLAMS(const EquationReals& lami, EquationReals& lams, int n, int J);

/// sqrt(S1) / lambda with d = |(upper(I) - lower(I)) x TMR(J, I)| per member
/// (upper[I-1], lower[I-1]). 0 for an equation without members or with all
/// member tolerances 0: no spread, and no division by a zero sum.
float ProbClosingTol(int n, int J, frame::Span<const float> upper, frame::Span<const float> lower);

float PogrLow();   ///< 1 - POGR / 100
float PogrHigh();  ///< 1 + POGR / 100

/// ZamDop(1..n) made non-negative; the allowance equations get their
/// resulting closing tolerance and their member text in CEPZTEXT.
void TDNN05(const EquationReals& lami, const EquationReals& lams, int n);

}  // namespace vz::kernel::tolerance
