// A surface type stored as a code is one answer on every road: the example
// shaft with its left face 1 stored as the older code 9 ("ЛВ") and its
// right face 3 as 12 ("ПР") opens showing those literals unmarked, and the
// window's «Размерный расчет» and the README's batch line both calculate it
// and give the kernel the very drawing table of the shaft as shipped (codes
// 1 and 6). A code that names no type (3) is refused on both, at its cell.

#include "tests/e2e/batch_line.h"
#include "workbench/model/cell_checks.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/tests/main_window_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;
using namespace vz::model;
using namespace vz::testing;

namespace {

struct Said : vz::os::BatchDialogPresenter {
  std::string all;
  int showDialog(std::string_view c, std::string_view text, vz::os::TMsgDlgType k, vz::os::TMsgDlgButtons b,
                 int s) override {
    all += std::string(text) + "\n";
    return BatchDialogPresenter::showDialog(c, text, k, b, s);
  }
  void showNotice(std::string_view, std::string_view text) override { all += std::string(text) + "\n"; }
};

class SurfaceTypeCodes : public vz::shell::testing::ShownExampleWindow {
 protected:
  SurfaceTypeCodes() : ShownExampleWindow("vz_surface_type_codes_") {}
  /// The window's dimension calculation of the open project; its result, the
  /// kernel's drawing table kept.
  int calculateInWindow(Said& said) {
    vz::os::ScopedDialogPresenter scoped(said);
    const int r = m_window->acKernod_Execute(1);
    m_tkr = slurpFile(fs::path(modelState().CURRENT_VORz_Files.WorkDir) / "VORTENA.TKR");
    return r;
  }
  /// The README's batch line with the dimension calculation on a copy of the
  /// file in a folder of its own; its exit code, its output and the kernel's
  /// drawing table kept.
  int calculateInBatch(const std::string& name, const std::string& text) {
    const fs::path dir = m_dir / ("batch_" + name);
    fs::create_directories(dir);
    std::ofstream(dir / "P.VORz", std::ios::binary) << text;
    const std::string cmd = "cd " + shellQuoted(dir.string()) +
                            " && XDG_CONFIG_HOME=" + shellQuoted((dir / "cfg").string()) + " " +
                            shellQuoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
                            " --load-prepare-tkr-ttr=" + shellQuoted((dir / "P.VORz").string()) +
                            " --exec-kernod-silence=1 >" + shellQuoted((dir / "out.txt").string()) + " 2>&1";
    const int st = std::system(cmd.c_str());
    m_out = slurpFile(dir / "out.txt");
    m_tkr = slurpFile(dir / "VORz.tmp" / "VORTENA.TKR");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string m_tkr, m_out;
};

TEST_F(SurfaceTypeCodes, AStoredCodeCalculatesAlikeInTheWindowAndTheBatch) {
  // The shaft as shipped, through both roads: the drawing table to compare with.
  Said first;
  ASSERT_EQ(calculateInWindow(first), 0) << first.all;
  const std::string shipped = m_tkr;
  ASSERT_FALSE(shipped.empty());
  const std::string shaft = slurpFile(m_project);
  ASSERT_EQ(calculateInBatch("shipped", shaft), 0) << m_out;
  ASSERT_EQ(m_tkr, shipped);

  const struct {
    const char* name;
    const char* face1;  // surface 1's line, as stored
    const char* face3;  // surface 3's line
    const char* shown1;
    const char* shown3;
    bool calculates;
  } cases[] = {
      {"older codes", "1=9 , 0 , 0 , Ra6.3", "3=12, 0 , 0 , Ra3.2", "ЛВ", "ПР", true},
      {"no type", "1=3 , 0 , 0 , Ra6.3", "3=6 , 0 , 0 , Ra3.2", "???", "ПР", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = shaft;
    const std::size_t at1 = text.find("\n1=1 , 0 , 0 , Ra6.3");
    ASSERT_NE(at1, std::string::npos);
    text.replace(at1 + 1, 19, c.face1);
    const std::size_t at3 = text.find("\n3=6 , 0 , 0 , Ra3.2");
    ASSERT_NE(at3, std::string::npos);
    text.replace(at3 + 1, 19, c.face3);
    const fs::path p = m_dir / (std::string(c.calculates ? "codes" : "bad") + ".VORz");
    std::ofstream(p, std::ios::binary) << text;

    // The window: the literals shown, the one of no type marked.
    ASSERT_GE(m_window->Open_VORz_Project(p.string()), 0);
    GridModel& surfs = *modelState().TABLE_GRIDS[GRID_SURF];
    EXPECT_EQ(surfs.cell(2, 1), c.shown1);
    EXPECT_EQ(surfs.cell(2, 3), c.shown3);
    EXPECT_EQ(checkCode(GRID_SURF, 2, 1), c.calculates ? 0 : CHECK_BAD_SURF_TYPE);
    EXPECT_EQ(checkCode(GRID_SURF, 2, 3), 0);
    Said said;
    m_tkr.clear();
    const int window = calculateInWindow(said);
    // The batch line on the same file.
    const int batch = calculateInBatch(c.calculates ? "codes" : "bad", text);
    if (c.calculates) {
      EXPECT_EQ(window, 0) << said.all;
      EXPECT_EQ(batch, 0) << m_out;
      EXPECT_EQ(m_tkr, shipped) << "the kernel reads the shaft as shipped";
    } else {
      EXPECT_NE(window, 0);
      EXPECT_NE(said.all.find("Неверный тип поверхности"), std::string::npos) << said.all;
      EXPECT_NE(said.all.find("строка 1"), std::string::npos) << said.all;
      EXPECT_EQ(batch, 20) << m_out;
      EXPECT_NE(m_out.find("Неверный тип поверхности"), std::string::npos) << m_out;
      EXPECT_NE(m_out.find("строка 1, столбец 2"), std::string::npos) << m_out;
    }
  }
}

}  // namespace
