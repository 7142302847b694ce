/*
 * Flushes the outputs before throwing, so the stop line HALT logs first goes out before KernelStop
 * unwinds to the kernel's entry.
 */
#include "kernel/frame/halt.h"

#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

namespace vz::kernel::frame {

void HALT(int status) {
  writeLogLine(FreeLine().text(utf8To866("  Ошибка. Расчет прекращен.  ")).line());
  stopRun(status);
}

void stopRun(int status) {
  flushRunOutputs();
  throw KernelStop{status};
}

}  // namespace vz::kernel::frame
