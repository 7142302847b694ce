// A preparation that fails says what failed, where and why, wherever the
// user looks: in the main window's one box (the cell marked and current), on
// the batch line's standard error and in the CAD error file. One table of
// broken projects, each made from the shipped example (or, for the empty
// project, the template «Создать проект» copies) by one edit; the reasons,
// rows and columns are worked out by hand from the example's text: the
// drawing's second row is "1, 3, 40", the technology's ninth row operation
// 010.3 "1, 3, 40.5"; the example's surfaces table starts at line 5.
// No kernel runs on any of them, so nothing may speak of its report, and no
// internal code may stand in for the reason.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/disk_room.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/example_text.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::slurpFile;

using vz::testing::exampleText;

/// The example with the first `from` made `to`.
std::string edited(const std::string& from, const std::string& to) {
  std::string text = exampleText();
  const auto at = text.find(from);
  if (at == std::string::npos) return {};
  return text.replace(at, from.size(), to);
}

const char kDrawingRow2[] = "00000000200010003= 1    , 3    , 40   ,";
const char kTechnologyRow9[] = "010, 3, 1    ,      , 1    , 3    , 40.5 ,";

struct Failing {
  const char* what;
  std::string text;    ///< the project file
  const char* reason;  ///< a piece of the reason every place must give
  const char* cell;    ///< the cell named: "Таблица «…», строка R, столбец C"; "" for none
  int table = -1, row = 0, col = 0;
  /// A damaged file: the window reads it at the open, whose reader tells
  /// the damage; its calculation runs on the tables as the open left them.
  bool readAtOpen = false;
};

