// The workbench's own roads with the real program: batch command lines a
// script can trust (refused before anything is written, or run), a file
// that does not open as a project, the first start's question, two windows
// on one project, and the CAD start-up files of a project opened by a
// relative name. Runs of the program are processes; the windows' roads run
// the program's start-up in this process, on the offscreen platform, with
// the windows' own dialogs answered from a timer.

#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/dialogs/dialogs_state.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/model/work_folder_lock.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/utf8_check.h"
#include "workbench/shell/shell_state.h"
#include "workbench/shell/startup.h"
#include "workbench/shell/ui/dialog_mode.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vz::model::modelState;

namespace {

const std::string kSeededSettings = "[TEST]\nVARNAME=START-СТАРТ\n\n[COMMONDATA]\nCODEPAGE=UTF8\n";

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

fs::path artefacts() {
  const fs::path dir = fs::path(VZ_BIN_DIR).parent_path() / "artefacts";
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

/// Every entry of a folder, names only, sorted.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

/// A folder of its own for one test: a settings folder, a temporary folder,
/// the project folder "p" and an empty current folder "cwd".
struct Folder {
  explicit Folder(const std::string& name, bool seededSettings = true)
      : root(base() / ("vz_shell_roads_" + name + "_" + std::to_string(::getpid()))) {
    for (const char* v : {"XDG_CONFIG_HOME", "TMPDIR"}) {
      const char* x = std::getenv(v);
      m_saved.push_back({v, x ? x : "", x != nullptr});
    }
    fs::remove_all(root);
    for (const char* d : {"cfg/vortena-z", "tmp", "p", "cwd"}) fs::create_directories(root / d);
    if (seededSettings) writeText(settings(), kSeededSettings);
  }
  ~Folder() {
    // The windows' roads point the process at this folder; the next test starts clean.
    for (const Saved& v : m_saved) {
      if (v.set) ::setenv(v.name, v.value.c_str(), 1);
      else ::unsetenv(v.name);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  static const fs::path& base() {
    static const fs::path b = fs::temp_directory_path();
    return b;
  }
  /// This process started as the workbench is, on this folder's settings and
  /// temporary folder; `folders` runs once the program folders are set.
  void startWorkbenchHere(const std::function<void()>& folders = {}) const {
    vz::dialogs::testing::testApp();
    ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    vz::model::Reset_VORz_Files_State();
    vz::model::Init_VORz_Program_Folders(VZ_BIN_DIR);
    if (folders) folders();
    vz::model::Init_Options_At_Program_Start();
    vz::model::Open_Settings_IniFile();
  }
  fs::path settings() const { return root / "cfg" / "vortena-z" / "VORTENA-Z-util.cfg"; }
  fs::path log() const { return root / "cfg" / "vortena-z" / "VORTENA-Z-util.LOG"; }
  fs::path example(const std::string& name, const std::string& ending = "ETA") const {
    const fs::path p = root / "p" / name;
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA." + ending), p, fs::copy_options::overwrite_existing);
    return p;
  }
  /// The environment of a run of the program in this folder: its own
  /// settings and temporary folder, and no display unless one is asked for.
  std::vector<std::pair<std::string, std::string>> env(bool offscreen = false) const {
    return {{"XDG_CONFIG_HOME", (root / "cfg").string()},
            {"TMPDIR", (root / "tmp").string()},
            {"QT_QPA_PLATFORM", offscreen ? "offscreen" : ""}};
  }
  fs::path root;

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> m_saved;
};

struct RunResult {
  int status = -1;
  std::string out, err;
};

/// Starts the built workbench with the arguments in `cwd`; its output goes
/// to files beside the folder. Returns the process id.
pid_t startWorkbench(const Folder& f, const std::vector<std::string>& args, bool offscreen, const fs::path& outFile,
                     const fs::path& errFile) {
  const std::string program = std::string(VZ_BIN_DIR) + "/vortena-z";
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  const auto env = f.env(offscreen);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir((f.root / "cwd").c_str()) != 0) ::_exit(126);
    for (const auto& [k, v] : env) {
      if (v.empty()) ::unsetenv(k.c_str());
      else ::setenv(k.c_str(), v.c_str(), 1);
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(in, 0);
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

RunResult runWorkbench(const Folder& f, const std::vector<std::string>& args) {
  const fs::path out = f.root / "stdout.txt", err = f.root / "stderr.txt";
  const pid_t pid = startWorkbench(f, args, false, out, err);
  int st = 0;
  ::waitpid(pid, &st, 0);
  RunResult r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 1000 + WTERMSIG(st);
  r.out = readText(out);
  r.err = readText(err);
  return r;
}

/// The lines of the workbench itself on standard error (the widget library may add its own).
std::vector<std::string> ownLines(const std::string& err) {
  std::vector<std::string> out;
  for (const std::string& l : lines(err))
    if (l.rfind("vortena-z: ", 0) == 0) out.push_back(l);
  return out;
}

/// The text of a modal box: the workbench's own dialog or the platform's box.
std::string boxText(QWidget* w) {
  if (auto* mb = qobject_cast<QMessageBox*>(w)) return mb->text().toStdString();
  if (auto* d = dynamic_cast<vz::dialogs::TLazMessageDialog*>(w)) return d->MsgLabel->text().toStdString();
  return {};
}

/// Presses the box's button whose caption begins with `caption` (else its first button).
void press(QWidget* w, const QString& caption) {
  if (auto* mb = qobject_cast<QMessageBox*>(w)) {
    for (QAbstractButton* b : mb->buttons())
      if (b->text().startsWith(caption)) return b->click();
    if (!mb->buttons().isEmpty()) mb->buttons().front()->click();
    return;
  }
  if (auto* d = dynamic_cast<vz::dialogs::TLazMessageDialog*>(w)) {
    for (int i = 0; i < d->MsgButtonCount; ++i)
      if (d->MsgButtons[i] && d->MsgButtons[i]->text().startsWith(caption)) return d->MsgButtons[i]->click();
    if (d->MsgButtonCount > 0 && d->MsgButtons[0]) return d->MsgButtons[0]->click();
    d->done(vz::os::mrOK);
    return;
  }
  if (auto* dlg = qobject_cast<QDialog*>(w)) dlg->reject();
}

/// Runs `step` from a timer of the event loop, and answers boxes from a
/// second one: a modal box when one is shown goes to `onBox` (which must
/// close it). `step` returns true when it is done with the window and has
/// closed it. A box that `step` itself opens runs a nested loop inside the
/// step's timer, which Qt does not fire again meanwhile: hence two timers.
class Driver {
 public:
  std::function<void(QWidget* box, const std::string& text)> onBox;
  std::function<bool()> step;
  void start() {
    vz::dialogs::testing::testApp();  // the timers need the application first
    m_boxTimer = std::make_unique<QTimer>();
    m_stepTimer = std::make_unique<QTimer>();
    QObject::connect(m_boxTimer.get(), &QTimer::timeout, [this] {
      if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible()) {
        if (onBox) onBox(box, boxText(box));
        else press(box, QString());
      }
    });
    QObject::connect(m_stepTimer.get(), &QTimer::timeout, [this] {
      if (m_done || QApplication::activeModalWidget()) return;
      m_done = step();
    });
    m_boxTimer->start(20);
    m_stepTimer->start(20);
  }
  void stop() {
    m_boxTimer->stop();
    m_stepTimer->stop();
  }

 private:
  std::unique_ptr<QTimer> m_boxTimer, m_stepTimer;
  bool m_done = false;
};

/// The program's start-up in this process, with `params`, in the folder's
/// settings and temporary folder; the program folder is the build's.
int runDialogModeHere(const Folder& f, const std::vector<std::string>& params) {
  vz::dialogs::testing::testApp();
  ::setenv("XDG_CONFIG_HOME", (f.root / "cfg").c_str(), 1);
  ::setenv("TMPDIR", (f.root / "tmp").c_str(), 1);
  vz::model::Reset_VORz_Files_State();
  static char name[] = "vortena-z";
  static char* argv[] = {name, nullptr};
  vz::shell::ui::installDialogMode(1, argv);
  const int r = vz::shell::runWorkbench(params, "vortena-z", VZ_BIN_DIR);
  vz::shell::resetShellState();
  vz::model::Reset_VORz_Files_State();
  return r;
}

vz::shell::ui::Tfrm_vorMain* mainWindow() {
  auto* w = vz::shell::ui::shellUiState().frm_vorMain;
  return w && w->isVisible() ? w : nullptr;
}

}  // namespace

// ---- batch command lines ------------------------------------------------------

TEST(BatchCommandLine, RefusedBeforeAnythingIsWrittenWithTheReasonOnStandardError) {
  Folder f("refused");
  const std::string project = f.example("P.VORz").string();
  const std::string before = readText(project);
  const std::string prep = "--load-prepare-tkr-ttr=" + project;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string head;    ///< how the line begins after "vortena-z: "
    std::string reason;  ///< a fragment of the reason
  };
  const std::string exec40 = "ошибка шага --exec-kernod-silence (код завершения 40): ";
  const Case cases[] = {
      {{prep, "--exec-kernod-silence=0"}, 40, exec40, "--exec-kernod-silence=0 вне диапазона 1..5"},
      {{prep, "--exec-kernod-silence=6"}, 40, exec40, "--exec-kernod-silence=6 вне диапазона 1..5"},
      {{prep, "--exec-kernod-silence=-5"}, 40, exec40, "--exec-kernod-silence=-5 вне диапазона 1..5"},
      {{prep, "--exec-kernod-silence=2147483648"}, 40, exec40, "=2147483648 вне диапазона 1..5"},
      {{prep, "--exec-kernod-silence=99999999999"}, 40, exec40, "=99999999999 вне диапазона 1..5"},
      {{"--exec-kernod-silence"}, 40, exec40, "нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz"},
      {{"--exec-kernod-silence=3", "--make-ktm-silence"}, 40, exec40, "нужен шаг --load-prepare-tkr-ttr=ФАЙЛ.VORz"},
      {{"--bogus-option"}, 64, "ошибка командной строки (код завершения 64): ", "неизвестный параметр --bogus-option"},
      {{prep, "--exec-kernod=1"},
       64,
       "ошибка командной строки (код завершения 64): ",
       "неизвестный параметр --exec-kernod=1"},
  };
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& a : c.args) all += a + " ";
    SCOPED_TRACE(all);
    fs::remove(f.log());
    const RunResult r = runWorkbench(f, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const auto own = ownLines(r.err);
    ASSERT_EQ(own.size(), 1u) << r.err;
    EXPECT_EQ(own[0].rfind("vortena-z: " + c.head, 0), 0u) << own[0];
    EXPECT_NE(own[0].find(c.reason), std::string::npos) << own[0];
    EXPECT_FALSE(vz::os::firstInvalidUtf8(r.err)) << r.err;
    EXPECT_EQ(entries(f.root / "cwd"), std::vector<std::string>{}) << "nothing in the current folder";
    EXPECT_EQ(entries(f.root / "p"), std::vector<std::string>{"P.VORz"}) << "no work folder beside the project";
    EXPECT_EQ(readText(project), before);
  }
}

TEST(BatchCommandLine, WidgetOptionsPassAndEveryReasonNamesWhatIsMissing) {
  Folder f("passing");
  const std::string project = f.example("P.VORz").string();
  // The widget library's options and their values are no project names.
  RunResult r = runWorkbench(f, {"--load-prepare-tkr-ttr=" + project, "-platform", "offscreen", "-style", "fusion",
                                 "-geometry", "800x600", "-display", ":0", "--reverse"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ownLines(r.err), std::vector<std::string>{}) << r.err;
  EXPECT_EQ(entries(f.root / "cwd"), std::vector<std::string>{}) << "no offscreen.VORz, no fusion.VORz";
  EXPECT_TRUE(fs::exists(f.root / "p" / "VORz.tmp" / "VORTENA.OPT"));

  // The one-dash forms take their values from the next parameter: the
  // project given that way is calculated in batch mode, not opened in a
  // window (which would leave the script waiting).
  fs::remove_all(f.root / "p" / "VORz.tmp");
  fs::remove(f.root / "p" / "$VORTENA.REZ");
  r = runWorkbench(f, {"-load-prepare-tkr-ttr", project, "-exec-kernod-silence", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ownLines(r.err), std::vector<std::string>{}) << r.err;
  EXPECT_TRUE(fs::exists(f.root / "p" / "$VORTENA.REZ")) << "the kernel ran on the project";
  EXPECT_EQ(entries(f.root / "cwd"), std::vector<std::string>{}) << "no 1.VORz";

  // The document step alone: the reason says which step is missing, and
  // names no empty file between brackets.
  r = runWorkbench(f, {"--write-odt-rez-png-silence"});
  EXPECT_EQ(r.status, 70);
  const auto own = ownLines(r.err);
  ASSERT_EQ(own.size(), 1u) << r.err;
  EXPECT_NE(own[0].find("нужен шаг --exec-kernod-silence"), std::string::npos) << own[0];
  EXPECT_EQ(own[0].find("()"), std::string::npos) << own[0];
}

TEST(BatchCommandLine, TheKernelsMessageReachesTheTerminalInUtf8) {
  Folder f("kernel_text");
  const fs::path chain = f.root / "p" / "chain.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/examples/fixtures/chain_without_machining.VORz", chain);
  const RunResult r = runWorkbench(f, {"--load-prepare-tkr-ttr=" + chain.string(), "--exec-kernod-silence=1"});
  ASSERT_EQ(r.status, 40) << r.err;
  const auto own = ownLines(r.err);
  ASSERT_EQ(own.size(), 1u) << r.err;
  EXPECT_FALSE(vz::os::firstInvalidUtf8(r.err)) << r.err;
  // The kernel's own words (from its message file, in code page 866) are in it, as Cyrillic.
  const size_t at = own[0].find("Ошибка ядра K");
  ASSERT_NE(at, std::string::npos) << own[0];
  const std::string kernelText = own[0].substr(at + std::string("Ошибка ядра K").size());
  bool cyrillic = false;
  for (size_t i = 0; i + 1 < kernelText.size(); ++i)
    cyrillic = cyrillic ||
               (static_cast<unsigned char>(kernelText[i]) == 0xD0 || static_cast<unsigned char>(kernelText[i]) == 0xD1);
  EXPECT_TRUE(cyrillic) << own[0];
}

// ---- a file that does not open as a project ---------------------------------------

TEST(FailedOpen, APictureOnTheCommandLineLeavesTheUntitledProjectAndIsNeverWritten) {
  Folder f("picture");
  const fs::path picture = f.root / "p" / "picture.VORz";
  {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(picture.string()), "PNG"));
  }
  const std::string bytes = readText(picture);
  std::vector<std::string> shown;
  std::string caption, project, savedInto;
  bool savedAgain = false, askedForName = false;
  Driver d;
  d.onBox = [&](QWidget* box, const std::string& text) {
    shown.push_back(text);
    if (shown.size() == 1)
      box->grab().toImage().save(QString::fromStdString((artefacts() / "failed_open_box.png").string()));
    press(box, QString());
  };
  d.step = [&] {
    auto* w = mainWindow();
    if (!w) return false;
    caption = w->windowTitle().toStdString();
    project = modelState().CURRENT_VORz_Files.ProjectFile;
    w->grab().toImage().save(QString::fromStdString((artefacts() / "failed_open_window.png").string()));
    // Ctrl+S writes the untitled project, not the picture.
    savedAgain = w->acFileSaveExecute();
    // Whatever road leaves the picture's name as the project's, a save asks for a new name first.
    vz::model::Set_VORz_ProjectFileNames(picture.string());
    w->askSaveAsName = [&] {
      askedForName = true;
      return std::string();
    };
    EXPECT_FALSE(w->acFileSaveExecute());
    const fs::path other = f.root / "p" / "new.VORz";
    w->askSaveAsName = [other] { return other.string(); };
    EXPECT_TRUE(w->acFileSaveExecute());
    savedInto = modelState().CURRENT_VORz_Files.ProjectFile;
    w->close();
    return true;
  };
  d.start();
  EXPECT_EQ(runDialogModeHere(f, {picture.string()}), 0);
  d.stop();

  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("OPEN VORz ERROR: " + picture.string()), std::string::npos) << shown[0];
  EXPECT_EQ(caption.find("picture.VORz"), std::string::npos) << caption;
  EXPECT_NE(caption.find("wZ"), std::string::npos) << caption;
  EXPECT_EQ(project.rfind((f.root / "tmp").string(), 0), 0u) << project;
  EXPECT_TRUE(savedAgain);
  EXPECT_TRUE(askedForName);
  bool toldWhy = false;
  for (const std::string& s : shown) toldWhy = toldWhy || s.find("не открыт как проект VORTENA") != std::string::npos;
  EXPECT_TRUE(toldWhy);
  EXPECT_EQ(savedInto, (f.root / "p" / "new.VORz").string());
  EXPECT_NE(readText(f.root / "p" / "new.VORz").find("[surfsPARAM]"), std::string::npos);
  EXPECT_EQ(readText(picture), bytes) << "the picture keeps its bytes";
}

