#include "kernel/input/vertex_order.h"

#include <algorithm>
#include <string>

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"

namespace vz::kernel::input {

using frame::ErrI;

namespace {

int at(std::span<const int> v, int i) {
  return (i >= 1 && static_cast<std::size_t>(i) <= v.size()) ? v[static_cast<std::size_t>(i - 1)] : 0;
}

int clampCount(int n, std::span<const int> a, std::span<const int> b) {
  return std::clamp(n, 0, static_cast<int>(std::min(a.size(), b.size())));
}

void traceRows(const char* head, std::span<const int> start, std::span<const int> end, const std::vector<int>& flags,
               int n) {
  if (!frame::DebugSwitch) return;
  frame::writeDebugLine(frame::utf8To866(head));
  for (int i = 1; i <= n; ++i)
    frame::writeDebugLine(frame::formatLine("(2x,4I3)", {frame::FmtValue::I(at(start, i)), frame::FmtValue::I(at(end, i)),
                                                        frame::FmtValue::I(flags[static_cast<std::size_t>(i - 1)]),
                                                        frame::FmtValue::I(i)}));
}

}  // namespace

void FFVERT(std::span<const int> start, std::span<const int> end, int n, int& reached) {
  n = clampCount(n, start, end);
  // Root marks: an edge whose start surface is the end of some edge is no root.
  std::vector<bool> notRoot(static_cast<std::size_t>(n), false);
  for (int i = 1; i <= n; ++i)
    for (int l = 1; l <= n; ++l)
      if (at(end, i) == at(start, l)) notRoot[static_cast<std::size_t>(l - 1)] = true;
  int rootEdge = 0;
  for (int l = 1; l <= n && rootEdge == 0; ++l)
    if (!notRoot[static_cast<std::size_t>(l - 1)]) rootEdge = l;
  reached = 0;
  if (rootEdge == 0) return;

  std::vector<int> stack;
  stack.push_back(at(start, rootEdge));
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

int rileftRoundLimit(int n) { return std::max(20, 4 * n); }

void RILEFT(std::span<const int> start, std::span<const int> end, std::vector<int>& flags, int n) {
  n = clampCount(n, start, end);
  flags.assign(static_cast<std::size_t>(n), 1);
  auto F = [&](int x) -> int& { return flags[static_cast<std::size_t>(x - 1)]; };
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
      frame::writeDebugLine(frame::formatLine("(2x,4I3)", {frame::FmtValue::I(at(start, h)), frame::FmtValue::I(at(end, h)),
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
      const int v = effEnd(h);
      for (int l = n; l >= h; --l)
        if (l != h && effEnd(l) == v) {
          changed = 1;
          F(h) = -F(h);
        }
    }
    traceRows("После 2 прохода RILEFT  KH(i),KK(i),Flag(i),i", start, end, flags, n);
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
