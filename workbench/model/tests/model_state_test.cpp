/*
 * Checks that a ModelState can be compared, reset and swapped for another object. Each entry of
 * kChanges alters one kind of member; the tests apply it to modelState(), expect a difference from
 * fresh(), reset, and expect equality again. The remaining tests cover the start values, the
 * functions that write the state, and installModelState, which redirects modelState() to a
 * caller's object. Since the state is shared by the whole process, the fixture resets it before
 * and after each test.
 */
#include "workbench/model/model_state.h"

#include "workbench/model/grid_model.h"
#include "workbench/os/ini_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace vz::model;

namespace {

/// A fresh object to compare with (on the heap: the state holds large tables).
const ModelState& fresh() {
  // Built at the first call and shared by the comparisons; it is const so that no test can alter
  // the reference.
  static const auto s = std::make_unique<ModelState>();
  return *s;
}

struct Change {
  const char* what;
  // Must be called with modelState(): some entries ignore the argument and go through free
  // functions such as Set_Options_GUI_Form, which write to the current state, so another object
  // would stay unchanged.
  std::function<void(ModelState&)> apply;
};

// One change of each kind of member: flags, numbers, texts, records, lists,
// fixed tables, pointers, owned objects and hooks (set and cleared).
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
const Change kChanges[] = {
    {"flag", [](ModelState& s) { s.PROJECT_MODIFIED = true; }},
    {"enum", [](ModelState& s) { s.CURRENT_Project_CodePage = TProjectCodePage::UTF8_; }},
    {"number", [](ModelState& s) { s.PLN_COUNT = 3; }},
    {"option index", [](ModelState& s) { s.OPT_IND_LGAUSS = 25; }},
    {"record text", [](ModelState& s) { s.CURRENT_VORz_Files.ProjectFile = "/tmp/p.VORz"; }},
    {"file name table", [](ModelState& s) { s.KERNEL_WORK_FILES[kwfFRWLIST] = "FRW.LST"; }},
    {"option value", [](ModelState& s) { s.vnvxOPTIONS[1].Value = "5"; }},
    {"list", [](ModelState& s) { s.CONTOUR_SEQ_Texts.push_back("1 2 3"); }},
    {"list of records", [](ModelState& s) { s.SurfsCTR_ONE_oper_Data.emplace_back(); }},
    {"fixed table", [](ModelState& s) { s.CheckRowsArr[1][7] = 12; }},
    {"fixed table of records", [](ModelState& s) { s.PLN_ARRAY[4].SurfID = 9; }},
    {"axis", [](ModelState& s) { s.MainAxe_ID = 1; }},
    {"grid pointer",
     [](ModelState& s) {
       // Static because the state keeps only the address, and the comparison runs after this
       // lambda has returned.
       static GridModel grid;
       s.CURRENT_Grid = &grid;
     }},
    {"owned object",
     [](ModelState& s) { s.SETTINGS_Ini = std::make_unique<vz::os::IniFile>("/nonexistent/settings.ini"); }},
    {"hook set", [](ModelState& s) { s.TABLE_PageSwitch = [](int) {}; }},
    {"hook cleared", [](ModelState& s) { s.LastKernodCalcNumberQuery = nullptr; }},
    {"hook in a record", [](ModelState& s) { s.BoardOptionHooks.GetColorSet = [] { return std::string("c"); }; }},
    {"store hook cleared", [](ModelState& s) { s.GridColWidthStore.Save = nullptr; }},
    {"settings backup", [](ModelState& s) { s.SETTINGS_BackupFile = "/tmp/settings.ini.bak"; }},
    {"temporary project", [](ModelState& s) { s.TempProject_File = "/tmp/p.VORz"; }},
    {"temporary project stamp", [](ModelState& s) { s.TempProject_Stamp.valid = true; }},
    {"columns template",
     [](ModelState& s) { s.COLUMNS_Template = std::make_unique<vz::os::IniFile>("/nonexistent/template.ini"); }},
    {"kept rows",
     [](ModelState& s) {
       s.SAVE_KeptRows.push_back({GRID_SURF, 3});
     }},
    {"number separators", [](ModelState& s) { s.PROCESS_FormatSettings.DecimalSeparator = ','; }},
    {"options form",
     [](ModelState&) {
       static TOptionsForm form;
       Set_Options_GUI_Form(&form);
     }},
    {"board colour set", [](ModelState& s) { s.Board_ColorSet = "1"; }},
    {"board size set", [](ModelState& s) { s.Board_SizeSet = "2"; }},
    {"undo service",
     [](ModelState&) {
       // GridUndoService is an interface, so a class with empty bodies supplies an object whose
       // address can be set; the tests call none of its methods.
       struct NoUndo : GridUndoService {
         bool hasSlot(int) const override { return false; }
         void undo(int) override {}
         void redo(int) override {}
         void freeSlot(int) override {}
         void createSlot(int, GridModel&, GridAction*, GridAction*) override {}
         void suspend(GridModel&) override {}
         void resume(GridModel&) override {}
       };
       static NoUndo service;
       setGridUndoService(&service);
     }},
    {"OpenSCAD builder",
     [](ModelState&) {
       static TOpenSCADBuilder builder;
       setOpenSCADBuilder(&builder);
     }},
    {"segments",
     [](ModelState&) {
       Add_ID_Segment(4, TSegment{0, 0, 1, 1});
     }},
};
#pragma GCC diagnostic pop

struct ModelStateTest : ::testing::Test {
  void SetUp() override { resetModelState(); }
  void TearDown() override {
    // Uninstalling comes before the reset: a reset works on the installed object, which a test
    // body may already have destroyed, and the library's own object would keep its changes.
    installModelState(nullptr);
    resetModelState();
  }
};

TEST_F(ModelStateTest, FreshStateHasTheStartValues) {
  const ModelState& s = modelState();
  EXPECT_FALSE(s.PROJECT_MODIFIED);
  EXPECT_EQ(s.CURRENT_Project_CodePage, TProjectCodePage::_1251_);
  EXPECT_EQ(s.KERNEL_WORK_FILES[0], KernelFileNotInit);
  EXPECT_EQ(s.OPT_IND_SYSTEMVERSION, -65535);
  EXPECT_EQ(s.vnvxOPTIONS.size(), static_cast<std::size_t>(OPTIONS_COUNT));
  EXPECT_FALSE(Is_MainAxe_Defined());
  EXPECT_TRUE(s.MainAxe_Horizontal);
  // ASSERT, because calling an empty std::function on the next line would throw.
  ASSERT_TRUE(s.LastKernodCalcNumberQuery);
  EXPECT_EQ(s.LastKernodCalcNumberQuery(), -1);
  EXPECT_TRUE(s.GridColWidthStore.Restore && s.GridColWidthStore.Save);
  EXPECT_EQ(s.CURRENT_Grid, nullptr);
  EXPECT_TRUE(processFormatSettings() == PROGRAM_FormatSettings);
  EXPECT_EQ(Get_Options_GUI_Form(), nullptr);
  EXPECT_EQ(gridUndoService(), nullptr);
  EXPECT_TRUE(Remembered_Temp_VORz_File().empty());
}

// A member missing from the comparison fails at EXPECT_FALSE; without that check it would also
// pass as properly reset. A member missing from the reset fails at EXPECT_TRUE.
TEST_F(ModelStateTest, EveryKindOfChangeIsSeenAndResetUndoesIt) {
  for (const Change& c : kChanges) {
    c.apply(modelState());
    EXPECT_FALSE(modelState() == fresh()) << c.what;
    // Resetting inside the loop keeps the changes apart, so the next entry's difference cannot
    // come from this one.
    resetModelState();
    EXPECT_TRUE(modelState() == fresh()) << c.what;
  }
  // The second pass piles up all the changes, so one reset has to undo them together.
  for (const Change& c : kChanges) c.apply(modelState());
  resetModelState();
  EXPECT_TRUE(modelState() == fresh());
}

TEST_F(ModelStateTest, TheNamedSettersWriteTheState) {
  SetProjectModified();
  EXPECT_TRUE(modelState().PROJECT_MODIFIED);
  ClearProjectModified();
  EXPECT_FALSE(modelState().PROJECT_MODIFIED);
  modelState().MainAxe_ID = 4;
  EXPECT_TRUE(Is_MainAxe_Defined());
  // An empty body is enough: the test only asks whether a routine is still installed after the
  // clearing.
  modelState().GenerateAllOperContourSeqs = [](TIntArr&, const std::string&) {};
  modelState().CONTOUR_SEQ_Texts = {"1"};
  // Clears the main axis as well as the contour texts, but not the hook, which is installed once
  // and not derived from a project.
  clearContourSeqState();
  EXPECT_FALSE(Is_MainAxe_Defined());
  EXPECT_TRUE(modelState().CONTOUR_SEQ_Texts.empty());
  EXPECT_TRUE(modelState().GenerateAllOperContourSeqs) << "the installed routine stays";
}

TEST_F(ModelStateTest, InstalledObjectIsReachedUntilUninstalled) {
  auto own = std::make_unique<ModelState>();
  // Only the raw pointer is handed over; the unique_ptr here stays the owner and must outlive the
  // installation.
  installModelState(own.get());
  EXPECT_EQ(&modelState(), own.get());
  // Writes once through a named function and once directly, to show that both reach the installed
  // object.
  SetProjectModified();
  modelState().PLN_COUNT = 7;
  EXPECT_TRUE(own->PROJECT_MODIFIED);
  EXPECT_EQ(own->PLN_COUNT, 7);
  resetModelState();
  EXPECT_TRUE(*own == fresh()) << "reset works on the installed object";
  // Makes the two objects differ again after the reset, so the last checks can tell them apart:
  // own keeps 5 while the library's object is still at its start values.
  own->PLN_COUNT = 5;

  installModelState(nullptr);
  EXPECT_NE(&modelState(), own.get());
  EXPECT_TRUE(modelState() == fresh()) << "the library's own object was not touched";
  EXPECT_EQ(own->PLN_COUNT, 5);
}

}  // namespace
