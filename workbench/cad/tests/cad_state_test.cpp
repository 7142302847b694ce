/*
 * Changes the one CAD state object that the library's functions share and compares it with a
 * default-built CadState, which stands for the start state. Resetting, swapping in another object
 * and reaching members through the helper functions are tried in turn. The object outlives a
 * single test, so the tests call resetCadState themselves to keep one test's values out of the
 * next.
 */
#include "workbench/cad/cad_state.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/desktop_opener.h"
#include "workbench/cad/openscad_model.h"
#include "workbench/cad/visualisation.h"
#include "workbench/model/body_contours.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vz::cad;

// All the changes are made together, so the first comparison shows only that at least one of them
// is seen; without it the later equality would also hold if nothing had been changed.
TEST(CadState, ResetGivesAFreshObject) {
  auto& st = cadState();
  st.CADexec.ModeIndex = CADexec_3DMode;
  st.CADexec_TemplateDialog = [](const std::string&) { return std::string("a.dwt"); };
  st.CAD_DEFS[KompasCAD].CADFULLEXEFILE = "/opt/kompas/kompas.exe";
  st.CURRENT_CAD = GstarCAD;
  st.CADselect_MustDefined = true;
  Set_CAD_File_Extensions(KompasCAD);
  st.OPENSCAD_LAUNCHER = "/usr/bin/openscad";
  Add_OpenSCAD_Contour_Line(1, "polygon();");
  st.frm_load_expCAD_file.FileName = "VORTENA.expCAD";
  st.expCAD_ShowModal = [] { return 6; };
  st.WINE_Program = "/bin/true";
  st.CAD_OPER_LIST.Count = 1;
  st.CAD_OPER_LIST.Items[1].Oper = "5";
  st.CAD_MAX_BACKUPS = 3;
  st.CTR_MODEL_EXISTS = true;
  EXPECT_FALSE(cadState() == CadState{});
  resetCadState();
  EXPECT_TRUE(cadState() == CadState{});
  // The fresh object is the start state of the exchange: built-in rows, no
  // program, the extensions of none, the import window's parameter groups.
  EXPECT_EQ(cadState().CAD_DEFS, builtinCadDefs());
  // Kept apart from CAD_DEFS, so a changed path in the KOMPAS row leaves this copy of the built-in
  // row alone.
  EXPECT_EQ(cadState().KOMPAS_BUILTIN_DEF, builtinCadDefs()[KompasCAD]);
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD");
  // The mask ends in the current extension: the KOMPAS one set above must have given way to .CAD
  // here too.
  EXPECT_EQ(cadState().CAD_FILE_MASK_K, "_????K.CAD");
  EXPECT_EQ(cadState().frm_load_expCAD_file.Params.Items.size(), EXPCAD_ParamGroups.size());
  EXPECT_FALSE(cadState().expCAD_ShowModal);
}

TEST(CadState, TheExtensionsReachTheInstalledObject) {
  resetCadState();
  CadState mine;
  installCadState(&mine);
  Set_CAD_File_Extensions(KompasCAD);
  // A null pointer brings the library's own object back. It comes before the checks so that the
  // last one reads that object, and so that no pointer to the local `mine` outlives the test.
  installCadState(nullptr);
  EXPECT_EQ(mine.CAD_FILE_EXT, builtinCadDefs()[KompasCAD].CADEXT);
  EXPECT_EQ(mine.CAD_FILE_EXT_K, "K" + mine.CAD_FILE_EXT);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD") << "the library's own object was not touched";
}

// The seams, the builder, the document opener and the visualisation's board,
// each on its own: changed, the state differs from a fresh one; reset, it
// equals one again and the opener is the desktop's once more.
TEST(CadState, SeamsOpenerAndBoardAreReset) {
  const std::vector<std::pair<const char*, std::function<void(CadState&)>>> changes = {
      {"model possible", [](CadState& s) { s.OpenSCAD_Seams.Check_OpenSCAD_Model_Possible = [] { return true; }; }},
      {"export and open",
       [](CadState& s) { s.OpenSCAD_Seams.Export_OpenSCAD_Model_and_Open = [](int, const std::string&) {}; }},
      {"document opener", [](CadState& s) { s.OpenSCAD_DocumentOpener = nullptr; }},
      {"board builder",
       [](CadState& s) { s.Visualisation_Board.Make_KTM_From_Kernel_WorkFiles = [](bool, bool) { return true; }; }},
      {"board contour",
       [](CadState& s) { s.Visualisation_Board.KTM_ContourFileName = [] { return std::string("a.CTR"); }; }},
  };
  // With one change per round, a member that the comparison or the reset passes over fails under
  // its own label.
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    resetCadState();
    change(cadState());
    EXPECT_FALSE(cadState() == CadState{});
    resetCadState();
    EXPECT_TRUE(cadState() == CadState{});
  }
  EXPECT_TRUE(openSCADDocumentOpener());
  // Addresses are compared, not values: a helper that returned a copy would lose what callers
  // write through it.
  EXPECT_EQ(&openSCADSeams(), &cadState().OpenSCAD_Seams);
  EXPECT_EQ(&visualisationBoard(), &cadState().Visualisation_Board);
}

// The model library reaches the lists through the state's builder.
TEST(CadState, TheInstalledBuilderFillsTheStatesLists) {
  resetCadState();
  // The model library holds its builder pointer outside the CAD state, so resetCadState cannot be
  // relied on to restore it; the test keeps the old one and puts it back at the end.
  vz::model::TOpenSCADBuilder* previous = vz::model::setOpenSCADBuilder(nullptr);
  Install_OpenSCAD_Model_Builder();
  EXPECT_EQ(&vz::model::currentOpenSCADBuilder(), &cadState().OpenSCAD_Builder);
  vz::model::currentOpenSCADBuilder().Add_OpenSCAD_Contour_Line(2, "cube();");
  // List number 2 is element 1, as the numbers count from one. The assertion guards back(), which
  // is undefined on an empty list.
  ASSERT_FALSE(cadState().OpenSCAD_Model_Lists[1].empty());
  EXPECT_EQ(cadState().OpenSCAD_Model_Lists[1].back(), "cube();");
  vz::model::setOpenSCADBuilder(previous);
  resetCadState();
}
