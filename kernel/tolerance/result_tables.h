#pragma once
// What the last steps of a direction leave for one another and for the end
// of the run: the nominals and middle values that the normalisation solves,
// the margins and the accumulated rounding shifts of every equation, the
// computed minimal allowances of the result printout, the per-row memory of
// repeated dimensions, and the runout-pass values that the later directions
// read. The tables of one direction are rebuilt by each direction; the
// seen-row table, the repeated-row list and the runout-pass values last the
// whole run. clearResultTables resets them (through clearToleranceTables).

#include "kernel/frame/checked_list.h"
#include "kernel/tolerance/chain_equation_tables.h"

#include <cstdint>
#include <string>

namespace vz::kernel::tolerance {

using EquationList = frame::CheckedList<float, 1, kEquationCapacity>;

/// Middle value of technological dimension I after the normalisation.
extern EquationList TexNomMid;
/// Middle value of the closing link of equation J (the solver's right side).
extern EquationList WorkNom;
/// Room by which the middle of the closing link of equation J may move.
extern EquationList DnMargin;
extern EquationList UpMargin;
/// Shift of the closing link of equation J caused by the rounding so far.
extern EquationList TotalPogr;
/// Middle value of technological dimension I as the system gives it.
extern EquationList SimqNom;
/// 0 not fixed, -1 fixed by a prescribed nominal, 1 fixed by the rounding.
extern frame::CheckedList<int, 1, kEquationCapacity> NomFixed;
/// Members of equation J not fixed yet; the result check reuses it as the
/// equation's status (0, 'K', 'Z' or kProbabilisticFailure).
extern frame::CheckedList<int, 1, kEquationCapacity> EqFreeCount;
inline constexpr int kProbabilisticFailure = -13;
/// 1 when the range of a design closing link exceeds its limits.
extern frame::CheckedList<int, 1, kEquationCapacity> CLOSEMARK;
/// Whether W531 may still be written in this run.
extern bool W531Pending;

/// Computed minimal allowance removed by technological dimension I.
extern EquationList ZminCalc;

/// Rows printed so far in the run, to find repeated dimensions.
inline constexpr int kSeenRowCapacity = 400;
struct SeenRow {
  int operation = 0;
  int startSurface = 0;
  int subNumber = 0;
  std::string nominalText;  ///< trimmed, at most 16 characters
};
extern frame::CheckedList<SeenRow, 1, kSeenRowCapacity> SeenRowTable;
extern int SeenRowCount;
/// Technology rows of the repeated dimensions of the run.
extern frame::CheckedList<int, 1, kSeenRowCapacity> RepeatRowList;
extern int RepeatRowCount;
/// Each full run-wide list is reported once.
extern bool SeenRowsFullReported;
extern bool RepeatRowsFullReported;
extern bool GuaranteesFullReported;

/// Kept from the runout pass for the directions after it: the tolerance of
/// every technological dimension of the pass and the runout shares of the
/// allowances by technology row.
inline constexpr int kRunoutAllowanceCapacity = 400;
extern EquationList BienTexDop;
extern frame::CheckedList<float, 1, kRunoutAllowanceCapacity> wZBien;
extern frame::CheckedList<int, 1, kRunoutAllowanceCapacity> wZBienRow;
extern int wZBienCount;

/// The first runout share of the technology row (0 when none), and its
/// entry number through `entry` (0 when none).
float runoutShareOfRow(int row, int* entry = nullptr);

void clearResultTables();

}  // namespace vz::kernel::tolerance
