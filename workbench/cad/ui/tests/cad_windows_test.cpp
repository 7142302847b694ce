/*
 * Drives the CAD windows by clicking their buttons, then checks both the widgets and the state
 * behind them. One QApplication serves the whole run, and each test works in the CadEnv fixture
 * with files from makeRecorder chosen as CAD programs. Modal questions and file dialogs get their
 * answers in advance, so no test waits for a user.
 */
#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/cad/ui/cad_exec_window.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/cad/ui/cad_select_window.h"
#include "workbench/cad/ui/cad_ui_state.h"
#include "workbench/cad/ui/expcad_import_window.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/runs_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include <memory>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::cad::ui;

namespace {

// Keeps one QApplication alive from before the first test until after the last, since Qt widgets
// cannot be created without it.
class UiApp : public ::testing::Environment {
 public:
  void SetUp() override {
    // A platform set by the caller is kept; otherwise offscreen lets the windows be shown without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they are static and outlive this call.
    static int argc = 1;
    static char name[] = "vz_cad_ui_tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QApplication> m_app;
};
// Registration happens while the globals are initialised, before the tests run, and GoogleTest
// takes ownership of the object.
[[maybe_unused]] const auto* const kApp = ::testing::AddGlobalTestEnvironment(new UiApp);

// Events are processed between show and grab so that the window is laid out first. The picture
// goes to the temp directory under a fixed name, replacing an earlier one.
void grab(QWidget& w, const std::string& name) {
  w.show();
  QApplication::processEvents();
  EXPECT_TRUE(w.grab().save(QString::fromStdString((fs::temp_directory_path() / name).string())));
  w.hide();
}

}  // namespace

using CadWindows = CadEnv;

TEST_F(CadWindows, TheExchangeWindowShowsTheEntriesModesAndFileOfTheState) {
  ASSERT_EQ(Set_CAD_System_From_File(makeRecorder("acad").string()), AutoCAD);
  vz::runs::runsState().LAST_Kernod_Calc_Number = 2;
  writeText(vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwfDIM],
            dimLine(-1000) + dimLine(0) + dimLine(5) + dimLine(-5));
  writeText(vz::model::modelState().KERNEL_WORK_FILES[vz::model::kwfCTR], "x");
  // Entry 2, chosen at the start below, belongs to this drawing. Its 1234 bytes pass a thousand,
  // so the size text must carry the group space: 1 234.
  writeText(projectDir / "shaft_0005.dwg", std::string(1234, 'x'));
  ASSERT_EQ(Start_CAD_Exchange(1, 2), 0);
  Tfrm_CADexec w;
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(w.RGOperations->count(), 5);
  EXPECT_EQ(w.RGOperations->item(4)->text().toStdString(), "Все опер.");
  EXPECT_EQ(w.RGOperations->itemIndex(), 2);
  EXPECT_EQ(w.BExportToCAD->text().toStdString(), "Загрузка в AutoCAD");
  EXPECT_EQ(w.lbDWGname->text().toStdString(), " shaft_0005.dwg");
  EXPECT_NE(w.lbDWGfileInfo->text().toStdString().find("(1 234 байт)"), std::string::npos);
  EXPECT_EQ(w.RGExportMode->itemIndex(), 4);

  // Choosing the blank, which has no CAD file: only the modes that make one.
  w.RGOperations->item(1)->click();
  EXPECT_EQ(cadState().CADexec.OperIndex, 1);
  EXPECT_FALSE(w.RGExportMode->item(2)->isEnabled());
  EXPECT_TRUE(w.RGExportMode->item(0)->isEnabled());
  EXPECT_FALSE(w.lbDWGname->isEnabled());
  grab(w, "cad_exchange_window.png");
}

TEST_F(CadWindows, TheSelectionWindowFollowsTheChosenProgramAndItsReset) {
  Tfrm_CADselect w;
  EXPECT_EQ(w.CADsysemBrandName->text().toStdString(), "???");
  EXPECT_FALSE(w.BTestExecCADsystem->isEnabled());
  const fs::path zw = makeRecorder("zwcad");
  w.DlgSelectCAD = [&] { return QString::fromStdString(zw.string()); };
  w.BtnSelectCAD->click();
  EXPECT_EQ(cadState().CURRENT_CAD, ZWCAD);
  EXPECT_EQ(w.CADfileName->text().toStdString(), zw.string());
  EXPECT_EQ(w.CADsysemBrandName->text().toStdString(), "ZWCAD");
  EXPECT_TRUE(w.BBtnResetselectCAD->isEnabled());
  grab(w, "cad_select_window.png");

  // The answer is queued before the click because the reset asks its question during it.
  dialogs.answers = {vz::os::mrYes};
  w.BBtnResetselectCAD->click();
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_TRUE(dialogs.saw("Связь с CAD-системой сброшена."));
  EXPECT_FALSE(w.BTestExecCADsystem->isEnabled());
  EXPECT_EQ(w.result(), 3);
}

