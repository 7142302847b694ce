// The conversion of an old project in the main window gives byte for byte
// what the batch line gives, whatever project the window has open: the
// shipped example (UTF-8, as every example and the start project) or one of
// 1251. An old file naming no code page is read in the one its text is
// plainly in; the project open keeps its own when a conversion is refused.
// A file cut inside a letter is told as cut on both roads, and drawing rows
// of numbers beside the old type literals convert. The windows are grabbed.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/preparation_failures/conversion_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "tests/e2e/preparation_failures/shown_window.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::convertOnBatchLine;

using vz::testing::exampleText;
using vz::testing::slurpFile;

const fs::path kSource = VZ_SOURCE_DIR;

struct OldFixture {
  const char* what;
  std::string text;
};

/// old.VORk without its first three lines («[COMMONDATA]», «CODEPAGE=UTF8», a blank one).
std::string withoutHead(const std::string& text) { return text.substr(text.find("\n\n") + 2); }

std::vector<OldFixture> oldFixtures() {
  const std::string utf8 = slurpFile(kSource / "tests/e2e/workbench/fixtures/old.VORk");
  return {{"old.VORk (UTF-8, naming it)", utf8},
          {"old.VORk without its head (UTF-8, naming none)", withoutHead(utf8)},
          {"shaft_old.VORk (1251, naming none)", slurpFile(kSource / "tests/e2e/number_roads/fixtures/shaft_old.VORk")},
          {"project_old.VORk (1251, naming none)", slurpFile(kSource / "workbench/model/tests/data/project_old.VORk")}};
}

/// The shipped example written in 1251, as a project of that code page is.
std::string exampleIn1251() {
  std::string text = vz::os::utf8ToCp1251(exampleText());
  text.replace(text.find("CODEPAGE=UTF8"), 13, "CODEPAGE=1251");
  return text;
}

/// A project the window has open while it converts: the shipped example, as
/// every example and the start project are (UTF-8), and the same in 1251.
struct Open {
  const char* what;
  std::string text;
  TProjectCodePage page;
};

std::vector<Open> projectsOpen() {
  return {{"the example in UTF-8", exampleText(), TProjectCodePage::UTF8_},
          {"the example in 1251", exampleIn1251(), TProjectCodePage::_1251_}};
}

class ConversionCodePages : public ::testing::Test {
 protected:
  ConversionCodePages() : m_program("vz_conversion_code_pages_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  /// "p.VORk" holding `text` in a folder of its own.
  fs::path put(const std::string& folder, const std::string& text) {
    const fs::path dir = m_program.dir() / folder;
    fs::create_directories(dir);
    std::ofstream(dir / "p.VORk", std::ios::binary) << text;
    return dir / "p.VORk";
  }
  /// The window with `text` open as the project "open.VORz".
  void openProject(const std::string& folder, const std::string& text) {
    const fs::path dir = m_program.dir() / folder;
    fs::create_directories(dir);
    m_open = dir / "open.VORz";
    std::ofstream(m_open, std::ios::binary) << text;
    m_window.reset();  // it holds its project open
    vz::testing::openShownWindow(m_window, m_open);
  }
  /// The window's conversion of `old`, with the boxes it showed.
  std::vector<std::string> convertInWindow(const fs::path& old) {
    vz::testing::Boxes boxes;
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(old.string());
    return boxes.texts;
  }
  /// The window with the table page `page` in front.
  void grabWindow(const std::string& stem, int page) {
    m_window->pcMain->setCurrentIndex(page);
    QCoreApplication::processEvents();
    m_window->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() / (stem + ".png")).string()));
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_open;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

// The project's three old fixtures, and old.VORk naming no code page: with
// the example open in UTF-8 and in 1251, the window converts each without a
// box, byte for byte as the batch line does with exit 0, and shows its
// surface types as the literals they were.
TEST_F(ConversionCodePages, TheWindowConvertsAsTheBatchLineWhateverProjectIsOpen) {
  const std::vector<Open> opens = projectsOpen();
  int n = 0;
  for (const Open& open : opens) {
    SCOPED_TRACE(open.what);
    ASSERT_NO_FATAL_FAILURE(openProject("open" + std::to_string(++n), open.text));
    ASSERT_EQ(modelState().CURRENT_Project_CodePage, open.page);
    int k = 0;
    for (const OldFixture& f : oldFixtures()) {
      SCOPED_TRACE(f.what);
      const std::string tag = std::to_string(n) + "_" + std::to_string(++k);
      const fs::path batchOld = put("batch" + tag, f.text);
      std::string err;
      ASSERT_EQ(convertOnBatchLine(batchOld, err), 0) << err;
      const fs::path windowOld = put("window" + tag, f.text);
      const std::vector<std::string> boxes = convertInWindow(windowOld);
      EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
      const fs::path made = windowOld.parent_path() / "p.VORz";
      EXPECT_EQ(slurpFile(made), slurpFile(batchOld.parent_path() / "p.VORz"));
      EXPECT_NE(m_window->windowTitle().toStdString().find(made.string()), std::string::npos);
      EXPECT_EQ(modelState().TABLE_GRIDS[GRID_SURF]->cell(2, 2), "ВАЛ");
      if (n == 1 && k == 3) grabWindow("conversion_shaft_old_with_example_open", vz::shell::ui::PAGE_SURF);
      // The next conversion starts from the project asked for, not the one made.
      ASSERT_NO_FATAL_FAILURE(openProject("open" + std::to_string(n), open.text));
    }
  }
  // The batch line converted old.VORk naming none with exit 0 above; it was
  // refused (exit 30) when a file naming none was read as 1251 there.
}

