// The conversion of an old project, on the batch line and in the main
// window: a project beside the old file is never replaced unasked (the batch
// refuses with code 30, the window asks and «Нет» leaves it), and a file
// that is no old project, or not in the code page it names, is refused with
// its reason and makes no file. The reasons are written here by hand from
// the files made: the old project's fixture put into UTF-8 under a 1251
// head has its first letter beyond ASCII in line 7. A good old project beside
// nothing converts to the fixture's converted project, byte for byte.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/preparation_failures/conversion_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "tests/e2e/preparation_failures/shown_window.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::convertOnBatchLine;

using vz::testing::slurpFile;

const fs::path kFixtures = fs::path(VZ_SOURCE_DIR) / "workbench/model/tests/data";

using vz::testing::exampleText;

std::string randomBytes(std::size_t n) {
  std::string out;
  std::uint32_t x = 88172645u;  // xorshift, fixed: the same bytes in every run
  for (std::size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out += static_cast<char>(x & 0xFF);
  }
  return out;
}

struct OldFile {
  const char* what;
  std::string text;
  std::string reason;  ///< what the refusal says after "Файл проекта «old»"
};

std::vector<OldFile> oldFiles() {
  return {
      {"random bytes", randomBytes(3000), ": в файле нет ни одного раздела старого проекта"},
      {"an empty file", "", ": файл пуст (0 байт)"},
      {"UTF-8 under a head of 1251",
       "[COMMONDATA]\nCODEPAGE=1251\n" + vz::os::cp1251ToUtf8(slurpFile(kFixtures / "project_old.VORk")),
       ", строка 7: файл называет кодировку 1251 ([COMMONDATA] CODEPAGE=1251), а его текст записан в кодировке UTF-8"},
  };
}

/// The boxes kept, and a question answered with `answer`.
struct Answering : vz::testing::Boxes {
  explicit Answering(int a) : answer(a) {}
  int answer;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    const int given = Boxes::showDialog(c, text, k, b, s);
    return (b & vz::os::mbYes) != 0 ? answer : given;
  }
};

