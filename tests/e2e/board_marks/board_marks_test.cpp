// Every shipped example calculated with its operation sketches by the real
// workbench and kernel, its board built from the kernel's work files and
// every frame drawn as a picture, with the marks in both of their modes: the
// box each dimension's name is drawn in meets no circle of a mark, and the
// records the board would save are not moved by a picture.

#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/frame_pictures.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/model_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using testing::FakeScrollBox;
using testing::PlacedTextBitmap;
using testing::savedPlaces;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

class BoardMarks : public testing::BoardTest, public ::testing::WithParamInterface<const char*> {
 protected:
  BoardMarks() {
    dir = fs::temp_directory_path() / ("vz_board_marks_" + std::to_string(::getpid()) + "_" + GetParam());
    fs::remove_all(dir);
    fs::create_directories(dir / "cfg");
  }
  ~BoardMarks() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(BoardMarks, NoDimensionNameIsDrawnUnderAMark) {
  const fs::path project = dir / "P.VORz";
  fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / (std::string("VORTENA.") + GetParam()), project);
  const std::string cmd = "cd " + quoted(dir.string()) + " && HOME=" + quoted((dir / "cfg").string()) +
                          " XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                          " TMPDIR=" + quoted((dir / "cfg").string()) + " QT_QPA_PLATFORM=offscreen " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " --load-prepare-tkr-ttr=" +
                          quoted(project.string()) + " --exec-kernod-silence=3 >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the calculation with sketches failed: " << cmd;
  const fs::path work = dir / "VORz.tmp";

  int marks = 0, names = 0;
  // As a batch run draws its pictures: the labels are painted into them.
  boardState().NoScreenUpdate = true;
  for (const bool diamMode : {false, true}) {
    SCOPED_TRACE(diamMode ? "diameter mode" : "plain marks");
    model::modelState().KTM_DiamDimsMode = diamMode;
    static FakeScrollBox kernelBox;
    auto built = CreateBoardFromFiles((work / "VORTENA.CTR").string(), (work / "VORTENA.DIM").string(),
                                      (work / "VORTENA.OPT").string(), 0, false, &kernelBox, nullptr);
    ASSERT_TRUE(built);
    for (int i = 0; i < built->FrameCount(); ++i) {
      TvnvxEntityOperFrame& f = *built->Frame(i);
      SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
      SetFrameVisible(&f, true);
      f.RecalcFrameBounds();
      std::set<std::string> dimNames;
      std::map<const TvnvxEntity*, std::string> before;
      for (const auto& e : f.Entities)
        if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
          if (e->IDEdit) dimNames.insert(e->IDEdit->Caption());
          before[e.get()] = savedPlaces(static_cast<const TvnvxEntDim&>(*e));
        }
      PlacedTextBitmap bmp;
      ASSERT_TRUE(WriteFramePicture(f, "p.png", "Оп.", 1000, 760, 10, 1.0f, bmp));
      marks += static_cast<int>(bmp.canvas.ellipses.size());
      names += testing::expectNamesClearOfMarks(bmp.canvas, dimNames);
      for (const auto& e : f.Entities)
        if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
          EXPECT_EQ(savedPlaces(static_cast<const TvnvxEntDim&>(*e)), before[e.get()])
              << "a picture moved what the board saves";
        }
    }
  }
  model::modelState().KTM_DiamDimsMode = false;
  boardState().NoScreenUpdate = false;
  EXPECT_GT(names, 0) << "no dimension name was drawn";
  RecordProperty("marks", marks);
}

INSTANTIATE_TEST_SUITE_P(Examples, BoardMarks,
                         ::testing::Values("ETA", "ETC", "ETF", "ETPR1", "ET3", "ETP", "ETK", "ETCONE", "ETADDSURF",
                                           "ET3D"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace vz::board
