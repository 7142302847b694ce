/*
 * Holds the input files in a folder named after the process id, so that processes running side by
 * side do not overwrite each other's files.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace vz::fuzz {

namespace {

/// The scratch folder, removed again when the harness ends.
struct Scratch {
  std::string dir;
  Scratch() {
    std::error_code ec;
    const std::filesystem::path d =
        std::filesystem::temp_directory_path(ec) / ("vz_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d, ec);
    dir = d.string() + "/";
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

const std::string& scratchDir() {
  static const Scratch scratch;
  return scratch.dir;
}

// A name with a subfolder needs that folder made beforehand, since fopen creates none.
std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchDir() + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    // An empty input still leaves an empty file, replacing the previous input's.
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

void clearScratch() {
  std::error_code ec;
  // Only the entries go: the folder itself is made once per process and would not come back.
  for (const auto& entry : std::filesystem::directory_iterator(scratchDir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace vz::fuzz
