#include "kernel/input/drawing_set_checks.h"

#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using testing::DrawingTest;

using DrawingSetTests = DrawingTest;

TEST_F(DrawingSetTests, SelfLoopIsACycleOfThatEdgeAlone) {
  const std::vector<int> a{1, 3, 2}, b{2, 3, 4}, rows{11, 12, 13};
  std::vector<int> mark;
  int result = 0;
  FindCycleFromEdge(a, b, 3, mark, 2, result);
  EXPECT_EQ(result, kCycleFound);
  EXPECT_EQ(mark, (std::vector<int>{0, 888, 0}));
  TestDoubleDims(1, a, b, 3, rows, 2, kListDrawing);
  ASSERT_EQ(messagesWith("K066").size(), 1u);
  EXPECT_EQ(messagesWith("K066")[0].addList, (std::vector<std::string>{"          3   -      3"}));
  EXPECT_EQ(frame::AddListForERROUT[1].compare(0, 3, "@@@"), 0);
}

TEST_F(DrawingSetTests, CycleIsReportedFromEachOfItsEdges) {
  const std::vector<int> a{1, 2, 3}, b{2, 3, 2}, rows{1, 2, 3};
  std::vector<int> mark;
  int result = 0;
  FindCycleFromEdge(a, b, 3, mark, 1, result);
  EXPECT_EQ(result, 0);  // the walk from 1 enters the cycle but never comes back to 1
  FindCycleFromEdge(a, b, 3, mark, 2, result);
  EXPECT_EQ(result, kCycleFound);
  EXPECT_EQ(mark, (std::vector<int>{0, 1, 2}));
  TestDoubleDims(1, a, b, 3, rows, 2, kListDrawing);
  const auto cycles = messagesWith("K066");
  ASSERT_EQ(cycles.size(), 2u);
  EXPECT_EQ(cycles[0].addList, (std::vector<std::string>{"          2   -      3", "          3   -      2"}));
  // the end surface 2 is reached twice
  ASSERT_EQ(messagesWith("K051").size(), 1u);
  EXPECT_EQ(messagesWith("K051")[0].row, 3);
  EXPECT_EQ(messagesWith("K051")[0].col, 2);
}

// The walk from edge 1 takes 2-3 (the last edge of the list), tries the dead
// end 3-9 first, steps back to 2-3 and closes the cycle with 3-1.
TEST_F(DrawingSetTests, TheWalkStepsBackToTheLastEdgeOfTheList) {
  const std::vector<int> a{1, 3, 3, 2}, b{2, 9, 1, 3}, rows{1, 2, 3, 4};
  std::vector<int> mark;
  int result = 0;
  FindCycleFromEdge(a, b, 4, mark, 1, result);
  EXPECT_EQ(result, kCycleFound);
  EXPECT_EQ(mark, (std::vector<int>{1, -777, 3, 2}));
  // Reported from each of its three edges; the dead end is in none.
  TestDoubleDims(1, a, b, 4, rows, 2, kListDrawing);
  const auto cycles = messagesWith("K066");
  ASSERT_EQ(cycles.size(), 3u);
  for (const auto& c : cycles)
    EXPECT_EQ(c.addList,
              (std::vector<std::string>{"          1   -      2", "          3   -      1", "          2   -      3"}));
}

TEST_F(DrawingSetTests, RepeatedEndSurfaceOncePerPair) {
  const std::vector<int> a{1, 2, 3}, b{5, 5, 5}, rows{21, 22, 23};
  TestDoubleDims(4, a, b, 3, rows, 2, kListTechnology);
  const auto r = messagesWith("T051");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ((std::vector<int>{r[0].row, r[1].row, r[2].row}), (std::vector<int>{22, 23, 23}));
  EXPECT_EQ(r[0].ints, std::vector<int>{5});
}

TEST_F(DrawingSetTests, EmptyListAndRoots) {
  TestDoubleDims(99, {}, {}, 0, {}, 3, kListTechnologyRunout);
  EXPECT_TRUE(messages.empty());
  // a list whose every start is reached has no root
  const std::vector<int> a{1, 2}, b{2, 1}, rows{1, 2};
  TestDoubleDims(3, a, b, 2, rows, 2, kListDrawing);
  ASSERT_EQ(messagesWith("K067").size(), 1u);
  EXPECT_EQ(messagesWith("K067")[0].ints, std::vector<int>{3});
  // The two edges are a cycle too; its lines go with the cycle messages, the
  // missing root is reported with an empty add list.
  ASSERT_EQ(messagesWith("K066").size(), 2u);
  EXPECT_EQ(messagesWith("K066")[1].addList,
            (std::vector<std::string>{"          1   -      2", "          2   -      1"}));
  EXPECT_EQ(messagesWith("K067")[0].addList, std::vector<std::string>{""});
  // two trees have two roots: that is the walk's connectivity fault, not this test's
  messages.clear();
  TestDoubleDims(3, std::vector<int>{1, 5}, std::vector<int>{2, 6}, 2, rows, 2, kListDrawing);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DrawingSetTests, AxisSurfacesOfTheRunoutPass) {
  LK(1) = 4;
  VL(1) = 0;
  LK(2) = 7;
  VL(2) = -1;
  IL = 2;
  ErroutForSurf("K048", 4, 4, 9, 0, 3, 2);
  ErroutForSurf("T141", 4, 4, 9, 15, 3, 4);
  ErroutForSurf("K048", 7, 7, 9, 0, 3, 2);
  ErroutForSurf("W048", 4, 4, 9, 0, 3, 2);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].ints, (std::vector<int>{4, 9}));
  EXPECT_EQ(messages[1].ints, (std::vector<int>{4, 9, 15}));
}

}  // namespace
}  // namespace vz::kernel::input
