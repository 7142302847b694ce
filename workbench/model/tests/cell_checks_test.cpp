/*
 * Checks how table cells are validated and how the resulting error codes follow the cells through
 * painting and row commands. The fixture builds the table grids, registers them in modelState()
 * and makes the surfaces grid current, which is the one the Grid_ commands act on unless a test
 * changes it. An edit runs the check, the check stores a code by table, column and row, and
 * painting turns that code into a colour; inserting, copying, deleting or clearing a row has to
 * move or drop the codes with it. Dialogs go to a recording presenter, so refusals can be tested
 * by their text.
 */
#include "workbench/model/cell_checks.h"

#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vz::model {
namespace {

/// Keeps every text shown and answers a fixed result.
class RecordingPresenter : public os::DialogPresenter {
 public:
  int showDialog(std::string_view, std::string_view text, os::TMsgDlgType, os::TMsgDlgButtons, int) override {
    shown.emplace_back(text);
    return answer;
  }
  void showNotice(std::string_view, std::string_view text) override { shown.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, os::TMsgDlgButtons) override {
    shown.emplace_back(text);
    return answer;
  }
  int messageBox(std::string_view, std::string_view text, int) override {
    shown.emplace_back(text);
    return answer;
  }
  // Matches a fragment of the message text; captions are not kept, so searching for one finds
  // nothing.
  bool saw(std::string_view fragment) const {
    for (const auto& s : shown)
      if (s.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shown;
  int answer = os::mrYes;
};

// modelState() holds raw pointers to these grids, so the reset in SetUp must come before they are
// registered, and TearDown resets again while they still exist.
class CellChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    resetModelState();
    for (int i = 0; i < GRID_COUNT; ++i) {
      grids[i] = std::make_unique<GridModel>();
      setupTableGrid(*grids[i], i);
      SetGridCheckEvents(*grids[i]);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = grids[i].get();
    }
    modelState().CURRENT_Grid = grids[GRID_SURF].get();
  }
  void TearDown() override { resetModelState(); }
  GridModel& surf() { return *grids[GRID_SURF]; }
  GridModel& tkr() { return *grids[GRID_TKR]; }