// ---- the first start ---------------------------------------------------------------

TEST(FirstStart, ABatchRunLeavesTheQuestionForTheFirstWindowWhichAsksItOnce) {
  Folder f("first_start", false);
  const std::string project = f.example("P.VORz").string();
  const RunResult r = runWorkbench(f, {"--load-prepare-tkr-ttr=" + project});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readText(f.settings()).find("VARNAME"), std::string::npos) << readText(f.settings());
  EXPECT_EQ(readText(f.log()).find("Провести сейчас проверку"), std::string::npos) << "not asked in the log either";

  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    std::vector<std::string> asked;
    Driver d;
    d.onBox = [&](QWidget* box, const std::string& text) {
      asked.push_back(text);
      box->grab().toImage().save(QString::fromStdString((artefacts() / "first_start_box.png").string()));
      press(box, QStringLiteral("Нет"));
    };
    d.step = [] {
      auto* w = mainWindow();
      if (!w) return false;
      w->close();
      return true;
    };
    d.start();
    EXPECT_EQ(runDialogModeHere(f, {project}), 0);
    d.stop();
    if (start == 1) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_NE(asked[0].find("openSCAD и офисный пакет"), std::string::npos) << asked[0];
      EXPECT_NE(asked[0].find("Провести сейчас проверку их установки?"), std::string::npos) << asked[0];
      EXPECT_NE(readText(f.settings()).find("VARNAME=START-СТАРТ"), std::string::npos);
    } else {
      EXPECT_EQ(asked, std::vector<std::string>{}) << "asked once";
    }
  }
}

