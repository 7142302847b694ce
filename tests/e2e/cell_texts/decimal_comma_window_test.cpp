// The main window on the example shaft with the built kernel behind it: a
// nominal typed «12,5» key by key into the grids of «Чертеж» and
// «Технология», as a Russian engineer writes it, is taken as 12.5. Saved,
// the file differs from the example in those two fields only; reopened, the
// rows read 12.5; calculated, the report prints the drawing size 12.500.
// A comma typed into a tag is refused at the cell with a sentence saying why.

#include "tests/e2e/batch_line.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::slurpFile;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) r.push_back(l);
  return r;
}

/// Keeps every box's text; answers as a batch run does.
struct Boxes : vz::shell::testing::Answering {
  int showDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                 vz::os::TMsgDlgButtons buttons, int seconds) override {
    said += std::string(text) + "\n";
    return Answering::showDialog(caption, text, kind, buttons, seconds);
  }
  std::string said;
};

class DecimalCommaWindow : public vz::shell::testing::ShownExampleWindow {
 protected:
  DecimalCommaWindow() : ShownExampleWindow("vz_decimal_comma_window_") {}

  /// Types `keys` into a cell of a table page as a user does: the page in
  /// front, the cell current, the keys pressed one by one, Enter.
  void typeInto(int table, int col, int row, const QString& keys) {
    m_window->pcMain->setCurrentIndex(table);
    vz::shell::ui::GridView* view = m_window->grids[table];
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, col));
    QApplication::processEvents();
    for (const QChar ch : keys) {
      // The first key opens the cell's editor, which then has the focus.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
      QTest::keyClicks(target, QString(ch));
      QApplication::processEvents();
    }
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor ? editor : view, Qt::Key_Return);
    QApplication::processEvents();
  }

  Boxes m_boxes;
  vz::os::ScopedDialogPresenter m_scope{m_boxes};
};

TEST_F(DecimalCommaWindow, TwelveCommaFiveTypedIsTwelvePointFiveSavedReopenedAndCalculated) {
  m_window->resize(1200, 760);
  // The example as this window saves it: the file the typed one is compared with.
  ASSERT_TRUE(m_window->acFileSaveExecute());
  const std::string original = slurpFile(m_project);
  // «Чертеж» row 2 is the size 1-3 (40 ±0.1); «Технология» row 12 the
  // operation 015.3 that makes it.
  typeInto(GRID_TKR, 3, 2, "12,5");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 2), "12.5");
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "comma_drawing.png").string()));
  typeInto(GRID_TTR, 6, 12, "12,5");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TTR]->cell(6, 12), "12.5");
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "comma_technology.png").string()));
  EXPECT_EQ(checkCode(GRID_TKR, 3, 2), 0);
  EXPECT_EQ(checkCode(GRID_TTR, 6, 12), 0);

  ASSERT_TRUE(m_window->acFileSaveExecute());
  // The saved file against the example: those two lines change, in their
  // nominal field only ("40   " becomes "12.5 "), each line written in one
  // pass as the tables give it.
  const std::vector<std::string> was = lines(original), now = lines(slurpFile(m_project));
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < std::min(was.size(), now.size()); ++i)
    if (was[i] != now[i]) changed.push_back(was[i] + "\n" + now[i]);
  ASSERT_EQ(changed.size(), 2u) << (changed.empty() ? std::string() : changed[0]);
  EXPECT_EQ(changed[0],
            "00000000200010003= 1    , 3    , 40   , 0.1  , -0.1 ,      ,      ,      ,      ,      ,      \n"
            "00000000200010003= 1    , 3    , 12.5 , 0.1  , -0.1 ,      ,      ,      ,      ,      ,      ");
  EXPECT_EQ(changed[1],
            "00015001200010003=015, 3, 1    ,      , 1    , 3    , 40   , 0.1  , -0.1 , 11   , 0.15 ,      ,      ,"
            "      ,      ,      ,      ,      ,      \n"
            "00015001200010003=015, 3, 1    ,      , 1    , 3    , 12.5 , 0.1  , -0.1 , 11   , 0.15 ,      ,      ,"
            "      ,      ,      ,      ,      ,      ");

  ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 2), "12.5");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(4, 2), "0.1");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TTR]->cell(6, 12), "12.5");
  m_window->acKernod_Execute(1);
  const std::string report = slurpFile(modelState().CURRENT_VORz_Files.ReportFile);
  EXPECT_TRUE(std::regex_search(report, std::regex(R"( 1 +- +3 +[^ ]+ +12\.500 +\+0\.100 +-0\.100)")))
      << report.substr(0, 3000);
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "comma_report.png").string()));
}

