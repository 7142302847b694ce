#include "workbench/model/segment_crossing.h"

namespace vz::model {

bool SegmentsIntersect(TPointF p1, TPointF p2, TPointF p3, TPointF p4) {
  // The points taken alternately from the two segments, closed into a ring:
  // the segments cross when every turn of the ring goes the same way.
  const TPointF R[6] = {p1, p3, p2, p4, p1, p3};
  int positive = 0, negative = 0;
  bool between = false;
  for (int i = 1; i <= 4; ++i) {
    const TPointF &a = R[i - 1], &o = R[i], &b = R[i + 1];
    const float t = (b.y - o.y) * (a.x - o.x) - (b.x - o.x) * (a.y - o.y);
    if (t > 0) ++positive;
    if (t < 0) ++negative;
    if ((a.x - o.x) * (o.x - b.x) >= 0 && (a.y - o.y) * (o.y - b.y) >= 0) between = true;
  }
  if (positive + negative == 0) return between;
  return positive == 0 || negative == 0;
}

}  // namespace vz::model
