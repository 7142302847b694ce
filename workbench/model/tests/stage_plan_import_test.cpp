#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/model/ttp_file.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

const std::filesystem::path kData = VZ_TEST_DATA_DIR;

struct KernelImports : ::testing::Test {
  GridModel pln, ttr;
  std::filesystem::path dir = scratchDir("imports");
  void SetUp() override {
    resetModelState();
    setupTableGrid(pln, GRID_PLN);
    setupTableGrid(ttr, GRID_TTR);
    modelState().TABLE_GRIDS[GRID_PLN] = &pln;
    modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
    modelState().KERNEL_WORK_FILES[kwfPLN] = (dir / "VORTENA.PLN").string();
    modelState().KERNEL_WORK_FILES[kwfTTP] = (dir / "VORTENA.TTP").string();
  }
  void TearDown() override { resetModelState(); }
  std::vector<std::string> lines(const std::filesystem::path& p) {
    std::vector<std::string> out;
    std::istringstream in(readText(p));
    for (std::string l; std::getline(in, l);)
      if (!l.empty() && l != "\r") out.push_back(l);
    return out;
  }
};

}  // namespace

TEST_F(KernelImports, PlanFileSizesAndBlankLines) {
  const std::string file = modelState().KERNEL_WORK_FILES[kwfPLN];
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), PLN_LOAD_NO_FILE);
  EXPECT_EQ(Get_PLN_ERROR_STR(PLN_LOAD_NO_FILE), "Файл этапов обработки не сформирован:\n" + file);
  const std::string row = lines(kData / "kernel_plan.PLN")[0];
  ASSERT_EQ(row.size(), 420u);
  writeText(file, row.substr(0, 419));
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), PLN_LOAD_SHORT_FILE);
  EXPECT_FALSE(std::filesystem::exists(file));
  writeText(file, row);
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  EXPECT_EQ(pln.rowCount(), 2);
  EXPECT_EQ(pln.cell(1, 1), "3");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);

  std::filesystem::copy_file(kData / "kernel_plan.PLN", file, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  ASSERT_EQ(pln.rowCount(), 3) << "the blank LF and CR LF lines leave no rows";
  EXPECT_EQ(pln.cell(0, 1), " ");
  EXPECT_EQ(pln.cell(2, 1), "14");
  EXPECT_EQ(pln.cell(3, 1), "0");
  EXPECT_EQ(pln.cell(5, 1), ".3") << "the picture #.## writes no leading zero";
  EXPECT_EQ(pln.cell(6, 1), "");
  EXPECT_EQ(pln.cell(28, 1), "11");
  EXPECT_EQ(pln.cell(7, 2), ".15");
  EXPECT_EQ(pln.cell(29, 2), "5");

  writeText(file, row + "\n" + row.substr(0, 200) + " x\n");
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  EXPECT_EQ(modelState().PLN_COUNT, 2) << "the row that failed to read stays counted";
  writeText(file, std::string(430, ' ') + "\n");
  EXPECT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0) << "a row without numbers still makes a grid row";
}

TEST_F(KernelImports, PlanRoundTripThroughTheProject) {
  std::filesystem::copy_file(kData / "kernel_plan.PLN", modelState().KERNEL_WORK_FILES[kwfPLN]);
  ASSERT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  const std::string project = (dir / "P.VORz").string();
  {
    auto ini = Open_VORz_IniFile_For_Write(project);
    ASSERT_TRUE(ini);
    ASSERT_TRUE(Save_Grid_To_TABLPLN(pln, *ini));
    ASSERT_TRUE(Close_VORz_IniFile(ini));
  }
  GridModel reopened;
  setupTableGrid(reopened, GRID_PLN);
  {
    auto ini = Open_VORz_IniFile_For_Read(project);
    ASSERT_TRUE(ini);
    ASSERT_TRUE(Load_TABLPLN_To_Grid(reopened, *ini));
  }
  ASSERT_EQ(Load_GPLN_Grid_To_PLN_Array(reopened), 0);
  const std::string out = (dir / "again.PLN").string();
  ASSERT_EQ(Write_PLN_Array_To_PLN_File(out), 2);
  EXPECT_EQ(lines(out), lines(kData / "kernel_plan.PLN")) << "the kernel gets back the plan it wrote";
}

