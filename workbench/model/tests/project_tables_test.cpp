#include "workbench/model/project_tables.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_checks_nominal.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_file_faults.h"
#include "workbench/model/project_files.h"
#include "workbench/model/save_failure.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class ProjectTablesTest : public testing::ProjectGridsTest {
 protected:
  ProjectTablesTest() : ProjectGridsTest("vz_ptab_test_") {}
  /// A copy of a fixture in the test folder.
  std::string fixture(const std::string& name) {
    std::string p = path(name);
    fs::copy_file(dataFile(name), p);
    return p;
  }
  GridModel& grid(int i) { return m_grids[i]; }
};

/// The fixture's text with the project name a save writes for `file`.
std::string withProjectName(std::string text, const std::string& file) {
  const std::string base = fs::path(file).replace_extension().string();
  const std::string from = "\nPROJECT_NAME=project_roundtrip\n";
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), "\nPROJECT_NAME=" + vz::os::utf8ToCp866(base) + "\n");
  return text;
}

TEST_F(ProjectTablesTest, ProjectRoundTripsUnchangedInBothCodePages) {
  for (const std::string cp : {"utf8", "1251"}) {
    SCOPED_TRACE(cp);
    const std::string f = fixture("project_roundtrip_" + cp + ".VORz");
    const std::string original = slurp(f);
    modelState().PROJECT_MODIFIED = true;
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    EXPECT_EQ(slurp(f), original);               // opening writes nothing
    EXPECT_TRUE(modelState().PROJECT_MODIFIED);  // and leaves the flag alone
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, f);
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, cp == "utf8" ? TProjectCodePage::UTF8_ : TProjectCodePage::_1251_);
    EXPECT_EQ(grid(GRID_SURF).cell(12, 1), "п1");
    EXPECT_EQ(grid(GRID_TKR).cell(7, 3), "тег");
    EXPECT_EQ(grid(GRID_SURF).colWidth(1), 50);
    // Option values are kept as the file holds them, whatever its code page.
    EXPECT_EQ(Option_Value(modelState().OPT_IND_WORKSHOP), cp == "utf8" ? "Цех" : vz::os::utf8ToCp1251("Цех"));
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    EXPECT_EQ(slurp(f), withProjectName(original, f));
    EXPECT_EQ(modelState().CURRENT_Grid, &grid(GRID_PLN));
    fs::remove(f);
  }
}

