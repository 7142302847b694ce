/*
 * Exercises the table repository: numbered slots that hold copies of three linked main grids and
 * can be written to a project file and read back. A choice of slot comes first, then the button
 * handlers copy between that slot and its main grid, with a scripted presenter answering the
 * dialogs. Persistence is checked by saving from one object and loading into a second, so nothing
 * can pass on leftover memory. The project's modified flag and the undo slots are shared global
 * state, which the fixture resets around each case.
 */
#include "workbench/tables/table_variants.h"

#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/tables/grid_undo_redo.h"
#include "workbench/tables/tables_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vz::tables {
namespace {

using model::GridModel;

/// Answers every question with a fixed result.
struct Answer : os::BatchDialogPresenter {
  // A test may change this between calls; with mrNo the unload returns false and leaves the main
  // grid as it was.
  int result = os::mrYes;
  int askQuestion(std::string_view, std::string_view, os::TMsgDlgButtons) override { return result; }
  int showDialog(std::string_view, std::string_view, os::TMsgDlgType, os::TMsgDlgButtons, int) override {
    return result;
  }
};

// Links one repository to three grids owned by the fixture, and fills only tkr, with cells that
// stress the text format: a space, quotes, the | separator, an empty string and a number.
struct Repository : ::testing::Test {
  GridModel tkr, ttr, pln;
  TTableVariants rep;
  Answer answer;
  // Declared after answer, so it is destroyed before the presenter it was given.
  os::ScopedDialogPresenter scope{answer};
  // The process id keeps test processes running at the same time out of each other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vz_repository_test_" + std::to_string(::getpid()));
  void SetUp() override {
    std::filesystem::create_directories(dir);
    model::setupTableGrid(tkr, model::GRID_TKR);
    model::setupTableGrid(ttr, model::GRID_TTR);
    model::setupTableGrid(pln, model::GRID_PLN);
    tkr.setCell(1, 0, "Тип");
    tkr.setCell(1, 1, "a b");
    tkr.setCell(2, 1, "say \"hi\"");
    tkr.setCell(3, 1, "x|y");
    tkr.setCell(4, 2, "");
    tkr.setCell(5, 3, "12.5");
    rep.Link_TableVariants_To_Main(&tkr, &ttr, &pln);
    // Start with the flag clear, so later checks see only what the test itself changed.
    model::ClearProjectModified();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    // Runs before the fixture's members are destroyed, so an undo object built over tkr goes while
    // that grid still exists.
    resetTablesState();
    model::ClearProjectModified();
  }
};

TEST(RepositoryText, QuotedCellsRoundTrip) {
  GridModel g("g", 4, 3);
  g.setCell(0, 1, "a b");
  g.setCell(1, 1, "\"q\"");
  g.setCell(2, 1, "1|2");
  g.setCell(3, 2, "\t");
  const std::string text = gridRowsToDelimitedText(g, 1);
  // Row 1 needs quotes for the space, the quote marks (doubled inside) and the separator. Its
  // empty fourth cell is bare, leaving a trailing |, which the parser must turn back into a fourth
  // field.
  EXPECT_EQ(text, "\"a b\"|\"\"\"q\"\"\"|\"1|2\"|\n|||\"\t\"\n");
  const auto rows = delimitedTextToRows(text);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"a b", "\"q\"", "1|2", ""}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "", "", "\t"}));
}

TEST_F(Repository, SlotButtonsNeedAChoiceAndSaveAndReopenRestoreEveryCell) {
  EXPECT_FALSE(rep.SlotButtonsEnabled());
  EXPECT_FALSE(rep.bbLoadFromTableClick());
  // The choice is zero-based while slots count from one: (0, 1) selects slotGrid(1, 2).
  rep.rgSelectTablesSelectionChanged(0, 1);
  EXPECT_TRUE(rep.SlotButtonsEnabled());
  EXPECT_EQ(rep.slotColor(1, 2), REPOSIT_SLOT_COLOR);
  EXPECT_EQ(rep.slotColor(1, 1), model::clWindow);
  ASSERT_TRUE(rep.bbLoadFromTableClick());
  EXPECT_FALSE(model::modelState().PROJECT_MODIFIED) << "copying into a slot leaves the project alone";
  // Changing the page drops the choice, so the buttons are disabled again.
  rep.pcTablesChange();
  EXPECT_FALSE(rep.SlotButtonsEnabled());

  const auto file = dir / "p.VORz";
  rep.Save_Repository_Tables_To_Project(file);
  TTableVariants other;
  other.Link_TableVariants_To_Main(&tkr, &ttr, &pln);
  other.Load_Repository_From_Project(file);
  const GridModel& s = other.slotGrid(1, 2);
  EXPECT_EQ(s.rowCount(), tkr.rowCount());
  EXPECT_EQ(s.cell(1, 1), "a b");
  EXPECT_EQ(s.cell(2, 1), "say \"hi\"");
  EXPECT_EQ(s.cell(3, 1), "x|y");
  EXPECT_EQ(s.cell(5, 3), "12.5");
  EXPECT_EQ(other.slotGrid(1, 1).cell(1, 1), "");
  // Only ASCII reaches the file.
  const os::IniFile ini(file);
  // The cast matters: where char is signed, bytes above 127 are negative and would pass the
  // comparison.
  for (char ch : ini.text()) EXPECT_LT(static_cast<unsigned char>(ch), 128u);
}

