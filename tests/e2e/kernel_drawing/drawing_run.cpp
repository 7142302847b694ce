// A small kernel of its own for the drawing side's end-to-end cases: the
// run's start-up with the options, the drawing pre-read and the drawing table
// reader for each direction, as the kernel's main program runs them, then the
// end of the run. Its exit status is the kernel's (243 after a stop).
#include "kernel/frame/errout.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"

#include <cstdio>
#include <exception>

using namespace vz::kernel;

namespace {

void run() {
  frame::clearFrameTables();
  frame::StartupHooks hooks;
  hooks.clearRunTables = [] { input::clearInputTables(); };
  hooks.setReferenceDir = [](const std::string& dir) { input::SetDBFdir(dir); };
  if (frame::runStartup(hooks)) return;
  frame::setCadRowReferences({input::drawingRowReference, nullptr});
  frame::RunStep = 1;
  input::PreRead_TKR();
  if (frame::DirectionList[0] == frame::NO_VALUE) frame::ERROUT("K001");
  for (int i = 0; i < frame::kDirectionListSize; ++i)
    frame::DirectionList[static_cast<std::size_t>(i)] = input::DirectionListSaved(i + 1);
  for (int d : frame::DirectionList) {
    if (d == frame::NO_VALUE) break;
    frame::RunStep = 4;
    frame::CurrentDirection = d;
    input::ACADTKR(true);
  }
  frame::PrintRunEnd();
}

}  // namespace

int main(int argc, char** argv) {
  frame::setCommandLine(argc, argv);
  int status = 0;
  try {
    run();
  } catch (const frame::KernelStop& stop) {
    status = stop.status;
  } catch (const std::exception& e) {
    std::fprintf(stdout, " drawing_run: %s\n", e.what());
    status = frame::kStopStatus;
  }
  try {
    input::dimensionRecordFile().close();
    frame::closeErroutFiles();
    frame::closeRunOutputs();
  } catch (...) {}
  return status;
}
