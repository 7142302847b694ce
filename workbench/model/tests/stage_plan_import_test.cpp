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

#include <cstdio>
#include <map>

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

/// A line of the technology by stages as the kernel writes it: the fourteen
/// fields right-aligned in their widths, those not given blank.
std::string ttpLine(const std::vector<std::string>& f) {
  static const int widths[] = {10, 4, 10, 4, 4, 2, 11, 7, 7, 4, 11, 10, 10, 50};
  std::string l;
  for (std::size_t i = 0; i < 14; ++i) {
    const std::size_t w = static_cast<std::size_t>(widths[i]);
    const std::string v = i < f.size() ? f[i] : "";
    l += std::string(w - std::min(w, v.size()), ' ') + v;
  }
  return l + "\n";
}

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
                                          "0.2", "15.5",  "Т0301", "деталь.dwg", "",  "",  "",     "",    ""};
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
            "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + file +
                "\nстрока 1: управляющий символ в строке.\nТаблица «Технология» оставлена без изменений.");
  EXPECT_EQ(ttr.rowCount(), 4) << "a file not read whole leaves the table as it was";
  EXPECT_EQ(ttr.rowCells(1), first);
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
  EXPECT_TRUE(
      log.contains("Расчетный припуск меньше нуля: 005.1: 5 - 1 (-0.03 -> 1.50), 005.2: 1 - 5 (-0.20 -> 0.00), "
                   "060.1: 5 - 1 (-0.10 -> 0.70), 065.1: 5 - 1 (-0.05)."));
  EXPECT_TRUE(log.contains("записан припуск этапа из плана обработки"));
}

// A computed allowance the kernel warned of as below the required one
// (W398, W399, W400 in its error file of the same run) is no required
// allowance either: the row the warning names (by its name in the run, its
// operation and its surfaces in the kernel's order) takes the allowance of
// its stage in the plan, and the box names it as the import of results does.
TEST_F(KernelImports, AnAllowanceTheKernelWarnedOfTakesTheAllowanceOfItsStage) {
  // Surface 5: blank 14, stage 2 grade 11 (1.5), stage 4 grade 10 (0.7).
  pln.setRowCount(2);
  const std::vector<std::string> plan = {"5", "14", "0", "11", "1.5", "", "", "10", ".7"};
  for (std::size_t c = 0; c < plan.size(); ++c) pln.setCell(static_cast<int>(c) + 1, 1, plan[c]);
  const auto line = ttpLine;
  // operation, base, -, start, end, -, nominal, deviations, grade, computed allowance, -, name
  writeText(modelState().KERNEL_WORK_FILES[kwfTTP],
            line({"0", "", "", "1", "5", "1", "124", "0.5", "-0.5", "14", "", "", "L1.1"}) +
                line({"5", "1", "", "1", "5", "1", "123.53", "", "-0.25", "11", "0.28", "", "L1.2"}) +
                line({"5", "5", "", "5", "1", "1", "3.5", "", "-0.25", "11", "0.40", "", "L1.3"}) +
                line({"10", "1", "", "1", "5", "1", "121.0", "", "-0.1", "10", "0.20", "", "L1.4"}) +
                line({"10", "1", "", "1", "5", "1", "121.0", "", "-0.1", "10", "0.30", "", "L1.5"}) +
                line({"15", "1", "", "2", "202", "1", "0.3", "", "", "12", "0.05", "", "*C1.6"}));
  // L2 as named; L3 with its surfaces the other way round; L4 and not L5,
  // both of operation 10 from 1 to 5; L5 of operation 15; C6 of a layer
  // with its offset. In the kernel's code page: «Размер», «оп.».
  const std::string razmer = "\x90\xa0\xa7\xac\xa5\xe0", op = "\xae\xaf.";
  modelState().KERNEL_WORK_FILES[kwfERR] = (dir / "VORTENA.ERR").string();
  writeText(modelState().KERNEL_WORK_FILES[kwfERR],
            "W398 " + razmer + " L2   (     1 -      5, " + op + "      5): Z\n  Zmin=0.280, Z=1.500.\n" + "W398 " +
                razmer + " L3   (     1 -      5, " + op + "      5): Z\n" + "W398 " + razmer +
                " L4   (     1 -      5, " + op + "     10): Z\n" + "W398 " + razmer + " L5   (     1 -      5, " + op +
                "     15): Z\n" + "W398 " + razmer + " C6   (     2 -    202, " + op + "     15): Z\n");
  vz::os::LogCapture log;
  ASSERT_EQ(Load_Kernod_TTP_File_To_GTTR(), 0);
  ASSERT_EQ(ttr.rowCount(), 7);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", ""}, {"005.1", "1.50"}, {"005.2", "0.40"}, {"010.1", "0.70"}, {"010.2", "0.30"}, {"015.1", "0.05"}};
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(ttr.cell(1, r), expected[r - 1].first);
    EXPECT_EQ(ttr.cell(10, r), expected[r - 1].second);
  }
  EXPECT_TRUE(
      log.contains("Расчетный припуск меньше заданного (предупреждения расчета W398, W399, W400): 005.1: 1 - 5 "
                   "(0.28 -> 1.50), 010.1: 1 - 5 (0.20 -> 0.70), 015.1: 2 - 202 (0.05). Он не записан"));
  EXPECT_TRUE(log.contains("записан заданный припуск этапа из плана обработки"));
  EXPECT_FALSE(log.contains("меньше нуля"));
}

