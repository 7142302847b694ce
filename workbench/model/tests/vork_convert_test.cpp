#include "workbench/model/vork_convert.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace vz::model {
namespace {

class VorkConvertTest : public testing::ProjectDirTest {
 protected:
  VorkConvertTest() : ProjectDirTest("vz_vork_test_") {}
};

TEST_F(VorkConvertTest, OldProjectBecomesTheNewFormat) {
  const std::string out = path("new.VORz");
  ASSERT_TRUE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out));
  EXPECT_EQ(slurp(out), slurp(dataFile("project_old_converted.VORz")));
}

TEST_F(VorkConvertTest, ConvertedProjectOpensInTheTables) {
  const std::string out = path("new.VORz");
  ASSERT_TRUE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out));
  std::array<GridModel, GRID_COUNT> grids;
  for (int i = 0; i < GRID_COUNT; ++i) setupTableGrid(grids[static_cast<std::size_t>(i)], i);
  ASSERT_EQ(Read_Grids_and_Options_From_VORz_File(out, grids[0], grids[1], grids[2], grids[3]), VORZ_OK);
  EXPECT_EQ(grids[0].cell(2, 2), "ВАЛ");
  EXPECT_EQ(grids[0].cell(0, 3), "*");
  EXPECT_EQ(grids[1].cell(3, 1), "b80");
  EXPECT_EQ(grids[1].cell(3, 2), "40h7");
  EXPECT_EQ(grids[2].cell(1, 2), "010К");
  EXPECT_EQ(grids[2].cell(6, 1), "80");
  resetModelState();
}

TEST_F(VorkConvertTest, MissingOldFileOrUnwritableNewFile) {
  EXPECT_FALSE(Convert_VORk_To_VORz_File(path("none.VORk"), path("new.VORz")));
  EXPECT_FALSE(fs::exists(path("new.VORz")));
  const std::string out = path("ro.VORz");
  std::ofstream(out) << "[KEEP]\nA=1\n";
  fs::permissions(out, fs::perms::owner_read);
  vz::os::LogCapture log;
  EXPECT_FALSE(Convert_VORk_To_VORz_File(dataFile("project_old.VORk"), out));
  EXPECT_TRUE(log.contains("RewriteIni - ReadOnly: " + out));
  EXPECT_EQ(slurp(out), "[KEEP]\nA=1\n");
}

}  // namespace
}  // namespace vz::model
