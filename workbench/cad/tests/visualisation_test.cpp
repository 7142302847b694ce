// The visualisation after a calculation with a stand-in board and opener,
// the example shaft from the real kernel's contour rendered by OpenSCAD, and
// the outside geometry program.

#include "workbench/cad/visualisation.h"

#include "workbench/cad/contour_axis.h"
#include "workbench/cad/contour_sequences.h"
#include "workbench/cad/tests/openscad_test_env.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/table_models.h"
#include "workbench/os/os_state.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using namespace vz::model;
using vz::model::testing::ctrBlock;
using vz::model::testing::ctrLine;

namespace {

// The round part of these tests. Its axis is surface 6 and its outline runs over surfaces 1, 2 and
// 3, which is why the sequences set below read "6,1,2,3".
const std::vector<TCTRline> kShaft = shaftDrawing();
// A flat part: none of its lines has type 4, the type an axis line carries, so no main axis is
// found. The board can still be built from it, but no OpenSCAD model is expected.
const std::vector<TCTRline> kPlate = {ctrLine(1, 1, 1, 1, 0, 0, 50, 0), ctrLine(2, 1, 6, 1, 50, 0, 50, 9),
                                      ctrLine(3, 1, 7, 1, 50, 9, 0, 9)};

struct Visualisation : OpenSCADEnv {
  std::vector<std::string> events;  // board, open and show in the order they came
  // The two flags (pre, with3D) of each board build, in call order.
  std::vector<std::pair<bool, bool>> builds;
  bool boardFails = false;
  GridModel gsurf;

  void SetUp() override {
    OpenSCADEnv::SetUp();
    defaultOptions();
    // Adds "open" to the shared event list, so a test can check the order of the model against the
    // board's build and its window. The path still goes to opened, where the tests look for it.
    openSCADDocumentOpener() = [this](const std::string& f) {
      opened.push_back(f);
      events.push_back("open");
      return true;
    };
  }
  // The board's callbacks capture this fixture and the grid table points at its gsurf member. Both
  // are global and outlive the test, so they are cleared before the fixture goes away. The
  // silenced flag is global too, and left on it would reach the next test.
  void TearDown() override {
    visualisationBoard() = {};
    vz::os::osState().DIALOGS_Silenced = false;
    modelState().TABLE_GRIDS[GRID_SURF] = nullptr;
    clearTableModels();
    OpenSCADEnv::TearDown();
  }
  // The options of a project that holds none of its own.
  static void defaultOptions() {
    // Run at set-up and again for every case of the mode table, so that an option set by one case
    // cannot leak into the next.
    Reset_Options_State();
    Init_Options_At_Program_Start();
    Reset_Options_To_Defaults(modelState().vnvxOPTIONS);
  }
  const std::string& ctr() const { return modelState().KERNEL_WORK_FILES[kwfCTR]; }
  std::string xy() const { return ctr() + ".xy"; }

  // A board that builds from a linked copy of the kernel's contour, as the
  // real one does, and reads the 3-D model on the way.
  void installBoard() {
    auto& b = visualisationBoard();
    // The call is recorded before the failure check, so a failed attempt still shows up as
    // "board". The copy gets one extra line end, which makes it differ from the kernel's file: the
    // two can only become equal if the code under test copies the board's file back. The build
    // succeeds only if the model loader returns more than 0.
    b.Make_KTM_From_Kernel_WorkFiles = [this](bool pre, bool with3D) {
      builds.emplace_back(pre, with3D);
      events.push_back("board");
      if (boardFails) return false;
      writeText(xy(), readText(ctr()) + "\n");
      return Load_CTR_Contours_Model(xy(), modelState().CONTOUR_SEQ_Texts, CTR_FILTER_REAL_ONLY, with3D) > 0;
    };
    b.Show_KTM_Form = [this] { events.push_back("show"); };
    b.KTM_ContourFileName = [this] { return xy(); };
  }
  void kernelContour(const std::vector<TCTRline>& lines) { writeText(ctr(), ctrBlock(-1000, lines)); }
};

}  // namespace

