#include "kernel/contour/contour_chain.h"

#include "kernel/contour/axis_extension.h"
#include "kernel/contour/contour_geometry.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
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
void cornerOf(int i, std::int16_t OPER, std::vector<float>& X, std::vector<float>& Y, float ext[4]) {
  const surfItem& r = surfSeq(i);
  // A surface outside the contours has no corner: its vertex is not set.
  if (inNotContourList(r.sID)) {
    X[static_cast<std::size_t>(i)] = Y[static_cast<std::size_t>(i)] = kNotSetReal;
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
  ext[0] = std::min(ext[0], X[i]);
  ext[1] = std::min(ext[1], Y[i]);
  ext[2] = std::max(ext[2], X[i]);
  ext[3] = std::max(ext[3], Y[i]);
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

}  // namespace

void MakeCoord_Mirror_extAXE(std::int16_t Contour_ID, std::span<const std::int16_t> surfSeq_sID, std::int16_t OPER) {
  const int cmd = frame::CommandCode;
  // Load: every record of the chain belongs to the contour and holds the
  // surface at its place in the list, none after the list's last surface.
  surfItem free;
  free.sID = 0;
  free.sContour_ID = Contour_ID;
  surfSeq.fill(free);
  std::size_t listed = std::min(surfSeq_sID.size(), static_cast<std::size_t>(kChainCapacity));
  while (listed > 0 && surfSeq_sID[listed - 1] == 0) --listed;
  for (std::size_t i = 1; i <= listed; ++i) {
    surfItem r = free;
    r.sID = surfSeq_sID[i - 1];
    surfSeq(static_cast<long>(i)) = r;
  }
  // Count and membership.
  const int c = countAndCheckMembership();
  if (c < 0) {
    surfSeqSize = 0;
    chainTooLong(Contour_ID, kChainCapacity + 1L);
    return;
  }
  surfSeqSize = c;
  // Length.
  if (c < 4) raiseMessage("GR08");
  if (c < 2) return;  // nothing to chain: the records keep their surfaces, no segments
  // Parity and mirror request.
  const bool chetFl = c % 2 == 0;
  bool complexFl = false;
  bool mirror = false;
  if (surfSeq(1).sID < 0) {
    surfSeq(1).sID = static_cast<std::int16_t>(-surfSeq(1).sID);
    mirror = true;
  }
  const int headSeq = surfSeq(1).sID;
  // Axis rules.
  bool axisFl = false;
  if (frame::Opt.DETAIL_3D_TYPE == 1) {
    if (!IsItAXE(headSeq)) {
      raiseMessage("GR27", {ErrI(1, headSeq)});
    } else {
      axisFl = true;
      complexFl = !chetFl;  // an odd loop beside the axis listed first
    }
  } else if (frame::Opt.DETAIL_3D_TYPE == 0) {
    if (IsItAXE(headSeq)) {
      axisFl = true;
    } else if (mirror) {
      raiseMessage("GR04", {ErrI(1, headSeq)});
      mirror = false;
    }
    if (!chetFl) {
      if (OPER == kPartDrawingOper) raiseMessage("GR05");
      else raiseMessage("GR25", {ErrI(1, OPER)});
    }
  }
  // Kinds, directions and alternation.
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
  // Plan synthesis needs only kinds and directions.
  if (cmd == kPlanSynthesisCommand) return;
  // Uniqueness.
  {
    std::vector<std::int16_t> ids(static_cast<std::size_t>(c));
    for (int i = 1; i <= c; ++i) ids[static_cast<std::size_t>(i - 1)] = surfSeq(i).sID;
    const int dup = frame::FirstDuplicateInSet(std::span<const std::int16_t>(ids), c);
    if (dup > 0) raiseMessage("GR07", {ErrI(1, ids[static_cast<std::size_t>(dup - 1)])});
  }
  // Closing record and its successor.
  if (c + 2 > kChainCapacity) {
    chainTooLong(Contour_ID, c + 2L);
    surfSeqSize = 0;
    return;
  }
  surfSeqSize = c + 1;
  if (!complexFl) {
    surfSeq(c + 1) = surfSeq(1);
    surfSeq(c + 2) = surfSeq(2);
  } else {
    surfSeq(c + 1) = surfSeq(2);
    surfSeq(c + 2) = surfSeq(1);
  }
  // Two-surface contour: the segments of the part sketch.
  if (c == 2) {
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
    return;
  }
  // Corners.
  const int m = c + 1;
  std::vector<float> X(static_cast<std::size_t>(m + 1), -1.0f);
  std::vector<float> Y(static_cast<std::size_t>(m + 1), -2.0f);
  float ext[4] = {9999.0f, 9999.0f, -9999.0f, -9999.0f};  // min x, min y, max x, max y
  for (int i = 1; i <= m; ++i) cornerOf(i, OPER, X, Y, ext);
  // Segments.
  for (int i = 2; i <= m; ++i) {
    surfItem& r = surfSeq(i);
    r.x1 = X[static_cast<std::size_t>(i - 1)];
    r.y1 = Y[static_cast<std::size_t>(i - 1)];
    r.x2 = X[static_cast<std::size_t>(i)];
    r.y2 = Y[static_cast<std::size_t>(i)];
  }
  // Start of the chain.
  if (!complexFl) {
    surfSeq(1) = surfSeq(m);
  } else {
    surfSeq(2).x1 = surfSeq(m).x1;
    surfSeq(2).y1 = surfSeq(m).y1;
    surfItem& a = surfSeq(1);
    if (a.CoordDir == 1) {
      a.x1 = ext[0];
      a.y1 = ext[1];
      a.x2 = ext[0];
      a.y2 = ext[3];
    } else if (a.CoordDir == 2) {
      a.x1 = ext[0];
      a.y1 = ext[1];
      a.x2 = ext[2];
      a.y2 = ext[1];
    }
  }
  surfSeqSize = c;
  // Extension of the faces to the axis.
  if (frame::Opt.DETAIL_3D_TYPE == 1 && axisFl) extendFacesToAxis();
  // Mirroring: needs the axis as record 1; without it the half contour stays as it is.
  if (mirror && axisFl) mirrorAboutAxis(Contour_ID);
}

}  // namespace vz::kernel::contour
