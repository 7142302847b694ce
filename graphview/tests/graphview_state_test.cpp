/*
 * Checks the state object that the graphview functions share: its reset, its comparison and its
 * replacement by a caller's own object. A fresh GraphviewState is the yardstick, so one test makes
 * sure that a change to any listed member is noticed. Installing null brings the library's own
 * object back, which the last two tests use to show that it was left untouched.
 */
#include "graphview/graphview_state.h"

#include "graphview/graph_pick.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vz::graphview {
namespace {

TEST(GraphviewState, ResetGivesAFreshObject) {
  auto& st = graphviewState();
  st.GraphVizUtilPath = "/opt/dot";
  st.GV_DOT_FILE = "graph.dot";
  st.GV_EXPORT_FILE = "graph.pdf";
  st.GV_EXPORT_FORMAT = "pdf";
  st.LastLayoutResult = -1;
  st.PickHook = [](const std::vector<GraphFileItem>&) { return GraphPickChoice{true, 0, 0}; };
  st.ViewerDir = "/opt/vortena";
  // Guards the check after the reset, which a comparison that finds everything equal would pass
  // too.
  EXPECT_FALSE(graphviewState() == GraphviewState{});
  resetGraphviewState();
  EXPECT_TRUE(graphviewState() == GraphviewState{});
  // Two std::function objects cannot be compared with each other, so the hook is also tested for
  // being empty by itself.
  EXPECT_FALSE(graphviewState().PickHook);
}

// Each member alone makes the state differ from a fresh one, so a reset that
// forgot a member would show here.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(GraphviewState, EveryMemberTakesPartInTheComparison) {
  // Lambdas without captures convert to plain function pointers, so one table can hold them all. A
  // new member of the state needs a row here.
  const std::vector<std::pair<const char*, void (*)(GraphviewState&)>> changes = {
      {"GraphVizUtilPath", [](GraphviewState& s) { s.GraphVizUtilPath = "x"; }},
      {"GV_DOT_FILE", [](GraphviewState& s) { s.GV_DOT_FILE = "x"; }},
      {"GV_EXPORT_FILE", [](GraphviewState& s) { s.GV_EXPORT_FILE = "x"; }},
      {"GV_EXPORT_FORMAT", [](GraphviewState& s) { s.GV_EXPORT_FORMAT = "x"; }},
      {"LastLayoutResult", [](GraphviewState& s) { s.LastLayoutResult = 1; }},
      {"PickHook",
       [](GraphviewState& s) { s.PickHook = [](const std::vector<GraphFileItem>&) { return GraphPickChoice{}; }; }},
      {"ViewerDir", [](GraphviewState& s) { s.ViewerDir = "x"; }},
  };
  for (const auto& [name, change] : changes) {
    GraphviewState s;
    change(s);
    EXPECT_FALSE(s == GraphviewState{}) << name;
  }
}
#pragma GCC diagnostic pop

TEST(GraphviewState, ThePickWindowAndTheConverterFolderReachTheInstalledObject) {
  resetGraphviewState();
  GraphviewState mine;
  // The state now refers to a local object, so it has to be uninstalled before the test body ends.
  installGraphviewState(&mine);
  setGraphPickHook([](const std::vector<GraphFileItem>&) { return GraphPickChoice{}; });
  setGraphvizViewerDir("/opt/vortena/bin/");
  EXPECT_EQ(graphvizViewerPath(), "/opt/vortena/bin/" + std::string(GRAPHVIZ_VIEWER_NAME));
  installGraphviewState(nullptr);
  EXPECT_TRUE(mine.PickHook);
  EXPECT_EQ(mine.ViewerDir, "/opt/vortena/bin/");
  EXPECT_TRUE(graphviewState() == GraphviewState{}) << "the library's own object was not touched";
  EXPECT_NE(graphvizViewerPath(), "/opt/vortena/bin/" + std::string(GRAPHVIZ_VIEWER_NAME));
}

TEST(GraphviewState, TheHintReachesTheInstalledObject) {
  resetGraphviewState();
  GraphviewState mine;
  installGraphviewState(&mine);
  // The call also stores the default path in the installed object when its own is empty, as the
  // check on `mine` below shows.
  EXPECT_EQ(graphVizConfigHint("x"), "x\n" + std::string(GRAPHVIZ_UTIL_DEFAULT));
  installGraphviewState(nullptr);
  EXPECT_EQ(mine.GraphVizUtilPath, GRAPHVIZ_UTIL_DEFAULT);
  EXPECT_TRUE(graphviewState().GraphVizUtilPath.empty()) << "the library's own object was not touched";
}

}  // namespace
}  // namespace vz::graphview
