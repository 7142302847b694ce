/*
 * Checks how the plan's table of possible bases is filled and how its problems are reported. Each
 * test lays out a part, plan rows and dimension pairs in the kernel's global tables, calls one or
 * two filling functions, and compares the slots of single rows and the message codes logged. Rows
 * follow the order given to planRows, so row 2 belongs to the second surface listed there. Because
 * the tables and the log are shared state, tests with several phases clear them between calls.
 */
#include "kernel/plan/base_variants.h"

#include "kernel/plan/plan_report.h"
#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

class BaseVariantsTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    clearBaseVariantTable();
  }
  // Copies the resolved dimension pairs out of the 1-based global arrays; first is savedKH, second
  // savedKK.
  static std::vector<std::pair<int, int>> pairs() {
    std::vector<std::pair<int, int>> v;
    for (int i = 1; i <= savedKHsize; ++i) v.emplace_back(savedKH(i), savedKK(i));
    return v;
  }
  // Replaces the contour list by resetting its size first; entries past the new size keep their
  // old values and no longer count.
  static void contourList(const std::vector<int>& surfaces) {
    surfUnicListByContoursize = 0;
    for (int s : surfaces) surfUnicListByContour(++surfUnicListByContoursize) = static_cast<std::int16_t>(s);
  }
  // Fills a row from slot 1 on and leaves the later slots as they are, so the row should be empty
  // beforehand.
  static void setRow(int r, const std::vector<int>& slots) {
    for (std::size_t k = 0; k < slots.size(); ++k)
      TKTHbasesArr(r)(static_cast<long>(k) + 1) = static_cast<std::int16_t>(slots[k]);
  }
};

// The pair {0, 12} has no base. Another pair measures 15 from 12, and 15 is on the contour, so 15
// replaces the 0. The pairs that already have a base keep it, and so does their order.
TEST_F(BaseVariantsTest, DimensionWithoutBaseTakesTheBaseOfTheChain) {
  drawingPairs({{0, 12}, {12, 15}, {3, 4}});
  contourList({15});
  ResolveZeroSavedKH();
  EXPECT_EQ(pairs(), (std::vector<std::pair<int, int>>{{15, 12}, {12, 15}, {3, 4}}));
  EXPECT_EQ(input::DrawingDimPairs(1).NR, 0);  // the pre-read's own pairs stay as read
}

// The chain from 12 leads to 20, but only 12 is on the contour, so no base can be found and the
// run stops with ESYS.
TEST_F(BaseVariantsTest, ChainLeavingTheContourIsAnInternalError) {
  drawingPairs({{0, 12}, {12, 20}});
  contourList({12});
  EXPECT_THROW(ResolveZeroSavedKH(), frame::KernelStop);
  EXPECT_EQ(codes(), std::vector<std::string>{"ESYS"});
}

TEST_F(BaseVariantsTest, PairPhaseTakesTheFirstDimensionAndItsFilters) {
  definePart({{12, kFace}, {3, kFace}, {4, kFace}, {30, kFace}});
  planRows({12, 30});
  // Surface 12 comes twice, with bases 3 and 4. Only the first pair counts, so row 1 holds 3 and
  // its second slot stays empty.
  add_pair_TKTHlist(etDET, {12, 12, 30}, {3, 4, 4}, false);
  EXPECT_EQ(row(1, 2), (std::vector<int>{3, EMPTY_CELL}));
  EXPECT_EQ(row(2, 1), (std::vector<int>{4}));

  clearBaseVariantTable();
  input::existsBASES(1) = 4;
  input::existsBASESCount = 1;
  // The last argument switches on the filter by existsBASES. Only 4 is listed there, so 12 loses
  // its base 3 while 30 keeps 4.
  add_pair_TKTHlist(etDET, {12, 30}, {3, 4}, true);  // only bases that exist
  EXPECT_EQ(row(1, 1), (std::vector<int>{EMPTY_CELL}));
  EXPECT_EQ(row(2, 1), (std::vector<int>{4}));

  clearBaseVariantTable();
  planRows({12});
  NOTdimBASES(1) = 3;
  NOTdimBASESsize = 1;
  add_pair_TKTHlist(etDET, {12}, {3}, false);  // an excluded base without a layer
  EXPECT_EQ(row(1, 1), (std::vector<int>{EMPTY_CELL}));
  // Listing 3 in XTOlist lifts its exclusion through NOTdimBASES; the same call that left the row
  // empty now fills it.
  input::XTOlist(1) = 3;
  input::XTOCount = 1;
  add_pair_TKTHlist(etDET, {12}, {3}, false);  // ... with one it stays allowed
  EXPECT_EQ(row(1, 1), (std::vector<int>{3}));
  EXPECT_TRUE(codes().empty()) << report();
}

