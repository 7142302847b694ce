// The saved result of the result comparison: any bytes as the RTF file the
// user opens, compared with the current result, the row kinds marked in the
// line-number column and the comparison document's body made.

#include "fuzz/fuzz_support.h"
#include "fuzz/workbench_fuzz_support.h"
#include "workbench/office/rtf_text.h"
#include "workbench/os/log.h"
#include "workbench/runs/rezults_diff.h"
#include "workbench/runs/rezults_diff_export.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vz::runs;
  vz::fuzz::quietLog();
  TRezultsDiff diff;
  diff.rmFile1.Lines = vz::office::plainRichLines({" ВЕРСИЯ", "", " Размер A1 = 10.5", "~"});
  diff.RTFfileOpenAccept(vz::fuzz::writeInput("saved.rtf", data, size));
  diff.MakeChanhesInCols0();
  (void)diff.NextChanges1Click(0, 0, 10);
  (void)diff.PreviousChanges1Click(diff.ResultGrid.rowCount() - 1, 0, 10);
  diff.RestoreChanhesInCols0();
  (void)rezultsDiffDocxBody(diff, "Сравнение");
  return 0;
}
