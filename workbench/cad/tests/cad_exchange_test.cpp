/*
 * Runs the start of the CAD exchange and the export to the CAD program, with a recorder standing
 * in for the program itself. The tests write the model files and CAD files that decide what is
 * possible, then start the exchange or fill the operation list. The outcome is read from the
 * window state in cadState().CADexec, from the files in the project folder and from the recorded
 * dialogs. Entries and modes are chosen by assigning an index, so the selection handler has to be
 * called afterwards for the enabled modes to follow.
 */
#include "workbench/cad/cad_exchange.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/runs_state.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using vz::model::modelState;

namespace {

// Gives the enabled modes in ascending order, so one comparison proves both that the expected
// modes are on and that the others are off.
std::vector<int> enabledModes() {
  std::vector<int> m;
  for (int i = 0; i < CADexec_ModeCount; ++i)
    if (cadState().CADexec.ModeEnabled[i]) m.push_back(i);
  return m;
}

}  // namespace

struct CadExchange : CadEnv {
  void SetUp() override {
    CadEnv::SetUp();
    // New CAD files are made from this template, so a file that reads "template" was created by
    // the export, while any other text shows a file left as it was.
    writeText(program / "nvx" / "AutoCAD.DWT", "template");
  }
  // The recorder is called acad because the row is found by the program's name; that also sets the
  // .dwg extension the expected names carry. A failed ASSERT leaves only this helper, not the
  // calling test.
  void selectRecorder() { ASSERT_EQ(Set_CAD_System_From_File(makeRecorder("acad").string()), AutoCAD); }
  std::string p(const std::string& name) const { return (projectDir / name).string(); }
};

TEST_F(CadExchange, WithoutAProgramOrA3DModelNothingIsShown) {
  EXPECT_EQ(Start_CAD_Exchange(2, 0), -1);
  EXPECT_TRUE(dialogs.saw("CAD-система не задана. Используйте меню:\nКонфигурация->Конфигурация CAD-системы."));
  EXPECT_FALSE(dialogs.saw("openSCAD"));
}

TEST_F(CadExchange, WithOnlyA3DModelTheWindowOpensInThe3DLayout) {
  // The replaced check claims that a 3-D model is possible, so the test needs no openSCAD on the
  // machine.
  openSCADSeams().Check_OpenSCAD_Model_Possible = [] { return true; };
  vz::runs::runsState().LAST_Kernod_Calc_Number = 2;
  vz::model::modelState().MainAxe_ID = 1;
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM], dimLine(-1000) + dimLine(5));
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfCTR], "x");
  EXPECT_EQ(Start_CAD_Exchange(1, 0), 0);
  EXPECT_TRUE(dialogs.saw("Будет доступно только 3D-моделирование в openSCAD"));
  EXPECT_EQ(cadState().CADexec.OperItems, (std::vector<std::string>{"Чертеж", "Оп. 5", "Все опер."}));
  EXPECT_FALSE(cadState().CADexec.OperItemEnabled.back());
  EXPECT_EQ(cadState().CADexec.ModeIndex, CADexec_3DMode);
  EXPECT_FALSE(cadState().CADexec.RGExportMode.Enabled);
  EXPECT_FALSE(cadState().CADexec.BExportToCAD.Enabled);
  EXPECT_TRUE(cadState().CADexec.bb3DopenSCADload.Enabled);
  EXPECT_FALSE(cadState().CADexec.sbDWTselect.Visible);
  // The replaced check and the axis are global and would reach later tests. The checks above are
  // all EXPECT, so this reset runs even when one of them fails.
  openSCADSeams() = {};
  vz::model::modelState().MainAxe_ID = -11111;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(CadExchange, TheBoardRoadWithoutModelFilesOpensTheRootFileButNotTheWindow) {
  selectRecorder();
  // The result is -1 as no window opens, yet the root file is made and handed to the program.
  EXPECT_EQ(Start_CAD_Exchange(1, 0), -1);
  EXPECT_TRUE(
      dialogs.saw("Для создания корневого файла проекта (Чертежа) выберите \"Да\". Имя файла:\n" + p("shaft.dwg")));
  EXPECT_EQ(readText(p("shaft.dwg")), "template") << "the root file is made from the program's template";
  const auto args = recordedArgs(waitRecord());
  ASSERT_EQ(args.size(), 4u);
  // The quotes belong to the recorded argument itself.
  EXPECT_EQ(args[1], "\"" + p("shaft.dwg") + "\"");
}
#pragma GCC diagnostic pop

