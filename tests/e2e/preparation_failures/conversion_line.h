#pragma once
// The old project's conversion on the batch line, as a user types it in the
// old file's folder, for the tests that hold the window against it.

#include "tests/e2e/batch_line.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace vz::testing {

/// `vortena-z --covert-vork=<old>` run in the old file's folder (its settings
/// there too); the exit status, standard error in `err`.
inline int convertOnBatchLine(const std::filesystem::path& old, std::string& err) {
  const std::filesystem::path dir = old.parent_path();
  const std::filesystem::path errFile = dir / "stderr.txt";
  const std::string cmd = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + (dir / "cfg").string() + "' '" +
                          std::string(VZ_BIN_DIR) + "/vortena-z' --covert-vork='" + old.string() + "' >/dev/null 2>'" +
                          errFile.string() + "'";
  const int st = std::system(cmd.c_str());
  err = slurpFile(errFile);
  std::filesystem::remove(errFile);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

}  // namespace vz::testing
