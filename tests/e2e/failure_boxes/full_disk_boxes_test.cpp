// A project on a disk that has filled up since it was opened: the window's
// calculation cannot write its copy of the project, and opening a project
// there cannot use its work folder. Each says so in one Russian box that
// names the file or folder and the system's reason; the project file is
// left as it was and the kernel is not started. Run on a small tmpfs filled
// to a chosen free space, through the main window with the built kernel.

#include "workbench/dialogs/message_dialogs.h"
#include "tests/e2e/disk_room.h"
#include "tests/e2e/failure_boxes/box_texts.h"
#include "workbench/dialogs/qt_presenter.h"
#include "workbench/model/model_state.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/program_folder.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using vz::testing::Boxes;

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// Whether text holds a run of Latin letters as a word of its own: an
/// English message ("ERROR SAVE") in a box. File names are taken out first.
bool hasEnglishWords(std::string text) {
  text = std::regex_replace(text, std::regex("«[^»]*»|/[^ ]*"), "");
  return std::regex_search(text, std::regex("[A-Za-z]{3,}"));
}

class FullDiskBoxes : public ::testing::Test {
 protected:
  FullDiskBoxes() : m_program("vz_full_disk_boxes_") {}
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root mounts the small disk";
    m_disk = m_program.dir() / "disk";
    fs::create_directories(m_disk);
    ASSERT_EQ(::mount("tmpfs", m_disk.c_str(), "tmpfs", 0, "size=1024k"), 0) << std::strerror(errno);
    m_mounted = true;
    m_project = m_disk / "part.VORz";
    m_bytes = readBytes(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA");
    ASSERT_FALSE(m_bytes.empty());
    std::ofstream(m_project, std::ios::binary) << m_bytes;
  }
  void TearDown() override {
    m_window.reset();
    vz::dialogs::uninstallQtDialogPresenter();
    vz::dialogs::Free_Dialogs_Container();
    if (m_mounted) ::umount(m_disk.c_str());
  }
  void openWindow() {
    m_window = std::make_unique<vz::shell::ui::Tfrm_vorMain>();
    ASSERT_GE(m_window->Open_VORz_Project(m_project.string()), 0);
    m_window->resize(1200, 700);
    m_window->show();
    QCoreApplication::processEvents();
  }
  /// Fills the disk up to `free` bytes left, by a file of its own.
  void leaveFree(long free) {
    ASSERT_NO_FATAL_FAILURE(vz::e2e::leaveFree(m_disk, free));
    struct statvfs st {};
    ASSERT_EQ(::statvfs(m_disk.c_str(), &st), 0);
    ASSERT_LE(static_cast<long>(st.f_bavail * st.f_frsize), free);
  }
  fs::path workDir() const { return m_disk / "VORz.tmp"; }

  vz::shell::testing::ProgramFolder m_program;
  std::unique_ptr<vz::shell::ui::Tfrm_vorMain> m_window;
  fs::path m_disk, m_project;
  std::string m_bytes;
  bool m_mounted = false;
};

}  // namespace

// Free space from none up, a page (4 KB) at a time, while the run cannot
// write what it needs: first its copy of the project, then (with the copy
// written whole) an input file of the kernel. Either way one box names the
// file and the reason, and says the project file is unchanged.
TEST_F(FullDiskBoxes, ACalculationWhoseWorkFilesCannotBeWrittenShowsOneBoxAndStartsNoKernel) {
  const std::string work = workDir().string();
  const std::string copyBox =
      "Рабочая копия проекта для расчета не записана (файл проекта не изменен): Ошибка записи файла «" + work +
      "/$VORTENA.TMP»: нет места на диске";
  const std::regex inputBox("Входной файл ядра не записан, расчет не запускается: файл " + work +
                            "/VORTENA\\.(OPT|TKR|TTR|PLN) не записан: нет места на диске \\(файл проекта не изменен\\)");
  int copies = 0, inputs = 0;
  for (const long free : {0L, 4096L, 8192L, 12288L}) {
    SCOPED_TRACE(std::to_string(free) + " bytes free");
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(leaveFree(free));
    const fs::path report = m_disk / "$VORTENA.REZ";
    fs::remove(report);
    Boxes boxes;
    int result = 0;
    {
      vz::os::ScopedDialogPresenter scoped(boxes);
      result = m_window->acKernod_Execute(1);
    }
    m_window.reset();
    fs::remove(m_disk / "filler");
    if (result == 0) break;  // from here on the run has room
    ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
    const std::string& box = boxes.texts[0];
    if (box == copyBox) ++copies;
    else if (std::regex_match(box, inputBox)) ++inputs;
    else ADD_FAILURE() << "neither the copy nor a kernel input: " << box;
    EXPECT_FALSE(hasEnglishWords(box)) << box;
    // The project is as it was; the kernel left nothing, for it never ran;
    // no part of a file is left in the work folder.
    EXPECT_EQ(readBytes(m_project), m_bytes);
    EXPECT_FALSE(fs::exists(report));
    EXPECT_FALSE(fs::exists(workDir() / "VORTENA.ERR"));
    for (const auto& e : fs::directory_iterator(workDir())) {
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".part") == std::string::npos)
          << name << " is left";
    }
  }
  EXPECT_GE(copies, 1) << "no room at all: the copy is what fails first";
  EXPECT_GE(inputs, 1) << "a level where the copy fits and the kernel's input does not";
}

// A project opened again on the full disk: its work folder takes no file.
TEST_F(FullDiskBoxes, OpeningOnAFullDiskSaysWhyInOneBox) {
  ASSERT_NO_FATAL_FAILURE(openWindow());  // the work folder is made
  ASSERT_NO_FATAL_FAILURE(leaveFree(0));
  Boxes boxes;
  {
    vz::os::ScopedDialogPresenter scoped(boxes);
    m_window->Open_VORz_Project(m_project.string());
  }
  ASSERT_EQ(boxes.texts.size(), 1u) << ::testing::PrintToString(boxes.texts);
  EXPECT_EQ(boxes.texts[0], "Рабочая папка проекта «" + workDir().string() +
                                "/» недоступна для записи: нет места на диске. Файл проекта не изменен.");
  EXPECT_FALSE(hasEnglishWords(boxes.texts[0])) << boxes.texts[0];
  EXPECT_EQ(readBytes(m_project), m_bytes);
}

// The calculation's boxes through the window's own dialogs, grabbed for a
// look: the copy that did not fit, and a kernel input that did not.
TEST_F(FullDiskBoxes, TheCalculationsBoxesAreGrabbed) {
  for (const long free : {0L, 8192L}) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(leaveFree(free));
    vz::dialogs::Create_Dialogs_Container();
    vz::dialogs::installQtDialogPresenter();
    int shown = 0;
    QTimer poll;
    poll.setInterval(300);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (QWidget* box = QApplication::activeModalWidget()) {
        ++shown;
        box->grab().save(QString::fromStdString((vz::shell::testing::artefactsDir() /
                                                 ("full_disk_box_" + std::to_string(free / 1024) + "k_" +
                                                  std::to_string(shown) + ".png"))
                                                    .string()));
        box->close();
      }
    });
    poll.start();
    EXPECT_NE(m_window->acKernod_Execute(1), 0);
    poll.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, 1) << free << " bytes free";
    vz::dialogs::uninstallQtDialogPresenter();
    m_window.reset();
    fs::remove(m_disk / "filler");
  }
}