TEST_F(CadWindows, TheImportWindowTicksAllOrSomeOperations) {
  const std::string exchange = vz::model::modelState().CURRENT_VORz_Files.WorkDir + "VORTENA.expCAD";
  // Operations 5, 10 and 15 are listed in text order as 10, 15, 5 after the entry for the whole,
  // so item 3 is operation 5, and unticking it leaves 10 and 15.
  writeText(exchange, dimLine(5) + dimLine(10) + dimLine(15));
  ASSERT_EQ(Fill_expCAD_Opers_CheckGroup(cadState().frm_load_expCAD_file, nullptr, exchange), 3);
  expCAD_FormShow(cadState().frm_load_expCAD_file);
  Tfrm_load_expCAD_file w;
  w.showState();
  EXPECT_EQ(w.cgLoad_expCAD_opers->item(1)->text().toStdString(), "10");
  EXPECT_TRUE(w.cgLoad_expCAD_opers->item(0)->font().bold());
  w.cgLoad_expCAD_opers->item(3)->click();
  EXPECT_FALSE(w.cgLoad_expCAD_opers->item(0)->isChecked()) << "an unticked operation unticks the whole";
  EXPECT_EQ(Get_Ticked_expCAD_Opers(cadState().frm_load_expCAD_file), (std::vector<std::string>{"10", "15"}));
  w.cgLoad_expCAD_opers->item(0)->click();
  EXPECT_TRUE(w.cgLoad_expCAD_opers->item(3)->isChecked());
  grab(w, "cad_import_window.png");
}

TEST_F(CadWindows, StartUpCreatesTheWindowsAndRestoresTheProgram) {
  const fs::path gcad = makeRecorder("gcad");
  // The stored program path has to be there before Create_CAD_Forms, which restores the link from
  // it.
  vz::model::SetVORTENARegistryValueUTF8("CAD-system", gcad.string());
  Create_CAD_Forms();
  ASSERT_NE(cadUiState().frm_CADselect, nullptr);
  ASSERT_NE(cadUiState().frm_CADexec, nullptr);
  EXPECT_EQ(cadState().CURRENT_CAD, GstarCAD);
  EXPECT_EQ(cadUiState().frm_CADselect->CADsysemBrandName->text().toStdString(), "GstarCAD");
  EXPECT_TRUE(vz::runs::calculationServices().replaceTTRFromDIM) << "the computed technology loads through the reader";
  EXPECT_TRUE(vz::runs::calculationServices().importTTRResults) << "the computed values go into the table's rows";
  // mcfg_CADClick blocks in exec, so the click is queued first and fires inside that event loop.
  // It closes the dialog with 1; without it the test would hang.
  QTimer::singleShot(0, [] { cadUiState().frm_CADselect->BBtnOKselectCAD->click(); });
  mcfg_CADClick();
  EXPECT_EQ(cadUiState().frm_CADexec->BExportToCAD->text().toStdString(), "Загрузка в GstarCAD");
  Free_CAD_Forms();
  // Free_CAD_Forms does not clear these two hooks, so they are taken off here and do not reach
  // later tests.
  vz::runs::calculationServices().replaceTTRFromDIM = nullptr;
  vz::runs::calculationServices().importTTRResults = nullptr;
}

TEST_F(CadWindows, TheMainMenuRoadHidesTheModelAndBackupControls) {
  ASSERT_EQ(Set_CAD_System_From_File(makeRecorder("bricscad").string()), BricsCAD);
  writeText(projectDir / "shaft.dwg", "d");
  writeText(projectDir / "shaft_0010.dwg", "o");
  Tfrm_CADexec w;
  ASSERT_TRUE(Prepare_CAD_Exchange_From_Main_Menu());
  w.showState();
  // isVisible is false for a child of a hidden window, so without this the three visibility checks
  // below would pass whatever showState did.
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(w.windowTitle().toStdString(), "Вызов CAD-системы BricsCAD с Новарил ТМ");
  EXPECT_FALSE(w.BClearModel->isVisible());
  EXPECT_FALSE(w.SE_maxDWGbak->isVisible());
  EXPECT_FALSE(w.Lb_maxDWGbak->isVisible());
  EXPECT_EQ(w.RGOperations->count(), 2);
  w.RGOperations->item(1)->click();
  for (int i = 0; i < CADexec_ModeCount; ++i) EXPECT_EQ(w.RGExportMode->item(i)->isEnabled(), i == 4) << i;
  grab(w, "cad_exchange_main_menu.png");
}
