// The desktop entry of a program link: any bytes as a ".desktop" file, its
// kind taken by its first bytes, its "Exec" value read and split into the
// argument list that opens a file.

#include "fuzz/fuzz_support.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/os/desktop_link.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = vz::fuzz::writeInput("program.desktop", data, size);
  (void)vz::os::Get_APP_LNK_Kind(file);
  const std::string exec = vz::os::GetFileNameFromLink(file);
  (void)vz::cad::desktopExecArguments(exec, "/tmp/a model's \"name\" %f.scad");
  return 0;
}
