/*
 * Drives the grid routines on in-memory grids: painting, copy and paste, key filters, saved column
 * widths and the column choice. Every dialog raised on the way lands in the fixture's Recorder,
 * which also supplies the answers, so a test checks both what the grid became and what the user
 * was told. Copying leaves the block's size in the shared table state and the later paste reads it
 * there, so the order of calls matters. That state, the cell marks and the modified flag are
 * process-wide and are cleared before each test.
 */
#include "workbench/tables/grid_routines.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/tables/grid_undo_redo.h"
#include "workbench/tables/tables_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::tables {
namespace {

using model::GridModel;
namespace fs = std::filesystem;

// Message boxes and the other dialogs are kept apart, so a test can tell which way a text came. A
// box is stored as caption, text and flags joined by "|". `answer` serves questions and boxes,
// while showDialog replies OK whatever it holds.
class Recorder : public os::DialogPresenter {
 public:
  int showDialog(std::string_view, std::string_view text, os::TMsgDlgType, os::TMsgDlgButtons, int) override {
    dialogs.emplace_back(text);
    return os::mrOK;
  }
  void showNotice(std::string_view, std::string_view text) override { dialogs.emplace_back(text); }
  int askQuestion(std::string_view, std::string_view text, os::TMsgDlgButtons) override {
    dialogs.emplace_back(text);
    return answer;
  }
  int messageBox(std::string_view caption, std::string_view text, int flags) override {
    boxes.push_back(std::string(caption) + "|" + std::string(text) + "|" + std::to_string(flags));
    return answer;
  }
  std::vector<std::string> dialogs;
  std::vector<std::string> boxes;
  int answer = os::mrYes;
};

class GridRoutines : public ::testing::Test {
 protected:
  void SetUp() override {
    model::clearAllCellChecks();
    model::ClearProjectModified();
    resetTablesState();
  }
  // The test body's grids are already destroyed here, so the table pointers are dropped before
  // another test could follow them. A test that gives such a grid a history has to free it itself,
  // inside the body.
  void TearDown() override {
    resetTablesState();
    model::modelState().TABLE_GRIDS = {};
    model::modelState().CURRENT_Grid = nullptr;
    model::clearAllCellChecks();
  }
  Recorder rec;
  // Declared after `rec` so that it is destroyed first, while the recorder it refers to still
  // exists.
  os::ScopedDialogPresenter scope{rec};
};

TEST_F(GridRoutines, PainterAlignsWrapsAndRaisesTheHeaderRowOnly) {
  GridModel g("G", 3, 3);
  g.setRowHeight(0, 20);
  const int lineHeight = 16;
  // A text is as many lines as it has "/" marks plus one.
  auto measure = [&](std::string_view t, int, bool wrap) {
    return wrap ? lineHeight * (1 + static_cast<int>(std::count(t.begin(), t.end(), '/'))) : lineHeight;
  };
  model::CellPaint p;
  // Two "/" marks make three lines, 3 * 16 = 48, and the painter adds 5, so the header row grows
  // from 20 to 53.
  p.Text = "Номер/поверх/ности";
  CellTextLayout l = StringGrid_DrawCell_WrapHeader(g, 1, 0, {100, 0, 180, 20}, p, measure);
  EXPECT_EQ(l.Alignment, model::CellAlignment::Center);
  EXPECT_TRUE(l.WordWrap);
  EXPECT_EQ(g.rowHeight(0), 3 * lineHeight + 5);
  p.Text = "Тип";
  // One line would need only 16 + 5 = 21. The row keeps 53, since otherwise the last header cell
  // painted would decide the height for all.
  StringGrid_DrawCell_WrapHeader(g, 2, 0, {180, 0, 260, 20}, p, measure);
  EXPECT_EQ(g.rowHeight(0), 3 * lineHeight + 5) << "never lowered";

  p.Text = "12.5";
  // A data cell is set right with 5 taken off at both sides: 100..180 becomes 105..175. Painting
  // it also writes the alignment back into the CellPaint.
  l = StringGrid_DrawCell_WrapHeader(g, 1, 1, {100, 53, 180, 77}, p, measure);
  EXPECT_EQ(l.Alignment, model::CellAlignment::Right);
  EXPECT_EQ(p.Alignment, model::CellAlignment::Right);
  EXPECT_EQ(l.TextRect, (TRect{105, 53, 175, 77}));
  EXPECT_FALSE(l.WordWrap);
  // Column 0 is centred in data rows as well, and the row keeps its default height because only
  // row 0 is ever raised.
  l = StringGrid_DrawCell_WrapHeader(g, 0, 1, {0, 53, 40, 77}, p, measure);
  EXPECT_EQ(l.Alignment, model::CellAlignment::Center);
  EXPECT_EQ(g.rowHeight(1), GridModel::kDefaultRowHeight);
}

TEST_F(GridRoutines, PasteRoomIsAskedForAndAddedBelowTheCurrentRow) {
  GridModel g("G", 5, 10);
  for (int r = 1; r < 10; ++r) g.setCell(1, r, std::to_string(r));
  // Rows 3 to 6 are four rows, remembered as 3 extra rows, with column 1 as the left edge.
  g.setSelection({1, 3, 2, 6});
  Grid_CopyKey_RememberBlock(g);
  EXPECT_EQ(tablesState().CopyBlock_ExtraRows, 3);
  EXPECT_EQ(tablesState().CopyBlock_LeftCol, 1);

  // Four rows from row 8 would reach row 11, but the last row is 9. Answering No has to leave the
  // table untouched.
  g.setCurrent(1, 8);
  rec.answer = os::mrNo;
  Grid_PasteKey_MakeRoom(g);
  EXPECT_EQ(g.rowCount(), 10);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0],
            "Копировать/Вставить|Скопированная область велика.\nДобавить строки таблицы для ее вставки?|4");

  rec.answer = os::mrYes;
  Grid_PasteKey_MakeRoom(g);
  // Four empty rows go in at 9..12, directly below the current row, so the old row 9 ends up at 13
  // and row 8 keeps its text.
  EXPECT_EQ(g.rowCount(), 14);
  EXPECT_EQ(g.row(), 9);
  EXPECT_EQ(g.cell(1, 8), "8");
  for (int r = 9; r <= 12; ++r) EXPECT_EQ(g.cell(1, r), "") << r;
  EXPECT_EQ(g.cell(1, 13), "9");

  // A single copied row pasted in another column asks nothing.
  g.setSelection({2, 4, 2, 4});
  Grid_CopyKey_RememberBlock(g);
  // Row 13 is the last one, yet a block with no extra rows still fits there, so the count of boxes
  // stays at 2.
  g.setCurrent(3, 13);
  Grid_PasteKey_MakeRoom(g);
  EXPECT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(g.rowCount(), 14);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(GridRoutines, BlockOfThreeByFourRoundTripsAsTabText) {
  GridModel a("A", 8, 8);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) a.setCell(c, r, "c" + std::to_string(c) + "r" + std::to_string(r));
  // An empty cell must keep its place between two tabs, and a blank inside a text must not split
  // the cell.
  a.setCell(3, 3, "");
  a.setCell(4, 4, "с пробелом");
  a.setSelection({2, 2, 4, 5});  // 3 columns by 4 rows
  const std::string text = Grid_SelectionToText(a);
  EXPECT_EQ(text.substr(0, 20), "c2r2\tc3r2\tc4r2\nc2r3\t");

  GridModel b("B", 8, 8);
  b.setCurrent(4, 3);
  const PasteResult res = Grid_PasteText(b, text);
  EXPECT_FALSE(res.Cut());
  EXPECT_EQ(res.RowsPasted, 4);
  EXPECT_EQ(res.ColsPasted, 3);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.cell(4 + c, 3 + r), a.cell(2 + c, 2 + r)) << c << "," << r;
  // The block covers columns 4 to 6, so the neighbours at 3 and 7 must still be empty.
  EXPECT_EQ(b.cell(3, 3), "");
  EXPECT_EQ(b.cell(7, 3), "");
  // The paste leaves its own block selected, which is why copying again at once gives the same
  // text.
  EXPECT_EQ(b.selection(), (model::TGridRect{4, 3, 6, 6}));
  EXPECT_EQ(Grid_SelectionToText(b), text);
  EXPECT_TRUE(rec.dialogs.empty());
  // Windows line ends are read too.
  GridModel c("C", 3, 3);
  c.setCurrent(1, 1);
  Grid_PasteText(c, "x\ty\r\nz\tw\r\n");
  EXPECT_EQ(c.cell(2, 2), "w");
}
#pragma GCC diagnostic pop

