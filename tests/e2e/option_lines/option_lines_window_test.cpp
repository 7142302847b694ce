// The main window's open on the example shaft with option lines edited by
// hand: one warning box names the option, what is written and what is
// taken, the table holds what was taken, and the project saved by the
// window opens again without a word. A real written with an exponent and no
// point keeps its text and reaches the kernel as the same number. The shipped examples, each saved by
// the window, and a converted old project open without a box. The warning
// box is grabbed for a look.

#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/option_lines/option_edits.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/model/vork_convert.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::testing;

namespace {

class OptionLinesWindow : public vz::shell::testing::ShownExampleWindow {
 protected:
  OptionLinesWindow() : ShownExampleWindow("vz_option_lines_window_") {}
  static std::string option(const char* key) {
    for (std::string_view section : {OPT_SECTION_OPTIONS, OPT_SECTION_NOVARIL})
      if (const std::int32_t i = Get_Option_Index(section, key, modelState().vnvxOPTIONS); i >= 0)
        return modelState().vnvxOPTIONS[static_cast<std::size_t>(i)].Value;
    return "(none)";
  }
  /// Opens a project with every box kept; the open's result.
  int open(const fs::path& p, Boxes& boxes) {
    vz::os::ScopedDialogPresenter scoped(boxes);
    return m_window->Open_VORz_Project(p.string());
  }
  fs::path write(const std::string& name, const std::string& text) {
    const fs::path p = m_dir / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
    return p;
  }
};

TEST_F(OptionLinesWindow, EachEditedOptionIsToldInOneBoxAndSavedAsTaken) {
  int n = 0;
  for (const OptionEdit& e : kOptionEdits) {
    SCOPED_TRACE(e.to);
    const std::string text = editedShaft(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = write("edited" + std::to_string(++n) + ".VORz", text);
    Boxes boxes;
    ASSERT_GE(open(p, boxes), 0);
    if (*e.said) {
      ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
      EXPECT_EQ(boxes.texts[0], openWarning(p.string(), e.said));
    } else {
      EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
    }
    EXPECT_EQ(option(e.key), e.taken);
    // Saved by the window, the file holds what was taken and opens without a word.
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      ASSERT_TRUE(m_window->acFileSaveExecute());
    }
    std::string line = "\n";
    line += e.key;
    line += '=';
    line += e.taken;
    line += '\n';
    EXPECT_NE(slurpFile(p).find(line), std::string::npos);
    Boxes again;
    ASSERT_GE(open(p, again), 0);
    EXPECT_TRUE(again.texts.empty()) << ::testing::PrintToString(again.texts);
    EXPECT_EQ(option(e.key), e.taken);
  }
}

// Opened from a file, a real written with an exponent and no point is told
// nothing, the options window shows its number and, looked at and closed,
// keeps the text; the window's calculation gives the kernel the form it
// reads as that number, which its report echoes; the saved project keeps
// the text.
TEST_F(OptionLinesWindow, ARealWithAnExponentAndNoPointReachesTheKernelAsTheSameNumber) {
  vz::model::ui::Tfrm_all_Options options;
  Set_Options_GUI_Form(&options.optionsForm());
  int n = 0;
  for (const KernelFormEdit& e : kKernelFormEdits) {
    SCOPED_TRACE(e.to);
    const std::string text = editedShaft(e);
    ASSERT_FALSE(text.empty());
    const fs::path p = write("exponent" + std::to_string(++n) + ".VORz", text);
    Boxes boxes;
    ASSERT_GE(open(p, boxes), 0);
    EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
    const std::string edit = e.to;
    const std::string key = edit.substr(0, edit.find('='));
    const std::string written = edit.substr(key.size() + 1, edit.size() - key.size() - 2);
    EXPECT_EQ(option(key.c_str()), written);
    auto* spin = qobject_cast<QDoubleSpinBox*>(options.control(key.c_str()));
    ASSERT_TRUE(spin);
    const std::string kernel = e.kernel;
    EXPECT_DOUBLE_EQ(spin->value(), std::stod(kernel.substr(key.size() + 1)));
    UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, options.optionsForm(), modelState().vnvxOPTIONS);
    EXPECT_EQ(option(key.c_str()), written);
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_EQ(m_window->acKernod_Execute(1), 0);
    }
    EXPECT_NE(slurpFile(modelState().KERNEL_WORK_FILES[kwfOPT]).find("\n" + kernel + "\n"), std::string::npos);
    EXPECT_NE(slurpFile(modelState().CURRENT_VORz_Files.ReportFile).find(e.echo), std::string::npos);
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      ASSERT_TRUE(m_window->acFileSaveExecute());
    }
    EXPECT_NE(slurpFile(p).find("\n" + edit), std::string::npos);
  }
  Set_Options_GUI_Form(nullptr);
}

TEST_F(OptionLinesWindow, AProjectCutInsideItsOptionsIsToldWhichTookTheirDefaults) {
  const std::string text = cutShaft();
  ASSERT_FALSE(text.empty());
  const fs::path p = write("cut.VORz", text);
  Boxes boxes;
  ASSERT_GE(open(p, boxes), 0);
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0], openWarning(p.string(), cutShaftSaid()));
  // The shaft's LGAUSS=2 is lost with the cut: the calculation would take 5.
  EXPECT_EQ(option("LGAUSS"), "5");
}

