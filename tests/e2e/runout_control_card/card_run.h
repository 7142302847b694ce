#pragma once
// The workbench run that the control-card tests start from: a fresh folder
// with its own home, settings and temporary folder, one fixture copied in as
// P.VORz, and vortena-z preparing it and running the kernel in batch.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::card_e2e {

namespace fs = std::filesystem;

inline std::string quoted(const std::string& s) { return "'" + s + "'"; }

inline int shell(const std::string& cmd) {
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

inline std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// A new folder `<temp>/<prefix><pid>` holding the fixture as P.VORz.
inline fs::path freshFolder(const std::string& prefix, const std::string& fixture) {
  const fs::path base = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "home");
  fs::create_directories(base / "tmp");
  fs::copy_file(fs::path(VZ_TEST_DATA_DIR) / fixture, base / "P.VORz");
  return base;
}

/// The environment that keeps a run's settings and temporary files inside `base`.
inline std::string folderEnv(const fs::path& base) {
  return "HOME=" + quoted((base / "home").string()) + " XDG_CONFIG_HOME=" + quoted((base / "cfg").string()) +
         " TMPDIR=" + quoted((base / "tmp").string()) + " ";
}

/// The workbench preparing P.VORz and running the kernel; its output goes to wb.out.
inline int prepareAndRun(const fs::path& base) {
  return shell("cd " + quoted(base.string()) + " && " + folderEnv(base) +
               quoted(std::string(VZ_BIN_DIR) + "/vortena-z") +
               " --load-prepare-tkr-ttr=" + quoted((base / "P.VORz").string()) + " --exec-kernod-silence=1 >" +
               quoted((base / "wb.out").string()) + " 2>&1 </dev/null");
}

}  // namespace vz::card_e2e
