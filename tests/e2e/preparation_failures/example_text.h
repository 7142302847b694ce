#pragma once
// The shipped example project's text, the start of every damaged or broken
// project these tests make by one edit.

#include "tests/e2e/batch_line.h"

#include <filesystem>
#include <string>

namespace vz::testing {

inline std::string exampleText() { return slurpFile(std::filesystem::path(VZ_BIN_DIR) / "EXT" / "VORTENA.ETA"); }

}  // namespace vz::testing
