#pragma once
// The operation-number increments of the plan rows: machining moves to a new
// operation where the contour changes, where the group within a contour
// changes, and at the surface named as the left side of the part.

namespace vz::kernel::plan {

/// Fills noper_Profile for rows 1..DETAILsurfITsize; WP14 when option
/// PLAN_LEFTSIDE names a surface outside the contour-ordered list.
void ProfileOperationList();

/// The contour of a contour-group code (contour * 10 + group).
int contourOfCode(int code);
/// The group of a contour-group code.
int groupOfCode(int code);

}  // namespace vz::kernel::plan
