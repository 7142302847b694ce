#pragma once
// Shared set-up of the contour tests: a part given as surfaces with their
// sketch direction, coordinate and kind, and a message log in place of the
// stopping message routine.

#include "kernel/contour/contour_chain.h"
#include "kernel/contour/contour_messages.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/run_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace vz::kernel::contour::testing {

// Kind codes used by the cases.
inline constexpr int kLeftFace = 1;   // "ЛВ"
inline constexpr int kHole = 2;       // "ОТВ"
inline constexpr int kAxis = 4;       // "ОСЬ"
inline constexpr int kRightFace = 6;  // "ПР"
inline constexpr int kShaft = 7;      // "ВАЛ"

struct Surf {
  int id;
  int dir;  // 1: a line of constant x, 2: a line of constant y
  float coord;
  int kind;
};

struct Msg {
  std::string code;
  std::vector<int> ints;
  bool operator==(const Msg& o) const { return code == o.code && ints == o.ints; }
};

inline std::ostream& operator<<(std::ostream& os, const Msg& m) {
  os << m.code;
  for (int v : m.ints) os << ' ' << v;
  return os;
}

class ContourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Messages that reach the real message routine write their files into a
    // work directory of the test's own.
    m_workDir = std::filesystem::temp_directory_path() / ("vz_contour_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_workDir);
    m_savedWorkDir = frame::WorkDir;
    frame::WorkDir = m_workDir.string() + "/";
    frame::clearFrameTables();
    frame::CommandCode = 0;
    clearContourTables();
    dirBySurfSource = nullptr;
    contourMessageSink = [this](std::string_view code, const std::vector<frame::ErrParam>& params) {
      Msg m{std::string(code), {}};
      for (const auto& p : params)
        if (p.kind == 'I') m.ints.push_back(p.i);
      messages.push_back(m);
      return true;
    };
  }
  void TearDown() override {
    contourMessageSink = nullptr;
    dirBySurfSource = nullptr;
    frame::closeErroutFiles();
    frame::clearFrameTables();
    clearContourTables();
    frame::WorkDir = m_savedWorkDir;
    std::error_code ec;
    std::filesystem::remove_all(m_workDir, ec);
  }

  void definePart(std::initializer_list<Surf> surfs) {
    int rec = 1;
    int pos[3] = {0, 0, 0};
    for (const auto& s : surfs) {
      DETAILsurfIT(rec).sID = static_cast<std::int16_t>(s.id);
      DETAILsurfIT(rec).sType = static_cast<std::int16_t>(s.kind);
      DETAILsurfIT(rec).coordinate = s.coord;
      ++rec;
      const int p = ++pos[s.dir];
      surfListXY[static_cast<std::size_t>(s.dir - 1)](p) = static_cast<std::int16_t>(s.id);
      surfCoordXY[static_cast<std::size_t>(s.dir - 1)](p) = s.coord;
      surfListIKXY(s.dir) = static_cast<std::int16_t>(p);
    }
    DETAILsurfITsize = rec;
    savedDirCount = 2;
  }

  /// The stepped shaft of the contour tests: axis 1; faces 2, 6, 4 at
  /// x = 0, 30, 50; cylinders 3, 5 at y = 10, 6.
  void defineSteppedShaft() {
    definePart({{1, 2, 0.0f, kAxis},
                {2, 1, 0.0f, kLeftFace},
                {3, 2, 10.0f, kShaft},
                {6, 1, 30.0f, kRightFace},
                {5, 2, 6.0f, kShaft},
                {4, 1, 50.0f, kRightFace}});
  }

  void build(std::vector<std::int16_t> list, std::int16_t oper = kPartDrawingOper, std::int16_t contour = 1) {
    list.push_back(0);
    MakeCoord_Mirror_extAXE(contour, list, oper);
  }

  /// The messages whose codes are among `codes`, in the order raised.
  std::vector<Msg> messagesWith(const std::vector<std::string>& codes) const {
    std::vector<Msg> r;
    for (const auto& m : messages)
      for (const auto& c : codes)
        if (m.code == c) r.push_back(m);
    return r;
  }

  std::vector<Msg> messages;

 private:
  std::filesystem::path m_workDir;
  std::string m_savedWorkDir;
};

}  // namespace vz::kernel::contour::testing