// The kernel ends every line of its technology by stages; a file cut by the
// kernel's failure or a full disk, or one whose line fails its format, is no
// technology to put in place of the user's: the table stays as it was and
// the message names the file and the line.
TEST_F(KernelImports, ATechnologyFileNotWholeLeavesTheTableAsItWas) {
  const std::string file = modelState().KERNEL_WORK_FILES[kwfTTP];
  const std::string whole = readText(kData / "kernel_stages.TTP");
  // The fixture's three lines, ended: 144, 145 (commented) and 89 bytes.
  const std::size_t end1 = whole.find('\n'), end2 = whole.find('\n', end1 + 1);
  ASSERT_EQ(end1, 144u);
  ASSERT_EQ(end2 - end1 - 1, 145u);
  ASSERT_EQ(whole.size(), end2 + 1 + 89 + 1);
  std::string badField = whole;
  badField.replace(end1 + 1 + 25, 4, "  x7");  // line 2's base surface (after "*" and 24 characters)
  struct Case {
    const char* what;
    std::string text;
    int line;  ///< the line named; 0: the file loads; -1: the whole file is named
    const char* why;
  };
  const Case cases[] = {
      {"cut inside the first line", whole.substr(0, 40), 1, "строка обрезана: 40 знаков из 144, нет конца строки"},
      {"cut inside the second line", whole.substr(0, end1 + 1 + 61), 2,
       "строка обрезана: 60 знаков из 144, нет конца строки"},
      {"the last line without its end", whole.substr(0, whole.size() - 1), 3,
       "строка обрезана: 89 знаков из 144, нет конца строки"},
      {"a field out of its format", badField, 2, "поле не в своем формате"},
      // A full disk leaves the kernel's file with nothing in it.
      {"an empty file", "", -1, "в файле нет ни одной строки"},
      {"nothing but line ends", "\n\r\n\n", -1, "в файле нет ни одной строки"},
      {"blank lines and a commented blank", std::string(144, ' ') + "\n*" + std::string(144, ' ') + "\n", -1,
       "в файле нет ни одной строки"},
      {"the whole file", whole, 0, ""},
  };
  const std::vector<std::vector<std::string>> users = {
      {"", "005.1", "", "", "1", "2", "40", "0.1", "-0.1", "12", "0.3"},
      {"", "010.1", "", "", "2", "4", "D20", "0", "-0.2", "11", "0.4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ttr.setRowCount(1 + static_cast<int>(users.size()));
    for (int r = 0; r < static_cast<int>(users.size()); ++r)
      for (int col = 0; col < ttr.colCount(); ++col)
        ttr.setCell(col, r + 1, col < static_cast<int>(users[r].size()) ? users[r][col] : "");
    ClearProjectModified();
    writeText(file, c.text);
    const std::int32_t code = Load_Kernod_TTP_File_To_GTTR();
    if (c.line == 0) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(ttr.rowCount(), 4);
      EXPECT_EQ(ttr.cell(12, 3), "A9934");
      continue;
    }
    EXPECT_EQ(code, TTP_LOAD_BAD_FILE);
    EXPECT_EQ(Get_TTP_ERROR_STR(code),
              "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + file + "\n" +
                  (c.line > 0 ? "строка " + std::to_string(c.line) + ": " : std::string()) + c.why +
                  ".\nТаблица «Технология» оставлена без изменений.");
    ASSERT_EQ(ttr.rowCount(), 3) << "no row added, none lost";
    for (int r = 0; r < static_cast<int>(users.size()); ++r)
      for (int col = 0; col < ttr.colCount(); ++col)
        EXPECT_EQ(ttr.cell(col, r + 1), col < static_cast<int>(users[r].size()) ? users[r][col] : "")
            << "row " << r + 1 << ", column " << col;
    EXPECT_FALSE(modelState().PROJECT_MODIFIED) << "nothing changed, nothing to save";
  }
}

