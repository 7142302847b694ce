#pragma once
// Widening of the free technological dimensions, one at a time: the factor
// by which the free members of every checked equation could grow until its
// closing tolerance is reached (FindKPR), the tolerance of the most
// constrained dimension from the grade series (TDNNN03), and in the runout
// pass the same tolerance for the dimensions measured in one operation from
// one base (EqualizeSamePairTol).

#include "kernel/frame/checked_list.h"
#include "kernel/tolerance/chain_equation_tables.h"

#include <functional>

namespace vz::kernel::tolerance {

using EquationReals = frame::CheckedList<float, 1, kEquationCapacity>;
using EquationInts = frame::CheckedList<int, 1, kEquationCapacity>;

inline constexpr float kNoFactor = 9999999.0f;  ///< start of the search for the smallest factor
inline constexpr float kFactorPreset = 10.0f;   ///< KPRJ of an equation without free members

/// The grade look-ups of the reference data: the tolerance of a grade at a
/// nominal for a table flag, with the status of the look-up (0 found, -7 no
/// value for the grade). `reporting` also writes the look-up's own warning.
/// The default goes to the reference tables; tests put series of their own.
using GradeTolerance = std::function<float(int& status, int grade, float nominal, int tableFlag, bool reporting)>;
extern GradeTolerance gradeToleranceLookup;
/// The grade of a tolerance at a nominal (the reference tables by default).
using GradeOfTolerance = std::function<int(int& status, float nominal, float tolerance)>;
extern GradeOfTolerance gradeOfToleranceLookup;
/// Both look-ups back to the reference tables.
void resetGradeLookups();

/// 1 when no checked equation has a free member with a share, else 0 with K
/// the critical equation, KPRJ per equation and KPR per dimension.
int FindKPR(const EquationInts& states, int n, int& K, const EquationReals& lami, const EquationReals& lams,
            EquationReals& kpr, EquationReals& kprj);

/// Assigns the tolerance of INMIN from the critical equation K.
void TDNNN03(const EquationReals& lams, const EquationReals& kpr, int K, EquationInts& states, int INMIN);

/// Runout pass: the dimensions of the operation of i with the base of i share
/// the smaller tolerance.
void EqualizeSamePairTol(int i, frame::CheckedList<int, 1, kEquationCapacity>& pending);

}  // namespace vz::kernel::tolerance
