#pragma once
// The column captions of the four tables, shown in their header rows.

#include "workbench/model/grid_model.h"

namespace vz::shell::ui {

/// Writes the captions into row 0 of the table grid `table`.
void fillGridHeaderRow(vz::model::GridModel& grid, int table);

}  // namespace vz::shell::ui
