#include "kernel/contour/surface_list_file.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_geometry.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/item_file.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/surface_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vz::kernel::contour {

using frame::FreeLine;
using frame::ItemLine;

std::int32_t iAND = 0;
std::int32_t iOR = 0;
std::int32_t iEOR = 0;
std::array<std::string, kJunctionPatternCount> JunctionPatterns;
std::array<std::string, kJunctionPatternCount> JunctionReplacements;

namespace {

constexpr std::int16_t kAxisKind = 4;        // "ОСЬ": never drawn as machined
constexpr std::int16_t kConeSideAttr = 256;  // attr_CONESIDE of a cone end
constexpr float kSegmentTolerance = 1e-5f;

static_assert(kListTCapacity <= kChainCapacity, "the technological surface list fits the surface list");

bool isConeEnd(int s) { return input::IsSurfNo1000to2999(s); }

int coneAttr(int s) { return isConeEnd(s) ? kConeSideAttr : 0; }

int clampCount(int n, int capacity) { return std::clamp(n, 0, capacity); }

void writeLine(frame::KernelFile& f, const ItemLine& line) {
  if (!f.writeLine(line.str())) raiseContourStop("ошибка записи файла " + f.path(), 0);
}

void writeHeader(frame::KernelFile& f, int oper, int count) {
  writeLine(f, ItemLine().r32(kNotSetReal).r32(kNotSetReal).i16(oper).i16(count));
}

// s, d (32-bit), no contour, kind, attribute, no owner, no axis, and the
// coordinate in all four point items.
void writeSurfaceLine(frame::KernelFile& f, int s, int d, int attr, float c) {
  // A surface the drawing pre-read does not know has NO_VALUE (-7) here.
  writeLine(
      f, ItemLine().i16(s).i32(d).i16(kNotSet).i16(GetSurfType(s)).i16(attr).i16(0).i16(0).r32(c).r32(c).r32(c).r32(c));
}

// Coordinate on the part drawing: the first part-surface record of s.
float drawingCoordinate(int s) {
  const int n = clampCount(DETAILsurfITsize, kDetailSurfCapacity);
  for (int i = 1; i <= n; ++i)
    if (DETAILsurfIT(i).sID == s) return DETAILsurfIT(i).coordinate;
  return kNotSetReal;
}

void traceInts(const char* title, const std::vector<std::int16_t>& list) {
  if (!frame::DebugSwitch) return;
  FreeLine l;
  l.text(title);
  for (std::size_t i = 0; i < list.size(); ++i) {
    l.int2(list[i]);
    if ((i + 1) % 20 == 0) {
      frame::writeDebugLine(l.line());
      l = FreeLine();
    }
  }
  frame::writeDebugLine(l.line());
}

template <typename List>
std::vector<std::int16_t> listOf(const List& list, int n) {
  std::vector<std::int16_t> r;
  for (int i = 1; i <= n; ++i) r.push_back(list(i));
  return r;
}

// Traces the surface list of every operation (debug only).
void traceOperationLists() {
  if (!frame::DebugSwitch) return;
  frame::Vector<std::int16_t> byOp(kOperSurfListCapacity);
  for (int k = 1; k <= clampCount(operationSeqSize, kOperationSeqCapacity); ++k) {
    int count = 0;
    MakeOperSeq(operationSeq(k), byOp, count);
    frame::writeDebugLine(FreeLine().text("NOTcontourGenerate_CTR_NO_COORD oper:").int2(operationSeq(k)).line());
    traceInts("  surfaces:", std::vector<std::int16_t>(byOp.begin(), byOp.begin() + count));
  }
}

// ---- the operation blocks

// The surfaces that exist at operation op, in the order of surfListT: an XTO
// layer is left out; a base surface that carries a coating layer stands
// through its layer, which is noted once in coatIndex at the base's position.
std::vector<std::int16_t> operationSurfaces(std::int16_t op, frame::Vector<std::int16_t>& coatIndex) {
  std::vector<std::int16_t> list;
  const int n = clampCount(ListTSize, kListTCapacity);
  for (int j = 1; j <= n; ++j) {
    if (nopListT(j) > std::abs(op)) continue;
    const std::int16_t s = surfListT(j);
    if (input::Is_surf_XTO(s) > 0) {
      if (frame::DebugSwitch) frame::writeDebugLine(FreeLine().text("XTO!!!").int2(s).line());
      continue;
    }
    if (s < 200 && input::Is_surf_COATING(s + 400) > 0) {
      if (frame::DebugSwitch) frame::writeDebugLine(FreeLine().text("COAT!!!").int2(s).line());
      const auto layer = static_cast<std::int16_t>(s + 400);
      if (std::find(coatIndex.begin(), coatIndex.end(), static_cast<std::int16_t>(-layer)) == coatIndex.end())
        coatIndex(j) = layer;
      continue;
    }
    list.push_back(s);
  }
  return list;
}

// The attribute of surface s in the block of op: the machined mark when a
// machining pair of op names s (or the base of the coating layer s). The
// first pair that names a noted coating layer only counts the layer.
int operationAttr(std::int16_t op, std::int16_t s, bool firstOperation, frame::Vector<std::int16_t>& coatIndex) {
  int a = kListedSurfAttr;
  const int coat = input::Is_surf_COATING(s);
  // A coating layer has the kind of its base surface.
  if (!firstOperation && GetSurfType(s - coat) != kAxisKind) {
    for (int m = 1; m <= clampCount(nopMachinigListSize, kMachiningPairCapacity); ++m) {
      if (nopMachinigList(m) != op) continue;
      if (SurfMachinigList(m) != s && SurfMachinigList(m) + coat != s) continue;
      const auto it = std::find(coatIndex.begin(), coatIndex.end(), s);
      if (it != coatIndex.end()) {
        *it = static_cast<std::int16_t>(-s);
        continue;
      }
      a = kMachinedSurfAttr;
      break;
    }
  }
  return a + coneAttr(s);
}

void writeOperationBlocks(frame::KernelFile& f) {
  const int nOps = clampCount(operationSeqSize, kOperationSeqCapacity);
  bublesort(operationSeq.span(), nOps);
  traceInts("WriteNOTContourSurfsToFile operationSeq:", listOf(operationSeq, nOps));
  traceInts("nopListT:", listOf(nopListT, clampCount(ListTSize, kListTCapacity)));
  traceInts("surfListT:", listOf(surfListT, clampCount(ListTSize, kListTCapacity)));
  // Kept from one operation to the next: a coating layer counted once in an
  // earlier operation is machined by the next pair that names it.
  frame::Vector<std::int16_t> coatIndex(clampCount(ListTSize, kListTCapacity), 0);
  for (int k = 1; k <= nOps; ++k) {
    const std::int16_t op = operationSeq(k);
    const std::vector<std::int16_t> surfs = operationSurfaces(op, coatIndex);
    writeHeader(f, op, static_cast<int>(surfs.size()));
    traceInts("OperSurfsList:", surfs);
    for (std::int16_t s : surfs) {
      const int a = operationAttr(op, s, k == 1, coatIndex);
      const int d = GetDirBySurf(s);
      int shown = s;
      if (input::Is_surf_COATING(s) > 0) {
        shown = s - 400;
        if (frame::DebugSwitch) frame::writeDebugLine(FreeLine().text("COAT_SURF_REDUSE:").int2(s).line());
      }
      writeSurfaceLine(f, shown, d, a, kNotSetReal);
    }
    traceInts("COAT_surf_index:", coatIndex);
  }
}

}  // namespace