TEST_F(ProjectTablesTest, CyrillicInEveryTextColumnRoundTripsInEachCodePage) {
  // "Шейка" in each code page, spelt out by hand: the file must hold these
  // bytes, and reading the file back must give every cell its text again.
  struct CodePage {
    TProjectCodePage cp;
    const char* stored;
    std::string word;
    std::string other;  // the same word in the other code page: never in the file
  };
  const std::string utf8 = "\xD0\xA8\xD0\xB5\xD0\xB9\xD0\xBA\xD0\xB0";
  const std::string cp1251 = "\xD8\xE5\xE9\xEA\xE0";
  const CodePage pages[] = {{TProjectCodePage::UTF8_, "UTF8", utf8, cp1251},
                            {TProjectCodePage::_1251_, "1251", cp1251, utf8}};
  // Table, grid column and text: the text columns of each table. A surface
  // type is kept as its code, the technology operation "К5" (Cyrillic К, a
  // control operation) gives a negative key.
  struct Cell {
    int table, col;
    std::string text;
  };
  const std::string w = "Шейка";
  const std::vector<Cell> cells = {
      {GRID_SURF, 1, "1"},          {GRID_SURF, 2, "ВАЛ"},     {GRID_SURF, 3, "1"},       {GRID_SURF, 4, "0"},
      {GRID_SURF, 5, w + "5"},      {GRID_SURF, 6, "0"},       {GRID_SURF, 7, "15"},      {GRID_SURF, 8, "40"},
      {GRID_SURF, 9, "15"},         {GRID_SURF, 11, w + "11"}, {GRID_SURF, 12, w + "12"}, {GRID_SURF, 13, w + "13"},
      {GRID_SURF, 14, w + "14"},    {GRID_TKR, 1, "1"},        {GRID_TKR, 2, "2"},        {GRID_TKR, 3, "40"},
      {GRID_TKR, 4, "0.1"},         {GRID_TKR, 5, "-0.1"},     {GRID_TKR, 6, w + "6"},    {GRID_TKR, 7, w + "7"},
      {GRID_TKR, 8, w + "8.dwg"},   {GRID_TKR, 11, w + "11"},  {GRID_TTR, 1, "К5.1"},     {GRID_TTR, 2, "1"},
      {GRID_TTR, 4, "1"},           {GRID_TTR, 5, "2"},        {GRID_TTR, 6, "41"},       {GRID_TTR, 7, "0.1"},
      {GRID_TTR, 8, "-0.1"},        {GRID_TTR, 9, "12"},       {GRID_TTR, 11, w + "11"},  {GRID_TTR, 12, w + "12"},
      {GRID_TTR, 13, w + "13.dwg"}, {GRID_TTR, 16, w + "16"},
  };
  for (const CodePage& page : pages) {
    SCOPED_TRACE(page.stored);
    const std::string f = path(std::string("cyr_") + page.stored + ".VORz");
    for (int t = 0; t < GRID_COUNT; ++t) {
      setupTableGrid(grid(t), t);
      grid(t).setRowCount(2);
    }
    for (const Cell& c : cells) grid(c.table).setCell(c.col, 1, c.text);
    modelState().CURRENT_Project_CodePage = page.cp;
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);

    const std::string text = slurp(f);
    EXPECT_NE(text.find(std::string("CODEPAGE=") + page.stored + "\n"), std::string::npos);
    EXPECT_EQ(text.find(page.other), std::string::npos);
    vz::os::IniFile raw(f, vz::os::IniOptions{.stripComments = true});
    const auto surf = Split_Comma_Fields(raw.readString(SURFS_Section, "1"));
    EXPECT_EQ(fieldAt(surf, 1), "7");  // ВАЛ
    for (int field : {4, 10, 11, 12, 13})
      EXPECT_EQ(fieldAt(surf, field), page.word + std::to_string(field + 1)) << "surface field " << field;
    const auto dim = Split_Comma_Fields(raw.readString(DIMS_Section, "00000000100010002"));
    for (int field : {6, 7, 11}) EXPECT_EQ(fieldAt(dim, field), page.word + std::to_string(field)) << field;
    EXPECT_EQ(fieldAt(dim, 8), page.word + "8.dwg");
    // |5| x 10^12 + row 1 x 10^8 + 1 x 10^4 + 2, negated: "-" in place of the first "0".
    const auto tech = Split_Comma_Fields(raw.readString(DIMS_T_Section, "-0005000100010002"));
    EXPECT_EQ(fieldAt(tech, 1), page.cp == TProjectCodePage::UTF8_ ? "\xD0\x9A"
                                                                     "5"
                                                                   : "\xCA"
                                                                     "5");
    EXPECT_EQ(fieldAt(tech, 2), "1");
    for (int field : {12, 13, 17}) EXPECT_EQ(fieldAt(tech, field), page.word + std::to_string(field - 1)) << field;
    EXPECT_EQ(fieldAt(tech, 14), page.word + "13.dwg");

    for (int t = 0; t < GRID_COUNT; ++t) setupTableGrid(grid(t), t);
    modelState().CURRENT_Project_CodePage =
        page.cp == TProjectCodePage::UTF8_ ? TProjectCodePage::_1251_ : TProjectCodePage::UTF8_;
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, page.cp);  // taken from the file
    for (const Cell& c : cells)
      EXPECT_EQ(trimBlanks(grid(c.table).cell(c.col, 1)), c.text) << "table " << c.table << " column " << c.col;
  }
}