namespace {

/// One stage of a plan line as the kernel writes it: surface, grade, allowance.
struct Stage {
  int sID, IT;
  double Zmin;
};
constexpr Stage kNoStage = {-10000, -10000, -10000.0};

/// A plan line spelled out in the kernel's layout: 42 numbers, each
/// right-aligned in 10 characters, allowances with two decimals.
std::string planLine(int surf, const std::vector<Stage>& stages, int detIT, int detSurf) {
  char buf[64];
  std::string l;
  auto integer = [&](int v) {
    std::snprintf(buf, sizeof buf, "%10d", v);
    l += buf;
  };
  integer(surf);
  for (std::size_t k = 0; k < 13; ++k) {
    const Stage s = k < stages.size() ? stages[k] : kNoStage;
    integer(s.sID);
    integer(s.IT);
    std::snprintf(buf, sizeof buf, "%10.2f", s.Zmin);
    l += buf;
  }
  integer(detIT);
  integer(detSurf);
  return l;
}

}  // namespace

// A plan holds several stages a surface, with grades and allowances equal in
// some stages and unequal in others; each comes back into its own stage's
// two columns, and the table written out again gives the kernel the very
// bytes it wrote.
TEST_F(KernelImports, APlanOfSeveralStagesASurfaceComesBackStageByStage) {
  // Surface 7: blank 14; stage 2 grade 12, 1.20; heat treatment 3 grade 10,
  // 0.20; stages 4 and 5 both grade 10 with 0.50 and 0.35; stage 6 grade 9,
  // 0.35 again. Surface 3: stages 2 and 4 of equal grade and allowance.
  const std::vector<Stage> s7 = {{7, 14, 0.0}, {7, 12, 1.2}, {7, 10, 0.2}, {7, 10, 0.5}, {7, 10, 0.35}, {7, 9, 0.35}};
  const std::vector<Stage> s3 = {{3, 14, 0.0}, {3, 11, 0.8}, kNoStage, {3, 11, 0.8}};
  const std::string text = planLine(7, s7, 9, 7) + "\n" + planLine(3, s3, 11, 30) + "\n";
  const std::string file = modelState().KERNEL_WORK_FILES[kwfPLN];
  writeText(file, text);
  ASSERT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  ASSERT_EQ(pln.rowCount(), 3);
  // column -> cell, by hand: stage k has its grade in 2k and allowance in
  // 2k + 1, the allowance in the table's pattern "#.##" (no leading zero).
  const std::vector<std::pair<int, std::map<int, std::string>>> expected = {
      {1,
       {{1, "7"},
        {2, "14"},
        {3, "0"},
        {4, "12"},
        {5, "1.2"},
        {6, "10"},
        {7, ".2"},
        {8, "10"},
        {9, ".5"},
        {10, "10"},
        {11, ".35"},
        {12, "9"},
        {13, ".35"},
        {14, ""},
        {15, ""},
        {27, ""},
        {28, "9"},
        {29, "7"}}},
      {2,
       {{1, "3"},
        {2, "14"},
        {3, "0"},
        {4, "11"},
        {5, ".8"},
        {6, ""},
        {7, ""},
        {8, "11"},
        {9, ".8"},
        {10, ""},
        {28, "11"},
        {29, "30"}}},
  };
  for (const auto& [row, cells] : expected)
    for (const auto& [col, want] : cells) EXPECT_EQ(pln.cell(col, row), want) << "row " << row << ", column " << col;

  ASSERT_EQ(Load_GPLN_Grid_To_PLN_Array(pln), 0);
  const std::string out = (dir / "again.PLN").string();
  ASSERT_EQ(Write_PLN_Array_To_PLN_File(out), 2);
  EXPECT_EQ(readText(out), text) << "the kernel gets back the plan it wrote";
}

