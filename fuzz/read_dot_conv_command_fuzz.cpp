// The command line of the DOT converter: any bytes as its arguments (split at
// zero bytes), read the way the "dot" tool reads its own.

#include "tools/dotconv/dotconv_command.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 8; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  (void)vz::tools::dotconv::readDotConvCommand(args, "vortena_graphvizLIN.exe");
  return 0;
}
