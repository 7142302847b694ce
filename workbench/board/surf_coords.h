#pragma once
// The sorted axis coordinates of the surfaces of the frame being edited, per
// direction: guide lines through every surface while one is dragged, the
// interval a dragged surface may move in (between its parallel neighbours),
// carrying a moved surface's ends over to its neighbours, and joining two
// surfaces at a point with the neighbour references of the surface model
// (0 none, n a corner joint with surface n, -n ending on the middle of n).

#include "workbench/board/geom.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vz::board {

class TvnvxEntityOperFrame;
class TvnvxEntSurf;

using TSurfsIDs = std::vector<std::int32_t>;
using TSurfsCoord = std::vector<float>;

/// The limit given when there is nothing to limit a move by.
inline constexpr float SURF_MOVE_NO_LIMIT = 3.0e38f;
/// How far the outermost surfaces may move outwards.
inline constexpr float SURF_MOVE_MARGIN = 255.0f;

inline constexpr const char* MSG_SURFDIR = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!1111111111111111111111: surfdir:";
inline constexpr const char* MSG_SURFCOORD = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!2222222222222222222222: surfCOORD:";

void KTM_Build_SurfCoords(TvnvxEntityOperFrame* frame);
void KTM_Draw_SurfCoordLines(TvnvxEntityOperFrame* frame);
/// False, and no limit either way, when the direction has no listed surfaces.
bool KTM_Get_SurfMoveLimits(std::int32_t surfID, int dir, float& lo, float& hi);
int KTM_Push_SurfEnds_To_Neighbours(TvnvxEntSurf& surf);
/// The pair (end of a, end of b) that was linked.
std::pair<std::int32_t, std::int32_t> KTM_Link_Surfs_At_Point(TvnvxEntSurf& a, TvnvxEntSurf& b, TPointF p,
                                                              bool moveEnds);

void clearSurfCoords();

}  // namespace vz::board