std::vector<Failing> failingProjects() {
  std::string nulls = edited("3=6 , 0 , 0 , Ra3.2", std::string("3=6 , 0 , 0 , Ra\0\0\0", 19));
  std::string cut = exampleText();
  cut = cut.substr(0, cut.find("[TABLPLN]"));  // ends with the technology's last row and a blank line
  return {
      // The window calculates a work copy of its tables, whose empty rows are
      // written commented out: the reason is the project's, not the copy's.
      {"an empty project", slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_VORz-u.INI"),
       "раздел [surfsPARAM]: раздел пуст: в таблице «Поверхности» нет ни одной поверхности.", ""},
      // The save keeps such a row commented out; the kernel would then stop
      // at another row. Row 2 is the row typed, its column 1 the 0.
      {"a drawing row from surface 0", edited(kDrawingRow2, "00000000200000003= 0    , 3    , 40   ,"),
       "Поверхность 0 не задана в таблице поверхностей", "Таблица «Чертеж», строка 2, столбец 1", GRID_TKR, 2, 1},
      // Surface 0 in the other surface column of either table: the same reason, at its cell.
      {"a drawing row whose end surface is 0", edited(kDrawingRow2, "00000000200010000= 1    , 0    , 40   ,"),
       "Поверхность 0 не задана в таблице поверхностей", "Таблица «Чертеж», строка 2, столбец 2", GRID_TKR, 2, 2},
      {"a technology row from surface 0", edited(kTechnologyRow9, "010, 3, 1    ,      , 0    , 3    , 40.5 ,"),
       "Поверхность 0 не задана в таблице поверхностей", "Таблица «Технология», строка 9, столбец 4", GRID_TTR, 9, 4},
      {"a technology row to surface 0", edited(kTechnologyRow9, "010, 3, 1    ,      , 1    , 0    , 40.5 ,"),
       "Поверхность 0 не задана в таблице поверхностей", "Таблица «Технология», строка 9, столбец 5", GRID_TTR, 9, 5},
      {"a drawing surface the surfaces table lacks", edited(kDrawingRow2, "00000000200010003= 1    , 9    , 40   ,"),
       "Поверхность не задана в таблице поверхностей", "Таблица «Чертеж», строка 2, столбец 2", GRID_TKR, 2, 2},
      {"a drawing dimension in two directions", edited(kDrawingRow2, "00000000200010003= 1    , 2    , 40   ,"),
       "Размер задан поверхностями с разными направлениями", "Таблица «Чертеж», строка 2, столбец 1", GRID_TKR, 2, 1},
      {"a Latin kind letter after a digit", edited(kDrawingRow2, "00000000200010003= 1    , 3    , 30d7 ,"),
       "Латинская буква «d» после цифры в номинале «30d7»", "Таблица «Чертеж», строка 2, столбец 3", GRID_TKR, 2, 3},
      {"the kind mark between two digits", edited(kDrawingRow2, "00000000200010003= 1    , 3    , 4=0  ,"),
       "Знак «=» после цифры в номинале «4=0»", "Таблица «Чертеж», строка 2, столбец 3", GRID_TKR, 2, 3},
      {"a technology dimension in two directions",
       edited(kTechnologyRow9, "010, 3, 1    ,      , 1    , 2    , 40.5 ,"),
       "Размер задан поверхностями с разными направлениями", "Таблица «Технология», строка 9, столбец 4", GRID_TTR, 9,
       4},
      {"a technology surface the surfaces table lacks",
       edited(kTechnologyRow9, "010, 3, 1    ,      , 1    , 9    , 40.5 ,"),
       "Поверхность не задана в таблице поверхностей", "Таблица «Технология», строка 9, столбец 5", GRID_TTR, 9, 5},
      // Numbers no calculation takes, written by hand, named by the one rule of number cells.
      {"a blank inside a drawing nominal", edited(kDrawingRow2, "00000000200010003= 1    , 3    , 4 0  ,"),
       "пробел внутри числа «4 0»", "Таблица «Чертеж», строка 2, столбец 3", GRID_TKR, 2, 3},
      {"a coordinate that is no number",
       edited("5=6 , 0 , 0 , Ra6.3, 120  , 10   , 120  ,", "5=6 , 0 , 0 , Ra6.3, nan  , 10   , inf  ,"),
       "«nan» - не число", "Таблица «Поверхности», строка 5, столбец 6", GRID_SURF, 5, 6},
      {"a coordinate no real of the kernel holds",
       edited("5=6 , 0 , 0 , Ra6.3, 120  , 10   , 120  ,", "5=6 , 0 , 0 , Ra6.3, 120  , 10   , 9e99 ,"),
       "число «9e99» больше, чем вмещает вещественное поле ядра", "Таблица «Поверхности», строка 5, столбец 8",
       GRID_SURF, 5, 8},
      {"an ISO fit in a project of the class system", edited("ISO_OCT=0", "ISO_OCT=2"),
       "посадка «h7» в номинале «D30h7» - посадка системы ISO, а параметры расчета проекта выбирают систему "
       "классов точности",
       "Таблица «Чертеж», строка 3, столбец 3", GRID_TKR, 3, 3},
      {"NUL bytes in the surfaces", nulls, "строка 11: строка содержит нулевые байты", "", -1, 0, 0, true},
      {"a surfaces header without its bracket", edited("[surfsPARAM]", "[surfsPARAM"),
       "строка 5: заголовок раздела «[surfsPARAM» записан без закрывающей «]»", "", -1, 0, 0, true},
      {"no option line", cut, "в файле нет разделов параметров расчета [OPTIONS] и [NOVARIL-TM]", "", -1, 0, 0, true},
  };
}