// ---- two windows on one project ------------------------------------------------------

namespace {

/// A workbench window of another process holding the project open; it ends with the object.
class OtherWindow {
 public:
  OtherWindow(const Folder& f, const fs::path& project) {
    m_pid = startWorkbench(f, {project.string()}, true, f.root / "other_out.txt", f.root / "other_err.txt");
    // The other window has the project open once its mark is there; a
    // window that never comes fails the test below, not a clock.
    for (int i = 0; i < 1200 && !vz::model::projectOpenedByOther(project.string()); ++i) {
      int st = 0;
      if (::waitpid(m_pid, &st, WNOHANG) == m_pid) {
        m_pid = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~OtherWindow() { end(); }
  void end() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int st = 0;
    ::waitpid(m_pid, &st, 0);
    m_pid = -1;
  }
  bool running() const { return m_pid > 0; }

 private:
  pid_t m_pid = -1;
};

struct Answers : vz::os::BatchDialogPresenter {
  int answer = vz::os::mrNo;
  std::vector<std::string> texts;
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    texts.emplace_back(text);
    return answer;
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int messageBox(std::string_view, std::string_view text, int) override {
    texts.emplace_back(text);
    return answer;
  }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override {
    texts.emplace_back(text);
    return answer;
  }
  bool saw(const std::string& fragment) const {
    for (const std::string& t : texts)
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
};

}  // namespace

TEST(TwoWindows, ASecondWindowAsksKeepsTheOthersFilesAndASaveOverTheOthersAsks) {
  Folder f("two_windows");
  const fs::path project = f.example("P.VORz");
  const fs::path work = f.root / "p" / "VORz.tmp";
  OtherWindow other(f, project);
  ASSERT_TRUE(other.running()) << readText(f.root / "other_err.txt");
  ASSERT_TRUE(vz::model::projectOpenedByOther(project.string()));
  // The other window's calculation files.
  const std::vector<std::string> theirs = {"VORTENA.GV", "VORTENA.KDM", "VORTENA.TKR", "VORTENA.err_CAD"};
  for (const std::string& n : theirs) writeText(work / n, "the other window's run");

  // A batch run on the same project neither waits for the window nor fails.
  {
    const RunResult r = runWorkbench(f, {"--load-prepare-tkr-ttr=" + project.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readText(f.log()).find("занята"), std::string::npos);
    for (const std::string& n : theirs) writeText(work / n, "the other window's run");
  }

  f.startWorkbenchHere();
  Answers answers;
  vz::os::ScopedDialogPresenter scope(answers);
  {
    vz::shell::ui::Tfrm_vorMain window;
    const std::string start = modelState().CURRENT_VORz_Files.ProjectFile;

    answers.answer = vz::os::mrNo;
    EXPECT_EQ(window.Open_VORz_Project(project.string()), vz::shell::ui::Tfrm_vorMain::OPEN_DECLINED);
    EXPECT_TRUE(answers.saw("Проект " + project.string() + " уже открыт в другом окне VORTENA-Z"));
    EXPECT_NE(modelState().CURRENT_VORz_Files.ProjectFile, project.string());
    for (const std::string& n : theirs) EXPECT_TRUE(fs::exists(work / n)) << n;

    answers.answer = vz::os::mrYes;
    answers.texts.clear();
    ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project.string());
    for (const std::string& n : theirs) EXPECT_TRUE(fs::exists(work / n)) << n << ": the other's file was cleaned";

    // The other window saves: this window's save asks before writing over it.
    const std::string otherSave = readText(project) + "\n; saved in the other window\n";
    writeText(project, otherSave);
    answers.answer = vz::os::mrNo;
    answers.texts.clear();
    EXPECT_FALSE(window.acFileSaveExecute());
    EXPECT_TRUE(answers.saw("изменен на диске после его открытия в этом окне"));
    EXPECT_EQ(readText(project), otherSave) << "the other window's save is kept";
    answers.answer = vz::os::mrYes;
    EXPECT_TRUE(window.acFileSaveExecute());
    EXPECT_NE(readText(project), otherSave);
    // Saved here: the next save writes without a question.
    answers.texts.clear();
    EXPECT_TRUE(window.acFileSaveExecute());
    EXPECT_FALSE(answers.saw("изменен на диске"));
  }
  // This window closed; the other's end leaves no mark that would still count.
  other.end();
  EXPECT_FALSE(vz::model::projectOpenedByOther(project.string()));
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();
}

// ---- CAD start-up files of a project opened by a relative name ---------------------------

TEST(CadStartup, AProjectOpenedByARelativeNameHandsTheCadProgramWholePaths) {
  Folder f("cad_relative");
  const fs::path project = f.example("P.VORz");
  const std::string before = readText(project);
  const fs::path nvx = f.root / "nvx";
  writeText(nvx / "VOR-NVX-Loader.LSP", "(princ \"loader\")\n");
  // A stand-in CAD program: its arguments, then the start-up file it is pointed at.
  const fs::path recorder = f.root / "cadbin" / "acad";
  const fs::path record = f.root / "record.txt";
  writeText(recorder, "#!/bin/sh\n: >\"" + record.string() + ".part\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >>\"" +
                          record.string() + ".part\"; done\nmv \"" + record.string() + ".part\" \"" + record.string() +
                          "\"\n");
  fs::permissions(recorder, fs::perms::owner_all);

  f.startWorkbenchHere([&] { modelState().CURRENT_VORz_Files.CADFilesDir = nvx.string() + "/"; });
  Answers answers;
  answers.answer = vz::os::mrOK;
  vz::os::ScopedDialogPresenter scope(answers);
  const fs::path old = fs::current_path();
  {
    vz::shell::ui::Tfrm_vorMain window;
    fs::current_path(f.root / "p");
    ASSERT_GE(window.Open_VORz_Project("P.VORz"), 0);
    fs::current_path(f.root / "cwd");  // the CAD program's own folder is another
    ASSERT_EQ(vz::cad::Set_CAD_System_From_File(recorder.string()), vz::cad::AutoCAD);
    const std::string dwg = modelState().CURRENT_VORz_Files.ProjectBase + ".dwg";
    vz::cad::Export_Model_To_CAD(dwg);
    for (int i = 0; i < 600 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  fs::current_path(old);
  const std::string dir = (f.root / "p").string() + "/";
  const std::vector<std::string> args = lines(readText(record));
  ASSERT_FALSE(args.empty()) << "the stand-in did not run";
  EXPECT_NE(std::find(args.begin(), args.end(), "\"" + dir + "P.dwg\""), args.end()) << readText(record);
  EXPECT_NE(std::find(args.begin(), args.end(), "\"" + dir + "$NVX.SCR\""), args.end()) << readText(record);
  EXPECT_EQ(readText(f.root / "p" / "$NVX.SCR"), "(load \"" + dir + "$NVX.LSP\")\n");
  const std::string lsp = readText(f.root / "p" / "$NVX.LSP");
  for (const std::string& line :
       {"(setenv \"VOR_TARGET\" \"" + dir + "P.VORz\")", "(setenv \"VOR_ROOTNAME\" \"" + dir + "P\")",
        "(setenv \"VOR_tmp\" \"" + dir + "VORz.tmp/\")", "(setenv \"VOR_DWGNAME\" \"" + dir + "P.dwg\")"})
    EXPECT_NE(lsp.find(line), std::string::npos) << line << "\n" << lsp;
  EXPECT_EQ(readText(project), before) << "opening and exporting change nothing in the project file";
  EXPECT_TRUE(entries(f.root / "cwd").empty());
  vz::cad::resetCadState();
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();
}

// ---- "Сохранить как" into a folder that is not there --------------------------------------

TEST(SaveAs, IntoAFolderThatDoesNotExistSaysSoAndKeepsTheProject) {
  Folder f("save_as");
  const fs::path project = f.example("P.VORz");
  f.startWorkbenchHere();
  Answers answers;
  answers.answer = vz::os::mrOK;
  vz::os::ScopedDialogPresenter scope(answers);
  {
    vz::shell::ui::Tfrm_vorMain window;
    ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
    const fs::path missing = f.root / "no such folder";
    window.acFileSaveAsExecute((missing / "copy.VORz").string());
    EXPECT_FALSE(window.Saved_Flag);
    EXPECT_TRUE(answers.saw("Папка " + missing.string() + " не существует")) << answers.texts.size();
    for (const std::string& t : answers.texts) EXPECT_EQ(t.find("администратор"), std::string::npos) << t;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project.string());
  }
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();
}

// ---- another project over unsaved edits ----------------------------------------------

namespace {

/// Answers the question about unsaved edits as told and counts it; every
/// other box gets its default (no, OK).
struct EditsAnswers : vz::os::BatchDialogPresenter {
  int editsAnswer = vz::os::mrCancel;
  int asked = 0;
  std::vector<std::string> texts;
  int answerFor(std::string_view text) {
    texts.emplace_back(text);
    if (text.find("несохраненные изменения") == std::string_view::npos) return vz::os::mrNo;
    ++asked;
    return editsAnswer;
  }
  int showDialog(std::string_view, std::string_view text, vz::os::TMsgDlgType, vz::os::TMsgDlgButtons, int) override {
    return answerFor(text);
  }
  void showNotice(std::string_view, std::string_view text) override { texts.emplace_back(text); }
  int messageBox(std::string_view, std::string_view text, int) override { return answerFor(text); }
  int askQuestion(std::string_view, std::string_view text, vz::os::TMsgDlgButtons) override { return answerFor(text); }
};

/// The lines of a file that differ from another's, line for line.
std::vector<std::string> changedLines(const std::string& was, const std::string& now) {
  const auto a = lines(was), b = lines(now);
  std::vector<std::string> out;
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
    if (x != y) out.push_back(x + "  ->  " + y);
  }
  return out;
}

}  // namespace

TEST(UnsavedEdits, AnotherProjectAsksFirstAndDoesWhatTheAnswerSays) {
  Folder f("unsaved_edits");
  const fs::path project = f.root / "p" / "P.VORz";
  const fs::path other = f.root / "q" / "Q.VORz";
  fs::create_directories(other.parent_path());
  fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETC", other);
  const std::string otherBytes = readText(other);
  f.startWorkbenchHere();
  EditsAnswers answers;
  vz::os::ScopedDialogPresenter scope(answers);
  // The edit: a tag typed into the first drawing dimension.
  constexpr int kTagCol = 7;
  const std::string kTag = "EDIT42";

  using Window = vz::shell::ui::Tfrm_vorMain;
  struct Road {
    const char* name;
    std::function<void(Window&)> go;
    bool opensOther;  ///< the road opens Q.VORz (else a new temporary copy)
  };
  const Road roads[] = {
      {"Открыть", [&](Window& w) { w.Open_VORz_Project(other.string()); }, true},
      {"Недавно открытые", [&](Window& w) { w.openRecent(other.string()); }, true},
      {"Стандартные примеры", [](Window& w) { w.acLoadEtalonsExecute(1); }, false},
      {"Создать проект", [](Window& w) { w.acCreateExecute(); }, false},
  };
  enum class Answer { Unedited, Cancel, Discard, Save, SaveFails };
  const std::pair<Answer, const char*> answerRows[] = {{Answer::Unedited, "без правок"},
                                                       {Answer::Cancel, "Отмена"},
                                                       {Answer::Discard, "Не сохранять"},
                                                       {Answer::Save, "Сохранить"},
                                                       {Answer::SaveFails, "Сохранить, запись не удалась"}};
  {
    Window window;
    // What a save of the project writes without any edit: the edited save
    // must differ from it in the edited line alone.
    f.example("P.VORz");
    answers.editsAnswer = vz::os::mrNo;
    ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
    ASSERT_TRUE(window.acFileSaveExecute());
    const std::string unedited = readText(project);

    for (const Road& road : roads) {
      for (const auto& [answer, answerName] : answerRows) {
        SCOPED_TRACE(std::string(road.name) + " / " + answerName);
        fs::permissions(project.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        f.example("P.VORz");
        const std::string opened = readText(project);
        answers.editsAnswer = vz::os::mrNo;
        ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
        ASSERT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project.string());
        vz::model::GridModel& tkr = *modelState().TABLE_GRIDS[vz::model::GRID_TKR];
        if (answer != Answer::Unedited) {
          tkr.editCell(kTagCol, 1, kTag);
          ASSERT_TRUE(modelState().PROJECT_MODIFIED) << "typing marks the project modified";
        } else {
          ASSERT_FALSE(modelState().PROJECT_MODIFIED);
        }
        if (answer == Answer::SaveFails) fs::permissions(project.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        answers.editsAnswer = answer == Answer::Cancel    ? vz::os::mrCancel
                              : answer == Answer::Discard ? vz::os::mrNo
                                                          : vz::os::mrYes;
        answers.asked = 0;
        answers.texts.clear();
        const std::vector<std::string> tmpBefore = entries(f.root / "tmp");

        road.go(window);

        EXPECT_EQ(answers.asked, answer == Answer::Unedited ? 0 : 1);
        const bool stays = answer == Answer::Cancel || answer == Answer::SaveFails;
        const std::string now = modelState().CURRENT_VORz_Files.ProjectFile;
        if (stays) {
          EXPECT_EQ(now, project.string()) << "the project stays";
          EXPECT_EQ(modelState().TABLE_GRIDS[vz::model::GRID_TKR]->cell(kTagCol, 1), kTag) << "with its edit";
          EXPECT_TRUE(modelState().PROJECT_MODIFIED);
          EXPECT_EQ(entries(f.root / "tmp"), tmpBefore) << "no copy is left behind";
        } else if (road.opensOther) {
          EXPECT_EQ(now, other.string());
        } else {
          EXPECT_TRUE(vz::model::isPrivateTempProject(now)) << now;
        }
        if (answer == Answer::Save) {
          EXPECT_EQ(changedLines(unedited, readText(project)).size(), 1u)
              << testing::PrintToString(changedLines(unedited, readText(project)));
          EXPECT_NE(readText(project).find(kTag), std::string::npos);
        } else {
          EXPECT_EQ(readText(project), opened) << "the project file is as it was opened";
        }
        EXPECT_EQ(readText(other), otherBytes) << "the project opened is only read";
        if (answer == Answer::SaveFails) {
          bool told = false;
          for (const std::string& t : answers.texts) told = told || t.find("ERROR SAVE") != std::string::npos ||
                                                                 t.find("не сохран") != std::string::npos;
          EXPECT_TRUE(told) << testing::PrintToString(answers.texts);
        }
        // The window's next project is P again, whatever this one left.
        fs::permissions(project.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        vz::model::ClearProjectModified();
      }
    }
  }
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();
}

// ---- untitled projects and example copies of two windows -------------------------------

namespace {

/// The open marks of untitled projects in the temporary folder: the
/// project's folder for each process id that holds one.
std::map<std::string, fs::path> untitledMarks(const fs::path& tmp) {
  std::map<std::string, fs::path> out;
  std::error_code ec;
  for (const auto& folder : fs::directory_iterator(tmp, ec))
    for (const auto& e : fs::directory_iterator(folder.path() / "VORz.tmp", ec)) {
      const std::string name = e.path().filename().string();
      const std::string prefix = "wZ00000.VORz.open.";
      if (name.rfind(prefix, 0) == 0) out[name.substr(prefix.size())] = folder.path();
    }
  return out;
}

}  // namespace

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies inside std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST(TwoWindows, UntitledProjectsAndExampleCopiesHaveFoldersOfTheirOwn) {
  Folder f("own_folders");
  const fs::path tmp = f.root / "tmp";
  // Two windows of two processes, each started without a project.
  std::vector<pid_t> others;
  for (int i = 0; i < 2; ++i)
    others.push_back(startWorkbench(f, {}, true, f.root / ("w" + std::to_string(i) + "_out.txt"),
                                    f.root / ("w" + std::to_string(i) + "_err.txt")));
  auto marks = untitledMarks(tmp);
  for (int i = 0; i < 1200 && marks.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    marks = untitledMarks(tmp);
  }
  ASSERT_EQ(marks.size(), 2u) << readText(f.root / "w0_err.txt") << readText(f.root / "w1_err.txt");
  for (pid_t pid : others) EXPECT_EQ(marks.count(std::to_string(pid)), 1u) << pid;
  std::vector<fs::path> theirs;
  for (const auto& [pid, folder] : marks) theirs.push_back(folder);
  EXPECT_NE(theirs[0], theirs[1]) << "one folder each";

  // A third window, in this process: an example copy, calculated.
  f.startWorkbenchHere();
  Answers answers;
  answers.answer = vz::os::mrNo;
  vz::os::ScopedDialogPresenter scope(answers);
  fs::path firstCopy;
  {
    vz::shell::ui::Tfrm_vorMain window;
    window.acLoadEtalonsExecute(0);
    const std::string copy = modelState().CURRENT_VORz_Files.ProjectFile;
    ASSERT_TRUE(vz::model::isPrivateTempProject(copy)) << copy;
    firstCopy = fs::path(copy).parent_path();
    EXPECT_EQ(window.acKernod_Execute(1), 0);
    EXPECT_TRUE(fs::exists(firstCopy / "$VORTENA.REZ")) << "the report lies beside the copy";
    EXPECT_EQ(modelState().CURRENT_VORz_Files.ReportFile, (firstCopy / "$VORTENA.REZ").string());
    // Nothing of this run is in the others' folders, nor in the temporary folder itself.
    for (const fs::path& t : theirs) {
      EXPECT_NE(t, firstCopy);
      EXPECT_EQ(entries(t), (std::vector<std::string>{"VORz.tmp", "wZ00000.VORz"})) << t;
      // Only the window's own: its open mark and the copy of the project as it opened.
      for (const std::string& n : entries(t / "VORz.tmp"))
        EXPECT_EQ(n.rfind("wZ00000.VORz.", 0), 0u) << t << ": " << n;
    }
    // (The widget library of the other processes may keep its runtime folder there.)
    for (const std::string& n : entries(tmp))
      if (n.rfind("runtime-", 0) != 0) {
        EXPECT_EQ(n.rfind("wZ-", 0), 0u) << n;
      }

    // The next example: the unchanged first copy goes with its report and work folder.
    window.acLoadEtalonsExecute(2);
    EXPECT_FALSE(fs::exists(firstCopy)) << firstCopy;
    const fs::path secondCopy = fs::path(modelState().CURRENT_VORz_Files.ProjectFile).parent_path();
    EXPECT_NE(secondCopy, firstCopy);
    for (const fs::path& t : theirs) EXPECT_TRUE(fs::exists(t / "wZ00000.VORz")) << "the others' projects stay";
  }
  for (pid_t pid : others) {
    ::kill(pid, SIGTERM);
    int st = 0;
    ::waitpid(pid, &st, 0);
  }
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();

  // A window's untitled start project goes with its folder when the window closes.
  for (const fs::path& t : theirs) fs::remove_all(t);
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  std::string start;
  Driver d;
  d.step = [&] {
    auto* w = mainWindow();
    if (!w) return false;
    start = modelState().CURRENT_VORz_Files.ProjectFile;
    w->close();
    return true;
  };
  d.start();
  EXPECT_EQ(runDialogModeHere(f, {}), 0);
  d.stop();
  EXPECT_TRUE(vz::model::isPrivateTempProject(start) || start.rfind(tmp.string() + "/wZ-", 0) == 0) << start;
  EXPECT_EQ(entries(tmp), std::vector<std::string>{}) << "the start project, its folder and work folder are gone";
}
#pragma GCC diagnostic pop

// ---- a name that is no project file ---------------------------------------------------

TEST(FailedOpen, ANameThatIsNoFileIsRefusedWithItsReasonAndLeavesNothing) {
  Folder f("no_file");
  const fs::path p = f.root / "p";
  fs::create_directories(p / "folder.VORz");
  ASSERT_EQ(::mkfifo((p / "fifo.VORz").c_str(), 0600), 0);
  fs::create_symlink("loop.VORz", p / "loop.VORz");
  const fs::path project = f.example("P.VORz");
  struct Case {
    fs::path name;
    std::string reason;
  };
  const Case cases[] = {
      {p / "gone.VORz", "файл проекта «" + (p / "gone.VORz").string() + "» не существует"},
      {p / "folder.VORz", "— это папка, а не файл проекта"},
      {p / "fifo.VORz", "— это именованный канал (FIFO), а не файл проекта"},
      {"/dev/null", "«/dev/null» — это устройство, а не файл проекта"},
      {p / "loop.VORz", "недоступен: символические ссылки образуют петлю"},
  };
  const std::vector<std::string> before = entries(p);

  // The open command and the recent-files list, in a window with a project.
  f.startWorkbenchHere();
  {
    EditsAnswers answers;
    vz::os::ScopedDialogPresenter scope(answers);
    vz::shell::ui::Tfrm_vorMain window;
    ASSERT_GE(window.Open_VORz_Project(project.string()), 0);
    const std::vector<std::string> withProject = entries(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name.string());
      answers.texts.clear();
      EXPECT_EQ(window.Open_VORz_Project(c.name.string()), vz::shell::ui::Tfrm_vorMain::OPEN_REFUSED);
      ASSERT_EQ(answers.texts.size(), 1u);
      EXPECT_EQ(answers.texts[0], "Проект не открыт: " + vz::model::projectFileRefusal(c.name.string()) + ".");
      EXPECT_NE(answers.texts[0].find(c.reason), std::string::npos) << answers.texts[0];
      window.openRecent(c.name.string());
      EXPECT_EQ(answers.texts.size(), 2u);
      EXPECT_EQ(modelState().CURRENT_VORz_Files.ProjectFile, project.string()) << "the project stays";
      EXPECT_EQ(entries(p), withProject) << "nothing made beside it";
    }
    EXPECT_FALSE(fs::exists("/dev/VORz.tmp"));
  }
  vz::model::Close_Settings_IniFile();
  vz::model::Reset_VORz_Files_State();
  // (The work folder of P.VORz, which the window opened, is all it made.)
  std::vector<std::string> expected = before;
  expected.push_back("VORz.tmp");
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(entries(p), expected);

  // The command line: the window says why and opens its untitled project;
  // the FIFO is never opened (the start would block), nothing is made beside
  // it, and no template takes the place of the link.
  for (const Case& c : {cases[1], cases[2], cases[4]}) {
    SCOPED_TRACE(c.name.string());
    std::vector<std::string> shown;
    std::string opened;
    Driver d;
    d.onBox = [&](QWidget* box, const std::string& text) {
      // A box narrower than its text breaks it into lines; the words stay.
      std::string flat = text;
      std::replace(flat.begin(), flat.end(), '\n', ' ');
      shown.push_back(flat);
      press(box, QString());
    };
    d.step = [&] {
      auto* w = mainWindow();
      if (!w) return false;
      opened = modelState().CURRENT_VORz_Files.ProjectFile;
      w->close();
      return true;
    };
    d.start();
    EXPECT_EQ(runDialogModeHere(f, {c.name.string()}), 0);
    d.stop();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown[0].find("Проект не открыт: "), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(c.reason), std::string::npos) << shown[0];
    EXPECT_EQ(opened.rfind((f.root / "tmp").string(), 0), 0u) << opened;
    EXPECT_EQ(entries(p), expected);
    EXPECT_TRUE(fs::is_symlink(p / "loop.VORz"));
  }
}

using KeptBoxes = vz::testing::EveryBox;

// Every shipped example opened in the window and saved: the save is read back
// and saved again to the same bytes, the lines it changes against the shipped
// file are layout only (no cell reads otherwise), and the saved project
// calculates to the same report as the shipped one. No open of the window
// and no batch line on the shipped or the saved file says a word.
TEST(ExampleRoundTrip, EachExampleSavedByTheWindowReadsAndCalculatesAsShipped) {
  Folder f("example_round_trip");
  f.startWorkbenchHere();
  KeptBoxes boxes;
  vz::os::ScopedDialogPresenter scope(boxes);
  // The report without its run's date, time and folders.
  auto report = [&](const fs::path& project) {
    const RunResult r =
        runWorkbench(f, {"--load-prepare-tkr-ttr=" + project.string(), "--exec-kernod-silence=1"});
    EXPECT_TRUE(ownLines(r.err).empty()) << project << ": " << r.err;
    std::string text = readText(project.parent_path() / "$VORTENA.REZ");
    std::string out;
    for (const std::string& l : lines(text)) {
      std::string k = l;
      for (const std::string& dir : {project.parent_path().string()}) {
        for (size_t at; (at = k.find(dir)) != std::string::npos;) k.replace(at, dir.size(), "<dir>");
      }
      bool hasClock = false;
      for (size_t i = 0; i + 7 < k.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(k[i])) && k[i + 2] == ':' && k[i + 5] == ':') hasClock = true;
      if (!hasClock && k.find(".2026") == std::string::npos) out += k + "\n";
    }
    return std::make_pair(r.status, out);
  };
  for (const char* ending : {"ET3", "ET3D", "ETA", "ETADDSURF", "ETC", "ETCONE", "ETF", "ETK", "ETP", "ETPR1"}) {
    SCOPED_TRACE(ending);
    const fs::path shippedDir = f.root / "p" / (std::string(ending) + "_shipped");
    const fs::path savedDir = f.root / "p" / (std::string(ending) + "_saved");
    fs::create_directories(shippedDir);
    fs::create_directories(savedDir);
    const fs::path shipped = shippedDir / "P.VORz", saved = savedDir / "P.VORz";
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA." + std::string(ending)), shipped);
    fs::copy_file(shipped, saved);
    std::string once;
    {
      vz::shell::ui::Tfrm_vorMain window;
      boxes.texts.clear();
      ASSERT_GE(window.Open_VORz_Project(saved.string()), 0);
      EXPECT_TRUE(boxes.texts.empty()) << "the shipped file opens with a word: " << boxes.texts.front();
      ASSERT_TRUE(window.acFileSaveExecute());
      once = readText(saved);
      boxes.texts.clear();
      ASSERT_GE(window.Open_VORz_Project(saved.string()), 0);
      EXPECT_TRUE(boxes.texts.empty()) << "the saved file opens with a word: " << boxes.texts.front();
      ASSERT_TRUE(window.acFileSaveExecute());
    }
    EXPECT_EQ(readText(saved), once) << "a second save of the saved project changes it";
    // Every table the shipped file fills comes back with the same rows in the
    // same order, and every other line with its value, blanks aside (a save
    // numbers the rows' keys anew, and may add what the shipped file leaves
    // out: empty stage-plan rows, options at their defaults).
    auto values = [](const std::string& text) {
      std::map<std::string, std::vector<std::string>> m;
      std::string section;
      for (const std::string& raw : lines(text)) {
        std::string l;
        for (unsigned char c : raw)
          if (!std::isspace(c)) l += static_cast<char>(c);
        if (l.empty() || l[0] == ';') continue;
        if (l[0] == '[') {
          section = l;
          continue;
        }
        const size_t eq = l.find('=');
        if (eq == std::string::npos) continue;
        // The tables' rows in order; any other line by its key (the options
        // a save writes in full, the shipped file may leave some out).
        const bool table = section == "[surfsPARAM]" || section == "[dimsPARAM]" || section == "[dimsPARAM.T]" ||
                           section == "[TABLPLN]";
        if (table) m[section].push_back(l.substr(eq + 1));
        else m[section + l.substr(0, eq)].push_back(l.substr(eq + 1));
      }
      return m;
    };
    const auto was = values(readText(shipped)), now = values(once);
    for (const auto& [section, rows] : was) {
      const auto it = now.find(section);
      if (it == now.end()) {
        ADD_FAILURE() << section << " is gone";
      } else {
        EXPECT_EQ(it->second, rows) << section;
      }
    }
    const auto a = report(shipped), b = report(saved);
    EXPECT_EQ(b.first, a.first);
    EXPECT_FALSE(a.second.empty());
    EXPECT_EQ(b.second, a.second);
  }
  // A conversion result: the example shaft as an old project (written by hand
  // from VORTENA.ETA: its rows in the old layout, two options) converted by
  // the batch line, opened by the window and saved by it: no word anywhere,
  // and both calculate to the shipped example's report.
  {
    SCOPED_TRACE("the converted old shaft");
    const fs::path oldDir = f.root / "p" / "converted", savedDir = f.root / "p" / "converted_saved",
                   shippedDir = f.root / "p" / "ETA_again";
    for (const fs::path& d : {oldDir, savedDir, shippedDir}) fs::create_directories(d);
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/number_roads/fixtures/shaft_old.VORk", oldDir / "P.VORk");
    const RunResult c = runWorkbench(f, {"--covert-vork=" + (oldDir / "P.VORk").string()});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_TRUE(ownLines(c.err).empty()) << c.err;
    const fs::path converted = oldDir / "P.VORz", saved = savedDir / "P.VORz", shipped = shippedDir / "P.VORz";
    ASSERT_TRUE(fs::exists(converted));
    fs::copy_file(converted, saved);
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", shipped);
    {
      vz::shell::ui::Tfrm_vorMain window;
      boxes.texts.clear();
      ASSERT_GE(window.Open_VORz_Project(saved.string()), 0);
      EXPECT_TRUE(boxes.texts.empty()) << "the converted file opens with a word: " << boxes.texts.front();
      ASSERT_TRUE(window.acFileSaveExecute());
      boxes.texts.clear();
      ASSERT_GE(window.Open_VORz_Project(saved.string()), 0);
      EXPECT_TRUE(boxes.texts.empty()) << "the converted file saved opens with a word: " << boxes.texts.front();
    }
    const auto a = report(shipped), b = report(converted), d = report(saved);
    EXPECT_EQ(a.first, 0);
    EXPECT_FALSE(a.second.empty());
    EXPECT_EQ(b.first, a.first);
    EXPECT_EQ(b.second, a.second);
    EXPECT_EQ(d.first, a.first);
    EXPECT_EQ(d.second, a.second);
  }
}
