// The help of the main window: F1 opens the shipped page of the page in
// front, and the table pages describe every column the tables show.

#include "workbench/shell/ui/help.h"

#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/shell/ui/grid_headers.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::shell::ui;

namespace {

const fs::path kHelpDir = fs::path(VZ_BIN_DIR) / "EXT" / "HELP";

// The page of each tab, as the help is laid out: one page per table, one for
// the results and one for the board.
struct TabTopic {
  int tab;
  const char* page;
};
constexpr TabTopic kTabTopics[] = {{PAGE_SURF, "surfaces.html"},  {PAGE_TKR, "drawing.html"},
                                   {PAGE_TTR, "technology.html"}, {PAGE_PLN, "stages.html"},
                                   {PAGE_REZULT, "results.html"}};

class HelpWindow : public vz::shell::testing::ShownExampleWindow {
 protected:
  HelpWindow() : ShownExampleWindow("vz_help_") {}
  void SetUp() override {
    ShownExampleWindow::SetUp();
    shellUiState().HELP_Opener = [this](const std::string& page) {
      m_opened.push_back(page);
      return true;
    };
  }
  void TearDown() override {
    shellUiState().HELP_Opener = nullptr;
    ShownExampleWindow::TearDown();
  }
  QAction* helpAction() {
    for (QAction* menu : m_window->menuBar()->actions())
      if (menu->menu())
        for (QAction* a : menu->menu()->actions())
          if (a->text() == QStringLiteral("Справка")) return a;
    return nullptr;
  }
  std::vector<std::string> m_opened;
};

TEST_F(HelpWindow, F1AndTheMenuOpenTheShippedPageOfThePageInFront) {
  ASSERT_EQ(shellUiState().HELP_File, (kHelpDir / "VORTENA.html").string()) << "the help is installed";
  QAction* menuItem = helpAction();
  ASSERT_NE(menuItem, nullptr);
  for (const TabTopic& t : kTabTopics) {
    SCOPED_TRACE(t.page);
    m_window->pcMain->setCurrentIndex(t.tab);
    QCoreApplication::processEvents();
    m_opened.clear();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_opened, std::vector<std::string>{(kHelpDir / t.page).string()});
    EXPECT_TRUE(fs::is_regular_file(m_opened.front()));
    menuItem->trigger();
    EXPECT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(m_opened.back(), m_opened.front());
  }
}

TEST_F(HelpWindow, WithoutTheTopicPageTheContentsOpen) {
  // A help folder that lost a page still answers with its contents.
  const fs::path copy = m_dir / "HELP";
  fs::copy(kHelpDir, copy);
  fs::remove(copy / "technology.html");
  shellUiState().HELP_File = (copy / "VORTENA.html").string();
  m_window->pcMain->setCurrentIndex(PAGE_TTR);
  QCoreApplication::processEvents();
  QTest::keyClick(m_window.get(), Qt::Key_F1);
  EXPECT_EQ(m_opened, std::vector<std::string>{(copy / "VORTENA.html").string()});
}

// F1 with the desktop's own opener, found on PATH as the desktop finds it:
// a desktop without a program for HTML pages (no opener at all, or one that
// finds no browser and fails, as xdg-open does with status 3) answers with a
// box naming the page and that no program opened it; an opener that hands
// the page on says nothing.
class HelpDesktopOpener : public vz::shell::testing::ShownExampleWindow {
 protected:
  HelpDesktopOpener() : ShownExampleWindow("vz_help_opener_") {}
  void SetUp() override {
    ShownExampleWindow::SetUp();
    vz::os::setDialogPresenter(&m_boxes);
    const char* path = std::getenv("PATH");
    m_path = path ? path : "";
  }
  void TearDown() override {
    ::setenv("PATH", m_path.c_str(), 1);
    vz::os::setDialogPresenter(nullptr);
    ShownExampleWindow::TearDown();
  }
  /// The boxes shown, as the dialog service hands them to the screen.
  struct Boxes : vz::os::BatchDialogPresenter {
    int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons,
                   int) override {
      texts.emplace_back(text);
      return vz::os::mrOK;
    }
    std::vector<std::string> texts;
  } m_boxes;
  std::string m_path;
};

