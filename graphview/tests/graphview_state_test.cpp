#include "graphview/graphview_state.h"

#include "graphview/graph_pick.h"

#include <gtest/gtest.h>

namespace vz::graphview {
namespace {

TEST(GraphviewState, ResetGivesAFreshObject) {
  auto& st = graphviewState();
  st.GraphVizUtilPath = "/opt/dot";
  st.GV_DOT_FILE = "graph.dot";
  st.GV_EXPORT_FILE = "graph.pdf";
  st.GV_EXPORT_FORMAT = "pdf";
  st.LastLayoutResult = -1;
  EXPECT_FALSE(graphviewState() == GraphviewState{});
  resetGraphviewState();
  EXPECT_TRUE(graphviewState() == GraphviewState{});
}

TEST(GraphviewState, TheHintReachesTheInstalledObject) {
  resetGraphviewState();
  GraphviewState mine;
  installGraphviewState(&mine);
  EXPECT_EQ(graphVizConfigHint("x"), "x\n" + std::string(GRAPHVIZ_UTIL_DEFAULT));
  installGraphviewState(nullptr);
  EXPECT_EQ(mine.GraphVizUtilPath, GRAPHVIZ_UTIL_DEFAULT);
  EXPECT_TRUE(graphviewState().GraphVizUtilPath.empty()) << "the library's own object was not touched";
}

}  // namespace
}  // namespace vz::graphview
