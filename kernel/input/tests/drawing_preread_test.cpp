/*
 * Checks the first pass over the drawing table, which gathers directions, surfaces, cones and
 * layers into global lists before a direction is read in full. Each test writes a table, runs
 * PreRead_TKR and compares the lists, most of them by positions counted from 1. Faults are
 * expected as collected messages, not as exceptions, with rows that count the root lines too. A
 * repeated run needs its messages cleared and its wanted directions set again.
 */
#include "kernel/input/drawing_preread.h"

#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using frame::DirectionList;
using frame::NO_VALUE;
using frame::utf8To866;
using testing::DrawingTest;
using testing::tkrDim;
using testing::tkrRoot;

using DrawingPreRead = DrawingTest;

// n must not exceed the size of the list, as the copy is not checked.
std::vector<int> firstDirections(int n) { return std::vector<int>(DirectionList.begin(), DirectionList.begin() + n); }

TEST_F(DrawingPreRead, EmptyTableGivesNoDirectionAndNoMessage) {
  writeTkr({});
  PreRead_TKR();
  EXPECT_TRUE(messages.empty());
  for (int d : DirectionList) EXPECT_EQ(d, NO_VALUE);
  EXPECT_EQ(DrawingDirCount, 0);
}

TEST_F(DrawingPreRead, DirectionsInOrderOfAppearanceAndSortedForTheRun) {
  writeTkr({tkrRoot(1, "ЛВ", 4), tkrRoot(10, "ОСЬ", 2), tkrDim(1, 2, "ПР", 4, "40", 0.1, -0.1), tkrRoot(20, "ЛВ", 1)});
  PreRead_TKR();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(DrawingDirCount, 3);
  // DrawingDirs keeps the order of the file, 4, 2, 1, while DirectionList below is sorted to 1, 2,
  // 4.
  EXPECT_EQ((std::vector<int>{DrawingDirs(1), DrawingDirs(2), DrawingDirs(3), DrawingDirs(4)}),
            (std::vector<int>{4, 2, 1, NO_VALUE}));
  EXPECT_EQ(firstDirections(4), (std::vector<int>{1, 2, 4, NO_VALUE}));
  EXPECT_EQ(DIRlist(3), 4);
  EXPECT_EQ(DirectionListSaved(1), 1);
  // Surface 2 has no root row; its direction comes from the dimension that ends at it.
  EXPECT_EQ(GetDirBySurf(2), 4);
  EXPECT_EQ(GetDirBySurf(99), NO_VALUE);
  EXPECT_EQ(LKCount, 4);
  EXPECT_EQ((std::vector<int>{VL(1), VL(2), VL(3), VL(4)}), (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(DrawingPreRead, WantedDirectionsMissingFromTheDrawingAreNamed) {
  DirectionList = {3, 5, 7, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  frame::FirstDirection = 3;
  writeTkr({tkrRoot(1, "ЛВ", 5), tkrRoot(10, "ОСЬ", 7)});
  PreRead_TKR();
  // Direction 3 is dropped and the rest move up, so no gap is left before the end marker.
  EXPECT_EQ(firstDirections(3), (std::vector<int>{5, 7, NO_VALUE}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "W002");
  EXPECT_EQ(messages[0].texts[0], frame::fitWidth("   3", 40));

  messages.clear();
  // The run before rewrote the list, so the wish has to be given afresh.
  DirectionList = {3, 4, 5, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  writeTkr({tkrRoot(1, "ЛВ", 4)});
  PreRead_TKR();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].texts[0], frame::fitWidth("   3,  5", 40));
  EXPECT_EQ(firstDirections(2), (std::vector<int>{4, NO_VALUE}));
}

TEST_F(DrawingPreRead, ConeRunoutAndLayerRows) {
  // The distance between the two surfaces decides the list: 7 to 207 is 200 apart and enters
  // XTOlist as 7, 607 to 807 enters it as 207, and 7 to 407 is 400 apart and enters COATlist as 7.
  // Surface 3012 is kept as cone 2012.
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrDim(1, 3012, "ВАЛ", 1, "20", 0, 0), tkrDim(1, 8, "РБ", 1, "b0.05", 0, 0),
            tkrDim(7, 207, "ВАЛ", 1, "0.5", 0, 0), tkrDim(7, 407, "ВАЛ", 1, "0.02", 0, 0),
            tkrDim(607, 807, "ВАЛ", 1, "0.3", 0, 0)});
  PreRead_TKR();
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(ConeSpecCount, 1);
  EXPECT_EQ(CONE_SPEC(1), 2012);
  EXPECT_EQ(XTOCount, 2);
  EXPECT_EQ(XTOlist(1), 7);
  EXPECT_EQ(XTOlist(2), 207);
  EXPECT_EQ(COATCount, 1);
  EXPECT_EQ(COATlist(1), 7);
  EXPECT_EQ(COATlistSaved(1), 7);
  // the runout row is no surface of the drawing
  EXPECT_EQ(LKCount, 5);
  EXPECT_EQ(SurfDirPairCount, 5);
}

TEST_F(DrawingPreRead, RunoutModeKeepsOtherDirectionsOutOfTheDirectionTables) {
  frame::Opt.PRINBIEN = 1;
  // Only direction 2 is wanted, so rows 3 and 4, of direction 3, must not add to the counts or to
  // the part surfaces.
  DirectionList = {2, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  frame::FirstDirection = 2;
  writeTkr({tkrRoot(1, "ОСЬ", 2), tkrDim(1, 5, "ВАЛ", 2, "D30h7", 0, 0), tkrRoot(10, "ЛВ", 3),
            tkrDim(10, 11, "ПР", 3, "40", 0.1, -0.1)});
  PreRead_TKR();
  EXPECT_EQ(LKCount, 2);  // the position of the last accepted row
  EXPECT_EQ(LK(4), 11);   // the other direction's rows still enter LK
  EXPECT_EQ(SurfDirPairCount, 2);
  EXPECT_EQ(DrawingDirCount, 1);
  EXPECT_EQ(partSurfaces(), (std::vector<int>{1, 5}));
  EXPECT_EQ(partSurfaceKind(5), 7);
}

TEST_F(DrawingPreRead, RowTextsStayWithTheirRows) {
  // The root rows come first and carry no drawing name, so the two dimensions are rows 3 and 4; an
  // index that ignored root rows would return the wrong names.
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrRoot(10, "ОСЬ", 2), tkrDim(1, 2, "ПР", 1, "40", 0.1, -0.1, 0, "", "a.dwg"),
            tkrDim(10, 11, "ВАЛ", 2, "D30", 0, 0, 0, "", "b.dwg")});
  PreRead_TKR();
  EXPECT_EQ(drawingRowReference(3).drawingName, "a.dwg");
  EXPECT_EQ(drawingRowReference(4).drawingName, "b.dwg");
  EXPECT_EQ(drawingRowReference(4).startSurface, 10);
  EXPECT_EQ(drawingRowReference(4).endSurface, 11);
  // Row 0 is no row of the table and gives an empty reference.
  EXPECT_EQ(drawingRowReference(0).drawingName, "");
}

TEST_F(DrawingPreRead, MalformedLineIsReportedAtItsCell) {
  std::string bad = tkrDim(1, 2, "ПР", 1, "40", 0.1, -0.1);
  // The direction takes columns 12-13, so the x spoils it and the 1 falls into the blank-padded
  // nominal. The message names field 4: start, end, kind, direction.
  bad.replace(13, 2, "x1");  // the direction field
  writeTkr({tkrRoot(1, "ЛВ", 1), bad});
  PreRead_TKR();
  ASSERT_EQ(messagesWith("E101").size(), 1u);
  EXPECT_EQ(messagesWith("E101")[0].row, 2);
  EXPECT_EQ(messagesWith("E101")[0].col, 4);
  EXPECT_EQ(DrawingDirCount, 1);  // the rows before the fault keep their effect

  messages.clear();
  // A missing table is reported under the same code but with the file name as text, whereas an
  // empty one passes without a message.
  std::filesystem::remove(m_workDir / "VORTENA.TKR");
  PreRead_TKR();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "E101");
  EXPECT_EQ(messages[0].texts[0], "VORTENA.TKR");
}