TEST_F(DecimalCommaWindow, ACommaTypedIntoATagIsRefusedAtTheCell) {
  typeInto(GRID_TKR, 7, 2, "a,b");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(7, 2), "");
  EXPECT_NE(m_boxes.said.find("Таблица «Чертеж», строка 2, столбец 7"), std::string::npos) << m_boxes.said;
  EXPECT_NE(m_boxes.said.find("в файле проекта запятая разделяет ячейки строки"), std::string::npos) << m_boxes.said;
}

// A slipped double comma is no decimal comma: made points it would be the
// limits form «12..15», a size of 12 to 15. The cell refuses it, keeps 40.
TEST_F(DecimalCommaWindow, ADoubleCommaTypedIntoANominalIsRefusedAtTheCell) {
  for (const char* typed : {"12,,15", "12,,5"}) {
    SCOPED_TRACE(typed);
    m_boxes.said.clear();
    typeInto(GRID_TKR, 3, 2, QString::fromUtf8(typed));
    EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 2), "40");
    EXPECT_NE(m_boxes.said.find("Таблица «Чертеж», строка 2, столбец 3"), std::string::npos) << m_boxes.said;
    EXPECT_NE(m_boxes.said.find(std::string("«") + typed + "»"), std::string::npos) << m_boxes.said;
    EXPECT_NE(m_boxes.said.find("десятичный разделитель - точка (12.5)"), std::string::npos) << m_boxes.said;
  }
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "double_comma.png").string()));
}

// A number the calculation cannot take, typed key by key: the cell refuses
// it with the sentence of the one rule of number cells and keeps its text;
// the limits form typed with blanks is taken.
TEST_F(DecimalCommaWindow, ANumberWithABlankOrNoFiniteValueIsRefusedAtTheCell) {
  struct Typed {
    int table, col, row;
    const char* keys;
    const char* place;
    const char* words;
  };
  const Typed cases[] = {
      {GRID_TKR, 3, 2, "30 5", "Таблица «Чертеж», строка 2, столбец 3", "пробел внутри числа «30 5»"},
      {GRID_TKR, 3, 2, "4. 5", "Таблица «Чертеж», строка 2, столбец 3", "пробел внутри числа «4. 5»"},
      {GRID_SURF, 8, 2, "4 0", "Таблица «Поверхности», строка 2, столбец 8", "пробел внутри числа «4 0»"},
      {GRID_SURF, 6, 5, "nan", "Таблица «Поверхности», строка 5, столбец 6", "«nan» - не число"},
      {GRID_SURF, 8, 5, "inf", "Таблица «Поверхности», строка 5, столбец 8", "«inf» - не число"},
      {GRID_SURF, 6, 5, "9e99", "Таблица «Поверхности», строка 5, столбец 6", "«9e99» больше, чем вмещает"},
  };
  for (const Typed& t : cases) {
    SCOPED_TRACE(t.keys);
    m_boxes.said.clear();
    const std::string before = modelState().TABLE_GRIDS[t.table]->cell(t.col, t.row);
    typeInto(t.table, t.col, t.row, QString::fromUtf8(t.keys));
    EXPECT_EQ(modelState().TABLE_GRIDS[t.table]->cell(t.col, t.row), before);
    EXPECT_NE(m_boxes.said.find(t.place), std::string::npos) << m_boxes.said;
    EXPECT_NE(m_boxes.said.find(t.words), std::string::npos) << m_boxes.said;
  }
  m_boxes.said.clear();
  typeInto(GRID_TKR, 3, 2, "39.9 .. 40.1");
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 2), "39.9 .. 40.1");
  EXPECT_EQ(m_boxes.said, "");
  EXPECT_EQ(checkCode(GRID_TKR, 3, 2), 0);
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "number_blank.png").string()));
}

}  // namespace
