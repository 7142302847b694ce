#pragma once
// Consistency checks of a dimension list read from a table: no surface may be
// the end of two dimensions, the dimensions must not close a cycle, and the
// list must hang from a root. Each fault is reported with its code and the
// table cell, so that the workbench can mark it.

#include "kernel/frame/int_indexed.h"

#include <span>
#include <string_view>
#include <vector>

namespace vz::kernel::input {

/// List kinds of TestDoubleDims.
inline constexpr int kListDrawing = 1;          ///< design dimensions of a direction
inline constexpr int kListRunoutDrawing = 101;  ///< design dimensions of the runout pass
inline constexpr int kListPlain = 11;
inline constexpr int kListTechnology = 2;  ///< the blank's technological dimensions
inline constexpr int kListTechnologyRunout = 22;

/// Result of FindCycleFromEdge when a cycle is found.
inline constexpr int kCycleFound = 777;

/// Tests the edges a(i) -> b(i), i = 1..n (entry 0 of each span is edge 1);
/// rows(i) is the table row of edge i for the messages, `column` their column.
void TestDoubleDims(int label, frame::Span<const int> a, frame::Span<const int> b, int n, frame::Span<const int> rows,
                    int column, int kind);

/// Depth-first search for a path from b(e) back to a(e); the marks (n entries,
/// entry 0 = edge 1) carry 1..depth along the cycle found (888 for a
/// self-loop), -777 for dead ends. result = kCycleFound or 0.
void FindCycleFromEdge(frame::Span<const int> a, frame::Span<const int> b, int n, std::vector<int>& mark, int e,
                       int& result);

/// Reports `code` when the surface is an axis of the runout pass's surfaces.
void ErroutForSurf(std::string_view code, int s, int a, int b, int c, int row, int column);

}  // namespace vz::kernel::input