TEST_F(HelpDesktopOpener, ADesktopWithoutAProgramForThePageSaysSoNamingThePage) {
  struct Case {
    const char* what;
    const char* opener;  ///< the script of a stand-in "xdg-open"; none when empty
    const char* said;    ///< what the box says of the opener; no box when empty
  };
  const Case cases[] = {
      {"no opener on the desktop", "", "«xdg-open», которая открывает страницы в браузере, не запущена"},
      {"an opener that finds no browser", "#!/bin/sh\necho 'no method available' >&2\nexit 3\n",
       "«xdg-open» не нашла программы для этого файла (код завершения 3)"},
      // The page is written beside and moved into place, so that the test,
      // polling for the file, never reads it before its line is in.
      {"an opener that hands the page on",
       "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$1\" > \"$d/opened.part\" && mv \"$d/opened.part\" \"$d/opened\"\nexit 0\n", ""},
  };
  m_window->pcMain->setCurrentIndex(PAGE_TTR);
  QCoreApplication::processEvents();
  const std::string page = (kHelpDir / "technology.html").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path bin = m_dir / ("bin_" + std::to_string(&c - cases));
    fs::create_directories(bin);
    if (*c.opener) {
      std::ofstream(bin / "xdg-open") << c.opener;
      fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    }
    ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    std::string shown;
    bool closed = false;
    m_boxes.texts.clear();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    if (*c.said) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return !m_boxes.texts.empty(); }, 20000)) << "no box came";
      shown = m_boxes.texts.front();
      EXPECT_NE(shown.find("ни одна программа не открыла страницу " + page), std::string::npos) << shown;
      EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    } else {
      // The stand-in wrote down the page it was given: it has run and ended.
      ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(bin / "opened"); }, 20000));
      std::ifstream in(bin / "opened");
      std::string got;
      std::getline(in, got);
      EXPECT_EQ(got, page);
      // Its end is seen by the window within a few polls; no box follows.
      QTest::qWait(500);
      EXPECT_TRUE(m_boxes.texts.empty()) << m_boxes.texts.front();
    }
    (void)closed;
  }
}

/// The columns a table page describes: the row id "cN" gives the column N,
/// its first cell the caption and the second what the column holds.
std::map<int, std::pair<QString, QString>> describedColumns(const fs::path& page, QString* error) {
  QFile f(QString::fromStdString(page.string()));
  if (!f.open(QIODevice::ReadOnly)) {
    *error = "cannot read " + f.fileName();
    return {};
  }
  std::map<int, std::pair<QString, QString>> columns;
  QXmlStreamReader xml(&f);
  int column = -1, cell = 0;
  QString texts[2];
  int depth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      const QString id = xml.attributes().value("id").toString();
      if (xml.name() == QStringLiteral("tr") && id.startsWith('c')) {
        bool ok = false;
        column = id.mid(1).toInt(&ok);
        if (!ok) column = -1;
        cell = 0;
        texts[0].clear();
        texts[1].clear();
      } else if (xml.name() == QStringLiteral("td") && column >= 0) {
        ++cell;
      }
    } else if (xml.isEndElement()) {
      --depth;
      if (xml.name() == QStringLiteral("tr") && column >= 0) {
        columns[column] = {texts[0].simplified(), texts[1].simplified()};
        column = -1;
      }
    } else if (xml.isCharacters() && column >= 0 && cell >= 1 && cell <= 2) {
      texts[cell - 1] += xml.text();
    }
  }
  if (xml.hasError()) *error = xml.errorString() + QString(" at line %1").arg(xml.lineNumber());
  return columns;
}