// The technology by stages of such a plan: where the kernel's allowance is
// below zero, each row takes the allowance of its own stage. The rows of a
// surface follow its stages in order, recognised by grade, so two stages of
// one grade give their two allowances in turn, the heat treatment's grade is
// no stage of its own, and another surface's rows between them change
// nothing.
TEST_F(KernelImports, TheRowsOfASurfaceTakeTheAllowancesOfItsStagesInTurn) {
  const std::vector<Stage> s7 = {{7, 14, 0.0}, {7, 12, 1.2}, {7, 10, 0.2}, {7, 10, 0.5}, {7, 10, 0.35}, {7, 9, 0.35}};
  const std::vector<Stage> s3 = {{3, 14, 0.0}, {3, 11, 0.8}, kNoStage, {3, 11, 0.6}};
  writeText(modelState().KERNEL_WORK_FILES[kwfPLN], planLine(7, s7, 9, 7) + "\n" + planLine(3, s3, 11, 3) + "\n");
  ASSERT_EQ(Load_Kernod_PLN_File_To_GPLN(), 0);
  const auto line = ttpLine;
  // operation, base, surface, grade, computed allowance
  writeText(modelState().KERNEL_WORK_FILES[kwfTTP],
            line({"5", "1", "", "1", "7", "1", "40.5", "", "-0.3", "12", "-0.04"}) +
                line({"5", "1", "", "1", "3", "1", "22.1", "", "-0.2", "11", "-0.01"}) +
                line({"10", "1", "", "1", "7", "1", "40.1", "", "-0.1", "10", "-0.06"}) +
                line({"10", "1", "", "1", "3", "1", "22.0", "", "-0.1", "11", "-0.02"}) +
                line({"15", "1", "", "1", "7", "1", "40.0", "", "-0.1", "10", "-0.07"}) +
                line({"20", "1", "", "1", "7", "1", "39.9", "", "-0.06", "9", "0.12"}));
  vz::os::LogCapture log;
  ASSERT_EQ(Load_Kernod_TTP_File_To_GTTR(), 0);
  ASSERT_EQ(ttr.rowCount(), 7);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"005.1", "1.20"}, {"005.2", "0.80"}, {"010.1", "0.50"}, {"010.2", "0.60"}, {"015.1", "0.35"}, {"020.1", "0.12"}};
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(ttr.cell(1, r), expected[r - 1].first);
    EXPECT_EQ(ttr.cell(10, r), expected[r - 1].second);
  }
  EXPECT_TRUE(
      log.contains("Расчетный припуск меньше нуля: 005.1: 1 - 7 (-0.04 -> 1.20), 005.2: 1 - 3 (-0.01 -> 0.80), "
                   "010.1: 1 - 7 (-0.06 -> 0.50), 010.2: 1 - 3 (-0.02 -> 0.60), 015.1: 1 - 7 (-0.07 -> 0.35)."));
}
