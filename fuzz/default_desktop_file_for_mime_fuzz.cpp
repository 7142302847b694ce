// The MIME defaults of the desktop opener: any bytes as the user's
// "mimeapps.list" and as a desktop file of the user's applications, looked
// up for the type of the OpenSCAD models, the application found read for its
// "Exec" line.

#include "fuzz/fuzz_support.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/os/desktop_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = vz::fuzz::scratchDir();
  static const bool ready = [] {
    // Only the scratch folder is searched: the machine's own lists stay out.
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (root + "none").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (root + "none").c_str(), 1);
    std::filesystem::create_directories(root + "config");
    std::filesystem::create_directories(root + "data/applications");
    return true;
  }();
  (void)ready;
  vz::fuzz::writeInput("config/mimeapps.list", data, size);
  vz::fuzz::writeInput("data/applications/fuzz.desktop", data, size);
  const std::string desktop = vz::cad::defaultDesktopFileForMime("application/x-openscad");
  if (!desktop.empty()) (void)vz::cad::desktopExecArguments(vz::os::GetFileNameFromLink(desktop), "/tmp/m.scad");
  return 0;
}
