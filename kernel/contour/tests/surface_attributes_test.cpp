/*
 * Checks how attribute bits and surface kinds turn into trace text, and how the machining pairs of
 * one operation become bits on the surface records. The fixture builds a four-surface part with
 * five records, and pair() extends the parallel machining lists that SetMachiningSurfBold reads.
 * The remaining tests ask whether surfaces belong to the main contour stored for an operation, and
 * fill the table of those contours to its limit.
 */
#include "kernel/contour/surface_attributes.h"

#include "kernel/contour/operation_lists.h"
#include "kernel/contour/tests/contour_fixture.h"

namespace vz::kernel::contour::testing {
namespace {

TEST(SurfaceAttributes, BitTestAndTraceTexts) {
  // The whole mask must be present: 2 shares a bit with 6 but fails.
  EXPECT_TRUE(HasBits(6, 6));
  EXPECT_FALSE(HasBits(2, 6));
  // The text has six fixed columns: 25 is 1 + 8 + 16 and shows R, T and B. Zero gives a star,
  // while 2048 has no letter and leaves blanks.
  const struct {
    int attr;
    const char* text;
  } cases[] = {{25, "R TB  "}, {0, "*     "}, {3, "E     "}, {256, "    C "}, {1 + 4 + 32, "RM   D"}, {2048, "      "}};
  for (const auto& c : cases) EXPECT_EQ(GetSurfAttrText(c.attr), c.text) << c.attr;
  const struct {
    int kind;
    const char* text;
  } kinds[] = {{1, "LV "}, {9, "LV "}, {3, "OTV"}, {11, "CEN"}, {12, "PR "}, {14, "VAL"}, {15, "???"}, {0, "???"}};
  for (const auto& k : kinds) EXPECT_EQ(GetSurfTypeText(k.kind), k.text) << k.kind;
}

class MachinedSurfaces : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    definePart({{1, 2, 0.0f, kAxis}, {2, 1, 0.0f, kLeftFace}, {3, 2, 10.0f, kShaft}, {4, 1, 50.0f, kRightFace}});
    surfSeqSize = 5;
    const std::int16_t ids[] = {1, 2, 3, 4, 3};
    const std::int16_t kinds[] = {kAxis, kLeftFace, kShaft, kRightFace, kShaft};
    for (int i = 1; i <= 5; ++i) {
      surfSeq(i).sID = ids[i - 1];
      surfSeq(i).sType = kinds[i - 1];
      // Surface 3 has two records; the second starts at 1 + 4 to show that bits already set
      // survive.
      surfSeq(i).sAttr = i == 5 ? 5 : 1;
    }
  }
  void pair(int oper, int machined, int start) {
    // The size grows first because the lists count from 1; one index ties the three entries
    // together.
    ++nopMachinigListSize;
    nopMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(oper);
    SurfMachinigList(nopMachinigListSize) = static_cast<std::int16_t>(machined);
    surfMachinigListNR(nopMachinigListSize) = static_cast<std::int16_t>(start);
  }
};

TEST_F(MachinedSurfaces, PairsOfTheOperationMarkTheirSurfaces) {
  pair(10, 3, 2);    // the shaft, in both its records
  pair(10, 1, 4);    // the axis: machined, never bold
  pair(10, 204, 4);  // the XTO layer of face 4
  pair(20, 2, 4);    // another operation
  pair(10, 402, 2);  // the coating layer of face 2, reached through the second look-up
  pair(10, 99, 2);   // in no record: ignored
  SetMachiningSurfBold(10, {}, 0);
  // Bits are added to what a record held: the fifth goes from 5 to 29. Layer numbers lead to their
  // base face, where 402 adds 2048 to face 2 and 204 adds 1024 to face 4.
  EXPECT_EQ(surfSeq(1).sAttr, 1 + 8);
  EXPECT_EQ(surfSeq(2).sAttr, 1 + 8 + 16 + 2048);
  EXPECT_EQ(surfSeq(3).sAttr, 1 + 8 + 16);
  EXPECT_EQ(surfSeq(4).sAttr, 1 + 8 + 16 + 1024);
  EXPECT_EQ(surfSeq(5).sAttr, 5 + 8 + 16);
  EXPECT_TRUE(messages.empty());
}

TEST_F(MachinedSurfaces, MainContourMembership) {
  const std::int16_t main[] = {1, 2, 3, 4};
  addMainContourTopology(10, main, 4);
  const std::int16_t all[] = {2, 3};
  const std::int16_t axisMissing[] = {2, 7, 3, 1};  // 7 is missing but the last missing one is the axis
  // With a count of 0 there is nothing to miss, so the answer is true.
  EXPECT_TRUE(IsItInMainCONTOURSet(10, all, 0));
  EXPECT_TRUE(IsItInMainCONTOURSet(10, all, 2));
  clearMainContourTopology();
  addMainContourTopology(10, std::span<const std::int16_t>(main).first(3), 3);  // face 4 absent
  const std::int16_t faceMissing[] = {4, 2};
  EXPECT_FALSE(IsItInMainCONTOURSet(10, faceMissing, 2));
  clearMainContourTopology();
  addMainContourTopology(10, std::span<const std::int16_t>(main).subspan(1), 3);  // the axis absent
  EXPECT_TRUE(IsItInMainCONTOURSet(10, axisMissing, 4));
  EXPECT_TRUE(messages.empty());
  // No contour is stored for operation 30: the answer is false, with a message naming the
  // operation.
  EXPECT_FALSE(IsItInMainCONTOURSet(30, all, 2));
  EXPECT_EQ(messages, (std::vector<Msg>{{"GR31", {30}}}));
}

TEST_F(MachinedSurfaces, TopologyTableIsLimited) {
  for (int k = 0; k < kMainTopologyCapacity; ++k) addMainContourTopology(static_cast<std::int16_t>(k), {}, 0);
  EXPECT_TRUE(messages.empty());
  addMainContourTopology(999, {}, 0);
  EXPECT_EQ(mainContourTopology.size(), static_cast<std::size_t>(kMainTopologyCapacity));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "ESYS");
}

}  // namespace
}  // namespace vz::kernel::contour::testing
