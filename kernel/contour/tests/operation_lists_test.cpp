/*
 * Checks how named technological items become the sequence of operations, and how that sequence
 * and the dimension rows lead to surface lists. Saving an item enters its operation in the
 * sequence; `AddOperationSeq` then collects pairs of operation and surfaces and sorts the sequence
 * by absolute value. `MakeOperSeq` picks the contour surfaces that exist at an operation, and
 * `CompleteOperSeq` appends named surfaces the list lacks. The lists are global and counted from
 * 1, and the pairs grow from call to call.
 */
#include "kernel/contour/operation_lists.h"

#include "kernel/contour/saved_dims.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/input/technology_tables.h"

#include <vector>

namespace vz::kernel::contour::testing {
namespace {

std::vector<std::int16_t> sequence() {
  std::vector<std::int16_t> r;
  for (int i = 1; i <= operationSeqSize; ++i) r.push_back(operationSeq(i));
  return r;
}

// Control operations are negative, so -3 sorts between 0 and 5. Entries with the same absolute
// value, such as 3 and -3, must not change places.
TEST(OperationSort, ByAbsoluteValueKeepingEqualOnesInOrder) {
  std::vector<std::int16_t> a{5, -3, 0, 10};
  bublesort(a, 4);
  EXPECT_EQ(a, (std::vector<std::int16_t>{0, -3, 5, 10}));
  std::vector<std::int16_t> b{3, -3};
  bublesort(b, 2);
  EXPECT_EQ(b, (std::vector<std::int16_t>{3, -3}));
  std::vector<std::int16_t> c{-3, 3, 1, 9};
  bublesort(c, 3);  // only the counted entries
  EXPECT_EQ(c, (std::vector<std::int16_t>{1, -3, 3, 9}));
}

class OperationLists : public ContourTest {
 protected:
  // Saves one item with surfaces `nr` and `kr`. The operation is given without a sign; `control`
  // makes it enter the sequence as negative, so 3 becomes -3.
  void name(int oper, int nr, int kr, bool control = false) {
    SaveTechnologicalDATA_i(control, static_cast<std::int16_t>(oper), "L", 1, "A", static_cast<std::int16_t>(nr),
                            static_cast<std::int16_t>(kr), 1.0f, "", "", "", "", "", "", "", 0, 0);
  }
  // The three lists are parallel, one entry per dimension row, and must be equally long because
  // the count is taken from `nop` alone.
  void addSeq(std::vector<std::int16_t> nop, std::vector<std::int16_t> th, std::vector<std::int16_t> tk) {
    AddOperationSeq(TechnologyDims{static_cast<int>(nop.size()), nop, th, tk});
  }
};

TEST_F(OperationLists, PairsLeaveOutTheFirstOperationAndTheSequenceIsSorted) {
  name(5, 1, 2);
  name(3, 2, 3, true);
  name(0, 1, 4);
  name(10, 4, 5);
  ASSERT_EQ(sequence(), (std::vector<std::int16_t>{5, -3, 0, 10}));
  // In the first direction the operation first at that moment (5) gives no pair.
  addSeq({5, 0, 10, 10}, {1, 1, 4, 4}, {2, 4, 5, 5});
  EXPECT_EQ(sequence(), (std::vector<std::int16_t>{0, -3, 5, 10}));
  // Of the four rows only that of operation 5 is left out. It was first when the call began; 0
  // comes first only through the sort.
  ASSERT_EQ(nopMachinigListSize, 3);
  EXPECT_EQ(nopMachinigList(1), 0);
  EXPECT_EQ(SurfMachinigList(1), 4);
  EXPECT_EQ(surfMachinigListNR(1), 1);
  EXPECT_EQ(nopMachinigList(3), 10);  // repeats are kept
  EXPECT_EQ(SurfMachinigList(3), 5);
  // Now the blank's operation 0 stands first: its dimensions give no pair.
  addSeq({0, 5}, {1, 1}, {4, 2});
  ASSERT_EQ(nopMachinigListSize, 4);
  EXPECT_EQ(nopMachinigList(4), 5);
  EXPECT_TRUE(messages.empty());
}

TEST_F(OperationLists, PairsFromTheTechnologyReadLast) {
  input::clearTechnologyTables();
  input::TtrDims& t = input::TTR_DIMS;
  t.NTTR = 2;
  t.NOP(1) = 0;
  t.TH(1) = 1;
  t.TK(1) = 2;
  t.NOP(2) = 10;
  t.TH(2) = 1;
  t.TK(2) = 3;
  // Makes 0 the first operation, so row 1 gives no pair. Operation 10 is named by no item and
  // still gives its pair from row 2.
  name(0, 1, 2);
  AddOperationSeq();
  ASSERT_EQ(nopMachinigListSize, 1);
  EXPECT_EQ(nopMachinigList(1), 10);
  EXPECT_EQ(SurfMachinigList(1), 3);
  EXPECT_EQ(surfMachinigListNR(1), 1);
  input::clearTechnologyTables();
}

TEST_F(OperationLists, PairsBeyondTheCapacityAreStopped) {
  // No operation has been named, so no row is left out as the first one's, and the last row is the
  // one that finds no room.
  std::vector<std::int16_t> nop(kMachiningPairCapacity + 1, 10), th(nop.size(), 1), tk(nop.size(), 2);
  addSeq(nop, th, tk);
  EXPECT_EQ(nopMachinigListSize, kMachiningPairCapacity);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "ESYS");
}

TEST_F(OperationLists, OperationListsFromTheContour) {
  definePart({{1, 2, 0.0f, kAxis}, {2, 1, 0.0f, kLeftFace}, {3, 2, 10.0f, kShaft}, {4, 1, 50.0f, kRightFace}});
  name(0, 1, 2);     // 1, 2 exist from the blank on
  name(20, 2, 403);  // 3 only through its coating layer, from 20
  name(30, 2, 4);    // 4 from 30
  name(30, 4, 9);    // 9: in no contour
  surfSeqSize = 5;
  const std::int16_t ids[] = {1, 2, 3, 4, 2};
  for (int i = 1; i <= 5; ++i) {
    surfSeq(i).sID = ids[i - 1];
    surfSeq(i).sAttr = i == 5 ? 2 : 1;  // an extension line is no surface of the part
  }
  // Filled with -1 so that the 0 expected behind the last surface can only come from the call.
  std::vector<std::int16_t> list(kOperSurfListCapacity, -1);
  int count = -1;
  // The operation counts by its absolute value: 7 lies after 0 and before 20, so only surfaces 1
  // and 2 exist yet.
  MakeOperSeq(-7, list, count);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::vector<std::int16_t>(list.begin(), list.begin() + 3), (std::vector<std::int16_t>{1, 2, 0}));
  EXPECT_EQ(messages, (std::vector<Msg>{{"GR32", {7, 3}}}));
  messages.clear();
  MakeOperSeq(30, list, count);
  EXPECT_EQ(std::vector<std::int16_t>(list.begin(), list.begin() + count), (std::vector<std::int16_t>{1, 2, 3, 4}));
  // Surfaces named by earlier operations are added too: 403 comes from operation 20. It counts as
  // a number of its own although surface 3 is already listed.
  CompleteOperSeq(30, list, count);
  EXPECT_EQ(std::vector<std::int16_t>(list.begin(), list.begin() + count),
            (std::vector<std::int16_t>{1, 2, 3, 4, 403, 9}));
  CompleteOperSeq(30, list, count);  // never twice
  EXPECT_EQ(count, 6);
  // Five different surfaces are named up to operation 30 and there is room for two, so the count
  // stops at 2.
  std::vector<std::int16_t> small(2, 0);
  int n = 0;
  CompleteOperSeq(30, small, n);  // a list that would outgrow its room is stopped
  EXPECT_EQ(n, 2);
  EXPECT_EQ(messages.back().code, "ESYS");
}

}  // namespace
}  // namespace vz::kernel::contour::testing
