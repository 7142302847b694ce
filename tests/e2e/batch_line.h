#pragma once
// The README's batch line run from a test: a folder of its own for each
// test, a project folder for each run (so that no run sees another's work
// files) and the workbench's output kept for the test to read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>

namespace vz::testing {

inline std::string slurpFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

/// A text quoted for the shell's command line.
inline std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

class BatchLineTest : public ::testing::Test {
 protected:
  /// `folder`: the start of the name of the test's temporary folder.
  explicit BatchLineTest(std::string folder) : m_folder(std::move(folder)) {}
  void SetUp() override {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() / (m_folder + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  /// A project folder of its own, the project `name` in it holding `text`.
  std::filesystem::path project(const std::string& name, const std::string& text) {
    const std::filesystem::path dir = m_dir / ("p" + std::to_string(++m_count));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }
#pragma GCC diagnostic pop
  /// The batch line with its output (standard output and error) kept in m_out; its exit code.
  int run(const std::string& options) {
    const std::string cmd = "cd " + shellQuoted(m_dir.string()) + " && XDG_CONFIG_HOME=" +
                            shellQuoted((m_dir / "cfg").string()) + " " +
                            shellQuoted(std::string(VZ_BIN_DIR) + "/vortena-z") + " " + options + " >" +
                            shellQuoted((m_dir / "out.txt").string()) + " 2>&1";
    const int st = std::system(cmd.c_str());
    m_out = slurpFile(m_dir / "out.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::filesystem::path m_dir;
  int m_count = 0;
  std::string m_out;

 private:
  std::string m_folder;
};

}  // namespace vz::testing
