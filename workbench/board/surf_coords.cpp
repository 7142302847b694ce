/*
 * Collects the axis coordinate of each usable surface of a frame into two sorted lists held in
 * boardState(), one per direction, and answers from them how far a surface may be dragged.
 * KTM_Build_SurfCoords has to run first, since the guide lines and the move limits read whatever
 * it last stored. The other half works on the Neighbours references of surfaces: one function
 * writes them when two surfaces are joined at a point, the other follows them to carry moved ends
 * over.
 */
#include "workbench/board/surf_coords.h"

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/os/dialog_service.h"
#include "workbench/tables/int_index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace vz::board {

void clearSurfCoords() {
  for (int d = 0; d < 2; ++d) boardState().KTM_SurfIDs[d].clear(), boardState().KTM_SurfCoords[d].clear();
}

namespace {

std::string realText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Selection sort over the whole list; the identifiers move with their coordinates.
void sortDirection(TSurfsIDs& ids, TSurfsCoord& coords) {
  const std::size_t n = std::min(ids.size(), coords.size());
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t best = i;
    for (std::size_t j = i + 1; j < n; ++j)
      if (coords[j] < coords[best]) best = j;
    if (coords[best] < coords[i]) {
      std::swap(coords[i], coords[best]);
      std::swap(ids[i], ids[best]);
    }
  }
}

// p lies at an end of the segment when it is within the end tolerance of one.
bool atAnEnd(TPointF e0, TPointF e1, TPointF p) { return SamePointF(e0, p, 0.1f) || SamePointF(e1, p, 0.1f); }

// Seen from the two ends, a point between them lies in opposite directions, so the angles differ
// by pi (tolerance 0.1). For ends (0,0) and (10,0), the point (5,0) gives 0 and pi, while (15,0)
// gives the same angle twice and is not on the middle.
bool onTheMiddle(TPointF e0, TPointF e1, TPointF p) {
  if (atAnEnd(e0, e1, p)) return false;
  const float d0 = GetLineAngle(e0, p), d1 = GetLineAngle(e1, p);
  return SameFloatValue(std::max(d0, d1) - std::min(d0, d1), std::numbers::pi_v<float>, 0.1f);
}

}  // namespace

void KTM_Build_SurfCoords(TvnvxEntityOperFrame* frame) {
  auto& st = boardState();
  if (!frame) return;
  clearSurfCoords();
  for (const auto& e : frame->Entities) {
    if (e->EntityClassRef != &TvnvxEntSurf::ClassInfo) continue;
    const auto& s = static_cast<const TvnvxEntSurf&>(*e);
    // SurfDir indexes the two lists below, so a value other than 0 or 1 is reported and the
    // surface left out.
    if (s.SurfDir != 0 && s.SurfDir != 1) {
      os::ShowMessage_and_LOG(MSG_SURFDIR + std::to_string(s.SurfDir));
      continue;
    }
    const auto [p1, p2] = s.GetEndPoints();
    const float c = GetOrthoLineCoord_PointF(p1, p2);
    if (IsUnsetF(c)) {
      os::ShowMessage_and_LOG(MSG_SURFCOORD + realText(c));
      continue;
    }
    // The identifier goes in only together with its coordinate, so the two
    // lists stay side by side whatever surfaces are left out.
    const auto d = static_cast<std::size_t>(s.SurfDir);
    st.KTM_SurfIDs[d].push_back(s.SurfID);
    st.KTM_SurfCoords[d].push_back(c);
  }
  // The move limits take list neighbours as the nearest surfaces and the two list ends as the
  // outermost ones, which holds only after sorting.
  for (int d = 0; d < 2; ++d) sortDirection(st.KTM_SurfIDs[d], st.KTM_SurfCoords[d]);
  KTM_Draw_SurfCoordLines(frame);
}

