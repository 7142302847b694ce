// The ten example projects: each opens from the examples menu as a copy
// under a new temporary name, prepares for the kernel without an error, and
// runs through the kernel in the mode its caption implies.

#include "workbench/model/project_files.h"
#include "workbench/model/settings_file.h"
#include "workbench/shell/dialogs/tests/dialogs_test_support.h"
#include "workbench/shell/ui/main_window.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::model;

namespace {

struct Example {
  const char* ext;
  int execNumber;                  ///< the batch calculation number (mode + 1); 0: preparation only
  int exitStatus;                  ///< what that run ends with in this build
  std::set<std::string> messages;  ///< the message codes the report may hold
};

// "Облик детали" (mode 1) for the turned parts, whose dimension calculation
// stops in this build where its next stage is missing ("ESRV", status 40);
// the flat plate's dimension calculation and the stage plan's calculation on
// the basis of the stages reach that stop without any other message. The
// assembly chain is the design-chain command's, not the kernel's.
const Example kExamples[] = {
    {".ETA", 2, 0, {"WGRH"}},   {".ETC", 2, 0, {"WGRH"}},    {".ETF", 1, 40, {"ESRV"}},
    {".ETPR1", 2, 0, {"WGRH"}}, {".ET3", 2, 0, {"WGRH"}},    {".ETP", 5, 40, {"WGRH", "ESRV"}},
    {".ETK", 0, 0, {}},         {".ETCONE", 2, 0, {"WGRH"}}, {".ETADDSURF", 2, 0, {"WGRH"}},
    {".ET3D", 2, 0, {"WGRH"}},
};

std::string quoted(const std::string& s) { return "'" + s + "'"; }

int runWorkbench(const fs::path& dir, const std::string& args) {
  const std::string cmd = "cd " + quoted(dir.string()) + " && XDG_CONFIG_HOME=" + quoted((dir / "cfg").string()) + " " +
                          quoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " " + args + " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

/// The message codes at the head of the report's lines.
std::set<std::string> reportMessages(const fs::path& report) {
  std::set<std::string> codes;
  std::ifstream in(report, std::ios::binary);
  const std::regex code(R"(^ ?([WGEKRT][A-Z0-9]{3}) )");
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_search(l, m, code)) codes.insert(m[1]);
  return codes;
}

}  // namespace

TEST(Examples, EachPreparesAndRunsInTheModeOfItsCaption) {
  const fs::path base = fs::temp_directory_path() / ("vz_examples_" + std::to_string(::getpid()));
  fs::remove_all(base);
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.ext);
    const fs::path dir = base / (std::string(e.ext).substr(1));
    fs::create_directories(dir);
    const fs::path project = dir / "example.VORz";
    fs::copy_file(fs::path(VZ_BIN_DIR) / "EXT" / ("VORTENA" + std::string(e.ext)), project);
    EXPECT_EQ(runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string())), 0);
    if (e.execNumber == 0) continue;
    EXPECT_EQ(runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string()) +
                                    " --exec-kernod-silence=" + std::to_string(e.execNumber)),
              e.exitStatus)
        << "calculation number " << e.execNumber;
    EXPECT_EQ(reportMessages(dir / "$VORTENA.REZ"), e.messages) << "calculation number " << e.execNumber;
  }
  fs::remove_all(base);
}

TEST(Examples, TheMenuOpensEachAsACopyUnderANewTemporaryName) {
  vz::dialogs::testing::testApp();
  const fs::path dir = fs::temp_directory_path() / ("vz_examples_menu_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
  Reset_VORz_Files_State();
  Init_VORz_Program_Folders(VZ_BIN_DIR);
  Open_Settings_IniFile();
  {
    vz::shell::ui::Tfrm_vorMain window;
    for (int tag = 0; tag < 10; ++tag) {
      SCOPED_TRACE(tag);
      window.acLoadEtalonsExecute(tag);
      const std::string file = CURRENT_VORz_Files.ProjectFile;
      EXPECT_TRUE(std::regex_search(file, std::regex(R"(/wZ\d{5}\.VORz$)"))) << file;
      EXPECT_NE(file.find(CURRENT_VORz_Files.TempDir), std::string::npos) << file;
      EXPECT_GT(TABLE_GRIDS[GRID_SURF]->rowCount(), 2);
      EXPECT_FALSE(TABLE_GRIDS[GRID_SURF]->cell(1, 1).empty());
      EXPECT_EQ(window.mEtalons->actions()[tag]->text().toStdString(), vz::shell::ui::ETALON_CAPTIONS[tag]);
    }
    // Each copy was left untouched: opening the next one removed it.
    int left = 0;
    for (const auto& f : fs::directory_iterator(CURRENT_VORz_Files.TempDir))
      left += std::regex_match(f.path().filename().string(), std::regex(R"(wZ\d{5}\.VORz)")) ? 1 : 0;
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(fs::exists(CURRENT_VORz_Files.ProjectFile));
  }
  Close_Settings_IniFile();
  Reset_VORz_Files_State();
  ::unsetenv("TMPDIR");
  fs::remove_all(dir);
}
