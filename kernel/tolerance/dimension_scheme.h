#pragma once
// PRCHEM: the technological dimension scheme of a machining direction (or of
// the runout pass), on which every later step of the direction works. It has
// the coordinates and the vertex list computed, gives each technological
// dimension the stages of its two surfaces, orders the vertices along the
// axis, numbers the ends of every design dimension, technological dimension
// and allowance by vertex, completes the allowance-side flags and writes the
// graph file of the scheme.

#include <string>

namespace vz::kernel::tolerance {

void PRCHEM();

/// The lowest vertex 1..count of the surface in the stage; a missing vertex
/// stops the run (the stages were found wrongly).
int FindVertexNumber(int count, int surface, int stage);

/// The stages ETH and ETK of the technological dimensions (the first steps
/// of PRCHEM, for the tests): false when the assignment ended early.
bool assignStages();

/// The graph file of the scheme, when the option MAKEDOTFILE is on. Its
/// lines are on the disk when it returns; the connection stays open until
/// the next scheme's file or closeSchemeGraphFile.
void writeSchemeGraphFile();
/// Closes the graph file the last scheme left open (the end of the run).
void closeSchemeGraphFile();

}  // namespace vz::kernel::tolerance