TEST_F(GridRoutines, TooWideOrLongTextIsCutAtTheTableWithAMessage) {
  GridModel g("GSURF", 5, 4);
  // From column 3, row 2 of a 5 by 4 table there is room for columns 3..4 and rows 2..3, that is 2
  // of 4 columns and 2 of 3 rows. The width given is that of the widest line; the third line has
  // only three cells.
  g.setCurrent(3, 2);
  const PasteResult res = Grid_PasteText(g, "a\tb\tc\td\n1\t2\t3\t4\nx\ty\tz\n");
  EXPECT_TRUE(res.Cut());
  EXPECT_EQ(res.RowsGiven, 3);
  EXPECT_EQ(res.ColsGiven, 4);
  EXPECT_EQ(res.RowsPasted, 2);
  EXPECT_EQ(res.ColsPasted, 2);
  EXPECT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.colCount(), 5);
  EXPECT_EQ(g.cell(3, 2), "a");
  EXPECT_EQ(g.cell(4, 3), "2");
  ASSERT_EQ(rec.dialogs.size(), 1u);
  EXPECT_EQ(rec.dialogs[0],
            "Вставляемая область не помещается в таблицу GSURF: вставлено строк 2 из 3, колонок 2 из 4. "
            "Остальное не вставлено.");
}

