#pragma once
// The shared set-up of the dimension-graph tests: every kernel table cleared
// before and after a case, errors written as warnings so that a routine goes
// on after a message, and small helpers to lay out a T graph.

#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/graph_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vz::kernel::graphs {

class GraphsTest : public ::testing::Test {
 public:
  void SetUp() override { clearAll(); }
  void TearDown() override {
    frame::closeErroutFiles();
    clearAll();
  }
  static void clearAll() {
    frame::clearFrameTables();
    input::clearInputTables();
    clearGraphsTables();
    frame::Opt.ERROUT_TEST = 1;
  }
  /// T edges (start vertex, end vertex) with their weights; IT vertices.
  static void edges(const std::vector<std::pair<int, int>>& e, const std::vector<int>& w = {}, int IT = 0) {
    T_GRAPH.NGT = static_cast<int>(e.size());
    int top = IT;
    for (int i = 1; i <= T_GRAPH.NGT; ++i) {
      T_GRAPH.GTH(i) = e[static_cast<std::size_t>(i - 1)].first;
      T_GRAPH.GTK(i) = e[static_cast<std::size_t>(i - 1)].second;
      T_GRAPH.GVes(i) = w.empty() ? 1 : w[static_cast<std::size_t>(i - 1)];
      T_GRAPH.GTTR(i) = i;
      top = std::max({top, T_GRAPH.GTK(i)});
    }
    input::TTR_DIMS.NTTR = top;
  }
};

}  // namespace vz::kernel::graphs
