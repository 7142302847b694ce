// The contour file crosses between the two programs in both directions: the
// kernel's ".CTR" of the example shaft (part outline, calculation mode 1) is
// read by the workbench's reader, and the part block the workbench writes
// from the example's surfaces table is read by the kernel's contour reader.

#include "kernel/contour/contour_file_lines.h"
#include "kernel/frame/run_startup.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/part_contour.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/model/vorz_ini_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::model::testing;

namespace {

const fs::path kBin = VZ_BIN_DIR;
const fs::path kSource = VZ_SOURCE_DIR;

// The numbers of every line, read by a plain stream: the independent reading.
std::vector<std::vector<double>> numbersOfLines(const fs::path& file) {
  // Lines without a leading number are dropped, so an index into the result counts numeric lines,
  // not lines of the file.
  std::vector<std::vector<double>> out;
  std::istringstream in(readText(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream ls(line);
    std::vector<double> v;
    // Extraction stops at the first token that is not a number; whatever follows it on the line is
    // ignored.
    for (double x; ls >> x;) v.push_back(x);
    if (!v.empty()) out.push_back(v);
  }
  return out;
}

// A program folder with the workbench and the real kernel, the example
// project with its main contour; the workbench's batch mode runs mode 1.
fs::path runExampleOutline(const fs::path& tmp) {
  fs::create_directories(tmp / "bin");
  fs::create_directories(tmp / "p");
  fs::create_directories(tmp / "home");
  fs::copy(kBin / "vortena-z", tmp / "bin" / "vortena-z");
  fs::copy(kBin / "kernodLIN.exe", tmp / "bin" / "kernodLIN.exe");
  fs::copy(kBin / "EXT", tmp / "bin" / "EXT", fs::copy_options::recursive);
  // The example project is copied line by line with its CONTOUR_SEQ0 entry replaced, so the main
  // contour is fixed as -6,1,2,3,4,5 whatever the example holds there.
  std::istringstream project(readText(kSource / "EXT" / "VORTENA.ETA"));
  std::string text;
  for (std::string line; std::getline(project, line);)
    text += (line.rfind("CONTOUR_SEQ0=", 0) == 0 ? std::string("CONTOUR_SEQ0=-6,1,2,3,4,5") : line) + "\n";
  writeText(tmp / "p" / "P.VORz", text);
  // HOME, XDG_CONFIG_HOME and TMPDIR all point into the scratch folder, which keeps the user's own
  // settings out of the run. Standard input is /dev/null, so a prompt cannot wait for an answer,
  // and both output streams go to out.txt for the failure message.
  const std::string t = tmp.string();
  const std::string cmd = "cd '" + t + "/p' && HOME='" + t + "/home' XDG_CONFIG_HOME='" + t + "/home' TMPDIR='" + t +
                          "/home' '" + t + "/bin/vortena-z' --load-prepare-tkr-ttr='" + t +
                          "/p/P.VORz' --exec-kernod-silence=2 </dev/null >'" + t + "/out.txt' 2>&1";
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value; the caller checks that the contour file exists.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << readText(tmp / "out.txt");
  return tmp / "p" / "VORz.tmp" / "VORTENA.CTR";
}

}  // namespace

TEST(KernelRoundTrip, KernelContourReadByTheWorkbench) {
  ASSERT_TRUE(fs::exists(kBin / "kernodLIN.exe")) << "the kernel is built into " << kBin;
  ASSERT_TRUE(fs::exists(kBin / "vortena-z"));
  const fs::path ctr = runExampleOutline(scratchDir("roundtrip_kernel"));
  ASSERT_TRUE(fs::exists(ctr));
  const auto numbers = numbersOfLines(ctr);
  ASSERT_GE(numbers.size(), 2u);
  // The heading holds four numbers: two reals compared with mx and my below, the operation (-1000)
  // and the count of surface lines.
  ASSERT_EQ(numbers[0].size(), 4u);
  EXPECT_EQ(numbers[0][2], -1000.0);
  const auto n = static_cast<std::size_t>(numbers[0][3]);
  // A second block would add lines beyond the heading and its n surfaces, so this equality also
  // rules that out.
  ASSERT_EQ(numbers.size(), n + 1) << "one block";
  float mx = 0, my = 0;
  std::int32_t count = 0;
  // The surfaces arrive in the global SurfsCTR_ONE_oper_Data; the arguments receive just the two
  // heading reals and the count.
  ASSERT_TRUE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(ctr.string(), mx, my, count));
  ASSERT_EQ(static_cast<std::size_t>(count), n);
  EXPECT_FLOAT_EQ(mx, static_cast<float>(numbers[0][0]));
  EXPECT_FLOAT_EQ(my, static_cast<float>(numbers[0][1]));
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const auto& v = numbers[i + 1];
    ASSERT_EQ(v.size(), 11u);
    const auto& l = SurfsCTR_ONE_oper_Data[i];
    // The array order must match the file's columns: seven integers at v[0] to v[6], then four
    // reals at v[7] to v[10], eleven in all.
    const std::int32_t ints[] = {l.sID, l.coordDir, l.sContour, l.sType, l.sAttr, l.sOwner, l.sExtAxe};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(ints[k], static_cast<std::int32_t>(v[static_cast<std::size_t>(k)]));
    const float reals[] = {l.x1, l.y1, l.x2, l.y2};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(reals[k], static_cast<float>(v[static_cast<std::size_t>(7 + k)]));
  }
  EXPECT_EQ(SurfsCTR_ONE_oper_Data[0].sID, 6) << "the example's axis opens the main contour";
}