// A project in code page 866: its Cyrillic cells are stored as 866 bytes
// (spelt out by hand), the file says so, and opening it, whatever code page
// the workbench had, takes 866 from the file and gives every cell its text
// as typed; the next save writes the same bytes again.
TEST_F(ProjectTablesTest, ACodePage866ProjectComesBackAsTypedOnOpenAndOnTheNextSave) {
  const std::string w = "Шейка";
  const std::string cp866 = "\x98\xA5\xA9\xAA\xA0";  // Шейка
  const std::string utf8 = "\xD0\xA8\xD0\xB5\xD0\xB9\xD0\xBA\xD0\xB0";
  struct Cell {
    int table, col;
    std::string text;
  };
  const std::vector<Cell> cells = {
      {GRID_SURF, 1, "1"},     {GRID_SURF, 2, "ВАЛ"},     {GRID_SURF, 3, "1"},      {GRID_SURF, 4, "0"},
      {GRID_SURF, 5, w + "5"}, {GRID_SURF, 6, "0"},       {GRID_SURF, 7, "15"},     {GRID_SURF, 8, "40"},
      {GRID_SURF, 9, "15"},    {GRID_SURF, 12, w + "12"}, {GRID_TKR, 1, "1"},       {GRID_TKR, 2, "2"},
      {GRID_TKR, 3, "40"},     {GRID_TKR, 4, "0.1"},      {GRID_TKR, 5, "-0.1"},    {GRID_TKR, 7, w + "7"},
      {GRID_TTR, 1, "К5.1"},   {GRID_TTR, 2, "1"},        {GRID_TTR, 4, "1"},       {GRID_TTR, 5, "2"},
      {GRID_TTR, 6, "41"},     {GRID_TTR, 9, "12"},       {GRID_TTR, 12, w + "12"},
  };
  const std::string f = path("cyr_866.VORz");
  for (int t = 0; t < GRID_COUNT; ++t) {
    setupTableGrid(grid(t), t);
    grid(t).setRowCount(2);
  }
  for (const Cell& c : cells) grid(c.table).setCell(c.col, 1, c.text);
  modelState().CURRENT_Project_CodePage = TProjectCodePage::_866_;
  ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
  // The options written now are the ones of no project; a project read
  // and saved has its own, and keeps them from then on.
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
  const std::string first = slurp(f);
  EXPECT_NE(first.find("CODEPAGE=866\n"), std::string::npos);
  EXPECT_EQ(first.find(utf8), std::string::npos);
  {
    vz::os::IniFile raw(f, vz::os::IniOptions{.stripComments = true});
    const auto surf = Split_Comma_Fields(raw.readString(SURFS_Section, "1"));
    EXPECT_EQ(fieldAt(surf, 4), cp866 + "5");
    EXPECT_EQ(fieldAt(surf, 11), cp866 + "12");
    const auto dim = Split_Comma_Fields(raw.readString(DIMS_Section, "00000000100010002"));
    EXPECT_EQ(fieldAt(dim, 7), cp866 + "7");
    const auto tech = Split_Comma_Fields(raw.readString(DIMS_T_Section, "-0005000100010002"));
    EXPECT_EQ(fieldAt(tech, 1),
              "\x8A"
              "5");  // К in 866
    EXPECT_EQ(fieldAt(tech, 13), cp866 + "12");
  }
  for (const TProjectCodePage before : {TProjectCodePage::UTF8_, TProjectCodePage::_1251_}) {
    SCOPED_TRACE(before == TProjectCodePage::UTF8_ ? "opened after UTF8" : "opened after 1251");
    for (int t = 0; t < GRID_COUNT; ++t) setupTableGrid(grid(t), t);
    modelState().CURRENT_Project_CodePage = before;
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::_866_);
    for (const Cell& c : cells)
      EXPECT_EQ(trimBlanks(grid(c.table).cell(c.col, 1)), c.text) << "table " << c.table << " column " << c.col;
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    EXPECT_EQ(slurp(f), first);
  }
}

TEST_F(ProjectTablesTest, LoadedCellsAndTheirMarks) {
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(fixture("project_roundtrip_utf8.VORz")), VORZ_OK);
  const GridModel& s = grid(GRID_SURF);
  ASSERT_EQ(s.rowCount(), 6);
  EXPECT_EQ(s.rowCells(1), std::vector<std::string>({"", "1", "ЛВ", "0", "1", "Ra3.2", "0.00", "0.00", "0.00", "40.00",
                                                     "0", "мод", "п1", "п2", "cad-1"}));
  EXPECT_EQ(s.cell(0, 3), "*");
  EXPECT_EQ(s.cell(2, 4), "ОСЬ");
  // The unnumbered row saved under *50000: commented, its number out of range, type 0 unknown.
  EXPECT_EQ(s.cell(0, 5), "*");
  EXPECT_EQ(s.cell(1, 5), "50000");
  EXPECT_EQ(checkCode(GRID_SURF, 1, 5), CHECK_BAD_RANGE);
  EXPECT_EQ(s.cell(2, 5), "???");
  EXPECT_EQ(checkCode(GRID_SURF, 2, 5), 2);
  // A commented cell is not checked; the technology table keeps operation.step together.
  EXPECT_EQ(grid(GRID_TKR).cell(1, 2), "*2");
  EXPECT_EQ(grid(GRID_TTR).cell(1, 1), "005.1");
  EXPECT_EQ(grid(GRID_TTR).cell(1, 2), "010K");
  EXPECT_TRUE(IsGridRowEmpty(grid(GRID_TTR), 3));
  // The stage plan: empty markers become empty cells; the blank's allowance reads 0.00.
  const GridModel& p = grid(GRID_PLN);
  EXPECT_EQ(p.cell(2, 1), "14");
  EXPECT_EQ(p.cell(3, 1), "0.00");
  EXPECT_EQ(p.cell(5, 1), "0.50");
  EXPECT_EQ(p.cell(6, 1), "");
  EXPECT_EQ(p.cell(28, 1), "7");
  EXPECT_EQ(p.cell(0, 2), "*");
}

