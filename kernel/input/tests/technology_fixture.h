#pragma once
// Shared set-up of the technology-side tests: the drawing-side fixture, clean
// technology and control-card tables, the example shaft's drawing table and
// technology lines in the workbench's column layout (code page 866).
#include "kernel/frame/dispatch_state.h"
#include "kernel/frame/run_tables.h"
#include "kernel/input/control_card.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/technology_reader.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vz::kernel::input::testing {

/// One technology line as the workbench writes it.
inline std::string ttrLine(const std::string& op, int nr, int kr, const std::string& nominal, double bo, double ho,
                           const std::string& grade, const std::string& zmin, int base = 0,
                           const std::string& baseValue = "") {
  char buf[64];
  std::string l = frame::fitWidth(frame::utf8To866(op), 10);
  std::snprintf(buf, sizeof buf, "%4d", base);
  l += buf + frame::fitWidth(baseValue, 10);
  std::snprintf(buf, sizeof buf, "%4d%4d-1", nr, kr);
  l += buf + frame::fitWidth(frame::utf8To866(nominal), 11);
  std::snprintf(buf, sizeof buf, "%7.4f%7.4f", bo, ho);
  l += buf + frame::fitWidth(frame::utf8To866(grade), 4) + frame::fitWidth(zmin, 11);
  return l + frame::fitWidth("-11111.00", 10) + std::string(10, ' ') + frame::fitWidth("shaft.dwg", 50);
}

/// The example shaft's drawing: direction 0 faces 1 (root), 5 and 3;
/// direction 1 the axis 6 with the diameters 2 and 4.
inline std::vector<std::string> exampleShaftTkr() {
  return {tkrRoot(1, "ЛВ", 0),
          tkrRoot(6, "ОСЬ", 1),
          tkrDim(1, 5, "ПР", 0, "120", 0.0, -0.2),
          tkrDim(1, 3, "ПР", 0, "40", 0.1, -0.1),
          tkrDim(6, 2, "ВАЛ", 1, "D30h7", 0.0, -0.021),
          tkrDim(6, 4, "ВАЛ", 1, "D20h9", 0.0, -0.052)};
}

/// The example shaft's technology of direction 0 (faces).
inline std::vector<std::string> exampleShaftFaces() {
  return {ttrLine("", 1, 5, "124", 0.5, -0.5, "14", ""),        ttrLine("5.1", 5, 1, "122.5", 0.0, -0.4, "12", "0.5"),
          ttrLine("5.2", 1, 5, "121", 0.0, -0.4, "12", "0.5"),  ttrLine("10.3", 1, 3, "40.5", 0.0, -0.25, "12", "0.5"),
          ttrLine("15.3", 1, 3, "40", 0.1, -0.1, "11", "0.15"), ttrLine("15.4", 1, 5, "120", 0.0, -0.2, "11", "0.3")};
}

class TechnologyTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    frame::Opt.OPTIMIZATION = 0;
  }
  void TearDown() override { DrawingTest::TearDown(); }
  void writeTtr(const std::vector<std::string>& lines) {
    std::ofstream f(m_workDir / "VORTENA.TTR", std::ios::binary);
    for (const auto& l : lines) f << l << '\n';
  }
  /// Pre-reads the drawing and reads direction d, then the technology of d.
  void readDirection(int d) {
    PreRead_TKR();
    frame::CurrentDirection = d;
    ACADTKR(false);
    messages.clear();
    ACADTTR();
  }
};

}  // namespace vz::kernel::input::testing
