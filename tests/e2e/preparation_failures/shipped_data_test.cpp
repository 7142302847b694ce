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
      "Шаблон нового проекта: файл программы " + (m_bin / "EXT" / "VORTENA_VORz-u.INI").string() + " поврежден (";
  std::string err;
  EXPECT_EQ(runBatch(dir, "--create-vorz=new.VORz", err), 10) << err;
  EXPECT_NE(err.find(named), std::string::npos) << err;
  EXPECT_NE(err.find("Проект new.VORz не создан"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "new.VORz"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("new.VORz"), std::string::npos) << e.path();
  // Cut before its options, it has no option line, which every project needs.
  const std::string whole = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_VORz-u.INI");
  damage({"cut template", "VORTENA_VORz-u.INI", false, whole.substr(0, whole.find("[OPTIONS]"))});
  EXPECT_EQ(runBatch(dir, "--create-vorz=new.VORz", err), 10) << err;
  EXPECT_NE(err.find(named + "нет ни одной строки параметров расчета в разделах [OPTIONS] и [NOVARIL-TM]). Это файл "
                             "поставки программы"),
            std::string::npos)
      << err;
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
  EXPECT_NE(boxes.label.find("Шаблон нового проекта: файл программы " +
                             (m_bin / "EXT" / "VORTENA_VORz-u.INI").string() + " поврежден"),
            std::string::npos)
      << boxes.label;
  EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project);
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
  EXPECT_EQ(slurpFile(m_example), slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA"));
}

namespace {

/// The text without its section `name` (the head and its lines).
std::string withoutSection(std::string text, const std::string& name) {
  const auto at = text.find("[" + name + "]");
  if (at == std::string::npos) return {};
  const auto next = text.find("\n[", at);
  return text.erase(at, next == std::string::npos ? std::string::npos : next + 1 - at);
}

std::string withLineEnds(std::string text, const std::string& end) {
  std::string out;
  for (const char c : text) out += c == '\n' ? end : std::string(1, c);
  return out;
}

}  // namespace

// What a new project needs of its template, and what the open of a project
// refuses, refuses a template; no more. A template without the stage plan's
// column layout, with a byte-order mark or with every line ended by CR CR
// LF made a project before that check, and the window makes one of it
// still, without a box; without an option line or a column layout the open
// copies, or with a CR inside a line, --create-vorz refuses it as the
// program's file, and nothing is left beside the project it did not make
// (no work folder either). (A --create-vorz that makes its project goes on
// into the window, so the batch line is run on the refusals.)
TEST_F(ShippedData, ATemplateIsRefusedOnlyForWhatAProjectNeedsOfIt) {
  const std::string whole = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_VORz-u.INI");
  std::string innerCr = whole;
  innerCr.insert(innerCr.find("CODEPAGE=") + 4, "\r");  // line 2
  const std::string noOptions = withoutSection(withoutSection(whole, "OPTIONS"), "NOVARIL-TM");
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  ///< empty: the project is made
  };
  const Case cases[] = {
      {"without [GRID_GPLN]", withoutSection(whole, "GRID_GPLN"), ""},
      {"with a byte-order mark", "\xEF\xBB\xBF" + whole, ""},
      {"every line ended by CR CR LF", withLineEnds(whole, "\r\r\n"), ""},
      {"without [GRID_GTKR]", withoutSection(whole, "GRID_GTKR"), "нет раздела [GRID_GTKR]"},
      {"without [GRID_GTTR]", withoutSection(whole, "GRID_GTTR"), "нет раздела [GRID_GTTR]"},
      {"without an option line", noOptions,
       "нет ни одной строки параметров расчета в разделах [OPTIONS] и [NOVARIL-TM]"},
      {"a CR inside a line", innerCr, "строка 2: строка содержит знак CR (возврат каретки) без LF"},
  };
  const std::string named =
      "Шаблон нового проекта: файл программы " + (m_bin / "EXT" / "VORTENA_VORz-u.INI").string() + " поврежден (";
  ASSERT_NO_FATAL_FAILURE(openExample());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.text.empty());
    damage({c.what, "VORTENA_VORz-u.INI", false, c.text});
    if (*c.reason == '\0') {
      const std::string before = modelState().CURRENT_VORz_Files.ProjectFile;
      vz::testing::Boxes boxes;
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        m_window->acCreateExecute();
      }
      EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
      EXPECT_NE(modelState().CURRENT_VORz_Files.ProjectFile, before);
      continue;
    }
    const fs::path dir = m_program.dir() / ("template" + std::to_string(++n));
    fs::create_directories(dir);
    std::string err;
    EXPECT_EQ(runBatch(dir, "--create-vorz=new.VORz", err), 10) << err;
    EXPECT_NE(err.find(named + c.reason), std::string::npos) << err;
    EXPECT_NE(err.find("Это файл поставки программы, а не проекта"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "new.VORz"));
    EXPECT_FALSE(fs::exists(dir / "VORz.tmp")) << "a work folder left beside the project not made";
  }
}