TEST_F(GridRoutines, PasteIntoATableIsCheckedOneUndoStepAndAModification) {
  GridModel surf;
  model::setupTableGrid(surf, model::GRID_SURF);
  model::SetGridCheckEvents(surf);
  model::modelState().TABLE_GRIDS[0] = &surf;
  model::modelState().CURRENT_Grid = &surf;
  installGridUndoRedoService();
  // Created after the check handlers are set, because the history takes the grid's handlers over
  // and passes entries on to them.
  Create_GridUndoRedo_Slot(0, surf, nullptr, nullptr);
  surf.setCurrent(1, 1);
  // Four cells are entered but only one snapshot joins the opening one, so a single undo empties
  // them all and removes the mark on 4200.
  Grid_PasteText(surf, "4200\tОСЬ\n12\tA\n");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 1), -2);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 1), 0);
  EXPECT_TRUE(model::modelState().PROJECT_MODIFIED);
  EXPECT_EQ(tablesState().GRID_UNDO_SLOTS[0]->snapshotCount(), 2);
  model::Grid_Undo();
  EXPECT_EQ(surf.cell(1, 1), "");
  EXPECT_EQ(surf.cell(2, 2), "");
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 1, 1), 0);
  Free_GridUndoRedo_Slot(0);  // before the grid goes
}

