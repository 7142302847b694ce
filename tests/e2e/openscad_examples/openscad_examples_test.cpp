// The shipped turned examples as 3-D models: each calculated by the real
// workbench and kernel (calculation mode 1, which writes the part's
// contour file), its model written by the visualisation in this process and
// rendered by the real OpenSCAD. The solid's extents must be the drawing's:
// its length along the axis and twice its largest radius, taken from the
// example's surfaces table. A part of several contours (sleeves beside the
// shaft) is thus shown whole, and the model sets every variable it uses.

#include "workbench/cad/tests/openscad_test_env.h"
#include "workbench/cad/visualisation.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/table_models.h"

#include <cmath>
#include <sstream>

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;

namespace {

/// The drawing's extents by its surfaces table: the length between the
/// outermost faces, and twice the largest distance of a surface's end from
/// the axis line (type 4), sorted as stlExtents gives them.
std::vector<double> drawingExtents(const std::string& project) {
  std::istringstream in(project);
  bool on = false;
  struct Seg {
    int type;
    double x1, y1, x2, y2;
  };
  std::vector<Seg> segs;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      on = line.rfind("[surfsPARAM]", 0) == 0;
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!on || line.empty() || line[0] == ';' || eq == std::string::npos) continue;
    std::vector<std::string> f;
    std::stringstream fields(line.substr(eq + 1));
    for (std::string v; std::getline(fields, v, ',');) f.push_back(v);
    if (f.size() < 8) continue;
    try {
      segs.push_back({std::stoi(f[0]), std::stod(f[4]), std::stod(f[5]), std::stod(f[6]), std::stod(f[7])});
    } catch (...) {}
  }
  double axisY = 0, lo = 1e30, hi = -1e30, r = 0;
  for (const auto& s : segs)
    if (s.type == 4) axisY = s.y1;
  for (const auto& s : segs) {
    if (s.type == 4) continue;
    lo = std::min({lo, s.x1, s.x2});
    hi = std::max({hi, s.x1, s.x2});
    r = std::max({r, std::fabs(s.y1 - axisY), std::fabs(s.y2 - axisY)});
  }
  std::vector<double> e{hi - lo, 2 * r, 2 * r};
  std::sort(e.begin(), e.end());
  return e;
}

/// The value of a "NAME=" line of the project text, empty when none.
std::string optionLine(const std::string& project, const std::string& name) {
  std::istringstream in(project);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(name + "=", 0) == 0) return line.substr(name.size() + 1);
  }
  return "";
}

struct OpenSCADExamples : OpenSCADEnv {
  void SetUp() override {
    OpenSCADEnv::SetUp();
    Reset_Options_State();
    Init_Options_At_Program_Start();
    Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  }
  void TearDown() override {
    modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
    clearTableModels();
    OpenSCADEnv::TearDown();
  }
};

}  // namespace

TEST_F(OpenSCADExamples, TurnedExamplesRenderAsDrawn) {
  const fs::path bin = VZ_BIN_DIR;
  ASSERT_TRUE(fs::exists(bin / "kernodLIN.exe")) << "the kernel is built into " << bin;
  ASSERT_TRUE(fs::exists(bin / "vortena-z"));
  ASSERT_EQ(std::system("openscad --version >/dev/null 2>&1"), 0) << "OpenSCAD is not installed";
  const fs::path run = root / "run";
  fs::create_directories(run / "home");
  fs::copy(bin / "vortena-z", run / "vortena-z");
  fs::copy(bin / "kernodLIN.exe", run / "kernodLIN.exe");
  fs::copy(bin / "EXT", run / "EXT", fs::copy_options::recursive);
  const std::int32_t seqOptions[] = {modelState().OPT_IND_CONTOUR_SEQ0, modelState().OPT_IND_CONTOUR_SEQ1,
                                     modelState().OPT_IND_CONTOUR_SEQ2, modelState().OPT_IND_CONTOUR_SEQ3,
                                     modelState().OPT_IND_CONTOUR_SEQ4};
  // ETF, the flat part, has no body of rotation.
  for (const char* example : {"ETA", "ETC", "ETPR1", "ET3", "ETP", "ETK", "ETCONE", "ETADDSURF", "ET3D"}) {
    SCOPED_TRACE(example);
    const std::string text = readText(fs::path(VZ_SOURCE_DIR) / "EXT" / ("VORTENA." + std::string(example)));
    ASSERT_FALSE(text.empty());
    writeText(projectFile, text);
    const std::string r = run.string(), p = projectFile.string();
    const std::string cmd = "cd '" + projectDir.string() + "' && HOME='" + r + "/home' XDG_CONFIG_HOME='" + r +
                            "/home' TMPDIR='" + r + "/home' '" + r + "/vortena-z' --load-prepare-tkr-ttr='" + p +
                            "' --exec-kernod-silence=2 </dev/null >'" + r + "/out.txt' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readText(run / "out.txt");

    Set_Option_Value(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1");
    for (int i = 0; i < 5; ++i) Set_Option_Value(seqOptions[i], optionLine(text, "CONTOUR_SEQ" + std::to_string(i)));
    opened.clear();
    fs::remove(scadFile("Чертеж"));
    After_Kernod_Calc_Visualization(1);
    ASSERT_EQ(opened, std::vector<std::string>{scadFile("Чертеж")});
    const fs::path stl = projectDir / (std::string(example) + ".stl");
    const fs::path log = run / (std::string(example) + ".log");
    ASSERT_EQ(renderStl(opened[0], stl, log), 0) << readText(log);
    EXPECT_EQ(readText(log).find("WARNING"), std::string::npos) << readText(log) << readText(opened[0]);
    const auto want = drawingExtents(text);
    const auto got = stlExtents(stl);
    ASSERT_EQ(got.size(), 3u) << readText(opened[0]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 0.1) << "extent " << k << "\n" << readText(opened[0]);
    if (std::string(example) == "ET3") {
      EXPECT_EQ(want, (std::vector<double>{60, 60, 95}));
    }
    fs::copy_file(opened[0], run / (std::string(example) + ".scad"), fs::copy_options::overwrite_existing);
  }
}