TEST_F(Visualisation, OutlineShownAsBoardAndOpenSCADModel) {
  installBoard();
  kernelContour(kShaft);
  Set_Option_Value(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1");
  After_Kernod_Calc_Visualization(1);
  EXPECT_EQ(opened, std::vector<std::string>{modelState().KERNEL_WORK_FILES[kwf3DPrefix] + "Чертеж.scad"});
  // The drawing is written one level above the working directory, not among the kernel's files.
  EXPECT_EQ(fs::path(opened.at(0)).parent_path(), fs::path(modelState().CURRENT_VORz_Files.WorkDir).parent_path());
  EXPECT_NE(readText(opened[0]).find("module ModuleSolid_1_DET(){"), std::string::npos);
  EXPECT_EQ(events, (std::vector<std::string>{"board", "open", "show"})) << "the model before the board window";
  // Exactly one build, with both flags on: the 3-D model is read during that build and not in a
  // second pass.
  EXPECT_EQ(builds, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_EQ(readText(ctr()), readText(xy())) << "the kernel's file takes the board's linked coordinates";
  // The sign tells how the contour uses the axis: negative when the axis only opens it, positive
  // when the contour also closes on the axis.
  EXPECT_EQ(modelState().MainAxe_ID, -6);
}

// Each case puts its options over the defaults, runs one mode and compares the events. None of
// them may open an OpenSCAD model, so the table covers the ways in which the model is left out.
TEST_F(Visualisation, WhatEachModeAndSwitchDoes) {
  struct Case {
    const char* name;
    int mode;
    std::vector<std::pair<std::int32_t, const char*>> options;
    const std::vector<TCTRline>* contour;
    std::vector<std::string> events;
    const char* message;  // a fragment shown to the user
  };
  // The show switch counts as on only when its text is exactly "1": " 1" and "true" both leave the
  // model out. Switching off the board's show option still builds the board but drops "show". Mode
  // 0 does nothing until its draw option is "1", and even then needs the surface coordinates
  // option. Mode 3 does nothing at all.
  const Case cases[] = {
      {"mode 0, defaults", 0, {}, &kShaft, {}, nullptr},
      {"mode 0 without coordinates",
       0,
       {{modelState().OPT_IND_KTM_CALC0_DRAW, "1"}, {modelState().OPT_IND_GS_USESURFCOORDS, "0"}},
       &kShaft,
       {},
       nullptr},
      {"mode 0 drawn", 0, {{modelState().OPT_IND_KTM_CALC0_DRAW, "1"}}, &kShaft, {"board", "show"}, nullptr},
      {"switch with a blank",
       1,
       {{modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, " 1"}},
       &kShaft,
       {"board", "show"},
       nullptr},
      {"switch as a word",
       1,
       {{modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "true"}, {modelState().OPT_IND_KTM_SHOWAFTERCALC, "0"}},
       &kShaft,
       {"board"},
       nullptr},
      {"flat part", 1, {{modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1"}}, &kPlate, {"board", "show"}, nullptr},
      {"stages only", 3, {{modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1"}}, &kShaft, {}, nullptr},
      {"sketches without the options file",
       2,
       {{modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1"}},
       &kShaft,
       {"board"},
       "FileOPT Open Error: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    defaultOptions();
    Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,3");
    for (const auto& [index, value] : c.options) Set_Option_Value(index, value);
    installBoard();
    kernelContour(*c.contour);
    // Without this file mode 2 has no source for its sequences and must report the open error. The
    // other modes do not need it.
    fs::remove(modelState().KERNEL_WORK_FILES[kwfOPT]);
    events.clear();
    opened.clear();
    ask.texts.clear();
    // Emptied so that a sequence found after the run can only have been put there by the run
    // itself.
    modelState().CONTOUR_SEQ_Texts.clear();
    After_Kernod_Calc_Visualization(c.mode);
    EXPECT_EQ(events, c.events);
    EXPECT_TRUE(opened.empty());
    if (c.message) {
      EXPECT_TRUE(ask.saw(c.message));
    }
    // A case without a message must be entirely silent, not merely free of one known text.
    if (!c.message) {
      EXPECT_EQ(ask.texts, std::vector<std::string>{}) << "nothing to tell the user";
    }
    // Mode 2 reads the sequences from the kernel's options file, removed above, so there is no
    // first entry to compare.
    if (c.mode != 2) {
      EXPECT_EQ(modelState().CONTOUR_SEQ_Texts.at(0), "6,1,2,3") << "rebuilt from the options";
    }
  }
}

TEST_F(Visualisation, SketchesTakeTheSequencesOfTheKernelsOptions) {
  installBoard();
  kernelContour(kShaft);
  Set_Option_Value(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1");
  // The project's option and the kernel's file hold different sequences on purpose: a result of
  // "6,1,2" proves that the file won, "6,1,2,3" would mean the option did.
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "6,1,2,3");
  writeText(modelState().KERNEL_WORK_FILES[kwfOPT], "[NOVARIL-TM]\nCONTOUR_SEQ0=6,1,2\n");
  After_Kernod_Calc_Visualization(2);
  EXPECT_EQ(modelState().CONTOUR_SEQ_Texts.at(0), "6,1,2");
  EXPECT_EQ(events, (std::vector<std::string>{"board", "show"})) << "no 3-D model in this mode";
}

TEST_F(Visualisation, FailedBoardEndsTheOutline) {
  installBoard();
  boardFails = true;
  kernelContour(kShaft);
  Set_Option_Value(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1");
  After_Kernod_Calc_Visualization(1);
  EXPECT_TRUE(ask.saw("BAD DETAIL-KTM Error!!!"));
  // Neither "open" nor "show" follows a failed build, although the OpenSCAD switch is on.
  EXPECT_EQ(events, std::vector<std::string>{"board"});
}

// The contour file the real kernel wrote for the example (calculation mode
// 1; tests/data/kernel_outline, written by scripts/write_test_fixtures.sh),
// then the visualisation in this process without a board: the model is read
// straight from the kernel's contour file.
TEST_F(Visualisation, ExampleShaftAfterARealKernelRunRenders) {
  writeText(projectFile, readText(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA"));
  // The kernel does not run here, so its working directory may not exist yet, and the copy below
  // would fail without it.
  fs::create_directories(fs::path(ctr()).parent_path());
  fs::copy_file(fs::path(VZ_TEST_DATA_DIR) / "kernel_outline" / "VORTENA.CTR", ctr(),
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(fs::exists(ctr()));
  const fs::path run = root / "run";
  fs::create_directories(run);

  Set_Option_Value(modelState().OPT_IND_OPENSCAD_SHOWAFTERCALC, "1");
  Set_Option_Value(modelState().OPT_IND_CONTOUR_SEQ0, "-6,1,2,3,4,5");
  After_Kernod_Calc_Visualization(1);
  ASSERT_EQ(opened, std::vector<std::string>{scadFile("Чертеж")});
  const fs::path stl = projectDir / "shaft.stl";
  ASSERT_EQ(renderStl(opened[0], stl, run / "openscad.log"), 0) << readText(run / "openscad.log");
  // The example's surfaces table: faces at x 0 and 120, radii 15 and 10.
  const auto e = stlExtents(stl);
  ASSERT_EQ(e.size(), 3u) << readText(opened[0]);
  // Two extents are the largest diameter, 2 * 15 = 30, and the third is the length, 120 - 0 = 120.
  // The tolerance leaves room for OpenSCAD building round shapes from flat facets.
  EXPECT_NEAR(e[0], 30, 0.1);
  EXPECT_NEAR(e[1], 30, 0.1);
  EXPECT_NEAR(e[2], 120, 0.1);
}

TEST_F(Visualisation, OutsideGeometryProgram) {
  const fs::path exe = program / GeomScale_ProgramName;
  kernelContour(kShaft);
  const std::string kernel = readText(ctr());

  // With no program in place the user is told the full path where it was looked for, and the
  // contour stays as it was.
  Kernod_Vizualization_Vortena_GeomScale();
  EXPECT_TRUE(ask.saw("Внешняя программа улучшения пропорций контура не установлена: " + exe.string()));
  EXPECT_EQ(readText(ctr()), kernel);

  // A program that fails leaves the kernel's contour, and an old result
  // of an earlier run is not taken for this one's.
  writeText(exe, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\nexit 3\n");
  // The script must be executable to be started. It writes its arguments, one per line, into a
  // file beside itself and then exits with code 3.
  fs::permissions(exe, fs::perms::owner_all);
  // A leftover under the name the program gives its result. It must be gone after the failed run,
  // or it could pass for a fresh result.
  writeText(ctr() + ".CTR", "stale\n");
  ask.texts.clear();
  Kernod_Vizualization_Vortena_GeomScale();
  EXPECT_TRUE(ask.saw("программа завершилась с кодом 3"));
  EXPECT_EQ(readText(ctr()), kernel);
  EXPECT_FALSE(fs::exists(ctr() + ".CTR"));
  EXPECT_EQ(readText(program / "args"), ctr() + "\n--SHOW\n");

  // Nobody answering the question starts nothing.
  writeText(exe, "#!/bin/sh\ncp \"$1\" \"$1.CTR\"\necho scaled >> \"$1.CTR\"\n");
  fs::remove(program / "args");
  vz::os::osState().DIALOGS_Silenced = true;
  Kernod_Vizualization_Vortena_GeomScale();
  vz::os::osState().DIALOGS_Silenced = false;
  // This script would add a "scaled" line to its result, so an unchanged contour shows that no
  // result was taken over. The same check serves for the Cancel answer below.
  EXPECT_EQ(readText(ctr()), kernel);
  ask.answers = {vz::os::mrCancel};
  Kernod_Vizualization_Vortena_GeomScale();
  EXPECT_EQ(readText(ctr()), kernel);

  // Yes: the contour is written from the surfaces table and comes back scaled.
  ASSERT_TRUE(loadExampleSurfaces(gsurf));
  Improve_Contour_Proportions();
  const std::string scaled = readText(ctr());
  EXPECT_NE(scaled.find("-1000"), std::string::npos);
  // "scaled\n" is seven characters long, so this compares exactly the end of the file, where the
  // script adds its line.
  EXPECT_EQ(scaled.substr(scaled.size() - 7), "scaled\n");
}
