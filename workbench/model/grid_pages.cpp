/*
 * Switches the current table grid and converts a grid's cells to text and back for storage in an
 * INI value. Saving runs grid to bar-separated lines to hexadecimal digits; loading runs the same
 * steps backwards and ends by refilling the grid. The hexadecimal step keeps line breaks and
 * non-ASCII bytes out of the INI file, so a whole grid fits one value.
 */
#include "workbench/model/grid_pages.h"

#include "workbench/model/cell_checks.h"
#include "workbench/model/model_state.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <vector>

namespace vz::model {

void Activate_Table_Page(int index) {
  if (!IsValidGridInd(index) || GetGridViaInd(index) == nullptr) {
    os::ShowErrCodeMsg_and_LOG("{ERR} BAD TABLE PAGE " + std::to_string(index), true);
    return;
  }
  // CURRENT_Grid is set before the page switch callback runs, so code reached from the callback
  // already sees the new grid. The callback is optional.
  modelState().CURRENT_Grid = GetGridViaInd(index);
  modelState().CURRENT_Grid->invalidate();
  if (modelState().TABLE_PageSwitch) modelState().TABLE_PageSwitch(index);
}

void Activate_SURF_Page() { Activate_Table_Page(GRID_SURF); }
void Activate_TTR_Page() { Activate_Table_Page(GRID_TTR); }

// ---- grid state ---------------------------------------------------------------------

std::string gridStateText(const GridModel& grid) {
  std::string out;
  for (int r = grid.fixedRows(); r < grid.rowCount(); ++r) {
    for (int c = 0; c < grid.colCount(); ++c) {
      if (c > 0) out.push_back('|');
      out += grid.cell(c, r);
    }
    out.push_back('\n');
  }
  return out;
}

namespace {

// A final line break adds no extra line, but an empty line in the middle is kept, so blank rows
// hold their position: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    pos = end + 1;
  }
  return lines;
}

// Yields one field more than there are bars, so "a||b" gives three fields and an empty line gives
// one empty field.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t bar = line.find('|', pos);
    out.push_back(line.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  return out;
}

}  // namespace

void loadGridStateText(GridModel& grid, std::string_view text) {
  // Fixed columns below the title rows are skipped here, yet loaded text does overwrite them,
  // since its fields start at column 0.
  for (int r = 0; r < grid.rowCount(); ++r)
    for (int c = 0; c < grid.colCount(); ++c)
      if (r < grid.fixedRows() || c >= grid.fixedCols()) grid.setCell(c, r, {});
  const auto lines = splitLines(text);
  // With no lines the row count stays as it was; only the cells have been emptied.
  if (lines.empty()) return;
  std::size_t widest = 0;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(lines.size());
  for (const auto& l : lines) {
    rows.push_back(splitFields(l));
    widest = std::max(widest, rows.back().size());
  }
  // A grid with a column collection is not widened; fields beyond its last column are dropped in
  // the copy loop below.
  if (!grid.hasColumnCollection() && static_cast<int>(widest) > grid.colCount())
    grid.setColCount(static_cast<int>(widest));
  // With 1 fixed row and 3 lines, 4 rows are wanted. The count is read back afterwards because the
  // grid may end up with fewer, and the surplus lines are then logged and skipped.
  const int wanted = grid.fixedRows() + static_cast<int>(rows.size());
  grid.setRowCount(wanted);
  if (grid.rowCount() < wanted)
    os::logWarning("LoadGridFromIniBinary: в таблице " + grid.name() + " нет места для " +
                   std::to_string(wanted - grid.rowCount()) + " строк; они не загружены");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = grid.fixedRows() + static_cast<int>(i);
    if (r >= grid.rowCount()) break;
    for (std::size_t j = 0; j < rows[i].size() && static_cast<int>(j) < grid.colCount(); ++j)
      grid.setCell(static_cast<int>(j), r, rows[i][j]);
  }
}

std::string bytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type keeps bytes above 0x7F from becoming negative table indices.
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

bool hexToBytes(std::string_view hex, std::string& bytes) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return false;
  // Decoding goes into a local string, so the caller's bytes stay unchanged on failure. "4A"
  // becomes 4 * 16 + 10 = 74.
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = digit(hex[i]);
    const int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  bytes = std::move(out);
  return true;
}

bool SaveGridToIniBinary(const GridModel& grid, const std::filesystem::path& iniFile, std::string_view section,
                         std::string_view key) {
  os::IniFile ini(iniFile);
  if (!ini.writeString(section, key, bytesToHex(gridStateText(grid)))) {
    os::logError("SaveGridToIniBinary: " + ini.lastError());
    return false;
  }
  return true;
}

bool LoadGridFromIniBinary(GridModel& grid, const std::filesystem::path& iniFile, std::string_view section,
                           std::string_view key) {
  os::IniFile ini(iniFile);
  const std::string hex = ini.readString(section, key);
  std::string bytes;
  // An empty value counts as not found, which is also what a grid saved without rows below its
  // fixed ones yields.
  const bool found = !hex.empty() && hexToBytes(hex, bytes);
  if (!hex.empty() && !found)
    os::logError("LoadGridFromIniBinary: значение " + std::string(section) + "/" + std::string(key) + " в " +
                 iniFile.string() + " не является двоичным");
  // Runs even when nothing usable was read, so a false result still leaves the grid cleared.
  loadGridStateText(grid, found ? std::string_view(bytes) : std::string_view());
  return found;
}

}  // namespace vz::model