  std::unique_ptr<GridModel> grids[GRID_COUNT];
  RecordingPresenter presenter;
  // Declared after presenter, so it is destroyed first and the presenter is still alive when the
  // scope ends.
  os::ScopedDialogPresenter scope{presenter};
};

// One input and what the check must make of it: normal is the text left in the string afterwards.
// In the cases refused with -1 (wrong form) or -2 (out of range) it equals the input, so the
// user's text is not lost.
struct FormatCase {
  int table;
  int col;
  const char* input;
  int code;
  const char* normal;
};

// Accepted numbers are padded on the left and texts on the right: " 12.5 " becomes "   12.50", 8
// wide with 2 decimals, and "ОСЬ" becomes "ОСЬ ". Width counts letters, not UTF-8 bytes, so "СТЫК"
// fits 4 and "СТЫКИ" does not. A zero turns into an empty cell, and so does 0.0004, which vanishes
// at 2 decimals.
TEST_F(CellChecks, EveryColumnKindNormalisesOrRefusesItsText) {
  const FormatCase cases[] = {
      {GRID_SURF, 1, "4200", -2, "4200"},
      {GRID_SURF, 1, "-4199", 0, "-4199"},
      {GRID_SURF, 1, " -4 ", 0, "  -4"},
      {GRID_SURF, 1, "abc", -1, "abc"},
      {GRID_SURF, 1, "1.5", -1, "1.5"},
      {GRID_SURF, 1, "0", 0, ""},
      {GRID_SURF, 3, "12", -2, "12"},
      {GRID_SURF, 3, "", 0, ""},
      {GRID_SURF, 6, " 12.5 ", 0, "   12.50"},
      {GRID_SURF, 6, "0.0004", 0, ""},
      {GRID_SURF, 6, "12,5", -1, "12,5"},
      {GRID_SURF, 6, "-11111", -2, "-11111"},
      {GRID_TKR, 6, "123456789.5", 0, "123456789.50"},  // longer than the width when needed
      {GRID_TKR, 6, "-11111", 0, " -11111.00"},         // the metric has no range
      {GRID_SURF, 2, "ОСЬ", 0, "ОСЬ "},
      {GRID_SURF, 2, "СТЫК", 0, "СТЫК"},
      {GRID_SURF, 2, "СТЫКИ", -1, "СТЫКИ"},
      {GRID_SURF, 2, "  ab  ", 0, "ab  "},
      {GRID_TKR, 4, "-61", 0, "-61.0000"},
      {GRID_TKR, 4, "61", 0, "61.0000"},
      {GRID_TKR, 4, "61.5", -2, "61.5"},
      {GRID_TKR, 5, "+0.05", 0, " 0.0500"},
      {GRID_TTR, 3, "12", 0, "12        "},  // a text column: its range is not applied
      {GRID_PLN, 3, "10.5", -2, "10.5"},
      {GRID_PLN, 2, "17", 0, "        17"},
      {GRID_SURF, 0, " * ", 0, " * "},  // the marker column is never touched
      {GRID_SURF, 1, "*12", 0, ""},     // a commented number counts as 0
  };
  for (const auto& c : cases) {
    // The check rewrites its argument in place, so each case works on its own copy.
    std::string text = c.input;
    EXPECT_EQ(CheckAndFormat_CellValue_via_fmt(text, gridFormats(c.table), c.col), c.code)
        << "table " << c.table << " col " << c.col << " '" << c.input << "'";
    EXPECT_EQ(text, c.normal) << "table " << c.table << " col " << c.col << " '" << c.input << "'";
  }
}

// The sizes are pinned because the tables are looked up by index: an entry added or dropped would
// shift those behind it. The checks at 27 to 29 cover the tail of the longest table, and index 5
// must give an empty table.
TEST_F(CellChecks, FormatTablesHaveTheirSizesAndRanges) {
  EXPECT_EQ(SURF_fmt.size(), 15u);
  EXPECT_EQ(TKR_fmt.size(), 14u);
  EXPECT_EQ(TTR_fmt.size(), 19u);
  EXPECT_EQ(PLN_fmt.size(), 30u);
  EXPECT_EQ(TABLE4_fmt.size(), 6u);
  EXPECT_EQ(TTP_fmt.size(), 15u);
  EXPECT_EQ(PLN_fmt[27].Kind, 'F');
  EXPECT_EQ(PLN_fmt[28].MaxValue, 17.0f);
  EXPECT_EQ(PLN_fmt[29].MaxValue, 4199.0f);
  EXPECT_TRUE(gridFormats(5).empty());
}

TEST_F(CellChecks, CheckRecordsCodeAndFailedTextAndRefusesBadTables) {
  // The failed text is kept trimmed, as "4200", and a later good value in the same cell sets the
  // code back to 0. Long texts are cut when kept: 40 letters leave 20.
  std::string t = "  4200   ";
  EXPECT_EQ(CheckGRIDsCell(t, GRID_SURF, 1, 3), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 1, 3), -2);
  EXPECT_EQ(modelState().CheckGRIDsCellsText.get(GRID_SURF, 1, 3), "4200");
  EXPECT_EQ(modelState().LAST_CheckGRIDs_ErrTable, GRID_SURF);
  t = "12";
  EXPECT_EQ(CheckGRIDsCell(t, GRID_SURF, 1, 3), 0);
  EXPECT_EQ(checkCode(GRID_SURF, 1, 3), 0);
  std::string longText(40, 'x');
  EXPECT_EQ(CheckGRIDsCell(longText, GRID_SURF, 2, 1), -1);
  EXPECT_EQ(modelState().CheckGRIDsCellsText.get(GRID_SURF, 2, 1), std::string(20, 'x'));

  t = "1";
  EXPECT_EQ(CheckGRIDsCell(t, 7, 1, 1), CHECK_BAD_TABLE);
  EXPECT_TRUE(presenter.saw("BAD GRID IND 7"));
  // Beyond the arrays the text is still checked but nothing is kept.
  t = "4200";
  EXPECT_EQ(CheckGRIDsCell(t, GRID_SURF, 1, 1602), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 1, 1602), 0);

  // Clearing also puts LAST_CheckGRIDs_ErrTable back to CURRENT_TABLE, so it no longer points at a
  // table whose codes are gone.
  ClearCheckGRIDsCellsArr(GRID_SURF);
  EXPECT_EQ(checkCode(GRID_SURF, 2, 1), 0);
  EXPECT_EQ(modelState().LAST_CheckGRIDs_ErrTable, CURRENT_TABLE);
}

