/*
 * Places the dimensions of one sketch and writes their lines back into the caller's records.
 * MakeDimsOnContour copies the surfaces into working lists, orders the dimensions by nominal and
 * places them one after another through the search of dim_line_search. The three lines of each
 * placed dimension are appended to surfSeqSet, where they become obstacles for the following ones,
 * so the order of placement decides the result. The lists are shared state that is rebuilt on each
 * call and addressed from 1.
 */
#include "kernel/contour/dim_placement.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/drawing_tables.h"

#include <cmath>

namespace vz::kernel::contour {

using frame::ErrC;
using frame::ErrI;

frame::CheckedList<DimSketchSeg, 1, kDimSketchCapacity> surfSeqSet("surfSeqSet", contourListOutOfRange);
int surfSeqSetSize = 0;
// Entries 1 to this count are surfaces; those from there up to surfSeqSetSize are placed dimension
// lines. Look-ups by surface number must stop here.
int surfSeqSetSurfCount = 0;
int dimLinesAddedSize = 0;
frame::CheckedList<surfItem, 1, kChainCapacity> surfRealSeqSet("surfRealSeqSet", contourListOutOfRange);
int surfRealSeqSetSize = 0;
frame::CheckedList<dimItem, 1, kTexDimsCapacity> dimSeqWork("dimSeqWork", contourListOutOfRange);
// Position of each working dimension in the caller's list, needed because sorting and filtering
// change the order.
frame::CheckedList<std::int32_t, 1, kTexDimsCapacity> dimSeqWorkIndex("dimSeqWorkIndex", contourListOutOfRange);
int dimSeqWorkSize = 0;
// Surface pairs whose drawing placement has already been given to a dimension of this sketch.
frame::CheckedList<std::array<std::int16_t, 2>, 1, kTexDimsCapacity> EQdims("EQdims", contourListOutOfRange);
int EQdimsSize = 0;

namespace {

// Marks that placeDimension has not replaced the axis by a second occurrence of KR.
constexpr std::int32_t kNoAxisPosition = 32000;
constexpr int kLayerXtoDim = 200;
constexpr int kLayerCoatingDim = 400;
// Taken off a surface number that is not found on the sketch, for a second look-up: 435 is then
// searched as 35.
constexpr int kCoatingOffset = 400;
constexpr std::int32_t kLineIdBase = -10000;    ///< extension line: -10000 - surface
// For NR 35 and KR 40 the dimension line gets -4035 and the extension lines -10035 and -10040.
constexpr std::int32_t kMiddleIdFactor = -100;  ///< dimension line: -100 × KR - NR

// kNotSetReal is the mark for a missing placement; METRIX and ABSMETRIX are tested and reset
// through it.
bool isSet(float v) { return !frame::EQreal(v, kNotSetReal); }

// The values are matched by position, so this list has to follow the member order of DimSketchSeg.
DimSketchSeg fromSurface(const surfItem& r) {
  return {r.sID, r.CoordDir, r.x1, r.y1, r.x2, r.y2, r.sContour_ID, r.sType, r.sAttr};
}

FrameSegment segmentOf(const DimSketchSeg& e) { return {e.x1, e.y1, e.x2, e.y2}; }
FrameSegment segmentOf(const surfItem& e) { return {e.x1, e.y1, e.x2, e.y2}; }

// The real segment at a position of the surface list, or the working one when
// the real list is shorter (the two lists may differ in length).
FrameSegment realAt(int pos, const FrameSegment& fallback) {
  return pos >= 1 && pos <= surfRealSeqSetSize ? segmentOf(surfRealSeqSet(pos)) : fallback;
}

// Position of a surface among the sketch's surfaces proper (placed lines are
// never taken for a surface), and of its second occurrence.
int surfacePosition(int s, int occurrence = 1) {
  // The counter drops only on a matching number, so occurrence 2 passes over the first match. 0
  // means not found.
  for (int i = 1; i <= surfSeqSetSurfCount; ++i)
    if (surfSeqSet(i).sID == s && --occurrence == 0) return i;
  return 0;
}

// Both lists start empty, which also drops the dimension lines of an earlier call. One surface may
// enter both lists, or neither.
void buildWorkingLists(frame::Span<const surfItem> all, int n) {
  surfSeqSetSize = 0;
  surfRealSeqSetSize = 0;
  n = std::min<int>(n, static_cast<int>(all.size()));
  for (int i = 0; i < n; ++i) {
    const surfItem& r = all[i];
    if (!HasBits(r.sAttr, attr_extAXE | attr_MIRROR)) surfSeqSet(++surfSeqSetSize) = fromSurface(r);
    if (HasBits(r.sAttr, attr_REAL)) surfRealSeqSet(++surfRealSeqSetSize) = r;
  }
  surfSeqSetSurfCount = surfSeqSetSize;
}

// Merges every extension of a surface to the axis into the surface itself.
void joinAxisExtensions() {
  for (int v = 1; v <= surfSeqSetSize; ++v) {
    // Only a real surface absorbs extensions, and only those standing behind it in the list with
    // the same number and contour.
    if (!HasBits(surfSeqSet(v).sAttr, attr_REAL)) continue;
    int g = v + 1;
    while (g <= surfSeqSetSize) {
      DimSketchSeg& V = surfSeqSet(v);
      const DimSketchSeg G = surfSeqSet(g);
      if (G.sID != V.sID || G.sContour_ID != V.sContour_ID || !HasBits(G.sAttr, attr_extAXE)) {
        ++g;
        continue;
      }
      // The ranges are joined along the surface: a line of constant x with y 10 to 20 and an
      // extension 0 to 10 becomes 0 to 20.
      const bool constantX = V.CoordDir == 1;
      const bool straight = constantX ? frame::EQreal(G.x1, G.x2) : frame::EQreal(G.y1, G.y2);
      const bool joined =
          straight && (constantX ? Join2Lines(V.y1, V.y2, G.y1, G.y2) : Join2Lines(V.x1, V.x2, G.x1, G.x2));
      if (!joined) {
        raiseContourStop("продолжение поверхности " + std::to_string(V.sID) + " до оси не стыкуется с ней",
                         constantX ? 1 : 2);
        return;
      }
      // Closing the gap brings the next entry to position g, so g must not advance here. The slot
      // left over at the end is marked free.
      for (int k = g; k < surfSeqSetSize; ++k) surfSeqSet(k) = surfSeqSet(k + 1);
      surfSeqSet(surfSeqSetSize).sID = kFreeEntry;
      --surfSeqSetSize;
    }
  }
  // Joined entries have left the list, so the border between surfaces and later dimension lines is
  // set anew.
  surfSeqSetSurfCount = surfSeqSetSize;
}

bool inPartSurfaceTable(int s) {
  const int n = std::min(DETAILsurfITsize, kDetailSurfCapacity);
  for (int i = 1; i <= n; ++i)
    if (DETAILsurfIT(i).sID == s) return true;
  return false;
}

// Small nominals first (stable), and only dimensions of the part's surfaces.
void orderDimensions(frame::Span<const dimItem> dims, int n) {
  n = std::min<int>(n, static_cast<int>(dims.size()));
  // The key is three times the nominal, rounded, so close nominals share one: 10.0 and 10.1 both
  // give 30 and keep their order, while 10.4 gives 31. A nominal that is not finite gets key 0.
  frame::Vector<std::int32_t> keys(n), order(n);
  for (int i = 0; i < n; ++i) {
    const double k = 3.0 * static_cast<double>(dims[i].rdNOM);
    keys[i] = std::isfinite(k) ? static_cast<std::int32_t>(std::lround(std::clamp(k, -2.0e9, 2.0e9))) : 0;
    order[i] = i + 1;
  }
  SortI2WithIndex(keys, order, n);
  dimSeqWorkSize = 0;
  for (int i = 0; i < n; ++i) {
    const int pos = order[i];
    const dimItem& d = dims(pos);
    // Only NR is checked. A dimension skipped here is not placed, and the caller's record stays as
    // it was.
    if (!inPartSurfaceTable(d.NR)) continue;
    ++dimSeqWorkSize;
    dimSeqWork(dimSeqWorkSize) = d;
    dimSeqWorkIndex(dimSeqWorkSize) = pos;
  }
}

// The drawing's placement of a dimension between the same two surfaces, once
// per surface pair and sketch.
bool inheritPartPlacement(dimItem& w) {
  for (int i = 1; i <= DETdimsSize; ++i) {
    const dimItem& d = DETdims(i);
    // The pair matches in either order, but EQdims keeps it in the order of the drawing's record,
    // which is also how it is compared below.
    const bool samePair = (d.NR == w.NR && d.KR == w.KR) || (d.NR == w.KR && d.KR == w.NR);
    if (!samePair || !isSet(d.METRIX)) continue;
    bool taken = false;
    for (int k = 1; k <= EQdimsSize && !taken; ++k) {
      const auto& p = EQdims(k);
      taken = (p[0] == d.NR && p[1] == d.KR);
    }
    // A used pair does not end the search; a later record of the drawing may still supply a
    // placement.
    if (taken) continue;
    w.METRIX = d.METRIX;
    EQdims(++EQdimsSize) = {d.NR, d.KR};
    return true;
  }
  return false;
}

// Only surfSeqSetSize grows, so the new line blocks later candidates but is not found as a surface
// or treated as an axis.
void appendObstacle(std::int32_t id, const FrameSegment& l, int dir, std::int16_t attr) {
  DimSketchSeg e;
  e.sID = id;
  e.CoordDir = static_cast<std::int16_t>(dir);
  e.x1 = l.x1, e.y1 = l.y1, e.x2 = l.x2, e.y2 = l.y2;
  e.sAttr = attr;
  surfSeqSet(++surfSeqSetSize) = e;
}

void storeLines(dimItem& w, const DimLineSearch& s) {
  w.line1x1 = s.line1.x1, w.line1y1 = s.line1.y1, w.line1x2 = s.line1.x2, w.line1y2 = s.line1.y2;
  w.line2x1 = s.line2.x1, w.line2y1 = s.line2.y1, w.line2x2 = s.line2.x2, w.line2y2 = s.line2.y2;
  w.mx1 = s.middle.x1, w.my1 = s.middle.y1, w.mx2 = s.middle.x2, w.my2 = s.middle.y2;
}

// An extension line that would run past an axis of its direction stops there.
void shortenAtAxes(dimItem& w, int dim2linesDir) {
  for (int i = 1; i <= surfSeqSetSurfCount; ++i) {
    const DimSketchSeg& a = surfSeqSet(i);
    // The end of the dimension line is tested as a segment of no length. When it falls on the
    // axis, the extension line shrinks to that point, as the axis already leads there.
    if (!IsAxeType(a.sType) || a.CoordDir != dim2linesDir) continue;
    if (IsOverlayOnCanvas(a.x1, a.y1, a.x2, a.y2, w.mx1, w.my1, w.mx1, w.my1) == 1)
      w.line1x1 = w.line1x2 = w.mx1, w.line1y1 = w.line1y2 = w.my1;
    if (IsOverlayOnCanvas(a.x1, a.y1, a.x2, a.y2, w.mx2, w.my2, w.mx2, w.my2) == 1)
      w.line2x1 = w.line2x2 = w.mx2, w.line2y1 = w.line2y2 = w.my2;
  }
}

// The direction code of a sketch direction; a direction outside the list
// (a surface whose coordinate system was not found) keeps its number.
std::int16_t directionCode(int coordDir) {
  if (coordDir < 1 || coordDir > input::kDrawingDirCapacity) return static_cast<std::int16_t>(coordDir);
  return static_cast<std::int16_t>(input::DIRlist(coordDir) + 1);
}

// A dimension line of constant x gives its x and one of constant y its y. For a line of no length
// both tests hold and y remains.
void setAbsMetrix(dimItem& w) {
  bool any = false;
  if (frame::EQreal(w.mx1, w.mx2)) w.ABSMETRIX = w.mx1, any = true;
  if (frame::EQreal(w.my1, w.my2)) w.ABSMETRIX = w.my1, any = true;
  if (!any) w.ABSMETRIX = kNotSetReal;
}

// The part messages name just the two surfaces; the operation messages add the dimension's name
// and the operation number.
void warnDim(bool part, const char* partCode, const char* operCode, const dimItem& w, int oper) {
  if (part) raiseMessage(partCode, {ErrI(1, w.NR), ErrI(2, w.KR)});
  else raiseMessage(operCode, {ErrC(1, w.dName), ErrI(2, w.NR), ErrI(3, w.KR), ErrI(4, oper)});
}

void traceDim(const char* what, const dimItem& w) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(frame::FreeLine()
                            .text(what)
                            .int2(w.NR)
                            .int2(w.KR)
                            .int2(w.coordDir)
                            .real(w.mx1)
                            .real(w.my1)
                            .real(w.mx2)
                            .real(w.my2)
                            .real(w.METRIX)
                            .real(w.ABSMETRIX)
                            .line());
}

// One placement cycle.
void placeDimension(int k, frame::Span<dimItem> dimSeqSet, int oper) {
  // w is the working copy and caller the record to be returned. Each way out must write back what
  // the caller needs, either the whole copy or single fields.
  dimItem& w = dimSeqWork(k);
  dimItem& caller = dimSeqSet(dimSeqWorkIndex(k));
  const frame::KernelOptions& o = frame::Opt;
  const bool part = oper == kPartDrawingOper;

  // These two types get no search: the first x of the dimension line is marked not set and the
  // direction number raised by one.
  if (w.dType == kLayerXtoDim || w.dType == kLayerCoatingDim) {
    w.mx1 = kNotSetReal;
    ++w.coordDir;
    caller = w;
    return;
  }

  int indNR = surfacePosition(w.NR);
  if (indNR == 0) indNR = surfacePosition(w.NR - kCoatingOffset);
  int indKR = surfacePosition(w.KR);
  if (indKR == 0) indKR = surfacePosition(w.KR - kCoatingOffset);
  // Without both surfaces on the sketch nothing can be drawn. The warning comes only when drawing
  // is switched on, both surfaces are in surfListNOTctr and no placement is given.
  if (indNR == 0 || indKR == 0) {
    if (o.CONTOUR_DRAW != 0 && o.DIM_DRAW != 0 && !AnyNotInNOTctrList(w.NR, w.KR) && !isSet(w.METRIX))
      warnDim(part, "WGRA", "WGRB", w, w.dKTOper);
    ++w.coordDir;
    ++caller.coordDir;
    if (isSet(w.METRIX)) w.DIMPREFIXED = caller.DIMPREFIXED = 1;
    return;
  }
  const int indKR2 = surfacePosition(w.KR, 2);

  DimLineSearch s;
  s.dim2linesDir = surfSeqSet(indNR).CoordDir;
  w.coordDir = static_cast<std::int16_t>(s.dim2linesDir);
  s.dimMLineDir = s.dim2linesDir == 1 ? 2 : 1;
  // A negative contour number on either surface ends the work here; the caller receives the sketch
  // direction itself, not the direction code.
  if (surfSeqSet(indNR).sContour_ID < 0 || surfSeqSet(indKR).sContour_ID < 0) {
    caller.coordDir = w.coordDir;
    return;
  }

  // Taken before the exchange below, so that a given placement is still measured from the surfaces
  // the dimension was given with.
  const FrameSegment givenNR = realAt(indNR, segmentOf(surfSeqSet(indNR)));
  const FrameSegment givenKR = realAt(indKR, segmentOf(surfSeqSet(indKR)));
  std::int32_t axisPos = kNoAxisPosition;
  const int contour = surfSeqSet(indNR).sContour_ID;
  // A dimension from the axis to a surface present twice is drawn between the two occurrences.
  // With KR 20 at positions 3 and 8 it runs from 8 to 3, and NR becomes 20 too. The contour number
  // is checked first because it serves as an index.
  if (contour >= 1 && contour <= kContourSeqSlots && contour_SEQ_Attr(contour) < 0 && indKR2 > 0 && IsItAXE(w.NR)) {
    axisPos = indNR;
    indNR = indKR2;
    w.NR = w.KR;
  }
  const FrameSegment segNR = segmentOf(surfSeqSet(indNR));
  const FrameSegment segKR = segmentOf(surfSeqSet(indKR));
  const FrameSegment realNR = realAt(indNR, segNR);
  // After the exchange the axis still takes part in the measure, so METRIX counts from the
  // smallest coordinate of the axis and the second occurrence.
  const FrameSegment realKR =
      axisPos != kNoAxisPosition ? realAt(axisPos, segmentOf(surfSeqSet(axisPos))) : realAt(indKR, segKR);

  s.NR = w.NR;
  s.KR = w.KR;
  s.prefixed = isSet(w.METRIX);
  // Only operation sketches take over a placement from the part drawing. The call may set
  // w.METRIX, so s.METRIX has to be read after it, and prefixed must be final before
  // prepareDimSearch picks the side.
  if (!s.prefixed && !part) s.prefixed = inheritPartPlacement(w);
  s.METRIX = w.METRIX;
  s.realNR = givenNR;
  s.realKR = givenKR;
  prepareDimSearch(s, segNR, segKR);
  const bool placed = TryMakeDim(s);

  // Reaching the limit is reported on its own, whether or not a position was found.
  if (s.limitFlag != 0) warnDim(part, "WGR5", "WGR6", w, oper);
  if (!placed) {
    if (!AnyNotInNOTctrList(w.NR, w.KR)) warnDim(part, "WGR3", "WGR4", w, oper);
    caller = w;
    traceDim("Dim not placed:", w);
    return;
  }
  storeLines(w, s);
  // A given METRIX is kept and only flagged. A found one is stored relative to the surfaces: a
  // line at 40 over a smallest real coordinate of 5 gives 35, from which placeGiven gets back to
  // 40.
  if (s.prefixed) {
    w.DIMPREFIXED = 1;
  } else if (s.dim2linesDir == 2) {
    w.METRIX = CalcDimMETRIX(realNR.x1, realNR.x2, realKR.x1, realKR.x2, w.mx1);
  } else {
    w.METRIX = CalcDimMETRIX(realNR.y1, realNR.y2, realKR.y1, realKR.y2, w.my1);
  }
  shortenAtAxes(w, s.dim2linesDir);
  // The obstacles come from the search record, so they keep the full extension lines even where
  // shortenAtAxes has cut those in w.
  appendObstacle(kLineIdBase - w.NR, s.line1, s.dim2linesDir, attr_DIMLINE);
  appendObstacle(kLineIdBase - w.KR, s.line2, s.dim2linesDir, attr_DIMLINE);
  appendObstacle(kMiddleIdFactor * w.KR - w.NR, s.middle, s.dimMLineDir, attr_DIMARROW);
  dimLinesAddedSize += 3;
  // The conversion stands last, since until here w.coordDir is the sketch direction 1 or 2 of the
  // surface.
  w.coordDir = directionCode(w.coordDir);
  setAbsMetrix(w);
  caller = w;
  traceDim("Dim placed:", w);
}

}  // namespace

