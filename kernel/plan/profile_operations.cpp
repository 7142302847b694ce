/*
 * Works out by how much the operation number grows at each plan row and leaves the result in
 * noper_Profile. ProfileOperationList walks the rows once, compares the contour-group code of each
 * row with that of the row before, and stores one step per row. The plan rows and the
 * contour-ordered surface list must be in place first; CalculateOperNumberViaProfile later adds
 * the steps up.
 */
#include "kernel/plan/profile_operations.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>

namespace vz::kernel::plan {

using frame::Opt;

namespace {

int contourListPosition(int s) {
  for (int i = 1; i <= std::min(surfUnicListByContoursize, kSurfByContourCapacity); ++i)
    if (surfUnicListByContour(i) == s) return i;
  return 0;
}

// The code of a row is the code its surface has in the contour-ordered list:
// looked up by surface number, so a plan whose rows the engineer reordered
// still gets the steps of its own surfaces. A surface outside every contour
// has no code; such surfaces form one group of their own after the contours.
int rowCode(int r) {
  const int p = contourListPosition(arrPLAN(etDET).sID(r));
  return p != 0 ? surfUnicListByContourCNT(p) : EMPTY_CELL;
}

// The tests are in order of priority and at most one step is given. Codes 11, 11, 12, 21 yield 0,
// 0, 5, 5: the last row changes contour and group but counts once. A layer gets 0 whatever its
// code.
int rowIncrement(int r, int contour, int group, int previousContour, int previousGroup) {
  const int surf = arrPLAN(etDET).sID(r);
  if (input::Is_surf_XTO_COATING(surf) != 0) return 0;
  if (contour != previousContour) return PLAN_SUBOPERSTEP;
  if (group != previousGroup) return kProfileGroupStep;
  if (surf == Opt.PLAN_LEFTSIDE) return kProfileLeftSideStep;
  return 0;
}

void traceProfile(int rows) {
  frame::FreeLine surfaces, codes, steps;
  surfaces.text("noper_Profile DET:");
  codes.text("noper_Profile CNT:");
  steps.text("noper_Profile    :");
  for (int r = 1; r <= rows; ++r) {
    surfaces.int2(arrPLAN(etDET).sID(r));
    codes.int2(rowCode(r));
    steps.int2(noper_Profile(r));
  }
  frame::writeDebugLine(surfaces.line());
  frame::writeDebugLine(codes.line());
  frame::writeDebugLine(steps.line());
}

}  // namespace

// Code 23 splits into contour 2 and group 3. EMPTY_CELL (-10000) splits into contour -1000 and
// group 0, so surfaces outside the contours compare equal to each other and differ from real
// contours.
int contourOfCode(int code) { return code / 10; }
int groupOfCode(int code) { return code % 10; }

void ProfileOperationList() {
  const int left = Opt.PLAN_LEFTSIDE;
  if (left != 0 && contourListPosition(left) == 0) frame::ERROUT("WP14", {frame::ErrI(1, left)});
  if (frame::DebugSwitch)
    frame::writeDebugLine(frame::FreeLine()
                              .text("ProfileOperationList PLAN_LEFTSIDE:")
                              .int2(left)
                              .int2(contourListPosition(left))
                              .text("PLAN_SUBOPERSTEP:")
                              .int2(PLAN_SUBOPERSTEP)
                              .line());
  noper_Profile.fill(0);
  const int rows = std::clamp(contour::DETAILsurfITsize, 0, kPlanRowCapacity);
  if (rows == 0) return;
  // Seeding with the code of row 1 means the first row sees no change and gets a step only if it
  // is the left-side surface.
  int previousContour = contourOfCode(rowCode(1));
  int previousGroup = groupOfCode(rowCode(1));
  for (int r = 1; r <= rows; ++r) {
    const int code = rowCode(r);
    const int contour = contourOfCode(code);
    const int group = groupOfCode(code);
    noper_Profile(r) = static_cast<std::int16_t>(rowIncrement(r, contour, group, previousContour, previousGroup));
    if (frame::DebugSwitch)
      frame::writeDebugLine(frame::FreeLine()
                                .int2(r)
                                .int2(arrPLAN(etDET).sID(r))
                                .int2(contour)
                                .int2(group)
                                .int2(noper_Profile(r))
                                .line());
    // Updated after every row, layers included, so the next row is compared with its direct
    // neighbour and not with the last row that took a step.
    previousContour = contour;
    previousGroup = group;
  }
  if (frame::DebugSwitch) traceProfile(rows);
}

}  // namespace vz::kernel::plan
