// One Ctrl+S in the main window, killed at each of its file events in the
// project's folder in turn: the project is then the old file or the new one,
// byte for byte, and never a mix. Each save runs in a child process of its
// own, so that the kill is a real one (SIGKILL, no destructor, no flush);
// the child counts the file events through this program's own definitions
// of the system calls the writer uses and kills itself before the chosen one.

#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/runs/calc_mode_select.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"
#include "workbench/tables/table_variants.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ---- the file events of the child --------------------------------------------------

std::atomic<int> g_killAt{0};  // 0: nothing is watched
std::atomic<int> g_events{0};
char g_dir[4096];  // the project's folder: only its own entries count
std::mutex g_fdsMutex;
std::set<int>& watchedFds() {
  static std::set<int> fds;
  return fds;
}

bool inProjectFolder(const char* path) {
  if (g_killAt.load() == 0 || !path) return false;
  const std::string p(path);
  const std::size_t slash = p.rfind('/');
  return slash != std::string::npos && p.compare(0, slash, g_dir) == 0 && g_dir[slash] == '\0';
}

bool watchedFd(int fd) {
  if (g_killAt.load() == 0) return false;
  std::lock_guard<std::mutex> lock(g_fdsMutex);
  return watchedFds().count(fd) > 0;
}

// The k-th event does not happen: the process is killed before it.
void fileEvent() {
  if (++g_events >= g_killAt.load()) ::kill(::getpid(), SIGKILL);
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  static const auto next = real<int (*)(const char*, int, ...)>("open");
  const bool watched = (flags & (O_WRONLY | O_RDWR)) != 0 && inProjectFolder(path);
  if (watched) fileEvent();
  const int fd = next(path, flags, mode);
  if (watched && fd >= 0) {
    std::lock_guard<std::mutex> lock(g_fdsMutex);
    watchedFds().insert(fd);
  }
  return fd;
}

ssize_t write(int fd, const void* buf, size_t n) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (watchedFd(fd)) fileEvent();
  return next(fd, buf, n);
}

int fsync(int fd) {
  static const auto next = real<int (*)(int)>("fsync");
  if (watchedFd(fd)) fileEvent();
  return next(fd);
}

int close(int fd) {
  static const auto next = real<int (*)(int)>("close");
  if (watchedFd(fd)) {
    fileEvent();
    std::lock_guard<std::mutex> lock(g_fdsMutex);
    watchedFds().erase(fd);
  }
  return next(fd);
}

int rename(const char* from, const char* to) __THROW {
  static const auto next = real<int (*)(const char*, const char*)>("rename");
  if (inProjectFolder(from) || inProjectFolder(to)) fileEvent();
  return next(from, to);
}

int unlink(const char* path) __THROW {
  static const auto next = real<int (*)(const char*)>("unlink");
  if (inProjectFolder(path)) fileEvent();
  return next(path);
}

}  // extern "C"

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kFolderPrefix = "vz_save_kill_";

// The child: the window on the example, an edit in a table, the repository
// and the calculation-mode grid given content, then one Ctrl+S with the
// kill armed at event `killAt` (0: none). Ends with 0 when the save went
// through, other codes for a set-up that failed.
[[noreturn]] void saveInChild(int killAt) {
  vz::shell::testing::ProgramFolder program(kFolderPrefix);
  const fs::path project = program.copyExampleProject();
  auto window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
  if (window->Open_VORz_Project(project.string()) < 0) ::_exit(3);
  window->show();
  QCoreApplication::processEvents();
  // A table cell, the repository's saved result and notes, and a
  // calculation mode: every part of the save has something new to write.
  vz::model::GridModel& surfs = *vz::model::modelState().TABLE_GRIDS[vz::model::GRID_SURF];
  surfs.setCell(12, 2, "5");
  vz::model::modelState().PROJECT_MODIFIED = true;
  vz::tables::TTableVariants& repo = vz::tables::frm_TableVariants();
  repo.SavedRezult = "сохраненный результат\n";
  repo.RepositNotes = {"заметка репозитория"};
  vz::model::GridModel& modes = vz::runs::frm_calcmodeselect().sgSelectOpers;
  modes.setRowCount(2);
  modes.setCell(0, 1, "005");
  modes.setCell(1, 1, "0.3");
  std::snprintf(g_dir, sizeof g_dir, "%s", project.parent_path().c_str());
  g_events = 0;
  g_killAt = killAt > 0 ? killAt : 1 << 30;
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::processEvents();
  g_killAt = 0;
  ::_exit(vz::model::modelState().PROJECT_MODIFIED ? 4 : 0);
}

struct ChildSave {
  int status = -1;  // exit code, or 128 + signal
  std::string project;
  bool projectExists = false;
};

ChildSave runChild(int killAt) {
  const pid_t pid = ::fork();
  if (pid == 0) saveInChild(killAt);
  ChildSave r;
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  const fs::path dir = fs::temp_directory_path() / (kFolderPrefix + std::to_string(pid));
  r.projectExists = fs::exists(dir / "shaft.VORz");
  r.project = readAll(dir / "shaft.VORz");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace

TEST(SaveKill, ASaveKilledAtAnyFileEventLeavesTheOldProjectOrTheNewOneWhole) {
  const std::string old = readAll(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
  ASSERT_FALSE(old.empty());
  const ChildSave whole = runChild(0);
  ASSERT_EQ(whole.status, 0) << "the save without a kill";
  const std::string& saved = whole.project;
  ASSERT_NE(saved, old);
  // The new file holds every part of the save.
  for (const char* part : {"[SG.CALCMODE]", "[REPOSITTABLES]", "[GRID_GSURF]"})
    EXPECT_NE(saved.find(part), std::string::npos) << part;

  int olds = 0, news = 0, k = 1;
  for (; k < 400; ++k) {
    SCOPED_TRACE("killed before file event " + std::to_string(k));
    const ChildSave r = runChild(k);
    if (r.status == 0) break;  // no event k: the save ran to its end
    ASSERT_EQ(r.status, 128 + SIGKILL);
    ASSERT_TRUE(r.projectExists);
    const bool isOld = r.project == old, isNew = r.project == saved;
    EXPECT_TRUE(isOld || isNew) << r.project.size() << " bytes, the old file " << old.size() << ", the new one "
                                << saved.size();
    olds += isOld;
    news += isNew;
  }
  EXPECT_LT(k, 400);
  // Up to its one rename a killed save leaves the old file; what follows
  // it (if anything) finds the new one.
  EXPECT_GT(olds, 3);
  EXPECT_EQ(olds + news, k - 1);
}