// A template the check takes and the open refuses (a table of more rows
// than it holds) is named as the program's file by the window's open, not
// the private copy the new project was made as.
TEST_F(ShippedData, ATemplateTheOpenRefusesIsNamedAsTheProgramsOwnFile) {
  std::string rows;
  for (int i = 7; i <= 1601; ++i) rows += std::to_string(i) + "=6 , 0 , 0 , Ra3.2, 40, 15, 40, 10\n";
  const std::string example = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  std::string text = example;
  text.insert(text.find("\n[dimsPARAM]") + 1, rows);
  damage({"a template of 1601 surfaces", "VORTENA_VORz-u.INI", false, text});
  ASSERT_NO_FATAL_FAILURE(openExample());
  const std::string tmpl = (m_bin / "EXT" / "VORTENA_VORz-u.INI").string();
  const std::string caption = m_window->windowTitle().toStdString();
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acCreateExecute();
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0].rfind("OPEN VORz ERROR: " + tmpl + "\n", 0), 0u) << boxes.texts[0];
  EXPECT_NE(boxes.texts[0].find("Шаблон нового проекта: файл программы " + tmpl +
                                " поврежден (раздел [surfsPARAM]: строк 1601, таблица вмещает не более 1600"),
            std::string::npos)
      << boxes.texts[0];
  EXPECT_EQ(boxes.texts[0].find(".VORz"), std::string::npos) << boxes.texts[0];
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
}

// A shipped example cut to 3,000 bytes, opened from «Стандартные примеры»:
// one box names the example as the program's file, damaged, with the
// open's reason, and not the private copy it was opened from; the window
// keeps its project. The box is grabbed.
TEST_F(ShippedData, ADamagedExampleIsNamedAsTheProgramsOwnFile) {
  ASSERT_NO_FATAL_FAILURE(openExample());
  modelState().CURRENT_VORz_Files.ExamplesStem = (m_bin / "EXT" / "VORTENA").string();
  const std::string example = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  damage({"example cut to 3,000 bytes", "VORTENA.ETA", false, example.substr(0, 3000)});
  const std::string shipped = (m_bin / "EXT" / "VORTENA.ETA").string();
  const std::string caption = m_window->windowTitle().toStdString();
  vz::testing::Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->acLoadEtalonsExecute(0);
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  const std::string& box = boxes.texts[0];
  EXPECT_EQ(box.rfind("OPEN VORz ERROR: " + shipped + "\n", 0), 0u) << box;
  EXPECT_NE(box.find("Пример проекта: файл программы " + shipped + " поврежден (в файле нет разделов параметров"),
            std::string::npos)
      << box;
  EXPECT_NE(box.find("вероятно, он обрезан"), std::string::npos) << box;
  EXPECT_NE(box.find("). Это файл поставки программы, а не проекта: восстановите папку EXT программы"),
            std::string::npos)
      << box;
  EXPECT_EQ(box.find(".VORz"), std::string::npos) << "the private copy is named: " << box;
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);

  vz::dialogs::Create_Dialogs_Container();
  vz::dialogs::installQtDialogPresenter();
  const vz::testing::GrabbedBoxes grabbed =
      vz::testing::grabBoxesDuring(*m_window, "shipped_example", [&] { m_window->acLoadEtalonsExecute(0); });
  EXPECT_EQ(grabbed.shown, 1);
  EXPECT_NE(grabbed.label.find("файл программы " + shipped + " поврежден"), std::string::npos) << grabbed.label;
  vz::dialogs::uninstallQtDialogPresenter();
  vz::dialogs::Free_Dialogs_Container();
  EXPECT_EQ(m_window->windowTitle().toStdString(), caption);
}

// A document template of the program overwritten by random bytes or cut in
// half, named by the project's layout: the batch line names it as the
// program's file, damaged, beside the English line of the converter; a
// template the layout does not name is not read and not told.
TEST_F(ShippedData, ADamagedDocumentTemplateIsNamedAsTheProgramsOwnFile) {
  const std::string album = slurpFile(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA_album.odt");
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    const char* layout;
    bool told;
  };
  const Case cases[] = {
      {"portrait of random bytes", "VORTENA_portrait.odt", randomBytes(3000, 88172645u), "A4P11", true},
      {"album cut in half", "VORTENA_album.odt", album.substr(0, album.size() / 2), "A4A11", true},
      {"album cut in half, the portrait used", "VORTENA_album.odt", album.substr(0, album.size() / 2), "A4P11", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    damage({c.what, c.file, false, c.bytes});
    const fs::path project = projectIn("document" + std::to_string(++n));
    std::string text = slurpFile(project);
    text.replace(text.find("PAGEANDPICTURESLAYOUT=A4P11"), 27, std::string("PAGEANDPICTURESLAYOUT=") + c.layout);
    std::ofstream(project, std::ios::binary | std::ios::trunc) << text;
    std::string err;
    runBatch(project.parent_path(),
             "--load-prepare-tkr-ttr=P.VORz --exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence "
             "--write-odt-rez-png-silence",
             err);
    const std::string path = (m_bin / "EXT" / c.file).string();
    const std::string named = "Шаблон документа ODT: файл программы " + path + " поврежден (";
    if (!c.told) {
      EXPECT_EQ(err.find(named), std::string::npos) << err;
      restore(c.file);
      continue;
    }
    EXPECT_NE(err.find(named), std::string::npos) << err;
    EXPECT_NE(err.find("Это файл поставки программы, а не проекта"), std::string::npos) << err;
    EXPECT_NE(err.find("Can not unzip ODT template file: " + path), std::string::npos) << err;
    restore(c.file);
  }
}
