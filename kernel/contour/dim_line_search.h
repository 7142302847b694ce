#pragma once
// The search for a free position of one dimension line: the four extension
// lines from the ends of the two surfaces to the frame limits, where each of
// them crosses the sketch, the side tried first, and the walk outwards in
// dimension steps until the dimension line lies on no surface line of its own
// direction and crosses none of the other. A dimension whose placement is
// given is put at its place at once.

#include "kernel/contour/part_sketch.h"
#include "kernel/contour/part_tables.h"

#include <cstdint>
#include <vector>

namespace vz::kernel::contour {

/// One segment of the working list of dimension placement: a surface of the
/// sketch or, behind them, a dimension line placed before. The identifier of
/// a placed line is formed from its two surfaces and needs 32 bits.
struct DimSketchSeg {
  std::int32_t sID = 0;
  std::int16_t CoordDir = 0;  ///< 1 line of constant x, 2 line of constant y
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  std::int16_t sContour_ID = 0;
  std::int16_t sType = -1;
  std::int16_t sAttr = 1;
};

/// Where one extension line crosses the sketch: distances along the line in
/// thousandths of a sketch unit from the common origin of its side. The list
/// grows with the crossings, however many segments the line meets.
struct OneDIMLine {
  std::int32_t DimLineDistSize = 0;
  std::vector<std::int32_t> DimLineDist;
};

/// Fills rec with the crossings of `line` with every entry of surfSeqSet and
/// the four sides of the frame; the number of crossings.
std::int32_t OneDIMLineSet(OneDIMLine& rec, const FrameSegment& line, float offset);

/// One dimension's search: its surfaces, directions and given placement in,
/// the three lines and the limit flag out.
struct DimLineSearch {
  int NR = 0, KR = 0;
  int dim2linesDir = 1;  ///< CoordDir of NR: the extension lines run across it
  int dimMLineDir = 2;   ///< direction of the dimension line
  bool prefixed = false;
  float METRIX = kNotSetReal;
  FrameSegment realNR, realKR;  ///< real segments for a given placement

  FrameSegment l1, l2, l3, l4;
  float offset_l1 = 0.0f, offset_l2 = 0.0f, offset_l3 = 0.0f, offset_l4 = 0.0f;
  OneDIMLine OneDIMLine_l1, OneDIMLine_l2, OneDIMLine_l3, OneDIMLine_l4;
  std::int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  int side = 1;  ///< +1 high, -1 low, 0 given placement
  std::int32_t limitFlag = 0;

  bool found = false;
  FrameSegment line1, line2, middle;
};

/// Extension lines, crossing lists and the side tried first (DIM_EXT is
/// normalised to 0 or 1 on the way).
void prepareDimSearch(DimLineSearch& s, const FrameSegment& segNR, const FrameSegment& segKR);

/// Up to two tries: the given placement, or the chosen side and then the
/// other one. True when a position was found (the lines are in s).
bool TryMakeDim(DimLineSearch& s);

}  // namespace vz::kernel::contour
