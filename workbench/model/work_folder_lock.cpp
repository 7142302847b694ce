#include "workbench/model/work_folder_lock.h"

#include "workbench/model/model_state.h"
#include "workbench/os/system_error_text.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace vz::model {

namespace {

constexpr int kPollMs = 100;

// The lock is an operating-system resource of the process, not state of a
// project: it lives as long as its descriptor, which is why it is kept here
// and not in a state object that a reset would copy or drop.
struct HeldLock {
  int fd = -1;
  std::string folder;
  ~HeldLock() {
    if (fd >= 0) ::close(fd);
  }
};

HeldLock& held() {
  static HeldLock h;
  return h;
}

std::string folderKey(const std::string& workDir) {
  std::error_code ec;
  std::string s = fs::absolute(workDir.empty() ? std::string(".") : workDir, ec).lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string lockPath(const std::string& key) { return key + "/" + std::string(WORK_FOLDER_LOCK_NAME); }

// The held descriptor still names the folder's lock file: a folder removed
// and made again has a new file, which the old lock does not guard.
bool heldIsCurrent(const std::string& key) {
  const HeldLock& h = held();
  if (h.fd < 0 || h.folder != key) return false;
  struct stat a {
  }, b{};
  return ::fstat(h.fd, &a) == 0 && ::stat(lockPath(key).c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

/// The lock file's descriptor; -1 with the system's reason in `err`: the
/// folder's own when it could not be made (a read-only file system, a
/// denied permission), not the "no such file" of the open that follows.
int openLockFile(const std::string& key, int* err) {
  std::error_code ec;
  fs::create_directories(key, ec);
  const int fd = ::open(lockPath(key).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) *err = errno == ENOENT && ec ? ec.value() : errno;
  return fd;
}

}  // namespace

std::string workFolderBusyMessage(const std::string& workDir, int waitMs) {
  return "Рабочая папка " + folderKey(workDir) +
         " занята другим расчетом (окно VORTENA-Z или пакетный запуск для проекта этой же папки). Ожидание " +
         std::to_string((waitMs + 999) / 1000) +
         " с истекло: расчет не выполняется, чтобы не смешать файлы двух расчетов. Повторите расчет позже.";
}

bool acquireWorkFolderLock(const std::string& workDir, int waitMs, std::string* refusal) {
  const std::string key = folderKey(workDir);
  if (heldIsCurrent(key)) return true;
  releaseWorkFolderLock();
  int err = 0;
  const int fd = openLockFile(key, &err);
  if (fd < 0) {
    // A folder where no lock file can be made is one where no run can write
    // its files either: that run fails in its own step, with its own words.
    if (refusal)
      *refusal =
          "Файл блокировки рабочей папки не создается: " + lockPath(key) + " (" + vz::os::systemErrorText(err) + ")";
    return false;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      held().fd = fd;
      held().folder = key;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  ::close(fd);
  if (refusal) *refusal = workFolderBusyMessage(workDir, waitMs);
  return false;
}

bool workFolderLockedByOther(const std::string& workDir) {
  const std::string key = folderKey(workDir);
  if (heldIsCurrent(key)) return false;
  std::error_code ec;
  if (!fs::exists(lockPath(key), ec)) return false;
  const int fd = ::open(lockPath(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool busy = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // a shared lock taken here ends with its descriptor
  return busy;
}

void releaseWorkFolderLock() {
  HeldLock& h = held();
  if (h.fd >= 0) ::close(h.fd);
  h.fd = -1;
  h.folder.clear();
}

std::string heldWorkFolder() { return held().folder; }

int heldWorkFolderLockDescriptor(const std::string& workDir) {
  return heldIsCurrent(folderKey(workDir)) ? held().fd : -1;
}

namespace {

struct HeldMark {
  int fd = -1;
  std::string file;     ///< the mark's own file
  std::string project;  ///< the project it marks
  ~HeldMark() {
    if (fd >= 0) ::close(fd);
  }
};

HeldMark& heldMark() {
  static HeldMark h;
  return h;
}

std::string wholePath(const std::string& name) {
  std::error_code ec;
  return fs::absolute(name, ec).lexically_normal().string();
}

std::string workFolderOf(const std::string& projectFile) {
  return (fs::path(wholePath(projectFile)).parent_path() / "VORz.tmp").string();
}

std::string markPrefix(const std::string& projectFile) {
  return fs::path(wholePath(projectFile)).filename().string() + std::string(PROJECT_OPEN_MARK);
}

constexpr std::string_view kMarkInMaking = ".opening.";
constexpr int kMarkTries = 50;

bool isDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

bool sameFile(int fd, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class MarkState { held, removed, other };

/// Removes the mark (or a mark in the making) at `path` when no live process
/// holds it. What is removed is only ever the file whose lock was taken here
/// and that still stands at the path once it is taken: a file put there since
/// (a new mark of a process that has the ended one's id) is another's.
/// Every removal of a mark holds its lock, so two of them never cross.
MarkState removeIfUnheld(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MarkState::other;
  MarkState state = MarkState::other;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) state = MarkState::held;
  } else if (sameFile(fd, path) && ::unlink(path.c_str()) == 0) {
    state = MarkState::removed;
  }
  ::close(fd);  // the lock goes with it, after the unlink
  return state;
}

/// Whether some other live process holds a mark of the folder whose name
/// begins with `prefix` (empty: any project). Marks left by ended processes go,
/// and so do marks in the making that a killed process left.
bool otherMarkHeld(const std::string& workDir, const std::string& prefix) {
  const std::string own = std::to_string(::getpid());
  std::error_code ec;
  std::vector<std::string> marks, making;
  for (fs::directory_iterator it(workDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (const size_t at = name.rfind(kMarkInMaking); at != std::string::npos && name[0] == '.') {
      const std::string rest = name.substr(at + kMarkInMaking.size());
      const size_t dot = rest.find('.');
      if (dot != std::string::npos && rest.compare(0, dot, own) != 0 && isDigits(rest.substr(0, dot)))
        making.push_back(it->path().string());
      continue;
    }
    const size_t at = name.rfind(PROJECT_OPEN_MARK);
    if (at == std::string::npos || at == 0) continue;
    const std::string pid = name.substr(at + PROJECT_OPEN_MARK.size());
    if (!isDigits(pid) || pid == own) continue;
    if (!prefix.empty() && name.compare(0, prefix.size(), prefix) != 0) continue;
    marks.push_back(it->path().string());
  }
  bool held = false;
  for (const std::string& m : marks) held = removeIfUnheld(m) == MarkState::held || held;
  for (const std::string& m : making) removeIfUnheld(m);
  return held;
}

/// Puts this process's mark at `file` (of the project named `projectName`),
/// held from before it can be seen: it is made and locked under a name no
/// scan takes for a mark, then linked to its own name, which a link never
/// takes from another file. A file already there carries this process's id,
/// so it was left by an ended process that had the same id: it goes the way
/// a scan removes a stale mark, under its lock. The descriptor of the held
/// mark; -1 with the reason in `err`.
int placeMark(const std::string& dir, const std::string& projectName, const std::string& file, int* err) {
  static unsigned serial = 0;
  int lastErr = EBUSY;
  for (int attempt = 0; attempt < kMarkTries; ++attempt) {
    const std::string making = dir + "/." + projectName + std::string(kMarkInMaking) + std::to_string(::getpid()) +
                               "." + std::to_string(++serial);
    const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      *err = errno;
      return -1;
    }
    // A scan may have taken the unheld file in the making for a killed
    // process's leftover: then it is gone, and the next name is tried.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, making)) {
      ::close(fd);
      continue;
    }
    int rc = ::link(making.c_str(), file.c_str());
    int why = rc == 0 ? 0 : errno;
    if (rc != 0 && why != EEXIST && why != ENOENT) {
      // A file system without hard links: the rename puts the held file in
      // place as well, only over a leftover of the same name.
      rc = ::rename(making.c_str(), file.c_str());
      why = rc == 0 ? 0 : errno;
    }
    ::unlink(making.c_str());
    if (rc == 0 && sameFile(fd, file)) return fd;
    ::close(fd);
    if (why != 0) lastErr = why;
    if (why == EEXIST && removeIfUnheld(file) == MarkState::held) {
      // Held for a moment by a scan that is removing it; held for long, it
      // is a live process's of another system with the same id.
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 10 ? 1 : 20));
      continue;
    }
    if (rc != 0 && why != EEXIST && why != ENOENT) {
      *err = why;
      return -1;
    }
  }
  *err = lastErr;
  return -1;
}

}  // namespace

bool projectOpenedByOther(const std::string& projectFile) {
  if (projectFile.empty()) return false;
  return otherMarkHeld(workFolderOf(projectFile), markPrefix(projectFile));
}

bool workFolderOpenedByOther(const std::string& workDir) {
  if (workDir.empty()) return false;
  return otherMarkHeld(folderKey(workDir), {});
}

bool holdProjectOpen(const std::string& projectFile, std::string* error) {
  releaseProjectOpen();
  if (projectFile.empty()) return false;
  const std::string dir = workFolderOf(projectFile);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string file = dir + "/" + markPrefix(projectFile) + std::to_string(::getpid());
  int err = 0;
  const int fd = placeMark(dir, fs::path(wholePath(projectFile)).filename().string(), file, &err);
  if (fd < 0) {
    if (error) *error = "Отметка открытого проекта не создается: " + file + ": " + vz::os::systemErrorText(err);
    return false;
  }
  heldMark().fd = fd;
  heldMark().file = file;
  heldMark().project = wholePath(projectFile);
  return true;
}

void releaseProjectOpen() {
  HeldMark& h = heldMark();
  if (h.fd >= 0) {
    std::error_code ec;
    fs::remove(h.file, ec);
    ::close(h.fd);
  }
  h.fd = -1;
  h.file.clear();
  h.project.clear();
}

std::string heldOpenProject() { return heldMark().project; }

int workFolderLockWaitMs() { return modelState().WorkFolderLock_WaitMs; }
void setWorkFolderLockWaitMs(int ms) { modelState().WorkFolderLock_WaitMs = std::max(ms, 0); }

}  // namespace vz::model
