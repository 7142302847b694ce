#pragma once
// The stage plan's service columns: the plan's grid never shows them,
// whatever widths the project file gives them, and its model keeps those
// widths, so that a save writes back what the file held unless the user
// changed it.

#include <array>

namespace vz::shell::ui {

class GridView;

/// The stage plan's service columns, counted from 0.
inline constexpr int PLAN_SERVICE_COLUMNS[] = {3, 7, 11, 15, 19, 25, 26, 27};

/// Hides the service columns in the stage plan's grid.
void hidePlanServiceColumns(GridView* plan);

/// The column widths of the four table grids as their models hold them,
/// the plan's service columns hidden.
void applyGridColumnWidths(const std::array<GridView*, 4>& grids);

}  // namespace vz::shell::ui
