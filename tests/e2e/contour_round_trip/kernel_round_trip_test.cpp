// The contour file crosses between the two programs in both directions: the
// kernel's ".CTR" of the example shaft (part outline, calculation mode 1) is
// read by the workbench's reader, and the part block the workbench writes
// from the example's surfaces table is read by the kernel's contour reader.

#include "kernel/contour/contour_file_lines.h"
#include "kernel/frame/run_startup.h"
#include "workbench/model/contour_files.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/int_index.h"
#include "workbench/model/model_state.h"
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

}  // namespace

// The kernel's file is parsed twice, once into plain numbers by numbersOfLines and once by the
// workbench's reader, and the two results are compared field by field. The plain numbers serve as
// the reference, so the expected values follow whatever the kernel wrote.
TEST(KernelRoundTrip, KernelContourReadByTheWorkbench) {
  ASSERT_TRUE(fs::exists(kBin / "kernodLIN.exe")) << "the kernel is built into " << kBin;
  ASSERT_TRUE(fs::exists(kBin / "vortena-z"));
  const fs::path ctr = runExampleOutline(scratchDir("roundtrip_kernel"), kBin, kSource);
  ASSERT_TRUE(fs::exists(ctr));
  const auto numbers = numbersOfLines(ctr);
  // The checks on size come first because the lines below index the header and its fields
  // directly.
  ASSERT_GE(numbers.size(), 2u);
  ASSERT_EQ(numbers[0].size(), 4u);
  EXPECT_EQ(numbers[0][2], -1000.0);
  // The header's fourth number counts the surface lines after it: with 12 there, the file must
  // have 13 lines, and a second block would break the equality. As at least two lines are present,
  // n is at least 1 and record 0 exists below.
  const auto n = static_cast<std::size_t>(numbers[0][3]);
  ASSERT_EQ(numbers.size(), n + 1) << "one block";
  float mx = 0, my = 0;
  std::int32_t count = 0;
  ASSERT_TRUE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(ctr.string(), mx, my, count));
  ASSERT_EQ(static_cast<std::size_t>(count), n);
  EXPECT_FLOAT_EQ(mx, static_cast<float>(numbers[0][0]));
  EXPECT_FLOAT_EQ(my, static_cast<float>(numbers[0][1]));
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const auto& v = numbers[i + 1];
    ASSERT_EQ(v.size(), 11u);
    const auto& l = modelState().SurfsCTR_ONE_oper_Data[i];
    // The order here is the column order of a surface line: seven integers in columns 0 to 6, then
    // four coordinates in 7 to 10.
    const std::int32_t ints[] = {l.sID, l.coordDir, l.sContour, l.sType, l.sAttr, l.sOwner, l.sExtAxe};
    for (std::size_t k = 0; k < 7; ++k) EXPECT_EQ(ints[k], static_cast<std::int32_t>(v[k]));
    const float reals[] = {l.x1, l.y1, l.x2, l.y2};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(reals[k], static_cast<float>(v[7 + k]));
  }
  EXPECT_EQ(modelState().SurfsCTR_ONE_oper_Data[0].sID, 6) << "the example's axis opens the main contour";
}

TEST(KernelRoundTrip, WorkbenchContourReadByTheKernel) {
  GridModel grid;
  setupTableGrid(grid, GRID_SURF);
  // The model state holds a bare pointer to this local grid, so it has to be cleared before the
  // test returns.
  modelState().TABLE_GRIDS[GRID_SURF] = &grid;
  auto ini = Open_VORz_IniFile_For_Read((kSource / "EXT" / "VORTENA.ETA").string());
  ASSERT_TRUE(ini);
  ASSERT_TRUE(Load_SurfsPARAM_To_Grid(grid, *ini));
  const fs::path dir = scratchDir("roundtrip_wb");
  const std::string f = (dir / "W.CTR").string();
  const int n = Make_CTR_File_via_GSURF(f);
  ASSERT_GE(n, 2);
  const auto& m = modelState().DETAIL_SURF_GRID_Model;

  namespace kc = vz::kernel::contour;
  // WorkDir is global to the kernel code, so it is saved here and put back once the read is over.
  const std::string savedWorkDir = vz::kernel::frame::WorkDir;
  vz::kernel::frame::WorkDir = dir.string() + "/";
  std::vector<kc::surfItem> out(kc::kContourReadBackCapacity);
  // Starting at -1 keeps a reader that never sets the count from passing, since n is at least 2.
  int count = -1;
  // -1000 selects the part's block, the same mark the first test finds third in the kernel's
  // header.
  kc::ReadItemPartContourFile(f, -1000, out, count);
  kc::closeContourFileReader();
  vz::kernel::frame::WorkDir = savedWorkDir;
  ASSERT_EQ(count, n);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i + 1);
    const kc::surfItem& o = at(out, i);
    EXPECT_EQ(o.sID, at(m.SurfIDs, i));
    EXPECT_EQ(o.CoordDir - 1, at(m.SurfDirs, i)) << "the kernel keeps directions one up";
    EXPECT_EQ(o.sContour_ID, -11111);
    EXPECT_EQ(o.sType, at(m.SurfTypes, i));
    EXPECT_EQ(o.sAttr, 1);
    EXPECT_FLOAT_EQ(o.x1, at(m.X1, i));
    EXPECT_FLOAT_EQ(o.y2, at(m.Y2, i));
  }
  modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
  modelState().CURRENT_Grid = nullptr;
  clearTableModels();
}
