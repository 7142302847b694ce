#pragma once
// Completion of the technology tables after the last line: the checks of the
// counts, the optimisation path or the ordering of the blank's dimensions,
// the consistency tests, the printed table (option PRINDAN), the control-card
// test and the restore of the layer lists.
#include "kernel/input/technology_line.h"

#include <functional>

namespace vz::kernel::input {

/// The edge weights of the dimension graphs in optimisation mode (OPTGK);
/// the graphs library installs it. Unset: no weights are computed here.
extern std::function<void()> optimisationEdgeWeights;

void completeTechnologyTables(const TechReaderState& st);

/// The printed table of technological dimensions (report).
void printTechnologyTable();

}  // namespace vz::kernel::input
