// The main window's result commands on the example project: the four tables
// exported as sheets of the project's workbook (the comparison fed by the
// real kernel's runs is an end-to-end case, tests/e2e/shell_window).

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/os_state.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/result_docx_command.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/ui/grid_view.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace vz::model;
using vz::shell::ui::Tfrm_vorMain;

namespace {

using vz::shell::testing::Answering;

class MainWindowResults : public vz::shell::testing::ExampleResultsWindow {
 protected:
  MainWindowResults() : ExampleResultsWindow("vz_main_results_") {}
  vz::office::testing::ScratchDir m_scratch;
  std::string python(const std::string& program) { return vz::office::testing::runPython(m_scratch, program); }
  Answering m_presenter;
  vz::os::ScopedDialogPresenter m_scoped{m_presenter};
};

}  // namespace

TEST_F(MainWindowResults, TheFourTablesBecomeFourSheets) {
  modelState().TABLE_GRIDS[GRID_SURF]->setCell(0, 1, "005");
  const std::string xls = (m_dir / "shaft.xls").string();
  m_presenter.answer = vz::os::mrNo;
  m_window->acExportToXLSExecute();
  EXPECT_FALSE(fs::exists(xls));
  m_presenter.answer = vz::os::mrYes;
  m_window->acExportToXLSExecute();
  EXPECT_EQ(m_opened, (std::vector<std::string>{xls}));
  EXPECT_EQ(python("import xlrd;b=xlrd.open_workbook('" + xls +
                   "',formatting_info=True);print(b.sheet_names(),b.sheet_by_index(0).cell(1,0))"),
            "['Поверхности', 'Чертеж', 'Технология', 'Этапы'] text:'005' (XF:17)");
  // Exported again, every sheet is replaced in turn and so keeps its place.
  m_presenter.answer = vz::os::mrIgnore;
  m_window->acExportToXLSExecute();
  EXPECT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(python("import xlrd;print(xlrd.open_workbook('" + xls + "').sheet_names())"),
            "['Поверхности', 'Чертеж', 'Технология', 'Этапы']");
}

// The stage plan's service columns are hidden in the table's view; the
// sheet «Этапы» hides the same columns and keeps their widths (read back by
// xlrd: a hidden column and a shown one of the same width in the grid have
// the same width on the sheet). The other sheets hide what their views hide.
TEST_F(MainWindowResults, ThePlanSheetHidesTheColumnsThePlanViewHides) {
  m_window->resize(1280, 800);
  m_window->show();
  QApplication::processEvents();
  const std::string xls = (m_dir / "shaft.xls").string();
  m_presenter.answer = vz::os::mrYes;
  m_window->acExportToXLSExecute();
  ASSERT_TRUE(fs::exists(xls));
  auto sheet = [&](const std::string& name, int cols) {
    return python("import xlrd\nb = xlrd.open_workbook('" + xls + "', formatting_info=True)\ns = b.sheet_by_name('" +
                  name + "')\nm = s.colinfo_map\nprint([c for c in range(" + std::to_string(cols) +
                  ") if c in m and m[c].hidden], [m[c].width if c in m else -1 for c in range(" + std::to_string(cols) +
                  ")])");
  };
  const GridModel& plan = *modelState().TABLE_GRIDS[GRID_PLN];
  ASSERT_EQ(plan.colCount(), 30);
  const std::string read = sheet("Этапы", 30);
  const std::string hidden = read.substr(0, read.find(']') + 1);
  EXPECT_EQ(hidden, "[3, 7, 11, 15, 19, 25, 26, 27]") << read;
  // The widths as the sheet holds them, column by column.
  std::vector<long> widths;
  {
    std::string list = read.substr(read.find('[', 1) + 1);
    for (std::size_t p = 0; p < list.size();) {
      widths.push_back(std::strtol(list.c_str() + p, nullptr, 10));
      p = list.find(',', p);
      if (p == std::string::npos) break;
      ++p;
    }
  }
  ASSERT_EQ(widths.size(), 30u) << read;
  for (int c = 1; c < 30; ++c) {
    EXPECT_GT(widths[c], 0) << "column " << c;
    for (int d = 1; d < 30; ++d) {
      if (plan.colWidth(c) == plan.colWidth(d)) {
        EXPECT_EQ(widths[c], widths[d]) << "columns " << c << " and " << d << " of one width in the grid";
      }
    }
  }
  for (int t = 0; t < 3; ++t) {
    const GridModel& g = *modelState().TABLE_GRIDS[t];
    std::string shown = "[";
    for (int c = 0; c < g.colCount(); ++c)
      if (m_window->grids[t]->isColumnHidden(c)) shown += (shown.size() > 1 ? ", " : "") + std::to_string(c);
    shown += "]";
    const std::string other = sheet(m_window->pcMain->tabText(t).toStdString(), g.colCount());
    EXPECT_EQ(other.substr(0, other.find(']') + 1), shown) << m_window->pcMain->tabText(t).toStdString();
  }
  m_window->pcMain->setCurrentIndex(GRID_PLN);
  QApplication::processEvents();
  m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / "plan_view_hidden.png").string()));
}