TEST_F(BaseVariantsTest, SurfaceMeasuredByNoDimensionIsNamed) {
  planRows({12});
  // The only pair measures 30, so plan row 12 finds no dimension and gets one TPLN.
  add_pair_TKTHlist(etDET, {30}, {3}, false);
  EXPECT_EQ(codes(), std::vector<std::string>{"TPLN"});
}

TEST_F(BaseVariantsTest, MainRootIsPutFirst) {
  definePart({{3, kFace}, {5, kFace}, {7, kFace}, {10, kFace}, {11, kFace}});
  planRows({10, 11, 3, 5, 7});
  setRow(1, {3, 5});
  setRow(2, {3, 7, 5});
  // The root moves to slot 1 and the base that stood there takes the freed place. In row 1 the
  // root is new, so 3 goes behind 5: 3,5 becomes 7,5,3. In row 2 it is already in slot 2, so 3 and
  // 7 change places: 3,7,5 becomes 7,3,5.
  add_base_TKTHlist({7}, kMainRootAdd, "root");
  EXPECT_EQ(row(1, 4), (std::vector<int>{7, 5, 3, EMPTY_CELL}));
  EXPECT_EQ(row(2, 4), (std::vector<int>{7, 3, 5, EMPTY_CELL}));
}

TEST_F(BaseVariantsTest, AdditionalBasesGoOnlyToFaceRowsOfTheirDirection) {
  definePart({{1, kAxis}, {2, kShaft}, {3, kFace}, {5, kFace}, {6, kFace}, {8, kFace}});
  dirOf[8] = 2;
  planRows({1, 2, 3});
  NOTdimBASES(1) = 6;
  NOTdimBASESsize = 1;
  // The count 5 includes the EMPTY_CELL entry, which must not reach any row. Of the five
  // candidates only 5 passes the filters for row 3.
  add_base_TKTHlist({5, 6, 8, 3, EMPTY_CELL}, 5, "bases");
  EXPECT_EQ(row(1, 1), (std::vector<int>{EMPTY_CELL}));     // axis
  EXPECT_EQ(row(2, 1), (std::vector<int>{EMPTY_CELL}));     // shaft
  EXPECT_EQ(row(3, 2), (std::vector<int>{5, EMPTY_CELL}));  // not 6 (excluded), 8 (other direction), 3 (itself)
}

TEST_F(BaseVariantsTest, FullRowEndsThePairPassAndIsNamedOnce) {
  definePart({{12, kFace}, {15, kFace}});
  planRows({12, 15});
  // Fills row 1 with 101, 102 and so on, none of them equal to base 3, so the pair pass cannot
  // find its base there already.
  for (int k = 1; k <= kBaseSlots; ++k) TKTHbasesArr(1)(k) = static_cast<std::int16_t>(100 + k);
  add_pair_TKTHlist(etDET, {12, 15}, {3, 4}, false);
  EXPECT_EQ(row(2, 1), (std::vector<int>{EMPTY_CELL}));  // the pass ended at the full row
  // Meeting the same full row again must not log a second WPK7.
  add_pair_TKTHlist(etDET, {12, 15}, {3, 4}, false);
  EXPECT_EQ(codes(), std::vector<std::string>{"WPK7"});
  EXPECT_NE(report().find("Поверхность 12: мест для баз 100 не хватает: 101,102,"), std::string::npos) << report();
}

