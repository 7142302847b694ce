// A failed calculation shows one box that says what is wrong and where: a
// cell the preparation refuses, and a cell the kernel refuses. Run through
// the main window with the built kernel behind it, on the example project
// with one cell broken on purpose; the cell each box names is looked up in
// the window's table and must hold the text that was broken.

#include "workbench/dialogs/message_dialogs.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::Boxes;

struct Broken {
  const char* what;
  const char* from;  ///< a piece of the example's line
  const char* to;    ///< what it becomes
  const char* text;  ///< the broken cell's text
  /// The one box: a regular expression whose groups 1 to 3 are the table's
  /// name, the row and the column it names.
  const char* box;
};

// The drawing's second row is "1, 3, 40"; the technology's ninth row is
// operation 010's "1, 3, 40.5" of grade 12.
const Broken kCases[] = {
    {"a drawing nominal of letters", "00000000200010003= 1    , 3    , 40   ,",
     "00000000200010003= 1    , 3    , abc  ,", "abc",
     "^Номинал размера не является числом\nТаблица «(Чертеж)», строка ([0-9]+), столбец ([0-9]+) "
     "\\(«[^\n]+»\\): «abc»$"},
    {"a grade the kernel refuses", "40.5 , 0    , -0.25, 12   , 0.5", "40.5 , 0    , -0.25, x    , 0.5", "x",
     "^err_EXEC_KERNOD code: 243\nT393 [^\n]*квалитет не распознан: x\\.\n"
     "Ячейка: (таблица технологических размеров), строка ([0-9]+), колонка ([0-9]+)\nКод ошибки: 65535$"},
};

int tableOf(const std::string& name) {
  if (name == "Чертеж" || name == "таблица чертежных размеров") return GRID_TKR;
  if (name == "Технология" || name == "таблица технологических размеров") return GRID_TTR;
  return -1;
}

class FailureBoxes : public ::testing::Test {
 protected:
  FailureBoxes() : m_program("vz_failure_boxes_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  void open(const Broken& c) {
    const fs::path project = m_program.copyExampleProjectWith(c.from, c.to);
    ASSERT_FALSE(project.empty()) << c.from;
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(project.string()), 0);
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
  }
  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

TEST_F(FailureBoxes, OneBoxSaysWhatIsWrongAndNamesTheCellThatHoldsIt) {
  for (const Broken& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open(c));
    Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(m_window->acKernod_Execute(1), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << "one box, not a bare code before it: "
                                      << ::testing::PrintToString(boxes.texts);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(boxes.texts[0], m, std::regex(c.box))) << boxes.texts[0];
    // The cell the box names holds the broken text.
    const int table = tableOf(m[1]);
    ASSERT_GE(table, 0) << m[1];
    const int row = std::stoi(m[2]);
    const int col = std::stoi(m[3]);
    const GridModel* grid = modelState().TABLE_GRIDS[static_cast<std::size_t>(table)];
    ASSERT_NE(grid, nullptr);
    ASSERT_LT(row, grid->rowCount());
    ASSERT_LT(col, grid->colCount());
    EXPECT_EQ(trimBlanks(grid->cell(col, row)), c.text) << "row " << row << ", column " << col;
    // A cell refused before the run brings its table to the front; after a
    // run the report is in front, the cell marked in its table.
    if (std::string(c.box).rfind("^err_EXEC_KERNOD", 0) != 0) {
      EXPECT_EQ(m_window->pcMain->currentIndex(), table) << "the table's page is in front";
    } else {
      EXPECT_NE(checkCode(table, col, row), 0) << "the cell is marked";
    }
    m_window.reset();
  }
}

// The same through the window's own dialogs, each box grabbed for a look.
TEST_F(FailureBoxes, TheWindowsOwnBoxesAreGrabbed) {
  int shot = 0;
  for (const Broken& c : kCases) {
    ASSERT_NO_FATAL_FAILURE(open(c));
    // The program's own dialogs, as its start makes them.
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    int shown = 0;
    QTimer poll;
    poll.setInterval(300);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        ++shown;
        box->grab().save(QString::fromStdString(
            (vz::shell::testing::artefactsDir() / ("failure_box_" + std::to_string(++shot) + ".png")).string()));
        box->close();
      }
    });
    poll.start();
    EXPECT_NE(m_window->acKernod_Execute(1), 0);
    poll.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1);
    m_window->grab().save(QString::fromStdString(
        (vz::shell::testing::artefactsDir() / ("failure_table_" + std::to_string(shot) + ".png")).string()));
    vz::dialogs::uninstallQtDialogPresenter();
    m_window.reset();
  }
}