class ConversionRefusals : public ::testing::Test {
 protected:
  ConversionRefusals() : m_program("vz_conversion_refusals_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  /// "p.VORk" with the text in a folder of its own, a good project "p.VORz" beside it when asked.
  fs::path put(const std::string& folder, const std::string& text, bool projectBeside) {
    const fs::path dir = m_program.dir() / folder;
    fs::create_directories(dir);
    std::ofstream(dir / "p.VORk", std::ios::binary) << text;
    if (projectBeside) std::ofstream(dir / "p.VORz", std::ios::binary) << exampleText();
    return dir / "p.VORk";
  }
  void openExample() {
    m_example = m_program.copyExampleProject();
    vz::testing::openShownWindow(m_window, m_example);
  }
  vz::shell::testing::ProgramFolder m_program;
  fs::path m_example;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

// A file that is no old project is told for what it is, the project beside
// it or not: moving that project would not make the file convert. A good
// old project beside a project is refused for that project.
TEST_F(ConversionRefusals, TheBatchLineNeverReplacesAProjectAndRefusesWhatIsNoOldProject) {
  int n = 0;
  for (const OldFile& c : oldFiles()) {
    SCOPED_TRACE(c.what);
    const fs::path old = put("batch" + std::to_string(++n), c.text, true);
    const fs::path project = old.parent_path() / "p.VORz";
    std::string err;
    EXPECT_EQ(convertOnBatchLine(old, err), 30) << err;
    EXPECT_NE(err.find("Файл проекта «" + old.string() + "»" + c.reason), std::string::npos) << err;
    EXPECT_EQ(err.find("файл уже существует"), std::string::npos) << err;
    EXPECT_EQ(slurpFile(project), exampleText()) << "the project beside is as it was";
    // Beside nothing: the same reason, and no file made.
    fs::remove(project);
    EXPECT_EQ(convertOnBatchLine(old, err), 30) << err;
    EXPECT_NE(err.find("Файл проекта «" + old.string() + "»" + c.reason), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(project));
    EXPECT_EQ(slurpFile(old), c.text);
  }
  const fs::path good = put("batch_good", slurpFile(kFixtures / "project_old.VORk"), true);
  const fs::path project = good.parent_path() / "p.VORz";
  std::string err;
  EXPECT_EQ(convertOnBatchLine(good, err), 30) << err;
  EXPECT_NE(err.find("Файл проекта «" + project.string() +
                     "»: файл уже существует, и преобразование его не заменяет - старый проект «" + good.string() +
                     "» не преобразован"),
            std::string::npos)
      << err;
  EXPECT_EQ(slurpFile(project), exampleText()) << "the project beside is as it was";
  fs::remove(project);
  EXPECT_EQ(convertOnBatchLine(good, err), 0) << err;
  EXPECT_EQ(slurpFile(project), slurpFile(kFixtures / "project_old_converted.VORz"));
}

// A file that is no old project is refused before any question, the project
// beside it left as it was; a good old project is asked about, and «Нет»
// leaves the project.
TEST_F(ConversionRefusals, TheWindowAsksAndNoLeavesTheProjectAndYesStillRefusesWhatIsNoOldProject) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string caption = m_window->windowTitle().toStdString();
  int n = 0;
  for (const OldFile& c : oldFiles()) {
    SCOPED_TRACE(c.what);
    const fs::path old = put("window" + std::to_string(++n), c.text, true);
    const fs::path project = old.parent_path() / "p.VORz";
    {
      Answering yes(vz::os::mrYes);
      vz::os::ScopedDialogPresenter scoped(yes);
      m_window->acConvertVORkExecute(old.string());
      ASSERT_EQ(yes.texts.size(), 1u) << ::testing::PrintToString(yes.texts);
      EXPECT_NE(yes.texts[0].find("Conversation VORk ERROR: " + old.string() + "\nФайл проекта «" + old.string() + "»" +
                                  c.reason),
                std::string::npos)
          << yes.texts[0];
    }
    EXPECT_EQ(slurpFile(project), exampleText()) << "a refused conversion writes nothing";
    EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  }
  // The window reads a file naming no code page in that of the project open
  // (the example's UTF-8): the good old project names its own.
  const std::string good1251 = "[COMMONDATA]\nCODEPAGE=1251\n" + slurpFile(kFixtures / "project_old.VORk");
  const fs::path old = put("window_no", good1251, true);
  const fs::path project = old.parent_path() / "p.VORz";
  {
    Answering no(vz::os::mrNo);
    vz::os::ScopedDialogPresenter scoped(no);
    m_window->acConvertVORkExecute(old.string());
    ASSERT_EQ(no.texts.size(), 1u) << ::testing::PrintToString(no.texts);
    EXPECT_EQ(no.texts[0].rfind("Проект " + project.string() + " уже существует.", 0), 0u) << no.texts[0];
  }
  EXPECT_EQ(slurpFile(project), exampleText()) << "«Нет» leaves the project as it was";
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  // A good old project beside nothing: no question, the fixture's project, opened.
  const fs::path good = put("window_good", good1251, false);
  vz::testing::Boxes none;
  {
    vz::os::ScopedDialogPresenter scoped(none);
    m_window->acConvertVORkExecute(good.string());
  }
  EXPECT_TRUE(none.texts.empty()) << ::testing::PrintToString(none.texts);
  const fs::path made = good.parent_path() / "p.VORz";
  EXPECT_EQ(slurpFile(made), slurpFile(kFixtures / "project_old_converted.VORz"));
  EXPECT_NE(m_window->windowTitle().toStdString().find(made.string()), std::string::npos);
}

// The program's own question, grabbed with the window behind it; closing it
// is no «Да», and the project stays. Then the refusal of the random file
// beside the same project, grabbed too: no question before it.
TEST_F(ConversionRefusals, TheWindowsOwnBoxesAreGrabbed) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path old = put("grab", "[COMMONDATA]\nCODEPAGE=1251\n" + slurpFile(kFixtures / "project_old.VORk"), true);
  const fs::path project = old.parent_path() / "p.VORz";
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const vz::testing::GrabbedBoxes asked = vz::testing::grabBoxesDuring(
      *m_window, "conversion_question", [&] { m_window->acConvertVORkExecute(old.string()); });
  EXPECT_EQ(asked.shown, 1);
  EXPECT_NE(asked.label.find("уже существует"), std::string::npos) << asked.label;
  EXPECT_EQ(slurpFile(project), exampleText());
  std::ofstream(old, std::ios::binary) << oldFiles()[0].text;
  const vz::testing::GrabbedBoxes refused = vz::testing::grabBoxesDuring(
      *m_window, "conversion_refusal", [&] { m_window->acConvertVORkExecute(old.string()); });
  EXPECT_EQ(refused.shown, 1);
  EXPECT_NE(refused.label.find("нет ни одного раздела старого проекта"), std::string::npos) << refused.label;
  EXPECT_EQ(slurpFile(project), exampleText());
}

