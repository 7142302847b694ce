// The runout calculation and the control card of a turned part, end to end:
// the workbench prepares fixtures/shaft_card.VORz, the real kernel runs the
// runout pass and the machining directions, and the report's runout table,
// chain equations, runout tolerances, runout shares of the allowances,
// control-card warnings and control-card rows are checked against values
// worked out here by hand or computed in double from the method's formulas.
//
// The part: a stepped shaft, axis 6, faces 1, 3, 5, diameters 2 (D30h7,
// x 0..40) and 4 (D20h9, x 40..120); the drawing's runouts 2 - 4 0.05
// (radial) and 2 - 5 0.04 (face). Options: blank runout class K (0.2 mm),
// blank base 2, chuck class 3 (letter Н, 0.08 mm), part runout class L
// (0.5 mm) for the runouts the drawing leaves open, POGR 0.5 %.
// The technology (operation: base -> machined surface):
//   b1   0  2 -> 5 (the blank)   b5  10  1 -> 4   b9   15  1 -> 3
//   b2   5  5 -> 1               b6  10  1 -> 3   b10  15  1 -> 5
//   b3   5  1 -> 5               b7  15  1 -> 2   b11  20  1 -> 2
//   b4  10  1 -> 2               b8  15  1 -> 4
// and the control card of operation 15: line 1 the dimension 2 - 4 (5.15,
// radius difference) with the runout 2 - 4 0.05; line 2 the dimension
// 1 - 5 (120) with the runout 2 - 5 0.04.

#include "card_run.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

/// The kernel's report converted from code page 866.
std::string utf8Of(const fs::path& p) {
  const fs::path out = p.string() + ".utf8";
  if (shell("iconv -f CP866 -t UTF-8 " + quoted(p.string()) + " > " + quoted(out.string())) != 0) return {};
  return readFile(out);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    v.push_back(l);
  }
  return v;
}

/// The option lines put at the head of section [OPTIONS], in place of their own.
void putOptions(const fs::path& file, const std::vector<std::string>& options) {
  std::vector<std::string> kept;
  for (const std::string& l : linesOf(readFile(file))) {
    bool replaced = false;
    for (const std::string& o : options)
      if (l.rfind(o.substr(0, o.find('=') + 1), 0) == 0) replaced = true;
    if (!replaced) kept.push_back(l);
  }
  std::ofstream out(file, std::ios::binary);
  for (const std::string& l : kept) {
    out << l << "\r\n";
    if (l == "[OPTIONS]")
      for (const std::string& o : options) out << o << "\r\n";
  }
}

