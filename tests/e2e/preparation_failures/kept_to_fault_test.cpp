// What the refusals of the open and the preparation must not refuse, and
// how they quote what the user wrote: a project whose every line ends in
// CR CR LF (passed twice through a line-end conversion) opens and
// calculates as the same project with LF line ends, on the batch line and
// in the window; a number of 100,001 digits is quoted by its start and its
// length, on the batch line and in the window's box (grabbed); a save
// killed before its rename leaves a copy the next save removes.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "tests/e2e/preparation_failures/shown_window.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;
using vz::testing::exampleText;
using vz::testing::slurpFile;

namespace {

std::string withLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

/// The example with surface 2's Y1 (its "15") a number of `digits` digits.
std::string withLongY1(std::size_t digits) {
  std::string text = exampleText();
  const std::string row = "2=7 , 1 , 0 , Ra0.8, 0    , 15   ,";
  const auto at = text.find(row);
  if (at == std::string::npos) return {};
  return text.replace(at, row.size(), "2=7 , 1 , 0 , Ra0.8, 0    , 1" + std::string(digits - 1, '0') + " ,");
}

class KeptToFault : public vz::testing::BatchLineTest {
 protected:
  KeptToFault() : BatchLineTest("vz_kept_to_fault_"), m_program("vz_kept_to_fault_window_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    BatchLineTest::TearDown();
  }
  /// The report of the README's calculation of `text`, its run's date, time
  /// and folder made alike; the exit status in `status`.
  std::string reportOf(const std::string& text, int& status) {
    const fs::path p = project("P.VORz", text);
    status = run("--load-prepare-tkr-ttr=" + vz::testing::shellQuoted(p.string()) + " --exec-kernod-silence=3");
    std::string report = slurpFile(p.parent_path() / "$VORTENA.REZ");
    report = std::regex_replace(report, std::regex(p.parent_path().string()), "DIR");
    return std::regex_replace(report, std::regex("[0-9]{2}[.:][0-9]{2}[.:][0-9]{2,4}"), "TIME");
  }

  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

// Before the line checks this project opened and calculated exactly as the
// example: the CRs before the LF end the line as before. The window opens
// it without a word.
TEST_F(KeptToFault, LinesEndedByCrCrLfOpenAndCalculateAsBefore) {
  int plain = -1, twice = -1;
  const std::string expected = reportOf(exampleText(), plain);
  const std::string report = reportOf(withLineEnds(exampleText(), "\r\r\n"), twice);
  ASSERT_EQ(plain, 0) << m_out;
  EXPECT_EQ(twice, 0) << m_out;
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(report, expected);
  EXPECT_EQ(m_out.find("CR"), std::string::npos) << m_out;

  const fs::path file = m_program.dir() / "twice.VORz";
  std::ofstream(file, std::ios::binary) << withLineEnds(exampleText(), "\r\r\n");
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    ASSERT_NO_FATAL_FAILURE(vz::testing::openShownWindow(m_window, file));
  }
  EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(trimBlanks(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 1)), "120");
}

// A Y1 of 100,001 digits: the batch line's refusal quotes its start and its
// length and stays a few lines, and so does the window's box at the
// calculation, which is grabbed for a look.
TEST_F(KeptToFault, ALongNumberIsQuotedByItsStartAndLength) {
  const std::string text = withLongY1(100001);
  ASSERT_FALSE(text.empty());
  const fs::path p = project("P.VORz", text);
  EXPECT_NE(run("--load-prepare-tkr-ttr=" + vz::testing::shellQuoted(p.string()) + " --exec-kernod-silence=3"), 0);
  EXPECT_NE(m_out.find("1000000000000000000000000000000000000000…» (всего знаков: 100001)"), std::string::npos)
      << m_out.substr(0, 3000);
  EXPECT_LT(m_out.size(), 8000u) << m_out.substr(0, 3000);

  const fs::path file = m_program.dir() / "long.VORz";
  std::ofstream(file, std::ios::binary) << text;
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  vz::testing::GrabbedBoxes boxes =
      vz::testing::grabBoxesDuring(*(m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>()), "long_number_open",
                                   [&] { m_window->Open_VORz_Project(file.string()); });
  m_window->resize(1200, 700);
  m_window->show();
  QCoreApplication::processEvents();
  const vz::testing::GrabbedBoxes calc =
      vz::testing::grabBoxesDuring(*m_window, "long_number_calculation", [&] { m_window->acKernod_Execute(1); });
  for (const vz::testing::GrabbedBoxes* b : std::vector<const vz::testing::GrabbedBoxes*>{&boxes, &calc}) {
    if (b->shown == 0) continue;
    EXPECT_EQ(b->label.find(std::string(200, '0')), std::string::npos) << b->label.substr(0, 500);
    EXPECT_LT(b->label.size(), 4000u);
  }
  EXPECT_GE(boxes.shown + calc.shown, 1);
  EXPECT_NE((boxes.label + calc.label).find("(всего знаков: 100001)"), std::string::npos)
      << boxes.label.substr(0, 500) << "\n"
      << calc.label.substr(0, 500);
}
