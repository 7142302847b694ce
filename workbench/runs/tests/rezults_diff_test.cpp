/*
 * Checks the comparison of a current result with a saved one: how lines pair up, the counts and
 * colours shown, the jumps between differences, and the marks put into column 0 for an export.
 * Most tests go through compare(), which sets the saved memo and then hands over the current
 * lines, since the comparison reads the memo as it stands at that moment. Row kinds are checked as
 * one short string, a sign per grid row. The first-activation flag lives in the shared runs state,
 * so the fixture resets that state before and after each test.
 */
#include "workbench/runs/rezults_diff.h"

#include "workbench/office/tests/office_test_support.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vz::runs {
namespace {

using vz::office::testing::RecordingPresenter;
using vz::office::testing::ScratchDir;

/// Records every message and answers questions with a set result.

std::vector<office::RichLine> lines(std::initializer_list<const char*> texts) {
  std::vector<office::RichLine> out;
  for (const char* t : texts) out.push_back(office::RichLine{t});
  return out;
}

/// The kinds of the grid rows: = equal, + only saved, - only current, * changed.
std::string kinds(const TRezultsDiff& d) {
  std::string out;
  // rowKind is used as an index into the literal, so 0 is equal, 1 only saved, 2 only current and
  // 3 changed. The signs here run opposite to the marks in column 0, where a line found only in
  // the current text gets plus signs.
  for (int r = 0; r < d.ResultGrid.rowCount(); ++r) out += "=+-*"[d.rowKind(r)];
  return out;
}

struct RezultsDiffTest : ::testing::Test {
  TRezultsDiff d;
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scoped{presenter};
  void SetUp() override { resetRunsState(); }
  void TearDown() override { resetRunsState(); }
  /// The saved side, then the current result as a kernel run hands it over.
  void compare(const std::vector<office::RichLine>& current, std::vector<office::RichLine> saved) {
    // The memo has to be filled before the call below, which compares against whatever it holds.
    d.rmFile2.Lines = std::move(saved);
    d.RezultsDiff_LoadCurrentRezult_And_Compare(current);
  }
};

TEST_F(RezultsDiffTest, ACurrentTextWithOneExtraMiddleLine) {
  compare(lines({"one", "two", "three", "NEW", "four", "five"}), lines({"one", "two", "three", "four", "five"}));
  EXPECT_EQ(d.statusPanels(),
            (std::array<std::string, 4>{" Равных: 5", " Измененных: 0", " Добавленных: 1", " Удаленных: 0"}));
  ASSERT_EQ(kinds(d), "===-==");
  EXPECT_EQ(d.ResultGrid.rowCells(3), (std::vector<std::string>{"4", "NEW", "", ""}));
  EXPECT_EQ(d.ResultGrid.rowCells(4), (std::vector<std::string>{"5", "four", "4", "four"}));
  // The arguments are column, then row. The lowest byte of the colour is red, so 0x00FFFF is full
  // red and green without blue.
  EXPECT_EQ(d.cellBackground(1, 3), 0x00FFFFu);  // yellow: only in the current text
  EXPECT_EQ(d.cellBackground(3, 4), vz::model::clWindow);
  EXPECT_EQ(d.cellBackground(0, 4), vz::model::clBtnFace);
}

TEST_F(RezultsDiffTest, CountsAndColoursByKind) {
  struct Case {
    std::vector<office::RichLine> current, saved;
    const char* kinds;
    std::array<std::string, 4> panels;
  };
  // The first case shows that letter case, blanks and tabs do not count: "B\t2" equals "b2". In
  // the last, b pairs with X as a changed line and Y is left over as a line found only in the
  // saved text, counted as deleted.
  const Case cases[] = {
      {lines({"Размер  A1", "B\t2"}),
       lines({"размер a1", "b2"}),
       "==",
       {" Равных: 2", " Измененных: 0", " Добавленных: 0", " Удаленных: 0"}},
      {lines({"a", "b", "c"}),
       lines({"a", "X", "c"}),
       "=*=",
       {" Равных: 2", " Измененных: 1", " Добавленных: 0", " Удаленных: 0"}},
      {lines({"a", "b", "c"}),
       lines({"a", "X", "Y", "c"}),
       "=*+=",
       {" Равных: 2", " Измененных: 1", " Добавленных: 0", " Удаленных: 1"}},
  };
  for (const Case& c : cases) {
    // The same object serves the three cases, so each comparison must fully replace the rows and
    // counts of the one before.
    compare(c.current, c.saved);
    EXPECT_EQ(kinds(d), c.kinds);
    EXPECT_EQ(d.statusPanels(), c.panels);
  }
  // These look at the grid left by the last case, "=*+=": row 1 is the changed line and row 2 the
  // one found only in the saved text.
  EXPECT_EQ(d.cellBackground(1, 1), 0xC0DCC0u);
  EXPECT_EQ(d.cellBackground(3, 2), 0xFCFFDFu);
}

TEST_F(RezultsDiffTest, AnEmptySideShowsTheRawLinesOfTheOther) {
  compare(lines({"a", "b"}), {});
  EXPECT_EQ(d.Diff.Count(), 0);
  // With one side empty no comparison is made, so the four panels are empty texts rather than zero
  // counts.
  EXPECT_EQ(d.statusPanels(), (std::array<std::string, 4>{}));
  ASSERT_EQ(d.ResultGrid.rowCount(), 2);
  EXPECT_EQ(d.ResultGrid.rowCells(1), (std::vector<std::string>{"2", "b", "", ""}));
  EXPECT_EQ(d.cellBackground(1, 0), vz::model::clWindow);
  // Without records the jumps still work and here simply move to the neighbouring row.
  EXPECT_EQ(d.NextChanges1Click(0, 0, 10).row, 1);
  EXPECT_EQ(d.PreviousChanges1Click(1, 0, 10).row, 0);
  // No current result: the saved one stands on its side, numbered.
  compare({}, lines({"x", "y", "z"}));
  ASSERT_EQ(d.ResultGrid.rowCount(), 3);
  EXPECT_EQ(d.ResultGrid.rowCells(0), (std::vector<std::string>{"", "", "1", "x"}));
  EXPECT_EQ(d.ResultGrid.rowCells(2), (std::vector<std::string>{"", "", "3", "z"}));
}

TEST_F(RezultsDiffTest, NextAndPreviousDifference) {
  compare(lines({"a", "b", "x1", "x2", "c", "m", "d"}), lines({"a", "b", "c", "q", "d", "s"}));
  // x1 and x2 have no partner, m pairs with q, and s is left at the end: eight rows, 0 to 7, with
  // four separate stretches of equal lines.
  ASSERT_EQ(kinds(d), "==--=*=+");
  struct Step {
    bool next;
    int from, top, row, newTop;
  };
  const Step steps[] = {
      {true, 0, 0, 2, 0},   // from an equal row to the first row of the next difference
      {true, 2, 0, 5, 5},   // past the block and the equal rows after it, scrolled to the top
      {true, 5, 0, 7, 5},   // the last difference: scrolled no further than the last page (rows 5..7)
      {true, 7, 0, 7, 0},   // the last row: nothing
      {false, 7, 5, 5, 5},  // back to the last row of the previous difference
      {false, 5, 5, 3, 1},  // scrolled so that the row is the last visible one
      {false, 0, 0, 0, 0},
  };
  for (const Step& s : steps) {
    // The last argument is the number of visible rows. With 3 of them the highest top row is 8 - 3
    // = 5, and going back to row 3 so that it is the last visible one gives the top row 3 - 3 + 1
    // = 1.
    const TGridJump j = s.next ? d.NextChanges1Click(s.from, s.top, 3) : d.PreviousChanges1Click(s.from, s.top, 3);
    EXPECT_EQ(j.row, s.row) << s.next << " from " << s.from;
    EXPECT_EQ(j.topRow, s.newTop) << s.next << " from " << s.from;
  }
}

TEST_F(RezultsDiffTest, CtrlWheelKeepsTheFontWithinItsLimits) {
  // Each case is size, wheel delta and expected size. One notch of 120 changes the size by one,
  // and the result is then held within 5 to 16, so 3 goes up to 5 and not 4, and 20 comes down to
  // 16 and not 19.
  const int cases[][3] = {{10, 120, 11}, {10, -120, 9}, {16, 120, 16}, {5, -120, 5}, {3, 120, 5}, {20, -120, 16}};
  for (const auto& c : cases) EXPECT_EQ(TRezultsDiff::wheelFontSize(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST_F(RezultsDiffTest, FirstActivationTakesTheCurrentResultUnlessTheRepositoryGaveOne) {
  d.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"a", "b"}));
  d.rmFile2.Tag = REZULT_FROM_REPOSITORY_TAG;
  // A repository result must not be overwritten, so with the tag set the activation copies nothing
  // and leaves the flag up for a later one.
  d.FormActivate();
  EXPECT_EQ(kinds(d), "*-");  // still against the memo's initial "*"
  EXPECT_TRUE(runsState().RezultsDiff_FirstActivation);
  d.rmFile2.Tag = 0;
  d.FormActivate();
  EXPECT_EQ(kinds(d), "==");
  EXPECT_FALSE(runsState().RezultsDiff_FirstActivation);
  d.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"a", "c"}));
  // The flag is down by now, so the saved side keeps "a", "b" and the new second line shows as
  // changed.
  d.FormActivate();
  EXPECT_EQ(kinds(d), "=*");
}

