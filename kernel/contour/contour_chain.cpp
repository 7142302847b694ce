#include "kernel/contour/contour_chain.h"

#include "kernel/contour/axis_extension.h"
#include "kernel/contour/contour_geometry.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::contour {

using frame::ErrI;

namespace {

constexpr int kPlanSynthesisCommand = 3;
constexpr std::int16_t kAttrMirrored = 4;

// A message of the part drawing (code with the surface) or of an operation
// (its code with the operation and the surface).
void partOrOperMessage(std::int16_t OPER, const char* partCode, const char* operCode, int surf) {
  if (OPER == kPartDrawingOper) raiseMessage(partCode, {ErrI(1, surf)});
  else raiseMessage(operCode, {ErrI(1, OPER), ErrI(2, surf)});
}

void chainTooLong(std::int16_t Contour_ID, long needed) {
  raiseContourStop("контур " + std::to_string(Contour_ID) + ": цепочке нужно " + std::to_string(needed) +
                       " записей, больше допустимого",
                   kChainCapacity);
}

bool inNotContourList(int s) { return frame::IsInSet(s, surfListNOTctr.span(), surfListNOTctrSize) > 0; }

bool inDirList(int s) { return FindSurfInDirList(s, 1) > 0 || FindSurfInDirList(s, 2) > 0; }

// The listed count, and a message for every surface that neither
// sketch direction holds. -1 when the list has no end within the capacity.
int countAndCheckMembership() {
  for (int i = 1; i <= kChainCapacity; ++i) {
    const int s = surfSeq(i).sID;
    if (s == 0) return i - 1;
    if (inDirList(s) || inDirList(std::abs(s))) continue;
    if (frame::CommandCode == kPlanSynthesisCommand) raiseMessage("WG02", {ErrI(1, s)});
    raiseMessage("GR02", {ErrI(1, s), ErrI(2, GetDirBySurf(s))});
  }
  return -1;
}

// The corner of record i with its successor.
/// The bounding box of the corners of a chain.
struct Extent {
  float minX = 9999.0f, minY = 9999.0f, maxX = -9999.0f, maxY = -9999.0f;
};

void cornerOf(int i, std::int16_t OPER, frame::Vector<float>& X, frame::Vector<float>& Y, Extent& ext) {
  const surfItem& r = surfSeq(i);
  // A surface outside the contours has no corner: its vertex is not set.
  if (inNotContourList(r.sID)) {
    X[i] = Y[i] = kNotSetReal;
    return;
  }
  const int s = r.sID;
  const int t = surfSeq(i + 1).sID;
  if (r.CoordDir == 1) {
    X[i] = Get_X_or_Y(s, 1);
    Y[i] = Get_X_or_Y(t, 2);
  } else if (r.CoordDir == 2) {
    Y[i] = Get_X_or_Y(s, 2);
    X[i] = Get_X_or_Y(t, 1);
  }
  if (X[i] <= kNotSetReal || Y[i] <= kNotSetReal) partOrOperMessage(OPER, "GR01", "GR21", s);
  ext.minX = std::min(ext.minX, X[i]);
  ext.minY = std::min(ext.minY, Y[i]);
  ext.maxX = std::max(ext.maxX, X[i]);
  ext.maxY = std::max(ext.maxY, Y[i]);
}

void mirrorAboutAxis(std::int16_t Contour_ID) {
  const int n = surfSeqSize;
  if (2L * n - 1 > kChainCapacity) {
    chainTooLong(Contour_ID, 2L * n - 1);
    return;  // when the stop is turned into a warning: the half contour stays unmirrored
  }
  const surfItem axis = surfSeq(1);
  for (int i = 2; i <= n; ++i) {
    surfSeq(n + i - 1) = surfSeq(i);
    surfSeq(n + i - 1).sExtAxe = axis.sID;
  }
  for (int i = n + 1; i <= 2 * n - 1; ++i) {
    surfItem& r = surfSeq(i);
    if (axis.CoordDir == 1) {
      const float axeX = axis.x1;
      r.x1 = r.x1 - 2.0f * (r.x1 - axeX);
      r.x2 = r.x2 - 2.0f * (r.x2 - axeX);
    } else if (axis.CoordDir == 2) {
      const float axeY = axis.y1;
      r.y1 = r.y1 - 2.0f * (r.y1 - axeY);
      r.y2 = r.y2 - 2.0f * (r.y2 - axeY);
    }
    r.sAttr = OrBits(r.sAttr, kAttrMirrored);
  }
  surfSeqSize = 2 * n - 1;
}

// Load: every record of the chain belongs to the contour and holds the
// surface at its place in the list, none after the list's last surface.
void loadChain(std::int16_t Contour_ID, frame::Span<const std::int16_t> surfSeq_sID) {
  surfItem free;
  free.sID = 0;
  free.sContour_ID = Contour_ID;
  surfSeq.fill(free);
  std::size_t listed = std::min(surfSeq_sID.size(), frame::toSize(kChainCapacity));
  while (listed > 0 && surfSeq_sID[listed - 1] == 0) --listed;
  for (std::size_t i = 1; i <= listed; ++i) {
    surfItem r = free;
    r.sID = surfSeq_sID[i - 1];
    surfSeq(static_cast<long>(i)) = r;
  }
}

/// How the chain of c records is to be closed and completed.
struct ChainHead {
  bool complex = false;  ///< an odd loop beside the axis listed first
  bool mirror = false;   ///< the list asked for the mirror image (first surface negative)
  bool axis = false;     ///< the first surface is an axis
};

// Parity, mirror request and the axis rules of the detail kind.
ChainHead readChainHead(int c, std::int16_t OPER) {
  ChainHead h;
  const bool chetFl = c % 2 == 0;
  if (surfSeq(1).sID < 0) {
    surfSeq(1).sID = static_cast<std::int16_t>(-surfSeq(1).sID);
    h.mirror = true;
  }
  const int headSeq = surfSeq(1).sID;
  if (frame::Opt.DETAIL_3D_TYPE == 1) {
    if (!IsItAXE(headSeq)) {
      raiseMessage("GR27", {ErrI(1, headSeq)});
    } else {
      h.axis = true;
      h.complex = !chetFl;
    }
  } else if (frame::Opt.DETAIL_3D_TYPE == 0) {
    if (IsItAXE(headSeq)) {
      h.axis = true;
    } else if (h.mirror) {
      raiseMessage("GR04", {ErrI(1, headSeq)});
      h.mirror = false;
    }
    if (!chetFl) {
      if (OPER == kPartDrawingOper) raiseMessage("GR05");
      else raiseMessage("GR25", {ErrI(1, OPER)});
    }
  }
  return h;
}

// Kinds, directions and alternation: neighbours of one direction and a
// second axis are reported in plan synthesis.
void setKindsAndDirections(int c, std::int16_t OPER, int cmd) {
  int prevDir = -10;
  for (int i = 1; i <= c; ++i) {
    surfItem& r = surfSeq(i);
    r.sType = static_cast<std::int16_t>(GetSurfType(r.sID));
    r.CoordDir = static_cast<std::int16_t>(find_sysCoord(r.sID));
    if (r.CoordDir == prevDir) {
      if (inNotContourList(r.sID)) continue;
      if (cmd == kPlanSynthesisCommand) partOrOperMessage(OPER, "GR01", "GR21", r.sID);
    } else {
      prevDir = r.CoordDir;
    }
    if (i >= 2 && cmd == kPlanSynthesisCommand && IsAxeType(r.sType) && r.sID != mainAXE_or_FLATBOTTOM)
      partOrOperMessage(OPER, "GR06", "GR26", r.sID);
  }
}

// Uniqueness: the first surface listed twice is reported.
void checkUniqueSurfaces(int c) {
  frame::Vector<std::int16_t> ids(c);
  for (int i = 1; i <= c; ++i) ids(i) = surfSeq(i).sID;
  const int dup = frame::FirstDuplicateInSet(frame::Span<const std::int16_t>(ids), c);
  if (dup > 0) raiseMessage("GR07", {ErrI(1, ids(dup))});
}

// The closing record and its successor after the c records (the two first
// ones, swapped for a complex loop). False when they do not fit the chain.
bool closeChain(std::int16_t Contour_ID, int c, bool complex) {
  if (c + 2 > kChainCapacity) {
    chainTooLong(Contour_ID, c + 2L);
    surfSeqSize = 0;
    return false;
  }
  surfSeqSize = c + 1;
  if (!complex) {
    surfSeq(c + 1) = surfSeq(1);
    surfSeq(c + 2) = surfSeq(2);
  } else {
    surfSeq(c + 1) = surfSeq(2);
    surfSeq(c + 2) = surfSeq(1);
  }
  return true;
}

// Two-surface contour: the segments of the part sketch.
void takeSketchSegments() {
  for (int i = 1; i <= 2; ++i) {
    surfItem& r = surfSeq(i);
    const int n = std::min(surfSeqDETAILSize, kChainCapacity);
    for (int k = 1; k <= n; ++k) {
      const surfItem& d = surfSeqDETAIL(k);
      if (d.sID != r.sID) continue;
      r.x1 = d.x1;
      r.y1 = d.y1;
      r.x2 = d.x2;
      r.y2 = d.y2;
      break;
    }
  }
  surfSeqSize = 2;
}

// The corners of records 1..m with their successors, and the segments of
// records 2..m between them; gives the bounding box of the corners.
Extent segmentsFromCorners(int m, std::int16_t OPER) {
  frame::Vector<float> X(m + 1, -1.0f);
  frame::Vector<float> Y(m + 1, -2.0f);
  Extent ext;
  for (int i = 1; i <= m; ++i) cornerOf(i, OPER, X, Y, ext);
  for (int i = 2; i <= m; ++i) {
    surfItem& r = surfSeq(i);
    r.x1 = X[i - 1];
    r.y1 = Y[i - 1];
    r.x2 = X[i];
    r.y2 = Y[i];
  }
  return ext;
}

// Start of the chain: the closing record, or for a complex loop the axis
// along the bounding box.
void setChainStart(int m, bool complex, const Extent& ext) {
  if (!complex) {
    surfSeq(1) = surfSeq(m);
    return;
  }
  surfSeq(2).x1 = surfSeq(m).x1;
  surfSeq(2).y1 = surfSeq(m).y1;
  surfItem& a = surfSeq(1);
  if (a.CoordDir == 1) {
    a.x1 = ext.minX;
    a.y1 = ext.minY;
    a.x2 = ext.minX;
    a.y2 = ext.maxY;
  } else if (a.CoordDir == 2) {
    a.x1 = ext.minX;
    a.y1 = ext.minY;
    a.x2 = ext.maxX;
    a.y2 = ext.minY;
  }
}

}  // namespace

