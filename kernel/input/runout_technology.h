#pragma once
// What the technology reader does differently in runout mode (option
// PRINBIEN = 1), beyond the acceptance of a line and the reading of its
// runout value: the check of a base that the drawing does not have, the
// bases of the blank's lines and of the other operations once a line's
// values are stored, the record lines of the blank's runouts that the
// guarantee pass puts into "VORTENA.DIM", and the reset of the part's
// surface table and the base candidates after the reading.

#include <string>

namespace vz::kernel::input {

/// The base of the operation: given on the first line of an operation other
/// than the blank's; the later lines of that operation without a base take it.
struct RunoutOperationBase {
  int base = 0;
  int operation = -1;  ///< the operation it belongs to (-1: none known)
};

/// A base BR that the drawing pre-read does not list becomes 0; when it was
/// given, WZ01 (the operation equals `firstLineOperation`, the operation of
/// line 1 in NOVARIL mode, 0 otherwise) or WT01 comes first, with column 2.
int runoutBaseCheck(int BR, int KR, int RNop, int row, int firstLineOperation);

/// Runout line n of the tables has just been stored (TH = BR, BOZ, HOZ):
/// the blank's value and grade, its start surface and axis checks, the base
/// candidates; for another operation its base (from the line, from the
/// operation or from the runout base list) and its checks. BR is updated;
/// `lineCounter` is the row the messages name.
void runoutLineStored(int n, int NR, int KR, int& BR, int RNop, int lineCounter, RunoutOperationBase& opBase);

/// NOPZAG := NOP(1) and the record lines of the blank's runouts (the first
/// lines while NOP(i) = NOP(1)) into BIEN_DIM_LINES.
void makeBlankRunoutRecords();

/// The record line of runout i of the blank.
std::string blankRunoutRecordLine(int i);

/// After the reading in runout mode: the part's surface table empty again
/// and no base candidate left.
void resetRunoutPlan();

}  // namespace vz::kernel::input
