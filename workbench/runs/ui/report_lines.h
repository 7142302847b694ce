#pragma once
// The report pane as lines of text, colour, background and font size: what
// the kernel's report "$VORTENA.REZ" looks like on screen. The first
// character of a line chooses its colour ("W" warnings green, or red for a
// marked warning code; "G", "E", "K", "R", "T" red), a coloured line starts
// a block that lasts until a "~" line, and "@n" / "$n" lines switch the
// font size by n scale steps.

#include "workbench/model/grid_model.h"

#include <string>
#include <vector>

namespace vz::runs::ui {

inline constexpr vz::model::TColor clGreen = 0x008000;
/// The pane's own text colour (no colour set).
inline constexpr vz::model::TColor clDefault = 0x20000000;
/// No background colour.
inline constexpr vz::model::TColor clNone = 0x1FFFFFFF;
/// Shorter report lines are filled with blanks to this many characters.
inline constexpr std::size_t REPORT_LINE_WIDTH = 102;

struct ReportLine {
  std::string text;
  vz::model::TColor color = clDefault;
  vz::model::TColor background = clNone;
  int size = 10;
  friend bool operator==(const ReportLine&, const ReportLine&) = default;
};

/// The styled report lines of the file (code page 866); `ok` false when it
/// cannot be read. `canvasStep` and `schemeStep` scale "@n" and "$n" lines.
std::vector<ReportLine> Load_REZ_File_To_ReportLines(const std::string& reportFile, int baseSize, int canvasStep,
                                                     int schemeStep, bool* ok = nullptr);
/// The same with the steps from the options CANVASDECVALUE and GRCHEMEDECVALUE.
std::vector<ReportLine> Load_REZ_File_To_ReportLines(const std::string& reportFile, int baseSize, bool* ok = nullptr);
/// Plain lines (messages of the workbench itself) in the pane's own style.
std::vector<ReportLine> plainReportLines(const std::vector<std::string>& lines, int baseSize);

}  // namespace vz::runs::ui