void clearSurfaceListTables() {
  iAND = 0;
  iOR = 0;
  iEOR = 0;
  JunctionPatterns.fill(std::string());
  JunctionReplacements.fill(std::string());
}

void SetJunctionPatternTables() {
  struct Junction {
    const char* pattern;  // rows above, through and below the centre
    const char* box;      // code page 866
  };
  // A '+' where horizontal ('-') and vertical ('|') lines meet becomes the
  // box character of the sides that carry a line.
  static constexpr Junction kJunctions[] = {
      {"?|?-+-?|?", "\xC5"},  // cross
      {"??\?-+-?|?", "\xC2"},  // tee down
      {"?|?-+-???", "\xC1"},  // tee up
      {"?|??+-?|?", "\xC3"},  // tee right
      {"?|?-+??|?", "\xB4"},  // tee left
      {"????+-?|?", "\xDA"},  // corner down-right
      {"??\?-+??|?", "\xBF"},  // corner down-left
      {"?|??+-???", "\xC0"},  // corner up-right
      {"?|?-+????", "\xD9"},  // corner up-left
      {"??\?-+-???", "\xC4"},  // horizontal line
      {"?|??+??|?", "\xB3"},  // vertical line
  };
  clearSurfaceListTables();
  std::size_t k = 0;
  for (const Junction& j : kJunctions) {
    JunctionPatterns[k] = j.pattern;
    JunctionReplacements[k] = j.box;
    ++k;
  }
}

std::int32_t ConeSurfSortKey(int position, int s) {
  if (!isConeEnd(s)) return position;
  return static_cast<std::int32_t>(s % 1000) * 1000 + s / 1000;
}

void SortI2(frame::Span<std::int16_t> list, int count) {
  const int n = std::min(count, static_cast<int>(list.size()));
  for (int m = n - 1; m >= 1; --m)
    for (int j = 0; j < m; ++j)
      if (list[j + 1] < list[j]) std::swap(list[j + 1], list[j]);
}

int CountLayerSurfsInSurfSeq() {
  int n = 0;
  for (int i = 1; i <= clampCount(surfSeqSize, kChainCapacity); ++i)
    if (Is_surf_XTO_COATING(surfSeq(i).sID) > 0) ++n;
  return n;
}

void SurfSeqFromDETAILsurfIT() {
  // DETAILsurfITsize is the next free record: the filled ones stand before it.
  const int n = clampCount(DETAILsurfITsize - 1, kDetailSurfCapacity);
  for (int i = 1; i <= n; ++i) surfSeq(i).sID = DETAILsurfIT(i).sID;
}

