/*
 * Checks the helpers that classify surfaces: kind codes, runout marks, numbers of layer surfaces,
 * surface lists and the choice of a runout's base. The tests call these helpers directly instead
 * of reading a drawing. Data passes through global lists (XTOlist, COATlist, dopBASES, existsBASES
 * and the part's surfaces), so a test fills the lists a helper consults before calling it.
 * Complaints arrive in the fixture's message list, which is cleared wherever a later check counts
 * from zero.
 */
#include "kernel/input/surface_kinds.h"

#include "kernel/frame/options.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <gtest/gtest.h>

namespace vz::kernel::input {
namespace {

using frame::utf8To866;
using testing::DrawingTest;

using SurfaceKinds = DrawingTest;

TEST_F(SurfaceKinds, KindCodesFoldShortFormsAndReportUnknownOnes) {
  struct Case {
    const char* text;
    int kind;
  };
  // A short form is not simply a prefix: "В" and "ВАЛ" give 7, but "ВА" gives 8. "СТЫК" shares 4
  // with "ОСЬ".
  const Case cases[] = {{"ЛВ", 1},   {"Л", 1},    {"ОТВ", 2},  {"ОТ", 2},  {"ДОТВ", 3}, {"ОСЬ", 4},
                        {"ОС", 4},   {"ДОСЬ", 5}, {"ПР", 6},   {"П", 6},   {"ВАЛ", 7},  {"В", 7},
                        {"ДВАЛ", 8}, {"ВА", 8},   {"СТЫК", 4}, {"РБ", 15}, {"ПЛ", 22},  {"*", 26}};
  for (const Case& c : cases) {
    int kind = -1;
    ffzls(utf8To866(c.text), 12, 3, kind, 3);
    EXPECT_EQ(kind, c.kind) << c.text;
  }
  EXPECT_TRUE(messages.empty());

  // 99 is no kind code, so it shows that a refused text does not touch the output. Lower case is
  // not folded and gives K601. With 0 as the second argument only K119 at column 2 appears,
  // although the text is empty too; the same empty text with 12 gives K601 at column 3.
  int kind = 99;
  ffzls(utf8To866("вал"), 12, 4, kind, 3);
  ffzls("", 0, 5, kind, 3);
  ffzls("", 12, 6, kind, 3);
  EXPECT_EQ(kind, 99);  // left as it was
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].code, "K601");
  EXPECT_EQ(messages[0].ints, std::vector<int>{12});
  // The text is reported padded to four characters, hence the blank after the three letters.
  EXPECT_EQ(messages[0].texts[0], utf8To866("вал") + " ");
  EXPECT_EQ(messages[0].row, 4);
  EXPECT_EQ(messages[0].col, 3);
  EXPECT_EQ(messages[1].code, "K119");
  EXPECT_EQ(messages[1].row, 5);
  EXPECT_EQ(messages[1].col, 2);
  EXPECT_EQ(messages[2].code, "K601");
  EXPECT_EQ(messages[2].col, 3);
}

TEST_F(SurfaceKinds, RunoutMarkInTheFirstTwelveCharacters) {
  struct Case {
    std::string designation;
    bool mark;
  };
  // The mark may stand anywhere in the first twelve characters, so the B in position 13 is not
  // seen. Latin B, b and Cyrillic Б count, while Cyrillic В, which looks like the Latin letter,
  // does not.
  const Case cases[] = {{"B0.05", true},  {"b0.05", true},          {utf8To866("Б0.05"), true},
                        {"0.05 B", true}, {"123456789012B", false}, {utf8To866("В0.05"), false},
                        {"50h7", false}};
  for (const Case& c : cases) {
    std::string out;
    std::string kind = "xx";
    EXPECT_EQ(FindRunoutMark(c.designation, out, kind), c.mark) << c.designation;
    EXPECT_EQ(kind, c.mark ? utf8To866("РБ") : std::string("xx"));
    EXPECT_EQ(out.size(), 12u);
  }
  std::string out, kind;
  FindRunoutMark("b0.05", out, kind);
  // The mark is replaced by a blank, not removed, so the value keeps its column; seven more blanks
  // fill the width of 12.
  EXPECT_EQ(out, " 0.05       ");
}

