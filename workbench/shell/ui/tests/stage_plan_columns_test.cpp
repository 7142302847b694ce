// The stage plan's service columns in the real window: hidden on the
// «Этапы» page for the project opened at start and for every project opened
// later, whatever widths its file holds, and a save gives those widths back
// as the file held them.

#include "workbench/model/model_state.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;
using vz::shell::ui::PAGE_PLN;

namespace {

// The columns of the stage plan the user never sees, counted from 0.
const std::set<int> kServiceColumns = {3, 7, 11, 15, 19, 25, 26, 27};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The lines of one section of an INI text, without line ends.
std::vector<std::string> sectionLines(const std::string& text, const std::string& section) {
  std::istringstream in(text);
  std::vector<std::string> out;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) out.push_back(line);
  }
  return out;
}

/// `text` with the values of keys in one section replaced.
std::string withSectionValues(const std::string& text, const std::string& section,
                              const std::vector<std::pair<std::string, std::string>>& values) {
  std::istringstream in(text);
  std::string out;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    std::string bare = line;
    if (!bare.empty() && bare.back() == '\r') bare.pop_back();
    if (!bare.empty() && bare.front() == '[') inside = bare == "[" + section + "]";
    else if (inside)
      for (const auto& [key, value] : values)
        if (bare.rfind(key + "=", 0) == 0) line = key + "=" + value + (line.back() == '\r' ? "\r" : "");
    out += line + "\n";
  }
  return out;
}

class StagePlanColumns : public vz::shell::testing::ShownExampleWindow {
 protected:
  StagePlanColumns() : ShownExampleWindow("vz_plan_columns_") {}
  /// The «Этапы» page in front: the service columns hidden, the others shown
  /// as the file gave them (a width of 0 hides a column too).
  void expectServiceColumnsHidden(const std::string& project) {
    m_window->pcMain->setCurrentIndex(PAGE_PLN);
    QCoreApplication::processEvents();
    const std::vector<std::string> widths = sectionLines(readFile(project), "GRID_GPLN");
    auto* view = m_window->grids[GRID_PLN];
    ASSERT_GT(view->gridModel()->columnCount(), 28);
    for (int c = 0; c < view->gridModel()->columnCount(); ++c) {
      const bool zero = std::find(widths.begin(), widths.end(), "cw" + std::to_string(c) + "=0") != widths.end();
      EXPECT_EQ(view->isColumnHidden(c), kServiceColumns.count(c) > 0 || zero) << "column " << c;
    }
  }
};

}  // namespace

TEST_F(StagePlanColumns, StayHiddenAfterAnOpenAndASaveKeepsTheWidthsTheFileHeld) {
  const fs::path shipped = fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA";
  // The project opened at start.
  ASSERT_NO_FATAL_FAILURE(expectServiceColumnsHidden(m_project));
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(sectionLines(readFile(m_project), "GRID_GPLN"), sectionLines(readFile(shipped), "GRID_GPLN"));

  // Another example opened with «Открыть», its service columns given widths
  // of their own (a file edited by hand or saved by another program).
  const fs::path other = m_dir / "cover.VORz";
  {
    std::ofstream out(other, std::ios::binary);
    out << withSectionValues(readFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETC"), "GRID_GPLN",
                             {{"cw3", "47"}, {"cw19", "75"}, {"cw27", "61"}, {"cw5", "0"}});
  }
  const std::vector<std::string> opened = sectionLines(readFile(other), "GRID_GPLN");
  ASSERT_NE(std::find(opened.begin(), opened.end(), "cw3=47"), opened.end());
  ASSERT_GE(m_window->Open_VORz_Project(other.string()), 0);
  ASSERT_NO_FATAL_FAILURE(expectServiceColumnsHidden(other));
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "stage_plan_after_open.png").string()));
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(sectionLines(readFile(other), "GRID_GPLN"), opened);
  // Shown again (a window restored from the task bar): still hidden, and
  // still saved as the file held them.
  m_window->hide();
  m_window->show();
  QCoreApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(expectServiceColumnsHidden(other));
  ASSERT_TRUE(m_window->acFileSaveExecute());
  EXPECT_EQ(sectionLines(readFile(other), "GRID_GPLN"), opened);
}