/// The members of a text like "+b8  +b11" or "b2+b3".
std::set<int> members(const std::string& text) {
  std::set<int> m;
  const std::regex b(R"(b(\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), b); it != std::sregex_iterator(); ++it)
    m.insert(std::stoi((*it)[1]));
  return m;
}

// The probabilistic sum of an allowance chain in the runout pass (every
// chain summed probabilistically there): S0 = sum d, S1 = sum (0.38 d)^2,
// S2 = sum d^2, lambda = 1/3 + 0.183 / S0 (3 sqrt S1 - sqrt S2) (0.38 for
// one member), T = sqrt S1 / lambda; a T above S0 takes its largest member
// linearly and stays within S0.
double probabilistic(const std::vector<double>& d) {
  double S0 = 0, S1 = 0, S2 = 0, dmax = 0;
  for (double x : d) {
    S0 += x;
    S1 += 0.38 * x * 0.38 * x;
    S2 += x * x;
    dmax = std::max(dmax, x);
  }
  const double lambda = d.size() == 1 ? 0.38 : 1.0 / 3.0 + 0.183 / S0 * (3 * std::sqrt(S1) - std::sqrt(S2));
  double T = std::sqrt(S1) / lambda;
  if (T > S0) T = std::min(std::sqrt(S1 - 0.38 * dmax * 0.38 * dmax) / lambda + dmax, S0);
  return T;
}

// The runout tolerances of the technological dimensions, worked by hand.
// b1: the blank's class K, 0.2. b2..b6: no runout of their own, the chuck's
// 0.08; these lie in no design runout chain, so nothing widens or narrows
// them. b7..b11 are free members of the design runout chains
//   B(2-4) = b8 + b11 <= 0.05,  B(2-5) = b10 + b11 <= 0.04,
//   B(2-1) = b11 <= 0.5,        B(2-3) = b9 + b11 <= 0.5,
// each starting at 0.08, assigned one at a time from the runout series
// (..., 0.02, 0.025, 0.03, ...), the widening at most 1 (the runout pass):
//   round 1: factors x = lambda Z / sqrt(sum (0.38 d)^2), lambda(two equal
//     members) = 0.351447: B(2-4) 0.01757 / 0.04299 = 0.4087, B(2-5)
//     0.01406 / 0.04299 = 0.3270 (critical), B(2-3) 4.087, B(2-1) 6.25.
//     The smallest factor over its chains: b10 0.3270 (first of b10, b11);
//     TR = 0.08 x 0.3270 = 0.02616, neighbours 0.025 / 0.03, 0.03 lies
//     beyond 0.5 % above TR: b10 = 0.025; b7, b8, b9 (operation 15, base 1,
//     still open) take it too.
//   round 2: B(2-5) with b10 held: sqrt((1.9762e-4 - 9.025e-5) /
//     (1.01441e-3 - 9.025e-5)) = 0.3409 (critical), B(2-4) 0.5517: b11,
//     TR = 0.08 x 0.3409 = 0.02727 -> 0.025.
//   rounds 3, 4: b8 (B(2-4), factor 1.556) and b9 (B(2-3)), limited to a
//     factor 1: TR = 0.025, the series value itself.
// Check: B(2-4) = B(2-5) = probabilistic(0.025, 0.025) = 0.0382 <= 0.04.
const std::map<int, double> kRunoutTolerance = {{1, 0.2},   {2, 0.08},  {3, 0.08},  {4, 0.08},   {5, 0.08},  {6, 0.08},
                                                {7, 0.025}, {8, 0.025}, {9, 0.025}, {10, 0.025}, {11, 0.025}};

class RunoutControlCard : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base = vz::card_e2e::freshFolder("vz_runout_card_", "shaft_card.VORz");
    const std::string env = vz::card_e2e::folderEnv(base);
    prepareStatus = vz::card_e2e::prepareAndRun(base);
    const fs::path work = base / "VORz.tmp";
    putOptions(work / "VORTENA.OPT", {"PRINBIEN=1", "PRINEQV=1", "PRINDAN=1", "EXPORTTABLES=1"});
    kernelStatus =
        shell("cd " + quoted(base.string()) + " && " + env + quoted(std::string(VZ_BIN_DIR) + "/kernodLIN.exe") + " " +
              quoted(work.string()) + " REZ.TXT >" + quoted((base / "kernel.out").string()) + " 2>&1 </dev/null");
    report = utf8Of(work / "REZ.TXT");
    lines = linesOf(report);
  }
  static void TearDownTestSuite() {
    if (!::testing::Test::HasFailure()) fs::remove_all(base);
  }

  /// The lines of the report from the first one containing `from` (excluded)
  /// to the first one after it containing `to` (excluded).
  static std::vector<std::string> section(const std::string& from, const std::string& to) {
    std::vector<std::string> s;
    bool on = false;
    for (const std::string& l : lines) {
      if (!on) {
        on = l.find(from) != std::string::npos;
        continue;
      }
      if (l.find(to) != std::string::npos) break;
      s.push_back(l);
    }
    return s;
  }
  static std::vector<std::string> linesWith(const std::string& text) {
    std::vector<std::string> v;
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) v.push_back(l);
    return v;
  }

  static inline fs::path base;
  static inline int prepareStatus = -1, kernelStatus = -1;
  static inline std::string report;
  static inline std::vector<std::string> lines;
};

