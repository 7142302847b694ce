#include "kernel/input/vertex_order.h"

#include <gtest/gtest.h>

#include "kernel/frame/halt.h"
#include "kernel/input/tests/drawing_fixture.h"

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
