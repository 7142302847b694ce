#pragma once
// The example shaft for the board tests that read and write its project: a
// fresh folder holding its project and, in board/, the kernel's files of a
// real run with sketches (kept in tests/data/save_frame), with the model's
// tables set up as at the program's start.

#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

namespace vz::board::testing {

/// Where the example shaft's files are kept.
inline std::filesystem::path exampleData() { return std::filesystem::path(VZ_TEST_DATA_DIR) / "save_frame"; }

/// Makes `<temp>/<prefix><random>` with the example's project (its path put
/// in `project`) and, as board/VORTENA<ext>, the kernel's files of each of
/// `boardFiles`; resets the model and sets `grids` up as its tables.
inline std::filesystem::path makeExampleProject(const std::string& prefix, model::GridModel (&grids)[model::GRID_COUNT],
                                                std::string& project, std::initializer_list<const char*> boardFiles) {
  namespace fs = std::filesystem;
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(rd()));
  fs::create_directories(dir / "board");
  model::resetModelState();
  model::Reset_VORz_Files_State();
  model::Reset_Options_State();
  model::Init_Options_At_Program_Start();
  for (int i = 0; i < model::GRID_COUNT; ++i) {
    model::setupTableGrid(grids[i], i);
    model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
  }
  project = (dir / "example.VORz").string();
  fs::copy_file(exampleData() / "example.VORz", project);
  for (const char* ext : boardFiles)
    fs::copy_file(exampleData() / ("example" + std::string(ext)), dir / "board" / ("VORTENA" + std::string(ext)));
  return dir;
}

}  // namespace vz::board::testing
