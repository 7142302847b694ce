// Counts at their edges: the recent-projects list at exactly its eight
// entries and one past, and every table section of a project at exactly the
// rows a table holds and one past, with its first and last rows read (the last
// one ending the file without a line break).

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::model {
namespace {

// ---- recent projects ---------------------------------------------------------------------------

class NoQuestions : public vz::os::BatchDialogPresenter {
 public:
  int askQuestion(std::string_view, std::string_view, vz::os::TMsgDlgButtons) override { return vz::os::mrNo; }
};

class RecentEdges : public testing::ProjectDirTest {
 protected:
  RecentEdges() : ProjectDirTest("vz_recent_edges_") {}
  void SetUp() override {
    ProjectDirTest::SetUp();
    modelState().CURRENT_VORz_Files.ConfigDir = m_dir;
    m_file = path("VORTENA-Z-util.cfg");
  }
  void TearDown() override {
    Close_Settings_IniFile();
    ProjectDirTest::TearDown();
  }
  void open() {
    NoQuestions none;
    vz::os::ScopedDialogPresenter scope(none);
    Close_Settings_IniFile();
    Open_Settings_IniFile();
  }
  std::string m_file;
};

const std::string kMarked = "[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n";

// Projects saved one after the other, newest on top of the list; the file
// keeps at most eight, the eight newest, "0" the newest of all.
TEST_F(RecentEdges, SavedProjectsUpToOnePastTheCapReachTheSettingsFile) {
  struct Case {
    int saved;
    const char* section;  ///< the section as the file must hold it, spelled out
  };
  const Case cases[] = {
      {0, ""},
      {1, "[OPENRECENT]\n0=/w/p1.VORz\n"},
      {7,
       "[OPENRECENT]\n0=/w/p7.VORz\n1=/w/p6.VORz\n2=/w/p5.VORz\n3=/w/p4.VORz\n4=/w/p3.VORz\n5=/w/p2.VORz\n"
       "6=/w/p1.VORz\n"},
      {8,
       "[OPENRECENT]\n0=/w/p8.VORz\n1=/w/p7.VORz\n2=/w/p6.VORz\n3=/w/p5.VORz\n4=/w/p4.VORz\n5=/w/p3.VORz\n"
       "6=/w/p2.VORz\n7=/w/p1.VORz\n"},
      // The ninth pushes the first saved, the oldest, out of the file.
      {9,
       "[OPENRECENT]\n0=/w/p9.VORz\n1=/w/p8.VORz\n2=/w/p7.VORz\n3=/w/p6.VORz\n4=/w/p5.VORz\n5=/w/p4.VORz\n"
       "6=/w/p3.VORz\n7=/w/p2.VORz\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    put(m_file, kMarked);  // not a first start: no question
    open();
    std::vector<std::string> list;
    for (int i = 1; i <= c.saved; ++i) list = addRecentProject(list, "/w/p" + std::to_string(i) + ".VORz");
    ASSERT_EQ(static_cast<int>(list.size()), c.saved);
    writeRecentProjects(list);
    const std::string expected = c.saved == 0 ? kMarked : kMarked + "\n" + c.section;
    EXPECT_EQ(slurp(m_file), expected);
  }
}

// Saving again the project that stands last in the file (the oldest one kept)
// and the one on top changes neither the list nor the file.
TEST_F(RecentEdges, SavingAgainTheFirstOrTheLastEntryAddsNoSecondOne) {
  put(m_file, kMarked +
                  "\n[OPENRECENT]\n0=/w/h.VORz\n1=/w/g.VORz\n2=/w/f.VORz\n3=/w/e.VORz\n4=/w/d.VORz\n5=/w/c.VORz\n"
                  "6=/w/b.VORz\n7=/w/a.VORz");  // the last line without its line break
  open();
  const std::vector<std::string> read = readRecentProjects();
  const std::vector<std::string> expected{"/w/h.VORz", "/w/g.VORz", "/w/f.VORz", "/w/e.VORz",
                                          "/w/d.VORz", "/w/c.VORz", "/w/b.VORz", "/w/a.VORz"};
  ASSERT_EQ(read, expected) << "the eighth entry, the file's last line, is read";
  std::vector<std::string> list = addRecentProject(read, "/w/a.VORz");
  list = addRecentProject(list, "/w/h.VORz");
  EXPECT_EQ(list, expected);
  writeRecentProjects(list);
  EXPECT_EQ(slurp(m_file), kMarked +
                               "\n[OPENRECENT]\n0=/w/h.VORz\n1=/w/g.VORz\n2=/w/f.VORz\n3=/w/e.VORz\n4=/w/d.VORz\n"
                               "5=/w/c.VORz\n6=/w/b.VORz\n7=/w/a.VORz\n");
}

// ---- table sections ----------------------------------------------------------------------------

class SectionEdges : public testing::ProjectGridsTest {
 protected:
  SectionEdges() : ProjectGridsTest("vz_section_edges_") {}
};

struct SectionCase {
  const char* section;
  int grid;
  std::string (*line)(int n);  ///< row n of the section, without its line break
  int col;                     ///< the column that shows the row's number...
  std::string (*cell)(int n);  ///< ...as this text
  int refused;                 ///< the open's result one row past the cap
};

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
const SectionCase kSections[] = {
    {"surfsPARAM", GRID_SURF, [](int n) { return std::to_string(n) + "=7 , 1 , 0 , Ra3.2, 0, 10, 40, 10"; }, 1,
     [](int n) { return std::to_string(n); }, OPEN_ERR_SURF},
    {"dimsPARAM", GRID_TKR, [](int n) { return "k" + std::to_string(n) + "= 1 , 5 , " + std::to_string(n); }, 3,
     [](int n) { return std::to_string(n); }, OPEN_ERR_TKR},
    {"dimsPARAM.T", GRID_TTR,
     [](int n) { return "k" + std::to_string(n) + "=005, " + std::to_string(n) + ", 1, , 1, 5, " + std::to_string(n); },
     1, [](int n) { return "005." + std::to_string(n); }, OPEN_ERR_TTR},
    // A whole plan row: the plan's 42 values, the first stage's four given.
    {"TABLPLN", GRID_PLN,
     [](int n) {
       std::string row = "k" + std::to_string(n) + "=: " + std::to_string(n) + " 3 12 0.5";
       for (int v = 5; v <= 42; ++v) row += " -10000";
       return row;
     },
     1,
     [](int n) { return std::to_string(n); }, OPEN_ERR_PLN},
};
#pragma GCC diagnostic pop

/// A project whose only table section holds `rows` rows, the last ending the file.
std::string projectWith(const SectionCase& c, int rows) {
  std::string text = "[OPTIONS]\nLGAUSS=5\n[" + std::string(c.section) + "]\n";
  for (int n = 1; n <= rows; ++n) text += c.line(n) + (n < rows ? "\n" : "");
  return text;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SectionEdges, ExactlyTheRowsATableHoldsAreLoadedOnePastIsRefused) {
  ASSERT_EQ(SECTION_MaxRows, 1600);
  for (const SectionCase& c : kSections) {
    SCOPED_TRACE(c.section);
    GridModel& g = m_grids[c.grid];
    const std::string atCap = path("full.VORz");
    put(atCap, projectWith(c, 1600));
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(atCap), VORZ_OK);
    ASSERT_EQ(g.rowCount(), 1601) << "the header and rows 1..1600";
    EXPECT_EQ(g.cell(c.col, 1), c.cell(1));
    EXPECT_EQ(g.cell(c.col, 2), c.cell(2));
    EXPECT_EQ(g.cell(c.col, 1599), c.cell(1599));
    EXPECT_EQ(g.cell(c.col, 1600), c.cell(1600)) << "the last row, the file's last line";
    EXPECT_EQ(checkCode(c.grid, c.col, 1600), 0);

    // One row past: the message names the section and the cap; every table
    // keeps the project that was open.
    const std::vector<std::string> firstBefore = g.rowCells(1), lastBefore = g.rowCells(1600);
    const std::string over = path("over.VORz");
    put(over, projectWith(c, 1601));
    vz::os::LogCapture log;
    EXPECT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(over), c.refused);
    EXPECT_TRUE(log.contains("[" + std::string(c.section) + "]: строк 1601, таблица вмещает не более 1600"));
    EXPECT_EQ(g.rowCount(), 1601);
    EXPECT_EQ(g.rowCells(1), firstBefore);
    EXPECT_EQ(g.rowCells(1600), lastBefore);
  }
}
#pragma GCC diagnostic pop

// The technology table at its cap goes whole into the dimension model the
// kernel's table is written from: its first and its last row included.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(SectionEdges, AFullTechnologyTableReachesTheDimensionModelWhole) {
  std::string text =
      "[OPTIONS]\nLGAUSS=5\n[surfsPARAM]\n1=1 , 0 , 0 , Ra6.3, 0, 0, 0, 15\n5=6 , 0 , 0 , Ra6.3, 120, 10, 120, 0\n"
      "[dimsPARAM.T]\n";
  for (int n = 1; n <= 1600; ++n)
    text += "k" + std::to_string(n) + "=005, " + std::to_string(n) + ", 1, , 1, 5, " + std::to_string(n + 100) +
            ", 0, -0.4, 12, 0.5" + (n < 1600 ? "\n" : "");
  const std::string f = path("ttr.VORz");
  put(f, text);
  ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(f), VORZ_OK);
  ASSERT_EQ(m_grids[GRID_TTR].rowCount(), 1601);
  ASSERT_EQ(Load_GTTR_To_TTR_Dims_Model(), 1600);
  const auto& dims = modelState().TTR_Dims_Model;
  ASSERT_EQ(dims.size(), 1600u);
  EXPECT_EQ(dims.front().NOM.str(), "101");
  EXPECT_EQ(dims.front().IDTTRRAW, 1);
  EXPECT_EQ(dims.back().NOM.str(), "1700");
  EXPECT_EQ(dims.back().IDTTRRAW, 1600);
  EXPECT_EQ(dims.back().NR, 1);
  EXPECT_EQ(dims.back().KR, 5);
}
#pragma GCC diagnostic pop

