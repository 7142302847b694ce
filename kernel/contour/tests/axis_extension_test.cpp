#include "kernel/contour/axis_extension.h"

#include "kernel/contour/tests/contour_fixture.h"

namespace vz::kernel::contour::testing {
namespace {

struct Ext {
  int sID;
  float x1, y1, x2, y2;
};

void expectExtensions(int from, const std::vector<Ext>& want) {
  ASSERT_EQ(surfSeqSize, from - 1 + static_cast<int>(want.size()));
  for (std::size_t k = 0; k < want.size(); ++k) {
    const surfItem& r = surfSeq(from + static_cast<long>(k));
    const Ext& w = want[k];
    EXPECT_EQ(r.sID, w.sID) << k;
    EXPECT_EQ(r.sOwner, w.sID) << k;
    EXPECT_EQ(r.sAttr, 2) << k;
    EXPECT_EQ(r.sExtAxe, 0) << k;
    EXPECT_EQ(r.x1, w.x1) << k;
    EXPECT_EQ(r.y1, w.y1) << k;
    EXPECT_EQ(r.x2, w.x2) << k;
    EXPECT_EQ(r.y2, w.y2) << k;
  }
}

// Axis 1 at y = 0, left face 2 at x = 0, outer cylinder 3 at y = 20, right
// face 4 at x = 40, bore 5 at y = 8: a closed loop beside the axis.
class BoredPart : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    definePart({{1, 2, 0.0f, kAxis},
                {2, 1, 0.0f, kLeftFace},
                {3, 2, 20.0f, kShaft},
                {4, 1, 40.0f, kRightFace},
                {5, 2, 8.0f, kHole}});
    mainAXE_or_FLATBOTTOM = 1;
  }
};

TEST_F(BoredPart, BothFacesGetALineToTheAxis) {
  build({1, 2, 3, 4, 5});
  EXPECT_TRUE(messages.empty());
  // The axis spans the extents; the loop closes over records 2..5.
  EXPECT_EQ(surfSeq(1).x1, 0.0f);
  EXPECT_EQ(surfSeq(1).x2, 40.0f);
  EXPECT_EQ(surfSeq(1).y1, 0.0f);
  EXPECT_EQ(surfSeq(1).y2, 0.0f);
  EXPECT_EQ(surfSeq(2).y1, 8.0f);
  EXPECT_EQ(surfSeq(5).x2, 0.0f);
  expectExtensions(6, {{2, 0, 8, 0, 0}, {4, 40, 8, 40, 0}});
  EXPECT_EQ(surfSeq(2).sExtAxe, 1);
  EXPECT_EQ(surfSeq(4).sExtAxe, 1);
  EXPECT_EQ(surfSeq(3).sExtAxe, 0);
}

TEST_F(BoredPart, ExtensionLinesAreMirroredWithTheChain) {
  build({-1, 2, 3, 4, 5});
  ASSERT_EQ(surfSeqSize, 13);
  EXPECT_EQ(surfSeq(12).sAttr, 6);
  EXPECT_EQ(surfSeq(12).y1, -8.0f);
  EXPECT_EQ(surfSeq(13).sAttr, 6);
  EXPECT_EQ(surfSeq(8).sAttr, 5);
}

TEST_F(BoredPart, ConeSideFaceStartsAtItsUpperEnd) {
  ConeSideSurf(1) = 4;
  ConeSideSurf(2) = 3;
  ConeSideSurfSize = 2;
  build({1, 2, 3, 4, 5});
  expectExtensions(6, {{2, 0, 8, 0, 0}, {4, 40, 20, 40, 0}});
}

// An undercut: face 8 at x = 30 hangs above cylinder 5 at y = 8, whose kind
// decides whether the face's line stops on it.
class Undercut : public ContourTest {
 protected:
  void definePartWith(int kind5) {
    definePart({{1, 2, 0.0f, kAxis},
                {2, 1, 0.0f, kLeftFace},
                {3, 2, 20.0f, kShaft},
                {4, 1, 40.0f, kRightFace},
                {5, 2, 8.0f, kind5},
                {6, 1, 20.0f, kLeftFace},
                {7, 2, 12.0f, kShaft},
                {8, 1, 30.0f, kRightFace},
                {9, 2, 16.0f, kShaft},
                {10, 1, 10.0f, kLeftFace},
                {11, 2, 5.0f, kShaft}});
    mainAXE_or_FLATBOTTOM = 1;
  }
};

TEST_F(Undercut, LineStopsOnACrossedShaft) {
  definePartWith(kShaft);
  build({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_TRUE(messages.empty());
  // Face 4 runs down onto shaft 5 with nothing below it: no line of its own.
  expectExtensions(12, {{2, 0, 5, 0, 0}, {8, 30, 12, 30, 8}});
}

TEST_F(Undercut, CrossingsOfOtherKindsAddNoLine) {
  definePartWith(kHole);
  build({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Face 8 crosses only the bore: no line; faces 4 and 6 end on the bore and run on to the axis.
  expectExtensions(12, {{2, 0, 5, 0, 0}, {4, 40, 8, 40, 0}, {6, 20, 8, 20, 0}});
}

}  // namespace
}  // namespace vz::kernel::contour::testing
