#pragma once
// Coordinates of the surfaces of one machining direction on its axis: the
// design coordinates of the finished part from the drawing dimensions
// (KoordDet0), the earlier states of every machined surface one allowance
// further out with the allowance list (KoordDet), the coordinate of every
// vertex of the dimension graphs (PrintKoord) and the look-up of a surface's
// coordinate after an operation.
//
// The vertex and allowance lists are 1-based; only this library writes them
// and clearSurfaceCoords resets them (through clearGraphsTables of
// graphs_tables.h: start-up and every test fixture).

#include "kernel/frame/checked_list.h"
#include "kernel/input/drawing_tables.h"

#include <cstdint>
#include <span>

namespace vz::kernel::graphs {

inline constexpr int kVertexCapacity = 4000;    ///< entries of the vertex list
inline constexpr int kAllowanceCapacity = 300;  ///< allowances of a direction
inline constexpr float NO_COORD = -111111.0f;   ///< a surface without a vertex

// ---- vertex list: the first NVK entries are the finished part
extern frame::CheckedList<int, 1, kVertexCapacity> NPOV;  ///< surface number
extern frame::CheckedList<int, 1, kVertexCapacity> ET;    ///< stage: 0 finished, +1 per machining back
extern frame::CheckedList<float, 1, kVertexCapacity> X;   ///< coordinate
extern int NVK;                                           ///< finished-part entries (IK + 1)
extern int NV;                                            ///< entries in all

// ---- allowance list
extern frame::CheckedList<int, 1, kAllowanceCapacity> ZH;
extern frame::CheckedList<int, 1, kAllowanceCapacity> ZK;
extern frame::CheckedList<int, 1, kAllowanceCapacity> EZH;  ///< stage of the machined state
extern frame::CheckedList<int, 1, kAllowanceCapacity> EZK;  ///< stage of the state before the machining
extern frame::CheckedList<float, 1, kAllowanceCapacity> ZMINA;
extern int IZ;

/// Coordinates of the graph vertices 0..IT.
extern frame::CheckedList<float, 0, kVertexCapacity> XV;

void clearSurfaceCoords();

/// The design coordinates of the current direction from TKR_DIMS: the base
/// of the first dimension at 0, every end surface at the coordinate of its
/// start surface plus the nominal. A dimension that starts from a surface not
/// yet placed raises K261 (its end surface then counts from 0).
void KoordDet0();

/// The technological dimensions of the direction as the coordinate routines
/// read them: TK(0..IT) (TK(0) the root surface), NOP, Z and TTR (1..IT), and
/// the allowance-side lists of the drawing-table reader.
struct TechnologyVertices {
  int IT = 0;
  std::span<const int> TK;           ///< index 0..IT
  std::span<const int> NOP;          ///< index 0 unused
  std::span<const float> Z;          ///< index 0 unused
  std::span<const int> TTR;          ///< index 0 unused
  std::span<const int> smallerSide;  ///< earlier states at smaller coordinates
  std::span<const int> largerSide;   ///< earlier states at larger coordinates
  int direction = 0;                 ///< Dr, for the messages
};

/// The view of the current direction's technological dimensions (TTR_DIMS)
/// and of the drawing reader's allowance-side lists.
TechnologyVertices currentTechnologyVertices();

/// Puts the vertex list in the order of ascending coordinate (neighbours
/// exchanged while the later one is strictly smaller, so vertices with equal
/// coordinates keep their order), moving surface, stage and coordinate together.
void sortVerticesByCoordinate();

/// Appends the earlier states of the machined surfaces and fills the
/// allowance list. Beyond the capacities the run is stopped with a message.
void KoordDet(const TechnologyVertices& t);
/// XV(0..IT) from the vertex list (and the work printout with DEBUG_PRN).
void PrintKoord(const TechnologyVertices& t);
/// The coordinate of the surface after the operation; NO_COORD when none.
float KoordOfSurfAtNop(const TechnologyVertices& t, int operation, int surface);
/// First vertex 0..IT of the surface not after the operation; -1 when none.
int FindVertexOfSurfAtNop(const TechnologyVertices& t, int operation, int surface);

}  // namespace vz::kernel::graphs
