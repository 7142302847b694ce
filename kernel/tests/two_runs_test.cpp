// Two calculations in one process: the second must not see anything of the
// first. Each project is run once in a child process of the real program
// (a fresh process, nothing left over) and once in this process right after
// another project; every file the two runs leave must be the same, byte for
// byte.
#include "kernel/composition_root.h"
#include "kernel/frame/kernel_main.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Work folders of calculations of different kinds: the technology cases,
// the scheme's alternatives (optimisation on), a part with runouts in both
// directions (the runout pass on), and the stage plan of the example shaft
// as the workbench prepares it, once made from the part (command 3) and
// once read from its plan file into the full calculation (command 4), so
// that what one kind leaves in the kernel's tables meets a calculation of
// another kind.
const fs::path kFixtureRoots[] = {fs::path(VZ_SOURCE_DIR) / "tests/e2e/kernel_technology/fixtures",
                                  fs::path(VZ_SOURCE_DIR) / "tests/e2e/kernel_scheme/fixtures",
                                  fs::path(VZ_SOURCE_DIR) / "tests/e2e/stage_plan/fixtures",
                                  fs::path(VZ_TEST_DATA_DIR)};
const std::string kProgram = std::string(VZ_BIN_DIR) + "/kernodLIN.exe";
constexpr const char* kReportName = "REZ.TXT";

using Files = std::map<std::string, std::string>;

Files filesOf(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

fs::path fixtureOf(const std::string& project) {
  for (const fs::path& root : kFixtureRoots)
    if (fs::is_directory(root / project)) return root / project;
  ADD_FAILURE() << "no fixture " << project;
  return {};
}

void freshWorkDir(const fs::path& dir, const std::string& project) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fixtureOf(project), dir);
}

// The real program in a process of its own, started without a shell.
int runInChild(const fs::path& work) {
  const std::string workArg = work.string();
  const pid_t pid = fork();
  if (pid == 0) {
    execl(kProgram.c_str(), kProgram.c_str(), workArg.c_str(), kReportName, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The kernel's entry in this process, as the program's main calls it; the
// program path makes the start-up find the data directory of the build.
int runHere(const fs::path& work) {
  std::string program = kProgram, workArg = work.string(), report = kReportName;
  std::vector<char*> argv{program.data(), workArg.data(), report.data()};
  return vz::kernel::kernel_entry(static_cast<int>(argv.size()), argv.data(), vz::kernel::kernelComposition()) & 0xff;
}

// The clock's fields are the ones that may differ: the run's duration
// ("Время расчета:" and the seconds) and the date and time the run ended
// ("Расчет закончен 16.12.2026 в 15:34"), both in code page 866; two runs a
// minute boundary apart differ in the latter.
std::string withoutRunTime(std::string text) {
  static const std::string kClockFields[] = {"\x82\xE0\xA5\xAC\xEF \xE0\xA0\xE1\xE7\xA5\xE2\xA0:",
                                             "\x90\xA0\xE1\xE7\xA5\xE2 \xA7\xA0\xAA\xAE\xAD\xE7\xA5\xAD"};
  for (const std::string& field : kClockFields)
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + 1))
      for (std::size_t k = at + field.size(); k < text.size() && text[k] != '\n'; ++k)
        if (std::isdigit(static_cast<unsigned char>(text[k]))) text[k] = '#';
  return text;
}

struct TwoRunsCase {
  const char* first;
  const char* second;
};

class TwoRunsTest : public ::testing::TestWithParam<TwoRunsCase> {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("vz_two_runs_" + std::to_string(getpid()));
    fs::remove_all(m_root);
  }
  void TearDown() override { fs::remove_all(m_root); }
  fs::path m_root;
};

TEST_P(TwoRunsTest, SecondRunEqualsAFreshRun) {
  ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
  const TwoRunsCase c = GetParam();
  // The same path for both runs of the second project: the files may name it.
  const fs::path first = m_root / "first", second = m_root / "second";

  freshWorkDir(second, c.second);
  const int freshStatus = runInChild(second);
  const Files fresh = filesOf(second);
  ASSERT_TRUE(fresh.count(kReportName)) << "the fresh run wrote no report";

  freshWorkDir(first, c.first);
  runHere(first);
  ASSERT_NE(filesOf(first)[kReportName], fresh.at(kReportName)) << "the two projects must give different reports";
  freshWorkDir(second, c.second);
  EXPECT_EQ(runHere(second), freshStatus);
  const Files again = filesOf(second);

  std::vector<std::string> names, freshNames;
  for (const auto& [name, text] : again) names.push_back(name);
  for (const auto& [name, text] : fresh) freshNames.push_back(name);
  EXPECT_EQ(names, freshNames);
  for (const auto& [name, text] : fresh) {
    auto it = again.find(name);
    if (it != again.end()) {
      EXPECT_EQ(withoutRunTime(it->second), withoutRunTime(text)) << name << " differs from the fresh run's";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Projects, TwoRunsTest,
                         ::testing::Values(TwoRunsCase{"example_shaft", "control_card"},
                                           TwoRunsCase{"control_card", "example_shaft"},
                                           TwoRunsCase{"example_shaft", "end_surface"},
                                           TwoRunsCase{"runout_two_directions", "example_shaft"},
                                           TwoRunsCase{"example_shaft", "runout_two_directions"},
                                           TwoRunsCase{"alternatives", "control_card"},
                                           TwoRunsCase{"runout_two_directions", "alternatives"},
                                           TwoRunsCase{"alternatives", "runout_two_directions"},
                                           TwoRunsCase{"plan_table", "plan_synthesis"},
                                           TwoRunsCase{"plan_coarse_blank", "plan_synthesis"},
                                           TwoRunsCase{"plan_synthesis", "plan_table"},
                                           TwoRunsCase{"example_shaft", "plan_synthesis"},
                                           TwoRunsCase{"plan_table", "control_card"}),
                         [](const auto& info) { return std::string(info.param.first) + "_then_" + info.param.second; });

}  // namespace
