// Operation texts in the forms the technology table takes, through the roads
// that rewrite or match them: the project's rows read into the table (the
// operation and its step joined, "005" and "1" -> "005.1") and saved back,
// and the preparation's technology file, whose operation field the kernel
// reads as number and step ("10.10" is step 10 of operation 10, not step 1).
// The example shaft's rows are given other forms; every expected text is
// spelled out by hand.

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/vorz_ini_file.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/model_preparation.h"
#include "workbench/runs/runs_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

using namespace vz::model;
using namespace vz::runs;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A row of the example: its key, its operation field and step as the
// example writes them, and the forms they are given here.
struct OperationForm {
  const char* key;
  const char* from;  ///< "<operation>, <step>," as in the example
  const char* to;
  const char* cell;   ///< the table's operation cell after reading
  const char* field;  ///< the operation field of the technology file (10 characters, trimmed)
};

// clang-format off
const OperationForm kForms[] = {
    {"00005000400050001", "=005, 1,", "=5, 1,",    "5.1",    "5.1"  },  // no zero padding
    {"00005000500010005", "=005, 2,", "=005, 2,",  "005.2",  "5.2"  },  // as the example writes it
    {"00010000600060002", "=010, 1,", "=010, 1,",  "010.1",  "10.1" },
    {"00010000700060004", "=010, 2,", "=010, 10,", "010.10", "10.10"},  // step 10, not step 1
    {"00010000800010003", "=010, 3,", "=, ,",      "",       ""     },  // continues operation 010
    {"00015000900060002", "=015, 1,", "=0015, 1,", "0015.1", "15.1" },
    {"00015001000060004", "=015, 2,", "=015, ,",   "015",    "15"   },  // an operation without a step
};
// clang-format on

struct OperationTexts : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_operation_texts_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Clear_Kernod_Model();
    clearAllCellChecks();
    Clear_PLN_Array();
    resetRunsState();
  }
  void TearDown() override {
    Clear_Kernod_Model();
    clearAllCellChecks();
    Clear_PLN_Array();
    fs::remove_all(dir);
  }
  std::string project() {
    std::string text = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
    for (const OperationForm& f : kForms) {
      const std::string from = std::string(f.key) + f.from, to = std::string(f.key) + f.to;
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    const fs::path p = dir / "shaft.VORz";
    std::ofstream(p, std::ios::binary) << text;
    Set_VORz_ProjectFileNames(p.string());
    return p.string();
  }
};

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(OperationTexts, EachFormReadIntoTheTableAndSavedBackAsItWasTyped) {
  const std::string file = project();
  auto ini = Open_VORz_IniFile_For_Read(file);
  ASSERT_TRUE(ini);
  GridModel grid;
  setupTableGrid(grid, GRID_TTR);
  ASSERT_TRUE(Load_DimsPARAM_T_To_Grid(grid, *ini));
  Close_VORz_IniFile(ini);
  // The example's first four rows are the blank's (operation "0").
  for (std::size_t i = 0; i < std::size(kForms); ++i)
    EXPECT_EQ(grid.cell(1, static_cast<int>(i) + 5), kForms[i].cell) << kForms[i].key;

  const fs::path saved = dir / "saved.VORz";
  auto out = Open_VORz_IniFile_For_Write(saved.string());
  ASSERT_TRUE(out);
  ASSERT_TRUE(Save_Grid_To_DimsPARAM_T(grid, *out));
  Close_VORz_IniFile(out);
  const std::string text = readBytes(saved);
  // Each row's operation field and step come back as the form gave them.
  for (std::size_t i = 0; i < std::size(kForms); ++i) {
    const std::string cell = kForms[i].cell;
    const auto dot = cell.find('.');
    const std::string fields =
        "=" + cell.substr(0, dot) + ", " + (dot == std::string::npos ? "" : cell.substr(dot + 1)) + ", ";
    EXPECT_NE(text.find(fields), std::string::npos) << kForms[i].key << ": " << fields;
  }
  // Read again, every row is where it was, with its text.
  auto again = Open_VORz_IniFile_For_Read(saved.string());
  ASSERT_TRUE(again);
  GridModel back;
  setupTableGrid(back, GRID_TTR);
  ASSERT_TRUE(Load_DimsPARAM_T_To_Grid(back, *again));
  Close_VORz_IniFile(again);
  ASSERT_EQ(back.rowCount(), grid.rowCount());
  for (int r = 1; r < grid.rowCount(); ++r) {
    EXPECT_EQ(back.cell(1, r), grid.cell(1, r)) << "row " << r;
    EXPECT_EQ(back.cell(6, r), grid.cell(6, r)) << "row " << r;
  }
}
#pragma GCC diagnostic pop

TEST_F(OperationTexts, EachFormReachesTheTechnologyFileAsTheKernelReadsIt) {
  ASSERT_EQ(LOAD_AND_PPREPARE_KERNOD_MODEL(project(), false), 0);
  std::istringstream in(readBytes(modelState().KERNEL_WORK_FILES[kwfTTR]));
  std::vector<std::string> fields;
  for (std::string line; std::getline(in, line);) fields.push_back(trimBlanks(line.substr(0, 10)));
  ASSERT_EQ(fields.size(), 14u);
  // The blank's four rows: operation 0 goes as a blank field.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fields[static_cast<std::size_t>(i)], "") << i;
  for (std::size_t i = 0; i < std::size(kForms); ++i) EXPECT_EQ(fields[i + 4], kForms[i].field) << kForms[i].key;
  // The rows the forms left as the example has them.
  EXPECT_EQ(fields[11], "15.3");
  EXPECT_EQ(fields[12], "15.4");
  EXPECT_EQ(fields[13], "20.1");
}
