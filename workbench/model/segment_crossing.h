#pragma once
// Whether two contour segments meet: the one test the technology board and
// the topology check of the part model both judge crossings by. Kept apart
// from the contour geometry so that either side takes this name alone.

#include "workbench/model/part_records.h"

namespace vz::model {

/// The segments p1-p2 and p3-p4 cross or touch: an end on the other segment
/// and a collinear overlap count; two segments whose lines separate only one
/// of them from the other's ends do not.
bool SegmentsIntersect(TPointF p1, TPointF p2, TPointF p3, TPointF p4);

}  // namespace vz::model