TEST_F(RezultsDiffTest, RepositoryResultIsTheSavedSide) {
  d.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"a", "b"}));
  d.Set_Repository_Rezult(lines({"a"}));
  EXPECT_EQ(d.rmFile2.Tag, REZULT_FROM_REPOSITORY_TAG);
  // Setting the repository result compares again at once, without a separate call.
  EXPECT_EQ(kinds(d), "=-");
  d.Clear_RezultsDiff_Grid();
  // Clearing empties the cells but keeps the number of rows.
  EXPECT_EQ(d.ResultGrid.rowCount(), 2);
  EXPECT_EQ(d.ResultGrid.rowCells(0), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(RezultsDiffTest, RtfFilesOpenedAndSaved) {
  vz::office::testing::ScratchDir dir;
  d.RezultsDiff_LoadCurrentRezult_And_Compare({{"Итог", 0x0000FF, office::RICH_NO_BACKGROUND, 12}, {"b"}});
  const std::string saved = dir.path("saved.rtf");
  d.RTFfileSaveAsAccept(saved);
  TRezultsDiff other;
  other.RezultsDiff_LoadCurrentRezult_And_Compare(lines({"итог", "c"}));
  other.RTFfileOpenAccept(saved);
  // The opened file takes the saved side: "итог" equals "Итог" despite its case, and "c" against
  // "b" is a changed line.
  EXPECT_EQ(kinds(other), "=*");
  EXPECT_EQ(other.lblFile2(), "Результаты из RTF-файла");
  EXPECT_EQ(other.rmFile2.Lines, lines({"*"}));  // the saved memo itself is untouched
  EXPECT_TRUE(presenter.texts.empty());

  other.RTFfileOpenAccept(dir.path("missing.rtf"));
  // A missing file gives two messages, one from the loader and one more general, whereas a file
  // that is there but holds no rich text gives just the one naming the accept step.
  EXPECT_EQ(presenter.texts, (std::vector<std::string>{"_LoadFromRTF:" + dir.path("missing.rtf"), "ERROR @@@@@@@"}));
  presenter.texts.clear();
  std::ofstream(dir.path("plain.rtf")) << "no rich text\n";
  other.RTFfileOpenAccept(dir.path("plain.rtf"));
  EXPECT_EQ(presenter.texts, (std::vector<std::string>{"ERROR RTFfileOpenAccept: " + dir.path("plain.rtf")}));
  EXPECT_EQ(other.Diff.Count(), 0);
  presenter.texts.clear();
  d.RTFfileSaveAsAccept(dir.path("no/such/folder/x.rtf"));
  ASSERT_FALSE(presenter.texts.empty());
  // Earlier messages may come from the saving itself, so just the last one is compared.
  EXPECT_EQ(presenter.texts.back(), "ERROR RTFfileSaveAsAccept: " + dir.path("no/such/folder/x.rtf"));
}

TEST_F(RezultsDiffTest, ColumnZeroMarkedByKindAndRestored) {
  compare(lines({"a", "b", "x", "c"}), lines({"a", "B2", "c", "d"}));
  ASSERT_EQ(kinds(d), "=*-=+");
  const std::vector<std::string> before = {"1", "2", "3", "4", ""};
  auto col0 = [&] {
    std::vector<std::string> c;
    c.reserve(static_cast<std::size_t>(d.ResultGrid.rowCount()));
    for (int r = 0; r < d.ResultGrid.rowCount(); ++r) c.push_back(d.ResultGrid.cell(0, r));
    return c;
  };
  ASSERT_EQ(col0(), before);
  d.MakeChanhesInCols0();
  // Equal rows get a blank on either side of the number, changed ones an asterisk and lines found
  // only in the current text a plus. A line found only in the saved text has no number, so "@"
  // stands in for it.
  EXPECT_EQ(col0(), (std::vector<std::string>{" 1 ", "*2*", "+3+", " 4 ", "-@-"}));
  d.RestoreChanhesInCols0();
  EXPECT_EQ(col0(), before);
  // The backup lives only between marking and restoring.
  EXPECT_TRUE(d.Cols0Backup.empty());
}

TEST_F(RezultsDiffTest, EveryRowOfALongComparisonComesBack) {
  std::vector<office::RichLine> text;
  text.reserve(70000);
  for (int i = 0; i < 70000; ++i) text.push_back(office::RichLine{"line " + std::to_string(i)});
  std::vector<office::RichLine> other = text;
  // The one differing line sits past row 65535, beyond what a 16-bit row index could reach. Rows
  // count from 0 and lines from 1, so row 69990 carries the number 69991.
  other[69990].text = "changed";
  compare(text, other);
  ASSERT_EQ(d.ResultGrid.rowCount(), 70000);
  d.MakeChanhesInCols0();
  EXPECT_EQ(d.ResultGrid.cell(0, 69990), "*69991*");
  EXPECT_EQ(d.ResultGrid.cell(0, 69999), " 70000 ");
  d.RestoreChanhesInCols0();
  EXPECT_EQ(d.ResultGrid.cell(0, 69990), "69991");
  EXPECT_EQ(d.ResultGrid.cell(0, 69999), "70000");
}

}  // namespace
}  // namespace vz::runs
