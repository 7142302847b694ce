/*
 * Checks how the surroundings of the plan are prepared from the options and the part: the lists of
 * bases, the existing bases and the surfaces in contour order. The tests set option texts or
 * global tables, run the preparing function and read the lists back with their counts. INIT_BASES
 * has to run before CheckPlanBaseLists, since the first splits the option texts into the lists
 * that the second compares with the part.
 */
#include "kernel/plan/plan_environment.h"

#include "kernel/frame/contour_seq.h"
#include "kernel/plan/tests/plan_fixture.h"

namespace vz::kernel::plan::testing {
namespace {

using frame::Opt;

class PlanEnvironmentTest : public PlanTest {
 protected:
  // Reads the first n entries from index 1. Passing the list's own count also shows that refused
  // entries still take a place.
  static std::vector<int> entries(const SurfBaseList& list, int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(list(i));
    return v;
  }
};

TEST_F(PlanEnvironmentTest, BaseOptionSplitsIntoBasesAndExcludedSurfaces) {
  definePart({{12, kFace}, {15, kFace}, {20, kFace}});
  // The minus sign marks a surface as excluded: 20 goes to NOTdimBASES without its sign and is
  // also cut from the option text.
  Opt.dimBASES = "12,15,-20";
  INIT_BASES();
  EXPECT_EQ(entries(dimBASES, dimBASESsize), (std::vector<int>{12, 15}));
  EXPECT_EQ(entries(NOTdimBASES, NOTdimBASESsize), (std::vector<int>{20}));
  EXPECT_EQ(std::string(frame::trimRight(Opt.dimBASES)), "12,15");
  EXPECT_TRUE(codes().empty()) << report();
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(PlanEnvironmentTest, MoreThanAHundredBasesAreCut) {
  std::string text;
  // Builds "1,2,...,101", one number more than the list may count, with a comma before each number
  // but the first.
  for (int s = 1; s <= 101; ++s) text += (s > 1 ? "," : "") + std::to_string(s);
  Opt.dimBASES = text;
  INIT_BASES();
  EXPECT_EQ(dimBASESsize, maxDimBASES);
  EXPECT_EQ(dimBASES(101), 101);  // still in the list, no longer counted
  EXPECT_EQ(codes(), std::vector<std::string>{"WPW6"}) << report();
}
#pragma GCC diagnostic pop

TEST_F(PlanEnvironmentTest, BaseListsKeepOnlyThePartsSurfaces) {
  definePart({{3, kFace}, {4, kAxis}, {12, kFace}, {30, kFace}});
  // Surface 77 is not in the part and 4 is its axis. An axis is accepted in dimBASES but refused
  // in dopBASES.
  Opt.dimBASES = "12,77,4";
  Opt.BIENBASELIST = "3,4";
  INIT_BASES();
  CheckPlanBaseLists();
  // A refused entry becomes EMPTY_CELL and is not removed, so the count stays 3 and readers of the
  // list must skip empty cells.
  EXPECT_EQ(entries(dimBASES, dimBASESsize), (std::vector<int>{12, EMPTY_CELL, 4}));  // the axis stays a base
  EXPECT_EQ(entries(input::dopBASES, input::dopBASESCount), (std::vector<int>{3, EMPTY_CELL}));
  EXPECT_EQ(codes(), (std::vector<std::string>{"WP08", "WPBZ"}));
  EXPECT_EQ(Opt.BIENBASELIST, "3,4");  // the option keeps its text for the runout reading
}

// The stage commands hold the part's surface count, not the slot after it:
// the last surface of the part is a surface like the others.
TEST_F(PlanEnvironmentTest, LastSurfaceOfThePartIsAValidBase) {
  definePart({{3, kFace}, {12, kFace}, {30, kFace}});
  // 30 is the part's last surface; a bound one too small would empty its entry and log a message.
  Opt.dimBASES = "30,3";
  INIT_BASES();
  CheckPlanBaseLists();
  EXPECT_EQ(entries(dimBASES, dimBASESsize), (std::vector<int>{30, 3}));
  EXPECT_TRUE(codes().empty()) << report();
}

TEST_F(PlanEnvironmentTest, BlankColumnJoinsTheExistingBases) {
  input::existsBASES(1) = 9;
  input::existsBASESCount = 1;
  planRows({3, 5, 7});
  arrPLAN(etZAG).sID(1) = 3;
  arrPLAN(etZAG).sID(2) = 5;
  // The surfaces of the blank column, 3 and 5, are appended behind the 9 already listed.
  make_ZAGexistBASES("test");
  EXPECT_EQ(input::existsBASESCount, 3);
  EXPECT_EQ(input::existsBASES(2), 3);
  EXPECT_EQ(input::existsBASES(3), 5);
  // A full list takes no more and says so, instead of writing past its end.
  input::existsBASESCount = input::kBaseListCapacity - 1;
  log.clear();
  // Only one place is free for the two surfaces of the blank column, so the count stops at the
  // capacity and WPEB is logged.
  make_ZAGexistBASES("test");
  EXPECT_EQ(input::existsBASESCount, input::kBaseListCapacity);
  EXPECT_EQ(codes(), std::vector<std::string>{"WPEB"});
}

TEST_F(PlanEnvironmentTest, ContourOrderedSurfacesFromThePartSketch) {
  auto rec = [](int id, int contour, int attr) {
    contour::surfItem it;
    it.sID = static_cast<std::int16_t>(id);
    it.sContour_ID = static_cast<std::int16_t>(contour);
    it.sAttr = static_cast<std::int16_t>(attr);
    return it;
  };
  // Surface 8 has attribute 2, without bit 1, and is left out. Surface 7 passes twice (1, and 5 =
  // 4 + 1) but is listed once, at its first place. What remains is 7 and 9, with 9 keeping its
  // contour number 2.
  const contour::surfItem recs[] = {rec(7, 1, 1), rec(8, 1, 2), rec(7, 1, 5), rec(9, 2, 1)};
  for (const auto& r : recs) contour::surfSeqDETAIL(++contour::surfSeqDETAILSize) = r;
  make_surfUnicListByContour();
  ASSERT_EQ(surfUnicListByContoursize, 2);
  EXPECT_EQ(surfUnicListByContour(1), 7);
  EXPECT_EQ(surfUnicListByContour(2), 9);
  EXPECT_EQ(surfUnicListByContourCNT(2), 2);
}

TEST_F(PlanEnvironmentTest, ContourOrderedSurfacesFromTheOptionList) {
  // With the option at 1 the list stays empty although an entry is waiting, and the option keeps
  // its value.
  Opt.CONTOURASLIST = 1;
  frame::surfUnicAsList[0] = 4;
  frame::surfUnicAsListSize = 1;
  make_surfUnicListByContour();
  EXPECT_EQ(surfUnicListByContoursize, 0);
  EXPECT_EQ(Opt.CONTOURASLIST, 1);

  Opt.CONTOURASLIST = 2;
  // With the option at 2 the entries are taken without their sign, so -6 becomes 6. The source
  // arrays count from 0 and the result from 1: group 11 + 2 = 13 arrives at index 3.
  const int list[] = {4, -6, 9};
  for (int i = 0; i < 3; ++i) {
    frame::surfUnicAsList[static_cast<std::size_t>(i)] = list[i];
    frame::surfUnicAsListGroup[static_cast<std::size_t>(i)] = 11 + i;
  }
  frame::surfUnicAsListSize = 3;
  make_surfUnicListByContour();
  ASSERT_EQ(surfUnicListByContoursize, 3);
  EXPECT_EQ(surfUnicListByContour(2), 6);
  EXPECT_EQ(surfUnicListByContourCNT(3), 13);
}

TEST_F(PlanEnvironmentTest, HasAllBits) {
  EXPECT_TRUE(HasAllBits(5, 1));
  // Every bit of the second number must be set in the first: 7 = 4 + 2 + 1 covers 6 = 4 + 2, while
  // 2 has only one of the two.
  EXPECT_TRUE(HasAllBits(7, 6));
  EXPECT_FALSE(HasAllBits(4, 1));
  EXPECT_FALSE(HasAllBits(2, 6));
}

}  // namespace
}  // namespace vz::kernel::plan::testing
