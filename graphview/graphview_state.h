#pragma once
// The process-wide state of the graph views in one object (see
// os/state_slot.h): the files a view shows and writes, the result of the
// last layout, the Graphviz tool path of the configuration hint, the pick
// window the GUI installs and the folder the DOT converter is started from.
// The binding's loaded libraries are not in it: they belong to the process
// and stay loaded once found.

#include "graphview/graph_pick.h"
#include "workbench/os/state_slot.h"

#include <string>
#include <vector>

namespace vz::graphview {

struct GraphviewState {
  /// The Graphviz tool path shown in the configuration hint (empty at start).
  std::string GraphVizUtilPath;
  /// The file to show, the file written at every drawing (empty: none) and
  /// its Graphviz output format. Set by whoever opens the view.
  std::string GV_DOT_FILE;
  std::string GV_EXPORT_FILE;
  std::string GV_EXPORT_FORMAT;
  /// The result of the most recent Layout of any graph.
  int LastLayoutResult = 0;
  /// The pick window of the kernel's graphs (empty: none, nothing is picked).
  os::Hook<GraphPickChoice(const std::vector<GraphFileItem>&)> PickHook;
  /// The folder the DOT converter is started from (empty: the running
  /// program's).
  std::string ViewerDir;

  bool operator==(const GraphviewState&) const = default;
};

GraphviewState& graphviewState();
/// Back to a freshly constructed object.
void resetGraphviewState();
/// The program hands its own object; nullptr goes back to the library's own.
void installGraphviewState(GraphviewState* s);

}  // namespace vz::graphview
