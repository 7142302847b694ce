// The main window's open on the hand-edited and damaged projects: one box
// names the section, the line, the table row and the number, and the
// window keeps the project it had. Numbers typed with a decimal comma into
// the real window are saved with the point, and the saved file opens again
// with every row as the window wrote it.

#include "tests/e2e/comma_rows/hand_edits.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/model/project_files.h"
#include "workbench/model/vork_convert.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/tests/cell_typing.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::testing;

namespace {

class WindowOpen : public vz::shell::testing::ShownExampleWindow {
 protected:
  WindowOpen() : ShownExampleWindow("vz_comma_rows_window_") {}
  /// Types a text into a cell as a user does and waits until the editor has handed it over.
  void typeInto(int table, int col, int row, const char* text) {
    vz::shell::testing::typeIntoCell(*m_window, table, col, row, [&](QLineEdit* e) { QTest::keyClicks(e, text); });
  }
  std::string cell(int table, int col, int row) const {
    return trimBlanks(modelState().TABLE_GRIDS[static_cast<std::size_t>(table)]->cell(col, row));
  }
};

TEST_F(WindowOpen, EachHandEditedProjectIsRefusedInOneBoxNamingItsRow) {
  const std::string caption = m_window->windowTitle().toStdString();
  int n = 0;
  for (const HandEdit& e : kHandEdits) {
    SCOPED_TRACE(e.what);
    const std::string text = editedExample(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = m_dir / ("edited" + std::to_string(++n) + ".VORz");
    std::ofstream(p, std::ios::binary) << text;
    Boxes boxes;
    // The stage plan's cells are separated by blanks: its comma moves
    // nothing, and the table shows it in its cell (the calculation refuses it).
    if (std::string(e.section) == "TABLPLN") {
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
      }
      EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
      EXPECT_EQ(cell(GRID_PLN, 5, e.row), e.number);
      ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
      continue;
    }
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_LT(m_window->Open_VORz_Project(p.string()), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
    const std::string& box = boxes.texts[0];
    EXPECT_EQ(
        box.rfind("OPEN VORz ERROR: " + p.string() + "\nФайл проекта «" + p.string() + "», " + whereNamed(e, text), 0),
        0u)
        << box;
    if (e.number) {
      EXPECT_NE(box.find(std::string("«") + e.number + "»"), std::string::npos) << box;
    }
    EXPECT_NE(box.find(e.said), std::string::npos) << box;
    if (e.column) {
      EXPECT_NE(box.find(std::string(" (строка ") + std::to_string(e.row) + " таблицы «" + e.table + "», " + e.column +
                         "): "),
                std::string::npos)
          << box;
    }
    // The example stays open in the window, as it was.
    EXPECT_EQ(cell(GRID_TKR, 3, 1), "120");
    EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  }
}

// The old-project conversion writes rows of ", ": a decimal comma typed
// into the converted project is refused at its open, and an old project
// holding one is not converted (no new file is made), each in one box
// naming the row, as the batch line names it.
TEST_F(WindowOpen, ADecimalCommaInAConvertedOrAnOldProjectIsRefusedInOneBox) {
  const std::string oldText = slurpFile(oldProject());
  const std::string oldRow = "1=1, 3, ЛВ, 0, 60, 0, -0.3";
  ASSERT_NE(oldText.find(oldRow), std::string::npos);
  const fs::path converted = m_dir / "conv.VORz";
  {
    const fs::path old = m_dir / "conv.VORk";
    std::ofstream(old, std::ios::binary) << oldText;
    ASSERT_TRUE(Convert_VORk_To_VORz_File(old.string(), converted.string()));
  }
  std::string text = slurpFile(converted);
  const std::string row = "=1, 3, 60, 0, -0.3";
  ASSERT_NE(text.find(row), std::string::npos) << text;
  text.replace(text.find(row), row.size(), "=1, 3, 59,8, 0, -0.3");
  std::ofstream(converted, std::ios::binary) << text;
  const std::string where = "раздел [dimsPARAM], строка " + std::to_string(lineHolding(text, "59,8")) +
                            " (строка 1 таблицы «Чертеж», столбец 3 «номинал»): ";
  Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    EXPECT_LT(m_window->Open_VORz_Project(converted.string()), 0);
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0].rfind(
                "OPEN VORz ERROR: " + converted.string() + "\nФайл проекта «" + converted.string() + "», " + where, 0),
            0u)
      << boxes.texts[0];
  EXPECT_NE(boxes.texts[0].find("«59,8»"), std::string::npos);

