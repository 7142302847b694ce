#include "kernel/frame/kernel_main.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/kernel_dispatch.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"

#include <cstdio>
#include <exception>

namespace vz::kernel {

using namespace vz::kernel::frame;

namespace {

void endRun(const KernelComposition& composition) {
  // The closes below are not to stop anything: a failure is recorded and told after them.
  setWriteFailureStop(nullptr);
  if (composition.closeRunFiles) composition.closeRunFiles();
  closeErroutFiles();
  closeRunOutputs();
}

}  // namespace

void kernel_main(const KernelComposition& composition) {
  // Every run starts from empty tables: a second run in the same process must
  // not see the first one's rows. The frame's own are cleared here, those of
  // the libraries above it by the start-up's hook.
  clearFrameTables();
  if (runStartup(composition.startup)) return;  // "/INFO": the build information is written
  runKernelCommand(composition.services ? composition.services() : defaultKernelServices());
}

int kernel_entry(int argc, char** argv, const KernelComposition& composition) {
  setCommandLine(argc, argv);
  resetWriteFailures();
  setWritesLater(true);
  int status = 0;
  try {
    kernel_main(composition);
    writeLaterFiles();
  } catch (const KernelStop& stop) {
    status = stop.status;
  } catch (const std::exception& e) {
    // Standard output may be the report: its code page 866, as every kernel line there.
    std::fprintf(stdout, "%s%s\n", utf8To866(" kernodLIN: внутренняя ошибка ядра: ").c_str(), e.what());
    status = kStopStatus;
  } catch (...) {
    std::fprintf(stdout, "%s\n", utf8To866(" kernodLIN: внутренняя ошибка ядра").c_str());
    status = kStopStatus;
  }
  if (laterFileCount() > 0) {
    // A stop came before the files kept in memory were written: they are
    // left as they would be had each been written when it was made. After a
    // failed write the disk has no room: a second failure is only recorded.
    if (firstWriteFailure().error != 0) setWriteFailureStop(nullptr);
    try {
      writeLaterFiles();
    } catch (...) {}
  }
  setWritesLater(false);
  try {
    endRun(composition);
  } catch (...) {}
  // The last lines of a file reach the disk when it is closed: a run whose
  // report or results were cut there has not ended well.
  const WriteFailure& failure = firstWriteFailure();
  if (failure.error != 0 && !failure.told) {
    std::fprintf(stderr, "%s\n", writeFailureLine(failure).c_str());
    std::fflush(stderr);
    markWriteFailureTold();
  }
  if (failure.error != 0 && status == 0) status = failure.error;
  std::fflush(stdout);
  resetWriteFailures();
  return status;
}

}  // namespace vz::kernel