// A pasted block is entered cell by cell as typed cells are: a number's
// decimal comma becomes the point, a tag with a comma (which the project
// file would read back as two cells) is refused and its cell keeps its text.
TEST_F(GridRoutines, PastedCellsPassTheCellsEntry) {
  GridModel tkr;
  model::setupTableGrid(tkr, model::GRID_TKR);
  model::SetGridCheckEvents(tkr);
  model::modelState().TABLE_GRIDS[1] = &tkr;
  // Text already in the cell shows that a refused entry leaves the old value instead of blanking
  // it.
  tkr.setCell(7, 1, "old");
  tkr.setCurrent(3, 1);
  Grid_PasteText(tkr, "12,5\t0,1\t-0,1\t1,5\ta,b\n");
  EXPECT_EQ(tkr.cell(3, 1), "12.5");
  EXPECT_EQ(tkr.cell(4, 1), "0.1");
  EXPECT_EQ(tkr.cell(5, 1), "-0.1");
  EXPECT_EQ(tkr.cell(6, 1), "1.5");
  EXPECT_EQ(tkr.cell(7, 1), "old");
  EXPECT_EQ(model::checkCode(model::GRID_TKR, 4, 1), 0);
  ASSERT_EQ(rec.dialogs.size(), 1u);
  EXPECT_NE(
      rec.dialogs[0].find("Не все ячейки вставлены:\nТаблица «Чертеж», строка 1, столбец 7: Текст «a,b» не принят"),
      std::string::npos)
      << rec.dialogs[0];
  model::modelState().TABLE_GRIDS[1] = nullptr;
}

TEST_F(GridRoutines, PasteRoomStopsAtTheRowLimit) {
  GridModel surf;
  model::setupTableGrid(surf, model::GRID_SURF);
  model::modelState().TABLE_GRIDS[0] = &surf;
  surf.setRowCount(1597);
  // The mark sits on the last row, 1596 of 1597 rows, so it shows how far the insertion pushes
  // that row.
  model::SetCheckGRIDsCellErrCode(-1, 2, 1596, model::GRID_SURF);
  surf.setSelection({1, 1, 1, 5});
  Grid_CopyKey_RememberBlock(surf);
  surf.setCurrent(1, 1595);
  Grid_PasteKey_MakeRoom(surf);
  // Only two more rows fit under the limit: the mark goes from 1596 to 1598, and the shortfall is
  // reported in a dialog.
  EXPECT_EQ(surf.rowCount(), model::GRID_RowLimit);
  EXPECT_EQ(surf.row(), 1596);
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 1598), -1) << "the mark moved with its row";
  EXPECT_EQ(model::checkCode(model::GRID_SURF, 2, 1596), 0);
  ASSERT_FALSE(rec.dialogs.empty());
  EXPECT_NE(rec.dialogs.back().find("BAD GRID ADD ROW SIZE GSURF"), std::string::npos);
  // The current row is 1596 and the last is 1598, so three of the six lines fit. Pasting itself
  // adds no rows.
  const PasteResult res = Grid_PasteText(surf, "1\n2\n3\n4\n5\n6\n");
  EXPECT_EQ(res.RowsPasted, 3);
  EXPECT_EQ(surf.rowCount(), model::GRID_RowLimit);
}

TEST_F(GridRoutines, KeyFilters) {
  // A key turned into '\0' is swallowed. The letter "e" is among them, so no exponent can be
  // typed.
  struct {
    char in;
    char out;
  } keys[] = {{',', '.'}, {'.', '.'}, {'7', '7'}, {'-', '-'}, {'+', '+'}, {'\b', '\b'}, {'e', '\0'}, {' ', '\0'}};
  for (auto k : keys) {
    char c = k.in;
    Filter_Float_KeyPress(c);
    EXPECT_EQ(c, k.out) << int(k.in);
  }
  // "б" and "ю" share their keys with the comma and the point on a Russian keyboard, so they count
  // as the decimal point; the capital "Б" does not. A swallowed key is a string of one zero
  // character, not an empty one, hence the explicit length.
  struct {
    const char* in;
    std::string out;
  } utf8[] = {{",", "."},
              {"б", "."},
              {"ю", "."},
              {"5", "5"},
              {"\b", "\b"},
              {"e", std::string(1, '\0')},
              {"Б", std::string(1, '\0')},
              {"ж", std::string(1, '\0')}};
  for (const auto& k : utf8) {
    std::string s = k.in;
    Filter_Float_UTF8KeyPress(s);
    EXPECT_EQ(s, k.out) << k.in;
  }
}