// The surfaces model the board and the outlines are drawn from holds 300
// surfaces: the 300th is taken with its coordinates, a 301st refuses the table.
TEST_F(SectionEdges, TheSurfacesModelTakesExactlyThreeHundredSurfaces) {
  struct Case {
    int rows;
    int result;
    bool refused;
  };
  for (const Case c : {Case{299, 299, false}, Case{300, 300, false}, Case{301, 0, true}}) {
    SCOPED_TRACE(c.rows);
    GridModel& g = m_grids[GRID_SURF];
    g.setRowCount(1 + c.rows);
    for (int n = 1; n <= c.rows; ++n) {
      // Surface n: a face from (0, 0) to (n, 1).
      const std::vector<std::string> cells{"", std::to_string(n), "ЛВ", "0", "", "", "0", "0", std::to_string(n), "1"};
      for (std::size_t col = 0; col < cells.size(); ++col) g.setCell(static_cast<int>(col), n, cells[col]);
    }
    vz::os::osState().lastErrorText.clear();
    EXPECT_EQ(Load_GSURF_To_DETAIL_SURF_GRID_Model(), c.result);
    const auto& m = modelState().DETAIL_SURF_GRID_Model;
    const std::string said = vz::os::osState().lastErrorText;
    vz::os::osState().lastErrorText.clear();
    if (c.refused) {
      EXPECT_NE(said.find("В таблице поверхностей больше 300 поверхностей"), std::string::npos) << said;
      continue;
    }
    EXPECT_EQ(said, "");
    ASSERT_EQ(m.Count, c.rows);
    EXPECT_EQ(m.SurfIDs[0], 1);
    EXPECT_FLOAT_EQ(m.X2[0], 1.0f);
    EXPECT_EQ(m.SurfIDs[static_cast<std::size_t>(c.rows - 1)], c.rows);
    EXPECT_FLOAT_EQ(m.X2[static_cast<std::size_t>(c.rows - 1)], static_cast<float>(c.rows));
    EXPECT_FLOAT_EQ(m.MaxX, static_cast<float>(c.rows)) << "the last surface is part of the extent";
  }
}

}  // namespace
}  // namespace vz::model
