/*
 * Answers look-ups over the contour tables by linear scan: a surface's position in a direction
 * slot, the slot that holds it, its kind. FindSurfInDirList reports a miss by 0 alone, while
 * find_sysCoord and GetSurfType raise a message and still return a value, so callers must cope
 * with kNoDirection or 0.
 */
#include "kernel/contour/surface_lookup.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_tables.h"
#include "kernel/frame/errout.h"
#include "kernel/input/drawing_preread.h"

#include <cstdlib>

namespace vz::kernel::contour {

using frame::ErrI;

std::function<int(int)> dirBySurfSource;

int FindSurfInDirList(int s, int d) {
  if (d < 1 || d > kDirSlotCount) return 0;
  const auto& list = surfListXY(d);
  for (int p = 1; p <= kDirSurfCapacity; ++p)
    if (list(p) == s) return p;
  return 0;
}

int find_sysCoord(int s) {
  for (int d = 1; d <= kDirSlotCount; ++d) {
    // Both signs are tried in one slot before the next: for s = -3, a -3 in slot 1 wins over a 3
    // in slot 2.
    if (FindSurfInDirList(std::abs(s), d) > 0) return d;
    if (FindSurfInDirList(s, d) > 0) return d;
  }
  raiseMessage("GR03", {ErrI(1, s)});
  return kNoDirection;
}

int GetSurfType(int s) {
  const int n = DETAILsurfITsize < kDetailSurfCapacity ? DETAILsurfITsize : kDetailSurfCapacity;
  for (int i = 1; i <= n; ++i) {
    const auto& r = DETAILsurfIT(i);
    if (r.sID != s) continue;
    if (r.sType < 1 || r.sType > kSurfKindCount) {
      // Kind codes index the kind table (names, drawing marks): a code outside
      // its rows must not travel on into a file or a table look-up.
      raiseContourStop(
          "код вида " + std::to_string(r.sType) + " поверхности " + std::to_string(s) + " вне таблицы видов",
          kSurfKindCount);
      return 0;
    }
    return r.sType;
  }
  raiseMessage("ER03", {ErrI(1, s)});
  return 0;
}

bool IsItAXE(int s) { return IsAxeType(GetSurfType(s)); }

int GetDirBySurf(int s) { return dirBySurfSource ? dirBySurfSource(s) : input::GetDirBySurf(s); }

}  // namespace vz::kernel::contour
