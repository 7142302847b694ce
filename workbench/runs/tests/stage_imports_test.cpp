// The imports after the calculations by stages run on the real loaders: the
// kernel's plan into the stage-plan table (mode 3) and its technology by
// stages into the technology table (mode 4).

#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/pln_file.h"
#include "workbench/model/project_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/calculation_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

/// The kernel's two work files in a folder of the test's own, and the
/// stage-plan and technology grids the imports fill; all put back after.
class StageImports : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an interrupted run with the same process number may have left behind.
    fs::remove_all(dir);
    fs::create_directories(dir);
    modelState().KERNEL_WORK_FILES[kwfPLN] = plnFile;
    modelState().KERNEL_WORK_FILES[kwfTTP] = ttpFile;
    setupTableGrid(pln, GRID_PLN);
    setupTableGrid(ttr, GRID_TTR);
    // The shared table holds bare pointers to members of this fixture, so TearDown has to set them
    // to null before the fixture is destroyed.
    modelState().TABLE_GRIDS[GRID_PLN] = &pln;
    modelState().TABLE_GRIDS[GRID_TTR] = &ttr;
  }
  void TearDown() override {
    modelState().TABLE_GRIDS[GRID_PLN] = modelState().TABLE_GRIDS[GRID_TTR] = nullptr;
    modelState().CURRENT_Grid = nullptr;
    modelState().KERNEL_WORK_FILES[kwfPLN] = savedPln;
    modelState().KERNEL_WORK_FILES[kwfTTP] = savedTtp;
    clearAllCellChecks();
    ClearProjectModified();
    fs::remove_all(dir);
  }
  // The process number keeps test processes that run side by side out of each other's folder. The
  // file names below are built from this member, so it has to be declared before them.
  const fs::path dir = fs::temp_directory_path() / ("vz_runs_stage_imports_" + std::to_string(::getpid()));
  const std::string plnFile = (dir / "VORTENA.PLN").string(), ttpFile = (dir / "VORTENA.TTP").string();
  // Read while the fixture is constructed, which is before SetUp puts the test's own paths in
  // their place.
  const std::string savedPln = modelState().KERNEL_WORK_FILES[kwfPLN],
                    savedTtp = modelState().KERNEL_WORK_FILES[kwfTTP];
  GridModel pln, ttr;
};

}  // namespace

TEST_F(StageImports, PlanAndTechnologyByStagesAfterTheRun) {
  const fs::path data = fs::path(VZ_SOURCE_DIR) / "workbench" / "model" / "tests" / "data";

  // No plan file has been copied in yet, so the import must report its absence.
  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(3), PLN_LOAD_NO_FILE);
  fs::copy_file(data / "kernel_plan.PLN", modelState().KERNEL_WORK_FILES[kwfPLN]);
  fs::copy_file(data / "kernel_stages.TTP", modelState().KERNEL_WORK_FILES[kwfTTP]);
  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(3), 0);
  EXPECT_EQ(pln.rowCount(), 3);
  // The plan import may have set the modified flag; clearing it here makes the last check speak
  // for the technology import alone.
  ClearProjectModified();
  EXPECT_EQ(vz::runs::After_Kernod_Execute_PostQuestion(4), 0);
  EXPECT_EQ(ttr.cell(12, 1), "Т0301");
  EXPECT_TRUE(modelState().PROJECT_MODIFIED) << "the loaded technology is a change to save";
}

namespace {

/// Keeps the text of every own dialog shown.
struct ShownTexts : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  // Answers at once, so no dialog waits for a user. The text arrives as a view and is copied,
  // because the view need not outlive the call.
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    texts.emplace_back(text);
    return vz::os::mrOK;
  }
};

}  // namespace

TEST_F(StageImports, AFailedLoadAfterTheRunTellsWhatFailedWithoutTheCodeLine) {
  {
    // Each temporary stream closes at the end of its statement, so both files are complete before
    // the cases copy them.
    std::ofstream(dir / "short.PLN") << "1 2 3\n";
    std::ofstream(dir / "bad.TTP") << "005\t1\n";
  }
  struct Case {
    const char* what;
    int mode;
    const char* fileBefore;  ///< copied in as the kernel's file; none when empty
    std::string shown;
  };
  // A plan that is too short gives the same message as a missing one. For the technology, a
  // missing file gives the general message, and a bad line adds its number, the reason and the
  // note that the table was left unchanged.
  const Case cases[] = {
      {"no plan file", 3, "", "Файл этапов обработки не сформирован:\n" + plnFile},
      {"a plan shorter than one line", 3, "short.PLN", "Файл этапов обработки не сформирован:\n" + plnFile},
      {"no technology file", 4, "",
       "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + ttpFile},
      {"a technology line with a tab", 4, "bad.TTP",
       "Файл описания технологии на основе этапов обработки имеет неверную структуру:\n" + ttpFile +
           "\nстрока 1: управляющий символ в строке.\nТаблица «Технология» оставлена без изменений."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // copy_file throws when its target exists, so the file of the case before has to go first;
    // removing a file that is not there is no error.
    fs::remove(plnFile);
    fs::remove(ttpFile);
    if (*c.fileBefore) fs::copy_file(dir / c.fileBefore, c.mode == 3 ? plnFile : ttpFile);
    ShownTexts shown;
    // Declared after the recorder it refers to, so it is destroyed first, at the end of each case.
    vz::os::ScopedDialogPresenter scoped(shown);
    const int code = vz::runs::After_Kernod_Execute_PostQuestion(c.mode);
    // The text is looked up by mode and code, so a zero code would leave no failure to describe.
    ASSERT_NE(code, 0);
    vz::runs::Show_After_Kernod_Import_Error(c.mode, code);
    // One dialog in all: the import itself only returns its code, and showing the text is left to
    // the call above.
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], c.shown);
  }
}