TEST_F(SurfaceKinds, LayerSurfacesAndLayerDimensions) {
  // A layer surface carries its real surface's number plus 200 for XTOlist or plus 400 for
  // COATlist: 7 becomes 207 and 9 becomes 409.
  XTOlist(1) = 7;
  XTOCount = 1;
  COATlist(1) = 9;
  COATCount = 1;
  EXPECT_EQ(Is_RealSurfFor_XTO_COATING(7), 200);
  EXPECT_EQ(Is_RealSurfFor_XTO_COATING(9), 400);
  EXPECT_EQ(Is_RealSurfFor_XTO_COATING(8), 0);
  EXPECT_EQ(Is_surf_XTO_COATING(207), 200);
  EXPECT_EQ(Is_surf_XTO_COATING(409), 400);
  EXPECT_EQ(Is_surf_XTO_COATING(7), 0);

  // The size of the result is the layer step and its sign depends on the third argument: 7 gives
  // -200, 2 gives 200. With 4 a layer pair is refused with K014, but 5 and 12 differ by 7, which
  // is no layer step, so nothing is reported.
  EXPECT_EQ(Is_XTO_COATING(5, 205, 7, 3), -200);
  EXPECT_EQ(Is_XTO_COATING(5, 205, 2, 3), 200);
  EXPECT_EQ(Is_XTO_COATING(5, 405, 1, 3), 400);
  EXPECT_EQ(Is_XTO_COATING(5, 12, 4, 3), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(Is_XTO_COATING(5, 205, 4, 3), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "K014");
  EXPECT_EQ(messages[0].ints, (std::vector<int>{5, 205}));
  EXPECT_EQ(messages[0].row, 3);
  messages.clear();
  EXPECT_EQ(Is_XTO_COATING(5, 405, 4, 6), 0);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].code, "WK53");
  EXPECT_EQ(messages[1].ints, std::vector<int>{405});
  EXPECT_EQ(messages[1].col, 2);
}

TEST_F(SurfaceKinds, CoatingPairsAreNormalisedAndRestored) {
  COATlist(1) = 3;
  COATCount = 1;
  // RestoreCOATlist needs a saved copy to bring 3 back after the entry has been struck out with
  // -1.
  COATlistSaved(1) = 3;
  int a = 3, b = 9;
  EXPECT_FALSE(NormalizeCoatPair(a, b));
  EXPECT_EQ(a, 403);
  EXPECT_EQ(b, 9);
  // Here the pair already holds both the surface and its layer, 3 and 403. The result is true with
  // the layer first, whereas 3 with the unrelated 9 only became 403 and gave false.
  a = 3, b = 403;
  EXPECT_TRUE(NormalizeCoatPair(a, b));
  EXPECT_EQ(a, 403);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(COATlist(1), -1);
  RestoreCOATlist();
  EXPECT_EQ(COATlist(1), 3);
  EXPECT_TRUE(IsLayerPair(5, 205));
  EXPECT_FALSE(IsLayerPair(5, 305));
}

TEST_F(SurfaceKinds, SurfaceNumbering) {
  EXPECT_EQ(SurfNoMod1000(2017), 17);
  EXPECT_EQ(SurfNoMod1000(17), 17);
  EXPECT_TRUE(IsSurfNo1000to2999(2999));
  EXPECT_FALSE(IsSurfNo1000to2999(3000));
}

TEST_F(SurfaceKinds, SurfaceListOptionsAndTheirCheck) {
  // The repeated 5 and -3 are taken once and 0 is dropped. Negative entries go to the second list
  // without their sign, and the text is rewritten to the positive ones kept, "5,7".
  std::string text = "5,7,-3,5,0,-3";
  int count = 0, negCount = 0;
  ReadSurfList(text, dopBASES, count, "WP02", &NOTBASES, &negCount);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(dopBASES(1), 5);
  EXPECT_EQ(dopBASES(2), 7);
  EXPECT_EQ(negCount, 1);
  EXPECT_EQ(NOTBASES(1), 3);
  EXPECT_EQ(frame::trimRight(text), "5,7");
  EXPECT_TRUE(messages.empty());

  std::string bad = "5,x7";
  ReadSurfList(bad, dopBASES, count, "WP02");
  ASSERT_EQ(messagesWith("WP02").size(), 1u);

  messages.clear();
  partSurfacesAppend(4, 1);
  partSurfacesAppend(6, 7);
  frame::CheckedList<int, 1, kBaseListCapacity> list{"list", drawingListOutOfRange};
  list(1) = 4;
  // 99 is no surface of the part. Its cell is emptied in place, so 6 stays at index 3 and the list
  // is not closed up.
  list(2) = 99;
  list(3) = 6;
  CHECK_SURF_LIST("WP08", "4,99,6", list, 3, false);
  EXPECT_EQ(list(1), 4);
  EXPECT_EQ(list(2), frame::EMPTY_CELL);
  EXPECT_EQ(list(3), 6);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].code, "WP08");
  EXPECT_EQ(messages[0].texts[1], "99");
}

