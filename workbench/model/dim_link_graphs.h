#pragma once
// The dimension-link graphs of the part and of the blank as DOT texts (the
// graph view and the DOT converter show them), and the small segment routines
// the contour passes and the body loader share: the segments the linking pass
// records per surface and the ratio of two segment lengths.

#include "workbench/model/dim_records.h"
#include "workbench/model/part_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

/// The drawing grid's dimensions as the part's DOT graph in `dotFile`; the
/// number of lines written, 0 when nothing was written.
int Write_TKR_Grid_To_DIMS_VORz_File(const std::string& dotFile);
/// The technology grid's first operation as the blank's DOT graph.
int Write_TTR_Grid_To_DIMS_VORz_File(const std::string& dotFile);

/// The lines of the graph, also saved to the file (UTF-8, a line end after
/// each line). A file that cannot be written is reported; the lines are
/// returned all the same.
std::vector<std::string> Make_DETAIL_DOT_Graph(const TDimensionAndBienItemsSetArr& dims, const std::string& dotFile);
/// The records of the first record's operation; an empty list gives a graph
/// without edges.
std::vector<std::string> Make_ZAG_DOT_Graph(const TDimensionAndBienItemsSetArr& dims, const std::string& dotFile);

/// A text placed into a quoted DOT label: '"' and '\' escaped.
std::string dotLabelText(std::string_view text);

bool IsSetFloat_Not_11111(float x);

/// Length of a over length of b; 1 when b is shorter than 0.00001 or the ratio
/// lies outside 0.01..10.
float Get_Vectors_Length_Ratio_or_1(const TSegment& a, const TSegment& b);

/// A surface's segment as the drawing has it, kept for the length ratios.
struct TIdSegment {
  std::int32_t id = 0;
  TSegment seg;
  bool operator==(const TIdSegment&) const = default;
};

void Clear_ID_Segment_List();
/// Appends the segment; the new number of entries.
int Add_ID_Segment(std::int32_t id, const TSegment& seg);
/// The first segment recorded for the id; all -11111 when none.
TSegment Get_ID_Segment(std::int32_t id);

}  // namespace vz::model
