#pragma once
// The drawing graph of a direction: surfaces are its vertices, each design
// dimension an edge from its start to its end surface. VERTKH tests that the
// graph is one tree hanging from the root surface, puts every design
// dimension table into walking order and draws the graph as the DOT file
// "VORTENA.GV" followed by the direction character, in the work directory.

#include "kernel/frame/file_layer.h"

#include <string>
#include <string_view>

namespace vz::kernel::input {

/// The character that follows "VORTENA.GV" for a direction: its digit "0"
/// to "9", the names the graph views list; empty for any other direction,
/// which has no graph file.
std::string directionSuffix(int direction);
/// The work directory's DOT file of the direction; empty for a direction
/// outside 0..9.
std::string drawingGraphPath(int direction);

// The lines of a DOT file, each written as a free-format line (one blank first).
void WriteGVheader(frame::KernelFile& f);
/// One blue edge line per design dimension 1..Ik.
void WriteGVedgeBlue(frame::KernelFile& f);
void WriteGVfooter(frame::KernelFile& f, std::string_view title);
/// The edge line of one design dimension.
std::string gvEdgeBlueLine(int from, int to);

/// Writes the DOT file of the direction with the current edges KH -> KK; a
/// direction without a file name gets a report line instead.
void WriteDrawingGraphGV(std::string_view title, int direction);

/// Checks the graph of TableDirection and puts TKR_DIMS into walking order.
/// Afterwards MyINDEX(1..Ik) is a full order: the dimensions the walk did not
/// reach (a graph that is no tree) follow the reached ones in file order.
void VERTKH();

}  // namespace vz::kernel::input
