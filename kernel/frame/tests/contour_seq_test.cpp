/*
 * Checks how a contour sequence typed as text becomes the global list of surfaces with their group
 * codes. ParseContourSeq first blanks starred items and cuts comments in the text; MakeSurfAsList
 * then checks the brackets and numbers, appends the surfaces and returns the tidied text. The list
 * grows from one sequence to the next, so the order of calls within a test matters.
 */
#include "kernel/frame/contour_seq.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/tests/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace vz::kernel::frame {
namespace {

class ContourSeqTest : public test_support::RunFixture {
 protected:
  ContourSeqTest() : RunFixture("contour_seq") {}

  static std::vector<int> surfaces() { return {surfUnicAsList.begin(), surfUnicAsList.begin() + surfUnicAsListSize}; }
  static std::vector<int> groups() {
    return {surfUnicAsListGroup.begin(), surfUnicAsListGroup.begin() + surfUnicAsListSize};
  }
  // Both steps, as the options reader takes a kept sequence.
  static std::string take(std::string text, int n) {
    // The text is changed in place, so the second step sees the cleaned sequence.
    ParseContourSeq(text);
    return MakeSurfAsList(text, n);
  }
};

TEST_F(ContourSeqTest, ParseDropsCommentsAndStarredItems) {
  struct Case {
    const char* in;
    const char* out;
  };
  // "*2," is replaced by three blanks, so the 3 keeps its column. At the end of a text the comma
  // before the starred item goes too.
  for (const Case& c : {Case{"1,*2,3", "1,   3"},
                        {"1,2,*3", "1,2"},
                        {"1,2@old 7,8", "1,2"},
                        {"(1,*2),3", "(1,  ),3"},
                        {"10, 12, 14   ", "10, 12, 14"},
                        {"*1", ""},
                        {"", ""},
                        {"(1,2),3", "(1,2),3"}}) {
    std::string t = c.in;
    ParseContourSeq(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST_F(ContourSeqTest, GroupsAndCodesAcrossSequences) {
  EXPECT_EQ(surfUnicAsListSize, 1);  // the empty list
  EXPECT_EQ(take("10,12,(14,16),18", 1), "10,12, 14,16 ,18");
  EXPECT_EQ(surfaces(), (std::vector<int>{10, 12, 14, 16, 18}));
  // A code is ten times the sequence number, plus the number of the bracket pair within it. In
  // sequence 2, surface 20 gets 20, (22) gets 21 and (24,26) gets 22.
  EXPECT_EQ(groups(), (std::vector<int>{10, 10, 11, 11, 10}));

  EXPECT_EQ(take("18,20,(22),(24,26)", 2), "18,20, 22 , 24,26");
  EXPECT_EQ(surfaces(), (std::vector<int>{10, 12, 14, 16, 18, 20, 22, 24, 26}));
  EXPECT_EQ(groups(), (std::vector<int>{10, 10, 11, 11, 10, 20, 21, 22, 22}));
  EXPECT_EQ(surfUnicAsList[9], EMPTY_CELL);
}

TEST_F(ContourSeqTest, SingleSurfaceSequencesFollowEachOther) {
  // The size is 1 both for the empty list and after this call, so size alone cannot tell whether
  // surface 7 belongs in the first or the second cell.
  take("5", 1);
  take("7", 2);
  EXPECT_EQ(surfaces(), (std::vector<int>{5, 7}));
  EXPECT_EQ(groups(), (std::vector<int>{10, 20}));
}

TEST_F(ContourSeqTest, EmptyItemsKeepTheSurfacesAfterThemAndLeaveNothingBehind) {
  EXPECT_EQ(take("1,*2,3", 1), "1,3");
  // Brackets become blanks, and the comma before the dropped item disappears with it.
  EXPECT_EQ(take("(4,*5),6", 2), " 4 ,6");
  EXPECT_EQ(take("7,,8,", 3), "7,8");
  EXPECT_EQ(surfaces(), (std::vector<int>{1, 3, 4, 6, 7, 8}));
  EXPECT_EQ(groups(), (std::vector<int>{10, 10, 21, 20, 30, 30}));
  EXPECT_EQ(surfUnicAsList[6], EMPTY_CELL);
  EXPECT_EQ(surfUnicAsList[7], EMPTY_CELL);
}

TEST_F(ContourSeqTest, BadSequencesRaiseTpgrAndChangeNothing) {
  take("1,2", 1);
  // Nested, reversed and unclosed brackets, an item that is no number, and a closing bracket too
  // many.
  for (const char* bad : {"((1,2),3)", ")1(", "(1,2", "1,x,3", "1,2)"}) {
    std::string t = bad;
    ParseContourSeq(t);
    log.clear();
    EXPECT_THROW(MakeSurfAsList(t, 2), KernelStop) << bad;
    EXPECT_TRUE(logHasMessage("TPGR")) << bad;
    EXPECT_EQ(surfaces(), (std::vector<int>{1, 2})) << bad;
    clearErroutState();
  }
}

TEST_F(ContourSeqTest, WithStopsSuppressedABadSequenceAddsNothing) {
  Opt.ERROROFF = 1;
  take("1,2", 1);
  // The 3 is valid by itself, but nothing of a sequence with an open bracket may be stored.
  std::string t = "3,(4";
  EXPECT_EQ(MakeSurfAsList(t, 2), "");
  EXPECT_TRUE(logHasMessage("TPGR"));
  EXPECT_EQ(surfaces(), (std::vector<int>{1, 2}));
  EXPECT_EQ(take("5", 3), "5");
  EXPECT_EQ(surfaces(), (std::vector<int>{1, 2, 5}));
}

}  // namespace
}  // namespace vz::kernel::frame

namespace vz::kernel::frame {
namespace {

TEST_F(ContourSeqTest, DebugTraceDoesNotChangeTheResult) {
  DebugSwitch = true;
  EXPECT_EQ(take("1,*2,(3)", 1), "1, 3");
  EXPECT_EQ(surfaces(), (std::vector<int>{1, 3}));
  EXPECT_EQ(groups(), (std::vector<int>{10, 11}));
}

}  // namespace
}  // namespace vz::kernel::frame
