/*
 * Checks the operations kept on the technology table grid: scanning it into an index, then
 * inserting, deleting, renaming, marking and replacing rows by operation number. The fixture fills
 * a small grid and hands its address to the shared model state, where the functions under test
 * find it. The scan leaves its result in GTTR_Index there, and the tests read it back from that
 * place. Edits move rows, so the scan is run again before the next step that depends on the index.
 */
#include "workbench/model/ttr_operations.h"

#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;

namespace {

// Row 0 of the grid is the header, so the fixture's data starts at row 1 and its closing empty row
// is row 7.
struct TechnologyTable : ::testing::Test {
  GridModel g;
  void SetUp() override {
    resetModelState();
    setupTableGrid(g, GRID_TTR);
    g.setRowCount(1);
    // This must follow resetModelState, which would otherwise drop the grid just registered.
    Set_TKR_TTR_Grids(nullptr, &g);
    // Operations 10 (three rows), 20 (two rows, the second without its
    // number), 30; the first column holds names, one of them "D".
    row({"a", "10", "1"});
    row({"D", "", "2"});
    row({"", "", "3"});
    row({"b", "20", "4"});
    row({"", "", "5"});
    row({"", "30", "6"});
    row({"", "", ""});
  }
  // The model state outlives the test while g does not, so the state is reset before the grid is
  // destroyed.
  void TearDown() override { resetModelState(); }
  // Appends a row and copies its third cell into column 4 as well. That value is a tag: comparing
  // column 4 later shows which rows survived and in what order. A row of fewer than three cells
  // gets an empty tag.
  void row(const std::vector<std::string>& cells) {
    const int r = g.rowCount();
    g.setRowCount(r + 1);
    for (std::size_t c = 0; c < cells.size(); ++c) g.setCell(static_cast<int>(c), r, cells[c]);
    g.setCell(4, r, cells.size() > 2 ? cells[2] : "");
  }
  // Leaves the header out, so element i of the result is grid row i + 1.
  std::vector<std::string> column(int c) {
    std::vector<std::string> out;
    for (int r = 1; r < g.rowCount(); ++r) out.push_back(g.cell(c, r));
    return out;
  }
};

}  // namespace

TEST(OperationTexts, SignedNumbersAndControlLetters) {
  struct Case {
    const char* text;
    std::int32_t nop;
  };
  // The control letter, Latin or Cyrillic, makes the number negative, and a fraction is cut off:
  // "12.7" gives 12. Text that is no number gives -11111, and the letter flips that sign too, so
  // "Ka" gives +11111. A check for the faulty value has to know both signs.
  const Case cases[] = {{"10", 10}, {"10K", -10}, {"К10", -10},   {"10к", -10},  {"10k", -10},
                        {"", 0},    {"  ", 0},    {"1a", -11111}, {"Ka", 11111}, {"12.7", 12}};
  for (const auto& c : cases) EXPECT_EQ(Get_Signed_NOP_From_OperStr(c.text), c.nop) << c.text;
  // With a control letter the text is trimmed and rewritten with a minus; without one it comes
  // back untouched, blanks included.
  EXPECT_EQ(GetClearFromCtrl_K_NOP(" 15к "), "-15");
  EXPECT_EQ(GetClearFromCtrl_K_NOP(" 15 "), " 15 ");
  EXPECT_EQ(GetClearFromCtrl_K_NOP("k 7"), "-7");
  // The two characters after the leading letter go: "Т0312" becomes "Т12". A shorter name loses
  // what it has there, so "A1" leaves "A".
  EXPECT_EQ(ClearDIRinDimNameFormDIMfile("Т0312"), "Т12");
  EXPECT_EQ(ClearDIRinDimNameFormDIMfile("A1"), "A");
}

// A table of nothing but its empty last row has no data row.
TEST_F(TechnologyTable, AnEmptyTableHasNoDataRow) {
  g.setRowCount(2);
  for (int c = 0; c < g.colCount(); ++c) g.setCell(c, 1, "");
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  EXPECT_EQ(modelState().GTTR_Index.DataRowCount, 0);
  EXPECT_TRUE(modelState().GTTR_Index.OperList.empty());
}

