#pragma once
// Helpers of the chain tests: a private folder, project copies written from
// their lines, and the module state cleared around each test.

#include "workbench/dimchain/chain_methods.h"
#include "workbench/dimchain/chain_model.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace vz::dimchain::testing {

/// Records what the dialogs were asked to show, answering as in batch.
class RecordingPresenter : public vz::os::BatchDialogPresenter {
 public:
  int showDialog(std::string_view c, std::string_view t, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    shown.emplace_back(t);
    return BatchDialogPresenter::showDialog(c, t, k, b, s);
  }
  void showNotice(std::string_view, std::string_view t) override { shown.emplace_back(t); }
  int messageBox(std::string_view c, std::string_view t, int f) override {
    shown.emplace_back(t);
    return BatchDialogPresenter::messageBox(c, t, f);
  }
  bool showed(std::string_view part) const {
    for (const auto& s : shown)
      if (s.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shown;
};

/// The ground of the tests that run a command over a project: a private
/// folder and configuration home, the options, the cell checks, the contour
/// state and the five table grids at their start, all put back afterwards.
class ProjectCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace m = vz::model;
    m_dir = std::filesystem::temp_directory_path() / ("vz_project_cmd_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_dir / "cfg");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    m_oldConfig = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", (m_dir / "cfg").c_str(), 1);
    m::Reset_VORz_Files_State();
    m::Reset_Options_State();
    m::Init_Options_At_Program_Start();
    m::clearAllCellChecks();
    m::clearContourFileState();
    for (int i = 0; i < m::GRID_COUNT; ++i) {
      m::setupTableGrid(m_grids[i], i);
      m::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &m_grids[i];
    }
    m::Init_VORz_Program_Folders(VZ_BIN_DIR);
    resetDimchainState();
  }
  void TearDown() override {
    namespace m = vz::model;
    m::modelState().TABLE_GRIDS = {};
    m::modelState().CURRENT_Grid = nullptr;
    m::clearAllCellChecks();
    m::clearContourFileState();
    m::Reset_Options_State();
    m::Reset_VORz_Files_State();
    resetDimchainState();
    std::filesystem::remove_all(m_dir);
    if (m_oldConfig) ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  /// The shipped example project's text.
  static std::string exampleProjectText() {
    std::ifstream in(std::string(VZ_SOURCE_DIR) + "/EXT/VORTENA.ETA", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path m_dir;
  std::optional<std::string> m_oldConfig;
  vz::model::GridModel m_grids[vz::model::GRID_COUNT];
};

class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("vz_chain_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(m_dir);
    resetDimchainState();
  }
  void TearDown() override {
    resetDimchainState();
    std::filesystem::remove_all(m_dir);
  }
  std::string put(const std::string& name, const std::string& text) const {
    const auto p = m_dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  /// A copy of a fixture in the test folder.
  std::string fixture(const std::string& name) const {
    std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return put(name, s.str());
  }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  /// A project copy of surfaces 1..n (type 4) and the given dimension lines.
  std::string project(int surfaces, const std::string& dims, const std::string& name = "p.VORz") const {
    std::string text = "[surfsPARAM]\n";
    for (int s = 1; s <= surfaces; ++s) text += std::to_string(s) + "=4, , , , , , , , , , , , , *\n";
    return put(name, text + "\n[dimsPARAM]\n" + dims);
  }
  std::filesystem::path m_dir;
};

}  // namespace vz::dimchain::testing
