#pragma once
// The result row of a control-card item: its values in the card's scale,
// its report line, its row of the result table file, its rebuilt
// technology line and its result record.

namespace vz::kernel::tolerance::detail {

/// fitGrade and fitFlag: the grade and allowance-side flag of the
/// technological dimension printed before the item; they make the fit
/// letters of an item whose lower limit is negative.
void controlCardRow(int K, int fitGrade, int fitFlag);

}  // namespace vz::kernel::tolerance::detail