TEST_F(CellChecks, FirstErrorIsNamedByRowAndHiddenColumnShown) {
  EXPECT_EQ(GetFirstMsgError_From_CheckGRIDsCellsArr(GRID_SURF), "*******");
  EXPECT_EQ(GetFirstErrRow_From_CheckGRIDsCellsArr(), 0);
  // Arguments are code, column, row, table. Column 2 has its error in row 5 and column 9 in row 3;
  // the lower row wins, whatever the column or the order of setting.
  SetCheckGRIDsCellErrCode(2, 2, 5, GRID_SURF);
  SetCheckGRIDsCellErrCode(-2, 9, 3, GRID_SURF);
  surf().setRowCount(10);
  surf().setColWidth(9, 0);
  // Asking for the message has a side effect: column 9, hidden with width 0, is widened to 40 so
  // that the faulty cell can be seen.
  EXPECT_EQ(GetFirstMsgError_From_CheckGRIDsCellsArr(), "Неверный диапазон значения в ячейке");
  EXPECT_EQ(surf().colWidth(9), 40);
  EXPECT_EQ(GetFirstErrRow_From_CheckGRIDsCellsArr(), 3);
  SetCheckGRIDsCellErrCode(5, 0, 3);  // column 0 holds no code
  EXPECT_EQ(checkCode(GRID_SURF, 0, 3), 0);
}

// A code without a text of its own is reported with its number, as 99 is here. Code 0 has a text
// too, so a non-empty result does not by itself mean an error.
TEST_F(CellChecks, ErrorTexts) {
  EXPECT_EQ(detail::GET_GRID_PREPROC_ERR(99), "Неизвестная ошибка: 99");
  EXPECT_EQ(detail::GET_GRID_PREPROC_ERR(0), "Нет ошибок");
  EXPECT_EQ(detail::GET_GRID_PREPROC_ERR(-100), "Неверное значение в ячейке");
  EXPECT_EQ(detail::GET_GRID_PREPROC_ERR(-4), "Невернон целое");
  EXPECT_EQ(detail::GET_GRID_PREPROC_ERR(-127), "Комментарий");
}

TEST_F(CellChecks, EditedCellIsCheckedButKeepsItsTextAndMarksTheProject) {
  // editCell goes through the check event as typing does. The check would turn " 12.5 " into "
  // 12.50", but the cell keeps what was typed and just the code is stored.
  surf().editCell(1, 2, "4200");
  EXPECT_EQ(checkCode(GRID_SURF, 1, 2), -2);
  EXPECT_EQ(surf().cell(1, 2), "4200");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  EXPECT_EQ(surf().paintCell(1, 2).Brush, clYellow);
  surf().editCell(6, 2, " 12.5 ");
  EXPECT_EQ(surf().cell(6, 2), " 12.5 ") << "the normal form is not put back";
  EXPECT_EQ(checkCode(GRID_SURF, 6, 2), 0);

  // A grid that is no table is refused.
  GridModel other("OTHER", 3, 3);
  other.setTag(9);
  SetGridCheckEvents(other);
  other.editCell(1, 1, "x");
  EXPECT_TRUE(presenter.saw("BAD GRID PTR OTHER"));
}

