// A stage-plan cell that cannot be read («0,50», «xx», «0.0.0» in the
// example's plan, row 1, stage 2's Zmin): only the calculation on the stages,
// the one whose kernel reads the plan, is refused, at that cell, in the main
// window and on the README's batch line alike; every other calculation runs.
// The window's save refuses the project with the cell named and leaves the
// file byte for byte as it was.

#include "tests/e2e/comma_rows/hand_edits.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::testing;

namespace {

struct PlanCell {
  const char* what;
  const char* text;  ///< what row 1's Zmin of stage 2 (column 5) holds instead of 0.50
};
constexpr PlanCell kPlanCells[] = {{"a decimal comma", "0,50"}, {"a text", "xx"}, {"two points", "0.0.0"}};

/// The example's plan row 1 as the example holds it, and its stage-2 Zmin.
constexpr const char* kPlanRow = "0001=:          1          1         14 0.00          1         12       0.50";
constexpr const char* kPlanRowHead = "0001=:          1          1         14 0.00          1         12       ";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n---\n";
  return all;
}

class PlanCells : public vz::shell::testing::ShownExampleWindow {
 protected:
  PlanCells() : ShownExampleWindow("vz_plan_cells_") {}
  /// The README's batch line on a copy of the project in a folder of its
  /// own: its exit status; m_out what it said.
  int batch(const fs::path& project, int command) {
    const fs::path dir = m_dir / ("batch" + std::to_string(++m_runs));
    fs::create_directories(dir);
    const fs::path copy = dir / project.filename();
    fs::copy_file(project, copy);
    const std::string cmd =
        "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " " +
        quoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " --load-prepare-tkr-ttr=" + quoted(copy.string()) +
        " --exec-kernod-silence=" + std::to_string(command) + " >" + quoted((dir / "out.txt").string()) + " 2>&1";
    const int st = std::system(cmd.c_str());
    m_out = slurpFile(dir / "out.txt");
    m_batchProject = copy;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  int m_runs = 0;
  std::string m_out;
  fs::path m_batchProject;
};

constexpr int kPreparationFailed = 20;

TEST_F(PlanCells, AnUnreadablePlanCellStopsOnlyTheCalculationOnTheStages) {
  const std::string example = slurpFile(m_project);
  ASSERT_NE(example.find(kPlanRow), std::string::npos);
  const int line = lineHolding(example, kPlanRow);
  int n = 0;
  for (const PlanCell& k : kPlanCells) {
    SCOPED_TRACE(std::string(k.what) + " «" + k.text + "»");
    std::string text = example;
    text.replace(text.find(kPlanRow), std::string(kPlanRow).size(), std::string(kPlanRowHead) + k.text);
    const fs::path p = m_dir / ("plan" + std::to_string(++n) + ".VORz");
    std::ofstream(p, std::ios::binary) << text;
    const std::string cellNamed = "Таблица «Этапы», строка 1, столбец 5";
    const std::string valueNamed = std::string("«") + k.text + "»";

    // The window: the plan shows the cell as the file holds it.
    ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
    EXPECT_EQ(trimBlanks(modelState().TABLE_GRIDS[GRID_PLN]->cell(5, 1)), k.text);
    Boxes boxes;
    vz::os::ScopedDialogPresenter scoped(boxes);
    // «Сохранить»: refused with the cell named, the file as it was.
    const std::string before = slurpFile(p);
    EXPECT_FALSE(m_window->acFileSaveExecute());
    EXPECT_EQ(slurpFile(p), before) << "the refused save changed the file";
    std::string said = joined(boxes.texts);
    EXPECT_NE(said.find("Проект не сохранен, файл проекта не изменен: " + cellNamed), std::string::npos) << said;
    EXPECT_NE(said.find(valueNamed), std::string::npos) << said;
    EXPECT_EQ(said.find("записан не полностью"), std::string::npos) << said;
    // «Сохранить как» over another file, and under a new name: neither is touched.
    const fs::path other = m_dir / ("other" + std::to_string(n) + ".VORz");
    std::ofstream(other, std::ios::binary) << example;
    m_window->acFileSaveAsExecute(other.string());
    EXPECT_EQ(slurpFile(other), example) << "the refused save changed the file it was to replace";
    const fs::path fresh = m_dir / ("fresh" + std::to_string(n) + ".VORz");
    m_window->acFileSaveAsExecute(fresh.string());
    EXPECT_FALSE(fs::exists(fresh)) << "the refused save left a file";
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, p.string()) << "the window's project changed";
    // «Размерный расчет»: the plan is not its input.
    boxes.texts.clear();
    EXPECT_EQ(m_window->acKernod_Execute(1), 0) << joined(boxes.texts);
    said = joined(boxes.texts);
    EXPECT_EQ(said.find("Этапы"), std::string::npos) << said;
    EXPECT_EQ(said.find("Рабочая копия"), std::string::npos) << said;
    // «Расчет на основе этапов обработки»: refused at the cell.
    boxes.texts.clear();
    EXPECT_NE(m_window->acKernod_Execute(5), 0);
    said = joined(boxes.texts);
    EXPECT_NE(said.find(cellNamed), std::string::npos) << said;
    EXPECT_NE(said.find(valueNamed), std::string::npos) << said;
    EXPECT_EQ(said.find("Рабочая копия"), std::string::npos) << said;
    EXPECT_EQ(boxes.texts.size(), 1u) << said;
    const QModelIndex current = m_window->grids[GRID_PLN]->currentIndex();
    EXPECT_EQ(current.row(), 1);
    EXPECT_EQ(current.column(), 5);

    // The batch: the same file, the same rule.
    EXPECT_EQ(batch(p, 1), 0) << m_out;
    EXPECT_TRUE(fs::exists(m_batchProject.parent_path() / "$VORTENA.REZ"));
    EXPECT_EQ(batch(p, 5), kPreparationFailed) << m_out;
    EXPECT_NE(m_out.find("раздел [TABLPLN], строка " + std::to_string(line) + " (строка 1 таблицы «Этапы», столбец 5"),
              std::string::npos)
        << m_out;
    EXPECT_NE(m_out.find(valueNamed), std::string::npos) << m_out;
    EXPECT_FALSE(fs::exists(m_batchProject.parent_path() / "$VORTENA.REZ")) << "the kernel ran";
  }
  m_window->pcMain->setCurrentIndex(GRID_PLN);
  QCoreApplication::processEvents();
  m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "plan_cell_refused.png").string()));
}

}  // namespace
