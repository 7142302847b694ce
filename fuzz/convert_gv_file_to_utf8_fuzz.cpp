// The kernel's DOT files as the graph views read them back: any bytes as
// "VORTENA.GV1" (code page 866), copied to the UTF-8 file the converter is
// given, the kernel's "wZ" replaced by the shown "ωZ". Every byte is a
// character of code page 866, so the copy must be whole UTF-8 and must hold
// no "wZ" any more.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "graphview/graph_pick.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool wholeUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::graphview;
  vz::fuzz::quietLog();
  const std::string source = vz::fuzz::writeInput("VORTENA.GV1", data, size);
  const std::string target = source + "U";
  if (!Convert_GV_File_To_UTF8(source, target, GRAPH_KERNEL_TEXT, GRAPH_SHOWN_TEXT)) __builtin_trap();
  std::ifstream in(target, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!wholeUtf8(text) || text.find(GRAPH_KERNEL_TEXT) != std::string::npos) __builtin_trap();
  return 0;
}
