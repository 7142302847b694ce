// Every refusal of a damaged project at the open, told alike wherever the
// user looks: the main window's «Открыть» shows one box, its key line
// "OPEN VORz ERROR: " + the file, and under it the sentence that the batch
// line's standard error gives for the same file. One table of damaged
// files, each made here from the shipped example by one edit; the counts
// and lines in the expected pieces are worked out by hand from the
// example's text (its sections hold 6 surfaces, 4 drawing rows, 14
// technology rows and 6 stage rows; the surfaces table starts at line 5).
// The window keeps the project it had, and no damaged file is written.
// Also here: the CAD error file of a kernel refused before its start holds
// the sentence of the batch line, not the code.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "tests/e2e/preparation_failures/shown_window.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/model/number_text.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::slurpFile;

using vz::testing::exampleText;

/// The example with `rows` generated lines put right after the head of `section`.
std::string withRows(const std::string& section, int rows, const std::string& value) {
  std::string text = exampleText();
  const std::string head = "[" + section + "]\n";
  const auto at = text.find(head);
  if (at == std::string::npos) return {};
  std::string lines;
  for (int i = 0; i < rows; ++i) {
    lines += 'X';
    lines += std::to_string(100000 + i);
    lines += '=';
    lines += value;
    lines += '\n';
  }
  return text.insert(at + head.size(), lines);
}

std::string edited(const std::string& from, const std::string& to) {
  std::string text = exampleText();
  const auto at = text.find(from);
  if (at == std::string::npos) return {};
  return text.replace(at, from.size(), to);
}

struct Damaged {
  const char* what;
  std::string text;   ///< the project file
  std::string piece;  ///< what the sentence must say, after "Файл проекта «file»"
};

std::vector<Damaged> damagedProjects() {
  const std::string plan = "         1          1         14 0.00";
  std::string nulls = edited("3=6 , 0 , 0 , Ra3.2", std::string("3=6 , 0 , 0 , Ra\0\0\0", 19));
  std::string cut = exampleText();
  cut = cut.substr(0, cut.find("[OPTIONS]"));
  std::string crOnly = exampleText();
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  return {
      // 4 rows of the example + 10,000.
      {"a drawing of 10,000 more rows", withRows("dimsPARAM", 10000, " 1    , 3    , 40   "),
       "раздел [dimsPARAM]: строк 10004, таблица вмещает не более 1600: таблица «Чертеж» не прочитана."},
      // 6 + 1595: one row more than the table holds.
      {"surfaces of 1601 rows", withRows("surfsPARAM", 1595, "6 , 0 , 0 , Ra3.2, 40, 15, 40, 10"),
       "раздел [surfsPARAM]: строк 1601, таблица вмещает не более 1600: таблица «Поверхности» не прочитана."},
      // 14 + 1986.
      {"a technology of 2,000 rows",
       withRows("dimsPARAM.T", 1986, "010, 3, 1    ,      , 1    , 3    , 40.5 , 0    , -0.25, 12   , 0.5"),
       "раздел [dimsPARAM.T]: строк 2000, таблица вмещает не более 1600: таблица «Технология» не прочитана."},
      // 6 + 1694.
      {"a stage plan of 1,700 rows", withRows("TABLPLN", 1694, ":" + plan),
       "раздел [TABLPLN]: строк 1700, таблица вмещает не более 1600: таблица «Этапы» не прочитана."},
      {"NUL bytes in the surfaces", nulls, "строка 11: строка содержит нулевые байты"},
      {"a surfaces header without its bracket", edited("[surfsPARAM]", "[surfsPARAM"),
       "строка 5: заголовок раздела «[surfsPARAM» записан без закрывающей «]»"},
      {"a file cut before its options", cut, "в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]"},
      // Neither cut nor without its surfaces: its lines end in CR alone.
      {"line ends of CR alone", crOnly, "строки файла разделены одним знаком CR (возврат каретки) без LF"},
      // The drawing's second row, its nominal typed with a decimal comma.
      {"a decimal comma in the drawing",
       edited("00000000200010003= 1    , 3    , 40   ,", "00000000200010003= 1    , 3    , 40,5 ,"), "«40,5»"},
  };
}