// A refused conversion leaves the code page of the project open, so that
// its save writes it as it was read: the example of UTF-8, a refused file
// naming 1251 given, is saved in UTF-8 still.
TEST_F(ConversionCodePages, ARefusedConversionLeavesTheCodePageOfTheProjectOpen) {
  ASSERT_NO_FATAL_FAILURE(openProject("open", exampleText()));
  const std::string cutNaming1251 =
      "[COMMONDATA]\nCODEPAGE=1251\n" +
      slurpFile(kSource / "tests/e2e/number_roads/fixtures/shaft_old.VORk").substr(0, 500);
  const std::vector<std::string> boxes = convertInWindow(put("cut", cutNaming1251));
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find("вероятно, он обрезан"), std::string::npos) << boxes[0];
  EXPECT_EQ(modelState().CURRENT_Project_CodePage, TProjectCodePage::UTF8_);
  {
    vz::testing::Boxes none;
    vz::os::ScopedDialogPresenter scoped(none);
    ASSERT_TRUE(m_window->acFileSaveExecute()) << ::testing::PrintToString(none.texts);
  }
  const std::string saved = slurpFile(m_open);
  EXPECT_EQ(saved.rfind("[COMMONDATA]\nCODEPAGE=UTF8\n", 0), 0u) << saved.substr(0, 80);
  EXPECT_NE(saved.find("; 1-ЛВ,6-ПР,7-ВАЛ"), std::string::npos) << "its letters in UTF-8";
}

// old.VORk cut at 200 bytes, inside the «Л» of its first drawing row: told
// on both roads as a file cut in line 11, never as one of 1251; then
// old.VORk with the kinds of its drawing rows as numbers converts on both
// roads alike. Each box and window is grabbed.
TEST_F(ConversionCodePages, ACutLetterIsToldAsCutAndDrawingRowsOfNumbersConvert) {
  const std::string old = slurpFile(kSource / "tests/e2e/workbench/fixtures/old.VORk");
  const std::string cut =
      "в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой 11 "
      "раздела [dimsPARAM] - вероятно, он обрезан.";
  const fs::path batchCut = put("batch_cut", old.substr(0, 200));
  std::string err;
  EXPECT_EQ(convertOnBatchLine(batchCut, err), 30) << err;
  EXPECT_NE(err.find("Файл проекта «" + batchCut.string() + "»: " + cut), std::string::npos) << err;
  EXPECT_EQ(err.find("CODEPAGE=1251"), std::string::npos) << err;

  ASSERT_NO_FATAL_FAILURE(openProject("open", exampleText()));
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const fs::path windowCut = put("window_cut", old.substr(0, 200));
  const vz::testing::GrabbedBoxes told = vz::testing::grabBoxesDuring(
      *m_window, "conversion_cut_letter", [&] { m_window->acConvertVORkExecute(windowCut.string()); });
  EXPECT_EQ(told.shown, 1);
  EXPECT_NE(told.label.find(cut), std::string::npos) << told.label;
  EXPECT_EQ(told.label.find("CODEPAGE=1251"), std::string::npos) << told.label;
  EXPECT_FALSE(fs::exists(windowCut.parent_path() / "p.VORz"));

  std::string numbered = old;
  numbered.replace(numbered.find("1=1, 3, ЛВ,"), 13, "1=1, 3, 1,");
  numbered.replace(numbered.find("2=4, 2, ВАЛ,"), 15, "2=4, 2, 2,");
  const fs::path batchNumbered = put("batch_numbered", numbered);
  ASSERT_EQ(convertOnBatchLine(batchNumbered, err), 0) << err;
  const fs::path windowNumbered = put("window_numbered", numbered);
  const vz::testing::GrabbedBoxes none = vz::testing::grabBoxesDuring(
      *m_window, "conversion_numbered_kinds", [&] { m_window->acConvertVORkExecute(windowNumbered.string()); });
  EXPECT_EQ(none.shown, 0) << none.label;
  EXPECT_EQ(slurpFile(windowNumbered.parent_path() / "p.VORz"), slurpFile(batchNumbered.parent_path() / "p.VORz"));
  EXPECT_EQ(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 1), "60");
  grabWindow("conversion_numbered_kinds_converted", vz::shell::ui::PAGE_TKR);
}