TEST_F(ProjectTablesTest, SurfaceDirectionsOutsideZeroToNineAreMarked) {
  struct Case {
    const char* dir;
    int code;  ///< check code of the direction cell after loading
  };
  // The column's own range (0..9) marks what lies outside first.
  const Case cases[] = {{"0", 0}, {"9", 0}, {"10", CHECK_BAD_RANGE}, {"-1", CHECK_BAD_RANGE}, {"", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("direction \"") + k.dir + "\"");
    const std::string f = path("dir.VORz");
    put(f, "[COMMONDATA]\nCODEPAGE=UTF8\n[surfsPARAM]\n1=1 , " + std::string(k.dir) +
               " , 0 , Ra3.2, 0 , 0 , 0 , 40\n[OPTIONS]\nLGAUSS=5\n");
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    EXPECT_EQ(grid(GRID_SURF).cell(3, 1), k.dir);
    EXPECT_EQ(checkCode(GRID_SURF, 3, 1), k.code);
  }
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(ProjectTablesTest, CommaFieldsKeepEmptyPlaces) {
  struct Case {
    const char* value;
    std::vector<std::string> fields;
  };
  const Case cases[] = {{"1,,3", {"1", "", "3"}},
                        {"1,,,3", {"1", "", "", "3"}},
                        {",7, 2", {"", "7", "2"}},  // a leading empty field survives the blank put in front
                        {" a , b ", {"a", "b"}}};
  for (const Case& c : cases) EXPECT_EQ(Split_Comma_Fields(" " + Expand_QUOTA_QUOTA(c.value)), c.fields) << c.value;
}
#pragma GCC diagnostic pop

TEST_F(ProjectTablesTest, StagePlanCellTexts) {
  EXPECT_EQ(detail::checkEmpty_and_get_PLN("", 3, 1), " -10000.00");
  EXPECT_EQ(detail::checkEmpty_and_get_PLN("  ", 2, 1), "    -10000");
  EXPECT_EQ(detail::checkEmpty_and_get_PLN(" 12", 2, 1), "        12");
  EXPECT_EQ(detail::checkEmpty_and_get_PLN("12345678901", 2, 1), "12345678901");
  EXPECT_EQ(detail::check_and_get_CellPLN("-10000.00", 3, 1), "");
  EXPECT_EQ(detail::check_and_get_CellPLN("18", 2, 4), "18");
  EXPECT_EQ(checkCode(GRID_PLN, 2, 4), CHECK_BAD_RANGE);
}

/// Fills grid rows from lists of cells (column 0 first).
void fill(GridModel& g, const std::vector<std::vector<std::string>>& rows) {
  g.setRowCount(static_cast<int>(rows.size()) + 1);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      g.setCell(static_cast<int>(c), static_cast<int>(r + 1), rows[r][c]);
}

TEST_F(ProjectTablesTest, SurfaceRowsWithoutOrWithRepeatedNumbersAreKept) {
  Set_Project_CodePage("UTF8");
  fill(grid(GRID_SURF), {{"", "5", "ВАЛ", "0"},
                         {"", "6", "ПР", "0"},
                         {"", "", "ЛВ", "1"},
                         {"", "5", "ОТВ", "2"},
                         {"*", "5", "ЛВ", "3"},
                         {"", "5", "7", "4"}});
  const std::string f = path("s.VORz");
  vz::os::LogCapture log;
  ASSERT_EQ(Write_SURF_and_TKR_Grids_To_VORz_File(f), 0);
  auto ini = TVORz_IniFile::CreateForRead(f);
  const auto pairs = ini->readSectionPairs("surfsPARAM");
  ASSERT_EQ(pairs.size(), 6u);
  std::vector<std::string> keys;
  keys.reserve(pairs.size());
  for (const auto& p : pairs) keys.push_back(p.first);
  EXPECT_EQ(keys, std::vector<std::string>({"5", "6", "*30000", "*5", "**5", "***5"}));
  EXPECT_EQ(pairs[0].second, "7 , 0 ,   ,      ,      ,      ,      ,      ,      ,      ,      ,      ,");
  EXPECT_EQ(pairs[2].second.substr(0, 8), "1 , 1 , ");
  EXPECT_EQ(pairs[5].second.substr(0, 8), "7 , 4 , ");  // a code typed as a number stays
  std::vector<int> kept;
  for (const TKeptRow& k : Last_Save_Kept_Rows()) kept.push_back(k.Row);
  EXPECT_EQ(kept, std::vector<int>({4, 5, 6}));
  EXPECT_TRUE(log.contains("закомментированными: 4, 5, 6"));

  ASSERT_TRUE(Load_SurfsPARAM_To_Grid(grid(GRID_SURF), *ini));
  EXPECT_EQ(grid(GRID_SURF).cell(0, 4), "*");
  EXPECT_EQ(grid(GRID_SURF).cell(1, 4), "5");
  EXPECT_EQ(grid(GRID_SURF).cell(2, 4), "ОТВ");
  EXPECT_EQ(grid(GRID_SURF).cell(1, 6), "5");
  EXPECT_EQ(grid(GRID_SURF).cell(3, 6), "4");
}

TEST_F(ProjectTablesTest, DrawingRowsThatNameNoStartSurfaceAreKeptCommented) {
  Set_Project_CodePage("UTF8");
  fill(grid(GRID_TKR), {{"", "1", "2", "10"},   // written
                        {"", "0", "7", "20"},   // surface 0 to 7: kept as a comment
                        {"*", "0", "7", "30"},  // commented: written as it is
                        {"", "", "4", "40"},    // no start surface: kept as a comment
                        {"", "", "", ""},       // empty: nothing to keep
                        {"", "0", "0", "5"}});  // 0 and 0: written
  const std::string f = path("d.VORz");
  ASSERT_EQ(Write_SURF_and_TKR_Grids_To_VORz_File(f), 0);
  auto ini = TVORz_IniFile::CreateForRead(f);
  const auto pairs = ini->readSectionPairs("dimsPARAM");
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0].first, "00000000100010002");
  EXPECT_EQ(pairs[0].second, "1    , 2    , 10   ,      ,      ,      ,      ,      ,      ,      ,");
  EXPECT_EQ(pairs[1].first, "*00000000200000007");
  EXPECT_EQ(pairs[2].first, "*00000000300000007");
  EXPECT_EQ(pairs[3].first, "*00000000400000004");
  EXPECT_EQ(pairs[4].first, "00000000600000000");
  std::vector<int> kept;
  for (const TKeptRow& k : Last_Save_Kept_Rows()) kept.push_back(k.Row);
  EXPECT_EQ(kept, std::vector<int>({2, 4}));
  ASSERT_TRUE(Load_DimsPARAM_To_Grid(grid(GRID_TKR), *ini));
  EXPECT_EQ(grid(GRID_TKR).rowCells(2)[0], "*");
  EXPECT_EQ(grid(GRID_TKR).cell(3, 2), "20");
  EXPECT_EQ(grid(GRID_TKR).cell(2, 4), "4");
}