TEST_F(RunoutControlCard, BothRunsEndWellAndTheRunoutPassRunsToItsEnd) {
  EXPECT_EQ(prepareStatus, 0) << readFile(base / "wb.out");
  EXPECT_EQ(kernelStatus, 0) << readFile(base / "kernel.out");
  EXPECT_NE(report.find("Предварительный расчет биений закончен"), std::string::npos) << report;
  EXPECT_EQ(report.find("ESRV"), std::string::npos);
  EXPECT_EQ(report.find("T049"), std::string::npos);
}

// The drawing's runouts and the ones added for the surfaces without any:
// the part's class L gives 0.5 for the faces 1 and 3 from the root base 2.
TEST_F(RunoutControlCard, RunoutPairsOfThePart) {
  const std::vector<std::string> given = section("Таблица биений:", "Биения, добавленные");
  const std::vector<std::string> added = section("Биения, добавленные", "Биения технологических размеров:");
  const std::regex row(R"(^\s+(\d+)\s+(\d+)\s+([0-9.]+)\s*$)");
  auto pairs = [&](const std::vector<std::string>& ls) {
    std::map<std::pair<int, int>, double> m;
    std::smatch g;
    for (const std::string& l : ls)
      if (std::regex_match(l, g, row)) m[{std::stoi(g[1]), std::stoi(g[2])}] = std::stod(g[3]);
    return m;
  };
  const std::map<std::pair<int, int>, double> wantGiven = {{{2, 4}, 0.05}, {{2, 5}, 0.04}};
  const std::map<std::pair<int, int>, double> wantAdded = {{{2, 1}, 0.5}, {{2, 3}, 0.5}};
  EXPECT_EQ(pairs(given), wantGiven) << report;
  EXPECT_EQ(pairs(added), wantAdded) << report;
}

// Where each dimension's runout comes from: the blank's class (з), the
// chuck's class (#) for the first dimension of an operation from a base, the
// previous dimension's (^) for the next one of the same operation and base.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(RunoutControlCard, RunoutsOfTheTechnologicalDimensions) {
  const std::vector<std::string> table = section("Биения технологических размеров:", "Биение заготовки:");
  const std::regex row(R"(^\s+(\d+)\s+(\d+)\s+(\d+)\s+\+([0-9.]+)\s+(\S+)\s+b(\d+)\s*$)");
  struct Row {
    int op, th, tk;
    double value;
    std::string mark;
  };
  const std::map<int, Row> want = {
      {1, {0, 2, 5, 0.2, "з"}},   {2, {5, 5, 1, 0.08, "#"}},   {3, {5, 1, 5, 0.08, "#"}},   {4, {10, 1, 2, 0.08, "#"}},
      {5, {10, 1, 4, 0.08, "^"}}, {6, {10, 1, 3, 0.08, "^"}},  {7, {15, 1, 2, 0.08, "#"}},  {8, {15, 1, 4, 0.08, "^"}},
      {9, {15, 1, 3, 0.08, "^"}}, {10, {15, 1, 5, 0.08, "^"}}, {11, {20, 1, 2, 0.08, "#"}},
  };
  std::map<int, Row> got;
  std::smatch g;
  for (const std::string& l : table)
    if (std::regex_match(l, g, row))
      got[std::stoi(g[6])] = {std::stoi(g[1]), std::stoi(g[2]), std::stoi(g[3]), std::stod(g[4]), g[5].str()};
  ASSERT_EQ(got.size(), want.size()) << report;
  for (const auto& [b, w] : want) {
    SCOPED_TRACE("b" + std::to_string(b));
    const Row& r = got[b];
    EXPECT_EQ(r.op, w.op);
    EXPECT_EQ(r.th, w.th);
    EXPECT_EQ(r.tk, w.tk);
    EXPECT_NEAR(r.value, w.value, 1e-9);
    EXPECT_EQ(r.mark, w.mark);
  }
  EXPECT_NE(report.find("Биение заготовки: Класс K=0.2   # - по классу патрона Н"), std::string::npos);
}
#pragma GCC diagnostic pop

