// A frame built from the contour file the real kernel writes for the
// example shaft (calculation mode 1, the part outline): one surface entity
// per contour line, at the coordinates of the file.

#include "workbench/board/frame_list.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using model::testing::readText;
using model::testing::scratchDir;
using model::testing::writeText;

const fs::path kBin = VZ_BIN_DIR;
const fs::path kSource = VZ_SOURCE_DIR;

// The numbers of every line, read by a plain stream: the independent reading.
std::vector<std::vector<double>> numbersOfLines(const fs::path& file) {
  std::vector<std::vector<double>> out;
  std::istringstream in(readText(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::vector<double> v;
    for (double x; ls >> x;) v.push_back(x);
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

// A program folder with the workbench and the real kernel and the example
// project with its main contour; the workbench's batch mode runs mode 1.
fs::path runExampleOutline(const fs::path& tmp) {
  for (const char* d : {"bin", "p", "home"}) fs::create_directories(tmp / d);
  fs::copy(kBin / "vortena-z", tmp / "bin" / "vortena-z");
  fs::copy(kBin / "kernodLIN.exe", tmp / "bin" / "kernodLIN.exe");
  fs::copy(kBin / "EXT", tmp / "bin" / "EXT", fs::copy_options::recursive);
  std::istringstream project(readText(kSource / "EXT" / "VORTENA.ETA"));
  std::string text;
  for (std::string line; std::getline(project, line);)
    text += (line.rfind("CONTOUR_SEQ0=", 0) == 0 ? std::string("CONTOUR_SEQ0=-6,1,2,3,4,5") : line) + "\n";
  writeText(tmp / "p" / "P.VORz", text);
  const std::string t = tmp.string();
  const std::string cmd = "cd '" + t + "/p' && HOME='" + t + "/home' XDG_CONFIG_HOME='" + t + "/home' TMPDIR='" + t +
                          "/home' '" + t + "/bin/vortena-z' --load-prepare-tkr-ttr='" + t +
                          "/p/P.VORz' --exec-kernod-silence=2 </dev/null >'" + t + "/out.txt' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << readText(tmp / "out.txt");
  return tmp / "p" / "VORz.tmp" / "VORTENA.CTR";
}

using KernelContourFrame = testing::BoardTest;

TEST_F(KernelContourFrame, HoldsOneSurfacePerContourLineAtTheFilesCoordinates) {
  ASSERT_TRUE(fs::exists(kBin / "kernodLIN.exe")) << "the kernel is built into " << kBin;
  ASSERT_TRUE(fs::exists(kBin / "vortena-z"));
  const fs::path dir = scratchDir("board_kernel");
  const fs::path ctr = runExampleOutline(dir);
  ASSERT_TRUE(fs::exists(ctr));
  const auto numbers = numbersOfLines(ctr);
  ASSERT_GE(numbers.size(), 2u);
  ASSERT_EQ(numbers[0].size(), 4u);
  const auto n = static_cast<std::size_t>(numbers[0][3]);
  ASSERT_GE(numbers.size(), n + 1);

  model::clearContourFileState();
  float mx = 0, my = 0;
  std::int32_t count = 0;
  ASSERT_TRUE(model::Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(ctr.string(), mx, my, count));
  testing::FakeScrollBox box;
  TvnvxEntityOperFramesKTM board;
  board.AttachToScrollBox(&box, nullptr, {0, 0}, {mx, my});
  TvnvxEntityOperFrame& f = *board.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("-1000"));
  for (const model::TCTRline& line : model::SurfsCTR_ONE_oper_Data) f.AddEntity(TvnvxEntSurf::CreateFromCTRline(line));
  SetFrameVisible(&f, true);

  const auto surfaces = f.GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  ASSERT_EQ(surfaces.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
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
  EXPECT_LT(r.Left, r.Right);
  EXPECT_LT(r.Top, r.Bottom);
  EXPECT_FALSE(box.canvas.lines.empty());
  EXPECT_TRUE(presenter.shown.empty()) << "the kernel's lines carry valid types and directions";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::board