// An old file whose lines are of two code pages (a line pasted from a file of
// the other) is refused on both roads with one reason, whatever project the
// window has open, and nothing is made; a comment in the other code page
// reaches no project and changes nothing: the window converts such a file
// byte for byte as the batch line does, its types read as they were written.
TEST_F(ConversionCodePages, LinesOfTwoCodePagesAreRefusedAndACommentChangesNothing) {
  const std::string old = slurpFile(kSource / "tests/e2e/workbench/fixtures/old.VORk");
  const std::string shaft = slurpFile(kSource / "tests/e2e/number_roads/fixtures/shaft_old.VORk");
  std::string u8With1251 = withoutHead(old);  // its line 3, «2=ВАЛ, …», in 1251
  const std::size_t from = u8With1251.find("2=ВАЛ"), to = u8With1251.find('\n', from);
  u8With1251.replace(from, to - from, vz::os::utf8ToCp1251(u8With1251.substr(from, to - from)));
  const std::string reason =
      "строка 3: строки файла записаны в двух кодировках: строка 2 - в кодировке UTF-8 («1=ЛВ, 0, 0, Ra6.3, 0, 0, 0, "
      "15»), строка 3 - в кодировке 1251 («2=ВАЛ, 1, 0, Ra1.6, 0, 15, 60, 15»)";
  // A comment in the other code page, first in the surfaces' section.
  auto noted = [](std::string text, const std::string& note) {
    return text.insert(text.find("[surfsPARAM]\n") + 13, note);
  };
  const std::string commented[] = {noted(withoutHead(old), vz::os::utf8ToCp1251("; 1=примечание\n")),
                                   noted(shaft, "; 1=примечание\n")};
  const std::vector<Open> opens = projectsOpen();
  int n = 0;
  for (const Open& open : opens) {
    SCOPED_TRACE(open.what);
    const std::string tag = std::to_string(++n);
    ASSERT_NO_FATAL_FAILURE(openProject("open" + tag, open.text));
    const fs::path batchMixed = put("batch_mixed" + tag, u8With1251);
    std::string err;
    EXPECT_EQ(convertOnBatchLine(batchMixed, err), 30) << err;
    EXPECT_NE(err.find("Файл проекта «" + batchMixed.string() + "», " + reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(batchMixed.parent_path() / "p.VORz"));
    const fs::path windowMixed = put("window_mixed" + tag, u8With1251);
    const std::vector<std::string> boxes = convertInWindow(windowMixed);
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("Файл проекта «" + windowMixed.string() + "», " + reason), std::string::npos) << boxes[0];
    EXPECT_FALSE(fs::exists(windowMixed.parent_path() / "p.VORz"));
    EXPECT_EQ(modelState().CURRENT_Project_CodePage, open.page);
    int k = 0;
    for (const std::string& text : commented) {
      SCOPED_TRACE(k);
      const std::string ktag = tag + "_" + std::to_string(++k);
      const fs::path batchOld = put("batch_note" + ktag, text);
      ASSERT_EQ(convertOnBatchLine(batchOld, err), 0) << err;
      const fs::path windowOld = put("window_note" + ktag, text);
      const std::vector<std::string> none = convertInWindow(windowOld);
      EXPECT_TRUE(none.empty()) << ::testing::PrintToString(none);
      EXPECT_EQ(slurpFile(windowOld.parent_path() / "p.VORz"), slurpFile(batchOld.parent_path() / "p.VORz"));
      EXPECT_EQ(modelState().TABLE_GRIDS[GRID_SURF]->cell(2, 2), "ВАЛ");
      ASSERT_NO_FATAL_FAILURE(openProject("open" + tag, open.text));
    }
  }
  ASSERT_NO_FATAL_FAILURE(openProject("open_grab", exampleText()));
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const fs::path grabbed = put("grab_mixed", u8With1251);
  const vz::testing::GrabbedBoxes told = vz::testing::grabBoxesDuring(
      *m_window, "conversion_two_code_pages", [&] { m_window->acConvertVORkExecute(grabbed.string()); });
  EXPECT_EQ(told.shown, 1);
  EXPECT_NE(told.label.find(reason), std::string::npos) << told.label;
}

}  // namespace
