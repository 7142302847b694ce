/*
 * Checks how a CAD program is recognised by its file name, how an outside definition file takes
 * over the KOMPAS row, and how the chosen program and the OpenSCAD launcher are stored and
 * restored. A choice goes into the global cadState() and into the settings, and the start-up
 * function rebuilds the first from the second. Choosing a program also sets the file extension.
 * State and settings last from one call to the next, so the steps inside a test depend on their
 * order.
 */
#include "workbench/cad/cad_programs.h"

#include "workbench/cad/cad_select.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/tests/cad_test_env.h"
#include "workbench/os/codepage.h"

using namespace vz::cad;
using namespace vz::cad::testing;
using vz::model::GetVORTENARegistryValueUTF8;
using vz::model::SetVORTENARegistryValueUTF8;

using CadPrograms = CadEnv;

TEST_F(CadPrograms, TheProgramsNameSelectsItsRowAndTheFileExtension) {
  // The folder and the case of the letters do not matter, and the key may be just a part of the
  // name: acadlt.exe still selects the AutoCAD row.
  const struct {
    const char* file;
    TsetOfCAD row;
    const char* ext;
  } cases[] = {{"/x/acadlt.exe", AutoCAD, ".dwg"}, {"/x/ACAD.EXE", AutoCAD, ".dwg"},  {"/x/bricscad", BricsCAD, ".dwg"},
               {"/x/ncad.exe", nanoCAD, ".dwg"},   {"/x/gcad.exe", GstarCAD, ".dwg"}, {"/x/zwcad.exe", ZWCAD, ".dwg"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetCADindexByExeName(c.file), c.row) << c.file;
    EXPECT_EQ(cadState().CAD_FILE_EXT, c.ext);
    // The mask for files with a K is built from the same extension, so both have to change
    // together.
    EXPECT_EQ(cadState().CAD_FILE_MASK_K, std::string("_????K") + c.ext);
  }
  EXPECT_TRUE(dialogs.texts.empty());
  // nanoCAD.exe holds no row's key (nanoCAD's is NCAD), and neither the
  // definition file nor the KOMPAS program is there.
  EXPECT_EQ(GetCADindexByExeName("/x/nanoCAD.exe"), emptyCAD);
  // With no row found the extension falls back to .CAD and does not keep the .dwg of the last
  // case.
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD");
  EXPECT_TRUE(dialogs.saw("NO KOMPAS EXISITS!!! " + (program / "COMPAS.EXE").string()));
}

TEST_F(CadPrograms, TheDefinitionFileReplacesTheKompasRowAndTheBuiltInRowComesBack) {
  // The brand name is written in code page 866 and compared as UTF-8 below; its Cyrillic letters
  // show that the reader converts it.
  writeText(program / "EXT" / "VORTENA.CAD",
            "[CAD]\nCADBRANDNAME=" + vz::os::utf8ToCp866("МойCAD") +
                "\nCADVER=3.5\nCADEXEFILE=mycad.bin\nCADFULLEXEFILE=/opt/mycad/mycad.bin\nCADEXT=.MYD\n");
  // This name matches no built-in key, so the definition file decides and its program takes the
  // KOMPAS row.
  EXPECT_EQ(Set_CAD_System_From_File("/opt/x/nanoCAD.exe"), KompasCAD);
  const TCADdef& d = cadState().CAD_DEFS[KompasCAD];
  EXPECT_EQ(d.CADBRANDNAME, "МойCAD");
  EXPECT_DOUBLE_EQ(d.CADVER, 3.5);
  // The program's file name is held in upper case, though the definition file has it in lower
  // case.
  EXPECT_EQ(d.CADEXEFILE, "MYCAD.BIN");
  EXPECT_EQ(d.CADLOADKEY, "") << "a missing key is empty";
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".MYD");
  EXPECT_EQ(Load_KOMPAS_or_External_CADdef(KompasCAD), extcadKOMPAS);

  // With the definition file gone and COMPAS.EXE in the program folder, the row must lose the
  // values read before: the brand name, path and extension checked below are the built-in ones
  // again.
  fs::remove(program / "EXT" / "VORTENA.CAD");
  writeText(program / "COMPAS.EXE", "k");
  EXPECT_EQ(Load_KOMPAS_or_External_CADdef(KompasCAD), pureKOMPAS);
  EXPECT_EQ(cadState().CAD_DEFS[KompasCAD].CADBRANDNAME, "КОМПАС");
  EXPECT_EQ(cadState().CAD_DEFS[KompasCAD].CADFULLEXEFILE, (program / "COMPAS.EXE").string());
  // The row is found by the file name alone; the folder /y differs from the program folder.
  EXPECT_EQ(GetCADindexByExeName("/y/COMPAS.EXE"), KompasCAD);
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".FRW");
}