TEST_F(DrawingPreRead, UnknownKindIsReportedWithRowAndColumn) {
  writeTkr({tkrRoot(1, "ЛВ", 1), tkrDim(1, 2, "XX", 1, "40", 0.1, -0.1)});
  PreRead_TKR();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "K601");
  EXPECT_EQ(messages[0].row, 2);
  EXPECT_EQ(messages[0].col, 3);
}

TEST_F(DrawingPreRead, SketchCommandWithOneDirection) {
  // Has to be set before the pre-read, which issues the sketch messages itself.
  frame::CommandCode = 1;
  writeTkr({tkrRoot(1, "ЛВ", 1)});
  PreRead_TKR();
  EXPECT_EQ(codes(), (std::vector<std::string>{"GR11", "GR10"}));
  EXPECT_EQ(messages[0].ints, std::vector<int>{1});
  // The lone root row already counts as one pair.
  EXPECT_EQ(DrawingDimPairCount, 1);
}

TEST_F(DrawingPreRead, MoreDrawingSurfacesThanTheListHoldsAreRefused) {
  std::vector<std::string> lines{tkrRoot(1, "ЛВ", 1)};
  // With the root row this makes four surfaces more than fit. The refusal comes once, at the first
  // one over, and the count stays at the capacity.
  for (int i = 0; i < kDrawingSurfCapacity + 3; ++i) lines.push_back(tkrDim(1, 2 + i, "ПР", 1, "10", 0, 0));
  writeTkr(lines);
  PreRead_TKR();
  ASSERT_EQ(messagesWith("K161").size(), 1u);
  EXPECT_EQ(messagesWith("K161")[0].ints, (std::vector<int>{kDrawingSurfCapacity, kDrawingSurfCapacity + 1}));
  EXPECT_EQ(LKCount, kDrawingSurfCapacity);
}

TEST_F(DrawingPreRead, MoreThanTenDirections) {
  std::vector<std::string> lines;
  // Directions 11 and 12 are each refused with a message of their own, and neither displaces one
  // of the ten already held.
  for (int d = 1; d <= 12; ++d) lines.push_back(tkrRoot(d, "ЛВ", d));
  writeTkr(lines);
  PreRead_TKR();
  EXPECT_EQ(codes(), (std::vector<std::string>{"K009", "K009"}));
  EXPECT_EQ(DrawingDirCount, 10);
  EXPECT_EQ(DrawingDirs(10), 10);
  EXPECT_EQ(firstDirections(10).back(), 10);
}

}  // namespace
}  // namespace vz::kernel::input
