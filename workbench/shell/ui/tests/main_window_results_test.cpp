// The main window's result commands on the example project: the four tables
// exported as sheets of the project's workbook (the comparison fed by the
// real kernel's runs is an end-to-end case, tests/e2e/shell_window).

#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/project_tables.h"
#include "workbench/model/settings_file.h"
#include "workbench/office/tests/office_test_support.h"
#include "workbench/os/dialog_service.h"
#include "workbench/runs/ui/report_view.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/runs/ui/runs_ui_state.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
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
            "['Поверхности', 'Чертеж', 'Технология', 'Этапы'] number:5.0 (XF:17)");
  // Exported again, every sheet is replaced in turn and so keeps its place.
  m_presenter.answer = vz::os::mrIgnore;
  m_window->acExportToXLSExecute();
  EXPECT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(python("import xlrd;print(xlrd.open_workbook('" + xls + "').sheet_names())"),
            "['Поверхности', 'Чертеж', 'Технология', 'Этапы']");
}
