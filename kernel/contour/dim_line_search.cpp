/*
 * Finds where one dimension line can stand. prepareDimSearch draws four extension lines from the
 * two surfaces to the frame limits, collects their crossings with surfSeqSet and the frame, and
 * picks the side to try first; TryMakeDim then walks the free gaps between those crossings and
 * leaves the accepted lines in the search record. The steps must run in that order, because the
 * walk reads the merged lists and the side. surfSeqSet also holds the dimension lines placed
 * before, so each result depends on the earlier ones.
 */
#include "kernel/contour/dim_line_search.h"

#include "kernel/contour/contour_geometry.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/dim_placement.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"

#include <algorithm>
#include <cmath>

namespace vz::kernel::contour {

namespace {

// TryMakeDim changes sides by negating the value, and GetDimFrame takes it as the sense of its
// steps, so these two must stay +1 and -1.
constexpr int kHighSide = 1;
constexpr int kLowSide = -1;
constexpr int kGivenSide = 0;

std::int32_t thousandths(float v) {
  // Whole thousandths make equal distances comparable exactly: 17.5 becomes 17500. A value that is
  // not finite gives 0, and large ones are held inside 32 bits.
  const double t = static_cast<double>(v) * 1000.0;
  if (!std::isfinite(t)) return 0;
  return static_cast<std::int32_t>(std::lround(std::clamp(t, -2.0e9, 2.0e9)));
}

// Running coordinate of an extension line's start (x for lines of constant y).
float runningStart(const DimLineSearch& s, const FrameSegment& l) { return s.dim2linesDir == 2 ? l.x1 : l.y1; }

// Appends the distances of `from` that `to` lacks, then sorts `to`.
void mergeInto(const OneDIMLine& from, OneDIMLine& to) {
  // Only `to` ends up sorted and complete: {5000, 1000} merged into {3000, 5000} gives {1000,
  // 3000, 5000}. searchSide relies on the ascending order.
  for (std::int32_t d : from.DimLineDist)
    if (std::find(to.DimLineDist.begin(), to.DimLineDist.end(), d) == to.DimLineDist.end()) to.DimLineDist.push_back(d);
  to.DimLineDistSize = static_cast<std::int32_t>(to.DimLineDist.size());
  SortI4(to.DimLineDist, to.DimLineDistSize);
}

// A candidate overlays a line of its own direction or crosses one of the other.
bool candidateBlocked(const DimLineSearch& s, const FrameSegment& c) {
  for (int i = 1; i <= surfSeqSetSize; ++i) {
    const DimSketchSeg& e = surfSeqSet(i);
    // Parallel lines are compared by canvas cell, since two lines in one cell would be drawn over
    // each other; lines of the other direction block only by a real crossing.
    if (e.CoordDir == s.dimMLineDir) {
      if (IsOverlayOnCanvas(c.x1, c.y1, c.x2, c.y2, e.x1, e.y1, e.x2, e.y2) == 1) return true;
    } else if (IsSegmCross(c.x1, c.y1, c.x2, c.y2, e.x1, e.y1, e.x2, e.y2) == 1) {
      return true;
    }
  }
  return false;
}

// The side's crossing list; an empty one gets a single step (and, when both
// surfaces stand outside the contours, the internal warning).
std::vector<std::int32_t> sideDistances(const DimLineSearch& s, const OneDIMLine& line, int check) {
  if (!line.DimLineDist.empty()) return line.DimLineDist;
  if (!AnyNotInNOTctrList(s.NR, s.KR)) {
    auto params = frame::internalErrorParams("Contour, поиск линии размера", check);
    params.push_back(frame::ErrC(4, std::string(__DATE__) + " " + __TIME__));
    raiseMessage("WSYS", params);
  }
  return {static_cast<std::int32_t>(std::trunc(extDIM * 1000.0f))};
}

// The candidate dimension line at distance startDIM from the side's origin.
FrameSegment candidateAt(DimLineSearch& s, int side, float startDIM) {
  const bool high = side == kHighSide;
  const FrameSegment& a = high ? s.l3 : s.l1;
  const FrameSegment& b = high ? s.l4 : s.l2;
  // The distances in the lists count from this same origin, the inner one of the two starts: the
  // smaller on the high side, the larger on the low side.
  const float origin = high ? std::min(runningStart(s, s.l3), runningStart(s, s.l4))
                            : std::max(runningStart(s, s.l1), runningStart(s, s.l2));
  FrameSegment c;
  if (s.dim2linesDir == 2) {
    // GetDimFrame snaps the line to the step grid and may move it further outwards. It also
    // rewrites limitFlag on each call, so the flag tells about the last candidate only.
    c.x1 = GetDimFrame(origin + startDIM, extDIM, s.dimMLineDir, side, high ? xDimMaxR : xDimMinL, s.limitFlag);
    c.x2 = c.x1;
    c.y1 = a.y1;
    c.y2 = b.y1;
  } else {
    c.y1 = GetDimFrame(origin + startDIM, extDIM, s.dimMLineDir, side, high ? yDimMaxUp : yDimMinDn, s.limitFlag);
    c.y2 = c.y1;
    c.x1 = a.x1;
    c.x2 = b.x1;
  }
  return c;
}

// The first end of c must belong to a and the second to b, as candidateAt and placeGiven build it;
// otherwise the extension lines would cross over to the wrong ends.
void storeLines(DimLineSearch& s, const FrameSegment& a, const FrameSegment& b, const FrameSegment& c) {
  s.line1 = {a.x1, a.y1, c.x1, c.y1};
  s.line2 = {b.x1, b.y1, c.x2, c.y2};
  s.middle = c;
  s.found = true;
}

// Walks one side outwards; the low side counts its distances negative.
bool searchSide(DimLineSearch& s, int side) {
  const bool high = side == kHighSide;
  const std::vector<std::int32_t> L = sideDistances(s, high ? s.OneDIMLine_l4 : s.OneDIMLine_l2, high ? 4 : 5);
  const float sense = high ? 1.0f : -1.0f;
  const int dimExt = frame::Opt.DIM_EXT;
  std::size_t jlStart = 0;
  float startDIM = 0.0f;
  // With DIM_EXT 1 and at least two crossings the gap before the first crossing is skipped.
  // Otherwise the walk starts one step out, with DIM_EXT 1 also past the offset between the two
  // surface ends (one of the two offsets is zero).
  if (L.size() >= 2 && dimExt == 1) {
    jlStart = 1;
    startDIM = sense * (static_cast<float>(L[0]) / 1000.0f + extDIM);
  } else {
    const float offsets = high ? s.offset_l3 + s.offset_l4 : s.offset_l1 + s.offset_l2;
    startDIM = sense * (extDIM + static_cast<float>(dimExt) * offsets);
  }
  for (std::size_t j = jlStart; j < L.size(); ++j) {
    const float endDIM = static_cast<float>(L[j]) / 1000.0f;
    // startDIM carries the sign of the side, and sense turns it back into a distance. With a step
    // of 10, a margin of 1 and crossings at 30 and 60, a start at 10 tries 10 and 20, then 40 and
    // 50.
    while (endDIM - extDIMmargin > sense * startDIM) {
      const FrameSegment c = candidateAt(s, side, startDIM);
      if (!candidateBlocked(s, c)) {
        storeLines(s, high ? s.l3 : s.l1, high ? s.l4 : s.l2, c);
        return true;
      }
      startDIM += sense * extDIM;
    }
    startDIM = sense * (endDIM + extDIM);
  }
  return false;
}

// A given placement: METRIX from the smallest real coordinate of the two surfaces.
void placeGiven(DimLineSearch& s) {
  FrameSegment c;
  if (s.dim2linesDir == 2) {
    // CalcDimMETRIX with 0 returns the negated minimum, so this adds it: METRIX 25 and a smallest
    // real coordinate of 15 put the line at 40.
    c.x1 = s.METRIX - CalcDimMETRIX(s.realNR.x1, s.realNR.x2, s.realKR.x1, s.realKR.x2, 0.0f);
    c.x2 = c.x1;
    c.y1 = s.l3.y1;
    c.y2 = s.l4.y1;
  } else {
    c.y1 = s.METRIX - CalcDimMETRIX(s.realNR.y1, s.realNR.y2, s.realKR.y1, s.realKR.y2, 0.0f);
    c.y2 = c.y1;
    c.x1 = s.l3.x1;
    c.x2 = s.l4.x1;
  }
  storeLines(s, s.l3, s.l4, c);
}

}  // namespace

std::int32_t OneDIMLineSet(OneDIMLine& rec, const FrameSegment& line, float offset) {
  rec.DimLineDist.clear();
  auto crossing = [&](float x1, float y1, float x2, float y2) {
    float xo = 0.0f, yo = 0.0f;
    if (IsSegmCross(x1, y1, x2, y2, line.x1, line.y1, line.x2, line.y2, &xo, &yo) != 1) return;
    // The offset moves the distance to the common origin of the side: a crossing 12.5 along a line
    // that starts 5 outside the origin is stored as 17500.
    rec.DimLineDist.push_back(thousandths(PointDistance(line.x1, line.y1, xo, yo) + offset));
  };
  for (int i = 1; i <= surfSeqSetSize; ++i) {
    const DimSketchSeg& e = surfSeqSet(i);
    crossing(e.x1, e.y1, e.x2, e.y2);
  }
  for (const FrameSegment& f : drawFrame) crossing(f.x1, f.y1, f.x2, f.y2);
  rec.DimLineDistSize = static_cast<std::int32_t>(rec.DimLineDist.size());
  return rec.DimLineDistSize;
}

void prepareDimSearch(DimLineSearch& s, const FrameSegment& segNR, const FrameSegment& segKR) {
  // An extension line prolongs its surface: one of constant y gets lines of constant y, running
  // left from its smaller x and right from its larger x.
  if (s.dim2linesDir == 2) {
    s.l1 = {std::min(segNR.x1, segNR.x2), segNR.y1, xDimMinL, segNR.y1};
    s.l2 = {std::min(segKR.x1, segKR.x2), segKR.y1, xDimMinL, segKR.y1};
    s.l3 = {std::max(segNR.x1, segNR.x2), segNR.y2, xDimMaxR, segNR.y2};
    s.l4 = {std::max(segKR.x1, segKR.x2), segKR.y2, xDimMaxR, segKR.y2};
  } else {
    s.l1 = {segNR.x1, std::min(segNR.y1, segNR.y2), segNR.x1, yDimMinDn};
    s.l2 = {segKR.x1, std::min(segKR.y1, segKR.y2), segKR.x1, yDimMinDn};
    s.l3 = {segNR.x1, std::max(segNR.y1, segNR.y2), segNR.x1, yDimMaxUp};
    s.l4 = {segKR.x1, std::max(segKR.y1, segKR.y2), segKR.x1, yDimMaxUp};
  }
  const float s1 = runningStart(s, s.l1), s2 = runningStart(s, s.l2);
  const float s3 = runningStart(s, s.l3), s4 = runningStart(s, s.l4);
  s.offset_l1 = s1 <= s2 ? s2 - s1 : 0.0f;
  s.offset_l2 = s1 <= s2 ? 0.0f : s1 - s2;
  s.offset_l3 = s3 <= s4 ? 0.0f : s3 - s4;
  s.offset_l4 = s3 <= s4 ? s4 - s3 : 0.0f;

  // The counts are taken before the merge, so a crossing met by both lines of a side counts twice
  // in the choice below.
  s.c1 = OneDIMLineSet(s.OneDIMLine_l1, s.l1, s.offset_l1);
  s.c2 = OneDIMLineSet(s.OneDIMLine_l2, s.l2, s.offset_l2);
  s.c3 = OneDIMLineSet(s.OneDIMLine_l3, s.l3, s.offset_l3);
  s.c4 = OneDIMLineSet(s.OneDIMLine_l4, s.l4, s.offset_l4);
  mergeInto(s.OneDIMLine_l1, s.OneDIMLine_l2);
  mergeInto(s.OneDIMLine_l3, s.OneDIMLine_l4);

  auto first = [](const OneDIMLine& l) { return l.DimLineDist.empty() ? 0 : l.DimLineDist.front(); };
  // Mode 0 takes the side with fewer crossings, mode 1 the side whose first crossing is farther
  // away; a tie goes to the high side. An empty list counts as distance 0.
  switch (frame::Opt.DIM_MODE) {
    case 0:
      s.side = s.c1 + s.c2 < s.c3 + s.c4 ? kLowSide : kHighSide;
      break;
    case 1:
      s.side = first(s.OneDIMLine_l4) < first(s.OneDIMLine_l2) ? kLowSide : kHighSide;
      break;
    default:
      s.side = kLowSide;
  }
  if (s.prefixed) s.side = kGivenSide;
  // searchSide multiplies the offsets by this option, so a value other than 1 has to become 0. The
  // change stays in the global options.
  frame::Opt.DIM_EXT = frame::Opt.DIM_EXT == 1 ? 1 : 0;
}

bool TryMakeDim(DimLineSearch& s) {
  s.found = false;
  s.limitFlag = 0;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    if (s.side == kGivenSide) {
      placeGiven(s);
      return true;
    }
    // A failed side is followed by the opposite one; after two failures side has its first value
    // again.
    if (searchSide(s, s.side)) return true;
    s.side = -s.side;
  }
  return false;
}

}  // namespace vz::kernel::contour