const fs::path kOldWorkbench = fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk";
const fs::path kShaftOld = fs::path(VZ_SOURCE_DIR) / "tests/e2e/number_roads/fixtures/shaft_old.VORk";

/// The rows of the table that hold anything in a column past the row number.
int filledRows(const GridModel& g) {
  int n = 0;
  for (int r = 1; r < g.rowCount(); ++r)
    for (int c = 1; c < g.colCount(); ++c)
      if (g.cell(c, r).find_first_not_of(' ') != std::string::npos) {
        ++n;
        break;
      }
  return n;
}

// «Да» replaces the project with the conversion alone: byte for byte what
// the batch line writes of the same old file with nothing beside it, and the
// stage plan of the project replaced is gone from the tables too.
TEST_F(ConversionRefusals, YesReplacesTheProjectWithTheBatchConversionAlone) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path alone = put("alone", slurpFile(kOldWorkbench), false);
  std::string err;
  ASSERT_EQ(convertOnBatchLine(alone, err), 0) << err;
  const std::string batch = slurpFile(alone.parent_path() / "p.VORz");
  const fs::path old = put("yes", slurpFile(kOldWorkbench), true);
  {
    Answering yes(vz::os::mrYes);
    vz::os::ScopedDialogPresenter scoped(yes);
    m_window->acConvertVORkExecute(old.string());
    ASSERT_EQ(yes.texts.size(), 1u) << ::testing::PrintToString(yes.texts);
    EXPECT_NE(yes.texts[0].find("уже существует"), std::string::npos);
  }
  EXPECT_EQ(slurpFile(old.parent_path() / "p.VORz"), batch);
  EXPECT_EQ(filledRows(*modelState().TABLE_GRIDS[GRID_SURF]), 4);
  EXPECT_EQ(filledRows(*modelState().TABLE_GRIDS[GRID_PLN]), 0) << "the example's six plan rows are gone";
  for (const auto& e : fs::directory_iterator(old.parent_path()))
    EXPECT_NE(e.path().filename().string()[0], '.') << "the new file made beside is gone: " << e.path();
}