// A "*" in column 0 greys the whole row, while a "*" inside a cell greys that cell alone. In the
// drawing grid the first character of column 3 colours column 7 and leaves column 6 as it was. An
// error code is stronger than that colour.
TEST_F(CellChecks, PaintRulesInTheirOrder) {
  surf().editCell(0, 2, "*");  // "*" in column 0 comments the row
  EXPECT_TRUE(IsGridRowCommented(surf(), 2));
  EXPECT_EQ(surf().paintCell(0, 2).Brush, clSilver);
  EXPECT_EQ(surf().paintCell(5, 2).Brush, clSilver);
  surf().setCell(4, 3, "*7");
  EXPECT_EQ(surf().paintCell(4, 3).Brush, clSilver);
  EXPECT_EQ(surf().paintCell(5, 3).Brush, clWindow);

  tkr().setCell(3, 1, "@40");
  tkr().setCell(3, 2, "#40");
  EXPECT_EQ(tkr().paintCell(7, 1).Brush, clSkyBlue);
  EXPECT_EQ(tkr().paintCell(7, 2).Brush, clAqua);
  EXPECT_EQ(tkr().paintCell(6, 1).Brush, clWindow);
  SetCheckGRIDsCellErrCode(-1, 7, 1, GRID_TKR);
  EXPECT_EQ(tkr().paintCell(7, 1).Brush, clYellow) << "an error wins over the tag colour";

  EXPECT_FALSE(tkr().paintCell(2, 0).HasMarkLine);
  tkr().setFixedRows(0);
  tkr().setRowHeight(0, 30);
  tkr().setColWidth(0, 50);
  CellPaint p = tkr().paintCell(2, 0);
  EXPECT_TRUE(p.HasMarkLine);
  EXPECT_EQ(p.MarkX1, 2);
  EXPECT_EQ(p.MarkY1, 30);
  EXPECT_EQ(p.MarkX2, 44);
}

// The new row goes in at row 4, so the mark moves from row 7 to 8 and the cursor stays with its
// old row, now 5. Two deletions above the mark then bring it from 8 to 6.
TEST_F(CellChecks, InsertAndDeleteMoveTheMarksWithTheirRows) {
  surf().setRowCount(10);
  SetCheckGRIDsCellErrCode(-2, 3, 7, GRID_SURF);
  surf().setCurrent(1, 4);
  Grid_InsertRow();
  EXPECT_EQ(checkCode(GRID_SURF, 3, 8), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 3, 7), 0);
  EXPECT_EQ(surf().row(), 5);
  EXPECT_EQ(surf().rowCount(), 11);
  surf().setCurrent(1, 4);
  Grid_DelRow();
  Grid_DelRow();
  EXPECT_EQ(checkCode(GRID_SURF, 3, 6), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 3, 7), 0);
  EXPECT_EQ(checkCode(GRID_SURF, 3, 10), 0) << "no stale copy beyond the last row";
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
}

// Row 3 is duplicated into row 4 together with its code, so -1 stands in both. The old row 4 and
// its code move to 5, and row 2 is untouched. Column 0 of the copy is blank even though the source
// had text there.
TEST_F(CellChecks, CopyInsertCarriesTheMarksOfTheCopiedRow) {
  surf().setRowCount(8);
  for (int c = 0; c < surf().colCount(); ++c) surf().setCell(c, 3, "r3c" + std::to_string(c));
  surf().setCell(1, 4, "row4");
  SetCheckGRIDsCellErrCode(-1, 5, 3, GRID_SURF);
  SetCheckGRIDsCellErrCode(-2, 6, 4, GRID_SURF);
  SetCheckGRIDsCellErrCode(-2, 2, 2, GRID_SURF);
  surf().setCurrent(2, 3);
  Grid_CopyInsertUp();
  EXPECT_EQ(surf().row(), 4);
  EXPECT_EQ(surf().cell(0, 4), "") << "the copy gets no comment mark";
  EXPECT_EQ(surf().cell(5, 4), "r3c5");
  EXPECT_EQ(checkCode(GRID_SURF, 5, 3), -1);
  EXPECT_EQ(checkCode(GRID_SURF, 5, 4), -1);
  EXPECT_EQ(surf().cell(1, 5), "row4");
  EXPECT_EQ(checkCode(GRID_SURF, 6, 5), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 6, 4), 0);
  EXPECT_EQ(checkCode(GRID_SURF, 2, 2), -2);
}

TEST_F(CellChecks, DeleteKeepsTheMarksAboveAndMovesThoseBelow) {
  surf().setRowCount(8);
  SetCheckGRIDsCellErrCode(-1, 2, 5, GRID_SURF);
  SetCheckGRIDsCellErrCode(-2, 4, 2, GRID_SURF);
  // With 8 rows the last index is 7. No row below it can overwrite its code when the rows move up,
  // so the old place has to be cleared explicitly.
  SetCheckGRIDsCellErrCode(-1, 3, 7, GRID_SURF);  // the last row's
  surf().setCurrent(1, 3);
  Grid_DelRow();
  EXPECT_EQ(checkCode(GRID_SURF, 2, 4), -1);
  EXPECT_EQ(checkCode(GRID_SURF, 2, 5), 0);
  EXPECT_EQ(checkCode(GRID_SURF, 4, 2), -2);
  EXPECT_EQ(checkCode(GRID_SURF, 3, 6), -1) << "the last row's mark moves up with it";
  EXPECT_EQ(checkCode(GRID_SURF, 3, 7), 0);
}