/// The batch line's preparation and kernel steps on a project; the exit
/// status, its standard error in `err`.
int runBatch(const fs::path& project, std::string& err) {
  const fs::path dir = project.parent_path();
  const fs::path cfg = fs::temp_directory_path() / ("vz_preparation_failures_cfg_" + std::to_string(::getpid()));
  const fs::path errFile = cfg.string() + ".err";
  const std::string cmd = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + cfg.string() + "' '" +
                          std::string(VZ_BIN_DIR) + "/vortena-z' --load-prepare-tkr-ttr='" + project.string() +
                          "' --exec-kernod-silence=1 >/dev/null 2>'" + errFile.string() + "'";
  const int st = std::system(cmd.c_str());
  err = slurpFile(errFile);
  fs::remove(errFile);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

/// What no place may say of a preparation that failed: the kernel's report,
/// the step's internal key, the log's tag, a code for a reason.
void expectNoStandIns(const std::string& said) {
  EXPECT_EQ(said.find("не оставил отчета"), std::string::npos) << said;
  EXPECT_EQ(said.find("err_LOAD_AND_PPREPARE_KERNOD_MODEL"), std::string::npos) << said;
  EXPECT_EQ(said.find("{ERR}"), std::string::npos) << said;
  EXPECT_EQ(said.find("Код ошибки"), std::string::npos) << said;
  EXPECT_EQ(said.find("взяты по умолчанию"), std::string::npos) << "no defaults are taken for a refused file: " << said;
  // The calculation's work copy is no file of the user's, and its rows
  // commented out for the copy are not the user's doing.
  EXPECT_EQ(said.find("VORTENA.TMP"), std::string::npos) << said;
  EXPECT_EQ(said.find("закомментированы"), std::string::npos) << said;
  // Nor is a later row's kernel stop the reason.
  EXPECT_EQ(said.find("err_EXEC_KERNOD"), std::string::npos) << said;
}

/// A reason of no table cell names the project file the user opened.
void expectNamesProject(const Failing& c, const std::string& said, const fs::path& project) {
  if (c.table < 0) {
    EXPECT_NE(said.find("«" + project.string() + "»"), std::string::npos) << said;
  }
}

/// The CAD error file's message lines (code page 1251) in UTF-8.
std::string cadErrors(const fs::path& file) { return vz::os::cp1251ToUtf8(slurpFile(file)); }

class PreparationFailures : public ::testing::Test {
 protected:
  PreparationFailures() : m_program("vz_preparation_failures_") {}
  void TearDown() override { m_window.reset(); }
  fs::path write(const Failing& c, const std::string& name) {
    const fs::path dir = m_program.dir() / name;
    fs::create_directories(dir);
    const fs::path project = dir / "broken.VORz";
    std::ofstream(project, std::ios::binary) << c.text;
    return project;
  }
  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

TEST_F(PreparationFailures, TheWindowsOneBoxNamesWhatFailedAndWhere) {
  int n = 0;
  for (const Failing& c : failingProjects()) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.text.empty());
    if (c.readAtOpen) continue;
    const fs::path project = write(c, "window" + std::to_string(++n));
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    {
      vz::testing::Boxes opening;
      vz::os::ScopedDialogPresenter scoped(opening);
      m_window->Open_VORz_Project(project.string());
    }
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
    vz::testing::Boxes boxes;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(m_window->acKernod_Execute(1), 0);
    }
    ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
    const std::string& box = boxes.texts[0];
    EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    EXPECT_NE(box.find(c.cell), std::string::npos) << box;
    expectNoStandIns(box);
    expectNamesProject(c, box, project);
    EXPECT_EQ(slurpFile(project), c.text) << "the project file is only read";
    if (c.table >= 0) {
      EXPECT_NE(checkCode(c.table, c.col, c.row), 0) << "the cell is marked";
      EXPECT_EQ(m_window->pcMain->currentIndex(), c.table) << "its table is in front";
    }
    const std::string cad = cadErrors(modelState().CURRENT_VORz_Files.CADErrFile);
    EXPECT_NE(cad.find(c.reason), std::string::npos) << "the CAD error file: " << cad;
    expectNoStandIns(cad);
    m_window.reset();
  }
}