// The shipped example offered as an old project on either road, under the
// old name or its own: refused as a project of the new format, untouched,
// and the window asks nothing.
TEST_F(ConversionRefusals, AProjectOfTheNewFormatIsRefusedOnBothRoads) {
  const std::string said = "это уже проект нового формата ([COMMONDATA] называет стиль столбцов нового формата";
  const std::string needless = "преобразовывать его не нужно";
  // The example in a folder of its own, as p.VORz itself or copied to p.VORk.
  auto offered = [&](const std::string& road, bool ownName) {
    const fs::path dir = m_program.dir() / (road + (ownName ? "_own" : "_copy"));
    fs::create_directories(dir);
    const fs::path given = dir / (ownName ? "p.VORz" : "p.VORk");
    std::ofstream(given, std::ios::binary) << exampleText();
    return given;
  };
  for (const bool ownName : {false, true}) {
    SCOPED_TRACE(ownName ? "p.VORz itself" : "copied to p.VORk");
    const fs::path given = offered("batch", ownName);
    const fs::path dir = given.parent_path();
    std::string err;
    EXPECT_EQ(convertOnBatchLine(given, err), 30) << err;
    EXPECT_NE(err.find("Файл проекта «" + given.string() + "»: " + said), std::string::npos) << err;
    EXPECT_NE(err.find(needless), std::string::npos) << err;
    EXPECT_EQ(slurpFile(given), exampleText());
    EXPECT_EQ(fs::exists(dir / "p.VORz"), ownName);
  }
  ASSERT_NO_FATAL_FAILURE(openExample());
  for (const bool ownName : {false, true}) {
    SCOPED_TRACE(ownName ? "window, p.VORz itself" : "window, copied to p.VORk");
    const fs::path given = offered("window", ownName);
    const fs::path dir = given.parent_path();
    Answering yes(vz::os::mrYes);
    {
      vz::os::ScopedDialogPresenter scoped(yes);
      m_window->acConvertVORkExecute(given.string());
    }
    ASSERT_EQ(yes.texts.size(), 1u) << ::testing::PrintToString(yes.texts);
    EXPECT_NE(yes.texts[0].find("Conversation VORk ERROR: " + given.string() + "\nФайл проекта «" + given.string() +
                                "»: " + said),
              std::string::npos)
        << yes.texts[0];
    EXPECT_EQ(slurpFile(given), exampleText());
    EXPECT_EQ(fs::exists(dir / "p.VORz"), ownName);
    EXPECT_NE(m_window->windowTitle().toStdString().find(m_example.string()), std::string::npos);
  }
}

// A cut old project is told as the open tells it, on both roads: cut before
// its options, refused with where it ends; every section twice, converted
// with each repeat told.
TEST_F(ConversionRefusals, ACutOldProjectIsToldOnBothRoads) {
  const std::string shaft = slurpFile(kShaftOld);
  auto cut = [](int line) {
    return "»: в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой " +
           std::to_string(line) + " раздела [dimsPARAM.T] - вероятно, он обрезан.";
  };
  auto twice = [](int line, int first) {
    return "»: раздел [dimsPARAM] повторяется в строке " + std::to_string(line) + " (первый раз в строке " +
           std::to_string(first) + "): читается только первый, повтор пропущен.";
  };
  const fs::path cutOld = put("cut_batch", shaft.substr(0, 500), false);
  std::string err;
  EXPECT_EQ(convertOnBatchLine(cutOld, err), 30) << err;
  EXPECT_NE(err.find("Файл проекта «" + cutOld.string() + cut(21)), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(cutOld.parent_path() / "p.VORz"));
  const fs::path twiceOld = put("twice_batch", shaft + "\n" + shaft, false);
  EXPECT_EQ(convertOnBatchLine(twiceOld, err), 0) << err;
  EXPECT_NE(err.find("предупреждение шага --covert-vork: Файл проекта «" + twiceOld.string() + twice(55, 12)),
            std::string::npos)
      << err;

  // In the window the cut file names its code page: two lines more.
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string head = "[COMMONDATA]\nCODEPAGE=1251\n";
  const fs::path cutWindow = put("cut_window", head + shaft.substr(0, 500), false);
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(cutWindow.string());
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_NE(boxes.texts[0].find("Файл проекта «" + cutWindow.string() + cut(23)), std::string::npos) << boxes.texts[0];
  EXPECT_FALSE(fs::exists(cutWindow.parent_path() / "p.VORz"));
  const fs::path twiceWindow = put("twice_window", head + shaft + "\n" + shaft, false);
  boxes.texts.clear();
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(twiceWindow.string());
  }
  ASSERT_FALSE(boxes.texts.empty());
  EXPECT_NE(boxes.texts.back().find("Файл проекта «" + twiceWindow.string() + twice(57, 14)), std::string::npos)
      << boxes.texts.back();
  EXPECT_EQ(slurpFile(twiceWindow.parent_path() / "p.VORz"), slurpFile(twiceOld.parent_path() / "p.VORz"));
}

