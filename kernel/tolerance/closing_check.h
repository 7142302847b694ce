#pragma once
// The check of every equation with a prescribed closing tolerance against
// the tolerance its members give. The first check sums only the held
// members (tolerances given in the technology), the final check all of
// them. An exceeded closing link gets its equation texts in the message
// add list, an error when the members that are not held exceed it by
// themselves, a note on the held members of the first operation and one
// suggestion row per held member: a grade tolerance that would fit.

#include "kernel/frame/checked_list.h"
#include "kernel/tolerance/chain_equation_tables.h"

#include <vector>

namespace vz::kernel::tolerance {

using EquationReals = frame::CheckedList<float, 1, kEquationCapacity>;
using EquationInts = frame::CheckedList<int, 1, kEquationCapacity>;

inline constexpr int kFirstCheck = 0;
inline constexpr int kFinalCheck = 999;
/// Suggestion rows that fit in the add list before its end row.
inline constexpr int kSuggestionRowLimit = 39;

/// True in the first check, or when equation J has not been reported yet in
/// the run; then it marks J reported.
bool ReportOnce(int mode, int J);

/// Rows 1 and 2 of the add list: the symbolic and the numeric equation text
/// (with the runout chain when b is not 0); row 3 ends the list.
void FillCepAddList(int& s1, int& s2, int J, float b, bool allowance);

/// The held members of each checked equation go into `members` (in
/// ascending order, the rest left as they were).
void CheckZamDop(const EquationReals& lami, const EquationReals& lams, int mode, std::vector<int>& members,
                 const EquationInts& states);

}  // namespace vz::kernel::tolerance