// A missing surface of a list with one direction chosen is named once more
// with that direction (WPZ1) unless the list's own code is a warning; a code
// beginning with "*" gives WPZ1 alone; -1 (all directions) gives no WPZ1.
TEST_F(SurfaceKinds, MissingListSurfacesWithTheChosenDirection) {
  partSurfacesAppend(4, 1);
  struct Case {
    const char* code;
    int first;
    std::vector<std::string> codes;
  };
  // Direction 0 counts as chosen, so TP77 gets WPZ1 ahead of its own code. "*TPZ1" with -1 reports
  // nothing, yet the cell is still emptied.
  const Case cases[] = {{"WP08", 2, {"WP08"}}, {"WP08", -1, {"WP08"}},        {"*TPZ1", 2, {"WPZ1"}},
                        {"*TPZ1", -1, {}},     {"TP77", 0, {"WPZ1", "TP77"}}, {"****", 3, {"WPZ1"}}};
  for (const Case& c : cases) {
    messages.clear();
    frame::FirstDirection = c.first;
    frame::CheckedList<int, 1, kBaseListCapacity> list{"list", drawingListOutOfRange};
    list(1) = 4;
    list(2) = 99;
    CHECK_SURF_LIST(c.code, "4,99", list, 2, false);
    EXPECT_EQ(codes(), c.codes) << c.code << " " << c.first;
    EXPECT_EQ(list(2), frame::EMPTY_CELL);
    const auto wpz1 = messagesWith("WPZ1");
    if (!wpz1.empty()) {
      EXPECT_EQ(wpz1[0].ints, std::vector<int>{c.first});
      EXPECT_EQ(wpz1[0].texts, std::vector<std::string>{"4,99"});
    }
  }
}

// In runout mode only the direction calculated (the first one chosen) keeps
// its rows; -1 (all directions chosen) filters nothing. Direction 0 is a
// direction like any other.
TEST_F(SurfaceKinds, RunoutModePassesOverTheOtherDirections) {
  struct Case {
    int prinbien, first, d;
    bool passedOver;
  };
  const Case cases[] = {{0, 1, 2, false}, {1, -1, 2, false}, {1, -1, 0, false}, {1, 1, 1, false},
                        {1, 1, 2, true},  {1, 0, 1, true},   {1, 0, 0, false},  {2, 3, 0, true}};
  for (const Case& c : cases) {
    frame::Opt.PRINBIEN = static_cast<std::int16_t>(c.prinbien);
    frame::FirstDirection = c.first;
    EXPECT_EQ(RunoutDirFilter(c.d), c.passedOver) << c.prinbien << " " << c.first << " " << c.d;
  }
  // Opt is global, so the 2 of the last case would otherwise stay set after the loop.
  frame::Opt.PRINBIEN = 0;
}

TEST_F(SurfaceKinds, BaseOfARunout) {
  partSurfacesAppend(2, 7);
  partSurfacesAppend(5, 7);
  partSurfacesAppend(8, 1);
  dopBASES(1) = 5;
  dopBASES(2) = 8;
  dopBASESCount = 2;
  add_existBASES(8, "T");
  add_existBASES(2, "T");
  // A base already in the list is not added again, so the count stays at 2.
  add_existBASES(8, "T");
  EXPECT_EQ(existsBASESCount, 2);
  // 5 leads dopBASES, but it is the second argument and not among the existing bases, so the next
  // candidate, 8, is taken.
  EXPECT_EQ(GetBIENbase_from_BienBaseList_and_ExistSurfs(2, 5, "T"), 8);
  dopBASESCount = 0;
  // Without emptying the list, 8 and 2 from the first half would still be candidates.
  existsBASES.fill(frame::EMPTY_CELL);
  existsBASESCount = 0;
  add_existBASES(5, "T");
  add_existBASES(2, "T");
  // With dopBASES empty the existing bases decide. 5 was added first but is the second argument;
  // the result 2 shows that the first argument may itself be the base.
  EXPECT_EQ(GetBIENbase_from_BienBaseList_and_ExistSurfs(2, 5, "T"), 2);
  // Two surfaces of kind 7 give "РБ", kind 7 with kind 1 gives "ТБ", each padded to three
  // characters.
  EXPECT_EQ(RunoutKindText(2, 5), utf8To866("РБ "));
  EXPECT_EQ(RunoutKindText(2, 8), utf8To866("ТБ "));
  EXPECT_TRUE(messages.empty());
  // An unknown surface yields 0 and an ER03 message, so this call has to follow the check that no
  // messages were given.
  EXPECT_EQ(GetSurfType(77), 0);
  EXPECT_EQ(messagesWith("ER03").size(), 1u);
}

}  // namespace
}  // namespace vz::kernel::input