// A folder that cannot be written is named on both roads, the log keeping
// its line. A folder without a write bit is read-only for root too; the
// same for an ordinary user in a folder of root's was tried by hand.
TEST_F(ConversionRefusals, AFolderThatCannotBeWrittenIsNamedOnBothRoads) {
  const std::string named = "» запись запрещена (нет права на запись в эту папку)";
  const fs::path old = put("ro_batch", slurpFile(kOldWorkbench), false);
  const fs::path dir = old.parent_path();
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string err;
  const int st = convertOnBatchLine(old, err);
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(st, 30) << err;
  EXPECT_NE(err.find("Старый проект «" + old.string() + "» не преобразован (он не изменен): новый проект «" +
                     (dir / "p.VORz").string() + "» не записан - в папку «" + dir.string() + named),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("RewriteIni - ReadOnly"), std::string::npos) << err;

  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path oldWindow = put("ro_window", slurpFile(kOldWorkbench), false);
  fs::permissions(oldWindow.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(oldWindow.string());
  }
  fs::permissions(oldWindow.parent_path(), fs::perms::owner_all);
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_NE(boxes.texts[0].find("в папку «" + oldWindow.parent_path().string() + named), std::string::npos)
      << boxes.texts[0];
}

// The new boxes, grabbed with the window behind them.
TEST_F(ConversionRefusals, TheNewRefusalsAreGrabbed) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const fs::path dir = m_program.dir() / "grab_new";
  fs::create_directories(dir);
  std::ofstream(dir / "p.VORz", std::ios::binary) << exampleText();
  const vz::testing::GrabbedBoxes format = vz::testing::grabBoxesDuring(
      *m_window, "conversion_new_format", [&] { m_window->acConvertVORkExecute((dir / "p.VORz").string()); });
  EXPECT_EQ(format.shown, 1);
  EXPECT_NE(format.label.find("уже проект нового формата"), std::string::npos) << format.label;
  const fs::path cut = put("grab_cut", "[COMMONDATA]\nCODEPAGE=1251\n" + slurpFile(kShaftOld).substr(0, 500), false);
  const vz::testing::GrabbedBoxes told =
      vz::testing::grabBoxesDuring(*m_window, "conversion_cut", [&] { m_window->acConvertVORkExecute(cut.string()); });
  EXPECT_EQ(told.shown, 1);
  EXPECT_NE(told.label.find("вероятно, он обрезан"), std::string::npos) << told.label;
  const fs::path ro = put("grab_ro", slurpFile(kOldWorkbench), false);
  fs::permissions(ro.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  const vz::testing::GrabbedBoxes folder = vz::testing::grabBoxesDuring(
      *m_window, "conversion_folder", [&] { m_window->acConvertVORkExecute(ro.string()); });
  fs::permissions(ro.parent_path(), fs::perms::owner_all);
  EXPECT_EQ(folder.shown, 1);
  EXPECT_NE(folder.label.find("запись запрещена"), std::string::npos) << folder.label;
}

