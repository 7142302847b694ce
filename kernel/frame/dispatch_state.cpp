/*
 * Defines the run-wide dispatch settings with their start values; clearDispatchState repeats the
 * same values, so a changed default has to be changed in both places.
 */
#include "kernel/frame/dispatch_state.h"

namespace vz::kernel::frame {

bool WriteTTPAtEnd = false;
bool EmptyTechnologySeen = false;
std::string EmptyTechnologyDirs;
int ResultPrintSwitch = 1;
int OptimizationVariant = 0;
std::string TechnologyFileName = kTechnologyFileName;

void clearDispatchState() {
  WriteTTPAtEnd = false;
  EmptyTechnologySeen = false;
  EmptyTechnologyDirs.clear();
  ResultPrintSwitch = 1;
  OptimizationVariant = 0;
  TechnologyFileName = kTechnologyFileName;
}

}  // namespace vz::kernel::frame
