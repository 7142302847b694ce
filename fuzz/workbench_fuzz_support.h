#pragma once
// Set-up that the workbench harnesses share, done once per process before
// the first input: the log goes nowhere, and the readers that fill the main
// window's tables find the four grids set up in the model's state.

#include "workbench/model/grid_model.h"
#include "workbench/model/model_state.h"
#include "workbench/os/log.h"

#include <cstddef>

namespace vz::fuzz {

inline void quietLog() {
  static const bool once = [] {
    vz::os::logOpen("/dev/null");
    return true;
  }();
  (void)once;
}

inline void installTableGrids() {
  using namespace vz::model;
  static GridModel grids[GRID_COUNT];
  static const bool once = [] {
    for (int i = 0; i < GRID_COUNT; ++i) {
      setupTableGrid(grids[i], i);
      modelState().TABLE_GRIDS[static_cast<std::size_t>(i)] = &grids[i];
    }
    return true;
  }();
  (void)once;
}

}  // namespace vz::fuzz
