/*
 * Keeps the machining pairs of the directions and derives from them, and from the part chain,
 * which surfaces belong to an operation. AddOperationSeq() wraps one direction's dimensions as
 * TechnologyDims and hands them to its overload, which appends the pairs and then sorts
 * operationSeq. MakeOperSeq empties the caller's list and fills it in contour order from surfSeq,
 * so CompleteOperSeq, which appends to the same list, has to run after it. Both look up the
 * operation through surfListT and nopListT, where equal positions belong together.
 */
#include "kernel/contour/operation_lists.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/dim_record_file.h"
#include "kernel/contour/surface_attributes.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::contour {

using frame::ErrI;
using frame::FreeLine;

// Entry k of these three lists describes one pair, and nopMachinigListSize counts all three, so
// they must grow together.
frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> nopMachinigList("nopMachinigList", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> SurfMachinigList("SurfMachinigList", contourListOutOfRange);
frame::CheckedList<std::int16_t, 1, kMachiningPairCapacity> surfMachinigListNR("surfMachinigListNR",
                                                                               contourListOutOfRange);
int nopMachinigListSize = 0;

std::function<TechnologyDims()> technologyDimsSource;

namespace {

// Appends s to the list unless the list is full (then a stop message).
bool appendToOperList(frame::Span<std::int16_t> list, int& count, std::int16_t s) {
  if (count >= static_cast<int>(list.size())) {
    raiseContourStop("переполнен список поверхностей операции", static_cast<long>(list.size()));
    return false;
  }
  // The span is indexed from 0, so count is both the number of entries and the index of the next
  // free place.
  list[count] = s;
  ++count;
  return true;
}

void traceList(const char* title, frame::Span<const std::int16_t> a, int n) {
  FreeLine l;
  l.text(title);
  // Twenty values go on a line: n = 45 gives lines of 20, 20 and 5.
  for (int i = 1; i <= n; ++i) {
    l.int2(a(i));
    if (i % 20 == 0) {
      frame::writeDebugLine(l.line());
      l = FreeLine();
    }
  }
  frame::writeDebugLine(l.line());
}

}  // namespace

void clearOperationLists() {
  nopMachinigList.fill(0);
  SurfMachinigList.fill(0);
  surfMachinigListNR.fill(0);
  nopMachinigListSize = 0;
}

void bublesort(frame::Span<std::int16_t> list, int count) {
  const int n = std::min(count, static_cast<int>(list.size()));
  for (int pass = 0; pass < n; ++pass) {
    bool swapped = false;
    for (int i = 0; i + 1 < n; ++i) {
      auto& a = list[i];
      auto& b = list[i + 1];
      // The strict comparison leaves 5 and -5 in their order. (5, -3, 0, 10) becomes (-3, 0, 5,
      // 10) after one pass and (0, -3, 5, 10) after two; the third pass swaps nothing and ends the
      // sort.
      if (std::abs(a) > std::abs(b)) {
        std::swap(a, b);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void AddOperationSeq(const TechnologyDims& dims) {
  const int n = std::min({dims.count, dims.NOP.count(), dims.TH.count(), dims.TK.count()});
  // Read before the sort below, which may bring another operation to the front and so change which
  // dimensions are skipped.
  const int first = operationSeqSize > 0 ? operationSeq(1) : kFreeEntry;
  for (int i = 0; i < n; ++i) {
    if (dims.NOP[i] == first) continue;
    if (nopMachinigListSize >= kMachiningPairCapacity) {
      raiseContourStop("переполнен список обрабатываемых поверхностей операций", kMachiningPairCapacity);
      break;
    }
    // The size grows first because the lists count from 1, while the spans of dims are read from
    // 0.
    ++nopMachinigListSize;
    nopMachinigList(nopMachinigListSize) = dims.NOP[i];
    SurfMachinigList(nopMachinigListSize) = dims.TK[i];
    surfMachinigListNR(nopMachinigListSize) = dims.TH[i];
  }
  if (frame::DebugSwitch) traceList("AddOperationSeq operationSeq:", operationSeq.span(), operationSeqSize);
  bublesort(operationSeq.span(), operationSeqSize);
  PrintOperationSeqTables();
}

void AddOperationSeq() {
  if (technologyDimsSource) {
    AddOperationSeq(technologyDimsSource());
    return;
  }
  // The technological dimensions of the direction read last.
  const input::TtrDims& t = input::TTR_DIMS;
  const int n = std::clamp(t.NTTR, 0, input::kTtrColumnCapacity);
  // TechnologyDims carries spans into these vectors, so they have to live until the call below
  // returns.
  frame::Vector<std::int16_t> nop(n), th(n), tk(n);
  for (int i = 1; i <= n; ++i) {
    nop(i) = static_cast<std::int16_t>(t.NOP(i));
    th(i) = static_cast<std::int16_t>(t.TH(i));
    tk(i) = static_cast<std::int16_t>(t.TK(i));
  }
  AddOperationSeq(TechnologyDims{n, nop, th, tk});
}

int PosInSurfListT(int s) { return frame::IsInSet(s, surfListT.span(), ListTSize); }

void MakeOperSeq(std::int16_t oper, frame::Span<std::int16_t> surfListByOp, int& count) {
  std::fill(surfListByOp.begin(), surfListByOp.end(), std::int16_t{0});
  count = 0;
  const int op = std::abs(oper);
  const int n = std::min(surfSeqSize, kChainCapacity);
  for (int k = 1; k <= n; ++k) {
    const surfItem& r = surfSeq(k);
    if (!HasBits(r.sAttr, attr_REAL)) continue;
    const int s = r.sID;
    int pos = PosInSurfListT(s);
    if (pos == 0) raiseMessage("GR32", {ErrI(1, op), ErrI(2, s)});
    // The entry for s + 400 takes precedence over the one for s: with 12 named at operation 5 and
    // 412 at operation 20, surface 12 enters the list from operation 20 on.
    const int layerPos = PosInSurfListT(s + 400);
    if (layerPos > 0) pos = layerPos;
    if (pos == 0) continue;
    if (nopListT(pos) <= op && !appendToOperList(surfListByOp, count, static_cast<std::int16_t>(s))) return;
  }
}

void CompleteOperSeq(std::int16_t oper, frame::Span<std::int16_t> surfListByOp, int& count) {
  const int op = std::abs(oper);
  for (int k = 1; k <= ListTSize; ++k) {
    if (nopListT(k) > op) continue;
    const std::int16_t s = surfListT(k);
    // Taken anew for each candidate, so a surface appended a moment ago is found too and a
    // repeated entry of surfListT is added once.
    const auto used = surfListByOp.first(std::clamp(count, 0, surfListByOp.count()));
    if (std::find(used.begin(), used.end(), s) != used.end()) continue;
    if (!appendToOperList(surfListByOp, count, s)) return;
  }
}

void PrintOperationSeqTables() {
  if (!frame::DebugSwitch) return;
  traceList("operationSeq:", operationSeq.span(), operationSeqSize);
  traceList("surfListT:", surfListT.span(), ListTSize);
  traceList("nopListT:", nopListT.span(), ListTSize);
  traceList("nopMachinigList:", nopMachinigList.span(), nopMachinigListSize);
  traceList("SurfMachinigList:", SurfMachinigList.span(), nopMachinigListSize);
  traceList("surfMachinigListNR:", surfMachinigListNR.span(), nopMachinigListSize);
  for (int i = 1; i <= TEXdimsSize; ++i) {
    const dimItem& d = TEXdims(i);
    frame::writeDebugLine(dimTraceLine("TEX:", i, d, DimTraceKind::Technology));
  }
}

}  // namespace vz::kernel::contour
