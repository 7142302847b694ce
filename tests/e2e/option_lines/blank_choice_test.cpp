// The blank of the stage synthesis chosen in the real options window of the
// main window on the example shaft, the project saved by the window, then
// the README's batch line with the stage synthesis: the kernel's report and
// its stage plan say that the kernel did what the chosen item says. The
// shaft's technology table holds its blank (operation 0), whose grades are
// those of its tolerances by the ISO tables: 1-5 124 ±0.5 (1.0 over
// 120..180 mm: IT14 is 1.00) gives surface 5 and the base 1 grade 14; 6-2
// D34 +0.4/-0.7 (1.1 over 30..50: IT15 1.00, IT16 1.60) surface 2 grade 16;
// 6-4 D24 +0.4/-0.7 (1.1 over 18..30: IT15 0.84, IT16 1.30) surface 4 grade
// 16; 1-3 44 ±0.5 (1.0 over 30..50: IT14 0.62, IT15 1.00) surface 3 grade
// 15. A blank made from the drawing takes the shaft's free tolerance of the
// blank (FREEDOP_ZAG), grade 14, for every surface.

#include "tests/e2e/batch_line.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::testing;

namespace {

class BlankChoice : public vz::shell::testing::ShownExampleWindow {
 protected:
  BlankChoice() : ShownExampleWindow("vz_blank_choice_") {}
  /// The stage synthesis of the README's batch line on a copy of the saved
  /// project in a folder of its own; its exit code, the report (UTF-8) and
  /// the stage plan kept.
  int synthesise(const std::string& name) {
    const fs::path dir = m_dir / ("run_" + name);
    fs::create_directories(dir);
    const fs::path p = dir / "P.VORz";
    fs::copy_file(m_project, p, fs::copy_options::overwrite_existing);
    const std::string cmd =
        "cd " + shellQuoted(dir.string()) + " && XDG_CONFIG_HOME=" + shellQuoted((dir / "cfg").string()) + " " +
        shellQuoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " --load-prepare-tkr-ttr=" + shellQuoted(p.string()) +
        " --exec-kernod-silence=4 >" + shellQuoted((dir / "out.txt").string()) + " 2>&1";
    const int st = std::system(cmd.c_str());
    m_out = slurpFile(dir / "out.txt");
    m_report = vz::os::cp866ToUtf8(slurpFile(dir / "$VORTENA.REZ"));
    m_plan = slurpFile(dir / "VORz.tmp" / "VORTENA.PLN");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  /// The grade of the blank (field 3) of each surface's row of the stage plan.
  std::map<int, int> blankGrades() const {
    std::map<int, int> grades;
    std::istringstream in(m_plan);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      int surface = 0, again = 0, grade = 0;
      if (fields >> surface >> again >> grade) grades[surface] = grade;
    }
    return grades;
  }
  std::string m_out, m_report, m_plan;
};

TEST_F(BlankChoice, TheItemChosenInTheWindowIsWhatTheStageSynthesisDoes) {
  vz::model::ui::Tfrm_all_Options options;
  Set_Options_GUI_Form(&options.optionsForm());
  Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, options.optionsForm(), modelState().vnvxOPTIONS);
  Load_Project_Options_To_GUI_Form(OPT_SECTION_NOVARIL, options.optionsForm(), modelState().vnvxOPTIONS);
  auto* zag = dynamic_cast<vz::model::ui::TRadioGroupBox*>(options.control("PLAN_USETTRZAG"));
  ASSERT_NE(zag, nullptr);

  const std::string wp12 = "WP12 Этапы без заготовки из технологии и без списка поверхностей заготовки zagSURFACES.";
  const struct {
    const char* name;
    QString item;
    const char* list;      // typed into the blank's surface list
    const char* stored;    // in the saved project
    const char* yesNo;     // of the report's line
    const char* listLine;  // "" for none
    bool told;             // WP12
    std::map<int, int> grades;
  } cases[] = {
      {"technology",
       "Использовать ЗАГОТОВКУ из таблицы \"Технология\"",
       "",
       "1",
       "  Да",
       "",
       false,
       {{1, 14}, {2, 16}, {3, 15}, {4, 16}, {5, 14}}},
      {"empty_list",
       "Задать состав ЗАГОТОВКИ списком поверхностей",
       "",
       "0",
       " Нет",
       "",
       true,
       {{1, 14}, {2, 14}, {3, 14}, {4, 14}, {5, 14}}},
      {"list",
       "Задать состав ЗАГОТОВКИ списком поверхностей",
       "1,2,3,4,5",
       "0",
       " Нет",
       "Поверхности заготовки: 1,2,3,4,5",
       false,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    options.show();
    QCoreApplication::processEvents();
    QAbstractButton* item = nullptr;
    for (QAbstractButton* b : zag->group()->buttons())
      if (b->text() == c.item) item = b;
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_TRUE(item->isChecked());
    if (options.zagSURFACES->isEnabled()) {
      options.zagSURFACES->setFocus();
      options.zagSURFACES->selectAll();
      QTest::keyClick(options.zagSURFACES, Qt::Key_Backspace);
      QTest::keyClicks(options.zagSURFACES, c.list);
    }
    options.close();  // what the window holds goes into the table
    ASSERT_TRUE(m_window->acFileSaveExecute());
    const std::string saved = slurpFile(m_project);
    std::string line = "\nPLAN_USETTRZAG=";
    line += c.stored;
    line += '\n';
    EXPECT_NE(saved.find(line), std::string::npos);

    EXPECT_EQ(synthesise(c.name), 0) << m_out;
    std::string yesNo = "Заготовка из технологической таблицы:";
    yesNo += c.yesNo;
    EXPECT_NE(m_report.find(yesNo), std::string::npos) << m_report;
    const std::size_t listed = m_report.find(*c.listLine ? c.listLine : "Поверхности заготовки:");
    EXPECT_EQ(listed != std::string::npos, *c.listLine != 0) << m_report;
    EXPECT_EQ(m_report.find(wp12) != std::string::npos, c.told) << m_report;
    ASSERT_FALSE(m_plan.empty()) << m_out;
    const std::map<int, int> grades = blankGrades();
    for (const auto& [surface, grade] : c.grades) {
      ASSERT_TRUE(grades.count(surface)) << surface << "\n" << m_plan;
      EXPECT_EQ(grades.at(surface), grade) << "surface " << surface;
    }
  }
  Set_Options_GUI_Form(nullptr);
}

}  // namespace