// The selection window: without a program its picture is cleared and there
// is nothing to test or reset; with one it names the program.
TEST_F(CadPrograms, TheSelectionWindowFollowsTheProgramChosen) {
  cadState().CURRENT_CAD = emptyCAD;
  TCADselectView none = Update_CADselect_Form();
  EXPECT_TRUE(none.ImageCleared);
  EXPECT_FALSE(none.TestEnabled);
  EXPECT_FALSE(none.ResetEnabled);
  writeText(program / "COMPAS.EXE", "k");
  // Loading fills the KOMPAS row but does not select it, so CURRENT_CAD is assigned separately
  // before the view is built.
  ASSERT_EQ(Load_KOMPAS_or_External_CADdef(KompasCAD), pureKOMPAS);
  cadState().CURRENT_CAD = KompasCAD;
  TCADselectView kompas = Update_CADselect_Form();
  EXPECT_FALSE(kompas.ImageCleared);
  EXPECT_TRUE(kompas.TestEnabled);
  EXPECT_TRUE(kompas.ResetEnabled);
  EXPECT_EQ(kompas.BrandName, "КОМПАС");
  EXPECT_EQ(kompas.FileName, (program / "COMPAS.EXE").string());
  cadState().CURRENT_CAD = emptyCAD;
}

// Choosing KOMPAS in the selection window: without its program nothing is
// chosen or stored; with it the choice is stored in the settings, so that
// the next start-up links it again.
TEST_F(CadPrograms, ChoosingKompasIsStoredForTheNextStartUp) {
  // The first call finds no COMPAS.EXE, so neither the state nor the settings may change.
  Select_KOMPAS_CAD();
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system"), "");
  EXPECT_TRUE(dialogs.saw("NO KOMPAS EXISITS!!! " + (program / "COMPAS.EXE").string()));
  writeText(program / "COMPAS.EXE", "k");
  // The messages are compared as a whole list below, so the one about the missing program has to
  // go first.
  dialogs.texts.clear();
  Select_KOMPAS_CAD();
  EXPECT_EQ(cadState().CURRENT_CAD, KompasCAD);
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system"), (program / "COMPAS.EXE").string());
  EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Установлена связь с CAD-системой: КОМПАС"});
  // Clearing the choice imitates a new start, in which only the settings can bring KOMPAS back.
  cadState().CURRENT_CAD = emptyCAD;
  Restore_CAD_and_OpenSCAD_Links();
  EXPECT_EQ(cadState().CURRENT_CAD, KompasCAD);
  EXPECT_EQ(cadState().CAD_DEFS[KompasCAD].CADFULLEXEFILE, (program / "COMPAS.EXE").string());
  // A definition file in the data folder names the program instead, and
  // the box says where the definition came from.
  writeText(program / "EXT" / "VORTENA.CAD",
            "[CAD]\nCADBRANDNAME=" + vz::os::utf8ToCp866("МойCAD") + "\nCADEXEFILE=mycad.bin\nCADFULLEXEFILE=" +
                (program / "COMPAS.EXE").string() + "\n");
  dialogs.texts.clear();
  Select_KOMPAS_CAD();
  EXPECT_EQ(cadState().CURRENT_CAD, KompasCAD);
  // The note on the definition file and the link message share one box, so the list holds a single
  // text.
  EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Определение задано внешним файлом VORTENA.CAD\n"
                                                     "Установлена связь с CAD-системой: МойCAD"});
  fs::remove(program / "EXT" / "VORTENA.CAD");
  cadState().CURRENT_CAD = emptyCAD;
}