TEST_F(ProjectTablesTest, TechnologyAndStagePlanLines) {
  Set_Project_CodePage("UTF8");
  fill(grid(GRID_TTR), {{"", "015K.2", "3", "", "4", "5", "12"}, {"", "", ""}});
  grid(GRID_PLN).setRowCount(3);
  grid(GRID_PLN).setCell(1, 1, "3");
  grid(GRID_PLN).setCell(2, 1, "14");
  grid(GRID_PLN).setCell(3, 1, "0.7");
  grid(GRID_PLN).setCell(1, 2, "4");
  grid(GRID_PLN).setCell(4, 2, "12");
  const std::string f = path("t.VORz");
  EXPECT_GE(Write_Grids_and_Options_To_VORz_File(f, grid(GRID_SURF), grid(GRID_TKR), &grid(GRID_TTR), &grid(GRID_PLN),
                                                 {true, true}),
            0);
  {
    auto ini = TVORz_IniFile::CreateForRead(f);
    EXPECT_EQ(ini->readString("dimsPARAM.T", "-0015000100040005").substr(0, 24), "015K, 2, 3    ,      , 4");
    EXPECT_EQ(ini->readString("dimsPARAM.T", "00000000200000000").substr(0, 4), ", , ");
    const std::string plan = ini->readString("TABLPLN", "0001");
    EXPECT_EQ(plan.substr(0, 34), ":          3          3         14");
    EXPECT_EQ(plan.substr(34, 5), " 0.00");
    EXPECT_EQ(plan.substr(39, 33), "     -10000     -10000  -10000.00");
    EXPECT_TRUE(ini->valueExists("TABLPLN", "0002"));
    EXPECT_TRUE(ini->sectionExists("OPTIONS"));
  }
  // A stage plan that cannot be saved (an invalid grade) refuses the save
  // whole: no table, option or width of it reaches the file, which keeps
  // the project it held byte for byte; the box names the cell.
  const std::string before = [&] {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  grid(GRID_TTR).setCell(6, 1, "13");
  grid(GRID_PLN).setCell(4, 2, "x");
  EXPECT_EQ(Write_Grids_and_Options_To_VORz_File(f, grid(GRID_SURF), grid(GRID_TKR), &grid(GRID_TTR), &grid(GRID_PLN),
                                                 {true, true}),
            SAVE_ERR_PLN);
  std::ifstream in(f, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  EXPECT_NE(lastSaveFailure().find("Проект не сохранен, файл проекта не изменен: Таблица «Этапы», строка 2, столбец 4"),
            std::string::npos)
      << lastSaveFailure();
  EXPECT_NE(lastSaveFailure().find("«x»"), std::string::npos) << lastSaveFailure();
}

TEST_F(ProjectTablesTest, StagePlanLineWithoutColonIsReportedAndRead) {
  const std::string f = path("p.VORz");
  // A whole row of the plan's 42 values, its first stage only.
  std::string rest;
  for (int n = 5; n <= 42; ++n) rest += " -10000";
  put(f, "[TABLPLN]\n0001= 5 5 12 0.00" + rest + "\n[OPTIONS]\nLGAUSS=5\n");
  vz::os::LogCapture log;
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK) << Last_Section_Fault().Message;
  EXPECT_TRUE(log.contains("{ERR} ERROR PLNLINE! 5 5 12 0.00" + rest));
  EXPECT_EQ(grid(GRID_PLN).cell(1, 1), "5");
  EXPECT_EQ(grid(GRID_PLN).cell(2, 1), "12");
  EXPECT_EQ(grid(GRID_SURF).rowCount(), 4);  // an empty section: header and three empty rows
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(ProjectTablesTest, FailedOpenPutsThePreviousProjectBack) {
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(fixture("project_roundtrip_utf8.VORz")), VORZ_OK);
  const std::string name = modelState().CURRENT_VORz_Files.ProjectFile;
  const auto rowsBefore = grid(GRID_SURF).rowCells(2);
  const int codeBefore = checkCode(GRID_SURF, 2, 5);

  EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(path("missing.VORz")), OPEN_ERR_NO_FILE);
  EXPECT_EQ(grid(GRID_SURF).rowCells(2), rowsBefore);

  const std::string noOptions = path("noopt.VORz");
  put(noOptions, "[COMMONDATA]\nCODEPAGE=866\n[surfsPARAM]\n9=7, 0\n");
  vz::os::LogCapture log;
  EXPECT_EQ(Open_VORz_File_and_Set_MainCaption(noOptions), OPEN_ERR_OPTIONS);
  EXPECT_TRUE(log.contains("{ERR}OPEN [OPTIONS] ERROR: " + noOptions));
  EXPECT_TRUE(log.contains("OPEN VORz ERROR: " + noOptions));
  EXPECT_EQ(grid(GRID_SURF).rowCells(2), rowsBefore);
  EXPECT_EQ(grid(GRID_SURF).rowCount(), 6);
  EXPECT_EQ(checkCode(GRID_SURF, 2, 5), codeBefore);
  EXPECT_EQ(Option_Value(modelState().OPT_IND_LGAUSS), "7");
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::UTF8_);
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, name);

  // A section longer than the tables hold is refused in order, not loaded.
  std::string big = "[OPTIONS]\nLGAUSS=5\n[dimsPARAM]\n";
  for (int i = 1; i <= SECTION_MaxRows + 1; ++i) big += "k" + std::to_string(i) + "= 1, 2\n";
  const std::string tooLong = path("big.VORz");
  put(tooLong, big);
  EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(tooLong), OPEN_ERR_TKR);
  EXPECT_EQ(grid(GRID_SURF).rowCells(2), rowsBefore);
  EXPECT_EQ(grid(GRID_TKR).rowCount(), 4);
}
#pragma GCC diagnostic pop

