#include "workbench/model/work_folder_lock.h"

#include "workbench/model/model_state.h"
#include "workbench/model/project_files.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

struct WorkFolderLockTest : ::testing::Test {
  std::filesystem::path dir = scratchDir("lock");
  std::string work = (dir / "VORz.tmp").string();
  void SetUp() override {
    setWorkFolderLockWaitMs(0);
    std::filesystem::create_directories(work);
  }
  void TearDown() override {
    releaseWorkFolderLock();
    setWorkFolderLockWaitMs(WORK_FOLDER_LOCK_WAIT_MS);
    resetModelState();
    Reset_VORz_Files_State();
  }
  // Another holder of the folder's lock: an open file description of its
  // own, as another process has.
  int holdFromOutside() {
    const int fd =
        ::open((std::filesystem::path(work) / std::string(WORK_FOLDER_LOCK_NAME)).c_str(), O_RDWR | O_CREAT, 0666);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    return fd;
  }
};

}  // namespace

TEST_F(WorkFolderLockTest, ASecondHolderIsRefusedWithItsReasonUntilTheFirstEnds) {
  const int other = holdFromOutside();
  std::string why;
  EXPECT_FALSE(acquireWorkFolderLock(work, 0, &why));
  EXPECT_NE(why.find("занята другим расчетом"), std::string::npos) << why;
  EXPECT_NE(why.find(work), std::string::npos) << why;
  EXPECT_TRUE(workFolderLockedByOther(work));
  EXPECT_EQ(heldWorkFolder(), "");
  ::close(other);
  EXPECT_FALSE(workFolderLockedByOther(work));
  ASSERT_TRUE(acquireWorkFolderLock(work + "/", 0, &why));
  EXPECT_TRUE(acquireWorkFolderLock(work, 0, &why)) << "taken again by its holder: no wait on itself";
  EXPECT_FALSE(workFolderLockedByOther(work)) << "the holder's own lock is not another's";
  // Now this process is the first run: the outside holder cannot have it.
  const int fd = ::open((std::filesystem::path(work) / std::string(WORK_FOLDER_LOCK_NAME)).c_str(), O_RDWR);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  releaseWorkFolderLock();
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
}

// Two processes on one folder: while the child holds the lock, the parent's
// run is refused; when the child has ended, the parent gets it.
TEST_F(WorkFolderLockTest, TwoProcessesOnOneFolderTakeItInTurn) {
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const char got = acquireWorkFolderLock(work, 0) ? 'y' : 'n';
    (void)!::write(toParent[1], &got, 1);
    char go = 0;
    (void)!::read(toChild[0], &go, 1);  // holds the lock until told to end
    ::_exit(0);
  }
  char got = 0;
  ASSERT_EQ(::read(toParent[0], &got, 1), 1);
  EXPECT_EQ(got, 'y');
  std::string why;
  EXPECT_FALSE(acquireWorkFolderLock(work, 0, &why));
  EXPECT_FALSE(why.empty());
  const char go = 'x';
  (void)!::write(toChild[1], &go, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(acquireWorkFolderLock(work, 0, &why)) << why;
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(fd);
}

// The files of a run that another process is making are no leftovers: the
// cleaning of the work folder leaves them while that run holds the folder.
TEST_F(WorkFolderLockTest, CleaningLeavesTheFilesOfARunInProgress) {
  Set_VORz_ProjectFileNames((dir / "P.VORz").string());
  const std::string tkr = modelState().KERNEL_WORK_FILES[kwfTKR];
  writeText(tkr, "other run's table\n");
  const int other = holdFromOutside();
  {
    vz::os::LogCapture log;
    Clear_VORz_TMP_WorkFiles();
    EXPECT_TRUE(log.contains("рабочая папка занята другим расчетом"));
  }
  EXPECT_EQ(readText(tkr), "other run's table\n");
  ::close(other);
  Clear_VORz_TMP_WorkFiles();
  EXPECT_FALSE(std::filesystem::exists(tkr));
}

TEST_F(WorkFolderLockTest, ALockFileThatCannotBeMadeGivesTheSystemsReason) {
  // A file where the work folder should be: no lock file can be made in it
  // (a read-only folder gives its own reason the same way, but root writes there).
  const std::filesystem::path blocker = dir / "file";
  { std::ofstream(blocker) << "x"; }
  std::string why;
  EXPECT_FALSE(acquireWorkFolderLock((blocker / "VORz.tmp").string(), 0, &why));
  EXPECT_NE(why.find("Файл блокировки рабочей папки не создается: "), std::string::npos) << why;
  // The system's reason (ENOTDIR), in the program's language.
  EXPECT_NE(why.find("(часть пути не является папкой)"), std::string::npos) << why;
}

