/*
 * Arranges dimension edges, each joining two surfaces, so that on a walk from the root an edge
 * comes before those hanging from it. SORTTH drives this for the blank: edge directions are
 * settled by RILEFT or, in runout mode, by the installed base choice, then FFVERT fills the shared
 * MyINDEX and fullWalkOrder completes it to a permutation for the columns. Directions must be
 * settled before the walk, because FFVERT follows edges from start to end only. Two file-level
 * values carry over between SORTTH calls until clearSortState.
 */
#include "kernel/input/vertex_order.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_set_checks.h"
#include "kernel/input/drawing_tables.h"

#include <algorithm>
#include <string>

namespace vz::kernel::input {

using frame::ErrI;

namespace {

// Counts from 1; an index outside the list reads as surface 0.
int at(frame::Span<const int> v, int i) { return (i >= 1 && i <= v.count()) ? v(i) : 0; }

// Cuts n to the shorter list and a negative n to 0, so loops up to n stay within both.
int clampCount(int n, frame::Span<const int> a, frame::Span<const int> b) {
  return std::clamp(n, 0, static_cast<int>(std::min(a.size(), b.size())));
}

void traceRows(const char* head, frame::Span<const int> start, frame::Span<const int> end, frame::Span<const int> flags,
               int n) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(frame::utf8To866(head));
  for (int i = 1; i <= n; ++i)
    frame::writeDebugLine(
        frame::formatLine("(2x,4I3)", {frame::FmtValue::I(at(start, i)), frame::FmtValue::I(at(end, i)),
                                       frame::FmtValue::I(flags(i)), frame::FmtValue::I(i)}));
}

}  // namespace

// Depth-first with an explicit stack: all edges leaving the popped vertex are recorded together,
// and the end pushed last is expanded first. Edges 1->2, 1->3, 2->4, 3->5 give the order 1, 2, 4,
// 3.
void FFVERT(frame::Span<const int> start, frame::Span<const int> end, int n, int& reached) {
  n = clampCount(n, start, end);
  // Root marks: an edge whose start surface is the end of some edge is no root.
  frame::Vector<bool> notRoot(n, false);
  for (int i = 1; i <= n; ++i)
    for (int l = 1; l <= n; ++l)
      if (at(end, i) == at(start, l)) notRoot(l) = true;
  int rootEdge = 0;
  for (int l = 1; l <= n && rootEdge == 0; ++l)
    if (!notRoot(l)) rootEdge = l;
  reached = 0;
  // In a closed ring every start is also an end, so no root exists: `reached` stays 0 and MyINDEX
  // is untouched.
  if (rootEdge == 0) return;

  std::vector<int> stack;
  stack.push_back(at(start, rootEdge));
  // Visited vertices are not marked, so a cycle below the root ends only through the capacity
  // tests.
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    for (int i = 1; i <= n; ++i) {
      if (at(start, i) != v) continue;
      if (static_cast<int>(stack.size()) >= kWalkStackCapacity) {
        frame::printS(frame::utf8To866(" SORT_M: Переполнение массива VER(TVERs) в FFVERT!"));
        raiseDrawingMessage("E999");
        return;
      }
      stack.push_back(at(end, i));
      if (reached >= kWalkOrderCapacity) {
        frame::printS(frame::utf8To866(" SORT_M: Переполнение массива MyINDEX(ITs) в FFVERT!"));
        raiseDrawingMessage("E999");
        return;
      }
      ++reached;
      MyINDEX(reached) = i;
    }
  }
}

// Up to 5 edges get the floor of 20 rounds; 10 edges get 40.
int rileftRoundLimit(int n) { return std::max(20, 4 * n); }