TEST_F(KernelImports, TechnologyByStagesIntoTheTable) {
  const std::string file = modelState().KERNEL_WORK_FILES[kwfTTP];
  EXPECT_EQ(Load_Kernod_TTP_File_To_GTTR(), TTP_LOAD_NO_FILE);
  std::filesystem::copy_file(kData / "kernel_stages.TTP", file);
  ttr.setRowCount(3);
  ttr.setCell(5, 2, "old");
  ASSERT_EQ(Load_Kernod_TTP_File_To_GTTR(), 0);
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  ASSERT_EQ(ttr.rowCount(), 4) << "three rows, no empty one saved behind them";
  // The operation in the table's own form: padded, with its step.
  const std::vector<std::string> first = {"Т01", "010.1", "1",     "",           "1", "2", "40.5", "0.1", "-0.1", "12",
                                          "0.2", "15.5", "Т0301", "деталь.dwg", "",  "",  "",     "",    ""};
  EXPECT_EQ(ttr.rowCells(1), first);
  EXPECT_EQ(ttr.cell(0, 2), "*") << "the tag does not replace the comment mark";
  EXPECT_EQ(ttr.cell(3, 2), "0.05");
  EXPECT_EQ(ttr.cell(5, 2), "3");
  EXPECT_EQ(ttr.cell(6, 2), "10") << "the one-digit field is not shown";
  EXPECT_EQ(ttr.cell(11, 2), "") << "-11111: no metric";
  EXPECT_EQ(ttr.cell(12, 2), "Т0412");
  EXPECT_EQ(ttr.cell(12, 3), "A9934") << "a line the kernel cut after its last field";
  EXPECT_EQ(ttr.cell(0, 3), "A34");

  writeText(file, "        10\t  1\n");
  EXPECT_EQ(Load_Kernod_TTP_File_To_GTTR(), TTP_LOAD_BAD_FILE);
  EXPECT_EQ(Get_TTP_ERROR_STR(TTP_LOAD_BAD_FILE),
            "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + file);
  EXPECT_EQ(ttr.rowCount(), 2) << "the failing line's row is kept";
  writeText(file, "        10   x\n");
  EXPECT_EQ(Load_TTP_File_To_GTTR(file), -1) << "a base surface that is no number";
  EXPECT_EQ(Get_TTP_ERROR_STR(7), "UnLnown ERR in Get_TTP_ERROR_STR");
}

TEST_F(KernelImports, OneRowPlanIsOneLineOf420Characters) {
  pln.setRowCount(2);
  pln.setCell(1, 1, "4");
  pln.setCell(2, 1, "14");
  ASSERT_EQ(Load_GPLN_Grid_To_PLN_Array(pln), 0);
  const std::string out = (dir / "one.PLN").string();
  ASSERT_EQ(Write_PLN_Array_To_PLN_File(out), 1);
  const std::string text = readText(out);
  ASSERT_EQ(text.size(), 421u);
  EXPECT_EQ(text[0], ' ');
  EXPECT_EQ(text.substr(0, 30), "         4         4        14");
  EXPECT_EQ(text.back(), '\n');
  // Read back as the kernel's plan file, the line gives the same row.
  modelState().KERNEL_WORK_FILES[kwfPLN] = out;
  ASSERT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  EXPECT_EQ(pln.rowCount(), 2);
  EXPECT_EQ(pln.cell(2, 1), "14");
}

// The metric field is an integer to the table: a number that no 32-bit
// integer holds refuses the line with the file's message instead of being
// cut to an arbitrary value.
TEST_F(KernelImports, MetricsBeyondTheIntegersRefuseTheLine) {
  const std::string file = modelState().KERNEL_WORK_FILES[kwfTTP];
  const std::string line = lines(kData / "kernel_stages.TTP").front();
  constexpr std::size_t kMetricAt = 74, kMetricWidth = 10;
  struct Case {
    const char* metric;
    bool loads;
    const char* cell;
  };
  const Case cases[] = {
      {"2147483648", false, ""},          {"-2.15e9", false, ""},     {"1e300", false, ""},
      {"2147483647", true, "2147483647"}, {"-2.1e9", true, "-2.1e9"}, {"-11111", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metric);
    std::string l = line;
    std::string m = c.metric;
    l.replace(kMetricAt, kMetricWidth, std::string(kMetricWidth - m.size(), ' ') + m);
    writeText(file, l + "\n");
    vz::os::LogCapture log;
    EXPECT_EQ(Load_Kernod_TTP_File_To_GTTR(), c.loads ? 0 : TTP_LOAD_BAD_FILE);
    EXPECT_EQ(log.contains(std::string("строка 1: метрика размера вне диапазона целых чисел: ") + c.metric), !c.loads);
    if (c.loads) {
      EXPECT_EQ(ttr.cell(11, 1), c.cell);
    }
  }
}

// The calculation by stages rewrites each line's allowance with what the
// blank really leaves; where that is below zero the row takes the allowance
// its stage has in the plan, the stages of a surface followed in order and
// recognised by their grade (the heat treatments make no dimension).
TEST_F(KernelImports, AnAllowanceBelowZeroTakesTheAllowanceOfItsStage) {
  // Surface 1: blank 14, stage 2 grade 11 (1.5), heat treatment 3 grade 10 (0.2),
  // stage 4 grade 10 (0.7); surface 5: stage 2 grade 11 with no allowance given.
  pln.setRowCount(3);
  const std::vector<std::pair<int, std::vector<std::string>>> plan = {
      {1, {"1", "14", "0", "11", "1.5", "10", ".2", "10", ".7"}},
      {2, {"5", "14", "0", "11", ""}},
  };
  for (const auto& [row, cells] : plan)
    for (std::size_t c = 0; c < cells.size(); ++c) pln.setCell(static_cast<int>(c) + 1, row, cells[c]);
  const auto line = [](const std::vector<std::string>& f) {
    static const int widths[] = {10, 4, 10, 4, 4, 2, 11, 7, 7, 4, 11, 10, 10, 50};
    std::string l;
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::size_t w = static_cast<std::size_t>(widths[i]);
      l += std::string(w - std::min(w, f[i].size()), ' ') + f[i];
    }
    return l + "\n";
  };
  writeText(modelState().KERNEL_WORK_FILES[kwfTTP],
            line({"0", "", "", "1", "5", "1", "124", "0.5", "-0.5", "14", ""}) +
                line({"5", "1", "", "5", "1", "1", "123.53", "", "-0.25", "11", "-0.03"}) +
                line({"5", "5", "", "1", "5", "1", "121.78", "", "-0.25", "11", "-0.20"}) +
                line({"60", "1", "", "5", "1", "1", "120.83", "", "-0.16", "10", "-0.10"}) +
                line({"65", "1", "", "5", "1", "1", "120.5", "", "-0.1", "9", "-0.05"}) +
                line({"70", "1", "", "5", "1", "1", "120.4", "", "-0.1", "9", "0.10"}));
  vz::os::LogCapture log;
  ASSERT_EQ(Load_Kernod_TTP_File_To_GTTR(), 0);
  ASSERT_EQ(ttr.rowCount(), 7);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", ""}, {"005.1", "1.50"}, {"005.2", "0.00"}, {"060.1", "0.70"}, {"065.1", ""}, {"070.1", "0.10"}};
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(ttr.cell(1, r), expected[r - 1].first);
    EXPECT_EQ(ttr.cell(10, r), expected[r - 1].second);
  }
  EXPECT_TRUE(log.contains("Расчетный припуск меньше нуля: 005.1: 5 - 1 (-0.03 -> 1.50), 005.2: 1 - 5 (-0.20 -> 0.00), "
                           "060.1: 5 - 1 (-0.10 -> 0.70), 065.1: 5 - 1 (-0.05)."));
  EXPECT_TRUE(log.contains("записан припуск этапа из плана обработки"));
}