TEST_F(OptionLinesWindow, ExamplesTheirSavedCopiesAndAConvertedProjectOpenWithoutABox) {
  int seen = 0;
  for (const auto& f : fs::directory_iterator(fs::path(VZ_BIN_DIR) / "EXT")) {
    const std::string name = f.path().filename().string();
    if (!name.starts_with("VORTENA.ET")) continue;
    SCOPED_TRACE(name);
    ++seen;
    const fs::path p = write("example_" + name.substr(8) + ".VORz", slurpFile(f.path()));
    Boxes boxes;
    ASSERT_GE(open(p, boxes), 0);
    EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      ASSERT_TRUE(m_window->acFileSaveExecute());
    }
    // Kept for a comparison of the kernel's reports by hand.
    const fs::path kept = vz::shell::testing::artefactsDir() / "option_lines_saved";
    fs::create_directories(kept);
    fs::copy_file(p, kept / p.filename(), fs::copy_options::overwrite_existing);
    Boxes again;
    ASSERT_GE(open(p, again), 0);
    EXPECT_TRUE(again.texts.empty()) << ::testing::PrintToString(again.texts);
  }
  EXPECT_EQ(seen, 10);
  // An old project converted as the window's command converts it.
  const fs::path old = write("old.VORk", slurpFile(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk"));
  Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(old.string());
  }
  EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(option("FREEDOP"), "12");
  // The same old project with a decimal comma in its options: told after the conversion.
  std::string comma = slurpFile(old);
  comma.replace(comma.find("FREEDOP=12\n"), 11, "FREEDOP=12\nZKPR=1,5\n");
  const fs::path older = write("older.VORk", comma);
  Boxes told;
  {
    vz::os::ScopedDialogPresenter scoped(told);
    m_window->acConvertVORkExecute(older.string());
  }
  ASSERT_EQ(told.texts.size(), 1u) << ::testing::PrintToString(told.texts);
  EXPECT_EQ(told.texts[0], openWarning(fs::path(older).replace_extension(".VORz").string(), kOptionEdits[2].said));
  EXPECT_EQ(option("ZKPR"), "1.3");
}

// The box as the user sees it, with the program's own dialogs.
TEST_F(OptionLinesWindow, TheWarningBoxIsGrabbed) {
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const struct {
    std::string text;
    const char* file;
    std::string said;
  } cases[] = {
      {editedShaft(kOptionEdits[2]), "option_lines_comma_range.png", kOptionEdits[2].said},
      {cutShaft(), "option_lines_cut.png", cutShaftSaid()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path p = write(std::string(c.file) + ".VORz", c.text);
    std::string shown;
    bool grabbed = false;
    vz::dialogs::testing::whenDialogShown([&](vz::dialogs::TLazMessageDialog& dlg) {
      shown = dlg.MsgLabel->text().toStdString();
      grabbed = dlg.grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / c.file).string()));
      QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    // A box that would not be found is closed all the same: the test never blocks.
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
    EXPECT_TRUE(grabbed);
    // The box breaks a line wider than the screen at a blank.
    const auto flat = [](std::string t) {
      std::replace(t.begin(), t.end(), '\n', ' ');
      return t;
    };
    EXPECT_EQ(flat(shown), flat(openWarning(p.string(), c.said)));
  }
  m_window->grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "option_lines_window.png").string()));
  vz::dialogs::uninstallQtDialogPresenter();
}

// The options window after the open shows the values taken, which the kernel gets.
TEST_F(OptionLinesWindow, TheOptionsWindowShowsTheValuesTaken) {
  vz::model::ui::Tfrm_all_Options options;
  Set_Options_GUI_Form(&options.optionsForm());
  std::string text = editedShaft(kOptionEdits[2]);  // ZKPR=1,5
  text.replace(text.find("LGAUSS=5\n"), 9, "LGAUSS=-5\n");
  text.replace(text.find("POGR=0.50\n"), 10, "POGR=1,5\n");
  const fs::path p = write("shown.VORz", text);
  Boxes boxes;
  ASSERT_GE(open(p, boxes), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(
      boxes.texts[0],
      "Параметры расчета проекта «" + p.string() +
          "» прочитаны не так, как записаны в файле:\n- [OPTIONS] LGAUSS=-5 вне диапазона 2..7 окна «Параметры»: "
          "принято 2 (ближайшая граница);\n- " +
          kOptionEdits[2].said +
          ";\n- [OPTIONS] POGR=1,5: число записано с десятичной запятой и прочитано как 1.5.\nПроверьте их в окне "
          "«Параметры расчета» и сохраните проект.");
  auto* lgauss = qobject_cast<QSpinBox*>(options.control("LGAUSS"));
  auto* zkpr = qobject_cast<QDoubleSpinBox*>(options.control("ZKPR"));
  auto* pogr = qobject_cast<QDoubleSpinBox*>(options.control("POGR"));
  ASSERT_TRUE(lgauss && zkpr && pogr);
  EXPECT_EQ(lgauss->value(), 2);
  EXPECT_DOUBLE_EQ(zkpr->value(), 1.3);
  EXPECT_DOUBLE_EQ(pogr->value(), 1.5);
  options.resize(1280, 760);
  options.show();
  QCoreApplication::processEvents();
  options.grab().save(
      QString::fromStdString((vz::shell::testing::artefactsDir() / "option_lines_options_window.png").string()));
  // Looked at and closed, the window changes nothing of what was taken.
  options.close();
  Load_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, options.optionsForm(), modelState().vnvxOPTIONS);
  UnLoad_Project_Options_To_GUI_Form(OPT_SECTION_OPTIONS, options.optionsForm(), modelState().vnvxOPTIONS);
  EXPECT_EQ(option("LGAUSS"), "2");
  EXPECT_EQ(option("ZKPR"), "1.3");
  EXPECT_EQ(option("POGR"), "1.5");
  Set_Options_GUI_Form(nullptr);
}

}  // namespace