// What no answer could change is told before the question, on both roads: a
// cut old file, one whose text is not in the code page it names, beside the
// shipped example as p.VORz. The batch tells it instead of «файл уже
// существует». Each names its code page, so that the window reads it as the
// batch does; the cut one ends at line 23, the other's first letter beyond
// ASCII is in line 5, counted by hand.
TEST_F(ConversionRefusals, TheOldFilesOwnFaultsComeBeforeTheQuestionOnBothRoads) {
  const std::string head1251 = "[COMMONDATA]\nCODEPAGE=1251\n";
  const std::string oldUtf8 = slurpFile(kOldWorkbench);
  ASSERT_EQ(oldUtf8.rfind("[COMMONDATA]\nCODEPAGE=UTF8\n", 0), 0u) << "the fixture names UTF-8";
  const OldFile cases[] = {
      {"cut", head1251 + slurpFile(kShaftOld).substr(0, 500),
       ": в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]: файл кончается строкой 23 раздела "
       "[dimsPARAM.T] - вероятно, он обрезан."},
      {"1251 under a head of UTF-8", vz::os::utf8ToCp1251(oldUtf8),
       ", строка 5: файл называет кодировку UTF-8 ([COMMONDATA] CODEPAGE=UTF8), а его текст записан в кодировке "
       "1251"},
  };
  int n = 0;
  for (const OldFile& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path old = put("first_batch" + std::to_string(++n), c.text, true);
    std::string err;
    EXPECT_EQ(convertOnBatchLine(old, err), 30) << err;
    EXPECT_NE(err.find("ошибка шага --covert-vork (код завершения 30): Файл проекта «" + old.string() + "»" + c.reason),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("уже существует"), std::string::npos) << err;
    EXPECT_EQ(slurpFile(old.parent_path() / "p.VORz"), exampleText());
  }
  ASSERT_NO_FATAL_FAILURE(openExample());
  for (const OldFile& c : cases) {
    SCOPED_TRACE(std::string("window, ") + c.what);
    const fs::path old = put("first_window" + std::to_string(++n), c.text, true);
    Answering yes(vz::os::mrYes);
    {
      vz::os::ScopedDialogPresenter scoped(yes);
      m_window->acConvertVORkExecute(old.string());
    }
    ASSERT_EQ(yes.texts.size(), 1u) << ::testing::PrintToString(yes.texts);
    EXPECT_EQ(yes.texts[0].rfind(
                  "Conversation VORk ERROR: " + old.string() + "\nФайл проекта «" + old.string() + "»" + c.reason, 0),
              0u)
        << yes.texts[0];
    EXPECT_EQ(slurpFile(old.parent_path() / "p.VORz"), exampleText());
    EXPECT_NE(m_window->windowTitle().toStdString().find(m_example.string()), std::string::npos);
  }
}

