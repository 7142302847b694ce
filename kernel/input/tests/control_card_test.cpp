/*
 * Checks how lines of the control card become items. Most tests pass single lines to rozuKK and
 * then look at the item tables, the per-item records and the messages; one reads a whole
 * technology file instead. Items pile up in run-wide tables within a test, so expected item
 * numbers depend on the order of the calls and on starting from an empty card.
 */
#include "kernel/input/control_card.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/tests/technology_fixture.h"

namespace vz::kernel::input::testing {
namespace {

class ControlCardTest : public TechnologyTest {
 protected:
  // The fixed grade arguments come back in the item's record: "h12 " as CKT4, 12 as RKT and -1 as
  // NLitem. IKKK is the running count and stands at 1 after the first item.
  void item(int op, int BR, int NR, int KR, const std::string& nominal, float bo, float ho, int row,
            const std::string& runout = "") {
    rozuKK(IKKK, op, 0, BR, runout, NR, KR, 0, nominal, bo, ho, "h12 ", 12, -1, row);
  }
};

TEST_F(ControlCardTest, ADimensionItemCollectsItsRecord) {
  // "D40" is taken apart: the letter D gives the type, the number 40 goes to PK, and the record
  // also keeps the text padded with blanks.
  item(20, 0, 1, 3, "D40", 0.1f, -0.1f, 7);
  ASSERT_EQ(KK_TABLES.IKK, 1);
  EXPECT_EQ(IKKK, 1);
  EXPECT_EQ(KK_TABLES.DrK(1), 0);
  EXPECT_EQ(KK_TABLES.THK(1), 1);
  EXPECT_EQ(KK_TABLES.TKK(1), 3);
  EXPECT_EQ(KK_TABLES.TTRk(1), 7);
  EXPECT_FLOAT_EQ(KK_TABLES.PK(1), 40.0f);
  EXPECT_FLOAT_EQ(KK_TABLES.TcoffK(1), 2.0f);
  const KkItemRecord& r = KK_ITEM_RECORDS(1);
  EXPECT_EQ(r.operation, 20);
  EXPECT_EQ(r.direction, 0);
  EXPECT_EQ(r.startSurface, 1);
  EXPECT_EQ(r.endSurface, 3);
  EXPECT_FLOAT_EQ(r.nominal, 40.0f);
  EXPECT_EQ(r.nominalText, "D40         ");
  EXPECT_FLOAT_EQ(r.upper, 0.1f);
  EXPECT_FLOAT_EQ(r.lower, -0.1f);
  EXPECT_EQ(r.RKT, 12);
  EXPECT_EQ(r.CKT4, "h12 ");
  EXPECT_EQ(r.NLitem, -1);
  EXPECT_EQ(r.row, 7);
  EXPECT_EQ(r.typeLetter, 'D');
  EXPECT_EQ(r.typeCode, DimTypeByLetter('D'));
  std::string name;
  DimTypeCtrl(name, 1);
  EXPECT_EQ(name, "Dk1  ");
  EXPECT_TRUE(messages.empty());
}

TEST_F(ControlCardTest, ItemsAreNumberedWithinTheirOperation) {
  item(20, 0, 1, 3, "40", 0, 0, 4);
  item(20, 0, 1, 5, "120", 0, 0, 5);
  item(30, 0, 1, 3, "40", 0, 0, 6);
  // KKOPERNUM is indexed by the row in the file, not by the item: rows 4 and 5 of operation 20 get
  // 1 and 2, and row 6 starts again at 1 for operation 30.
  EXPECT_EQ(KKOPERNUM(4), 1);
  EXPECT_EQ(KKOPERNUM(5), 2);
  EXPECT_EQ(KKOPERNUM(6), 1);
}

TEST_F(ControlCardTest, ARunoutLineGivesTwoItemsOnlyInRunoutMode) {
  frame::Opt.PRINBIEN = 1;
  // Base 3 with runout 0.02 gives item 1, marked 99 and running from 3 to 7; the dimension from
  // surface 5 follows as item 2.
  item(20, 3, 5, 7, "40", 0, 0, 2, "0.02");
  ASSERT_EQ(KK_TABLES.IKK, 2);
  EXPECT_EQ(KK_TABLES.DrK(1), 99);
  EXPECT_EQ(KK_TABLES.THK(1), 3);
  EXPECT_EQ(KK_TABLES.TKK(1), 7);
  EXPECT_FLOAT_EQ(KK_TABLES.PK(1), 0.02f);
  EXPECT_EQ(KK_TABLES.THK(2), 5);
  // Without this the two items above would still count, and the single item expected below could
  // not be told from them.
  clearControlCard();
  frame::Opt.PRINBIEN = 0;
  item(20, 3, 5, 7, "40", 0, 0, 2, "0.02");
  EXPECT_EQ(KK_TABLES.IKK, 1);
  frame::Opt.PRINBIEN = 1;
  // Start surface 0 and an empty nominal leave only the runout on the line, so T202 is judged on
  // the value 15 alone.
  item(20, 3, 0, 7, "", 0, 0, 3, "15");
  EXPECT_EQ(codes(), std::vector<std::string>{"T202"});
  EXPECT_EQ(messages[0].col, TTR_COLS(7));
  // 12 is the largest runout value
  for (const auto& [text, bad] : {std::pair{"12", false}, {"12.5", true}, {"13", true}}) {
    messages.clear();
    item(20, 3, 0, 7, "", 0, 0, 3, text);
    EXPECT_EQ(messagesWith("T202").size(), bad ? 1u : 0u) << text;
  }
}

TEST_F(ControlCardTest, DeviationsAreChecked) {
  struct Case {
    float bo, ho;
    bool bad;
  };
  // Equal deviations give a tolerance of nothing; one of them 0 and the
  // other not is still judged; a lower deviation beyond 61 alone is enough.
  for (const Case c :
       {Case{0, 0, false}, Case{0.1f, 0.2f, true}, Case{70, 0, true}, Case{0.1f, -0.1f, false}, Case{0.1f, 0.1f, true},
        Case{-0.1f, -0.1f, true}, Case{0, 0.1f, true}, Case{0.1f, 0, false}, Case{0.1f, -70, true}}) {
    // Only the messages are cleared; the items of earlier cases stay on the card, which does not
    // affect the check of the deviations.
    messages.clear();
    item(20, 0, 1, 3, "40", c.bo, c.ho, 9);
    // The upper deviation must lie above the lower one: 0.1 and 0 pass, 0 and 0.1 do not. Two
    // zeros are the one equal pair let through.
    EXPECT_EQ(!messagesWith("T213").empty(), c.bad) << c.bo << " " << c.ho;
    // EXPECT_EQ does not end the test when it fails, so the list is tested again before its first
    // element is read.
    if (c.bad && !messagesWith("T213").empty()) {
      EXPECT_EQ(messagesWith("T213")[0].col, TTR_COLS(13));
      EXPECT_EQ(messagesWith("T213")[0].row, 9);
    }
  }
}

TEST_F(ControlCardTest, AFullCardKeepsItsItemsAndSaysSo) {
  // Fills the card exactly to its capacity without a message. The refused line has row 2 while
  // these have row 1, so the row in T155 shows which line was turned away.
  for (int i = 0; i < kKkCapacity; ++i) item(20, 0, 1, 3, "40", 0, 0, 1);
  EXPECT_TRUE(messages.empty());
  item(20, 0, 1, 3, "40", 0, 0, 2);
  EXPECT_EQ(KK_TABLES.IKK, kKkCapacity);
  ASSERT_EQ(codes(), std::vector<std::string>{"T155"});
  EXPECT_EQ(messages[0].row, 2);
}

// With one place left, a line carrying a runout and a dimension stores the
// runout as the last item and is refused the dimension.
TEST_F(ControlCardTest, TheLastPlaceTakesTheRunoutOfALineWithTwoItems) {
  frame::Opt.PRINBIEN = 1;
  for (int i = 0; i < kKkCapacity - 1; ++i) item(20, 0, 1, 3, "40", 0, 0, 1);
  EXPECT_TRUE(messages.empty());
  item(30, 3, 5, 7, "40", 0, 0, 4, "0.02");
  ASSERT_EQ(KK_TABLES.IKK, kKkCapacity);
  EXPECT_EQ(IKKK, kKkCapacity);
  EXPECT_EQ(KK_TABLES.DrK(kKkCapacity), 99);
  EXPECT_EQ(KK_TABLES.THK(kKkCapacity), 3);
  EXPECT_EQ(KK_TABLES.TTRk(kKkCapacity), 4);
  // The line is refused once, for its second item only; the stored runout keeps its row 4.
  ASSERT_EQ(codes(), std::vector<std::string>{"T155"});
  EXPECT_EQ(messages[0].row, 4);
}

TEST_F(ControlCardTest, TheItemRangeOfATechnologicalDimension) {
  int first = 0, last = 0;
  FindKKItemRange(0, 1, 10000, first, last);
  // With no item found, first stays above last (10000 and 0), so a loop from first to last does
  // nothing.
  EXPECT_EQ(first, 10000);
  EXPECT_EQ(last, 0);
  item(20, 0, 1, 3, "40", 0, 0, 3);
  item(20, 0, 1, 5, "40", 0, 0, 4);
  item(30, 0, 1, 5, "40", 0, 0, 8);
  // Rows 3 and 4 lie between 2 and 5, giving items 1 and 2; item 3 stands in row 8 and is left
  // out. The results are item numbers, the limits are rows.
  FindKKItemRange(0, 2, 5, first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);
  FindKKItemRange(1, 2, 5, first, last);
  EXPECT_EQ(first, 10000);
}

TEST_F(ControlCardTest, AControlCardLineOfTheTechnologyNeverBecomesADimension) {
  writeTkr(exampleShaftTkr());
  auto lines = exampleShaftFaces();
  // Inserted at index 4, the line becomes row 5 of the file. The K after operation 10 sends it to
  // the control card, so NTTR stays at 6.
  lines.insert(lines.begin() + 4, ttrLine("10K", 1, 3, "40.5", 0.0, -0.25, "12", ""));
  writeTtr(lines);
  readDirection(0);
  EXPECT_EQ(TTR_DIMS.NTTR, 6);
  ASSERT_EQ(KK_TABLES.IKK, 1);
  EXPECT_EQ(KK_ITEM_RECORDS(1).row, 5);
  EXPECT_EQ(KK_ITEM_RECORDS(1).operation, 10);
  EXPECT_EQ(KKOPERNUM(5), 1);
  EXPECT_TRUE(messages.empty()) << messages[0];
  // A later direction does not collect the items again.
  frame::PrinKK = 2;
  readDirection(0);
  EXPECT_EQ(KK_TABLES.IKK, 1);
  // PrinKK is a run-wide value that outlives this test, so it is put back to 1.
  frame::PrinKK = 1;
}

TEST_F(ControlCardTest, TheDiagnosticPrintoutShowsTheWholeBlock) {
  item(20, 0, 1, 3, "40", 0, 0, 4);
  KK_TABLES.DopUr(1) = 0.5f;
  std::vector<std::string> log;
  frame::setPrintSinks({[&](std::string_view l) { log.emplace_back(l); }, nullptr});
  DEBUG_PRINT_IKR_IKRK_IKK(7);
  // The sink holds a reference to the local log, so it has to be removed before log goes out of
  // scope.
  frame::setPrintSinks({});
  // Stops the test on a wrong line count, since the checks below index up to log[12].
  ASSERT_EQ(log.size(), 13u);
  EXPECT_NE(log[0].find("CNTRL_K_ALL:      1 DET_K_wZ:"), std::string::npos) << "[" << log[0] << "]";
  EXPECT_NE(log[5].find("THK:      1      0"), std::string::npos) << "[" << log[5] << "]";
  // Position 0 means the line begins with the right-aligned argument 7 of the call.
  EXPECT_EQ(log[10].find("           7"), 0u) << log[10];
  EXPECT_NE(log[10].find("DopUr :"), std::string::npos);
  EXPECT_EQ(log[12], " *&* ACADKK_M.DEBUG_PRINT_IKR_IKRK_IKK ------------------------------------------");
}

}  // namespace
}  // namespace vz::kernel::input::testing
