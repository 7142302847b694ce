// The program's own data files damaged in a program folder of their own:
// a reference table of the kernel cut, cut to 10 bytes, missing or
// overwritten by another table, the message texts cut or overwritten by
// random bytes, the template of a new project overwritten by random bytes.
// The batch line and the main window name the damaged file as the
// program's, never the user's table or project; the kernel's run ends with
// its failure status, a project made from the bad template is not left
// behind. The window's boxes are grabbed for a look.

#include "tests/e2e/batch_line.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "tests/e2e/preparation_failures/box_grabs.h"
#include "tests/e2e/preparation_failures/shown_window.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/os/codepage.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

using vz::testing::slurpFile;

std::string randomBytes(std::size_t n, std::uint32_t seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    c = static_cast<char>(seed & 0xFF);
  }
  return s;
}

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r') c = ' ';
  return s;
}

/// One damage of a shipped file: its new bytes, or none to remove it.
struct Damage {
  const char* what;
  const char* file;
  bool removed;
  std::string bytes;
};

std::vector<Damage> kernelDataDamages() {
  const fs::path ext = fs::path(VZ_BIN_DIR) / "EXT";
  const std::string iso = slurpFile(ext / "CTDOP0.DBF");
  const std::string messages = slurpFile(ext / "ERRORS13.CNT");
  return {
      {"reference table cut to half", "CTDOP0.DBF", false, iso.substr(0, iso.size() / 2)},
      {"reference table cut to 10 bytes", "CTDOP0.DBF", false, iso.substr(0, 10)},
      {"reference table missing", "CTDOP0.DBF", true, {}},
      {"reference table overwritten by another", "CTDOP0.DBF", false, slurpFile(ext / "CKLTOS.DBF")},
      {"message texts cut at 5,000 bytes", "ERRORS13.CNT", false, messages.substr(0, 5000)},
      {"message texts of random bytes", "ERRORS13.CNT", false, randomBytes(messages.size(), 2463534242u)},
  };
}

/// A program folder of its own (the programs and a copy of their data
/// folder) beside a copy of the example project.
class ShippedData : public ::testing::Test {
 protected:
  ShippedData() : m_program("vz_shipped_data_") {}
  void SetUp() override {
    m_bin = m_program.dir() / "bin";
    fs::create_directories(m_bin);
    for (const char* p : {"vortena-z", "kernodLIN.exe"}) fs::copy_file(fs::path(VZ_BIN_DIR) / p, m_bin / p);
    fs::copy(fs::path(VZ_BIN_DIR) / "EXT", m_bin / "EXT", fs::copy_options::recursive);
  }
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
  }
  void damage(const Damage& d) {
    const fs::path shipped = fs::path(VZ_BIN_DIR) / "EXT" / d.file;
    fs::copy_file(shipped, m_bin / "EXT" / d.file, fs::copy_options::overwrite_existing);
    if (d.removed) fs::remove(m_bin / "EXT" / d.file);
    else std::ofstream(m_bin / "EXT" / d.file, std::ios::binary | std::ios::trunc) << d.bytes;
  }
  void restore(const char* file) {
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / file, m_bin / "EXT" / file, fs::copy_options::overwrite_existing);
  }
  /// The copied workbench with `args` in `dir`; the exit status, standard error in `err`.
  int runBatch(const fs::path& dir, const std::string& args, std::string& err) {
    const std::string cmd = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' '" +
                            (m_bin / "vortena-z").string() + "' " + args + " </dev/null >/dev/null 2>'" +
                            (dir / "stderr.txt").string() + "'";
    const int st = std::system(cmd.c_str());
    err = slurpFile(dir / "stderr.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1000;
  }
  fs::path projectIn(const std::string& name) {
    const fs::path dir = m_program.dir() / name;
    fs::create_directories(dir);
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", dir / "P.VORz");
    return dir / "P.VORz";
  }
  /// The window with the example open; its kernel and data are the copied ones.
  void openExample() {
    m_example = m_program.copyExampleProject();
    vz::testing::openShownWindow(m_window, m_example);
    if (HasFatalFailure()) return;
    modelState().CURRENT_VORz_Files.ProgramDir = m_bin.string() + "/";
    modelState().CURRENT_VORz_Files.EXTDir = (m_bin / "EXT").string() + "/";
    modelState().CURRENT_VORz_Files.TemplateFile = (m_bin / "EXT" / "VORTENA_VORz-u.INI").string();
  }

  vz::shell::testing::ProgramFolder m_program;
  fs::path m_bin;
  fs::path m_example;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
};

}  // namespace