TEST_F(ProjectTablesTest, SaveIntoReadOnlyFolderFailsAndKeepsTheOldFile) {
  const std::string f = fixture("project_roundtrip_1251.VORz");
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  grid(GRID_SURF).setCell(5, 1, "Ra0.8");
  const std::string before = slurp(f);
  fs::permissions(m_root,
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec);
  vz::os::LogCapture log;
  EXPECT_LT(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
  EXPECT_LT(Write_SURF_and_TKR_Grids_To_VORz_File(f), 0);
  EXPECT_TRUE(log.contains("Write_ALL_Grids_and_Options_To_VORz_File - ReadOnly: " + f));
  // The file is writable: the folder is named, for the save writes beside the file.
  const std::string folder = "в папку «" + m_root.string() + "» запись запрещена (нет права на запись в эту папку)";
  EXPECT_TRUE(log.contains("Write_ALL_Grids_and_Options_To_VORz_File - ReadOnly: " + f + "\n" + folder));
  fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(slurp(f), before);
  // A read-only file in a writable folder is refused the same way, its folder not blamed.
  fs::permissions(f, fs::perms::owner_read);
  vz::os::LogCapture fileLog;
  EXPECT_LT(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
  EXPECT_TRUE(fileLog.contains("Write_ALL_Grids_and_Options_To_VORz_File - ReadOnly: " + f));
  EXPECT_FALSE(fileLog.contains("в папку"));
  EXPECT_EQ(slurp(f), before);
}

TEST_F(ProjectTablesTest, SaveNeedsNoScratchCopyInTheTemporaryFolder) {
  const std::string f = fixture("project_roundtrip_1251.VORz");
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  grid(GRID_SURF).setCell(5, 1, "Ra0.8");
  const char* old = std::getenv("TMPDIR");
  const std::string oldTmp = old ? old : "";
  struct Case {
    const char* what;
    std::string tmpdir;
  };
  const std::string ownTmp = path("tmp");
  fs::create_directories(ownTmp);
  // A folder where nothing can be created, even by root, stands for a full
  // temporary folder.
  const Case cases[] = {{"no file can be made there", "/proc"}, {"an empty folder", ownTmp}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
    vz::os::LogCapture log;
    EXPECT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    EXPECT_FALSE(log.contains("ReadOnly"));
    EXPECT_EQ(TVORz_IniFile::CreateForRead(f)->readString("surfsPARAM", "1").find("Ra0.8") != std::string::npos, true);
  }
  if (old) ::setenv("TMPDIR", oldTmp.c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_TRUE(fs::is_empty(ownTmp)) << "no scratch file is left behind";
}

TEST_F(ProjectTablesTest, SaveAsWritesColumnWidthsIntoTheNewFile) {
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(fixture("project_roundtrip_utf8.VORz")), VORZ_OK);
  grid(GRID_TTR).setColWidth(3, 0);  // a hidden column
  const std::string saveAs = path("copy.VORz");
  ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(saveAs), 0);
  auto ini = TVORz_IniFile::CreateForRead(saveAs);
  EXPECT_EQ(ini->readString("GRID_GSURF", "cw1"), "50");
  EXPECT_EQ(ini->readString("GRID_GTTR", "cw3"), "0");
  EXPECT_EQ(ini->readString("GRID_GPLN", "cw29"), "64");
  // The calculation's temporary copy takes no widths.
  const std::string tmp = path("$VORTENA.tmp");
  ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(tmp), 0);
  EXPECT_FALSE(TVORz_IniFile::CreateForRead(tmp)->sectionExists("GRID_GSURF"));
}