// A read-only project beside a good old file: in the window named by its
// own name, then refused under the coded box with the reason, before any
// question, and kept byte for byte (root too counts a file without a write
// bit as read-only). The batch never replaces a project: it tells that one is
// there.
TEST_F(ConversionRefusals, AReadOnlyProjectIsNamedBeforeTheQuestionAndKept) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path old = put("read_only", slurpFile(kOldWorkbench), true);
  const fs::path project = old.parent_path() / "p.VORz";
  fs::permissions(project, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Answering yes(vz::os::mrYes);
  {
    vz::os::ScopedDialogPresenter scoped(yes);
    m_window->acConvertVORkExecute(old.string());
  }
  ASSERT_EQ(yes.texts.size(), 2u) << ::testing::PrintToString(yes.texts);
  EXPECT_EQ(yes.texts[0], "RewriteIni - ReadOnly: " + project.string());
  EXPECT_EQ(yes.texts[1], "Conversation VORk ERROR: " + old.string() + "\nСтарый проект «" + old.string() +
                              "» не преобразован (он не изменен): проект «" + project.string() +
                              "» не заменен - файл доступен только для чтения (права на запись в него нет): проект в "
                              "нем не записать. Дайте право на запись в этот файл или перенесите его и повторите.\n"
                              "Код ошибки: 65535");
  EXPECT_EQ(slurpFile(project), exampleText());
  EXPECT_EQ(fs::status(project).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_NE(m_window->windowTitle().toStdString().find(m_example.string()), std::string::npos);
  std::string err;
  EXPECT_EQ(convertOnBatchLine(old, err), 30) << err;
  EXPECT_NE(err.find("Файл проекта «" + project.string() + "»: файл уже существует"), std::string::npos) << err;
  EXPECT_EQ(slurpFile(project), exampleText());
  // A writable project in a folder that is not: the folder named, no question.
  const fs::path inFolder = put("read_only_folder", slurpFile(kOldWorkbench), true);
  fs::permissions(inFolder.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(inFolder.string());
  }
  fs::permissions(inFolder.parent_path(), fs::perms::owner_all);
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_NE(boxes.texts[0].find("новый проект «" + (inFolder.parent_path() / "p.VORz").string() +
                                "» не записан - в папку «" + inFolder.parent_path().string() + "» запись запрещена"),
            std::string::npos)
      << boxes.texts[0];
  EXPECT_EQ(slurpFile(inFolder.parent_path() / "p.VORz"), exampleText());
}

// «Да» over a private project (0600, umask 022): the project made is the
// batch's conversion, and private as before, as a save keeps it.
TEST_F(ConversionRefusals, YesKeepsTheModeOfTheProjectReplaced) {
  const mode_t mask = ::umask(022);
  const fs::path alone = put("mode_alone", slurpFile(kOldWorkbench), false);
  std::string err;
  ASSERT_EQ(convertOnBatchLine(alone, err), 0) << err;
  EXPECT_EQ(fs::status(alone.parent_path() / "p.VORz").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path old = put("mode_yes", slurpFile(kOldWorkbench), true);
  const fs::path project = old.parent_path() / "p.VORz";
  fs::permissions(project, fs::perms::owner_read | fs::perms::owner_write);
  {
    Answering yes(vz::os::mrYes);
    vz::os::ScopedDialogPresenter scoped(yes);
    m_window->acConvertVORkExecute(old.string());
    ASSERT_EQ(yes.texts.size(), 1u) << ::testing::PrintToString(yes.texts);
  }
  ::umask(mask);
  EXPECT_EQ(slurpFile(project), slurpFile(alone.parent_path() / "p.VORz"));
  EXPECT_EQ(fs::status(project).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

/// Another process holding `project` open as a window does, until `release()`.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(const fs::path& project) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(ready[0]);
      ::close(go[1]);  // the parent's end alone: its close is the word to end
      const char held = vz::model::holdProjectOpen(project.string()) ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char c = 0;
      (void)!::read(go[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    m_go = go[1];
    char held = 'n';
    m_held = ::read(ready[0], &held, 1) == 1 && held == 'y';  // the child's word, not a file looked for
    ::close(ready[0]);
  }
  ~HeldElsewhere() { release(); }
  void release() {
    if (m_pid <= 0) return;
    ::close(m_go);
    int st = 0;
    ::waitpid(m_pid, &st, 0);
    m_pid = -1;
  }
  bool held() const { return m_held; }

 private:
  pid_t m_pid = -1;
  int m_go = -1;
  bool m_held = false;
};

// A project another window has open is named so in the question, as the
// open names it; «Нет» leaves it, «Да» replaces it with the conversion (that
// window's save then asks before writing over it). Once nobody else has it
// open, the question is the plain one.
TEST_F(ConversionRefusals, TheQuestionNamesAProjectOpenInAnotherWindow) {
  const fs::path old = put("elsewhere", slurpFile(kOldWorkbench), true);
  const fs::path project = old.parent_path() / "p.VORz";
  const std::string question = "Проект " + project.string() +
                               " уже существует и открыт в другом окне VORTENA-Z.\nЗаменить его проектом, "
                               "преобразованным из " +
                               old.string() +
                               "?\nТо окно замены не увидит: перед записью поверх нее оно задаст вопрос.\n«Нет» "
                               "оставит его как есть.";
  HeldElsewhere other(project);  // made before the window: the child copies no window
  ASSERT_TRUE(other.held());
  ASSERT_NO_FATAL_FAILURE(openExample());
  for (const int answer : {vz::os::mrNo, vz::os::mrYes}) {
    SCOPED_TRACE(answer);
    Answering asked(answer);
    vz::os::ScopedDialogPresenter scoped(asked);
    m_window->acConvertVORkExecute(old.string());
    ASSERT_EQ(asked.texts.size(), 1u) << ::testing::PrintToString(asked.texts);
    EXPECT_EQ(asked.texts[0], question);
    if (answer == vz::os::mrNo) {
      EXPECT_EQ(slurpFile(project), exampleText());
    }
  }
  EXPECT_EQ(slurpFile(project).rfind("[COMMONDATA]\nCODEPAGE=UTF8\n", 0), 0u);
  EXPECT_NE(slurpFile(project), exampleText()) << "«Да» replaced it";
  other.release();
  std::ofstream(project, std::ios::binary) << exampleText();
  Answering no(vz::os::mrNo);
  vz::os::ScopedDialogPresenter scoped(no);
  m_window->acConvertVORkExecute(old.string());
  ASSERT_EQ(no.texts.size(), 1u);
  EXPECT_EQ(no.texts[0], "Проект " + project.string() + " уже существует.\nЗаменить его проектом, преобразованным из " +
                             old.string() + "?\n«Нет» оставит его как есть.");
}

// The shaft without its [NOVARIL-TM], so that [OPTIONS] ends the file:
// converted, the missing section told on both roads as when another section
// ends the file. The window's copy names its code page.
TEST_F(ConversionRefusals, AMissingOptionSectionIsToldOnBothRoads) {
  const std::string shaft = slurpFile(kShaftOld);
  const std::string noNovaril = shaft.substr(0, shaft.find("[NOVARIL-TM]"));
  const std::string told =
      "»: нет раздела [NOVARIL-TM]: параметры расчета этого раздела взяты по умолчанию (среди них CONTOUR_MAKE=0: "
      "контуры детали не строятся).";
  const fs::path old = put("options_last_batch", noNovaril, false);
  std::string err;
  EXPECT_EQ(convertOnBatchLine(old, err), 0) << err;
  EXPECT_NE(err.find("предупреждение шага --covert-vork: Файл проекта «" + old.string() + told), std::string::npos)
      << err;
  EXPECT_TRUE(fs::exists(old.parent_path() / "p.VORz"));
  ASSERT_NO_FATAL_FAILURE(openExample());
  const fs::path oldWindow = put("options_last_window", "[COMMONDATA]\nCODEPAGE=1251\n" + noNovaril, false);
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acConvertVORkExecute(oldWindow.string());
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0], "Файл проекта «" + oldWindow.string() + told);
  EXPECT_NE(m_window->windowTitle().toStdString().find((oldWindow.parent_path() / "p.VORz").string()),
            std::string::npos);
}

// The boxes of this round, grabbed with the window behind them: the cut
// file's refusal with a project beside (no question before it), the
// read-only project's two boxes, the missing option section.
TEST_F(ConversionRefusals, TheRefusalsBeforeTheQuestionAreGrabbed) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const fs::path cut = put("grab_first", "[COMMONDATA]\nCODEPAGE=1251\n" + slurpFile(kShaftOld).substr(0, 500), true);
  const vz::testing::GrabbedBoxes first = vz::testing::grabBoxesDuring(
      *m_window, "conversion_cut_beside", [&] { m_window->acConvertVORkExecute(cut.string()); });
  EXPECT_EQ(first.shown, 1);
  EXPECT_NE(first.label.find("вероятно, он обрезан"), std::string::npos) << first.label;
  const fs::path ro = put("grab_read_only", slurpFile(kOldWorkbench), true);
  fs::permissions(ro.parent_path() / "p.VORz", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const vz::testing::GrabbedBoxes readOnly = vz::testing::grabBoxesDuring(
      *m_window, "conversion_read_only", [&] { m_window->acConvertVORkExecute(ro.string()); });
  EXPECT_EQ(readOnly.shown, 2);
  EXPECT_NE(readOnly.label.find("доступен только для чтения"), std::string::npos) << readOnly.label;
  EXPECT_EQ(slurpFile(ro.parent_path() / "p.VORz"), exampleText());
  const std::string shaft = slurpFile(kShaftOld);
  const fs::path last =
      put("grab_options_last", "[COMMONDATA]\nCODEPAGE=1251\n" + shaft.substr(0, shaft.find("[NOVARIL-TM]")), false);
  const vz::testing::GrabbedBoxes missing = vz::testing::grabBoxesDuring(
      *m_window, "conversion_options_last", [&] { m_window->acConvertVORkExecute(last.string()); });
  EXPECT_EQ(missing.shown, 1);
  EXPECT_NE(missing.label.find("нет раздела [NOVARIL-TM]"), std::string::npos) << missing.label;
}

}  // namespace
