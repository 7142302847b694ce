// «Открыть» in the main window replaces the project under an open board:
// the board window closes, and shown again it holds the new project's empty
// board (one drawing frame), not the old project's operation list.

#include "workbench/board/board_procedures.h"
#include "workbench/board/board_window.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::shell::testing {
namespace {

namespace fs = std::filesystem;

class BoardAfterOpen : public ExampleWindow {
 protected:
  BoardAfterOpen() : ExampleWindow("vz_board_after_open_") {}
  ~BoardAfterOpen() override {
    m_window.reset();
    ui::Free_Board_Window();
    ui::mainWindowSeams() = {};
  }
};

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(BoardAfterOpen, TheBoardOfTheOldProjectClosesAndTheNewOneIsEmpty) {
  ui::Install_Board_Services();
  ASSERT_NO_FATAL_FAILURE(openExample());
  // A board of six frames, as a calculation leaves it.
  const fs::path data = fs::path(VZ_SOURCE_DIR) / "workbench" / "board" / "ui" / "tests" / "data";
  for (const char* ext : {".CTR", ".DIM", ".OPT"})
    fs::copy(data / ("board" + std::string(ext)), m_dir / ("b" + std::string(ext)));
  board::ui::Tfrm_KTM& w = ui::Board_Window();
  ASSERT_TRUE(board::Create_KTM_via_ProjectFiles(&w, (m_dir / "b").string(), false, false));
  w.ShowWindow();
  w.SetOperIndex(2);
  ASSERT_EQ(w.rgOpers()->count(), 6);

  const fs::path other = m_dir / "other.VORz";
  fs::copy_file(m_project, other);
  ASSERT_GE(m_window->Open_VORz_Project(other.string()), 0);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.OperItems(), std::vector<std::string>{"Чертеж"});
  EXPECT_EQ(w.rgOpers()->count(), 1);
  ASSERT_TRUE(w.KTM_Model);
  EXPECT_EQ(w.KTM_Model->FrameCount(), 1);
  EXPECT_EQ(w.KTM_CurrentFrame, w.KTM_Model->ModelFrame(0));
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::shell::testing
