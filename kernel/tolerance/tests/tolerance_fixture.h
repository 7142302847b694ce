#pragma once
// Shared set-up of the tolerance tests: every kernel table cleared, the
// shipped message texts and format catalogue, a work directory of the
// test's own, and the report lines collected. Errors other than E codes
// do not stop (errors switched off), so a routine goes on after them; E
// codes stop the run with frame::KernelStop.

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"
#include "kernel/frame/text_lib.h"
#include "kernel/graphs/chain_tables.h"
#include "kernel/graphs/graphs_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"
#include "kernel/tolerance/chain_equation_tables.h"
#include "kernel/tolerance/grade_assignment.h"
#include "kernel/tolerance/position_tables.h"
#include "kernel/tolerance/scheme_tables.h"
#include "kernel/tolerance/tolerance_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::kernel::tolerance::testing {

class ToleranceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("vz_tolerance_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    clearAll();
    frame::WorkDir = m_dir.string() + "/";
    frame::SetERROUTFile(VZ_SOURCE_DIR "/EXT/", "ERRORS13.CNT");
    ASSERT_EQ(frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
    frame::PrintSinks sinks;
    sinks.log = [this](std::string_view l) { log.emplace_back(l); };
    sinks.message = [](std::string_view) {};
    frame::setPrintSinks(sinks);
    frame::Opt.ERROROFF = 1;
  }
  void TearDown() override {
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
    graphs::clearGraphsTables();
    clearToleranceTables();
    resetGradeLookups();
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
  /// The whole report as UTF-8 text.
  std::string report() const {
    std::string all;
    for (const std::string& l : log) all += frame::cp866ToUtf8(l) + "\n";
    return all;
  }
  /// The machine records of the error file: code, column, row per error.
  std::string errorFile() {
    frame::closeErroutFiles();
    std::ifstream in(m_dir / "VORTENA.ERR", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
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
  /// Vertices 1..n with surface 10 v, all in stage 0.
  static void vertices(int n) {
    graphs::NV = n;
    for (int v = 1; v <= n; ++v) {
      graphs::NPOV(v) = 10 * v;
      graphs::ET(v) = 0;
    }
  }

  const std::filesystem::path& dir() const { return m_dir; }

  std::vector<std::string> log;

 private:
  std::filesystem::path m_dir;
};

}  // namespace vz::kernel::tolerance::testing
