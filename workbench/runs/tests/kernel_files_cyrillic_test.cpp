// The kernel's input tables are written in code page 866, each line converted
// once. Cyrillic in every text column of both tables, spelled out by hand in
// 866 (Ш 98, е A5, й A9, к AA, а A0, В 82, л AB, Б 81, Д 84, Т 92), must land
// in its column's place: the grade and allowance the calculation mode gives
// an operation included, as the user typed them into its window in UTF-8.

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calc_mode_select.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/kernel_model.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/tests/calc_mode_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vz::runs {
namespace {

using namespace vz::model;

std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string pad(const std::string& bytes, std::size_t width) { return bytes + std::string(width - bytes.size(), ' '); }

// The window the technology file's writer asks, as the shell binds it.
Tfrm_calcmodeselect* g_window = nullptr;

struct KernelFilesCyrillic : testing::CalcModeTables {
  Tfrm_calcmodeselect w;
  std::filesystem::path dir;
  void SetUp() override {
    CalcModeTables::SetUp();
    dir = std::filesystem::temp_directory_path() / ("vz_kernel_cyr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Clear_Kernod_Model();
    clearAllCellChecks();
    for (const auto& [id, dirn, type] : {std::tuple{1, 0, SURF_LEFT}, {2, 0, SURF_SHAFT}, {6, 1, SURF_AXIS}}) {
      TCTRline s;
      s.sID = id;
      s.coordDir = dirn;
      s.sType = type;
      runsState().SURFS_Model.push_back(s);
      modelState().MainDETALUnicSurfList.push_back(s);
    }
  }
  void TearDown() override {
    Clear_Kernod_Model();
    clearAllCellChecks();
    std::filesystem::remove_all(dir);
    CalcModeTables::TearDown();
  }
  static TDimensionAndBienItemSet dim(int nop, int nr, int kr, const std::string& nom, int row) {
    TDimensionAndBienItemSet d;
    Init_DimensionAndBienItemSet(d);
    d.NOP = nop;
    d.NR = nr;
    d.KR = kr;
    d.NOM = nom;
    d.BO = "0";
    d.HO = "0";
    d.METRIX = 0;
    d.TAG = "Шейка";
    d.DWGNAME = "Вал.dwg";
    d.CAD_ID = "";
    d.DIMTEXTX = 0;
    d.DIMTEXTY = 0;
    d.IDTTRRAW = row;
    return d;
  }
};

const std::string kTag866 = "\x98\xA5\xA9\xAA\xA0";  // Шейка
const std::string kDwg866 = "\x82\xA0\xAB.dwg";      // Вал.dwg

TEST_F(KernelFilesCyrillic, EveryTextColumnOfBothTablesIn866InItsPlace) {
  // The drawing: a runout with its Cyrillic mark.
  modelState().TKR_Dims_Model = {dim(DRAWING_OPER, 1, 2, "Б0.05", 1)};
  ASSERT_EQ(Write_KERNOD_TKR_File((dir / "VORTENA.TKR").string(), {}), 0);
  const std::string tkr = readBytes(dir / "VORTENA.TKR");
  // start 4, end 4, kind 4, direction 2, designation 30, deviations 7 + 7, placement 10, tag 10, file 50
  ASSERT_GE(tkr.size(), 128u);
  EXPECT_EQ(tkr.substr(14, 30), pad("\x81"
                                    "0.05",
                                    30));
  EXPECT_EQ(tkr.substr(68, 10), pad(kTag866, 10));
  EXPECT_EQ(tkr.substr(78, 50), pad(kDwg866, 50));

  // The technology: operation 010 with the grade and the allowance of the
  // calculation mode, a class grade "3а" and a runout value "Д0.1".
  w.cbNomFree = false;
  w.cbZminFree = true;
  w.cbITfree = true;
  w.Execute_calcmodeselect([](Tfrm_calcmodeselect& f) {
    f.cgSelectOpers.Checked = {false, true, false};
    f.sgSelectOpers.setCell(1, 2, "0.3");
    f.sgSelectOpers.setCell(2, 2, "3а");
    return vz::os::mrYes;
  });
  g_window = &w;
  runsState().CalcModeOperValues.Zmin = [](const std::string& op) { return g_window->Get_ZminFree_calcmodeselect(op); };
  runsState().CalcModeOperValues.Grade = [](const std::string& op) { return g_window->Get_ITfree_calcmodeselect(op); };
  auto t = dim(10, 1, 2, "Т20", 3);
  t.unusedText = "010";
  t.SEQNO = 1;
  t.BIENBASE = 1;
  t.BIENVALUE = "Д0.1";
  modelState().TTR_Dims_Model = {t};
  ASSERT_EQ(runsState().GTTR_RowMarks[2] & (ROWMARK_IT | ROWMARK_ZMIN), ROWMARK_IT | ROWMARK_ZMIN);
  ASSERT_EQ(Write_KERNOD_TTR_File((dir / "VORTENA.TTR").string()), 0);
  const std::string ttr = readBytes(dir / "VORTENA.TTR");
  // operation 10, base 4, runout value 10, start 4, end 4, "-1", nominal 11,
  // deviations 7 + 7, grade 4, allowance 11, placement 10, tag 10, file 50
  ASSERT_EQ(ttr.size(), 145u);
  EXPECT_EQ(ttr.substr(0, 10), pad("10.1", 10));
  EXPECT_EQ(ttr.substr(14, 10), pad("\x84"
                                    "0.1",
                                    10));
  EXPECT_EQ(ttr.substr(34, 11), pad("\x92"
                                    "20",
                                    11));
  EXPECT_EQ(ttr.substr(59, 4), pad("3\xA0", 4)) << "the grade the calculation mode gives operation 010";
  EXPECT_EQ(ttr.substr(63, 11), pad("0.3", 11));
  EXPECT_EQ(ttr.substr(84, 10), pad(kTag866, 10));
  EXPECT_EQ(ttr.substr(94, 50), pad(kDwg866, 50));
}

}  // namespace
}  // namespace vz::runs
