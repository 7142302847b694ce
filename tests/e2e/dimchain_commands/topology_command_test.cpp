// The topology check as the command runs it: through the real calculation
// run and kernel on the example project, on kernel files as a calculation
// left them, and the preparation's check of the blank's dimension graph.

#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/dimchain/topology_check.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/dimchain_services.h"
#include "workbench/runs/model_preparation.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::dimchain;

namespace {

using vz::dimchain::testing::RecordingPresenter;

class TopologyCommandTest : public vz::dimchain::testing::ProjectCommandTest {
 protected:
  /// The example project, with extra drawing-dimension lines put at the end of its section.
  void openExample(const std::string& extraDims = "") {
    std::string text = exampleProjectText();
    if (!extraDims.empty()) text.insert(text.find("\n[dimsPARAM.T]"), "\n" + extraDims);
    const auto p = m_dir / "P.VORz";
    std::ofstream(p, std::ios::binary) << text;
    ASSERT_EQ(vz::model::Read_ALL_Grids_and_Options_From_VORz_File(p.string()), 0);
  }
  TopologyCheckServices realServices() { return vz::runs::topologyCheckServices(m_memo); }
  vz::runs::TRezultMemo m_memo;
};

}  // namespace

TEST_F(TopologyCommandTest, ExampleProjectHasNoFaults) {
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scope(presenter);
  openExample();
  const TopologyCheckOutcome out = MakeCalc_6_Execute(realServices());
  ASSERT_TRUE(out.calculated) << m_memo.Text();
  EXPECT_EQ(vz::runs::runsState().LAST_Kernod_Calc_Number, 6);
  EXPECT_EQ(out.topology, TOPOLOGY_OK) << dimchainState().Topology_Error.text;
  EXPECT_TRUE(out.summary.starts_with("Ошибок общей связности и расположения нет.\n")) << out.summary;
  EXPECT_TRUE(presenter.showed("Итоги проверки:\nОшибок общей связности и расположения нет.\n"));
  EXPECT_FALSE(presenter.showed("BAD CALC!!! in 6"));
}

TEST_F(TopologyCommandTest, ClosedChainStopsTheCalculationAndMarksItsDimensions) {
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scope(presenter);
  // 1-5, 1-3 and now 3-5: a closed chain along the axis.
  openExample("00000000500030005= 3    , 5    , 80   , 0    , -0.1 ,      ,      ,      ,      ,      ,      ");
  const TopologyCheckOutcome out = MakeCalc_6_Execute(realServices());
  EXPECT_FALSE(out.calculated);
  EXPECT_TRUE(presenter.showed("BAD CALC!!! in 6"));
  EXPECT_TRUE(out.summary.empty());
  for (const int row : {1, 2, 5}) {
    EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TKR, 1, row), 14) << row;
    EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TKR, 2, row), 14) << row;
  }
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TKR, 1, 3), 0);
}

TEST_F(TopologyCommandTest, WrongSignMarksTheNominalOfItsRow) {
  RecordingPresenter presenter;
  vz::os::ScopedDialogPresenter scope(presenter);
  openExample();
  // The kernel's files as a calculation left them: surface 5 lies right of surface 1.
  const auto work = m_dir / "work";
  fs::create_directories(work);
  std::ofstream(work / "VORTENA.CTR") << "120 30 -1000 2\n1 0 1 1 1 0 0 0 0 0 15\n5 0 1 6 1 0 0 120 10 120 0\n";
  std::ofstream(work / "VORTENA.DIM") << "((\"NOP\" . -1000 )(\"DTYPE\" . 3 )(\"NR\" . 5 )(\"KR\" . 1 )(\"DIR\" . 0 )"
                                         "(\"NOM\" . \"120\" )(\"ZNAK\" . 1 )(\"IDTTRRAW\" . 1 ))\n";
  TopologyCheckServices fake{[](std::int32_t) { return std::string(); },
                             [&] { return (work / "VORTENA.CTR").string(); },
                             [&] { return (work / "VORTENA.DIM").string(); }};
  const TopologyCheckOutcome out = MakeCalc_6_Execute(fake);
  EXPECT_EQ(out.topology, TOPOLOGY_OK);
  EXPECT_EQ(out.files, TOPOLOGY_SIGN_FAULT);
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TKR, 3, 1), 1);
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TKR, 3, 111), 0);
  // The summary keeps the first check's finding and never claims the second passed.
  EXPECT_EQ(out.summary, "Ошибок общей связности и расположения нет.\n");
}

TEST_F(TopologyCommandTest, DimensionOnSurfaceZeroIsMarkedAndNeverIndexed) {
  // The blank's dimensions of one direction as the preparation hands them over.
  TIntArr faults;
  const std::int32_t kind = vz::runs::TTR_Dims_Graph_Check({1, 0, 1}, {5, 3, 3}, {4, 6, 9}, faults);
  EXPECT_EQ(kind, _gerr_DFS_CONNECTIVITY_);
  EXPECT_EQ(faults, (TIntArr{2}));
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TTR, 4, 6), 15);
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TTR, 5, 6), 15);
  EXPECT_EQ(vz::model::checkCode(vz::model::GRID_TTR, 4, 4), 0);
}
