#include "workbench/dimchain/chain_run.h"
#include "workbench/dimchain/dimchain_state.h"
#include "workbench/dimchain/tests/chain_test_util.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/dimchain_services.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace vz::dimchain;

namespace {

class ChainCommandTest : public vz::dimchain::testing::ProjectCommandTest {
 protected:
  vz::runs::TRezultMemo m_memo;

  /// The example project with its surfaces and drawing sections replaced.
  std::string projectWith(const std::string& name, const std::string& sections) const {
    std::string text = exampleProjectText();
    const auto a = text.find("[surfsPARAM]"), b = text.find("[dimsPARAM.T]");
    text.replace(a, b - a, sections + "\n");
    auto p = (m_dir / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
};

/// The lines of a kernel file (code page 866), in UTF-8.
std::vector<std::string> cp866Lines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s(vz::os::cp866ToUtf8(std::string(std::istreambuf_iterator<char>(in), {})));
  std::vector<std::string> lines;
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

}  // namespace

TEST_F(ChainCommandTest, InverseExampleThroughTheTablesIntoTheWorkFolder) {
  std::ifstream in(std::string(VZ_TEST_DATA_DIR) + "/chain_inverse.VORz");
  std::stringstream fixture;
  fixture << in.rdbuf();
  const fs::path project = projectWith("P.VORz", fixture.str());
  ASSERT_EQ(vz::model::Read_ALL_Grids_and_Options_From_VORz_File(project.string()), 0);
  // Without the dialog the run takes its default item, the limit values.
  EXPECT_EQ(acCalcDimChainExecute(vz::runs::dimChainCommandServices(m_memo)), 0);
  EXPECT_EQ(vz::runs::runsState().LAST_Kernod_Calc_Number, 7);
  const std::string work = vz::model::modelState().CURRENT_VORz_Files.WorkDir;
  const auto rez = cp866Lines(work + "VORTENA.REZ");
  ASSERT_GE(rez.size(), 16u);
  EXPECT_EQ(rez[0], "  файл проекта: " + project.string());
  EXPECT_EQ(rez[1],
            " Набор данных из системы \"VORTENA-Новарил ТМ\". Обратная задача. Способ предельных значений. MinMax.");
  EXPECT_EQ(rez[3], " Z0=-F1+F2+F3+F4-F5-F6-F7-F8");
  EXPECT_TRUE(rez[4].starts_with("  Z0 HOM=      0.000 BO=  +0.950 HO=   0.000")) << rez[4];
  for (int i = 5; i < 13; ++i) EXPECT_EQ(rez[static_cast<std::size_t>(i)].substr(0, 3), "  F") << rez[i];
  EXPECT_EQ(rez[13], "WDC1 warnSurfsTypeInZERRO_NOM_ZamChain NR=3 KR=4!");
  EXPECT_EQ(rez[14], "~");
  // The results pane got the report without its "~" line.
  ASSERT_FALSE(m_memo.Lines.empty());
  EXPECT_EQ(m_memo.Lines[0], "  файл проекта: " + project.string());

  std::ifstream dim(work + "VORTENA.DIM");
  int records = 0;
  std::string last;
  for (std::string l; std::getline(dim, l); ++records) last = l;
  EXPECT_EQ(records, 9);
  EXPECT_NE(last.find("(\"NOM\" . \"@0.000\" )"), std::string::npos) << last;
  std::ifstream ctr(work + "VORTENA.CTR");
  int lines = 0, headers = 0;
  for (std::string l; std::getline(ctr, l); ++lines)
    if (l.find("-1000") != std::string::npos) ++headers;
  EXPECT_EQ(lines, 10);
  EXPECT_EQ(headers, 1);
}

TEST_F(ChainCommandTest, FailedRunStillWritesTheProjectLine) {
  const fs::path project =
      projectWith("Q.VORz", "[surfsPARAM]\n1=1, 0\n2=6, 0\n[dimsPARAM]\n1=1, 2, 5, , , , , , , ,\n");
  ASSERT_EQ(vz::model::Read_ALL_Grids_and_Options_From_VORz_File(project.string()), 0);
  // A failed run builds no board from the sketch files an earlier run left.
  auto services = vz::runs::dimChainCommandServices(m_memo);
  int boards = 0;
  services.buildBoard = [&boards] { return ++boards > 0; };
  vz::os::LogCapture log;
  EXPECT_EQ(acCalcDimChainExecute(services), -65551);
  EXPECT_EQ(boards, 0);
  // The user reads in words what is missing and how to mark it; the code's name stays in the log.
  const std::string said = "В проекте нет замыкающего звена конструкторской размерной цепи. Отметьте его знаком @";
  EXPECT_TRUE(log.contains("Расчет конструкторской размерной цепи не выполнен.\n" + said));
  EXPECT_TRUE(log.contains("!!!Tfrm_vorMain.acCalcDimChainExecute: " + said));
  EXPECT_TRUE(log.contains("{ERR}errBadVORzfileNotFindChainZAM (-65551)"));
  const auto rez = cp866Lines(vz::model::modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.REZ");
  // The project line, the empty result text and the line end.
  ASSERT_EQ(rez.size(), 2u);
  EXPECT_EQ(rez[0], "  файл проекта: " + project.string());
  EXPECT_EQ(rez[1], "");
}

// The command reads each nominal as the calculation's preparation does,
// from a project opened as the user keeps it: the fit is no part of the
// number, and a nominal the preparation refuses stops the run naming its row.
TEST_F(ChainCommandTest, TheCommandReadsTheNominalAsThePreparationDoes) {
  const std::string surfs = "[surfsPARAM]\n1=1, 0\n2=1, 0\n3=1, 0\n[dimsPARAM]\n";
  const fs::path fit = projectWith(
      "F.VORz", surfs + "1=1, 2, 30h7, 0, -0.021, , , , , ,\n2=2, 3, 10, , , , , , , ,\n3=1, 3, @, , , , , , , ,\n");
  ASSERT_EQ(vz::model::Read_ALL_Grids_and_Options_From_VORz_File(fit.string()), 0);
  EXPECT_EQ(acCalcDimChainExecute(vz::runs::dimChainCommandServices(m_memo)), 0);
  const auto rez = cp866Lines(vz::model::modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.REZ");
  ASSERT_GE(rez.size(), 7u);
  // 30 + 10 = 40, the deviations 0/-0.021 + 0/0.
  EXPECT_TRUE(rez[4].starts_with("  Z0 HOM=     40.000 BO=   0.000 HO=  -0.021")) << rez[4];
  EXPECT_TRUE(rez[5].starts_with("  F1 HOM=     30.000")) << rez[5];

  for (const char* nominal : {"40.5-1", "120-0.2"}) {
    const fs::path bad =
        projectWith("B.VORz", surfs + "1=1, 2, " + nominal +
                                  ", , , , , , , ,\n2=2, 3, 10, , , , , , , ,\n3=1, 3, @, , , , , , , ,\n");
    ASSERT_EQ(vz::model::Read_ALL_Grids_and_Options_From_VORz_File(bad.string()), 0);
    auto services = vz::runs::dimChainCommandServices(m_memo);
    int boards = 0;
    services.buildBoard = [&boards] { return ++boards > 0; };
    vz::os::LogCapture log;
    EXPECT_EQ(acCalcDimChainExecute(services), -65567) << nominal;
    EXPECT_EQ(boards, 0);
    EXPECT_TRUE(log.contains(std::string("Расчет конструкторской размерной цепи не выполнен.\nНоминал размера не "
                                         "является числом (строка 1 таблицы чертежа, номинал «") +
                             nominal + "»)."))
        << nominal;
  }
}
