#pragma once
// Small services around the four table grids: bringing the page of one table
// to the front (which makes its grid the target of the table commands), and
// keeping a grid's cell texts in an INI value and restoring them.

#include "workbench/model/grid_model.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vz::model {

/// CURRENT_Grid becomes the grid of table `index` (0..3), which repaints, and
/// its page comes to the front. Any other index is reported and changes nothing.
void Activate_Table_Page(int index);
void Activate_SURF_Page();
void Activate_TTR_Page();

/// The grid's state: the cells of every row below the fixed rows, all columns,
/// joined by "|", one line per row.
std::string gridStateText(const GridModel& grid);
/// Clears the grid's normal and title cells (the fixed column keeps its texts)
/// and, when `text` holds any line, loads it as gridStateText wrote it.
void loadGridStateText(GridModel& grid, std::string_view text);

/// Bytes as two hexadecimal digits each (upper case), and back; a text that
/// is not such digits gives false.
std::string bytesToHex(std::string_view bytes);
bool hexToBytes(std::string_view hex, std::string& bytes);

/// Stores the grid's state under section/key of an INI file (a plain INI
/// file, no code-page conversion) as a hexadecimal binary value. False only
/// when the file could not be written.
bool SaveGridToIniBinary(const GridModel& grid, const std::filesystem::path& iniFile, std::string_view section,
                         std::string_view key);
/// Clears the grid and restores the state stored under section/key; true when
/// a value was found.
bool LoadGridFromIniBinary(GridModel& grid, const std::filesystem::path& iniFile, std::string_view section,
                           std::string_view key);

}  // namespace vz::model
