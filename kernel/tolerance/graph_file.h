#pragma once
// The graph file of the technological dimension scheme: DOT text that the
// workbench's graph views list and draw. Every surface state is a node (the
// surface number, followed by "." and the stage for an earlier state), every
// technological dimension a black arrow labelled with its designation, every
// allowance a dotted arrow with a bar head labelled with the prefix, the
// surface and the operation that removes it, every design dimension a thick
// blue arrow and every control-card item of the direction a thick red one;
// the finished surfaces are filled.
//
// "VORTENA.GV" is the file of the runout pass, "VORTENA.GV" followed by the
// direction digit "0".."9" the file of a direction; the graph views know no
// other names, so a direction outside 0..9 gets no graph file.

#include "kernel/frame/file_layer.h"

#include <string>
#include <string_view>
#include <utility>

namespace vz::kernel::tolerance {

inline constexpr int kMachiningTableCapacity = 400;

/// The node of a surface state, left-aligned in 11 characters: "12" in stage
/// 0, "12.3" in stage 3. A state without a stage (negative) is named by its
/// finished surface, so that Graphviz draws one node for the surface, not two.
std::string MakeGVNodeName(int surface, int stage);
/// A double quote, a blank, the trimmed prefix, "first-second" and a double
/// quote, cut to 12 characters.
std::string MakeGVPairLabel(int first, int second, std::string_view prefix = {});
/// A double quote, the prefix, "surface:operation" (".sub" when the
/// sub-number is not 0) and a double quote, cut to 15 characters.
std::string MakeGVAllowanceLabel(int surface, int operation, int sub, std::string_view prefix);

/// The machining table: one entry per technological dimension with an
/// allowance, appended while the graph is written.
void clearMachiningTable();
int machiningTableCount();
/// Operation and sub-number of the first entry of the surface in the stage; -1 when none.
int GetGVOper(int surface, int stage);
int GetGVOperSub(int surface, int stage);
/// (operation, stage) of the last state of the surface made up to the operation; (-1, -1) when none.
std::pair<int, int> GetSurfLastState(int surface, int operation);

/// Writes the whole graph of the current scheme to the open file.
void WriteGVgraph(frame::KernelFile& f, std::string_view title, std::string_view prefix);

/// The graph file of a direction: the work directory, "VORTENA.GV" and the
/// direction digit; empty for a direction outside 0..9.
std::string directionGraphPath(int direction);

}  // namespace vz::kernel::tolerance