TEST_F(BaseVariantsTest, WarningListsNameTwentyAndNineteenSurfaces) {
  // 21 face rows of direction 1 and 101 bases of that direction.
  std::vector<std::pair<int, int>> part;
  std::vector<int> rows, bases;
  for (int s = 1; s <= 21; ++s) part.emplace_back(s, kFace), rows.push_back(s);
  for (int b = 201; b <= 301; ++b) part.emplace_back(b, kFace), bases.push_back(b);
  definePart(part);
  planRows(rows);
  add_base_TKTHlist(bases, static_cast<int>(bases.size()), "many");
  // All 21 rows are counted, but the text stops after surface 20. Its 51 characters (9 of two, 11
  // of three) stay below the cut at 80.
  EXPECT_EQ(manyBasesCount, 21);
  std::string twenty;
  for (int s = 1; s <= 20; ++s) twenty += std::to_string(s) + ",";
  EXPECT_EQ(manyBasesSurfText, twenty.substr(0, 80));
  EXPECT_EQ(row(1, 1), (std::vector<int>{201}));
  EXPECT_EQ(row(1, 100)[99], 300);  // the row filled before the 101st candidate

  // Rows full already: 20 surfaces meet a base they have no room for.
  clearPlanTables();
  clearBaseVariantTable();
  for (std::string& l : frame::AddListForERROUT) l.assign(frame::kAddListWidth, ' ');
  planRows(rows);
  for (int r = 1; r <= 20; ++r)
    for (int k = 1; k <= kBaseSlots; ++k) TKTHbasesArr(r)(k) = static_cast<std::int16_t>(200 + k);
  // Row 21 was cleared and has room for 301, so only the 20 prefilled rows are counted. The list
  // of names stops one earlier, at 19.
  add_base_TKTHlist({301}, 1, "full");
  EXPECT_EQ(fullBasesCount, 20);
  std::string nineteen;
  for (int s = 1; s <= 19; ++s) nineteen += std::to_string(s) + ",";
  EXPECT_EQ(std::string(frame::trimRight(frame::AddListForERROUT[0])), nineteen);
  EXPECT_EQ(frame::AddListForERROUT[2].substr(0, 8), "201,202,");

  log.clear();
  ReportPLANwarnings();
  EXPECT_EQ(codes(), std::vector<std::string>{"WP07"});
  EXPECT_NE(report().find("      1,2,3,"), std::string::npos) << report();  // the list, shifted by five
  EXPECT_EQ(fullBasesCount, 0);
  log.clear();
  // The report has set the count of full rows back to 0, so this call sees only the other note and
  // gives WP06 alone.
  manyBasesCount = 1;
  ReportPLANwarnings();
  EXPECT_EQ(codes(), std::vector<std::string>{"WP06"});
}

TEST_F(BaseVariantsTest, NoWarningsWithoutNotes) {
  ReportPLANwarnings();
  EXPECT_TRUE(codes().empty());
  EXPECT_TRUE(frame::isBlank(frame::AddListForERROUT[1]));
}

TEST_F(BaseVariantsTest, RootsLeaveTheBlankColumn) {
  definePart({{1, kFace}, {5, kFace}, {7, kFace}, {2, kFace}, {8, kFace}});
  dirOf[2] = 2;
  dirOf[8] = 2;
  planRows({1, 5, 7, 2, 8});
  // Starts the blank column as a copy of the part's column, so every surface is present there
  // before the roots are taken out.
  for (int r = 1; r <= 5; ++r) arrPLAN(etZAG).sID(r) = arrPLAN(etDET).sID(r);
  input::existsBASESCount = 0;
  for (int s : {1, 2}) input::existsBASES(++input::existsBASESCount) = s;
  drawingPairs({{0, 1}, {1, 5}, {1, 7}, {0, 2}, {2, 8}});
  ResolveZeroSavedKH();
  // The roots 1 and 2 lose their blank cells and have no base of their own. The other surfaces
  // keep their cells, and those checked get the root of their own direction: 5 and 7 get 1, 8 gets
  // 2.
  cleanZAGOTroots();
  EXPECT_EQ(arrPLAN(etZAG).sID(1), EMPTY_CELL);
  EXPECT_EQ(arrPLAN(etZAG).sID(2), 5);
  EXPECT_EQ(arrPLAN(etZAG).sID(4), EMPTY_CELL);
  EXPECT_EQ(row(1, 1), (std::vector<int>{EMPTY_CELL}));
  EXPECT_EQ(row(2, 1), (std::vector<int>{1}));
  EXPECT_EQ(row(3, 1), (std::vector<int>{1}));
  EXPECT_EQ(row(5, 2), (std::vector<int>{2, EMPTY_CELL}));
  EXPECT_TRUE(codes().empty()) << report();

  // A root that the blank column does not hold is an internal error.
  arrPLAN(etZAG).sID(1) = EMPTY_CELL;
  input::existsBASES(1) = 1;
  EXPECT_THROW(cleanZAGOTroots(), frame::KernelStop);
  EXPECT_EQ(codes(), std::vector<std::string>{"ESYS"});
}

}  // namespace
}  // namespace vz::kernel::plan::testing
