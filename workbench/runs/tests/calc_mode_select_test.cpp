/*
 * Drives the calculation-mode window without a screen: a callback stands in for the user, ticking
 * operations, filling the value grid and returning the button pressed. A confirmed run is then
 * read back from the option texts, the flags in the runs state and the marks given to table rows.
 * Further tests carry the per-operation values through a project file into a second window, and
 * check operations written with step numbers.
 */
#include "workbench/runs/calc_mode_select.h"

#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/os/codepage.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/runs/kernel_input_files.h"
#include "workbench/runs/runs_state.h"
#include "workbench/runs/tests/calc_mode_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vz::runs {
namespace {

using namespace vz::model;

struct CalcModeWindow : testing::CalcModeTables {
  // Mode boxes set here outlast a single showing, so a later run in the same test starts from what
  // the earlier one left.
  Tfrm_calcmodeselect w;
  /// Shows the window with the given ticks, then answers `result`.
  void run(int result, std::vector<bool> opers) {
    w.Execute_calcmodeselect([&](Tfrm_calcmodeselect& f) {
      // Ticks go by position in Items, which the window has filled from the table before it calls
      // back.
      f.cgSelectOpers.Checked = opers;
      return result;
    });
  }
};

TEST_F(CalcModeWindow, ConfirmAppliesEscapeChangesNothing) {
  w.cbNomFree = true;
  run(vz::os::mrYes, {true, true, false});
  EXPECT_EQ(w.cgSelectOpers.Items, (std::vector<std::string>{"005", "010", "015"}));
  EXPECT_EQ(runsState().CALCMODE_Flags, 1);
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEINFO), vz::os::utf8ToCp866("<Номиналы>"));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 010");
  // One mark per table row below the header: 005, the blank row, 010, 015. The blank row takes the
  // mark of operation 005 above it.
  EXPECT_EQ(marks(), (std::vector<std::int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_ERROROFF), "0");

  // Esc after ticking more: the options and marks of the confirmation stay.
  w.cbErrorOff = true;
  w.cbITfree = true;
  run(vz::os::mrCancel, {true, true, true});
  EXPECT_EQ(Option_Value(modelState().OPT_IND_ERROROFF), "0");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEINFO), vz::os::utf8ToCp866("<Номиналы>"));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 010");
  EXPECT_EQ(marks(), (std::vector<std::int32_t>{1, 1, 1, 0}));

  // Confirming with no mode box clears the marks and both texts; ERROROFF follows its box.
  w.cbNomFree = w.cbITfree = false;
  // All operations are ticked, yet with no mode box set none of them is marked.
  run(vz::os::mrYes, {true, true, true});
  EXPECT_EQ(runsState().CALCMODE_Flags, 0);
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), "");
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEINFO), "");
  // The box was ticked before the cancelled run and is still on, so this confirmation is the one
  // that writes it.
  EXPECT_EQ(Option_Value(modelState().OPT_IND_ERROROFF), "1");
  EXPECT_EQ(marks(), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST_F(CalcModeWindow, ValuesPerOperationSavedWithTheProjectAndColumnsFollowTheBoxes) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("vz_calcmode_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto project = dir / "p.VORz";
  w.cbZminFree = true;
  run(vz::os::mrYes, {true, false, false});
  // Index 0 is the Zmin column, grid column 1; index 1 is the grade column, grid column 2.
  EXPECT_FALSE(w.ColumnReadOnly[0]);
  EXPECT_TRUE(w.ColumnReadOnly[1]);
  EXPECT_EQ(w.ColumnTitleColor[0], CALCMODE_EDITABLE_TITLE);
  EXPECT_TRUE(w.GridEnabled);
  EXPECT_EQ(w.SG_PrepareCanvas(1), CALCMODE_TICKED_ROW);
  EXPECT_EQ(w.SG_PrepareCanvas(2), CALCMODE_UNTICKED_ROW);
  // A header and one row for each of the three operations.
  ASSERT_EQ(w.sgSelectOpers.rowCount(), 4);
  w.sgSelectOpers.setCell(1, 1, " 0.25");
  // Row 2 is operation 010, unticked and in a read-only column; its value is still saved and read
  // back below.
  w.sgSelectOpers.setCell(2, 2, "11 ");
  ASSERT_TRUE(w.Save_calcmodeselect_Grid_To_Project(project));

  Tfrm_calcmodeselect other;
  other.Reset_calcmodeselect_ForProject(project.string());
  ttr.setCell(1, 4, "020");  // operation 015 renamed: its values are dropped
  other.Execute_calcmodeselect([](Tfrm_calcmodeselect& f) {
    EXPECT_FALSE(f.GridEnabled) << "neither Zmin nor grades ticked after a project opens";
    return vz::os::mrCancel;
  });
  // The leading blank of " 0.25" is gone, while the trailing one of "11 " stays.
  EXPECT_EQ(other.Get_ZminFree_calcmodeselect("005"), "0.25");
  EXPECT_EQ(other.Get_ITfree_calcmodeselect("010"), "11 ");
  EXPECT_EQ(other.Get_ZminFree_calcmodeselect("020"), "");
  EXPECT_EQ(other.Get_ZminFree_calcmodeselect("999"), "");
  other.Set_calcmodeselect_AllChecks(true);
  EXPECT_TRUE(other.cbTolFree && other.cbITfree);
  EXPECT_EQ(other.cgSelectOpers.Checked, (std::vector<bool>{true, true, true}));
  std::filesystem::remove_all(dir);
}

TEST_F(CalcModeWindow, TheShippedExamplesOperationsWithTheirSteps) {
  // The examples write an operation and its step in one cell ("005.1"); the
  // window lists operations and reaches every step of a ticked one.
  ttr.setRowCount(1);
  for (const char* op : {"0", "", "005.1", "005.2", "010.1", "010.2", "015.1", "020.1"}) {
    const int r = ttr.rowCount();
    ttr.setRowCount(r + 1);
    ttr.setCell(1, r, op);
    ttr.setCell(4, r, "x");
  }
  vz::os::LogCapture log;
  w.cbNomFree = false;
  w.cbZminFree = true;
  w.Execute_calcmodeselect([](Tfrm_calcmodeselect& f) {
    EXPECT_EQ(f.cgSelectOpers.Items, (std::vector<std::string>{"0", "005", "010", "015", "020"}));
    f.cgSelectOpers.Checked = {false, true, false, true, false};
    // Grid row 2 is the second item, 005, because row 0 is the header.
    f.sgSelectOpers.setCell(1, 2, "0.3");
    return vz::os::mrYes;
  });
  EXPECT_FALSE(log.contains("неверный номер технологической операции"));
  EXPECT_EQ(Option_Value(modelState().OPT_IND_CALCMODEOPERS), " 005 015");
  const auto& kept = runsState().GTTR_RowMarks;
  // Table row r has its mark at index r - 1: both steps of 005 sit at 2 and 3, the single step of
  // 015 at 6. The blank row at 1 follows the unticked "0" and stays 0.
  EXPECT_EQ(std::vector<std::int32_t>(kept.begin(), kept.begin() + 8),
            (std::vector<std::int32_t>{0, 0, CALCMODE_ZMIN, CALCMODE_ZMIN, 0, 0, CALCMODE_ZMIN, 0}));
  // The technology file's writer asks with the record's operation field.
  EXPECT_EQ(w.Get_ZminFree_calcmodeselect("005"), "0.3");
}

}  // namespace
}  // namespace vz::runs
