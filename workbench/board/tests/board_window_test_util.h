#pragma once
// Shared by the tests that drive the board window's own routines (its save,
// its operation-list commands) over the project's tables: a window without a
// screen, and the end of such a test, which frees the board and puts the
// tables and options back to their start.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_window.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/table_models.h"
#include "workbench/model/ttr_operations.h"

#include <memory>

namespace vz::board::testing {

/// The board window over a scroll box without a window; it draws no picture.
class TestWindow : public TKtmWindow {
 public:
  TKtmScrollBox* ScrollBox() override { return &box; }
  std::unique_ptr<TPictureBitmap> CreatePicture() override { return nullptr; }
  FakeScrollBox box;
};

/// The board freed and the tables, the project names and the options back
/// to their start, so that the next test sees nothing of this one.
inline void freeBoardAndTables(TKtmWindow& window) {
  Free_KTM(&window);
  KtmActions().Dialogs.DimEdit = nullptr;
  model::clearTtrOperations();
  model::clearTableModels();
  model::resetModelState();
  model::Reset_VORz_Files_State();
  model::Reset_Options_State();
}

}  // namespace vz::board::testing