TEST_F(GridRoutines, ColumnWidthsAreKeptInTheProjectFile) {
  // The process id in the folder name keeps test runs going on at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("vz_colwidths_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "p.VORz";
  GridModel g("GTTR", 4, 3);
  for (int c = 0; c < 4; ++c) g.setColWidth(c, 30 + 10 * c);
  // A hidden column has width 0, which must be saved and restored like any other width.
  g.setColWidth(2, 0);
  Set_GridColWidth_IniFileName(file);
  ASSERT_TRUE(SaveStringGridColWidthToIni(g));
  {
    const os::IniFile ini(file);
    EXPECT_EQ(ini.readString("GRID_GTTR", "cw3"), "60");
    EXPECT_EQ(ini.readString("GRID_GTTR", "cw2"), "0");
  }
  // The same grid name leads to the same section, but columns 4 and 5 have no key there. Each
  // missing key raises its own box, and the other columns are still restored.
  GridModel h("GTTR", 6, 3);
  h.setColWidth(5, 77);
  os::LogCapture log;
  RestoreStringGridColWidthFromIni(h);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(h.colWidth(c), g.colWidth(c)) << c;
  EXPECT_EQ(h.colWidth(5), 77) << "a missing key leaves the column as it is";
  EXPECT_EQ(rec.boxes, (std::vector<std::string>{"|RestoreStringGridColWidthFromIni: " + file.string() + " GTTR 4|0",
                                                 "|RestoreStringGridColWidthFromIni: " + file.string() + " GTTR 5|0"}));
  EXPECT_FALSE(log.contains("RestoreStringGridColWidthFromIni")) << "the box is not logged";
  // The name is emptied before the folder goes, so nothing later saves to or loads from a removed
  // file.
  Set_GridColWidth_IniFileName({});
  fs::remove_all(dir);
}

TEST_F(GridRoutines, ColumnChoiceShowsHidesAndCancels) {
  GridModel g("G", 4, 3);
  g.setCell(1, 0, "Номер поверхности");
  g.setCell(2, 0, " Тип ");
  g.setCell(3, 0, "X1");
  g.setColWidth(1, 0);
  g.setColWidth(2, 50);
  g.setColWidth(3, 60);
  // Counts bytes, and a Cyrillic letter takes two in UTF-8, so the expected width below is worked
  // out from the string's size too.
  auto measure = [](std::string_view t) { return static_cast<int>(t.size()) * 2; };
  EXPECT_EQ(TGridColumnsChoice::headerWidthText("Номер поверхности"), "поверхностиW");

  TGridColumnsChoice dlg;
  // The items leave out column 0: item 0 is column 1, unchecked because its width is 0. On OK a
  // column newly shown gets its measured width, one that stays shown keeps its 50, and an
  // unchecked one goes to 0.
  int result = dlg.Execute_For_Grid(g, measure, [](TGridColumnsChoice& d) {
    EXPECT_FALSE(d.items()[0].Checked);
    EXPECT_TRUE(d.items()[1].Checked);
    EXPECT_EQ(d.items()[0].Caption, "Номер поверхности");
    d.items()[0].Checked = true;
    d.items()[2].Checked = false;
    return os::mrOK;
  });
  EXPECT_EQ(result, os::mrOK);
  EXPECT_EQ(g.colWidth(1), static_cast<int>(std::string("поверхностиW").size()) * 2);
  EXPECT_EQ(g.colWidth(2), 50);
  EXPECT_EQ(g.colWidth(3), 0);

  dlg.Execute_For_Grid(g, measure, [](TGridColumnsChoice& d) {
    d.items()[1].Checked = false;
    d.FormKeyPress(27);
    return os::mrCancel;
  });
  EXPECT_EQ(g.colWidth(2), 50) << "Esc applies nothing";

  // The header button applies the checks without an OK. Column 3, hidden above, comes back with 3
  // bytes * 2 = 6, and the grid is left without fixed rows.
  dlg.open(g, measure);
  dlg.items()[2].Checked = true;
  dlg.sbHeaderClick();
  EXPECT_EQ(g.colWidth(3), 6) << "\"X1W\" measured";
  EXPECT_EQ(g.fixedRows(), 0);
}

}  // namespace
}  // namespace vz::tables
