#include "kernel/contour/metrix.h"

#include "kernel/contour/tests/contour_fixture.h"

namespace vz::kernel::contour::testing {
namespace {

class Metrix : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    clearMetrixTables();
    frame::Opt.DIM_DIST = 33.0f * 1.7f * (1.0f + 3.0f) / 10.0f;  // DIM_TXT 1.0, DIM_DIST 3.0 as read
  }
  // The current direction's block of the part surface table.
  void block(std::initializer_list<std::pair<int, float>> surfs) {
    int i = 1;
    for (const auto& [s, c] : surfs) DETAILsurfIT(i++) = {static_cast<std::int16_t>(s), 0, 0, c};
    DETAILsurfITstart = 1;
    DETAILsurfITsize = i;
  }
  void drawingDim(int nr, int kr, float metrix) {
    dimItem& d = DETdims(++DETdimsSize);
    d.NR = static_cast<std::int16_t>(nr);
    d.KR = static_cast<std::int16_t>(kr);
    d.METRIX = metrix;
  }
  float place(int oper, int th, int tk, float metrix = kNotSetReal) {
    SetTechDimMETRIX(static_cast<std::int16_t>(oper), static_cast<std::int16_t>(th), static_cast<std::int16_t>(tk),
                     metrix);
    return metrix;
  }
};

TEST_F(Metrix, DerivedFromNestingDrawingDimensions) {
  // 0..40 between drawing dimensions 0..30 (inside: one step out) and 40..50 (apart).
  block({{1, 0.0f}, {3, 30.0f}, {2, 40.0f}, {4, 50.0f}});
  drawingDim(1, 3, 15.0f);
  drawingDim(2, 4, 8.0f);
  EXPECT_FLOAT_EQ(place(10, 1, 2), 37.44f);
  EXPECT_FLOAT_EQ(ttrMEXTRIX_metrix(1), 37.44f);

  // 20..25 with a drawing dimension 20..40 reaching beyond it: one step in.
  clearContourTables();
  clearMetrixTables();
  block({{5, 20.0f}, {6, 25.0f}, {7, 40.0f}, {8, 30.0f}});
  drawingDim(5, 7, 15.0f);
  drawingDim(6, 8, 9.0f);
  EXPECT_FLOAT_EQ(place(10, 5, 6), 7.44f);
}

TEST_F(Metrix, SameSurfacesFirst) {
  block({{1, 0.0f}, {2, 40.0f}, {3, 30.0f}});
  drawingDim(2, 1, 20.0f);
  EXPECT_EQ(place(10, 1, 2), 20.0f);
  EXPECT_EQ(place(10, 2, 1), 20.0f);
  // Given in advance: recorded as given, and inherited by a later dimension of any operation.
  EXPECT_EQ(place(10, 1, 3, 12.5f), 12.5f);
  EXPECT_EQ(place(20, 3, 1), 12.5f);
  EXPECT_EQ(ttrMEXTRIXSize, 4);
}

TEST_F(Metrix, NoPlacementWhenTheEndSurfaceTouchesNoDrawingDimension) {
  block({{1, 0.0f}, {3, 30.0f}, {2, 40.0f}});
  drawingDim(1, 3, 15.0f);
  EXPECT_EQ(place(10, 1, 2), kNotSetReal);
  EXPECT_EQ(place(10, 1, 99), kNotSetReal);  // a surface outside the block
}

TEST_F(Metrix, PlacedDimensionOfTheSameOperationConflicts) {
  frame::Opt.DIM_DIST = 2.0f;
  block({{1, 0.0f}, {3, 30.0f}, {2, 40.0f}, {4, 50.0f}});
  drawingDim(1, 3, 10.0f);
  drawingDim(2, 4, 8.0f);
  EXPECT_EQ(place(20, 1, 3, 5.0f), 5.0f);  // another operation's placement is not compared
  EXPECT_EQ(place(10, 1, 3, 10.0f), 10.0f);
  // The first candidate gives 12.0, which the dimension placed at 10.0 blocks; the second gives 8.0.
  EXPECT_EQ(place(10, 1, 2), 8.0f);
}

TEST_F(Metrix, ListBeyondItsCapacityIsStopped) {
  block({{1, 0.0f}, {2, 40.0f}});
  for (int k = 0; k < kTtrMetrixCapacity; ++k) place(10, 1, 2);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(place(10, 1, 2, 5.0f), 5.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "ESYS");
  EXPECT_EQ(ttrMEXTRIXSize, kTtrMetrixCapacity);
}

TEST_F(Metrix, TextsAndRunoutRows) {
  EXPECT_EQ(GetMETRIXFromText(""), kNotSetReal);
  EXPECT_EQ(GetMETRIXFromText("          "), kNotSetReal);
  EXPECT_EQ(GetMETRIXFromText("0.00"), kNotSetReal);
  EXPECT_EQ(GetMETRIXFromText("abc"), kNotSetReal);
  EXPECT_EQ(GetMETRIXFromText("12.5"), 12.5f);
  EXPECT_EQ(GetMETRIXFromText("     12.50"), 12.5f);
  std::int16_t base = 0;
  float value = 1.0f;
  GetDimMETRIX(7, base, value);
  EXPECT_EQ(base, kNotSet);
  EXPECT_EQ(value, 0.0f);
  rowRunoutBase(7) = 3;
  rowRunoutValue(7) = 0.05f;
  GetDimMETRIX(7, base, value);
  EXPECT_EQ(base, 3);
  EXPECT_EQ(value, 0.05f);
  GetDimMETRIX(0, base, value);
  EXPECT_EQ(base, kNotSet);
}

}  // namespace
}  // namespace vz::kernel::contour::testing
