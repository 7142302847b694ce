#pragma once
// The values of every dimension position of the direction being computed
// (nominal, given deviations, resulting limits) and the tolerances that the
// closing-link calculation works on: per technological dimension its
// nominal and tolerance, per equation the prescribed closing-link tolerance
// and the runout share taken out of it. The tolerance calculation of the
// direction fills them before the closing-link calculation and reads them
// after it. clearPositionTables resets them (through clearToleranceTables).

#include "kernel/frame/checked_list.h"
#include "kernel/tolerance/chain_equation_tables.h"

namespace vz::kernel::tolerance {

/// Nominal, upper and lower deviation, resulting upper and lower limit of
/// every dimension position.
extern frame::CheckedList<float, 1, kPositionCapacity> A5;
extern frame::CheckedList<float, 1, kPositionCapacity> A6;
extern frame::CheckedList<float, 1, kPositionCapacity> A7;
extern frame::CheckedList<float, 1, kPositionCapacity> A11;
extern frame::CheckedList<float, 1, kPositionCapacity> A12;

/// Nominal of technological dimension I; negative: its tolerance is held.
extern frame::CheckedList<float, 1, kEquationCapacity> TexNom;
/// Tolerance of technological dimension I in its own scale.
extern frame::CheckedList<float, 1, kEquationCapacity> TexDop;
/// Closing-link tolerance of equation J: on entry of the closing-link
/// calculation the prescribed one (0: not checked), afterwards the result.
extern frame::CheckedList<float, 1, kEquationCapacity> ZamDop;
/// The prescribed closing-link tolerances as they were before the calculation.
extern frame::CheckedList<float, 1, kEquationCapacity> ZamDopGiven;
/// Runout share taken out of the closing-link tolerance of equation J.
extern frame::CheckedList<float, 1, kEquationCapacity> ZamBien;

void clearPositionTables();

}  // namespace vz::kernel::tolerance