TEST_F(CadExchange, ExportModesFollowTheFilesOfTheSelectedEntry) {
  selectRecorder();
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM], dimLine(-1000) + dimLine(5));
  vz::runs::runsState().LAST_Kernod_Calc_Number = 0;
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfLTR], "x");
  ASSERT_EQ(Start_CAD_Exchange(1, 1), 0);
  EXPECT_EQ(cadState().CADexec.OperIndex, 1);
  CADexec_RGOperationsSelectionChanged();
  EXPECT_EQ(enabledModes(), (std::vector<int>{0, 1, 4})) << "no CAD file yet; no axis: no 3-D view";
  writeText(p("shaft_0005.dwg"), "x");
  Fill_CADexec_Operations(true);
  cadState().CADexec.OperIndex = 1;
  CADexec_RGOperationsSelectionChanged();
  // Modes 2 and 3 need the CAD file of the selected entry: the set grows from 0, 1, 4 to 0 to 4
  // once shaft_0005.dwg exists and the list is filled again.
  EXPECT_EQ(enabledModes(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(cadState().CADexec.CbUseProjectDWT.Enabled);

  // The main-menu road lists the project's CAD files: no model flags, only mode 4.
  ASSERT_TRUE(Prepare_CAD_Exchange_From_Main_Menu());
  EXPECT_EQ(cadState().CADexec.Caption, "Вызов CAD-системы AutoCAD с Новарил ТМ");
  EXPECT_FALSE(cadState().CADexec.SE_maxDWGbak.Visible);
  cadState().CADexec.OperIndex = 0;
  CADexec_RGOperationsSelectionChanged();
  EXPECT_EQ(enabledModes(), (std::vector<int>{4}));
}

TEST_F(CadExchange, ExportingAllOperationsMakesTheMissingFilesFirstAndNoStartsNothing) {
  selectRecorder();
  writeText(modelState().KERNEL_WORK_FILES[vz::model::kwfDIM], dimLine(-1000) + dimLine(5) + dimLine(10));
  writeText(p("shaft_0010.dwg"), "mine");
  ASSERT_EQ(Fill_CADexec_Operations(true), 4u);
  // The four entries are the drawing, operations 5 and 10, and all operations; index 3 counts from
  // 0 and picks the last.
  cadState().CADexec.OperIndex = 3;
  cadState().CADexec.ModeIndex = 4;
  // No answers the question about the batch load; the two missing files are there all the same,
  // because they are made before it is asked.
  dialogs.answers = {vz::os::mrNo};
  Export_Model_To_CAD("");
  EXPECT_EQ(readText(p("shaft.dwg")), "template");
  EXPECT_EQ(readText(p("shaft_0005.dwg")), "template");
  EXPECT_EQ(readText(p("shaft_0010.dwg")), "mine");
  EXPECT_TRUE(dialogs.saw("Будет проведена пакетная загрузка укзанных файлов в CAD-систему."));
  // The program would start in the background, so its record could appear late; without the wait
  // the next check could pass too early.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(program / "record")) << "answering No starts nothing";

  cadState().CADexec.ModeEnabled[4] = false;
  dialogs.texts.clear();
  Export_Model_To_CAD("");
  EXPECT_TRUE(dialogs.texts.empty()) << "a disabled mode exports nothing";
}

TEST_F(CadExchange, ALongProjectNameIsWarnedAbout) {
  // `n` counts the letters before the extension: 44 brings no warning and 45 is the first length
  // that does.
  for (const std::size_t n : {44u, 45u}) {
    const fs::path f = projectDir / (std::string(n, 'a') + ".VORz");
    writeText(f, "[OPTIONS]\n");
    vz::model::Set_VORz_ProjectFileNames(f.string());
    dialogs.texts.clear();
    CADexec_FormShow();
    EXPECT_EQ(dialogs.saw("превышает 45 символов"), n == 45) << n;
  }
}