// The mark of a project held open by a window is no run lock: a run takes
// the folder's lock while a window holds the project; the mark is seen by
// another process, and one left by an ended process counts no more.
TEST_F(WorkFolderLockTest, AnOpenProjectsMarkIsSeenByOthersAndNeverBlocksARun) {
  const std::string project = (dir / "p.VORz").string();
  { std::ofstream(project) << "[OPTIONS]\n"; }
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const bool held = holdProjectOpen(project);
    char c = held ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);  // holds until the parent is done
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_TRUE(projectOpenedByOther(project));
  EXPECT_TRUE(workFolderOpenedByOther(work));
  EXPECT_FALSE(projectOpenedByOther((dir / "q.VORz").string())) << "another project of the folder is not open";
  std::string why;
  EXPECT_TRUE(acquireWorkFolderLock(work, 0, &why)) << why;
  releaseWorkFolderLock();
  // This process's own mark is not another's.
  ASSERT_TRUE(holdProjectOpen(project));
  EXPECT_EQ(heldOpenProject(), project);
  releaseProjectOpen();
  // The child ends without giving up its mark, as a killed window would.
  ::kill(child, SIGKILL);
  int st = 0;
  ::waitpid(child, &st, 0);
  EXPECT_FALSE(projectOpenedByOther(project));
  EXPECT_FALSE(workFolderOpenedByOther(work));
  for (const auto& e : std::filesystem::directory_iterator(work))
    EXPECT_EQ(e.path().filename().string().find(".open."), std::string::npos)
        << e.path() << ": the ended process's mark is removed";
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

// One process holds the project open and gives it up again round after
// round while two others scan the folder's marks all the time, as other
// windows do: every mark is held from the moment it can be seen, so no scan
// takes it for a killed window's and removes it, and no hold fails. In three
// rounds of four a file of the holder's own mark name stands there first,
// unheld, as an ended process with the same id leaves it: the scans remove
// such files while the hold replaces it, and neither takes the other's.
TEST_F(WorkFolderLockTest, AScanNeverRemovesAMarkThatIsHeldWhileAnotherProcessHoldsInALoop) {
  const std::string project = (dir / "p.VORz").string();
  { std::ofstream(project) << "[OPTIONS]\n"; }
  constexpr int kRounds = 5000;
  int results[2], stop[2], counts[2];
  ASSERT_EQ(::pipe(results), 0);
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(counts), 0);
  // Two scanning windows: the scans meet each other as well as the holds.
  pid_t scanners[2] = {-1, -1};
  for (pid_t& scanner : scanners) {
    scanner = ::fork();
    ASSERT_GE(scanner, 0);
    if (scanner != 0) continue;
    ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
    long scans = 0, seen = 0;
    char c = 0;
    while (::read(stop[0], &c, 1) < 0) {
      seen += projectOpenedByOther(project) ? 1 : 0;
      seen += workFolderOpenedByOther(work) ? 1 : 0;
      scans += 2;
    }
    const long both[2] = {scans, seen};
    (void)!::write(counts[1], both, sizeof both);
    ::_exit(0);
  }
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const std::string mark = work + "/p.VORz" + std::string(PROJECT_OPEN_MARK) + std::to_string(::getpid());
    // The file at the mark's name is the held one: a lock of its own on it is refused.
    const auto held = [&mark] {
      const int fd = ::open(mark.c_str(), O_RDONLY);
      if (fd < 0) return false;
      const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(fd);
      return busy;
    };
    long failed = 0, lost = 0;
    // A slow machine gets fewer rounds, not a slow test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    for (int i = 0; i < kRounds && std::chrono::steady_clock::now() < until; ++i) {
      if (i % 4 != 0) ::close(::open(mark.c_str(), O_WRONLY | O_CREAT, 0666));
      if (!holdProjectOpen(project)) {
        ++failed;
        continue;
      }
      lost += held() ? 0 : 1;
      ::sched_yield();
      lost += held() ? 0 : 1;
      releaseProjectOpen();
    }
    const long both[2] = {failed, lost};
    (void)!::write(results[1], both, sizeof both);
    ::_exit(0);
  }
  long got[2] = {-1, -1};
  EXPECT_EQ(::read(results[0], got, sizeof got), static_cast<ssize_t>(sizeof got));
  int st = 0;
  ::waitpid(holder, &st, 0);
  (void)!::write(stop[1], "xx", 2);
  long scanned[2] = {0, 0};
  for (pid_t scanner : scanners) {
    long one[2] = {0, 0};
    EXPECT_EQ(::read(counts[0], one, sizeof one), static_cast<ssize_t>(sizeof one));
    scanned[0] += one[0];
    scanned[1] += one[1];
    ::waitpid(scanner, &st, 0);
  }
  EXPECT_EQ(got[0], 0) << "holds failed";
  EXPECT_EQ(got[1], 0) << "held marks lost";
  EXPECT_GT(scanned[0], 1000) << "the scan ran beside the holds";
  EXPECT_GT(scanned[1], 0) << "the scan saw the holder's mark";
  // The holder has ended: nothing of it stays, neither a mark nor one in the making.
  EXPECT_FALSE(projectOpenedByOther(project));
  for (const auto& e : std::filesystem::directory_iterator(work))
    EXPECT_EQ(e.path().filename().string().find("p.VORz"), std::string::npos) << e.path();
  for (int fd : {results[0], results[1], stop[0], stop[1], counts[0], counts[1]}) ::close(fd);
}

// A mark that cannot be made says which and why, and leaves nothing behind.
TEST_F(WorkFolderLockTest, AMarkThatCannotBeMadeGivesTheSystemsReason) {
  const std::filesystem::path folder = dir / "blocked";
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "VORz.tmp") << "x"; }  // a file where the work folder should be
  std::string why;
  EXPECT_FALSE(holdProjectOpen((folder / "p.VORz").string(), &why));
  EXPECT_EQ(why, "Отметка открытого проекта не создается: " + (folder / "VORz.tmp").string() + "/p.VORz" +
                     std::string(PROJECT_OPEN_MARK) + std::to_string(::getpid()) + ": часть пути не является папкой");
  EXPECT_EQ(heldOpenProject(), "");
}
