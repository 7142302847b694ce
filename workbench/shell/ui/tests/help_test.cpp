// The help of the main window: F1 opens the shipped page of the page in
// front, and the table pages describe every column the tables show.

#include "workbench/shell/ui/help.h"

#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/shell/ui/grid_headers.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