void clearDimPlacementTables() {
  surfSeqSet.fill(DimSketchSeg{});
  surfSeqSetSize = surfSeqSetSurfCount = dimLinesAddedSize = 0;
  surfRealSeqSet.fill(surfItem{});
  surfRealSeqSetSize = 0;
  dimSeqWork.fill(dimItem{});
  dimSeqWorkIndex.fill(0);
  dimSeqWorkSize = 0;
  EQdims.fill({0, 0});
  EQdimsSize = 0;
}

void MakeDimsOnContour(frame::Span<const surfItem> surfSeqAll, int nAll, frame::Span<dimItem> dimSeqSet, int nDims,
                       int oper) {
  // The order is fixed: extensions are joined before any search sees the surfaces, and EQdims is
  // emptied so that each sketch can use the drawing's placements again.
  buildWorkingLists(surfSeqAll, nAll);
  joinAxisExtensions();
  orderDimensions(dimSeqSet, nDims);
  dimLinesAddedSize = 0;
  EQdimsSize = 0;
  for (int k = 1; k <= dimSeqWorkSize; ++k) placeDimension(k, dimSeqSet, oper);
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::FreeLine().text("MakeDimsOnContour oper:").int2(oper).int2(EQdimsSize).line());
}

}  // namespace vz::kernel::contour