void NOTcontourGenerate_CTR_NO_COORD(bool TKRonly) {
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine().text("NOTcontourGenerate_CTR_NO_COORD").logical(TKRonly).line());
  if (TKRonly) {
    SurfSeqFromDETAILsurfIT();
    surfSeqSize = clampCount(DETAILsurfITsize - 1, kDetailSurfCapacity);
    return;
  }
  const int n = clampCount(ListTSize, kListTCapacity);
  frame::Vector<std::int32_t> keys(n);
  frame::Vector<std::int32_t> index(n);
  for (int i = 1; i <= n; ++i) {
    surfSeq(i).sID = surfListT(i);
    keys(i) = ConeSurfSortKey(i, surfListT(i));
    index(i) = i;
  }
  SortI2WithIndex(keys, index, n);
  const frame::Vector<std::int16_t> oldSurf = listOf(surfListT, n);
  const frame::Vector<std::int16_t> oldNop = listOf(nopListT, n);
  for (int i = 1; i <= n; ++i) {
    const int from = index(i);
    surfSeq(i).sID = oldSurf(from);
    surfListT(i) = oldSurf(from);
    nopListT(i) = oldNop(from);
  }
  surfSeqSize = n;
  traceOperationLists();
}

void WriteNOTContourSurfsToFile(frame::Span<const surfItem> seq, int size, bool TKRonly) {
  frame::KernelFile f;
  frame::OpenWriteFile(f, frame::WorkDir + kNotContourFileName);
  const int n = std::clamp(size, 0, static_cast<int>(seq.size()));
  int layers = 0;
  for (int i = 0; i < n; ++i)
    if (Is_surf_XTO_COATING(seq[i].sID) > 0) ++layers;
  writeHeader(f, kPartDrawingOper, n - layers);
  for (int i = 0; i < n; ++i) {
    const int s = seq[i].sID;
    if (Is_surf_XTO_COATING(s) > 0) continue;
    writeSurfaceLine(f, s, GetDirBySurf(s), kListedSurfAttr + coneAttr(s), drawingCoordinate(s));
  }
  if (!TKRonly) writeOperationBlocks(f);
  f.close();
}

void WriteNOTContourSurfsToFile(bool TKRonly) {
  WriteNOTContourSurfsToFile(surfSeq.head(clampCount(surfSeqSize, kChainCapacity)), surfSeqSize, TKRonly);
}

std::int16_t SegmentsOverlapOnAxis(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                                   float by2) {
  const auto overlaps = [](float a1, float a2, float b1, float b2) {
    const float lo = std::min(a1, a2);
    const float hi = std::max(a1, a2);
    const float bHi = std::max(b1, b2);
    const float bLo = std::min(b1, b2);
    return (bHi >= lo && bHi <= hi) || (bLo >= lo && bLo <= hi);
  };
  if (std::fabs(ax1 - bx1) <= kSegmentTolerance) return overlaps(ay1, ay2, by1, by2) ? 1 : 0;
  if (std::fabs(ay1 - by1) <= kSegmentTolerance) return overlaps(ax1, ax2, bx1, bx2) ? 1 : 0;
  return 0;
}

void AttrBitCombine(std::int16_t a, std::int16_t b) {
  iAND = static_cast<std::int32_t>(static_cast<std::int16_t>(a & b));
  iOR = static_cast<std::int32_t>(static_cast<std::int16_t>(a | b));
  iEOR = static_cast<std::int32_t>(static_cast<std::int16_t>(a ^ b));
  if (frame::DebugSwitch)
    frame::writeDebugLine(FreeLine().text("iAND:").int4(iAND).text(" iOR:").int4(iOR).text(" iEOR:").int4(iEOR).line());
}

void PrintLinesCrossPoint(const std::array<PointF, 4>& p) {
  const auto out = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputs("\n", stdout);
  };
  out(FreeLine().real(p[0].x).real(p[0].y).real(p[1].x).real(p[1].y).line());
  out(FreeLine().real(p[2].x).real(p[2].y).real(p[3].x).real(p[3].y).line());
  const auto slope = [](PointF a, PointF b, float& k, float& c) {
    if (std::fabs(a.x - b.x) >= 1e-8f) {
      k = (a.y - b.y) / (a.x - b.x);
      c = a.y - a.x * k;
    } else {
      k = 0.0f;
      c = a.y;
    }
  };
  float k1, b1, k2, b2;
  slope(p[0], p[1], k1, b1);
  slope(p[2], p[3], k2, b2);
  float da = k1 - k2;
  out(FreeLine().real(k1).real(k2).text(" a(1) - a(2) ").real(da).line());
  if (std::fabs(da) >= 1e-8f) {
    out(FreeLine().text("lines are intersection").real(da).line());
  } else {
    out(FreeLine().text("lines are not intersecting??????????????????? da=0.000001").real(da).line());
    da = 1e-6f;
  }
  const float x = (b2 - b1) / da;
  const float y = b1 + k1 * x;
  out(FreeLine().text("Intersection POINT: ").real(x).real(y).line());
}

}  // namespace vz::kernel::contour