TEST_F(Repository, UnloadAndSwapMarkTheProjectAndRecordUndo) {
  auto& st = tablesState();
  st.GRID_UNDO_SLOTS[model::GRID_TKR] = std::make_unique<TGridUndoRedo>(tkr, -1, nullptr, nullptr);
  rep.rgSelectTablesSelectionChanged(0, 0);
  ASSERT_TRUE(rep.bbLoadFromTableClick());
  tkr.setCell(1, 1, "changed");
  answer.result = os::mrNo;
  EXPECT_FALSE(rep.bbUnloadToTableClick());
  EXPECT_EQ(tkr.cell(1, 1), "changed");
  answer.result = os::mrYes;
  // Counted after the refused unload, so the increase belongs to the accepted one alone.
  const int before = st.GRID_UNDO_SLOTS[model::GRID_TKR]->snapshotCount();
  ASSERT_TRUE(rep.bbUnloadToTableClick());
  EXPECT_EQ(tkr.cell(1, 1), "a b");
  EXPECT_TRUE(model::modelState().PROJECT_MODIFIED);
  EXPECT_EQ(st.GRID_UNDO_SLOTS[model::GRID_TKR]->snapshotCount(), before + 1);

  model::ClearProjectModified();
  tkr.setCell(1, 1, "third");
  ASSERT_TRUE(rep.bbSwapClick());
  ASSERT_TRUE(rep.bbSwapClick());
  EXPECT_EQ(tkr.cell(1, 1), "third") << "swapping twice restores both";
  EXPECT_EQ(rep.slotGrid(1, 1).cell(1, 1), "a b");
  EXPECT_TRUE(model::modelState().PROJECT_MODIFIED);
  // One snapshot for the unload plus one for each swap: before + 3.
  EXPECT_EQ(st.GRID_UNDO_SLOTS[model::GRID_TKR]->snapshotCount(), before + 3);
  ASSERT_TRUE(rep.bbClearTempTableClick());
  EXPECT_EQ(rep.slotGrid(1, 1).cell(1, 1), "");
}

TEST_F(Repository, ClearedResultLeavesTheFileAndNotesAreAlwaysWritten) {
  const auto file = dir / "r.VORz";
  rep.SavedRezult = "{\\rtf1 result}";
  rep.RepositNotes = {"first", "second"};
  rep.Save_Repository_Rezult_To_Project(file);
  TTableVariants other;
  other.Load_Repository_From_Project(file);
  other.Load_Repository_Rezult_From_Project(file);
  EXPECT_EQ(other.SavedRezult, "{\\rtf1 result}");
  EXPECT_EQ(other.RepositNotes, (std::vector<std::string>{"first", "second"}));

  rep.SavedRezult.clear();
  rep.RepositNotes = {"only notes"};
  rep.Save_Repository_Rezult_To_Project(file);
  // The same file held a result from the first save, so saving an empty one has to remove the key.
  EXPECT_FALSE(os::IniFile(file).valueExists(REPOSIT_SECTION, REPOSIT_KEY_REZULT));
  other.Load_Repository_From_Project(file);
  other.Load_Repository_Rezult_From_Project(file);
  EXPECT_EQ(other.SavedRezult, "");
  EXPECT_EQ(other.RepositNotes, (std::vector<std::string>{"only notes"}));

  // A project without the section: nine empty slots, no result, no notes.
  other.Load_Repository_From_Project(dir / "none.VORz");
  // Here other still holds "only notes", so the empty list shows that loading replaces old notes.
  other.Load_Repository_Rezult_From_Project(dir / "none.VORz");
  EXPECT_TRUE(other.SavedRezult.empty());
  EXPECT_TRUE(other.RepositNotes.empty());
}

}  // namespace
}  // namespace vz::tables
