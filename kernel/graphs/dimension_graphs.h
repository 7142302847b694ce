#pragma once
// GRAFCEP2: the final weights of the T edges of a direction from the shortest
// chains of its design dimensions and allowances. For each kind it finds all
// shortest chains of every link of the KZ graph, weighs them and hands the
// chain weights down to the T edges (GVes2 from design dimensions, GVes3 from
// allowances), then combines both into GVes, the weight the optimal tree
// maximises. It runs after OPTGK, only when the technology offers
// alternative lines.

#include <string>

namespace vz::kernel::graphs {

void GRAFCEP2();

/// "K" for a design dimension (kind 0), "Z" for any other kind.
std::string kindLetter(int kind);

/// The seven cells of the switch line: "1+  ", "2-  ", ...
std::string switchCells();

}  // namespace vz::kernel::graphs