TEST_F(ProjectTablesTest, OlderColumnStyleTakesTemplateWidthsWithoutWritingTheFile) {
  const std::string tmpl = path("template.VORz");
  put(tmpl, "[GRID_GTKR]\ncw1=77\n");
  modelState().CURRENT_VORz_Files.TemplateFile = tmpl;
  const std::string f = path("old.VORz");
  put(f,
      "[COMMONDATA]\nCODEPAGE=1251\nCOLUMNSSTYLE=OLD\n[GRID_GTKR]\ncw1=11\n[GRID_GSURF]\ncw1=12\n[OPTIONS]\nLGAUSS="
      "5\n");
  const std::string before = slurp(f);
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  EXPECT_EQ(slurp(f), before);
  EXPECT_EQ(grid(GRID_TKR).colWidth(1), 77);
  EXPECT_EQ(grid(GRID_SURF).colWidth(1), 12);
}

TEST_F(ProjectTablesTest, CaptionNamesTheOpenProject) {
  std::string caption;
  modelState().MainForm_SetCaption = [&](const std::string& c) { caption = c; };
  const std::string f = fixture("project_roundtrip_utf8.VORz");
  ASSERT_EQ(Open_VORz_File_and_Set_MainCaption(f), VORZ_OK);
  modelState().MainForm_SetCaption = nullptr;
  EXPECT_EQ(caption, "«VORTENA-Новарил ТМ» 13.9 февраль 2026 - " + f);
}

/// The section heads and the comment lines of a project text, in file order.
struct FileOutline {
  std::vector<std::string> heads, comments;
};
FileOutline outlineOf(const std::string& text) {
  FileOutline r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = trimBlanks(line);
    if (t.starts_with("[")) r.heads.push_back(t);
    else if (t.starts_with(";")) r.comments.push_back(t);
  }
  return r;
}