TEST_F(TechnologyTable, ScanInsertDeleteRename) {
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  EXPECT_EQ(modelState().GTTR_Index.OperList, (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(modelState().GTTR_Index.NopList, (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(modelState().GTTR_Index.DataRowCount, 6);
  EXPECT_TRUE(Is_Oper_In_GTTR_OperList("020"));
  EXPECT_FALSE(Is_Oper_In_GTTR_OperList("25"));

  // Operation 25 goes between 20 and 30: its two rows land at rows 6 and 7, followed by an empty
  // row. The pairs are column and value; -1 is no column of the grid.
  Insert_Oper_Rows_in_GTTR(25, {{{1, "25"}, {4, "7"}}, {{-1, "skip"}, {4, "8"}}});
  EXPECT_EQ(column(4), (std::vector<std::string>{"1", "2", "3", "4", "5", "7", "8", "", "6", ""}));
  EXPECT_EQ(g.cell(1, 6), "25");

  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  Delete_Oper_Rows_in_GTTR(20);
  EXPECT_EQ(column(4), (std::vector<std::string>{"1", "2", "3", "7", "8", "", "6", ""}));
  EXPECT_EQ(g.cell(0, 2), "D") << "a name that reads \"D\" does not delete its row";

  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  // Operation 10 spans three rows but writes its number in one cell, hence the count of 1.
  EXPECT_EQ(Rename_Oper_in_GTTR(10, "15"), 1);
  // The cells that continue the operation above stay empty.
  EXPECT_EQ(column(1), (std::vector<std::string>{"15", "", "", "25", "", "", "30", ""}));

  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  Insert_Oper_Rows_in_GTTR_2(40, {{{4, "9"}}});
  EXPECT_EQ(g.cell(4, 8), "9") << "after the last data row";
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  const int rows = g.rowCount();
  Insert_Oper_Rows_in_GTTR(100000, {{{4, "x"}}});
  EXPECT_EQ(g.rowCount(), rows) << "no place above 99999";
  // The header and one row are left, not a bare header.
  Delete_Oper_Rows_in_GTTR(ALL_OPERATIONS);
  EXPECT_EQ(g.rowCount(), 2);
}

TEST_F(TechnologyTable, ControlAndCommentedOperationsInTheScan) {
  g.setCell(1, 4, "20К");
  g.setCell(0, 6, "*");  // operation 30 is all commented
  // The first flag decides whether control operations enter OperList: -20 is missing here and
  // present after the scan with true below. NopList has it either way, and also has the commented
  // 30, which OperList leaves out in both scans.
  Build_GTTR_Oper_Index_and_Check_NOP(false, false);
  EXPECT_EQ(modelState().GTTR_Index.OperList, (std::vector<std::string>{"10"}));
  EXPECT_EQ(modelState().GTTR_Index.NopList, (std::vector<std::string>{"10", "-20", "30"}));
  Build_GTTR_Oper_Index_and_Check_NOP(true, false);
  EXPECT_EQ(modelState().GTTR_Index.OperList, (std::vector<std::string>{"10", "-20"}));
  Delete_Oper_Rows_in_GTTR(10);
  EXPECT_EQ(column(4), (std::vector<std::string>{"4", "5", "6", ""})) << "10K stays when 10 goes";

  // After the deletion row 2 is the one tagged 5, which had no number of its own.
  g.setCell(1, 2, "1a");
  vz::os::LogCapture log;
  Build_GTTR_Oper_Index_and_Check_NOP(true, false);
  EXPECT_TRUE(log.contains("выявлен неверный номер технологической операции:1a"));
}

TEST_F(TechnologyTable, OperationsWithTheirStepsAsTheShippedExamplesWriteThem) {
  // The examples' technology tables: operation and step in one cell, as the
  // table shows a record's operation and step fields.
  g.setRowCount(1);
  for (const char* op : {"0", "", "005.1", "005.2", "010.1", "010.2", "010.3", "015.1", "020К.1", "020К.2", "025.1"})
    row({"", op, "1"});
  row({"", "", ""});
  vz::os::LogCapture log;
  Build_GTTR_Oper_Index_and_Check_NOP(false, false);
  EXPECT_FALSE(log.contains("неверный номер технологической операции"));
  // A reference, so the results of the later scans show through x without fetching it again.
  const auto& x = modelState().GTTR_Index;
  EXPECT_EQ(x.OperList, (std::vector<std::string>{"0", "005", "010", "015", "025"}));
  // OperList keeps the digits as written ("005"), while NopList holds the plain number ("5"). The
  // step after the point is in neither.
  EXPECT_EQ(x.NopList, (std::vector<std::string>{"0", "5", "10", "15", "-20", "25"}));
  EXPECT_EQ(x.RowOperText, (std::vector<std::string>{"", "0", "0", "005", "005", "010", "010", "010", "015", "-020",
                                                     "-020", "025", "025"}))
      << "the closing empty row continues the last operation";
  EXPECT_EQ(x.DataRowCount, 11);
  Build_GTTR_Oper_Index_and_Check_NOP(true, false);
  EXPECT_EQ(x.OperList, (std::vector<std::string>{"0", "005", "010", "015", "-020", "025"}));

  // Marking the ticked operations reaches every step of them.
  Set_GTTR_Rows_Mark_via_CheckGroup(
      {{"0", "005", "010", "015", "-020", "025"}, {false, true, false, true, true, false}}, 4);
  // RowMarks is indexed by grid row, so the slice from 1 up to 12 covers the eleven data rows.
  // Ticking "005" marks rows 3 and 4, its two steps.
  EXPECT_EQ(std::vector<std::int32_t>(x.RowMarks.begin() + 1, x.RowMarks.begin() + 12),
            (std::vector<std::int32_t>{0, 0, 4, 4, 0, 0, 0, 4, 4, 4, 0}));

  // A step does not hide a faulty operation number.
  g.setCell(1, 5, "0x0.1");
  Build_GTTR_Oper_Index_and_Check_NOP(false, false);
  EXPECT_TRUE(log.contains("выявлен неверный номер технологической операции:0x0"));
}

TEST_F(TechnologyTable, ReplaceByRowIdAndNamesIntoColumnZero) {
  Build_GTTR_Oper_Index_and_Check_NOP(true, true);
  vz::os::LogCapture log;
  // Column -1 carries the grid row to write to. The operation is matched by the record's own
  // column 1, not by the row it points at: the record of operation 10 is passed over, yet 7.5
  // reaches row 1, which belongs to operation 10. Row 0 is the header and is refused like row 99;
  // the record without a -1 pair gets the column index error.
  Replace_Oper_Rows_in_GTTR_via_IDTTRRAW({20}, {{{6, "44.5"}, {-1, "5"}, {1, "20"}},
                                                {{6, "1"}, {-1, "0"}, {1, "20"}},
                                                {{6, "2"}, {-1, "99"}, {1, "20"}},
                                                {{6, "3"}, {2, "4"}, {1, "20"}},
                                                {{6, "9"}, {-1, "1"}, {1, "10"}},
                                                // the first and the last row of the table are rows too
                                                {{6, "7.5"}, {-1, "1"}, {1, "20"}},
                                                {{6, "8.5"}, {-1, "7"}, {1, "20"}}});
  EXPECT_EQ(column(6), (std::vector<std::string>{"7.5", "", "", "", "44.5", "", "8.5"}));
  EXPECT_TRUE(log.contains("строки 0 нет в таблице технологии"));
  EXPECT_TRUE(log.contains("строки 99 нет в таблице технологии"));
  EXPECT_TRUE(log.contains("ERROR col index for IDTTRRAW!!!"));

  // Dimension indices count from 1, so index 2 reads the second entry, row 6, and index 0 gives
  // row 0.
  modelState().TTR_DimRowMap = {4, 6, 40};
  EXPECT_EQ(Get_GTTR_Row_via_TTR_Dim_Index(0), 0);
  EXPECT_EQ(Get_GTTR_Row_via_TTR_Dim_Index(2), 6);
  // Column 12 holds the name and column 0 the dimension index. Index 1 maps to row 4, where
  // "Т0401" is written as "Т01"; index 3 maps to row 40, which the grid does not have. Indices 7
  // and "q" have no entry in the map.
  Load_DIMnames_Rows_In0columnGTTR(g, {{{12, "Т0401"}, {0, "1"}, {1, "20"}},
                                       {{12, "Т0902"}, {0, "3"}, {1, "20"}},
                                       {{12, "Т0603"}, {0, "2"}, {1, "30"}},
                                       {{12, "x"}, {0, "7"}, {1, "30"}},
                                       {{12, "y"}, {0, "q"}, {1, "30"}}});
  EXPECT_EQ(g.cell(0, 4), "Т01");
  EXPECT_EQ(g.cell(0, 6), "Т03") << "a row beyond the table is skipped, not the end";
  EXPECT_TRUE(log.contains("LoadDIMnamesIn0columnGTTR ERROR:40"));
}

TEST_F(TechnologyTable, GridValuesAndMarks) {
  // Zeros in any spelling and -11111 stand for no value and load as empty cells. A value that
  // starts with "*" puts the comment mark into column 0. Two records give four rows: the header,
  // the two, and one more.
  Load_GridValues_To_Grid(g, {{{4, "0"}, {5, "0.000"}, {6, "-11111"}, {7, ""}, {8, "abc"}, {3, "*x"}}, {{4, "5"}}}, 6);
  ASSERT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.rowCells(1)[4] + g.rowCells(1)[5] + g.rowCells(1)[6] + g.rowCells(1)[7], "");
  EXPECT_EQ(g.cell(8, 1), "abc");
  EXPECT_EQ(g.cell(0, 1), "*");
  EXPECT_EQ(g.cell(4, 2), "5");

  // The load above replaced the fixture's rows, so they are built anew along with a clean model
  // state.
  SetUp();
  Build_GTTR_Oper_Index_and_Check_NOP(false, false);
  TCheckGroupItems group;
  Fill_CheckGroup_With_GTTR_Opers(group);
  EXPECT_EQ(group.Items, (std::vector<std::string>{"10", "20", "30"}));
  group.Checked = {false, true, true};
  Fill_CheckGroup_With_GTTR_Opers(group);
  EXPECT_EQ(group.Checked, (std::vector<bool>{false, true, true})) << "the ticks are kept";
  Set_GTTR_Rows_Mark_via_CheckGroup(group, 3);
  EXPECT_EQ(modelState().GTTR_Index.RowMarks[1], 0);
  EXPECT_EQ(modelState().GTTR_Index.RowMarks[4], 3);
  EXPECT_EQ(modelState().GTTR_Index.RowMarks[6], 3);
  // Marking with 0 clears the ticked rows too, and the next fill then lists no operation, although
  // no new scan was made.
  Set_GTTR_Rows_Mark_via_CheckGroup(group, 0);
  EXPECT_EQ(modelState().GTTR_Index.RowMarks[4], 0);
  Fill_CheckGroup_With_GTTR_Opers(group);
  EXPECT_TRUE(group.Items.empty());
}

// Renaming an operation to a number with the control letter (before or
// after it, either case, Latin or Cyrillic) writes that number into every
// renamed cell, each keeping its step and its three digits; a run of the
// operation's rows apart from the others too; a cell that continues the
// operation above stays empty, and the other operations keep theirs. The
// columns are spelled out by hand.
TEST_F(TechnologyTable, RenamingToANumberWithALetterWritesThatNumber) {
  // Each round needs a fresh table, since the rename leaves no operation 10 for the next text.
  for (const char* text : {"25К", "К25", " 25k ", "25"}) {
    SCOPED_TRACE(text);
    SetUp();
    g.setCell(1, 1, "010.1");
    g.setCell(1, 3, "010.3");
    g.setCell(1, 7, "010.9");  // the table's last row, apart from the others
    g.setCell(4, 7, "7");
    Build_GTTR_Oper_Index_and_Check_NOP(true, true);
    // Three cells are rewritten, in rows 1, 3 and 7; row 2 belongs to the operation but is empty
    // and is not counted.
    EXPECT_EQ(Rename_Oper_in_GTTR(10, text), 3);
    EXPECT_EQ(column(1), (std::vector<std::string>{"025.1", "", "025.3", "20", "", "30", "025.9"}));
    TearDown();
  }
}
