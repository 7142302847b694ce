// A cell the preparation of a calculation refuses is found for the user: the
// box names the table, row, column and the cell's text, and the page with
// that table comes to the front with the cell selected and marked. Run
// through the main window with the built kernel behind it, on the example
// project with one cell broken on purpose.

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

/// Keeps the text of every box and answers each as the batch does.
struct Boxes : vz::os::BatchDialogPresenter {
  std::vector<std::string> texts;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    texts.emplace_back(text);
    return BatchDialogPresenter::showDialog(c, text, k, b, s);
  }
};

struct BadCell {
  const char* what;
  const char* from;  ///< a piece of the example's line
  const char* to;    ///< what it becomes
  int table, row, col;
  const char* reason;
  const char* text;  ///< the cell's text as the box shows it
};

// The example's rows: the drawing's second row is "1, 3, 40", the
// technology's ninth "010, 3 ... 1, 3, 40.5".
const BadCell kCases[] = {
    {"a surface that is a letter", "00000000100010005= 1    ,", "00000000100010005= x    ,", GRID_TKR, 1, 1,
     "Неверное значение в ячейке", "x"},
    {"a deviation with a letter", "120  , 0    , -0.2 ,", "120  , 0    , -0.2q,", GRID_TKR, 1, 5,
     "Неверное значение в ячейке", "-0.2q"},
    {"a nominal of letters", "00000000200010003= 1    , 3    , 40   ,", "00000000200010003= 1    , 3    , abc  ,",
     GRID_TKR, 2, 3, "Номинал размера не является числом", "abc"},
    {"a surface the part lacks", "00000000200010003= 1    , 3    ,", "00000000200010003= 1    , 99   ,", GRID_TKR, 2,
     2, "Поверхность не задана в таблице поверхностей", "99"},
    {"a technology nominal with a letter", "1    , 3    , 40.5 ,", "1    , 3    , 12a.5,", GRID_TTR, 9, 6,
     "Номинал размера не является числом", "12a.5"},
    {"a technology surface the part lacks", "00010000800010003=010, 3, 1    ,      , 1    , 3    ,",
     "00010000800010003=010, 3, 1    ,      , 1    , 77   ,", GRID_TTR, 9, 5,
     "Поверхность не задана в таблице поверхностей", "77"},
};

const char* const kTableNames[] = {"Поверхности", "Чертеж", "Технология", "Этапы"};

class BadCells : public ::testing::Test {
 protected:
  BadCells() : m_program("vz_bad_cells_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  void open(const BadCell& c) {
    const fs::path project = m_program.copyExampleProjectWith(c.from, c.to);
    ASSERT_FALSE(project.empty()) << c.from;
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(project.string()), 0);
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
  }
  std::string expectedPlace(const BadCell& c) const {
    return "Таблица «" + std::string(kTableNames[c.table]) + "», строка " + std::to_string(c.row) + ", столбец " +
           std::to_string(c.col);
  }
  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

TEST_F(BadCells, TheBoxNamesTheCellAndItsTableComesToTheFrontWithItSelectedAndMarked) {
  for (const BadCell& c : kCases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(open(c));
    Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(m_window->acKernod_Execute(1), 0);
    }
    const std::string place = expectedPlace(c);
    std::string named;
    for (const auto& t : boxes.texts)
      if (t.find(place) != std::string::npos) named = t;
    ASSERT_FALSE(named.empty()) << "no box names " << place;
    EXPECT_EQ(named.rfind(c.reason, 0), 0u) << named;
    EXPECT_EQ(named.substr(named.size() - (std::string(c.text).size() + 6)), ": «" + std::string(c.text) + "»")
        << named;
    EXPECT_EQ(m_window->pcMain->currentIndex(), c.table) << "the table's page is in front";
    const QModelIndex current = m_window->grids[static_cast<std::size_t>(c.table)]->currentIndex();
    EXPECT_EQ(current.row(), c.row);
    EXPECT_EQ(current.column(), c.col);
    EXPECT_NE(checkCode(c.table, c.col, c.row), 0) << "the cell is marked";
    m_window.reset();
  }
}

// The same through the window's own dialogs, each box and the marked table
// grabbed for a look.
TEST_F(BadCells, TheWindowsOwnBoxShowsTheNamedCell) {
  const BadCell& c = kCases[2];
  ASSERT_NO_FATAL_FAILURE(open(c));
  vz::dialogs::installQtDialogPresenter();
  int shot = 0;
  std::function<void()> grabBox = [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->grab().save(QString::fromStdString(
          (vz::shell::testing::artefactsDir() / ("bad_cell_box_" + std::to_string(++shot) + ".png")).string()));
      box->close();
    }
    if (shot < 4) QTimer::singleShot(300, grabBox);
  };
  QTimer::singleShot(300, grabBox);
  EXPECT_NE(m_window->acKernod_Execute(1), 0);
  QCoreApplication::processEvents();
  EXPECT_GE(shot, 1) << "the failure was shown in the window's own box";
  EXPECT_EQ(m_window->pcMain->currentIndex(), c.table);
  m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "bad_cell_table.png").string()));
}