// The chains of the runout pass, traced by hand through the states of the
// surfaces: the final 2 is made by b11 from the face 1 of operation 5 (b2),
// which is also the base of b7..b10 and of b4..b6; the blank's 2 carries 5
// (b1). The runouts of the part join the final states; each allowance joins
// the surface's state before and after its operation.
TEST_F(RunoutControlCard, ChainEquationsOfTheRunoutPass) {
  const std::map<std::string, std::set<int>> want = {
      {"B(2-4)", {8, 11}},   {"B(2-5)", {10, 11}},    {"B(2-1)", {11}},      {"B(2-3)", {9, 11}},
      {"wZ(2/20)", {7, 11}}, {"wZ(4/15)", {5, 8}},    {"wZ(5/15)", {3, 10}}, {"wZ(3/15)", {6, 9}},
      {"wZ(2/15)", {4, 7}},  {"wZ(2/10)", {1, 2, 4}}, {"wZ(5/5)", {2, 3}},
  };
  const std::vector<std::string> eq = section("[Удаленные из уравнений]", "Допуски замыкающих звеньев");
  const std::regex row(R"(^\s+(B|wZ)\(\s*(\d+)\s*([-/])\s*(\d+)\)=(.*)$)");
  std::map<std::string, std::set<int>> got;
  std::smatch g;
  for (const std::string& l : eq)
    if (std::regex_match(l, g, row)) got[g[1].str() + "(" + g[2].str() + g[3].str() + g[4].str() + ")"] = members(g[5]);
  EXPECT_EQ(got, want) << report;
}

// The runout tolerances the assignment gives (hand-worked above) and the
// runout share of each allowance: the probabilistic sum of its chain's
// member tolerances, printed to two decimals with the chain's members.
TEST_F(RunoutControlCard, RunoutTolerancesAndTheAllowancesShares) {
  const std::vector<std::string> table =
      section("Допуски биений технологических размеров:", "Предварительный расчет биений закончен");
  const std::regex row(R"(^\s+(\d+)\s+(\d+)\s+(\d+)\s+b(\d+)\s+([0-9.]+)(?:\s+\+([0-9.]+):<([^>]*)>)?\s*$)");
  // The allowance chain of each row's machined surface (see the equations).
  const std::map<int, std::vector<int>> shareChain = {{3, {2, 3}}, {4, {1, 2, 4}}, {7, {4, 7}},  {8, {5, 8}},
                                                      {9, {6, 9}}, {10, {3, 10}},  {11, {7, 11}}};
  std::map<int, double> tol;
  std::smatch g;
  for (const std::string& l : table) {
    if (!std::regex_match(l, g, row)) continue;
    const int b = std::stoi(g[4]);
    tol[b] = std::stod(g[5]);
    SCOPED_TRACE(l);
    const auto chain = shareChain.find(b);
    if (chain == shareChain.end()) {
      EXPECT_FALSE(g[6].matched) << "no allowance chain, no share";
      continue;
    }
    ASSERT_TRUE(g[6].matched);
    std::vector<double> d;
    for (int m : chain->second) d.push_back(kRunoutTolerance.at(m));
    EXPECT_NEAR(std::stod(g[6]), probabilistic(d), 0.0051);
    EXPECT_EQ(members(g[7]), std::set<int>(chain->second.begin(), chain->second.end()));
  }
  ASSERT_EQ(tol.size(), kRunoutTolerance.size()) << report;
  for (const auto& [b, t] : kRunoutTolerance) EXPECT_NEAR(tol[b], t, 5e-4) << "b" << b;
  // The worked shares themselves, as a check of the formula above:
  // b2+b3 = 0.1223, b1+b2+b4 = 0.2497, b4+b7 = 0.0899, b7+b11 = 0.0382.
  EXPECT_NEAR(probabilistic({0.08, 0.08}), 0.1223, 1e-4);
  EXPECT_NEAR(probabilistic({0.2, 0.08, 0.08}), 0.2497, 1e-4);
  EXPECT_NEAR(probabilistic({0.025, 0.025}), 0.0382, 1e-4);
}

