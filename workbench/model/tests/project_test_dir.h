#pragma once
// The common frame of the tests that work on project files: a scratch folder
// of each test's own, the model's state and the project files' state reset on
// both sides of the test, and the small file helpers these tests share.

#include "workbench/model/grid_model.h"
#include "workbench/model/markers.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace vz::model::testing {

class ProjectDirTest : public ::testing::Test {
 protected:
  /// `prefix` starts the name of the scratch folder, so that a folder left
  /// behind tells which tests made it.
  explicit ProjectDirTest(std::string prefix) : m_prefix(std::move(prefix)) {}

  void SetUp() override {
    resetModelState();
    Reset_VORz_Files_State();
    std::random_device rd;
    m_root = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(rd()));
    std::filesystem::create_directories(m_root);
    m_dir = m_root.string() + "/";
  }
  void TearDown() override {
    resetModelState();
    Reset_VORz_Files_State();
    std::error_code ec;
    // A test may have taken the write right from its folder.
    std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_root, ec);
  }

  std::string path(const std::string& name) const { return (m_root / name).string(); }
  /// Writes a file, making its folder first.
  static void put(const std::string& name, const std::string& content = "x") {
    const std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(dir)) r.insert(e.path().filename().string());
    return r;
  }
  static std::string dataFile(const std::string& name) { return std::string(VZ_TEST_DATA_DIR) + "/" + name; }

  std::filesystem::path m_root;
  std::string m_dir;  ///< m_root with a trailing "/"

 private:
  std::string m_prefix;
};

/// A project folder test with the options at their start values and the four
/// table grids in place, as the main window holds them.
class ProjectGridsTest : public ProjectDirTest {
 protected:
  using ProjectDirTest::ProjectDirTest;

  void SetUp() override {
    ProjectDirTest::SetUp();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    for (int i = 0; i < GRID_COUNT; ++i) {
      setupTableGrid(m_grids[i], i);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &m_grids[i];
    }
  }
  void TearDown() override {
    Reset_Options_State();
    ProjectDirTest::TearDown();
  }

  GridModel m_grids[GRID_COUNT];
};

}  // namespace vz::model::testing