/// The README's batch line (preparation, calculation, board, pictures,
/// document) on a project; the exit status, its standard error in `err`.
int runBatch(const fs::path& project, std::string& err) {
  const fs::path dir = project.parent_path();
  const fs::path cfg = dir / "cfg";
  const fs::path errFile = dir / "stderr.txt";
  const std::string cmd =
      "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + cfg.string() + "' '" + std::string(VZ_BIN_DIR) +
      "/vortena-z' --load-prepare-tkr-ttr='" + project.string() +
      "' --exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence --write-odt-rez-png-silence"
      " >/dev/null 2>'" +
      errFile.string() + "'";
  const int st = std::system(cmd.c_str());
  err = slurpFile(errFile);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class OpenRefusals : public ::testing::Test {
 protected:
  OpenRefusals() : m_program("vz_open_refusals_") {}
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  fs::path write(const Damaged& d, const std::string& name) {
    const fs::path dir = m_program.dir() / name;
    fs::create_directories(dir);
    const fs::path project = dir / "damaged.VORz";
    std::ofstream(project, std::ios::binary) << d.text;
    return project;
  }
  /// The window with the example open, as the user had it before.
  void openExample() {
    m_example = m_program.copyExampleProject();
    vz::testing::openShownWindow(m_window, m_example);
  }
  std::string drawingNominal() const { return trimBlanks(modelState().TABLE_GRIDS[GRID_TKR]->cell(3, 1)); }

  vz::shell::testing::ProgramFolder m_program;
  fs::path m_example;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

/// The sentence under the box's key line: its second line.
std::string boxSentence(const std::string& box) {
  const auto b = box.find('\n');
  if (b == std::string::npos) return {};
  const auto e = box.find('\n', b + 1);
  return box.substr(b + 1, e == std::string::npos ? std::string::npos : e - b - 1);
}

}  // namespace

TEST_F(OpenRefusals, TheWindowsBoxSaysUnderItsKeyLineWhatTheBatchLineSays) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string caption = m_window->windowTitle().toStdString();
  int n = 0;
  for (const Damaged& d : damagedProjects()) {
    SCOPED_TRACE(d.what);
    ASSERT_FALSE(d.text.empty());
    const fs::path project = write(d, "case" + std::to_string(++n));
    vz::testing::Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_LT(m_window->Open_VORz_Project(project.string()), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
    const std::string& box = boxes.texts[0];
    EXPECT_EQ(box.rfind("OPEN VORz ERROR: " + project.string() + "\n", 0), 0u) << box;
    const std::string sentence = boxSentence(box);
    EXPECT_EQ(sentence.rfind("Файл проекта «" + project.string() + "»", 0), 0u) << box;
    EXPECT_NE(sentence.find(d.piece), std::string::npos) << box;
    // The window keeps the example, as it was.
    EXPECT_EQ(drawingNominal(), "120");
    EXPECT_EQ(m_window->windowTitle().toStdString(), caption);

    std::string err;
    EXPECT_EQ(runBatch(project, err), 20) << err;
    EXPECT_NE(err.find(sentence), std::string::npos) << "the batch line says otherwise:\n" << err << "\nbox: " << box;
    EXPECT_EQ(err.find("подробности в журнале"), std::string::npos) << err;
    // The CAD side reads the same sentence in the batch's CAD error file.
    const std::string cad = vz::os::cp1251ToUtf8(slurpFile(project.parent_path() / "VORz.tmp" / "VORTENA.err_CAD"));
    EXPECT_NE(cad.find("ERR-MSG=" + sentence + "\n"), std::string::npos) << cad;
    EXPECT_EQ(slurpFile(project), d.text) << "the damaged file is only read";
  }
  EXPECT_EQ(slurpFile(m_example), exampleText());
}

// What the reader passes over, told alike at the window's open and on the
// batch line: every section twice (the example and its copy, so the copy's
// first line is the example's line count + 1), and a file without
// [NOVARIL-TM]. The window opens it with one warning box; each of its
// sentences is a warning of the batch line's preparation. Each box is grabbed.
TEST_F(OpenRefusals, WhatTheReaderPassesOverIsToldAlikeAtTheOpenAndOnTheBatchLine) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string example = exampleText();
  const auto lines = std::count(example.begin(), example.end(), '\n');
  std::string noNovaril = example;
  noNovaril.replace(noNovaril.find("[NOVARIL-TM]"), 12, "[NOVARIL-OLD]");
  const Damaged cases[] = {
      {"every section twice", example + example,
       ": раздел [COMMONDATA] повторяется в строке " + std::to_string(lines + 1) +
           " (первый раз в строке 1): читается только первый, повтор пропущен."},
      {"no [NOVARIL-TM]", noNovaril, ": нет раздела [NOVARIL-TM]: параметры расчета этого раздела взяты по умолчанию"},
      // A table line with its «=» lost: technology 015.4 (line 38) and
      // drawing row 2 (line 20), told with their lines and what they hold
      // (cut after 80 characters); the open reads the rest.
      {"the technology line of 015.4 without its «=»", edited("00015001200010005=015, 4,", "00015001200010005 015, 4,"),
       ", раздел [dimsPARAM.T], строка 38: «00015001200010005 015, 4, 1    ,      , 1    , 5    , 120  , 0    , -0.2 , "
       "11   …» - ни ключ со значением (в строке нет знака «=»), ни комментарий («;»): строка пропущена, ее нет в "
       "таблице «Технология», и сохранение проекта ее не запишет."},
      {"drawing row 2 without its «=»", edited("00000000200010003= 1    , 3", "00000000200010003 1    , 3"),
       ", раздел [dimsPARAM], строка 20: «00000000200010003 1    , 3    , 40   , 0.1  , -0.1 ,      ,      ,      ,    "
       "  "
       ",…» - ни ключ со значением (в строке нет знака «=»), ни комментарий («;»): строка пропущена, ее нет в "
       "таблице «Чертеж»"},
  };
  int n = 0;
  for (const Damaged& d : cases) {
    SCOPED_TRACE(d.what);
    const fs::path project = write(d, "passed" + std::to_string(++n));
    vz::testing::Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_GE(m_window->Open_VORz_Project(project.string()), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
    const std::string& box = boxes.texts[0];
    EXPECT_EQ(box.rfind("Файл проекта «" + project.string() + "»" + d.piece, 0), 0u) << box;
    std::string err;
    runBatch(project, err);
    std::size_t start = 0;
    for (std::size_t nl = 0; start < box.size(); start = nl + 1) {
      nl = std::min(box.find('\n', start), box.size());
      const std::string sentence = box.substr(start, nl - start);
      EXPECT_NE(err.find("предупреждение шага --load-prepare-tkr-ttr: " + sentence), std::string::npos)
          << "the batch line says otherwise:\n"
          << err << "\nbox: " << sentence;
    }
    EXPECT_EQ(slurpFile(project), d.text) << "the file is only read";

    const fs::path again = write(d, "grab_passed" + std::to_string(n));
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    const vz::testing::GrabbedBoxes grabbed =
        vz::testing::grabBoxesDuring(*m_window, "open_passed_over_" + std::to_string(n),
                                     [&] { EXPECT_GE(m_window->Open_VORz_Project(again.string()), 0); });
    EXPECT_EQ(grabbed.shown, 1);
    EXPECT_NE(grabbed.label.find(d.piece), std::string::npos) << grabbed.label;
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
}

// The program's own box of the open, for every file of the table: one box,
// its label holding the key line and the sentence (the label may break a
// line where the text has a blank), the window keeping its project and the
// damaged file only read. Each box is grabbed with the window behind it for
// a look.
TEST_F(OpenRefusals, TheWindowsOwnBoxIsGrabbed) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string caption = m_window->windowTitle().toStdString();
  int shot = 0;
  for (const Damaged& d : damagedProjects()) {
    SCOPED_TRACE(d.what);
    const fs::path project = write(d, "grab" + std::to_string(shot));
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    const vz::testing::GrabbedBoxes boxes =
        vz::testing::grabBoxesDuring(*m_window, "open_refusal_" + std::to_string(shot),
                                     [&] { EXPECT_LT(m_window->Open_VORz_Project(project.string()), 0); });
    EXPECT_EQ(boxes.shown, 1);
    const std::string& label = boxes.label;
    EXPECT_NE(label.find("OPEN VORz ERROR: " + project.string()), std::string::npos) << label;
    EXPECT_NE(label.find("Файл проекта «" + project.string() + "»"), std::string::npos) << label;
    EXPECT_NE(label.find(d.piece), std::string::npos) << label;
    EXPECT_EQ(drawingNominal(), "120");
    EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
    EXPECT_EQ(slurpFile(project), d.text) << "the damaged file is only read";
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    ++shot;
  }
}

// A project whose path is too long for the kernel's argument: the kernel is
// not started, and the CAD error file holds the batch line's sentence, not
// "err_EXEC_KERNOD code: -14". The path: Cyrillic folders, longer than the
// kernel's 259 bytes.
TEST_F(OpenRefusals, TheCadErrorFileOfAKernelRefusedBeforeItsStartHoldsTheSentence) {
  fs::path dir = m_program.dir() / "long";
  std::string name = dir.string();
  while (name.size() < 262) {
    dir /= "Папка_проекта";
    name = dir.string();
  }
  fs::create_directories(dir);
  const fs::path project = dir / "деталь.VORz";
  std::ofstream(project, std::ios::binary) << exampleText();
  ASSERT_GT(project.string().size() + std::string("/VORz.tmp").size(), 259u);
  std::string err;
  EXPECT_EQ(runBatch(project, err), 40) << err;
  EXPECT_NE(err.find("259 байт"), std::string::npos) << err;
  const std::string cad = vz::os::cp1251ToUtf8(slurpFile(dir / "VORz.tmp" / "VORTENA.err_CAD"));
  const auto at = cad.find("ERR-MSG=");
  ASSERT_NE(at, std::string::npos) << cad;
  std::string record = cad.substr(at + 8);
  while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) record.pop_back();
  EXPECT_EQ(record.find("err_EXEC_KERNOD code"), std::string::npos) << record;
  EXPECT_NE(record.find("259 байт"), std::string::npos) << record;
  EXPECT_NE(err.find(record), std::string::npos) << "stderr: " << err << "\nrecord: " << record;
  EXPECT_EQ(slurpFile(project), exampleText());
}

