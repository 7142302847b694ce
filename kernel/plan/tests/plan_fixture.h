#pragma once
// Shared set-up of the stage-plan tests: the kernel run of the test's own
// with the contour and plan tables cleared as well, the drawing tables
// connected, and surface directions the case gives.

#include "kernel/contour/detail_dims.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/contour/tests/kernel_run_fixture.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/plan/plan_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vz::kernel::plan::testing {

// Kind codes used by the cases.
inline constexpr int kFace = 1;   // "ЛВ"
inline constexpr int kAxis = 4;   // "ОСЬ"
inline constexpr int kShaft = 7;  // "ВАЛ"

class PlanTest : public kernel::testing::KernelRunTest {
 protected:
  PlanTest() : KernelRunTest("vz_plan_", clearOwnTables) {}
  void SetUp() override {
    KernelRunTest::SetUp();
    if (HasFatalFailure()) return;
    contour::connectDrawingTables();
    contour::dirBySurfSource = [this](int s) {
      const auto it = dirOf.find(s);
      return it == dirOf.end() ? frame::NO_VALUE : it->second;
    };
  }
  void TearDown() override {
    contour::dirBySurfSource = nullptr;
    KernelRunTest::TearDown();
  }
  static void clearOwnTables() {
    contour::clearContourTables();
    clearPlanTables();
  }

  /// The part's surfaces (number, kind) as the plan commands see them: the
  /// table holds them from entry 1, its size is their count. Every surface
  /// lies in direction 1 unless `dirOf` says otherwise.
  void definePart(const std::vector<std::pair<int, int>>& surfaces) {
    int i = 0;
    for (const auto& [s, kind] : surfaces) {
      ++i;
      contour::DETAILsurfIT(i).sID = static_cast<std::int16_t>(s);
      contour::DETAILsurfIT(i).sType = static_cast<std::int16_t>(kind);
      if (!dirOf.count(s)) dirOf[s] = 1;
    }
    contour::DETAILsurfITsize = i;
  }
  /// Plan rows whose finished surface is the given one, nothing in the other stages.
  static void planRows(const std::vector<int>& surfaces) {
    int r = 0;
    for (int s : surfaces) {
      ++r;
      arrPLAN(etDET).sID(r) = static_cast<std::int16_t>(s);
    }
    contour::DETAILsurfITsize = r;
  }
  /// The cell of a plan stage in a row: its surface, grade and allowance.
  static void setCell(int stage, int row, int s, int it, float zmin) {
    arrPLAN(stage).sID(row) = static_cast<std::int16_t>(s);
    arrPLAN(stage).IT(row) = static_cast<std::int16_t>(it);
    arrPLAN(stage).Zmin(row) = zmin;
  }
  static void drawingPairs(const std::vector<std::pair<int, int>>& pairs) {
    input::DrawingDimPairCount = 0;
    for (const auto& [kh, kk] : pairs) input::DrawingDimPairs(++input::DrawingDimPairCount) = {kh, kk};
  }
  static std::vector<int> row(int r, int n) {
    std::vector<int> v;
    for (int k = 1; k <= n; ++k) v.push_back(TKTHbasesArr(r)(k));
    return v;
  }

  std::map<int, int> dirOf;
};

}  // namespace vz::kernel::plan::testing