// The README's calculation on the batch line: exit 40, the file named as
// the program's with what is wrong; no message of the user's tables; the
// CAD side told the same in its one record.
TEST_F(ShippedData, TheBatchLineNamesADamagedKernelDataFileAsTheProgramsOwn) {
  int n = 0;
  for (const Damage& d : kernelDataDamages()) {
    SCOPED_TRACE(d.what);
    damage(d);
    const fs::path project = projectIn("batch" + std::to_string(++n));
    const std::string before = slurpFile(project);
    std::string err;
    EXPECT_EQ(runBatch(project.parent_path(), "--load-prepare-tkr-ttr=P.VORz --exec-kernod-silence=1", err), 40) << err;
    const std::string named = "файл программы " + (m_bin / "EXT" / d.file).string() + " поврежден";
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_NE(err.find("а не проекта"), std::string::npos) << err;
    EXPECT_EQ(err.find("K010"), std::string::npos) << err;
    EXPECT_EQ(err.find("таблица чертежных размеров"), std::string::npos) << err;
    const std::string cad = vz::os::cp1251ToUtf8(slurpFile(project.parent_path() / "VORz.tmp" / "VORTENA.err_CAD"));
    EXPECT_NE(cad.find("ERR-MSG="), std::string::npos) << cad;
    EXPECT_NE(cad.find(named), std::string::npos) << cad;
    EXPECT_EQ(slurpFile(project), before);
    restore(d.file);
  }
  // Whole again, the same line calculates.
  std::string err;
  EXPECT_EQ(runBatch(projectIn("whole").parent_path(), "--load-prepare-tkr-ttr=P.VORz --exec-kernod-silence=1", err), 0)
      << err;
}

// A template of random bytes: --create-vorz refuses with exit 10, names the
// template as the program's file and leaves no new project; the start
// without a project says the same.
TEST_F(ShippedData, ABadTemplateMakesNoProject) {
  damage({"random template", "VORTENA_VORz-u.INI", false, randomBytes(3000, 88172645u)});
  const fs::path dir = m_program.dir() / "create";
  fs::create_directories(dir);
  const std::string named =
      "Шаблон нового проекта - файл программы " + (m_bin / "EXT" / "VORTENA_VORz-u.INI").string() + " - поврежден (";
  std::string err;
  EXPECT_EQ(runBatch(dir, "--create-vorz=new.VORz", err), 10) << err;
  EXPECT_NE(err.find(named), std::string::npos) << err;
  EXPECT_NE(err.find("проект new.VORz не создан"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "new.VORz"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("new.VORz"), std::string::npos) << e.path();
  // Cut to its first sections, the reason names the first missing one.
  const std::string whole = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_VORz-u.INI");
  damage({"cut template", "VORTENA_VORz-u.INI", false, whole.substr(0, whole.find("[OPTIONS]"))});
  EXPECT_EQ(runBatch(dir, "--create-vorz=new.VORz", err), 10) << err;
  EXPECT_NE(err.find(named + "нет раздела [OPTIONS]); проект new.VORz не создан"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "new.VORz"));
}

// The window: a calculation with a damaged reference table or message file
// shows one box naming the program's file, a new project from a bad
// template is refused in a box and the window keeps its project. Each box
// is grabbed.
TEST_F(ShippedData, TheWindowNamesADamagedDataFileAsTheProgramsOwn) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string caption = m_window->windowTitle().toStdString();
  int shot = 0;
  for (const Damage& d : kernelDataDamages()) {
    SCOPED_TRACE(d.what);
    damage(d);
    const std::string named = "файл программы " + (m_bin / "EXT" / d.file).string() + " поврежден";
    {
      vz::testing::Boxes boxes;
      vz::os::ScopedDialogPresenter scoped(boxes);
      EXPECT_NE(m_window->acKernod_Execute(1), 0);
      std::string all;
      for (const std::string& t : boxes.texts) all += t + "\n";
      EXPECT_NE(oneLine(all).find(named), std::string::npos) << all;
      EXPECT_EQ(all.find("K010"), std::string::npos) << all;
    }
    if (shot < 2 && (shot == 0 || std::string(d.file) == "ERRORS13.CNT")) {
      vz::dialogs::Create_Dialogs_Container();
      vz::dialogs::installQtDialogPresenter();
      const vz::testing::GrabbedBoxes boxes = vz::testing::grabBoxesDuring(
          *m_window, "shipped_data_" + std::to_string(shot++), [&] { m_window->acKernod_Execute(1); });
      EXPECT_GE(boxes.shown, 1);
      EXPECT_NE(boxes.label.find(named), std::string::npos) << boxes.label;
      vz::dialogs::uninstallQtDialogPresenter();
      vz::dialogs::Free_Dialogs_Container();
    }
    restore(d.file);
  }
  damage({"random template", "VORTENA_VORz-u.INI", false, randomBytes(3000, 88172645u)});
  const std::string project = modelState().CURRENT_VORz_Files.ProjectFile;
  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const vz::testing::GrabbedBoxes boxes =
      vz::testing::grabBoxesDuring(*m_window, "shipped_template", [&] { m_window->acCreateExecute(); });
  EXPECT_EQ(boxes.shown, 1);
  EXPECT_NE(boxes.label.find("Шаблон нового проекта - файл программы " +
                             (m_bin / "EXT" / "VORTENA_VORz-u.INI").string() + " - поврежден"),
            std::string::npos)
      << boxes.label;
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project);
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  EXPECT_EQ(slurpFile(m_example), slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA"));
}
