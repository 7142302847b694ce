#pragma once
// The runout table of the drawing: in the runout pre-pass the drawing table
// "VORTENA.TKR" is read once for the whole part and split into the runout
// entries (which surface runs out relative to which base, by how
// much, of which kind), kept in the design-dimension tables TKR_DIMS, and the
// design dimensions that position the part's surfaces with their grades,
// kept in BIEN_TABLES. Both sets are checked, the runout base choice of the
// dimension graphs completes the entries, the runout table goes into
// the report, the added runouts optionally into "VORTENA.NDB", and one
// record per runout into "VORTENA.DIM", which stays open for the later
// writers of the run.

#include "kernel/input/drawing_tables.h"

#include <functional>

namespace vz::kernel::input {

inline constexpr int kRunoutSpecCapacity = 500;  ///< runout entries (Ik)
inline constexpr int kRunoutDimCapacity = 500;   ///< design dimensions of the runout pass (IL)
inline constexpr int kRunoutRecordLimit = 1000;  ///< records read: at most one less
inline constexpr float kRunoutValueMin = 0.0004f;
inline constexpr float kRunoutValueMax = 12.0f;

/// The design dimensions of the runout pass, l = 1..IL. The end surfaces and
/// their side flags are the run-wide LK and VL of the drawing tables (the
/// pre-read filled them first; the runout table overwrites them), and IL is
/// the run-wide count that the drawing reader uses for SurfList15 too: the
/// tables hold from the end of ROZUBien until the first direction's drawing
/// table is read.
struct BienTables {
  frame::CheckedList<int, 1, kRunoutDimCapacity> LH{"LH", drawingListOutOfRange};      ///< start surface
  frame::CheckedList<int, 1, kRunoutDimCapacity> LDIR{"LDIR", drawingListOutOfRange};  ///< direction field of the row
  frame::CheckedList<int, 1, kRunoutDimCapacity> LROW{"LROW", drawingListOutOfRange};  ///< record number of the row
  frame::CheckedList<float, 1, kRunoutDimCapacity> LP{
      "LP", drawingListOutOfRange};  ///< nominal (halved for diameters, signed for layers)
  frame::CheckedList<int, 1, kRunoutDimCapacity> KV{"KV", drawingListOutOfRange};  ///< grade code, 0 = none
};
extern BienTables BIEN_TABLES;

/// For each position i of the entries after the base choice, the
/// number under which it is reported (1..Ik).
extern frame::CheckedList<int, 1, kRunoutSpecCapacity> nums;
/// Entries read from the table (before the base choice added any).
extern int RunoutSpecsRead;

/// The steps of the dimension-graph library that the runout table calls.
/// Until that library is connected, the ring pairs are not built and the
/// base choice adds nothing and numbers the entries in table order.
struct RunoutBaseChoice {
  /// The part's ring pairs from LH, LK, VL.
  std::function<void()> MakeIKR;
  /// The base choice over TKR_DIMS (Ik, KH, KK, P, TKR) and BIEN_TABLES
  /// (KV, LH): may append entries and fills `nums`. Argument: the
  /// table number; result: the error flag (0 = none).
  std::function<int(int table)> FFBien;
};
extern RunoutBaseChoice runoutBaseChoice;

/// True for the location-tolerance kinds 15..26.
bool IsBienKind(int kind);

/// Reads the runout table of the drawing (the runout pre-pass).
void ROZUBien();

/// K053 for every base or measured surface of a runout that no design
/// dimension of the runout pass starts or ends at.
void TestBienSurfs();

/// The ACADBIEN record of entry i reported as number j.
std::string runoutRecordLine(int i, int j);

/// Back to the start of a run (start-up and test fixtures).
void clearRunoutTables();

}  // namespace vz::kernel::input
