#pragma once
// The advisory lock of a work folder ("VORz.tmp"): the kernel's input, its
// result files and the report beside the project are one set per folder, so
// one run at a time may work in it. A run (the window's calculation or a
// batch run) takes an flock on "VORTENA.lock" in the folder before it cleans
// or writes anything there; a second run on the same folder waits for it a
// bounded time and then refuses with a Russian reason instead of mixing its
// files with the first run's. The lock is the process's: taking it again for
// the folder already held is a no-op, taking it for another folder gives up
// the first, and the end of the process (a kill included) releases it.

#include <string>
#include <string_view>

namespace vz::model {

inline constexpr std::string_view WORK_FOLDER_LOCK_NAME = "VORTENA.lock";
/// How long a run waits for the other run of its folder, in milliseconds,
/// unless the process set another wait.
inline constexpr int WORK_FOLDER_LOCK_WAIT_MS = 30000;
int workFolderLockWaitMs();
/// Tests wait 0 (one try).
void setWorkFolderLockWaitMs(int ms);

/// Takes the folder's lock, waiting at most waitMs (0: one try). True when
/// this process holds it; false with the Russian reason in `refusal`.
bool acquireWorkFolderLock(const std::string& workDir, int waitMs, std::string* refusal = nullptr);
/// True when another holder (another process) has the folder's lock now.
bool workFolderLockedByOther(const std::string& workDir);
/// Gives up the lock this process holds, if any.
void releaseWorkFolderLock();
/// The folder whose lock this process holds; empty when none.
std::string heldWorkFolder();
/// The descriptor through which this process holds the lock of `workDir`;
/// -1 when it holds none. The kernel keeps it open while it runs, so that
/// the folder stays locked until the kernel has ended, even when the
/// workbench that started it has gone before.
int heldWorkFolderLockDescriptor(const std::string& workDir);
/// The reason a run gives when the folder stayed busy.
std::string workFolderBusyMessage(const std::string& workDir, int waitMs);

// ---- a project held open by a window ----------------------------------------
// A window that has a project open marks it with a file of its own in the
// project's work folder, "<project file name>.open.<process id>", which it
// holds under an flock while the project stays open. The mark is not the
// run lock above: a batch run or a calculation of another window neither
// waits for it nor fails on it. It tells a second window that the project
// is open elsewhere, and keeps that window from cleaning the folder's work
// files under the first one. A mark whose process has ended holds no lock
// and is removed when it is found. A mark is never seen unheld while its
// process lives: it is made and locked as ".<project file name>.opening.<id>.<n>"
// and only then linked to its own name, so a scan never takes a live mark for
// one left behind.

inline constexpr std::string_view PROJECT_OPEN_MARK = ".open.";

/// True when another live process holds the project open.
bool projectOpenedByOther(const std::string& projectFile);
/// True when another live process holds any project of the work folder open.
bool workFolderOpenedByOther(const std::string& workDir);
/// Marks the project as held open by this process (the mark of the project
/// held before is given up). False with the system's reason in `error` when
/// the mark cannot be made (a read-only folder): the project stays open all the same.
bool holdProjectOpen(const std::string& projectFile, std::string* error = nullptr);
/// Gives up this process's mark, if any, and removes its file.
void releaseProjectOpen();
/// The project this process holds open; empty when none.
std::string heldOpenProject();

/// Gives up the lock at the end of a scope (a calculation of the window).
struct WorkFolderLockRelease {
  WorkFolderLockRelease() = default;
  WorkFolderLockRelease(const WorkFolderLockRelease&) = delete;
  WorkFolderLockRelease& operator=(const WorkFolderLockRelease&) = delete;
  ~WorkFolderLockRelease() { releaseWorkFolderLock(); }
};

}  // namespace vz::model
