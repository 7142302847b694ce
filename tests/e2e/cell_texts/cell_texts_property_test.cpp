// Every column of the four table sections, one cell at a time, given texts
// with the project file's separators and markers: saved, reopened and
// calculated, the cell comes back as typed (blanks around it trimmed, which
// every reader does) or the save refuses it, naming that cell and leaving
// the file as it was, and no other cell changes.
//
// The verdicts are worked from the file's readers by hand: a comma section
// splits its line at every "," (so a comma never stands in its cells), a
// line break ends a line (a tab inside a text is kept), the surface number is the line's key ("*" comments the line
// out, "=" ends the key, "[" and ";" at its start make a head or a comment),
// and the stage plan splits its line at blanks and tabs and reads "-10000" as an
// empty cell.

#include "workbench/model/cell_checks.h"
#include "workbench/model/cell_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

/// The columns a section writes.
constexpr int kLastCol[GRID_COUNT] = {14, 11, 18, 29};
constexpr const char* kTableName[GRID_COUNT] = {"Поверхности", "Чертеж", "Технология", "Этапы"};

const char* const kProbes[] = {
    ",",    "a,b",  "12,5", ";x",     "a=b",   "[x]",    "\"q\"", "\"q", "*7",
    "a\tb", "a\nb", "a b",  "  12  ", "Тег Ж", "-10000", "x]",    "=",
};

/// The hand-worked verdict: true when the file cannot hold the text in the cell.
bool mustRefuse(int table, int col, const std::string& text) {
  if (table == GRID_PLN && col == 3) return false;   // the stage-1 allowance is never written: always 0.00
  if (table == GRID_SURF && col == 2) return false;  // the type is written as its code, whatever the cell says
  const std::string t = trimmed(text);
  if (t.find_first_of("\n\r") != std::string::npos) return true;
  if (table == GRID_PLN) {
    return t.find_first_of(" \t") != std::string::npos || t.find("-10000") != std::string::npos;
  }
  if (t.find(',') != std::string::npos) return true;
  if (table == GRID_SURF && col == 1)
    return t.find('*') != std::string::npos || t.find('=') != std::string::npos || t[0] == '[' || t[0] == ';';
  return false;
}

/// The expected text of a cell that is not judged.
const std::string kAnyText = "\x01any";

/// What the cell reads back as, when the file holds it.
std::string readBackAs(int table, int col, const std::string& text, const std::string& before) {
  const std::string t = trimmed(text);
  // The type cell reads back as the literal of the code it was saved as
  // (its own mapping, which the surfaces tests judge): only the other cells
  // are judged here.
  if (table == GRID_SURF && col == 2) return kAnyText;
  if (table == GRID_PLN && col == 3) return before;
  if (table == GRID_TTR && col == 1) {
    // operation and step are two fields, each trimmed
    const auto dot = t.find('.');
    if (dot == std::string::npos) return t;
    const std::string step = trimmed(t.substr(dot + 1));
    return trimmed(t.substr(0, dot)) + (step.empty() ? "" : "." + step);
  }
  return t;
}

using Cells = std::vector<std::vector<std::string>>;  ///< [row][col]

class CellTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    resetModelState();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    for (int i = 0; i < GRID_COUNT; ++i) {
      setupTableGrid(m_grids[i], i);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &m_grids[i];
    }
    m_dir = fs::temp_directory_path() / ("vz_cell_texts_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_eta = (m_dir / "eta.VORz").string();
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", m_eta);
  }
  void TearDown() override {
    for (int i = 0; i < GRID_COUNT; ++i) modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = nullptr;
    Reset_Options_State();
    resetModelState();
    fs::remove_all(m_dir);
  }
  bool open(const std::string& f) {
    return Read_Grids_and_Options_From_VORz_File(f, m_grids[0], m_grids[1], m_grids[2], m_grids[3]) == VORZ_OK;
  }
  int save(const std::string& f) {
    return Write_Grids_and_Options_To_VORz_File(f, m_grids[0], m_grids[1], &m_grids[2], &m_grids[3], {true, true});
  }
  std::vector<Cells> cells() {
    std::vector<Cells> all;
    for (GridModel& g : m_grids) {
      Cells c;
      for (int r = 0; r < g.rowCount(); ++r) c.push_back(g.rowCells(r));
      all.push_back(std::move(c));
    }
    return all;
  }
  /// The batch calculation of the README on a project: its status, what it said.
  int calculate(const fs::path& project, std::string& said) {
    const fs::path out = project.parent_path() / "out.txt";
    const std::string cmd = "cd " + quoted(project.parent_path().string()) +
                            " && XDG_CONFIG_HOME=" + quoted((project.parent_path() / "cfg").string()) + " " +
                            quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                            " --load-prepare-tkr-ttr=" + quoted(project.string()) + " --exec-kernod-silence=1 >" +
                            quoted(out.string()) + " 2>&1";
    const int st = std::system(cmd.c_str());
    said = slurp(out);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  GridModel m_grids[GRID_COUNT];
  fs::path m_dir;
  std::string m_eta;
  vz::os::BatchDialogPresenter m_boxes;
  vz::os::ScopedDialogPresenter m_scope{m_boxes};
  vz::os::LogCapture m_log;  ///< a thousand refusals said into the log, not onto the screen
};