// The runout table file has one line per dimension with the same tolerance.
TEST_F(RunoutControlCard, RunoutTableFile) {
  const std::vector<std::string> rtb = linesOf(readFile(base / "VORz.tmp" / "VORTENA.RTB"));
  int n = 0;
  const std::regex row(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s+b(\d+)\s+([0-9.]+).*$)");
  std::smatch g;
  for (const std::string& l : rtb) {
    if (l.empty()) continue;
    ASSERT_TRUE(std::regex_match(l, g, row)) << l;
    ++n;
    EXPECT_NEAR(std::stod(g[5]), kRunoutTolerance.at(std::stoi(g[4])), 5e-4) << l;
  }
  EXPECT_EQ(n, 11);
}

// The control card's runouts in the runout pass. Runout 2 - 5 of operation
// 15: its chain joins the state of 5 made by b10 and the state of 2 made by
// b7, both from face 1 (b10 + b7); as a runout the members add up:
// 0.025 + 0.025 = 0.05 > the card's 0.04: W603 with both values. Runout
// 2 - 4: its chain b8 + b7 holds two dimensions of one operation from one
// base onto surfaces of one direction, which leave the chain: no chain of
// two members, no W600, no W603.
TEST_F(RunoutControlCard, ControlCardRunouts) {
  const std::vector<std::string> w600 = linesWith("W600 Контрольный размер");
  const std::vector<std::string> runoutPass =
      section("Предварительный расчет биений", "Предварительный расчет биений закончен");
  std::vector<std::string> passW600;
  for (const std::string& l : runoutPass)
    if (l.find("W600") != std::string::npos) passW600.push_back(l);
  ASSERT_EQ(passW600.size(), 1u) << report;
  const std::regex chain(R"(W600 Контрольный размер\s+2 -\s+5 \(оп.\s+15\) по цепи: B\(\s*2 -\s*5\)=(.*)$)");
  std::smatch g;
  ASSERT_TRUE(std::regex_search(passW600[0], g, chain)) << passW600[0];
  EXPECT_EQ(members(g[1]), (std::set<int>{7, 10}));

  const std::vector<std::string> w603 = linesWith("W603");
  ASSERT_EQ(w603.size(), 1u) << report;
  const std::regex values(
      R"(W603 Контрольное биение\s+2 -\s+5 \(оп.\s+15\): заданное\s+([0-9.]+) меньше расчетного\s+([0-9.]+)\.)");
  ASSERT_TRUE(std::regex_search(w603[0], g, values)) << w603[0];
  EXPECT_NEAR(std::stod(g[1]), 0.04, 1e-4);
  EXPECT_NEAR(std::stod(g[2]), 0.05, 1e-4);
}

