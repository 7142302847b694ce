#pragma once
// The part's own contour and dimension files from the project tables, so that
// the board can be built without a kernel run; and the surfaces table rebuilt
// from the part block of a contour file. Files are written whole (temporary
// file and rename): a failed write leaves the old file as it was.

#include <cstdint>
#include <string>
#include <vector>

namespace vz::model {

class GridModel;
struct TCTRline;

inline constexpr int PART_CTR_TOO_FEW_SURFS = -2;
inline constexpr int PART_CTR_WRITE_ERROR = -65535;
/// Surfaces one contour of the rebuild holds at most.
inline constexpr int GSURF_RebuildContourCapacity = 30;

/// The part block of the surfaces table: the number of surfaces written, -2
/// (reported, surfaces page in front, no file) for fewer than two surfaces or
/// a degenerate one, -65535 when the file cannot be written.
int Make_CTR_File_via_GSURF(const std::string& fileName);

/// Drawing (and, when the drawing wrote a record and withTechnology is set,
/// technological) dimension lines; the number of records, -1 on failure.
int Make_DIM_File_via_GTKR_GTTR(const std::string& fileName, bool withTechnology);
/// Appends the lines to `out`; records written or -1.
int Write_DIM_Lines_From_GTKR(std::string& out);
int Write_DIM_Lines_From_GTTR(std::string& out);
/// The blank's dimensions made from the drawing; records of the drawing model or -1.
int Make_ZAG_DIM_File_via_GTKR(const std::string& fileName);

/// Rebuilds the surfaces grid from lines 1..n of SurfsCTR_ONE_oper_Data and
/// returns "k=" + contour text for every contour that received a surface.
std::vector<std::string> Load_CTR_SurfLines_To_GSURF(int n);

/// Inserts row `row` of the surfaces grid for a surface line: the title
/// "+row", the surface's number, type and direction, two empty cells and the
/// line's end points.
void insertSurfaceRow(GridModel& grid, int row, const TCTRline& l);

}  // namespace vz::model