  std::string edited = oldText;
  edited.replace(edited.find(oldRow), oldRow.size(), "1=1, 3, ЛВ, 0, 59,8, 0, -0.3");
  const fs::path old = m_dir / "edited.VORk";
  std::ofstream(old, std::ios::binary) << edited;
  boxes.texts.clear();
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(old.string());
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0].rfind("Conversation VORk ERROR: " + old.string() + "\nФайл проекта «" + old.string() +
                                     "», раздел [dimsPARAM], строка " + std::to_string(lineHolding(edited, "59,8")) +
                                     " (строка 1 таблицы «Чертеж», столбец 3 «номинал»): ",
                                 0),
            0u)
      << boxes.texts[0];
  EXPECT_FALSE(fs::exists(fs::path(old).replace_extension(".VORz")));
  // The example stays open in the window, as it was.
  EXPECT_EQ(cell(GRID_TKR, 3, 1), "120");
}

// The program's own boxes for a short row with a decimal comma, a tag with
// a comma and the rows one field too long, grabbed with the window behind
// them for a look.
TEST_F(WindowOpen, TheRefusalBoxesAreGrabbed) {
  int shot = 0;
  for (const HandEdit& e : kHandEdits) {
    if (std::string(e.what).find("dropped") == std::string::npos && std::string(e.what) != "a tag with a comma" &&
        e.column == nullptr)
      continue;
    SCOPED_TRACE(e.what);
    const fs::path p = m_dir / ("grab" + std::to_string(shot) + ".VORz");
    std::ofstream(p, std::ios::binary) << editedExample(e);
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    int shown = 0;
    QTimer poll;
    poll.setInterval(300);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        ++shown;
        const std::string stem = "comma_row_refusal_" + std::to_string(shot);
        box->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / (stem + "_box.png")).string()));
        m_window->grab().save(
            QString::fromStdString((vz::shell::testing::artefactsDir() / (stem + "_window.png")).string()));
        box->close();
      }
    });
    poll.start();
    EXPECT_LT(m_window->Open_VORz_Project(p.string()), 0);
    poll.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(cell(GRID_TKR, 3, 1), "120");
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    ++shot;
  }
  EXPECT_EQ(shot, 9);
}

TEST_F(WindowOpen, CommasTypedInTheWindowAreSavedWithThePointAndOpenAgain) {
  // The drawing's nominal of 1-5, the technology's Zmin of operation 005's
  // first step (row 5) and a surface's Y2, typed with a decimal comma.
  ASSERT_NO_FATAL_FAILURE(typeInto(GRID_TKR, 3, 1, "119,8"));
  ASSERT_NO_FATAL_FAILURE(typeInto(GRID_TTR, 10, 5, "0,6"));
  ASSERT_NO_FATAL_FAILURE(typeInto(GRID_SURF, 9, 2, "15,5"));
  ASSERT_TRUE(m_window->acFileSaveExecute());
  const std::string saved = slurpFile(m_project);
  EXPECT_NE(saved.find("00000000100010005= 1    , 5    , 119.8,"), std::string::npos);
  Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  }
  EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(cell(GRID_TKR, 3, 1), "119.8");
  EXPECT_EQ(cell(GRID_TTR, 10, 5), "0.6");
  EXPECT_EQ(cell(GRID_SURF, 9, 2), "15.5");
  EXPECT_EQ(cell(GRID_TKR, 4, 1), "0");
}

}  // namespace