TEST(HelpPages, EveryColumnTheTablesShowIsDescribedOnItsPage) {
  const char* pages[] = {"surfaces.html", "drawing.html", "technology.html", "stages.html"};
  for (int t = 0; t < vz::model::GRID_COUNT; ++t) {
    SCOPED_TRACE(pages[t]);
    vz::model::GridModel grid;
    ASSERT_TRUE(vz::model::setupTableGrid(grid, t));
    fillGridHeaderRow(grid, t);
    QString error;
    const auto described = describedColumns(kHelpDir / pages[t], &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(static_cast<int>(described.size()), grid.colCount()) << "one description per column";
    for (int c = 0; c < grid.colCount(); ++c) {
      const auto it = described.find(c);
      ASSERT_NE(it, described.end()) << "column " << c << " " << grid.cell(c, 0);
      EXPECT_EQ(it->second.first.toStdString(), grid.cell(c, 0)) << "column " << c;
      EXPECT_GE(it->second.second.size(), 8) << "column " << c << " is described";
    }
  }
}

// The help names the comparison window's parts by the captions the window
// shows, read from the window itself.
TEST(HelpPages, TheComparisonWindowIsDescribedByTheCaptionsItShows) {
  QFile f(QString::fromStdString((kHelpDir / "results.html").string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The page's text as a reader sees it: no tags, one blank between words.
  QString text = QString::fromUtf8(f.readAll());
  text.remove(QRegularExpression("<[^>]*>"));
  text = text.simplified();
  vz::dialogs::testing::testApp();
  vz::runs::ui::Tfrm_RezultsDiff window;
  const QString captions[] = {window.windowTitle(), window.lblFile1->text().trimmed(),
                              window.lblFile2->text().trimmed()};
  for (const QString& caption : captions) {
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_TRUE(text.contains("«" + caption + "»")) << caption.toStdString();
  }
  // What the window shows only as tool tips is no caption of it.
  for (const QString& tip : {window.lblFile1->toolTip(), window.lblFile2->toolTip()})
    EXPECT_FALSE(text.contains("«" + tip + "»")) << tip.toStdString();
}

// The tables page says where «Вставить строку» and «Копировать строку вверх»
// put their row: after the current one, which the commands themselves show
// on a table of three rows with the second current.
TEST(HelpPages, TheTablesPageSaysWhereTheRowCommandsPutTheirRow) {
  QFile f(QString::fromStdString((kHelpDir / "tables.html").string()));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QString page = QString::fromUtf8(f.readAll());
  page.remove(QRegularExpression("<[^>]*>"));
  page = page.simplified();
  struct Case {
    const char* command;
    std::function<void()> run;
    const char* newRow;  ///< what the row after the current one holds then
  };
  const Case cases[] = {
      {"Вставить строку", [] { vz::model::Grid_InsertRow(); }, ""},
      {"Копировать строку вверх", [] { vz::model::Grid_CopyInsertUp(); }, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    vz::model::GridModel grid;
    ASSERT_TRUE(vz::model::setupTableGrid(grid, vz::model::GRID_SURF));
    grid.setRowCount(4);
    for (int r = 1; r <= 3; ++r) grid.setCell(1, r, std::string(1, static_cast<char>('a' + r - 1)));
    grid.setCurrent(1, 2);
    vz::model::GridModel* const current = vz::model::modelState().CURRENT_Grid;
    vz::model::modelState().CURRENT_Grid = &grid;
    c.run();
    vz::model::modelState().CURRENT_Grid = current;
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(1, 1), "a");
    EXPECT_EQ(grid.cell(1, 2), "b") << "the current row stays where it was";
    EXPECT_EQ(grid.cell(1, 3), c.newRow) << "the new row follows it";
    EXPECT_EQ(grid.cell(1, 4), "c");
    // What the page says the command does: the words after its name.
    const qsizetype at = page.indexOf(QString::fromUtf8(c.command));
    ASSERT_GE(at, 0);
    const QString said = page.mid(at, 120);
    EXPECT_TRUE(said.contains(QStringLiteral("под текущей"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("над текущей"))) << said.toStdString();
  }
}

}  // namespace
