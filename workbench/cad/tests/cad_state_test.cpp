#include "workbench/cad/cad_state.h"

#include "workbench/cad/openscad_model.h"

#include <gtest/gtest.h>

using namespace vz::cad;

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
  EXPECT_EQ(cadState().KOMPAS_BUILTIN_DEF, builtinCadDefs()[KompasCAD]);
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD");
  EXPECT_EQ(cadState().CAD_FILE_MASK_K, "_????K.CAD");
  EXPECT_EQ(cadState().frm_load_expCAD_file.Params.Items.size(), EXPCAD_ParamGroups.size());
  EXPECT_FALSE(cadState().expCAD_ShowModal);
}

TEST(CadState, TheExtensionsReachTheInstalledObject) {
  resetCadState();
  CadState mine;
  installCadState(&mine);
  Set_CAD_File_Extensions(KompasCAD);
  installCadState(nullptr);
  EXPECT_EQ(mine.CAD_FILE_EXT, builtinCadDefs()[KompasCAD].CADEXT);
  EXPECT_EQ(mine.CAD_FILE_EXT_K, "K" + mine.CAD_FILE_EXT);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD") << "the library's own object was not touched";
}
