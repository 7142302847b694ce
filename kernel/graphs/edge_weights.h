#pragma once
// OPTGK: the dimension graphs of a direction made ready for the optimal
// choice of technological dimensions. It takes the T graph from the lines the
// technology reader kept, finds the blank's states and the root, turns the
// base surface of every line into the vertex it starts from, has the
// coordinates of all states computed, weighs every T edge by its tolerance or
// grade, builds the KZ graph of allowances and design dimensions with their
// weights and checks that the blank's states are joined by the blank's own
// dimensions. The technology reader calls it when the optimisation is on and
// the table offers alternative lines.

namespace vz::kernel::graphs {

void OPTGK();

/// The weight of an edge: the tolerance in micrometres to the nearest whole
/// number with the switch off, grade x 100 with it on; at most kWeightMax.
int edgeWeight(float tolerance, int grade, bool switchOn);

/// T_GRAPH from the technology reader's lines of optimisation mode: one edge
/// per line, the start still a surface.
void loadTGraph();

}  // namespace vz::kernel::graphs