// The row count may reach 1599: from 1598 one insertion succeeds, then both inserting commands are
// refused with a message naming the grid.
TEST_F(CellChecks, RowCountLimits) {
  surf().setRowCount(1598);
  surf().setCurrent(1, 10);
  Grid_InsertRow();
  EXPECT_EQ(surf().rowCount(), 1599);
  EXPECT_FALSE(presenter.saw("BAD GRID ADD ROW SIZE"));
  Grid_InsertRow();
  Grid_CopyInsertUp();
  EXPECT_EQ(surf().rowCount(), 1599);
  EXPECT_TRUE(presenter.saw("BAD GRID ADD ROW SIZE GSURF"));

  surf().setRowCount(2);
  // The flag is cleared before setCell, which shows that setCell does not mark the project as an
  // edit does. Row 1 is the last one below the heading, and Grid_DelRow leaves it in place.
  ClearProjectModified();
  surf().setCurrent(1, 1);
  surf().setCell(1, 1, "5");
  Grid_DelRow();
  EXPECT_EQ(surf().rowCount(), 2);
  EXPECT_FALSE(modelState().PROJECT_MODIFIED) << "nothing was changed";
}

// Lifting a row's comment writes the row number back into column 0, "4" for row 4.
TEST_F(CellChecks, CommentRowAndCellToggles) {
  surf().setCurrent(1, 4);
  surf().setCell(0, 4, "*");
  Grid_CommentRow();
  EXPECT_EQ(surf().cell(0, 4), "4");
  Grid_CommentRow();
  EXPECT_EQ(surf().cell(0, 4), "*");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);

  // A star is looked for anywhere in the cell and just the first one goes: "1*2*" becomes "12*",
  // still commented. A cell without a star gets one in front, even when empty.
  struct Toggle {
    const char* before;
    const char* after;
  } toggles[] = {{"*12", "12"}, {"1*2*", "12*"}, {"12", "*12"}, {"", "*"}};
  for (const auto& t : toggles) {
    surf().setCell(3, 4, t.before);
    surf().setCurrent(3, 4);
    Grid_CommentCell();
    EXPECT_EQ(surf().cell(3, 4), t.after) << t.before;
  }
  surf().setCurrent(0, 4);
  surf().setCell(0, 4, "4");
  Grid_CommentCell();  // column 0 is not a cell to comment
  EXPECT_EQ(surf().cell(0, 4), "4");
}

TEST_F(CellChecks, DoubleClickInColumnZeroTogglesAndMarksTheProject) {
  surf().setCell(0, 3, "3");
  surf().dblClick(0, 3);
  EXPECT_EQ(surf().cell(0, 3), "*");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  ClearProjectModified();
  // Neither the heading cell nor a cell outside column 0 reacts, and the project stays unmarked.
  surf().dblClick(0, 0);
  surf().dblClick(2, 3);
  EXPECT_EQ(surf().cell(0, 0), "");
  EXPECT_EQ(surf().cell(2, 3), "");
  EXPECT_FALSE(modelState().PROJECT_MODIFIED);
}

// The codes must go with the texts, or the emptied cells would still be painted as errors.
// IsGridRowEmpty passes over column 0, so the kept "*" does not make the row count as filled.
TEST_F(CellChecks, ClearRowKeepsTheCommentMarkAndDropsTheRowsCodes) {
  surf().setCell(0, 2, "*");
  surf().setCell(1, 2, "4200");
  surf().setCell(5, 2, "Ra");
  SetCheckGRIDsCellErrCode(-2, 1, 2, GRID_SURF);
  surf().setCurrent(1, 2);
  Grid_ClearRow();
  EXPECT_EQ(surf().cell(0, 2), "*");
  EXPECT_EQ(surf().cell(1, 2), "");
  EXPECT_EQ(surf().cell(5, 2), "");
  EXPECT_EQ(checkCode(GRID_SURF, 1, 2), 0);
  EXPECT_TRUE(IsGridRowEmpty(surf(), 2));
}