TEST(KernelRoundTrip, WorkbenchContourReadByTheKernel) {
  GridModel grid;
  setupTableGrid(grid, GRID_SURF);
  // The writer below is given just a file name, so the surfaces must reach it through global
  // tables; the grid is registered before it is loaded.
  TABLE_GRIDS[GRID_SURF] = &grid;
  auto ini = Open_VORz_IniFile_For_Read((kSource / "EXT" / "VORTENA.ETA").string());
  ASSERT_TRUE(ini);
  ASSERT_TRUE(Load_SurfsPARAM_To_Grid(grid, *ini));
  const fs::path dir = scratchDir("roundtrip_wb");
  const std::string f = (dir / "W.CTR").string();
  const int n = Make_CTR_File_via_GSURF(f);
  ASSERT_GE(n, 2);
  const auto& m = DETAIL_SURF_GRID_Model;

  namespace kc = vz::kernel::contour;
  // The kernel's work folder is a global; it is restored before the first assertion on the result,
  // so a failure there cannot leave it changed.
  const std::string savedWorkDir = vz::kernel::frame::WorkDir;
  vz::kernel::frame::WorkDir = dir.string() + "/";
  std::vector<kc::surfItem> out(kc::kContourReadBackCapacity);
  // Starting at -1 means a reader that never sets the count fails the comparison with n, which is
  // at least 2.
  int count = -1;
  kc::ReadItemPartContourFile(f, -1000, out, count);
  kc::closeContourFileReader();
  vz::kernel::frame::WorkDir = savedWorkDir;
  ASSERT_EQ(count, n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const auto p = static_cast<std::size_t>(i);
    EXPECT_EQ(out[p].sID, m.SurfIDs[p]);
    // A surface with direction 1 in the workbench is therefore expected as CoordDir 2 in the
    // kernel.
    EXPECT_EQ(out[p].CoordDir - 1, m.SurfDirs[p]) << "the kernel keeps directions one up";
    EXPECT_EQ(out[p].sContour_ID, -11111);
    EXPECT_EQ(out[p].sType, m.SurfTypes[p]);
    EXPECT_EQ(out[p].sAttr, 1);
    EXPECT_FLOAT_EQ(out[p].x1, m.X1[p]);
    EXPECT_FLOAT_EQ(out[p].y2, m.Y2[p]);
  }
  // The grid is local to this test while these pointers are global, so they are cleared before it
  // goes out of scope.
  TABLE_GRIDS[GRID_SURF] = nullptr;
  CURRENT_Grid = nullptr;
  clearTableModels();
}
