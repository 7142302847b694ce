// The kernel's report as the results pane and the result comparison read
// it: any bytes as the report file, loaded, its first half compared with
// its second as the current and the saved result.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/log.h"
#include "workbench/runs/calculation_run.h"
#include "workbench/runs/rezults_diff.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::runs;
  vz::fuzz::quietLog();
  TRezultMemo memo;
  if (Load_REZ_File_To_RichMemo(memo, vz::fuzz::writeInput("VORTENA.REZ", data, size), 0) != 0) return 0;
  for (const std::string& line : memo.Lines) (void)Get_RezKeyWord_Code(line);
  const auto half = memo.Lines.begin() + static_cast<std::ptrdiff_t>(memo.Lines.size() / 2);
  TRichMemo current, saved;
  current.Lines = vz::office::plainRichLines({memo.Lines.begin(), half});
  saved.Lines = vz::office::plainRichLines({half, memo.Lines.end()});
  TRezultsDiff diff;
  diff.Compare_RezultsDiff_Memos(current, saved);
  return 0;
}