void KTM_Draw_SurfCoordLines(TvnvxEntityOperFrame* frame) {
  auto& st = boardState();
  if (!frame || !st.BoardCanvas) return;
  const int w = st.BoardScrollBox ? st.BoardScrollBox->ClientWidth() : 0;
  const int h = st.BoardScrollBox ? st.BoardScrollBox->ClientHeight() : 0;
  for (int d = 0; d < 2; ++d) {
    if (st.KTM_SurfIDs[d].empty()) continue;
    for (float c : st.KTM_SurfCoords[d]) {
      const TPointF m = d == 0 ? TPointF{c, 0} : TPointF{0, c};
      const TPoint off = d == 0 ? TPoint{0, w} : TPoint{h, 0};
      const TPoint s = ModelToScreenPoint(m, frame->Scale, frame->Origin);
      st.BoardCanvas->Line(s.X + off.X, s.Y + off.Y, s.X - off.X, s.Y - off.Y);
    }
  }
}

bool KTM_Get_SurfMoveLimits(std::int32_t surfID, int dir, float& lo, float& hi) {
  // Both limits are set before the first return, so a caller may use them even when the result is
  // false.
  lo = -SURF_MOVE_NO_LIMIT;
  hi = SURF_MOVE_NO_LIMIT;
  if (dir != 0 && dir != 1) return false;
  const TSurfsIDs& ids = tables::itemAt(boardState().KTM_SurfIDs, dir);
  const TSurfsCoord& coords = tables::itemAt(boardState().KTM_SurfCoords, dir);
  if (ids.empty() || ids.size() != coords.size()) return false;
  const std::size_t n = ids.size() - 1;
  // These bounds stay for a number that is not in the list. With coordinates 10, 40 and 90, the
  // surface at 40 gets 10 to 90 and the one at 10 gets -245 to 40.
  lo = coords[0] - SURF_MOVE_MARGIN;
  hi = coords[n] + SURF_MOVE_MARGIN;
  for (std::size_t k = 0; k <= n; ++k) {
    if (ids[k] != surfID) continue;
    if (k > 0) lo = coords[k - 1];
    if (k < n) hi = coords[k + 1];
  }
  return true;
}

int KTM_Push_SurfEnds_To_Neighbours(TvnvxEntSurf& surf) {
  int count = 0;
  const auto ends = surf.GetEndPoints();
  for (int k = 0; k < 2; ++k) {
    const std::int32_t ref = surf.Neighbours[k];
    // Only positive references, the corner joints, are followed, and the neighbour must refer back
    // with this surface's own number, or its ends stay put.
    TvnvxEntSurf* n = ref > 0 ? FindSurfInFrame(surf.OwnerFrame, ref) : nullptr;
    if (!n || n == &surf) continue;
    int j = -1;
    if (n->Neighbours[0] == surf.SurfID) j = 0;
    else if (n->Neighbours[1] == surf.SurfID) j = 1;
    if (j < 0) continue;
    n->SetLineEnd(tables::itemAt(ends, k), j);
    ++count;
  }
  return count;
}

std::pair<std::int32_t, std::int32_t> KTM_Link_Surfs_At_Point(TvnvxEntSurf& a, TvnvxEntSurf& b, TPointF p,
                                                              bool moveEnds) {
  TvnvxEntSurf* seq[3] = {&a, &b, &a};
  std::int32_t sign[3] = {1, 1, 1};
  std::int32_t side[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    TvnvxEntSurf& s = *seq[i];
    const auto [e0, e1] = s.GetEndPoints();
    const std::int32_t nearEnd = GetDistanceF(e1, p) < GetDistanceF(e0, p) ? 1 : 0;
    if (onTheMiddle(e0, e1, p)) {
      // The minus goes to the other surface's reference and is applied after both are written. If
      // surface 5 ends on the middle of 8, then 5 gets -8 and 8 gets 0; at a corner they get 8 and
      // 5.
      sign[i + 1] = -sign[i + 1];
      s.Neighbours[nearEnd] = 0;
    } else {
      s.Neighbours[nearEnd] = seq[i + 1]->SurfID;
    }
    side[i] = nearEnd;
  }
  for (int i = 0; i < 3; ++i) seq[i]->Neighbours[side[i == 1 ? 1 : 0]] *= sign[i];
  if (moveEnds) {
    // The surface another one ends on keeps its ends.
    if (b.Neighbours[side[1]] >= 0) a.SetLineEnd(p, side[0]);
    if (a.Neighbours[side[0]] >= 0) b.SetLineEnd(p, side[1]);
  }
  return {side[0], side[1]};
}

}  // namespace vz::board
