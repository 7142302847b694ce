// The message-text file of the kernel: any bytes as "ERRORS13.CNT", checked
// as the start-up checks it, then looked up for the codes its own lines
// begin with (and a continuation and a once-only warning), each message with
// parameters of every kind and the add list, into the error files of a
// CAD-exchange run.

#include "fuzz/fuzz_support.h"
#include "fuzz/kernel_fuzz_support.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::kernel::frame;
  vz::fuzz::beginKernelRun();
  Opt.NOVARILMODE = 1;
  vz::fuzz::writeInput(kMessageTextFileName, data, size);
  SetERROUTFile(vz::fuzz::scratchDir(), kMessageTextFileName);
  std::string why;
  if (!checkMessageTextFile(&why)) return 0;
  std::vector<std::string> codes = {"W000", "w001"};
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(lines, line) && codes.size() < 10;)
    if (line.size() >= 4 && line[0] != ' ' && line[0] != '!' && line[0] != '@') codes.push_back(line.substr(0, 4));
  const std::int16_t surfaces[] = {1, 2, 3, 12};
  const std::vector<ErrParam> params = {ErrI(1, 42), ErrR(2, -1.5f), ErrC(3, "A1"), ErrI(4, NO_PARAM)};
  for (const std::string& code : codes) {
    LoadSurfSeqToAddListForERROUT(surfaces, 4);
    vz::fuzz::untilKernelStop([&] { ERROUT(code, params, 3, 4); });
  }
  closeErroutFiles();
  return 0;
}