// The first pass turns an edge whose end an earlier edge already holds; backward and forward
// sweeps then repeat until one finds no clash. For 1->2 and 3->2 the second edge becomes 2->3, the
// flags are 1 and -1, and the first backward sweep confirms them.
void RILEFT(frame::Span<const int> start, frame::Span<const int> end, std::vector<int>& flags, int n) {
  n = clampCount(n, start, end);
  flags.assign(frame::toSize(n), 1);
  const frame::Span<int> flag(flags);
  auto F = [&](int x) -> int& { return flag(x); };
  // Reads the current flag, so a turn counts at once for the edges compared later in the same
  // sweep.
  auto effEnd = [&](int x) { return F(x) == -1 ? at(start, x) : at(end, x); };
  if (frame::DebugSwitch) frame::writeDebugLine(frame::utf8To866("До    RILEFT  KH(i),KK(i),Flag(i),i"));
  int changed = 0;
  for (int h = 1; h <= n; ++h) {
    F(h) = 1;
    for (int l = 1; l <= h; ++l)
      if (l != h && effEnd(l) == at(end, h)) {
        F(h) = -1;
        changed = 1;
      }
    if (frame::DebugSwitch)
      frame::writeDebugLine(
          frame::formatLine("(2x,4I3)", {frame::FmtValue::I(at(start, h)), frame::FmtValue::I(at(end, h)),
                                         frame::FmtValue::I(F(h)), frame::FmtValue::I(h)}));
  }
  traceRows("После 1 прохода RILEFT  KH(i),KK(i),Flag(i),i", start, end, flags, n);
  const int limit = rileftRoundLimit(n);
  int rounds = 0;
  while (changed == 1) {
    if (++rounds > limit) {
      // Flags that keep turning over mean the list has no consistent
      // orientation (cycles or surfaces reached twice): no result can come.
      raiseDrawingMessage("E168", {ErrI(1, limit), ErrI(2, n)});
      frame::HALT(frame::kStopStatus);
    }
    changed = 0;
    for (int h = n; h >= 1; --h) {
      // v stays fixed while F(h) turns once per match: two clashing edges turn h twice and leave
      // it as it was, yet `changed` still asks for another sweep.
      const int v = effEnd(h);
      for (int l = n; l >= h; --l)
        if (l != h && effEnd(l) == v) {
          changed = 1;
          F(h) = -F(h);
        }
    }
    traceRows("После 2 прохода RILEFT  KH(i),KK(i),Flag(i),i", start, end, flags, n);
    // A backward sweep without a turn has compared every pair, so the forward sweep could find
    // nothing.
    if (changed != 1) break;
    changed = 0;
    for (int h = 1; h <= n; ++h) {
      const int v = effEnd(h);
      for (int l = 1; l <= h; ++l)
        if (l != h && effEnd(l) == v) {
          changed = 1;
          F(h) = -F(h);
        }
    }
    traceRows("После 3 прохода RILEFT  KH(i),KK(i),Flag(i),i", start, end, flags, n);
  }
}

}  // namespace vz::kernel::input