// The program's own dialog for every project of the table the window
// calculates: one box, its label holding the reason and the cell (the label
// may break a line where the text has a blank), the project only read; each
// box grabbed with the window behind it, and the window after it, for a look.
TEST_F(PreparationFailures, TheWindowsOwnBoxIsGrabbed) {
  int n = 0;
  for (const Failing& c : failingProjects()) {
    if (c.readAtOpen) continue;
    SCOPED_TRACE(c.what);
    const fs::path project = write(c, "grab" + std::to_string(++n));
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    m_window->Open_VORz_Project(project.string());
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    const vz::testing::GrabbedBoxes boxes = vz::testing::grabBoxesDuring(
        *m_window, "preparation_failure_" + std::to_string(n), [&] { EXPECT_NE(m_window->acKernod_Execute(1), 0); });
    EXPECT_EQ(boxes.shown, 1);
    const std::string& label = boxes.label;
    EXPECT_NE(label.find(c.reason), std::string::npos) << label;
    EXPECT_NE(label.find(c.cell), std::string::npos) << label;
    expectNoStandIns(label);
    EXPECT_EQ(slurpFile(project), c.text) << "the project file is only read";
    // After the box: the marked cell's table in front, the cell current.
    m_window->grab().save(QString::fromStdString(
        (vz::shell::testing::artefactsDir() / ("preparation_failure_" + std::to_string(n) + "_after.png")).string()));
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    m_window.reset();
  }
}

TEST_F(PreparationFailures, TheBatchLineAndItsCadErrorFileNameWhatFailedAndWhere) {
  int n = 0;
  for (const Failing& c : failingProjects()) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.text.empty());
    const fs::path project = write(c, "batch" + std::to_string(++n));
    std::string err;
    EXPECT_NE(runBatch(project, err), 0);
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    if (c.table >= 0) {
      // The batch line names the table, the row and the column as the preparation's line does.
      const std::string place = "таблица " + std::string(c.cell).substr(std::string("Таблица ").size());
      EXPECT_NE(err.find(place), std::string::npos) << err;
    }
    expectNoStandIns(err);
    expectNamesProject(c, err, project);
    EXPECT_EQ(slurpFile(project), c.text) << "the project file is only read";
    const std::string cad = cadErrors(project.parent_path() / "VORz.tmp" / "VORTENA.err_CAD");
    EXPECT_NE(cad.find(c.reason), std::string::npos) << "the CAD error file: " << cad;
  }
}

// The CAD error file of a failed preparation on a disk with no room for it:
// it never stays empty. Either it holds the reason, or it is gone and the
// batch line says it was not written. An empty project on a small tmpfs
// filled to 0, 4, 8 and 12 KB free.
TEST_F(PreparationFailures, TheCadErrorFileOnAFullDiskHoldsTheReasonOrIsGoneAndSaidSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts the small disk";
  const fs::path disk = m_program.dir() / "disk";
  fs::create_directories(disk);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
  struct Unmount {
    fs::path d;
    ~Unmount() { ::umount(d.c_str()); }
  } unmount{disk};
  const fs::path project = disk / "empty.VORz";
  std::ofstream(project, std::ios::binary) << slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_VORz-u.INI");
  const fs::path cadFile = disk / "VORz.tmp" / "VORTENA.err_CAD";
  int reached = 0;
  for (const long free : {0L, 4096L, 8192L, 12288L}) {
    SCOPED_TRACE("free " + std::to_string(free));
    fs::remove_all(disk / "VORz.tmp");
    fs::remove(disk / "filler");
    // The work folder made first, as a run before this one left it.
    fs::create_directories(disk / "VORz.tmp");
    ASSERT_NO_FATAL_FAILURE(vz::e2e::leaveFree(disk, free));
    std::string err;
    EXPECT_NE(runBatch(project, err), 0);
    std::error_code ec;
    if (fs::exists(cadFile, ec)) {
      ++reached;
      EXPECT_GT(fs::file_size(cadFile, ec), 0u) << "an empty CAD error file stays";
      const std::string cad = cadErrors(cadFile);
      EXPECT_NE(cad.find("нет ни одной поверхности"), std::string::npos) << cad;
    } else if (err.find("VORTENA.err_CAD") != std::string::npos) {
      ++reached;  // gone, and its failure said
    } else {
      // Too full for the steps before it: the batch line says which file.
      EXPECT_NE(err.find(disk.string()), std::string::npos) << err;
    }
  }
  EXPECT_GT(reached, 0) << "no level reached the CAD error file";
}

}  // namespace