TEST_F(CadPrograms, StartUpRestoresTheProgramAndTheOpenSCADLauncher) {
  Restore_CAD_and_OpenSCAD_Links();
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD) << "a fresh settings file";
  EXPECT_TRUE(dialogs.texts.empty());
  // With nothing stored, the default launcher stays a relative path; a stored relative path is
  // joined to the program folder, as checked further down.
  EXPECT_EQ(cadState().OPENSCAD_LAUNCHER, "openSCAD/openSCAD.sh");

  // The recorder is a real file whose name selects the ZWCAD row; removing it later plays the part
  // of a program that has been uninstalled.
  const fs::path zw = makeRecorder("zwcad");
  SetVORTENARegistryValueUTF8("CAD-system", zw.string());
  Restore_CAD_and_OpenSCAD_Links();
  EXPECT_EQ(cadState().CURRENT_CAD, ZWCAD);
  EXPECT_EQ(cadState().CAD_DEFS[ZWCAD].CADFULLEXEFILE, zw.string());

  fs::remove(zw);
  SetVORTENARegistryValueUTF8("CAD-system_MUST_DEFINED", "1");
  Restore_CAD_and_OpenSCAD_Links();
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_TRUE(dialogs.saw("NO CAD EXISTS!!! " + zw.string()));
  // The path that no longer leads to a program is erased from the settings, so the next start does
  // not look for it again.
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system"), "");

  // An absolute launcher is used as stored; a relative one lies below the program folder.
  const fs::path launcher = root / "openscad.sh";
  writeText(launcher, "#!/bin/sh\n");
  SetVORTENARegistryValueUTF8("CAD-system_MUST_DEFINED", "0");
  SetVORTENARegistryValueUTF8("OpenSCAD", launcher.string());
  dialogs.texts.clear();
  Restore_CAD_and_OpenSCAD_Links();
  EXPECT_EQ(cadState().OPENSCAD_LAUNCHER, launcher.string());
  EXPECT_TRUE(dialogs.texts.empty());
  SetVORTENARegistryValueUTF8("OpenSCAD", "openSCAD/openSCAD.sh");
  Restore_CAD_and_OpenSCAD_Links();
  // A launcher that is not on disk is reported, yet its full path is still kept in the state.
  EXPECT_EQ(cadState().OPENSCAD_LAUNCHER, (program / "openSCAD" / "openSCAD.sh").string());
  EXPECT_TRUE(dialogs.saw("NO OPENSCAD EXISTS!!! " + cadState().OPENSCAD_LAUNCHER));
  // A launcher chosen in the window is used at once and stored for the next start.
  dialogs.texts.clear();
  Set_OpenSCAD_Launcher(launcher.string());
  EXPECT_EQ(cadState().OPENSCAD_LAUNCHER, launcher.string());
  EXPECT_EQ(GetVORTENARegistryValueUTF8("OpenSCAD"), launcher.string());
  EXPECT_EQ(dialogs.texts,
            std::vector<std::string>{"Установлена связь со следующей версией системы OpenSCAD:\n" + launcher.string()});
}

TEST_F(CadPrograms, ADesktopLinkNamesTheProgramAndTheWarningBoxIsStored) {
  const fs::path link = root / "zw.desktop";
  writeText(link, "[Desktop Entry]\nName=ZW\nExec=/opt/zw/ZWCAD.EXE\n");
  Set_CADselect_MustDefined_Checked(true);
  // The row and the stored path come from the Exec line of the link, not from the link's own file
  // name; the name in capitals matches as well.
  EXPECT_EQ(Set_CAD_System_From_File(link.string()), ZWCAD);
  EXPECT_EQ(cadState().CAD_DEFS[ZWCAD].CADFULLEXEFILE, "/opt/zw/ZWCAD.EXE");
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system"), "/opt/zw/ZWCAD.EXE");
  // The box was ticked before the program was chosen, and choosing it leaves the stored "1" in
  // place.
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system_MUST_DEFINED"), "1");
  // The reset undoes all three traces of a choice: the current row, the stored path and the file
  // extension.
  Reset_CAD_System();
  EXPECT_EQ(cadState().CURRENT_CAD, emptyCAD);
  EXPECT_EQ(GetVORTENARegistryValueUTF8("CAD-system"), "");
  EXPECT_EQ(cadState().CAD_FILE_EXT, ".CAD");
  // While the settings hold no value, 72 is used; the text "120" stored next is read as a number
  // and replaces it.
  EXPECT_EQ(Get_OpenSCAD_FN_Setting(), 72);
  SetVORTENARegistryValueUTF8("OPENSCAD_FN", "120");
  EXPECT_EQ(Get_OpenSCAD_FN_Setting(), 120);
}