TEST_F(MainWindowResults, TheExportQuestionsIgnoreButtonSaysWhatTheTextCallsIt) {
  // The desktop's own question box, as the window shows it.
  vz::os::ScopedDialogPresenter boxes{vz::dialogs::dialogsState().qtPresenter};
  std::vector<QString> buttons;
  QString press;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        buttons.clear();
        for (QAbstractButton* b : box->buttons()) buttons.push_back(b->text());
        static int shot = 0;
        if (shot++ == 0)
          box->grab().save(
              QString::fromStdString((vz::shell::testing::artefactsDir() / "xls_export_question.png").string()));
        for (QAbstractButton* b : box->buttons())
          if (b->text() == press) b->click();
      }
  });
  poll.start();
  vz::runs::ui::Tfrm_RezultsDiff comparison;
  std::vector<std::string> comparisonOpened;
  comparison.openDocument = [&](const std::string& f) { comparisonOpened.push_back(f); };
  const std::string tablesXls = (m_dir / "shaft.xls").string();
  struct Case {
    const char* what;
    std::function<int()> ask;
    QString ignore;
  };
  const Case cases[] = {
      {"the tables' export", [&] { return m_window->acExportToXLSExecute(), vz::os::osState().LAST_DialogResult; },
       QStringLiteral("Пропустить ")},
      {"the comparison's export",
       [&] { return comparison.sbXLSExportClick(), vz::os::osState().LAST_DialogResult; },
       QStringLiteral("Пропустить ")},
      {"any other question",
       [] { return vz::os::AskQuestionDlg_and_LOG("«VORTENA-Новарил ТМ»", "Продолжить?"); },
       QStringLiteral("Игнорировать ")},
  };
  for (const Case& k : cases) {
    press = k.ignore;
    buttons.clear();
    EXPECT_EQ(k.ask(), vz::os::mrIgnore) << k.what;
    // The box orders its buttons by their roles: the captions are compared as a set.
    std::vector<QString> expected{QStringLiteral("Да "), QStringLiteral("Нет "), k.ignore};
    std::sort(buttons.begin(), buttons.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(buttons, expected) << k.what;
  }
  // The skipped exports wrote their workbooks and opened neither.
  EXPECT_TRUE(fs::exists(tablesXls));
  EXPECT_TRUE(m_opened.empty());
  EXPECT_TRUE(comparisonOpened.empty());
}

// A workbook written and asked to be opened where nothing on this computer
// opens its type: the user is told where the file is instead of waiting for
// a window that never comes (the desktop's opener fails out of sight).
TEST_F(MainWindowResults, AnExportThatNothingOpensSaysWhereTheFileIs) {
  const auto desktop = vz::runs::ui::docxDocumentOpener();
  m_window->openDocument = nullptr;
  vz::runs::ui::Tfrm_RezultsDiff comparison;  // its own opener, the desktop's
  const std::string tablesXls = (m_dir / "shaft.xls").string();
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"the tables' export", [&] { m_window->acExportToXLSExecute(); }},
      {"the comparison's export", [&] { comparison.sbXLSExportClick(); }},
  };
  for (const Case& k : cases)
    for (const bool opens : {true, false}) {
      SCOPED_TRACE(std::string(k.what) + (opens ? ", opened" : ", nothing opens it"));
      std::vector<std::string> asked;
      vz::runs::ui::docxDocumentOpener() = [&](const std::string& f) { return asked.push_back(f), opens; };
      m_presenter.answer = vz::os::mrYes;
      vz::os::LogCapture log;
      k.run();
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_TRUE(fs::exists(asked[0]));
      EXPECT_EQ(log.contains(asked[0] + "\nно на этом компьютере нет программы, которая открывает XLS-файлы"), !opens)
          << "the message names the file";
    }
  vz::runs::ui::docxDocumentOpener() = desktop;
  EXPECT_TRUE(fs::exists(tablesXls));
}
