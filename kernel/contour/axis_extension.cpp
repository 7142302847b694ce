#include "kernel/contour/axis_extension.h"

#include "kernel/contour/contour_geometry.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vz::kernel::contour {

using frame::IsInSet;

namespace {

constexpr std::int16_t kAttrExtension = 2;
constexpr std::int16_t kShaftKind = 7;  // "ВАЛ"

struct Pt {
  float x, y;
};

int coneSidePosition(int s) { return IsInSet(s, ConeSideSurf.span(), ConeSideSurfSize); }

// First position of surface s among records 1..n of the chain.
int chainPosition(int s, int n) {
  for (int j = 1; j <= n; ++j)
    if (surfSeq(j).sID == s) return j;
  return 0;
}

bool isPoint(Pt s, Pt e) {
  return std::lround(1000.0f * s.x) == std::lround(1000.0f * e.x) &&
         std::lround(1000.0f * s.y) == std::lround(1000.0f * e.y);
}

// A crossing with record j that is one side of a cone is taken where the
// extension line crosses the cone line (the joint drawn between the two sides).
Pt coneSideCrossing(Pt S, Pt E, int j, int n, Pt p) {
  const int k = coneSidePosition(surfSeq(j).sID);
  if (k == 0) return p;
  const int partnerPos = (k % 2 == 0) ? k - 1 : k + 1;
  if (partnerPos < 1 || partnerPos > ConeSideSurfSize) return p;  // an unpaired cone side
  const int jj = chainPosition(ConeSideSurf(partnerPos), n);
  if (jj == 0) return p;  // the partner is not in this chain: keep the crossing as found
  const surfItem& rj = surfSeq(j);
  const surfItem& rjj = surfSeq(jj);
  Pt a{}, b{};
  if (k < jj) {
    a = {rj.x1, rj.y1};
    b = {rjj.x2, rjj.y2};
  } else {
    a = {rjj.x2, rjj.y2};
    b = {rj.x2, rj.y2};
  }
  float cx = 0.0f, cy = 0.0f;
  if (IsSegmCross(S.x, S.y, E.x, E.y, a.x, a.y, b.x, b.y, &cx, &cy) == 1) return {cx, cy};
  return p;
}

}  // namespace

void extendFacesToAxis() {
  const surfItem axis = surfSeq(1);
  const int axeDir = axis.CoordDir;
  if (axeDir != 1 && axeDir != 2) return;  // the axis has no usable direction: nothing to extend to
  const int n = surfSeqSize;
  int e = 0;
  for (int i = 2; i <= n; ++i) {
    surfItem& face = surfSeq(i);
    if (face.CoordDir == axeDir) continue;
    const bool coneSide = coneSidePosition(face.sID) > 0;
    Pt S{}, E{};
    if (axeDir == 1) {
      S = {std::min(face.x1, face.x2), face.y1};
      E = {axis.x1, face.y1};
    } else {
      S = {face.x1, coneSide ? std::max(face.y1, face.y2) : std::min(face.y1, face.y2)};
      E = {face.x1, axis.y1};
    }
    if (isPoint(S, E)) continue;

    int crossAxeFl = 0;
    float crossX = 0.0f, crossY = 0.0f;
    bool shaft = false;
    for (int j = 3; j <= n; j += 2) {
      const surfItem& r = surfSeq(j);
      float px = 0.0f, py = 0.0f;
      if (IsSegmCross(S.x, S.y, E.x, E.y, r.x1, r.y1, r.x2, r.y2, &px, &py) != 1) continue;
      ++crossAxeFl;
      const Pt P = coneSideCrossing(S, E, j, n, {px, py});
      if (r.sType == kShaftKind) shaft = true;
      if (axeDir == 1) {
        crossX = std::max(crossX, P.x);
        crossY = P.y;
      } else {
        crossX = P.x;
        crossY = std::max(crossY, P.y);
      }
    }

    bool toExtend = false;
    if (crossAxeFl == 0) {
      const int ichk = To_Or_From_AXE(face);
      const int kind = surfSeq(i + ichk).sType;
      toExtend =
          (IsHoleType(kind) || IsAxeType(kind)) && !IsSegmEqual(face.x1, face.y1, face.x2, face.y2, S.x, S.y, E.x, E.y);
    }
    if (!(toExtend || shaft)) continue;

    if (n + e + 1 > kChainCapacity) {
      raiseContourStop(
          "контур " + std::to_string(face.sContour_ID) + ": линии продления торцов до оси не помещаются в цепочку",
          kChainCapacity);
      break;  // when the stop is turned into a warning: keep the lines that fit
    }
    ++e;
    surfItem& ext = surfSeq(n + e);
    ext.sID = face.sID;
    ext.CoordDir = face.CoordDir;
    ext.sType = face.sType;
    ext.sAttr = kAttrExtension;
    ext.sOwner = face.sID;
    ext.sContour_ID = face.sContour_ID;
    ext.sExtAxe = 0;
    ext.x1 = S.x;
    ext.y1 = S.y;
    if (crossAxeFl == 0) {
      ext.x2 = E.x;
      ext.y2 = E.y;
    } else {
      ext.x2 = crossX;
      ext.y2 = crossY;
    }
    face.sExtAxe = axis.sID;
  }
  surfSeqSize = n + e;
}

}  // namespace vz::kernel::contour
