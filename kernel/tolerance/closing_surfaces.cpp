/*
 * Answers questions about surfaces by searching the columns of the technology table TTR_DIMS and
 * of the design table TKR_DIMS, without changing either. The unlinked-surface list combines the
 * two: it takes the surfaces of the design dimensions and drops those reached after the first
 * operation or sized by diameter or radius. The tables must be filled before a call; empty ones
 * give empty or blank texts.
 */
#include "kernel/tolerance/closing_surfaces.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <cmath>

namespace vz::kernel::tolerance {

namespace {

constexpr float kDiameterFactor = 2.0f;
constexpr float kRadiusFactor = -1.0f;

std::string surfaceText(int s) { return std::string(frame::trimLeft(frame::editInteger(s, 4))); }

frame::Span<const int> techColumn(const frame::CheckedList<int, 0, input::kTtrColumnCapacity>& list) {
  return list.fromOne();
}

/// Position of the last dimension of the first operation.
int lastOfFirstOperation() {
  const auto& t = input::TTR_DIMS;
  if (t.NTTR <= 0) return 0;
  // Searching from the end finds the last row with the first row's operation number: operations 5,
  // 5, 10 give 2.
  return frame::IsInSetFromEnd(t.NOP(1), techColumn(t.NOP), t.NTTR);
}

}  // namespace

std::vector<int> diameterRadiusSurfaces() {
  const auto& k = input::TKR_DIMS;
  std::vector<int> list;
  for (int i = 1; i <= k.Ik; ++i)
    if (frame::EQreal(k.Tcoff(i), kDiameterFactor) || frame::EQreal(k.Tcoff(i), kRadiusFactor)) list.push_back(k.KK(i));
  return list;
}

std::string ListUnlinkedSurfs(frame::Span<const int> sizedByDiameterOrRadius) {
  const auto& t = input::TTR_DIMS;
  const auto& k = input::TKR_DIMS;
  if (k.Ik <= 0) return std::string();
  const int last = lastOfFirstOperation();
  // The end surfaces of the later operations.
  const frame::Span<const int> laterEnds =
      last < t.NTTR ? techColumn(t.TK).subspan(frame::toSize(last)) : frame::Span<const int>();
  // Every design dimension adds its end surface without a check for duplicates, so an unreached
  // surface shared by two dimensions appears twice in the text.
  std::vector<int> surfaces{k.KH(1)};
  for (int i = 1; i <= k.Ik; ++i) surfaces.push_back(k.KK(i));
  std::string result;
  for (int s : surfaces) {
    const bool reached =
        frame::IsInSet(s, laterEnds, t.NTTR - last) != 0 ||
        std::find(sizedByDiameterOrRadius.begin(), sizedByDiameterOrRadius.end(), s) != sizedByDiameterOrRadius.end();
    if (reached) continue;
    result = std::string(frame::trimRight(result)) + " " + surfaceText(s);
  }
  if (result.size() > kSurfaceListWidth) result.resize(kSurfaceListWidth);
  return result;
}

std::string ListUnlinkedSurfs() {
  const std::vector<int> sized = diameterRadiusSurfaces();
  return ListUnlinkedSurfs(sized);
}

std::string FirstOperSurfText(int operation, int startSurface, int /*endSurface*/, int /*I*/) {
  const auto& t = input::TTR_DIMS;
  // The blank result has the full width too, so callers get 132 characters in either case.
  if (t.NTTR <= 0 || operation != t.NOP(1)) return std::string(kSurfaceListWidth, ' ');
  return frame::fitWidth(surfaceText(startSurface), kSurfaceListWidth);
}

int SurfFirstUse(int n, int s) {
  const auto& t = input::TTR_DIMS;
  // Dimension n itself is excluded. A column without s yields 0, so the maximum is the position in
  // the other column, or 0 when neither has it.
  const int r1 = frame::IsInSet(s, techColumn(t.TK), n - 1);
  const int r2 = frame::IsInSet(s, techColumn(t.TH), n - 1);
  return std::max(r1, r2);
}

}  // namespace vz::kernel::tolerance