// The leading row number is ignored, and blanks and lone stars count as empty. The second argument
// does not hide values further on: the 7 in the fifth field makes the row non-empty with 2 and
// with 1. A line with fewer fields than asked for is accepted as empty.
TEST_F(CellChecks, EmptyIniRowValues) {
  EXPECT_TRUE(IsEmptyIniRowValues("5, , * ,", 2));
  EXPECT_FALSE(IsEmptyIniRowValues("5, ,x,", 2));
  EXPECT_TRUE(IsEmptyIniRowValues("5", 3));
  EXPECT_TRUE(IsEmptyIniRowValues("5,,,,*", 2));
  EXPECT_FALSE(IsEmptyIniRowValues("5,,,,7", 2));
  EXPECT_FALSE(IsEmptyIniRowValues("5,,,,7", 1));
}

/// Records what the table commands ask of the undo histories.
class FakeUndo : public GridUndoService {
 public:
  void createSlot(int slot, GridModel&, GridAction*, GridAction*) override {
    calls.push_back("create " + std::to_string(slot));
    slots[slot] = true;
  }
  void freeSlot(int slot) override {
    calls.push_back("free " + std::to_string(slot));
    slots[slot] = false;
  }
  // The range test comes before the array access, so a slot number such as -1 answers false
  // instead of reading outside slots.
  bool hasSlot(int slot) const override { return slot >= 0 && slot < 5 && slots[slot]; }
  void undo(int slot) override { calls.push_back("undo " + std::to_string(slot)); }
  void redo(int slot) override { calls.push_back("redo " + std::to_string(slot)); }
  void suspend(GridModel& g) override { calls.push_back("off " + g.name()); }
  void resume(GridModel& g) override { calls.push_back("on " + g.name()); }
  std::vector<std::string> calls;
  bool slots[5] = {};
};

// The first undo leaves no call because the current surfaces table has no slot yet. Resetting with
// true keeps the history and suspends recording around the change ("off", "on"); with false the
// slot is freed and made anew. The stray grid with tag -1 gets a message and no slot.
TEST_F(CellChecks, UndoCommandsAndResetGoThroughTheUndoService) {
  FakeUndo fake;
  setGridUndoService(&fake);
  Grid_Undo();  // no history for the table yet
  Create_Grid_UndoRedo(tkr());
  modelState().CURRENT_Grid = &tkr();
  Grid_Undo();
  Grid_Redo();
  tkr().setCell(2, 3, "x");
  tkr().setRowCount(9);
  Reset_Grid_and_UndoRedo(tkr(), true);
  EXPECT_EQ(tkr().rowCount(), 5);
  EXPECT_EQ(tkr().cell(2, 3), "");
  Reset_Grid_and_UndoRedo(tkr(), false);
  GridModel stray("STRAY", 3, 3);
  stray.setTag(-1);
  Create_Grid_UndoRedo(stray);
  Reset_Grid_and_UndoRedo(stray, false);
  // The service is a pointer to a local object, so it is detached before fake goes out of scope.
  setGridUndoService(nullptr);
  EXPECT_EQ(fake.calls,
            (std::vector<std::string>{"create 1", "undo 1", "redo 1", "off GTKR", "on GTKR", "free 1", "create 1"}));
  EXPECT_TRUE(presenter.saw("BAD GRID PTR STRAY"));
}

TEST_F(CellChecks, DefaultOptionsAreExactlyTheTableSet) {
  SetGridDefaultOptions(surf());
  EXPECT_TRUE(surf().hasOption(GridOption::goEditing));
  EXPECT_TRUE(surf().hasOption(GridOption::goCellHints));
  EXPECT_FALSE(surf().hasOption(GridOption::goRowSelect));
  EXPECT_FALSE(surf().hasOption(GridOption::goAlwaysShowEditor));
  // The options form a bit set, so counting 22 bits catches an option added or lost that is not
  // named above.
  EXPECT_EQ(__builtin_popcountll(surf().options()), 22);
}

}  // namespace
}  // namespace vz::model
