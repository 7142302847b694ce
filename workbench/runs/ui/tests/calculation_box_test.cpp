// The box of a calculation the kernel stopped, as the window presenter shows
// it: the run's result, the kernel's own message and the code line; Return
// closes it.

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/os_state.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/ui/tests/window_test_support.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vz::runs {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the `\x1A` and line ends as given. The temporary stream closes at the end of
// the statement, so the file is complete before anything reads or runs it.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Runs a calculation in a scratch folder with the project copy and model preparation replaced by
// stubs, so the kernel script is what stops it. The real dialog presenter is installed, because
// the test works on the box itself.
class StoppedCalculationBox : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::app();
    // The process id keeps test programs running at the same time out of each other's folder.
    m_dir = fs::temp_directory_path() / ("vz_calc_box_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "bin");
    model::Reset_VORz_Files_State();
    model::clearAllCellChecks();
    model::Init_VORz_Program_Folders((m_dir / "bin").string());
    model::Set_VORz_ProjectFileNames((m_dir / "P.VORz").string());
    model::Init_Options_At_Program_Start();
    model::Reset_Options_To_Defaults(model::modelState().vnvxOPTIONS);
    // Saved before the two stubs go in; `TearDown` puts the whole set back, since the services are
    // shared by the process.
    m_saved = calculationServices();
    calculationServices().writeProjectCopy = [](const std::string&) { return 0; };
    calculationServices().prepareModel = [](const std::string&, bool) { return 0; };
    dialogs::Create_Dialogs_Container();
    dialogs::installQtDialogPresenter();
    // The box has to appear on the screen for the poll to find it, so silencing is switched off.
    os::osState().DIALOGS_Silenced = false;
  }
  void TearDown() override {
    dialogs::uninstallQtDialogPresenter();
    dialogs::Free_Dialogs_Container();
    dialogs::resetDialogsState();
    calculationServices() = m_saved;
    model::Reset_VORz_Files_State();
    model::clearAllCellChecks();
    fs::remove_all(m_dir);
  }
  fs::path m_dir;
  CalculationServices m_saved;
};

TEST_F(StoppedCalculationBox, ShowsTheKernelsMessageAndReturnClosesIt) {
  // A kernel that stops as the real one does on contours without a
  // sequence: its error file, its report and the status of its stop.
  const auto u866 = [](const char* s) { return os::utf8ToCp866(s); };
  writeFile(m_dir / "err.txt",
            " GR90" + u866(" Эскиз не может быть построен: контуры не заданы (CONTOUR_MAKE=1, команда 2).") +
                "\n\x1A\nGR90\n  0\n  0\n  0\n");
  writeFile(m_dir / "rez.txt", u866(" Протокол расчета\n Ошибка. Расчет прекращен.\n"));
  const fs::path kernel = m_dir / "bin" / "kernodLIN.exe";
  // The script stands in for the kernel: it copies the error file into the folder given as its
  // first argument and the report to the path given as its second, then exits with 243.
  writeFile(kernel, "#!/bin/sh\ncp \"" + (m_dir / "err.txt").string() + "\" \"$1/VORTENA.ERR\"\ncp \"" +
                        (m_dir / "rez.txt").string() + "\" \"$2\"\nexit 243\n");
  // A file written through a stream is not executable, and the script could not be started without
  // this.
  fs::permissions(kernel, fs::perms::owner_all);

  std::vector<std::string> shown;
  // `Kernod_Execute` does not return while the box is open, so a timer firing inside the box's
  // event loop does the reading and the key press.
  auto* poll = new QTimer();
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [&shown] {
    dialogs::TLazMessageDialog* box = dialogs::dialogsState().CURRENT_LazMessageDialog;
    if (!box || !box->isVisible()) return;
    if (shown.empty()) {
      box->adjustSize();
      EXPECT_TRUE(box->grab().save(testing::artefact("calculation_stopped_box.png")));
    }
    // One entry per tick that finds a visible box, so a second box would raise the count checked
    // below.
    shown.push_back(box->MsgLabel->text().toStdString());
    QTest::keyClick(box, Qt::Key_Return);
    // A box that Return did not close is ended without a result: the test
    // then fails instead of waiting.
    if (box->isVisible()) box->done(os::mrNone);
  });
  poll->start();
  TRezultMemo memo;
  EXPECT_EQ(Kernod_Execute(0, memo), KERNOD_EXECUTE_FAILED);
  // Stopped and deleted by hand: the timer has no parent, and its lambda refers to the local
  // `shown`.
  poll->stop();
  delete poll;

  ASSERT_EQ(shown.size(), 1u) << "the stop is shown in one box";
  const std::string& text = shown.front();
  for (const char* part :
       {"err_EXEC_KERNOD code: 243",
        "GR90 Эскиз не может быть построен: контуры не заданы (CONTOUR_MAKE=1, команда 2).", "Код ошибки: 65535"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
  // The order in the box is fixed: exit status, then the kernel's message, then the code line,
  // whose number is 65535 and not 243.
  EXPECT_LT(text.find("code: 243"), text.find("GR90"));
  EXPECT_LT(text.find("GR90"), text.find("Код ошибки"));
  // Tells Return from the fallback in the poll, which would leave `mrNone`.
  EXPECT_EQ(os::osState().LAST_DialogResult, os::mrClose) << "Return closes the box";
}

}  // namespace
}  // namespace vz::runs