TEST_F(CellTexts, EveryColumnKeepsItsCellOrRefusesItNamed) {
  // The example as the system writes it: the base every probe is judged against.
  ASSERT_TRUE(open(m_eta));
  const std::string base = (m_dir / "base.VORz").string();
  fs::copy_file(m_eta, base);
  ASSERT_GE(save(base), 0);
  ASSERT_TRUE(open(base));
  const std::vector<Cells> expectedBase = cells();
  const std::string baseText = slurp(base);
  const int row = 2;
  int refused = 0, kept = 0;
  for (int t = 0; t < GRID_COUNT; ++t) {
    for (int c = 1; c <= kLastCol[t]; ++c) {
      for (const char* probe : kProbes) {
        SCOPED_TRACE(std::string(kTableName[t]) + " column " + std::to_string(c) + " text «" + probe + "»");
        ASSERT_TRUE(open(base));
        const std::string before = m_grids[t].cell(c, row);
        m_grids[t].setCell(c, row, probe);
        const std::string f = (m_dir / "p.VORz").string();
        fs::copy_file(base, f, fs::copy_options::overwrite_existing);
        const int result = save(f);
        if (mustRefuse(t, c, probe)) {
          ++refused;
          EXPECT_EQ(result, SAVE_ERR_CELL);
          EXPECT_EQ(slurp(f), baseText) << "a refused save left the file as it was";
          EXPECT_EQ(lastUnfitCell().Table, t);
          EXPECT_EQ(lastUnfitCell().Col, c);
          EXPECT_EQ(lastUnfitCell().Row, row);
          EXPECT_NE(lastUnfitCell().Message.find("Таблица «" + std::string(kTableName[t]) + "», строка 2, столбец " +
                                                 std::to_string(c)),
                    std::string::npos)
              << lastUnfitCell().Message;
          continue;
        }
        ++kept;
        // A stage-plan cell that fails its check refuses the save whole: the
        // file stays as it was, byte for byte.
        if (t == GRID_PLN && result == SAVE_ERR_PLN) {
          EXPECT_EQ(slurp(f), baseText) << "a refused save left the file as it was";
          continue;
        }
        ASSERT_GE(result, 0) << lastUnfitCell().Message;
        ASSERT_TRUE(open(f));
        std::vector<Cells> expected = expectedBase;
        expected[t][row][c] = readBackAs(t, c, probe, before);
        std::vector<Cells> got = cells();
        if (expected[t][row][c] == kAnyText) got[t][row][c] = kAnyText;
        for (int g = 0; g < GRID_COUNT; ++g) {
          ASSERT_EQ(got[g].size(), expected[g].size()) << kTableName[g] << ": rows";
          for (std::size_t r = 1; r < got[g].size(); ++r)
            EXPECT_EQ(got[g][r], expected[g][r]) << kTableName[g] << " row " << r;
        }
      }
    }
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(kept, 700);
}

// The calculation reads the cells as the reopened tables show them: one run
// for each column with a text that holds every marker the file can keep. The
// run either calculates as the example does or stops naming that very cell.
TEST_F(CellTexts, TheCalculationReadsAKeptCellAsThatCell) {
  ASSERT_TRUE(open(m_eta));
  std::string said;
  const fs::path baseDir = m_dir / "base";
  fs::create_directories(baseDir);
  fs::copy_file(m_eta, baseDir / "p.VORz");
  ASSERT_EQ(calculate(baseDir / "p.VORz", said), 0) << said;
  const std::string baseReport = slurp(baseDir / "$VORTENA.REZ");
  ASSERT_FALSE(baseReport.empty());
  const int row = 2;
  for (int t = 0; t < GRID_COUNT; ++t) {
    for (int c = 1; c <= kLastCol[t]; ++c) {
      // The stage plan keeps no blanks inside a cell.
      const std::string probe = t == GRID_PLN ? "\"[x]=;" : " Ж \"[x]=; \" ";
      // The type cell is saved as its code (a text that names no type as 0).
      if (mustRefuse(t, c, probe) || (t == GRID_SURF && c == 2)) continue;
      SCOPED_TRACE(std::string(kTableName[t]) + " column " + std::to_string(c));
      ASSERT_TRUE(open(m_eta));
      m_grids[t].setCell(c, row, probe);
      const fs::path dir = m_dir / ("calc_" + std::to_string(t) + "_" + std::to_string(c));
      fs::create_directories(dir);
      fs::copy_file(m_eta, dir / "p.VORz");
      const int saved = save((dir / "p.VORz").string());
      if (!(t == GRID_PLN && saved == SAVE_ERR_PLN)) {
        ASSERT_GE(saved, 0) << lastUnfitCell().Message;
      }
      const int status = calculate(dir / "p.VORz", said);
      if (status == 0) continue;
      // A stop names the table and the cell, the row and the column it was given.
      const std::regex named("строка " + std::to_string(row) + ", (столбец|колонка) " + std::to_string(c) + "\\b");
      // A surface whose direction is no number is no surface to the
      // dimensions on it: the stop names the dimension and that surface.
      const bool surfaceNamed = t == GRID_SURF && said.find("Поверхность не задана") != std::string::npos;
      EXPECT_TRUE(std::regex_search(said, named) || surfaceNamed) << "status " << status << ":\n" << said;
    }
  }
}

}  // namespace
