#pragma once
// Shared set-up of the tolerance tests: the kernel run of the test's own
// with the graph and tolerance tables and the grade lookups cleared as well.

#include "kernel/contour/tests/kernel_run_fixture.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/scheme_tables.h"
#include "kernel/tolerance/tolerance_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vz::kernel::tolerance::testing {

class ToleranceTest : public kernel::testing::KernelRunTest {
 protected:
  ToleranceTest() : KernelRunTest("vz_tolerance_", clearOwnTables) {}
  static void clearOwnTables() {
    graphs::clearGraphsTables();
    clearToleranceTables();
    resetGradeLookups();
  }

  /// The machine records of the error file: code, column, row per error.
  std::string errorFile() const {
    frame::closeErroutFiles();
    return readFile("VORTENA.ERR");
  }

  /// IT technological dimensions, dimension p from vertex a to vertex b.
  static void techDims(const std::vector<std::pair<int, int>>& ends) {
    auto& t = input::TTR_DIMS;
    t.NTTR = static_cast<int>(ends.size());
    for (int p = 1; p <= t.NTTR; ++p) {
      VTH(p) = ends[static_cast<std::size_t>(p - 1)].first;
      VTK(p) = ends[static_cast<std::size_t>(p - 1)].second;
      t.NOP(p) = 10 * p;
      t.TH(p) = p;
      t.TK(p) = p + 1;
      t.TTR(p) = 100 + p;
      t.KPR(p) = 1.0f;
    }
  }
  /// Design dimensions 1..n of the drawing, dimension d between the
  /// surfaces of its pair.
  static void designDims(const std::vector<std::pair<int, int>>& ends) {
    auto& k = input::TKR_DIMS;
    k.Ik = static_cast<int>(ends.size());
    for (int d = 1; d <= k.Ik; ++d) {
      k.KH(d) = ends[static_cast<std::size_t>(d - 1)].first;
      k.KK(d) = ends[static_cast<std::size_t>(d - 1)].second;
    }
  }
  /// Vertices 1..n with surface 10 v, all in stage 0.
  static void vertices(int n) {
    graphs::NV = n;
    for (int v = 1; v <= n; ++v) {
      graphs::NPOV(v) = 10 * v;
      graphs::ET(v) = 0;
    }
  }
};

}  // namespace vz::kernel::tolerance::testing
