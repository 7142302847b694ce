#pragma once
// Shared set-up of the stage-plan tests: every kernel table cleared, the
// shipped message texts and format catalogue, a work directory of the test's
// own, and the report lines collected. Errors other than E codes do not stop
// (errors switched off), so a routine goes on after them; E codes stop the
// run with frame::KernelStop.

#include "kernel/contour/detail_dims.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/plan/plan_tables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::kernel::plan::testing {

// Kind codes used by the cases.
inline constexpr int kFace = 1;   // "ЛВ"
inline constexpr int kAxis = 4;   // "ОСЬ"
inline constexpr int kShaft = 7;  // "ВАЛ"

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("vz_plan_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    clearAll();
    frame::WorkDir = m_dir.string() + "/";
    frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
    ASSERT_EQ(frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
    frame::PrintSinks sinks;
    sinks.log = [this](std::string_view l) { log.emplace_back(l); };
    sinks.message = [this](std::string_view l) { messageLines.emplace_back(l); };
    frame::setPrintSinks(sinks);
    frame::Opt.ERROROFF = 1;
    contour::connectDrawingTables();
    contour::dirBySurfSource = [this](int s) {
      const auto it = dirOf.find(s);
      return it == dirOf.end() ? frame::NO_VALUE : it->second;
    };
  }
  void TearDown() override {
    contour::dirBySurfSource = nullptr;
    frame::closeErroutFiles();
    frame::setPrintSinks({});
    frame::resetRunStartup();
    clearAll();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  static void clearAll() {
    frame::clearFrameTables();
    frame::clearFOUTFormats();
    input::clearInputTables();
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
  static void drawingPairs(const std::vector<std::pair<int, int>>& pairs) {
    input::DrawingDimPairCount = 0;
    for (const auto& [kh, kk] : pairs) input::DrawingDimPairs(++input::DrawingDimPairCount) = {kh, kk};
  }
  static std::vector<int> row(int r, int n) {
    std::vector<int> v;
    for (int k = 1; k <= n; ++k) v.push_back(TKTHbasesArr(r)(k));
    return v;
  }

  /// The codes of the messages written to the report, in order.
  std::vector<std::string> codes() const {
    std::vector<std::string> c;
    for (const std::string& l : log)
      if (l.size() >= 5 && l[0] == ' ' && l[1] != ' ' && std::isupper(static_cast<unsigned char>(l[1])) &&
          std::isalnum(static_cast<unsigned char>(l[4])) && (l.size() == 5 || l[5] == ' '))
        c.push_back(l.substr(1, 4));
    return c;
  }
  std::string report() const {
    std::string all;
    for (const std::string& l : log) all += frame::cp866ToUtf8(l) + "\n";
    return all;
  }
  const std::filesystem::path& dir() const { return m_dir; }
  std::string readFile(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream out(m_dir / name, std::ios::binary);
    out << text;
  }

  std::vector<std::string> log;
  std::vector<std::string> messageLines;
  std::map<int, int> dirOf;

 private:
  std::filesystem::path m_dir;
};

}  // namespace vz::kernel::plan::testing