void MakeCoord_Mirror_extAXE(std::int16_t Contour_ID, frame::Span<const std::int16_t> surfSeq_sID, std::int16_t OPER) {
  const int cmd = frame::CommandCode;
  loadChain(Contour_ID, surfSeq_sID);
  const int c = countAndCheckMembership();
  if (c < 0) {
    surfSeqSize = 0;
    chainTooLong(Contour_ID, kChainCapacity + 1L);
    return;
  }
  surfSeqSize = c;
  if (c < 4) raiseMessage("GR08");
  if (c < 2) return;  // nothing to chain: the records keep their surfaces, no segments
  const ChainHead head = readChainHead(c, OPER);
  setKindsAndDirections(c, OPER, cmd);
  if (cmd == kPlanSynthesisCommand) return;  // plan synthesis needs only kinds and directions
  checkUniqueSurfaces(c);
  if (!closeChain(Contour_ID, c, head.complex)) return;
  if (c == 2) {
    takeSketchSegments();
    return;
  }
  const int m = c + 1;
  setChainStart(m, head.complex, segmentsFromCorners(m, OPER));
  surfSeqSize = c;
  // Extension of the faces to the axis.
  if (frame::Opt.DETAIL_3D_TYPE == 1 && head.axis) extendFacesToAxis();
  // Mirroring: needs the axis as record 1; without it the half contour stays as it is.
  if (head.mirror && head.axis) mirrorAboutAxis(Contour_ID);
}

}  // namespace vz::kernel::contour
