#pragma once
// Surfaces and the technological dimensions of a direction: the drawing
// surfaces that no machining after the first operation reaches (warning
// W004 of the main program), the start surface of a dimension of the first
// operation as text, and where a surface is first used.

#include "kernel/frame/int_indexed.h"

#include <span>
#include <string>
#include <vector>

namespace vz::kernel::tolerance {

inline constexpr std::size_t kSurfaceListWidth = 132;

/// The end surfaces of the design dimensions of type D and R (kind factor 2
/// or -1): a surface sized by its diameter or radius is reached through it.
std::vector<int> diameterRadiusSurfaces();

/// " 10 30": the start surface of the first design dimension and the end
/// surface of every design dimension that no technological dimension after
/// the first operation ends at and that is not in `sizedByDiameterOrRadius`.
std::string ListUnlinkedSurfs(frame::Span<const int> sizedByDiameterOrRadius);
/// The same with the design dimensions' own diameter and radius surfaces.
std::string ListUnlinkedSurfs();

/// TH(I) as text (132) when dimension I belongs to the first operation,
/// otherwise blank.
std::string FirstOperSurfText(int operation, int startSurface, int endSurface, int I);

/// The larger of the first positions of s in TK(1..n-1) and in TH(1..n-1).
int SurfFirstUse(int n, int s);

}  // namespace vz::kernel::tolerance
