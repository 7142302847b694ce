// The board options of the batch mode on the example shaft: after the
// calculation with sketches the board is built from the kernel's work
// files and every frame is written as a PNG picture beside the project, the
// size of the board area and the strip under it, with the operation's alias
// at the top right and the part drawn; without a board the options fail
// with their own codes.

#include "workbench/board/board_procedures.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/dialogs/tests/dialogs_test_support.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

int runWorkbench(const fs::path& dir, const std::string& args) {
  const std::string cmd = "cd " + quoted(dir.string()) + " && HOME=" + quoted((dir / "cfg").string()) +
                          " XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) +
                          " TMPDIR=" + quoted((dir / "cfg").string()) + " QT_QPA_PLATFORM=offscreen " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " " + args + " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

int countPixels(const QImage& img, QRect r, bool (*pred)(QRgb)) {
  int n = 0;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
  return n;
}

bool blue(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; }
bool notWhite(QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; }

class BoardBatch : public ::testing::Test {
 protected:
  BoardBatch() {
    dir = fs::temp_directory_path() / ("vz_board_batch_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "cfg");
    project = dir / "p.VORz";
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA", project);
  }
  ~BoardBatch() override { fs::remove_all(dir); }
  fs::path dir, project;
};

TEST_F(BoardBatch, SketchRunWritesOnePictureOfEveryFrameBesideTheProject) {
  vz::dialogs::testing::testApp();
  EXPECT_EQ(runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string()) +
                                  " --exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence"),
            0);
  // The pictures take the size of the board area of a board window.
  vz::board::ui::Tfrm_KTM window;
  const int w = window.VORScrollBox()->ClientWidth();
  const int h = window.VORScrollBox()->ClientHeight() + 110;
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_batch";
  fs::create_directories(keep);
  for (const char* name : {"p.png", "p_0000.png", "p_0005.png", "p_0010.png"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir / name;
    ASSERT_TRUE(fs::exists(file));
    fs::copy_file(file, keep / name, fs::copy_options::overwrite_existing);
    const QImage img(QString::fromStdString(file.string()));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(w, h));
    EXPECT_EQ(img.pixel(w / 2, h - 40) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(countPixels(img, {w - 120, 0, 120, 20}, blue), 10);
    // The part is drawn, not only a white page with its title.
    EXPECT_GT(countPixels(img, {0, 22, w - 130, h - 22}, notWhite), 300);
  }
}

TEST_F(BoardBatch, WithoutABoardTheOptionsFailWithTheirCodes) {
  // Nothing was calculated: no work files to build the board from.
  EXPECT_EQ(runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string()) + " --make-ktm-silence"), 50);
  EXPECT_EQ(runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string()) + " --write-ktm-png-silence"), 60);
  EXPECT_FALSE(fs::exists(dir / "p.png"));
}

}  // namespace
