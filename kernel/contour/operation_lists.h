#pragma once
// Operation sequence and surface lists by operation: the machining pairs
// (operation, machined surface, start surface) of every direction, the sorted
// operation sequence, and the surface list of one operation built from the
// part contour. The sequence and the named surfaces (operationSeq, surfListT,
// nopListT) live in part_tables.h; the result printer fills them.
//
// A surface exists at operation op when the operation that first named it is
// not after |op|.

#include "kernel/contour/part_tables.h"
#include "kernel/frame/int_indexed.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vz::kernel::contour {

inline constexpr int kMachiningPairCapacity = 4000;
inline constexpr int kOperSurfListCapacity = kChainCapacity;  ///< surfaces of one operation's list

// ---- machining pairs of all directions
extern frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> nopMachinigList;     ///< operation
extern frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> SurfMachinigList;    ///< machined surface (TK)
extern frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> surfMachinigListNR;  ///< start surface (TH)
extern int nopMachinigListSize;

/// Resets the machining pairs (start-up and test fixtures).
void clearOperationLists();

/// The technological dimensions of the current direction as AddOperationSeq
/// reads them: entries 1..count of NOP, TH and TK (index 0 is position 1).
struct TechnologyDims {
  int count = 0;
  frame::Span<const std::int16_t> NOP;  ///< operation
  frame::Span<const std::int16_t> TH;   ///< start surface
  frame::Span<const std::int16_t> TK;   ///< machined (end) surface
};

/// Where AddOperationSeq() takes the current direction's technology from
/// when set (tests); otherwise from the technological-table reader's TTR_DIMS.
extern std::function<TechnologyDims()> technologyDimsSource;

/// Adds a machining pair for every dimension whose operation is not the one
/// that stands first in operationSeq, then sorts operationSeq by absolute
/// value (stable) and traces the lists. Pairs beyond the capacity are
/// stopped with a message and not stored.
void AddOperationSeq(const TechnologyDims& dims);
void AddOperationSeq();

/// Stable exchange sort by absolute value, ascending (equal absolute values
/// keep their order): (5, -3, 0, 10) gives (0, -3, 5, 10).
void bublesort(frame::Span<std::int16_t> list, int count);

/// Position of s in surfListT (1..ListTSize), 0 when absent.
int PosInSurfListT(int s);

/// The surfaces of surfSeq with attr_REAL that exist at the operation, in
/// contour order (a surface named only through its coating layer s + 400 is
/// taken at that layer's operation, after GR32 for s itself).
void MakeOperSeq(std::int16_t oper, frame::Span<std::int16_t> surfListByOp, int& count);

/// Appends the surfaces of surfListT that exist at the operation and are not
/// yet in the list. A list that would outgrow its span is stopped with a
/// message.
void CompleteOperSeq(std::int16_t oper, frame::Span<std::int16_t> surfListByOp, int& count);

/// Debug dump of the lists (with DEBUG_PRN only).
void PrintOperationSeqTables();

}  // namespace vz::kernel::contour
