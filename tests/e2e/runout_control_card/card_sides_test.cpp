// The control card's dimensions that give no nominal and no deviations, end
// to end: the workbench prepares fixtures/shaft_card_sides.VORz and runs the
// real kernel, and the report's control-card rows are checked against values
// worked out here by hand.
//
// The part is the stepped shaft of shaft_card.VORz without runouts: faces 1,
// 3, 5 at x 0, 40, 120. Its drawing gives 1 - 5 as 120 +0.2/0 and 1 - 3 as
// 40 0/-0.1, and so does the technology's operation 15, each from the face 1
// made in operation 5: 015.3 1 -> 3 40 0/-0.1, 015.4 1 -> 5 120 +0.2/0. The
// control card of operation 15 asks for four dimensions, each "*" without
// deviations, so the chain gives all of them.
//
// The chain's limits, from its members' middles and half tolerances:
//   015.3: middle 39.95, half 0.05; 015.4: middle 120.1, half 0.1.
//   1 - 5 (015.4):           up 120.1 + 0.1 = 120.2,   down 120.0, tolerance 0.2;
//   1 - 3 (015.3):           up 39.95 + 0.05 = 40.0,   down 39.9,  tolerance 0.1;
//   3 - 5 and 5 - 3 (+015.4 -015.3, from the smaller coordinate to the larger):
//                            up 120.2 - 39.9 = 80.3,   down 120.0 - 40.0 = 80.0, tolerance 0.3.
// The side of the tolerance: the drawing's dimension between the two surfaces
// where there is one (1 - 5 has no lower deviation: plus side; 1 - 3 no upper
// one: minus side); otherwise the end surface, a face here: minus side when
// it lies beyond the start surface (3 - 5), plus side when before it (5 - 3).
// A plus-side item takes the lower limit as its nominal and the whole
// tolerance above it; a minus-side item the upper limit and the tolerance
// below it:
//   15.1K 1 - 5: 120 +0.2 / 0     15.2K 1 - 3: 40 0 / -0.1
//   15.3K 3 - 5: 80.3 0 / -0.3    15.4K 5 - 3: 80 +0.3 / 0

#include "card_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

class CardSides : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base = vz::card_e2e::freshFolder("vz_card_sides_", "shaft_card_sides.VORz");
    status = vz::card_e2e::prepareAndRun(base);
    const fs::path utf8 = base / "report.utf8";
    if (shell("iconv -f CP866 -t UTF-8 " + quoted((base / "$VORTENA.REZ").string()) + " > " + quoted(utf8.string())) ==
        0)
      report = readFile(utf8);
  }
  static void TearDownTestSuite() {
    if (!::testing::Test::HasFailure()) fs::remove_all(base);
  }

  static inline fs::path base;
  static inline int status = -1;
  static inline std::string report;
};

TEST_F(CardSides, EachItemTakesTheLimitOfItsSideAsItsNominal) {
  ASSERT_EQ(status, 0) << readFile(base / "wb.out");
  struct Row {
    double nominal, upper, lower;
  };
  const std::map<std::string, Row> want = {
      {"15.1 1-5", {120.0, 0.2, 0.0}},
      {"15.2 1-3", {40.0, 0.0, -0.1}},
      {"15.3 3-5", {80.3, 0.0, -0.3}},
      {"15.4 5-3", {80.0, 0.3, 0.0}},
  };
  // A card row: its step with K, the two surfaces, the nominal and the
  // deviations (a deviation of 0 may be left out).
  const std::regex row(R"(^\s+(15\.\d)K\s+(\d+)\s+(\d+)\s+([0-9.]+)((?:\s+[-+]?[0-9.]+){0,2})\s*$)");
  std::map<std::string, Row> got;
  std::istringstream in(report);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    std::smatch g;
    if (!std::regex_match(l, g, row)) continue;
    Row r{std::stod(g[4]), 0.0, 0.0};
    std::istringstream devs(g[5].str());
    for (double d; devs >> d;) (d > 0 ? r.upper : r.lower) = d;
    got[g[1].str() + " " + g[2].str() + "-" + g[3].str()] = r;
  }
  ASSERT_EQ(got.size(), want.size()) << report;
  for (const auto& [item, w] : want) {
    SCOPED_TRACE(item);
    ASSERT_TRUE(got.count(item)) << report;
    EXPECT_NEAR(got[item].nominal, w.nominal, 5e-4);
    EXPECT_NEAR(got[item].upper, w.upper, 5e-4);
    EXPECT_NEAR(got[item].lower, w.lower, 5e-4);
  }
}

}  // namespace
