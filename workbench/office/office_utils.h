#pragma once
// Tables of the workbench as sheets of an Excel 97-2003 workbook, and texts
// written to files for the office documents. A sheet is merged into the
// workbook already in the file: its other sheets stay, a sheet of the same
// name is replaced and the new one goes to the end.

#include "workbench/model/grid_model.h"

#include <set>
#include <string>
#include <string_view>

namespace vz::office {

/// A font for the default font of a new workbook.
struct XlsFontSpec {
  std::string name;
  double sizePt = 10;
};

/// Pixels per millimetre of the screen the grid is shown on.
struct PixelsPerMM {
  double x = 96.0 / 25.4;
  double y = 96.0 / 25.4;
};

/// The two title cells of the comparison sheet.
inline constexpr std::string_view XLS_DIFF_TITLE_CURRENT = "Current Calc";
inline constexpr std::string_view XLS_DIFF_TITLE_PREVIOUS = "Previos Calc";

/// Writes the grid as the sheet `sheetName` of the workbook `file`; false
/// with a Russian `error` when the file cannot be read or written. The
/// columns `hiddenCols` (those the table's view hides) are hidden on the
/// sheet too, with their widths kept.
bool Export_StringGrid_To_XLS_Sheet(const vz::model::GridModel& grid, const std::string& file,
                                    const std::string& sheetName, const XlsFontSpec* font, std::string* error = nullptr,
                                    PixelsPerMM ppmm = {}, const std::set<int>& hiddenCols = {});
/// The comparison variant: a title row first, the line-number columns
/// coloured by their marks.
bool Export_RezultsDiff_Grid_To_XLS_Sheet(const vz::model::GridModel& grid, const std::string& file,
                                          const std::string& sheetName, const XlsFontSpec* font,
                                          std::string* error = nullptr, PixelsPerMM ppmm = {});

/// Writes the text unchanged into the file; with `replaceSymbolFont` the
/// first "Segoe UI Symbol" (any letter case) becomes "Courier New". False
/// (after the service-file message) when the file cannot be written.
bool Save_Text_To_File(std::string text, const std::string& file, bool replaceSymbolFont);

}  // namespace vz::office
