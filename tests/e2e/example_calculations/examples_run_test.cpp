// The ten example projects: each prepares for the kernel without an error
// in the workbench's batch mode, and runs through the real kernel in the
// mode its caption implies.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Example {
  const char* ext;
  int execNumber;  ///< the batch calculation number (mode + 1); 0: preparation only
  const char* mode;
};

// "Облик детали" (mode 1) for the turned parts; "Размерный расчет" (mode 0)
// for the flat plate, which has no outline; "Расчет на основе этапов
// обработки" (mode 4) for the stage plan. The assembly chain is the
// design-chain command's, not the kernel's: it is only prepared.
const Example kExamples[] = {
    {".ETA", 2, "Облик детали"},   {".ETC", 2, "Облик детали"},    {".ETF", 1, "Размерный расчет"},
    {".ETPR1", 2, "Облик детали"}, {".ET3", 2, "Облик детали"},    {".ETP", 5, "Расчет на основе этапов обработки"},
    {".ETK", 0, "подготовка"},     {".ETCONE", 2, "Облик детали"}, {".ETADDSURF", 2, "Облик детали"},
    {".ET3D", 2, "Облик детали"},
};

/// The messages a run may show: the kernel's notes on the steps this build
/// does not hold yet ("ESRV" stops the run, "WGRH" leaves the sketch without
/// dimensions), the note that the direction's input is printed ("W012") and
/// the unlinked-surface warning ("W004"), which names the axis of a turned
/// part whose first drawing dimension is a diameter; no other message.
const std::set<std::string> kAllowedMessages = {"ESRV", "WGRH", "W004", "W012"};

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
    const int status = runWorkbench(dir, "--load-prepare-tkr-ttr=" + quoted(project.string()) +
                                             " --exec-kernod-silence=" + std::to_string(e.execNumber));
    const std::set<std::string> messages = reportMessages(dir / "$VORTENA.REZ");
    for (const std::string& m : messages) EXPECT_TRUE(kAllowedMessages.count(m)) << e.mode << ": message " << m;
    // Good, or stopped where the build's kernel ends.
    EXPECT_TRUE(status == 0 || (status == 40 && messages.count("ESRV"))) << e.mode << ": status " << status;
    EXPECT_TRUE(fs::exists(dir / "$VORTENA.REZ")) << e.mode;
  }
  fs::remove_all(base);
}
