#pragma once
// The board over a project calculated with its sketches, as the board road
// tests open it: the kernel's files of the run put where the board is built
// from, the tables read from the project and the board's real window built.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/model_board.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace vz::board_roads_e2e {

/// The kernel's files of the run in `from` copied into `dir`/board.
inline void takeBoardFiles(const std::filesystem::path& from, const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "board");
  for (const char* ext : {".CTR", ".DIM", ".OPT"})
    std::filesystem::copy_file(from / ("VORTENA" + std::string(ext)), dir / "board" / ("VORTENA" + std::string(ext)));
}

/// The tables as at the program's start, read from `project` into `grids`,
/// and the board window built from `dir`/board, its swap file in `dir`/swap.
/// Call under ASSERT_NO_FATAL_FAILURE.
inline void openBoard(const std::filesystem::path& dir, const std::filesystem::path& project,
                      model::GridModel (&grids)[model::GRID_COUNT], std::unique_ptr<board::ui::Tfrm_KTM>& window) {
  model::resetModelState();
  model::Init_Options_At_Program_Start();
  for (int i = 0; i < model::GRID_COUNT; ++i) {
    model::setupTableGrid(grids[i], i);
    model::modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
  }
  ASSERT_EQ(model::Read_ALL_Grids_and_Options_From_VORz_File(project.string()), model::VORZ_OK);
  window = std::make_unique<board::ui::Tfrm_KTM>();
  board::boardState().frm_KTM = window.get();
  ASSERT_TRUE(board::Create_KTM_via_ProjectFiles(window.get(), (dir / "board" / "VORTENA").string(), false, false));
  board::SetSwapFileStem((dir / "swap" / "VORTENA").string());
}

}  // namespace vz::board_roads_e2e
