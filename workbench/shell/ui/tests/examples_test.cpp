// The ten example projects: each opens from the examples menu as a copy
// under a new temporary name (their batch runs through the real kernel are
// end-to-end cases).

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

TEST(Examples, TheMenuOpensEachAsACopyUnderANewTemporaryName) {
  using vz::shell::testing::ProgramFolder;
  const ProgramFolder program("vz_examples_menu_", ProgramFolder::Options::Untouched);
  {
    vz::shell::ui::Tfrm_vorMain window;
    for (int tag = 0; tag < 10; ++tag) {
      SCOPED_TRACE(tag);
      window.acLoadEtalonsExecute(tag);
      const std::string file = modelState().CURRENT_VORz_Files.ProjectFile;
      EXPECT_TRUE(std::regex_search(file, std::regex(R"(/wZ\d{5}\.VORz$)"))) << file;
      EXPECT_NE(file.find(modelState().CURRENT_VORz_Files.TempDir), std::string::npos) << file;
      EXPECT_GT(modelState().TABLE_GRIDS[GRID_SURF]->rowCount(), 2);
      EXPECT_FALSE(modelState().TABLE_GRIDS[GRID_SURF]->cell(1, 1).empty());
      EXPECT_EQ(window.mEtalons->actions()[tag]->text().toStdString(), vz::shell::ui::ETALON_CAPTIONS[tag]);
    }
    // Each copy was left untouched: opening the next one removed it, with
    // the folder of its own that it lay in. Only the last one's is left.
    int left = 0;
    for (const auto& f : fs::recursive_directory_iterator(modelState().CURRENT_VORz_Files.TempDir))
      left += std::regex_match(f.path().filename().string(), std::regex(R"(wZ\d{5}\.VORz)")) ? 1 : 0;
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(fs::exists(modelState().CURRENT_VORz_Files.ProjectFile));
    int folders = 0;
    for (const auto& f : fs::directory_iterator(modelState().CURRENT_VORz_Files.TempDir))
      folders += f.path().filename().string().rfind("wZ-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(fs::path(modelState().CURRENT_VORz_Files.ProjectFile).parent_path().parent_path(),
              fs::path(modelState().CURRENT_VORz_Files.TempDir).parent_path())
        << "the copy lies in a folder of its own in the temporary folder";
  }
}
