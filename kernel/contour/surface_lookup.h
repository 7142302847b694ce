#pragma once
// Surface look-ups over the contour subsystem's per-direction surface tables
// and its part surface table: where a surface stands, which machining
// direction holds it, its kind. They live beside the tables they read.

#include "kernel/input/surface_kinds.h"

#include <cstdint>
#include <functional>

namespace vz::kernel::contour {

/// The "not found" direction of find_sysCoord.
inline constexpr int kNoDirection = 11;

/// First position 1..100 at which direction slot d holds s; 0 when none.
/// A slot outside 1..10 holds nothing.
int FindSurfInDirList(int s, int d);

/// The direction slot 1..10 whose list holds the surface (|s| first, then s);
/// GR03 with the surface and kNoDirection when none does.
int find_sysCoord(int s);

/// Kind code that the part surface table holds for s; ER03 with the surface
/// when the table does not hold it (then 0). A kind code outside the kind
/// table's rows is stopped with a message as well.
int GetSurfType(int s);

/// Kind codes of axes ("ОСЬ", "ОС", "ДОСЬ") and of holes ("ОТВ", "ОТ", "ДОТВ").
using input::IsAxeType;
using input::IsHoleType;
bool IsItAXE(int s);

/// The direction code that the drawing pre-read stored for s, -7 without one.
/// A test may answer through `dirBySurfSource` instead.
int GetDirBySurf(int s);
extern std::function<int(int)> dirBySurfSource;

}  // namespace vz::kernel::contour