// The control card's dimensions in the direction of the diameters and faces.
// 15.1K, 2 - 4 (radius difference 5.15 = (30.3 - 20) / 2): its chain in the
// direction joins the two diameters of operation 15 turned from the axis,
// D30.3 -0.052 and D20 -0.052, radii 0.026 each, summed 0.052, placed
// symmetrically: +-0.026; both surfaces carry runouts, and the runout chain
// between their states before the card's row, b8 + b7, spreads
// sqrt(0.025^2 + 0.025^2) = 0.035355, half of it on each side:
// +-(0.026 + 0.017678) = +-0.043678.
// 15.2K, 1 - 5: the length 120 0/-0.2 of operation 15 alone, faces without
// radial runouts: 120, 0 / -0.2.
TEST_F(RunoutControlCard, ControlCardDimensions) {
  const std::regex row(R"(^\s+(15\.[12])K\s+(\d+)\s+(\d+)\s+([0-9.]+)(?:\s+([-+][0-9.]+))?\s+([-+][0-9.]+)\s*$)");
  std::map<std::string, std::array<double, 3>> got;
  std::smatch g;
  for (const std::string& l : lines)
    if (std::regex_match(l, g, row))
      got[g[1].str() + " " + g[2].str() + "-" + g[3].str()] = {std::stod(g[4]), g[5].matched ? std::stod(g[5]) : 0.0,
                                                               std::stod(g[6])};
  ASSERT_EQ(got.size(), 2u) << report;
  const double w = 0.026 + std::sqrt(0.025 * 0.025 + 0.025 * 0.025) / 2;
  ASSERT_TRUE(got.count("15.1 2-4")) << report;
  EXPECT_NEAR(got["15.1 2-4"][0], 5.15, 5e-4);
  EXPECT_NEAR(got["15.1 2-4"][1], w, 5e-4);
  EXPECT_NEAR(got["15.1 2-4"][2], -w, 5e-4);
  ASSERT_TRUE(got.count("15.2 1-5")) << report;
  EXPECT_NEAR(got["15.2 1-5"][0], 120.0, 5e-4);
  EXPECT_NEAR(got["15.2 1-5"][1], 0.0, 5e-4);
  EXPECT_NEAR(got["15.2 1-5"][2], -0.2, 5e-4);
  // Its W600 in the direction names the runout chain after the dimension chain.
  bool named = false;
  for (const std::string& l : linesWith("W600"))
    if (std::regex_search(l, std::regex(R"(Контрольный размер\s+2 -\s+4 .*\+ \{b\d+ \+b\d+\})"))) {
      const std::string braces = l.substr(l.find('{'));
      EXPECT_EQ(members(braces), (std::set<int>{7, 8})) << l;
      named = true;
    }
  EXPECT_TRUE(named) << report;
}

// The runout base and value of every technology row in the result records
// of the contour output: each row takes the base surface and the runout
// tolerance of its dimension of the runout pass (rows 1..10 are b1..b10,
// row 13 is b11); the two control-card rows 11 and 12 have no dimension
// there and carry the mark of a row without a runout.
TEST_F(RunoutControlCard, RunoutOfEachTechnologyRowInTheResultRecords) {
  const std::map<int, std::pair<int, double>> want = {
      {1, {2, 0.2}},       {2, {5, 0.08}},      {3, {1, 0.08}},   {4, {1, 0.08}},  {5, {1, 0.08}},
      {6, {1, 0.08}},      {7, {1, 0.025}},     {8, {1, 0.025}},  {9, {1, 0.025}}, {10, {1, 0.025}},
      {11, {-11111, 0.0}}, {12, {-11111, 0.0}}, {13, {1, 0.025}},
  };
  const std::regex record(
      R"re(\("BIENBASE" \.\s+(-?\d+) \)\("BIENVALUE" \. (-?[0-9.]+)\).*\("IDTTRRAW" \.\s+(-?\d+) \).*PRINTREZ)re");
  std::map<int, std::pair<int, double>> got;
  std::smatch g;
  for (const std::string& l : linesOf(readFile(base / "VORz.tmp" / "VORTENA.DIM")))
    if (std::regex_search(l, g, record)) got[std::stoi(g[3])] = {std::stoi(g[1]), std::stod(g[2])};
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [row, w] : want) {
    EXPECT_EQ(got[row].first, w.first) << "row " << row;
    EXPECT_NEAR(got[row].second, w.second, 5e-4) << "row " << row;
  }
}

}  // namespace
