// What the main window shows around a calculation that fails: a project on
// a path too long for the kernel gets one box with the refusal's sentence,
// and the page «Результаты» keeps the previous report through the run and
// while its error box is open. The real window with the built kernel.

#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

/// Keeps every box's text and, at each box, the text the results page shows.
struct PageAtBoxes : vz::testing::Boxes {
  const vz::runs::ui::ReportView* page = nullptr;
  std::vector<std::string> pages;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    if (page) pages.push_back(page->toPlainText().toStdString());
    return Boxes::showDialog(c, text, k, b, s);
  }
};

class RunPage : public ::testing::Test {
 protected:
  RunPage() : m_program("vz_run_page_") {}
  void TearDown() override { m_window.reset(); }
  void open(const fs::path& project) {
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(project.string()), 0);
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
  }
  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

TEST_F(RunPage, AProjectOnAPathTooLongForTheKernelGetsOneBoxWithItsSentence) {
  // Two folders of 60 Cyrillic letters each (120 bytes each): the work
  // folder's path is longer than the kernel's 259 bytes.
  std::string name;
  for (int i = 0; i < 60; ++i) name += "ш";
  const fs::path dir = m_program.dir() / name / name;
  fs::create_directories(dir);
  const fs::path project = dir / "shaft.VORz";
  fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", project);
  const std::size_t workBytes = dir.string().size() + std::string("/VORz.tmp").size();
  ASSERT_GT(workBytes, 259u);
  ASSERT_NO_FATAL_FAILURE(open(project));
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    EXPECT_NE(m_window->acKernod_Execute(1), 0);
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  const std::string& box = boxes.texts[0];
  EXPECT_NE(box.find("Перенесите проект в папку с более коротким путем"), std::string::npos) << box;
  EXPECT_NE(box.find("длиннее 259 байт"), std::string::npos) << box;
  EXPECT_NE(box.find("имеет длину " + std::to_string(workBytes)), std::string::npos) << box;
  for (const char* standIn : {"{ERR}", "err_EXEC_KERNOD", "Код ошибки"})
    EXPECT_EQ(box.find(standIn), std::string::npos) << box;
}

TEST_F(RunPage, ThePreviousReportStaysShownWhileTheFailedRunsBoxIsOpen) {
  ASSERT_NO_FATAL_FAILURE(open(m_program.copyExampleProject()));
  {
    vz::testing::Boxes answers;
    vz::os::ScopedDialogPresenter scoped(answers);
    ASSERT_EQ(m_window->acKernod_Execute(1), 0);
  }
  const std::string good = m_window->rmRezults->toPlainText().toStdString();
  ASSERT_NE(good.find("120.000"), std::string::npos) << "the example's report: " << good.substr(0, 500);
  GridModel* ttr = modelState().TABLE_GRIDS[GRID_TTR];
  GridModel* tkr = modelState().TABLE_GRIDS[GRID_TKR];
  ASSERT_NE(ttr, nullptr);
  ASSERT_NE(tkr, nullptr);
  // Operation 010.3's grade (row 9, column 9) the kernel refuses; then a
  // drawing nominal (row 2, column 3) the preparation refuses, after the
  // refused run's report.
  struct Break {
    GridModel* grid;
    int col, row;
    const char* text;
  };
  for (const Break& b : {Break{ttr, 9, 9, "x"}, Break{tkr, 3, 2, "abc"}}) {
    SCOPED_TRACE(b.text);
    // What the page shows as the run starts: the report of the run before.
    const std::string before = m_window->rmRezults->toPlainText().toStdString();
    ASSERT_FALSE(before.empty());
    const std::string kept = b.grid->cell(b.col, b.row);
    b.grid->setCell(b.col, b.row, b.text);
    PageAtBoxes boxes;
    boxes.page = m_window->rmRezults;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(m_window->acKernod_Execute(1), 0);
    }
    ASSERT_FALSE(boxes.pages.empty());
    for (const std::string& shown : boxes.pages) EXPECT_EQ(shown, before) << "the page while a box is open";
    m_window->grab().save(QString::fromStdString(
        (vz::shell::testing::artefactsDir() / (std::string("run_page_") + b.text + ".png")).string()));
    b.grid->setCell(b.col, b.row, kept);
  }
}

}  // namespace
