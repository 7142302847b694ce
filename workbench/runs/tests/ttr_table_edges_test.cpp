// The technology table at exactly the rows it holds, opened from a project
// whose last line has no line break, written into the kernel's technological
// table: as many lines as rows, the first and the last spelled out by hand.

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/project_test_dir.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::runs {
namespace {

using namespace vz::model;

class TtrTableEdges : public vz::model::testing::ProjectGridsTest {
 protected:
  TtrTableEdges() : ProjectGridsTest("vz_ttr_edges_") {}
  void SetUp() override {
    ProjectGridsTest::SetUp();
    clearAllCellChecks();
    resetRunsState();
  }
  void TearDown() override {
    clearAllCellChecks();
    ProjectGridsTest::TearDown();
  }
};

/// One technological line as the kernel reads it: operation 5, sub-operation
/// n, base surface 1, surfaces 1 and 5, the nominal, deviations 0 and -0.4,
/// grade 12, minimal allowance 0.5, no METRIX, no tag, no drawing file.
std::string kernelLine(int n, const std::string& nom) {
  auto pad = [](std::string s, std::size_t w) { return s.append(w - s.size(), ' '); };
  return pad("5." + std::to_string(n), 10) + "   1" + std::string(10, ' ') + "   1" + "   5" + "-1" + pad(nom, 11) +
         " 0.0000" + "-0.4000" + "12  " + pad("0.5", 11) + "-11111.00 " + std::string(60, ' ');
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(TtrTableEdges, FirstAndLastRowsOfAFullTableReachTheKernelTable) {
  struct Case {
    int rows;
  };
  for (const Case c : {Case{1}, Case{2}, Case{1600}}) {
    SCOPED_TRACE(c.rows);
    std::string text =
        "[OPTIONS]\nLGAUSS=5\n[surfsPARAM]\n1=1 , 0 , 0 , Ra6.3, 0, 0, 0, 15\n5=6 , 0 , 0 , Ra6.3, 120, 10, 120, 0\n"
        "[dimsPARAM.T]\n";
    for (int n = 1; n <= c.rows; ++n)
      text += "k" + std::to_string(n) + "=005, " + std::to_string(n) + ", 1, , 1, 5, " + std::to_string(n + 100) +
              ", 0, -0.4, 12, 0.5" + (n < c.rows ? "\n" : "");
    const std::string project = path("ttr.VORz");
    put(project, text);
    ASSERT_EQ(Read_ALL_Grids_and_Options_From_VORz_File(project), VORZ_OK);
    ASSERT_EQ(Load_GTTR_To_TTR_Dims_Model(), c.rows);
    const std::string ttr = path("VORTENA.TTR");
    ASSERT_EQ(Write_KERNOD_TTR_File(ttr), 0);

    const std::string bytes = slurp(ttr);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find('\n', at);
      ASSERT_NE(end, std::string::npos) << "every line ends with its line break";
      lines.push_back(bytes.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(static_cast<int>(lines.size()), c.rows);
    EXPECT_EQ(lines.front(), kernelLine(1, "101"));
    EXPECT_EQ(lines.back(), kernelLine(c.rows, std::to_string(c.rows + 100)));
  }
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::runs
