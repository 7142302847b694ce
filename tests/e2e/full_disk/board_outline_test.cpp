// The main window's outline of the technology on the board («Селта
// технологии механообработки на КТМ») on a disk that fills up: the example
// shaft (its contour joined by sequences) on a small tmpfs of its own for
// each level, opened with room, then left with 0, 4, 8, ... KB free before
// the command. Each level either builds the board of the roomy run, with
// the same work files, or fails with boxes that name a file on the disk and
// the full disk, never the contour's preparation nor a code; no work file
// of the outline is left cut. Mounting needs root (as the CI runs).

#include "tests/e2e/disk_room.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/board/board_window.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/shell/ui/board_commands.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The outline's work files (their stem is the contour work file's name).
std::map<std::string, std::string> outlineFiles(const fs::path& work) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(work, ec))
    if (e.path().filename().string().rfind("VORTENA.CTR.", 0) == 0)
      files[e.path().filename().string()] = readBytes(e.path());
  return files;
}

struct Level {
  long freeKB = -1;  // -1: the roomy run
  bool built = false;
  std::vector<std::string> boxes;
  std::vector<std::string> frames;
  std::map<std::string, std::string> files;
  std::string disk;
};

class BoardOutlineDisk : public ::testing::Test {
 protected:
  BoardOutlineDisk() : m_program("vz_board_outline_disk_") {}
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root mounts the small disk";
    // What the program's start installs: the board, and the joining of contours.
    vz::shell::ui::Install_Board_Services();
    vz::cad::Install_Contour_Seq_Routines();
    m_bytes = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
    ASSERT_FALSE(m_bytes.empty());
  }
  void TearDown() override {
    vz::shell::ui::Free_Board_Window();
    vz::shell::ui::mainWindowSeams() = {};
    vz::dialogs::Free_Dialogs_Container();
  }

  /// Fills the disk up to `free` bytes left, by a file of its own.
  static void leaveFree(const fs::path& disk, long free) { vz::e2e::leaveFree(disk, free); }

  /// One level on a disk of its own: the project opened with room, the disk
  /// filled, the command run from the window's menu.
  void run(Level& l) {
    char name[32];
    std::snprintf(name, sizeof name, "disk%03ld", l.freeKB + 1);  // one length: the paths files hold
    const fs::path disk = m_program.dir() / name;
    fs::create_directories(disk);
    ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2048k"), 0) << std::strerror(errno);
    const fs::path project = disk / "part.VORz";
    std::ofstream(project, std::ios::binary) << m_bytes;
    {
      auto window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
      vz::shell::ui::Complete_Main_Window_Menus(*window);  // as the program's start adds them
      ASSERT_GE(window->Open_VORz_Project(project.string()), 0);
      QAction* outline = window->findChild<QAction*>(QStringLiteral("acSelta_TTR_Grid"));
      ASSERT_NE(outline, nullptr);
      if (l.freeKB >= 0) leaveFree(disk, l.freeKB * 1024);
      vz::testing::Boxes boxes;
      {
        vz::os::ScopedDialogPresenter scoped(boxes);
        outline->trigger();
        QCoreApplication::processEvents();
      }
      l.boxes = boxes.texts;
      const vz::board::TKtmWindow& board = vz::shell::ui::Board_Window();
      l.frames = board.OperItems();
      l.built = board.KTM_Model && board.KTM_Model->FrameCount() > 1;
      l.files = outlineFiles(disk / "VORz.tmp");
      // The folder's own name is the only byte that differs between levels.
      for (auto& [name, bytes] : l.files)
        for (std::size_t at = bytes.find(disk.string()); at != std::string::npos; at = bytes.find(disk.string(), at))
          bytes.replace(at, disk.string().size(), "@DISK@");
      EXPECT_EQ(readBytes(project), m_bytes) << "the project is only read";
    }
    vz::shell::ui::Free_Board_Window();
    ASSERT_EQ(::umount(disk.c_str()), 0) << std::strerror(errno);
    l.disk = disk.string();
  }

  vz::shell::testing::ProgramFolder m_program;
  std::string m_bytes;
};

}  // namespace

TEST_F(BoardOutlineDisk, EveryLevelBuildsTheRoomyBoardOrNamesTheFullDiskAndAFile) {
  Level roomy;
  ASSERT_NO_FATAL_FAILURE(run(roomy));
  ASSERT_TRUE(roomy.built) << ::testing::PrintToString(roomy.boxes);
  ASSERT_TRUE(roomy.boxes.empty()) << ::testing::PrintToString(roomy.boxes);
  // The outline's files, page by page, and a few pages more.
  long needKB = 0;
  for (const auto& [name, bytes] : roomy.files) needKB += (static_cast<long>(bytes.size()) + 4095) / 4096 * 4;
  ASSERT_GT(needKB, 0);
  int failed = 0, whole = 0;
  bool joiningReached = false;
  for (long kb = 0; kb <= needKB + 8; kb += 4) {
    Level l;
    l.freeKB = kb;
    ASSERT_NO_FATAL_FAILURE(run(l));
    std::string said;
    for (const std::string& box : l.boxes) said += "\n[" + box + "]";
    SCOPED_TRACE(std::to_string(kb) + " KB free:" + said);
    if (l.built) {
      ++whole;
      EXPECT_EQ(l.frames, roomy.frames);
      EXPECT_TRUE(l.boxes.empty());
    } else {
      ++failed;
      ASSERT_FALSE(l.boxes.empty()) << "a board not built without a word";
      bool named = false;
      for (const std::string& box : l.boxes) {
        named = named || (box.find("нет места на диске") != std::string::npos &&
                          box.find(l.disk + "/VORz.tmp/VORTENA.CTR.") != std::string::npos);
        for (const char* wrong : {"BAD Preproc", "BAD Create", "Код ошибки", "{ERR}", "ошибка ввода-вывода"})
          EXPECT_EQ(box.find(wrong), std::string::npos) << wrong << " in: " << box;
      }
      EXPECT_TRUE(named) << "no box names the full disk and a work file of the outline";
      // The joining's own backup: the level the generic box stood at before.
      for (const std::string& box : l.boxes)
        joiningReached = joiningReached || box.find("VORTENA.CTR.CTR.BAK") != std::string::npos;
    }
    // Whatever was written is the roomy run's file, or none; the backup and
    // the joined contour of the passes are the roomy run's too.
    for (const auto& [name, bytes] : l.files) {
      auto same = roomy.files.find(name);
      if (same == roomy.files.end()) {
        ADD_FAILURE() << name << " is no file of the roomy run";
        continue;
      }
      // The contour file and its backup are rewritten in place by the
      // passes: on a failed level they may stand at an earlier pass (each
      // written whole through a rename), but never empty.
      if (!l.built && (name == "VORTENA.CTR.CTR" || name == "VORTENA.CTR.CTR.BAK")) EXPECT_FALSE(bytes.empty()) << name;
      else EXPECT_EQ(bytes, same->second) << name << " differs from the roomy run's (cut?)";
    }
  }
  EXPECT_GT(failed, 3) << "the sweep reached no failure of the outline";
  EXPECT_TRUE(joiningReached) << "no level failed in the joining of the operations' contours";
  EXPECT_GT(whole, 0) << "the sweep reached no level with room";
}
