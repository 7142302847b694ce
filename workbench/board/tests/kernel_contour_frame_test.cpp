// A frame built from the contour file the real kernel writes for the
// example shaft (calculation mode 1, the part outline), kept in
// tests/data/kernel_outline by scripts/write_test_fixtures.sh: one surface
// entity per contour line, at the coordinates of the file.

#include "workbench/board/frame_list.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using model::testing::numbersOfLines;

// Builds one frame from a contour file along the board's normal path and checks it against the
// numbers of the same file read separately as plain text. The model reader puts the contour lines
// into the shared model state, each line becomes a surface entity of the frame, and the frame is
// then shown on a fake scroll box. The model state has to be cleared before the read, and the
// frame shown before the drawn lines are checked.
const fs::path kKernelContour = fs::path(VZ_TEST_DATA_DIR) / "kernel_outline" / "VORTENA.CTR";

using KernelContourFrame = testing::BoardTest;

TEST_F(KernelContourFrame, HoldsOneSurfacePerContourLineAtTheFilesCoordinates) {
  const fs::path& ctr = kKernelContour;
  ASSERT_TRUE(fs::exists(ctr));
  const auto numbers = numbersOfLines(ctr);
  ASSERT_GE(numbers.size(), 2u);
  ASSERT_EQ(numbers[0].size(), 4u);
  // The fourth number of the header is the count of contour lines that follow it.
  const auto n = static_cast<std::size_t>(numbers[0][3]);
  ASSERT_GE(numbers.size(), n + 1);

  model::clearContourFileState();
  float mx = 0, my = 0;
  std::int32_t count = 0;
  ASSERT_TRUE(model::Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(ctr.string(), mx, my, count));
  testing::FakeScrollBox box;
  // The box is declared before the board and so outlives it, which matters because the board is
  // attached to its address.
  TvnvxEntityOperFramesKTM board;
  board.AttachToScrollBox(&box, nullptr, {0, 0}, {mx, my});
  TvnvxEntityOperFrame& f = *board.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("-1000"));
  for (const model::TCTRline& line : model::modelState().SurfsCTR_ONE_oper_Data)
    f.AddEntity(TvnvxEntSurf::CreateFromCTRline(line));
  SetFrameVisible(&f, true);

  const auto surfaces = f.GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  ASSERT_EQ(surfaces.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    // Row 0 is the header, so surface i is compared with row i + 1. Columns 7 to 10 hold the two
    // end points as x, y, x, y.
    const auto& v = numbers[i + 1];
    ASSERT_EQ(v.size(), 11u);
    const auto& s = static_cast<const TvnvxEntSurf&>(*surfaces[i]);
    EXPECT_EQ(s.SurfID, static_cast<std::int32_t>(v[0]));
    EXPECT_EQ(s.SurfAttr, static_cast<std::int32_t>(v[4]));
    EXPECT_EQ(s.ContourNo, static_cast<std::int32_t>(v[2]));
    EXPECT_EQ(s.IDEdit->Caption(), std::to_string(s.SurfID));
    const auto [p1, p2] = s.GetEndPoints();
    EXPECT_FLOAT_EQ(p1.x, static_cast<float>(v[7]));
    EXPECT_FLOAT_EQ(p1.y, static_cast<float>(v[8]));
    EXPECT_FLOAT_EQ(p2.x, static_cast<float>(v[9]));
    EXPECT_FLOAT_EQ(p2.y, static_cast<float>(v[10]));
    EXPECT_TRUE(s.Visible || s.VisibleBlocked);
  }
  // The whole part lies on the screen of the board.
  const TRect r = f.RecalcFrameBounds();
  // Strict comparisons also reject an empty rectangle, where both edges coincide.
  EXPECT_LT(r.Left, r.Right);
  EXPECT_LT(r.Top, r.Bottom);
  EXPECT_FALSE(box.canvas.lines.empty());
  EXPECT_TRUE(presenter.shown.empty()) << "the kernel's lines carry valid types and directions";
}

}  // namespace
}  // namespace vz::board