namespace vz::kernel::input {

BlankBaseChoice blankBaseChoice;

namespace {

bool g_baseCompletion = false;  // set once in a run, never cleared
// Set to 99 by a runout pass and handed to TestDoubleDims.
int g_directionMark = 0;

template <class T>
T& col(frame::Span<T> c, int i) {
  if (i < 0 || i >= c.count()) drawingListOutOfRange("TTR_DIMS", i, 0, static_cast<long>(c.size()) - 1);
  return c[i];
}

// `order` holds old positions counted from 1: with 1, 2, 4, 3, entry 3 receives old entry 4. The
// copy is needed because writing in place would overwrite values still to be moved. Entry 0 stays
// put.
template <class T>
void reorderColumn(frame::Span<T> c, const std::vector<int>& order) {
  if (c.empty()) return;
  frame::Vector<T> saved;
  for (std::size_t i = 0; i < order.size(); ++i) saved.push_back(col(c, static_cast<int>(i) + 1));
  for (std::size_t i = 0; i < order.size(); ++i) col(c, static_cast<int>(i) + 1) = saved(order[i]);
}

// Entry n keeps its old value, so the caller must lower the count afterwards.
template <class T>
void dropEntry(frame::Span<T> c, int i, int n) {
  if (c.empty()) return;
  for (int k = i; k < n; ++k) col(c, k) = col(c, k + 1);
}

}  // namespace

std::vector<int> fullWalkOrder(int reached, int n, bool& oneTree) {
  frame::Vector<int> order;
  frame::Vector<bool> taken(std::max(n, 0) + 1, false);
  for (int m = 1; m <= std::min(reached, kWalkOrderCapacity); ++m) {
    const int i = MyINDEX(m);
    if (i >= 1 && i <= n && !taken[i]) {
      taken[i] = true;
      order.push_back(i);
    }
  }
  // Judged before the missing edges are appended, after which `order` always has n entries. With n
  // = 3 and a walk 1, 3, 3, `reached` matches n but only two edges are distinct, so the result is
  // false.
  oneTree = reached == n && order.count() == n;
  for (int i = 1; i <= n; ++i)
    if (!taken[i]) order.push_back(i);
  for (int m = 1; m <= n && m <= kWalkOrderCapacity; ++m) MyINDEX(m) = order(m);
  return order;
}

void clearSortState() {
  g_baseCompletion = false;
  g_directionMark = 0;
}

void DropMarkedTechDims(TechDimsView& t, int& count) {
  int& n = *t.NTTR;
  // After a removal i stays, because the next entry has moved into its place and may be marked
  // too.
  for (int i = 1; i <= n;) {
    if (col(t.TH, i) != -1) {
      ++i;
      continue;
    }
    dropEntry(t.NOP, i, n), dropEntry(t.TH, i, n), dropEntry(t.TK, i, n), dropEntry(t.Z, i, n);
    dropEntry(t.ZMAX, i, n), dropEntry(t.KT, i, n), dropEntry(t.BOZ, i, n), dropEntry(t.HOZ, i, n);
    dropEntry(t.TTR, i, n), dropEntry(t.KPR, i, n);
    if (i <= count) --count;
    --n;
  }
}

void SORTTH(TechDimsView& t) {
  const bool runout = frame::Opt.PRINBIEN == 1;
  const int n = *t.NTTR;
  // The blank block.
  int nz = 0;
  while (nz < n && col(t.NOP, nz + 1) == col(t.NOP, 1)) ++nz;
  for (int i = 1; i <= nz; ++i) {
    if (runout) {
      // One line with a near-zero BOZ or no base requests the base choice for the whole blank, and
      // for later calls as well.
      if (col(t.BOZ, i) < 1e-6f || col(t.TH, i) == 0) g_baseCompletion = true;
    } else {
      col(t.TH1, i) = col(t.TH, i);
      col(t.TK1, i) = col(t.TK, i);
    }
  }
  int kind = kListTechnology;
  if (runout) {
    // Bases of the runout calculation. A base of the blank must be one of
    // the blank's own surfaces: a start or an end surface of its lines. The
    // drawing's design start surfaces are not read yet in this pass.
    const frame::Span<const int> starts = t.NRBIEN.empty() ? frame::Span<const int>{} : t.NRBIEN.subspan(1);
    for (int i = 1; i <= nz; ++i) {
      const int s = col(t.TH, i);
      // A zero base has already requested the base choice above, so it is not tested here.
      if (s == 0) continue;
      bool known = frame::IsInSet(s, starts, nz) > 0;
      for (int k = 1; k <= nz && !known; ++k) known = col(t.TK, k) == s;
      if (!known) raiseDrawingMessage("T148", {ErrI(1, s), ErrI(2, col(t.NOP, i))}, col(t.TTR, i), t.startColumn);
    }
    if (g_baseCompletion && blankBaseChoice) {
      if (frame::DebugSwitch) frame::writeDebugLine("ZAG SORTTH Call FFBien");
      blankBaseChoice(t, nz);
      // Marked lines must go before the tests and the walk, which would take -1 for a surface; nz
      // shrinks with them.
      DropMarkedTechDims(t, nz);
      if (frame::DebugSwitch) frame::writeDebugLine("ZAG SORTTH Call FFBien after RILEFT");
    }
    kind = kListTechnologyRunout;
    g_directionMark = 99;
  } else {
    // Orientation from the blank's root.
    frame::Vector<int> flags;
    RILEFT(t.TH1.subspan(1), t.TK1.subspan(1), flags, nz);
    for (int i = 1; i <= nz; ++i)
      if (flags(i) == -1) {
        // Reads from the copies, since TH is overwritten before TK is set.
        col(t.TH, i) = col(t.TK1, i);
        col(t.TK, i) = col(t.TH1, i);
      }
  }
  // Checks and the walk.
  frame::Span<const int> th(t.TH.subspan(1)), tk(t.TK.subspan(1)), rows(t.TTR.subspan(1));
  TestDoubleDims(g_directionMark, th, tk, nz, rows, t.endColumn, kind);
  int reached = 0;
  FFVERT(th, tk, nz, reached);
  bool oneTree = false;
  const std::vector<int> order = fullWalkOrder(reached, nz, oneTree);
  if (reached != nz || !oneTree) {
    if (TableDirection != 99) raiseDrawingMessage("T168", {ErrI(1, TableDirection)});
    else raiseDrawingMessage("T178");
  }
  // The blank's columns in walking order; TH1/TK1 keep them as they were.
  for (int i = 1; i <= nz; ++i) {
    // Taken after the turning but before the reordering, so the copies hold the settled directions
    // in the old line order.
    col(t.TH1, i) = col(t.TH, i);
    col(t.TK1, i) = col(t.TK, i);
  }
  reorderColumn(t.NOP, order), reorderColumn(t.TH, order), reorderColumn(t.TK, order), reorderColumn(t.Z, order);
  reorderColumn(t.ZMAX, order), reorderColumn(t.KT, order);
  if (!runout) reorderColumn(t.NOMT, order);
  reorderColumn(t.BOZ, order), reorderColumn(t.HOZ, order), reorderColumn(t.KPR, order), reorderColumn(t.TTR, order);
  // The root vertex of the blank's tree.
  if (nz >= 1) col(t.TK, 0) = col(t.TH, 1);
}

}  // namespace vz::kernel::input