TEST_F(ProjectTablesTest, SavingAnExampleChangesNothingTheUserDidNotChange) {
  const fs::path examples = fs::path(VZ_SOURCE_DIR) / "EXT";
  int seen = 0;
  for (const auto& e : fs::directory_iterator(examples)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with("VORTENA.ET")) continue;
    SCOPED_TRACE(name);
    ++seen;
    const std::string f = path(name);
    fs::copy_file(e.path(), f, fs::copy_options::overwrite_existing);
    const std::string original = slurp(f);
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    const std::string first = slurp(f);
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    EXPECT_EQ(slurp(f), first) << "a second save without an edit";
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
    ASSERT_GE(Write_ALL_Grids_and_Options_To_VORz_File(f), 0);
    EXPECT_EQ(slurp(f), first) << "a save after opening the saved file";

    // Against the example as shipped: every comment line as it was, every
    // section in its place (sections the save adds come after them).
    const FileOutline was = outlineOf(original), is = outlineOf(first);
    EXPECT_EQ(is.comments, was.comments);
    ASSERT_GE(is.heads.size(), was.heads.size());
    EXPECT_EQ(std::vector<std::string>(is.heads.begin(), is.heads.begin() + static_cast<long>(was.heads.size())),
              was.heads);
    fs::remove(f);
  }
  EXPECT_EQ(seen, 10);
}

}  // namespace
}  // namespace vz::model

namespace vz::model {
namespace {

// A surface's type is one of seven codes (1, 2, 4, 6, 7, 40, 199), typed as
// its literal or as the number. The three roads a type takes judge it
// alike, case for case: typed into the table, read back when the saved
// project is opened, and read by the preparation of a calculation. The
// literals are compared exactly: "вал" is no "ВАЛ" and is saved as 0.
TEST_F(ProjectTablesTest, ASurfaceTypeNoCalculationTakesIsMarkedTypedOpenedAndRead) {
  struct Case {
    const char* typed;
    int code;
  };
  // The older codes 9 to 14 are the types their literals name (9 ЛВ, 12 ПР,
  // 14 ВАЛ), as the table shows them and the kernel reads them.
  const Case cases[] = {
      {"ЛВ", 0}, {"ПР", 0}, {"ВАЛ", 0}, {"ОТВ", 0}, {"ОСЬ", 0}, {"ПОВ", 0}, {"СТЫК", 0},
      {"7", 0},  {"40", 0}, {"199", 0}, {"вал", 2}, {"Вал", 2}, {"ЛЕВ", 2}, {"0", 2},
      {"5", 2},  {"9", 0},  {"14", 0},  {"", 2},    {"12", 0},  {"3", 2},   {"15", 2},
  };
  const int n = static_cast<int>(std::size(cases));
  Set_Project_CodePage("UTF8");
  GridModel& g = grid(GRID_SURF);
  SetGridCheckEvents(g);
  modelState().CURRENT_Grid = &g;
  g.setRowCount(n + 1);
  for (int i = 0; i < n; ++i) {
    g.setCell(1, i + 1, std::to_string(10 + i));
    g.setCell(2, i + 1, "ОСЬ");
    g.setCell(3, i + 1, "0");
  }
  for (int i = 0; i < n; ++i) g.editCell(2, i + 1, cases[i].typed);
  const std::string f = path("types.VORz");
  ASSERT_EQ(Write_SURF_and_TKR_Grids_To_VORz_File(f), 0);
  std::vector<int> typed, opened, read;
  for (int i = 0; i < n; ++i) typed.push_back(checkCode(GRID_SURF, 2, i + 1));
  ClearCheckGRIDsCellsArr(GRID_SURF);
  auto ini = TVORz_IniFile::CreateForRead(f);
  ASSERT_TRUE(Load_SurfsPARAM_To_Grid(g, *ini));
  for (int i = 0; i < n; ++i) opened.push_back(checkCode(GRID_SURF, 2, i + 1));
  ClearCheckGRIDsCellsArr(GRID_SURF);
  ASSERT_EQ(Read_SurfsPARAM_To_TCTRlinesArr(*ini).size(), static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) read.push_back(checkCode(GRID_SURF, 2, i + 1));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(std::string("«") + cases[i].typed + "»");
    EXPECT_EQ(typed[static_cast<std::size_t>(i)], cases[i].code) << "typed";
    EXPECT_EQ(opened[static_cast<std::size_t>(i)], cases[i].code) << "opened";
    EXPECT_EQ(read[static_cast<std::size_t>(i)], cases[i].code) << "read for a calculation";
  }
  // The mark says what is wrong, in the table's words.
  EXPECT_EQ(CheckGRIDsCellReason(GRID_SURF, 2, 11), "Неверный тип поверхности");
}

}  // namespace
}  // namespace vz::model
