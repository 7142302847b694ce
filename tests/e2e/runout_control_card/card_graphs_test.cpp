// The control card's edges in the dimension graphs, end to end: the
// workbench prepares fixtures/shaft_card_graphs.VORz (shaft_card.VORz with a
// card in operation 10 as well as in 15) and runs the real kernel; each red
// «k» edge of the runout pass's graph VORTENA.GV and of the directions'
// graphs VORTENA.GV0 and VORTENA.GV1 joins the states its two surfaces have
// after the card's operation, the dimensions of that operation included.
//
// The states, worked by hand from the technology (a surface's state carries
// the number of its machinings still to come; the last one is the plain
// number):
//   direction 0 (faces): 1.1 -> 5.2 (the blank), 5.2 -> 1 (005.1),
//     1 -> 5.1 (005.2), 1 -> 3.1 (010.3), 1 -> 3 (015.3), 1 -> 5 (015.4);
//     after operation 10: 1, 3.1, 5.1; after 15: 1, 3, 5.
//   direction 1 (diameters from the axis 6): 2 is turned in 10, 15 and 20,
//     4 in 10 and 15: after operation 10: 2.2, 4.1; after 15: 2.1, 4.
//   the runout pass (b1 .. b11 of shaft_card.VORz): 2 is the blank's base
//     and turned by b4 (10), b7 (15), b11 (20); 3 by b6 (10), b9 (15);
//     4 by b5 (10), b8 (15); 5 is the blank's end, then b3 (5), b10 (15):
//     after operation 10: 2.2, 3.1; after 15: 2.1, 3, 4, 5.
// The card: 010K.1 the runout 2 - 3 and the length 1 - 3; 010K.2 the radius
// difference 2 - 4; 015K.1 the runout 2 - 4 and the radius difference
// 2 - 4; 015K.2 the runout 2 - 5 and the length 1 - 5.

#include "card_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using vz::card_e2e::quoted;
using vz::card_e2e::readFile;
using vz::card_e2e::shell;

class CardGraphs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base = vz::card_e2e::freshFolder("vz_card_graphs_", "shaft_card_graphs.VORz");
    status = vz::card_e2e::prepareAndRun(base);
  }
  static void TearDownTestSuite() {
    if (!::testing::Test::HasFailure()) fs::remove_all(base);
  }

  /// The red edges of a graph file, in file order: "from -> to label".
  static std::vector<std::string> controlEdges(const std::string& name) {
    const std::regex edge(R"re(^\s+(\S+)\s+->\s+(\S+)\s+\[label="\s*(k\d+-\d+)", penwidth=2\.0, color="red")re");
    std::vector<std::string> out;
    std::istringstream in(readFile(base / "VORz.tmp" / name));
    for (std::string l; std::getline(in, l);) {
      std::smatch g;
      if (std::regex_search(l, g, edge)) out.push_back(g[1].str() + " -> " + g[2].str() + " " + g[3].str());
    }
    return out;
  }

  static inline fs::path base;
  static inline int status = -1;
};

TEST_F(CardGraphs, EachControlEdgeJoinsTheStatesAfterItsOperation) {
  ASSERT_EQ(status, 0) << readFile(base / "wb.out");
  const struct {
    const char* file;
    std::vector<std::string> edges;
  } graphs[] = {
      {"VORTENA.GV", {"2.2 -> 3.1 k2-3", "2.1 -> 4 k2-4", "2.1 -> 5 k2-5"}},
      {"VORTENA.GV0", {"1 -> 3.1 k1-3", "1 -> 5 k1-5"}},
      {"VORTENA.GV1", {"2.2 -> 4.1 k2-4", "2.1 -> 4 k2-4"}},
  };
  for (const auto& g : graphs) {
    SCOPED_TRACE(g.file);
    EXPECT_EQ(controlEdges(g.file), g.edges) << readFile(base / "VORz.tmp" / g.file);
  }
}

}  // namespace
