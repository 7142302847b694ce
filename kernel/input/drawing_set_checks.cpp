#include "kernel/input/drawing_set_checks.h"

#include "kernel/frame/edit_format.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"

#include <algorithm>
#include <string>

namespace vz::kernel::input {

using frame::ErrI;
using frame::FmtValue;

namespace {

struct Codes {
  const char* repeated;
  const char* cycle;
};

Codes codesOf(int kind) {
  switch (kind) {
    case kListRunoutDrawing:
    case kListDrawing:
      return {"K051", "K066"};
    case kListPlain:
      return {"K052", "K065"};
    case kListTechnologyRunout:
      return {"T052", "T065"};
    default:
      return {"T051", "T066"};
  }
}

int at(frame::Span<const int> v, int i) {  // entry i (1-based) of a list, 0 outside it
  return (i >= 1 && i <= v.count()) ? v(i) : 0;
}

void setAddList(const std::vector<std::string>& lines) {
  const std::size_t room = frame::AddListForERROUT.size() - 1;
  std::size_t k = 0;
  for (; k < lines.size() && k < room; ++k) frame::AddListForERROUT[k] = lines[k];
  frame::AddListForERROUT[k] = frame::fitWidth("@@@", frame::kAddListWidth);
}

}  // namespace

void FindCycleFromEdge(frame::Span<const int> a, frame::Span<const int> b, int n, std::vector<int>& mark, int e,
                       int& result) {
  n = std::min<int>(n, static_cast<int>(std::min(a.size(), b.size())));
  mark.assign(frame::toSize(std::max(n, 0)), 0);
  result = 0;
  if (e < 1 || e > n) return;
  const frame::Span<int> marks(mark);
  auto M = [&](int j) -> int& { return marks(j); };
  if (at(a, e) == at(b, e)) {
    M(e) = 888;
    result = kCycleFound;
    return;
  }
  const int first = at(a, e);
  int end = at(b, e);
  int depth = 1;
  M(e) = 1;
  int current = e;
  // Every step marks one edge for good (on the path or as a dead end), so the
  // search ends after at most 2n steps.
  while (true) {
    int next = 0;
    for (int j = 1; j <= n; ++j) {
      if (M(j) == 0 && at(a, j) == end) {
        next = j;
        break;
      }
    }
    if (next != 0) {
      current = next;
      end = at(b, next);
      ++depth;
      M(next) = depth;
      if (end == first) {
        result = kCycleFound;
        return;
      }
      continue;
    }
    if (current == e) {
      result = 0;
      return;
    }
    M(current) = -777;
    --depth;
    current = 0;
    for (int j = 1; j <= n; ++j)
      if (M(j) == depth) {
        current = j;
        break;
      }
    if (current == 0) return;  // the path is lost: no cycle from this edge
    end = at(b, current);
  }
}

void TestDoubleDims(int label, frame::Span<const int> a, frame::Span<const int> b, int n, frame::Span<const int> rows,
                    int column, int kind) {
  n = std::min<int>(n, static_cast<int>(std::min(a.size(), b.size())));
  if (n < 0) n = 0;
  const Codes codes = codesOf(kind);
  // A surface that ends two dimensions.
  for (int i = 2; i <= n; ++i) {
    for (int j = 1; j < i; ++j) {
      if (at(b, i) != at(b, j)) continue;
      if (kind == kListRunoutDrawing || kind == kListDrawing) frame::printS("#####################");
      raiseDrawingMessage(codes.repeated, {ErrI(1, at(b, i))}, at(rows, i), column);
    }
  }
  // Cycles, each reported from every one of its edges.
  frame::Vector<int> mark;
  for (int e = 1; e <= n; ++e) {
    int result = 0;
    FindCycleFromEdge(a, b, n, mark, e, result);
    if (result != kCycleFound) continue;
    std::vector<std::string> lines;
    for (int j = 1; j <= n; ++j)
      if (mark(j) > 0)
        lines.push_back(
            frame::formatLine("('       ',I4,'   -   ',I4)", {FmtValue::I(at(a, j)), FmtValue::I(at(b, j))}));
    setAddList(lines);
    raiseDrawingMessage(codes.cycle);
  }
  // The root: a list with edges of which every start surface is the end
  // of some edge has no root at all. A list of several trees is left to the
  // walk from the root, which reports it as a connectivity fault.
  if (kind == kListRunoutDrawing || n == 0) return;
  std::vector<int> roots;
  for (int i = 1; i <= n; ++i) {
    bool reached = false;
    for (int j = 1; j <= n; ++j)
      if (at(b, j) == at(a, i)) reached = true;
    if (!reached && std::find(roots.begin(), roots.end(), at(a, i)) == roots.end()) roots.push_back(at(a, i));
  }
  if (!roots.empty()) return;
  setAddList({""});
  if (kind == kListDrawing) raiseDrawingMessage("K067", {ErrI(1, label)});
  else if (kind == kListPlain) raiseDrawingMessage("K068");
  else if (kind == kListTechnologyRunout) {
    raiseDrawingMessage("T069");
    raiseDrawingMessage("T067", {ErrI(1, label)});
  }
}

void ErroutForSurf(std::string_view code, int s, int a, int b, int c, int row, int column) {
  int j = 0;
  for (int i = 1; i <= IL && i <= kDrawingSurfCapacity; ++i)
    if (LK(i) == s) {
      j = i;
      break;
    }
  if (j == 0 || VL(j) != 0) return;
  if (!code.empty() && code[0] == 'K') raiseDrawingMessage(code, {ErrI(1, a), ErrI(2, b)}, row, column);
  else if (!code.empty() && code[0] == 'T')
    raiseDrawingMessage(code, {ErrI(1, a), ErrI(2, b), ErrI(3, c)}, row, column);
}

}  // namespace vz::kernel::input