// The same in the window, and for a kernel that ran and failed without
// naming a cell (a stand-in kernel that exits with 28 and writes nothing):
// the CAD error file's record is the sentence the results page ends with,
// with the code beside it, never the bare code.
TEST_F(OpenRefusals, TheWindowsCadErrorRecordOfAFailedRunHoldsItsSentence) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  auto record = [] {
    const std::string cad = vz::os::cp1251ToUtf8(slurpFile(modelState().CURRENT_VORz_Files.CADErrFile));
    const auto at = cad.find("ERR-MSG=");
    if (at == std::string::npos) return std::string();
    std::string r = cad.substr(at + 8);
    while (!r.empty() && (r.back() == '\n' || r.back() == '\r')) r.pop_back();
    return r;
  };
  // A stand-in program folder: the built one's data, the stand-in kernel.
  const fs::path bin = m_program.dir() / "bin";
  fs::create_directories(bin);
  fs::create_symlink(fs::path(VZ_BIN_DIR) / "EXT", bin / "EXT");
  std::ofstream(bin / "kernodLIN.exe") << "#!/bin/sh\nexit 28\n";
  fs::permissions(bin / "kernodLIN.exe", fs::perms::owner_all);
  const std::string programDir = modelState().CURRENT_VORz_Files.ProgramDir;
  modelState().CURRENT_VORz_Files.ProgramDir = bin.string() + "/";
  {
    vz::testing::Boxes boxes;
    vz::os::ScopedDialogPresenter scoped(boxes);
    EXPECT_NE(m_window->acKernod_Execute(1), 0);
  }
  modelState().CURRENT_VORz_Files.ProgramDir = programDir;
  const std::string ran = record();
  EXPECT_EQ(ran.find('\n'), std::string::npos) << "the record is one line: " << ran;
  EXPECT_NE(ran.find("(err_EXEC_KERNOD code: 28)"), std::string::npos) << ran;
  EXPECT_FALSE(ran.rfind("err_EXEC_KERNOD", 0) == 0 || ran.rfind("{ERR}", 0) == 0) << ran;
  EXPECT_NE(ran.find("ядро расчета"), std::string::npos) << ran;

  // A project on a path too long for the kernel, opened in the window.
  fs::path dir = m_program.dir() / "long";
  while (dir.string().size() < 262) dir /= "Папка_проекта";
  fs::create_directories(dir);
  const fs::path project = dir / "деталь.VORz";
  std::ofstream(project, std::ios::binary) << exampleText();
  ASSERT_GE(m_window->Open_VORz_Project(project.string()), 0);
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    EXPECT_NE(m_window->acKernod_Execute(1), 0);
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  const std::string refused = record();
  EXPECT_NE(refused.find("259 байт"), std::string::npos) << refused;
  EXPECT_EQ(refused.find('\n'), std::string::npos) << "the record is one line: " << refused;
  std::string boxOnOneLine = boxes.texts[0];
  for (char& c : boxOnOneLine)
    if (c == '\n') c = ' ';
  EXPECT_NE(boxOnOneLine.find(refused), std::string::npos) << boxes.texts[0] << "\nrecord: " << refused;
  EXPECT_EQ(slurpFile(project), exampleText());
}
