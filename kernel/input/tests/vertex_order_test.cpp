#include "kernel/input/vertex_order.h"

#include "kernel/frame/halt.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using testing::DrawingTest;

using VertexOrder = DrawingTest;

std::vector<int> order(int reached) {
  std::vector<int> r;
  for (int m = 1; m <= reached; ++m) r.push_back(MyINDEX(m));
  return r;
}

TEST_F(VertexOrder, WalkFromTheRootEdge) {
  struct Case {
    const char* name;
    std::vector<int> start, end;
    int reached;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"chain", {5, 6}, {6, 7}, 2, {1, 2}},
      {"star: edges of a vertex first, then the vertex pushed last", {5, 5, 7}, {6, 7, 8}, 3, {1, 2, 3}},
      {"two trees: only the first", {5, 9}, {6, 10}, 1, {1}},
      {"two edges into one vertex", {5, 7}, {6, 6}, 1, {1}},
      {"pure cycle: no root", {1, 2}, {2, 1}, 0, {}},
      {"file order 12-13, 10-11, 10-12", {12, 10, 10}, {13, 11, 12}, 3, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    MyINDEX.fill(0);
    int reached = -1;
    FFVERT(c.start, c.end, static_cast<int>(c.start.size()), reached);
    EXPECT_EQ(reached, c.reached) << c.name;
    EXPECT_EQ(order(reached), c.order) << c.name;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(VertexOrder, WalkThatRunsAwayIsStoppedAtTheStack) {
  // a cycle behind the root is walked again and again until the order list is full
  const std::vector<int> start{1, 2, 3}, end{2, 3, 2};
  int reached = 0;
  FFVERT(start, end, 3, reached);
  ASSERT_EQ(messagesWith("E999").size(), 1u);
  EXPECT_LE(reached, kWalkOrderCapacity);
}

TEST_F(VertexOrder, EdgesIntoOneVertexAreTurnedRound) {
  std::vector<int> flags;
  RILEFT(std::vector<int>{5, 7}, std::vector<int>{6, 6}, flags, 2);
  EXPECT_EQ(flags, (std::vector<int>{1, -1}));
  RILEFT(std::vector<int>{5, 6}, std::vector<int>{6, 7}, flags, 2);
  EXPECT_EQ(flags, (std::vector<int>{1, 1}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(VertexOrder, OrientationThatNeverSettlesStopsTheRun) {
  // three copies of one edge turn each other over for ever
  std::vector<int> flags;
  EXPECT_THROW(RILEFT(std::vector<int>{1, 1, 1}, std::vector<int>{2, 2, 2}, flags, 3), frame::KernelStop);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "E168");
  EXPECT_EQ(messages[0].ints, (std::vector<int>{rileftRoundLimit(3), 3}));
}

}  // namespace
}  // namespace vz::kernel::input

namespace vz::kernel::input {
namespace {

// Technological columns of a test, index 0..19.
struct TechColumns {
  int NTTR = 0;
  std::vector<int> NOP = std::vector<int>(20), TH = std::vector<int>(20), TK = std::vector<int>(20),
                   KT = std::vector<int>(20), TTR = std::vector<int>(20), TH1 = std::vector<int>(20),
                   TK1 = std::vector<int>(20), NRBIEN = std::vector<int>(20);
  std::vector<float> Z = std::vector<float>(20), ZMAX = std::vector<float>(20), NOMT = std::vector<float>(20),
                     BOZ = std::vector<float>(20), HOZ = std::vector<float>(20), KPR = std::vector<float>(20);
  TechDimsView view() {
    TechDimsView v;
    v.NTTR = &NTTR;
    v.NOP = NOP, v.TH = TH, v.TK = TK, v.KT = KT, v.TTR = TTR, v.TH1 = TH1, v.TK1 = TK1, v.NRBIEN = NRBIEN;
    v.Z = Z, v.ZMAX = ZMAX, v.NOMT = NOMT, v.BOZ = BOZ, v.HOZ = HOZ, v.KPR = KPR;
    v.startColumn = 2;
    v.endColumn = 5;
    return v;
  }
  void add(int nop, int th, int tk, int row) {
    ++NTTR;
    NOP[NTTR] = nop, TH[NTTR] = th, TK[NTTR] = tk, TTR[NTTR] = row, BOZ[NTTR] = 0.1f;
    Z[NTTR] = static_cast<float>(row);
  }
};

using BlankOrder = testing::DrawingTest;

TEST_F(BlankOrder, MarkedDimensionsAreDropped) {
  TechColumns c;
  c.add(5, 3, 10, 1), c.add(5, -1, 11, 2), c.add(5, -1, 12, 3), c.add(10, 4, 13, 4);
  auto v = c.view();
  int count = 3;
  DropMarkedTechDims(v, count);
  EXPECT_EQ(c.NTTR, 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ((std::vector<int>{c.TH[1], c.TH[2]}), (std::vector<int>{3, 4}));
  EXPECT_EQ(c.TTR[2], 4);
}

TEST_F(BlankOrder, BlankIsOrientedFromItsRootAndWalked) {
  TechColumns c;
  // the blank of operation 5: 2-1 drawn the wrong way round, 1-3; then operation 10
  c.add(5, 1, 3, 1), c.add(5, 2, 3, 2), c.add(10, 3, 4, 3);
  auto v = c.view();
  TableDirection = 1;
  SORTTH(v);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ((std::vector<int>{c.TH[1], c.TK[1], c.TH[2], c.TK[2]}), (std::vector<int>{1, 3, 3, 2}));
  EXPECT_EQ(c.TK[0], 1);
  EXPECT_EQ(c.TH[3], 3);  // later operations stay where they are

  TechColumns one;
  one.add(5, 7, 8, 1);
  auto w = one.view();
  SORTTH(w);
  EXPECT_EQ(one.TK[0], 7);
}

TEST_F(BlankOrder, RunoutBaseOfTheBlankIsOneOfItsOwnSurfaces) {
  // Runout mode: TH holds the base of each runout of the blank, NRBIEN the
  // start surface of its line. A base that starts a line of the blank
  // without being an end surface of one (the blank's root face 1) is one of
  // the blank's surfaces; a surface the blank does not have is not.
  frame::Opt.PRINBIEN = 1;
  TableDirection = 99;
  struct Case {
    const char* name;
    int secondBase;
    std::vector<int> t148;
  };
  const Case cases[] = {{"base is the start surface of a line", 1, {}},
                        {"base is an end surface of a line", 5, {}},
                        {"base is no surface of the blank", 9, {9, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    messages.clear();
    TechColumns c;
    c.add(0, 1, 5, 1), c.add(0, k.secondBase, 2, 2), c.add(5, 5, 1, 3);
    c.NRBIEN[1] = 1, c.NRBIEN[2] = 6;
    auto v = c.view();
    SORTTH(v);
    const auto found = messagesWith("T148");
    if (k.t148.empty()) {
      EXPECT_TRUE(found.empty()) << found[0];
    } else {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].ints, k.t148);
      EXPECT_EQ(found[0].row, 2);
    }
  }
}

TEST_F(BlankOrder, BlankOfTwoTreesIsReported) {
  TechColumns c;
  c.add(5, 1, 2, 1), c.add(5, 6, 7, 2);
  auto v = c.view();
  TableDirection = 3;
  SORTTH(v);
  ASSERT_EQ(messagesWith("T168").size(), 1u);
  EXPECT_EQ(messagesWith("T168")[0].ints, std::vector<int>{3});
}

}  // namespace
}  // namespace vz::kernel::input
