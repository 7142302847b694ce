/*
 * Carries out the choices made in the CAD selection window and gives it the texts and button
 * states to show. Choosing KOMPAS or resetting goes through the functions of the program table,
 * which change cadState() and the settings. Update_CADselect_Form returns a copy, so it has to be
 * called again after a change.
 */
#include "workbench/cad/cad_select.h"

#include "workbench/cad/cad_files.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/model/settings_file.h"
#include "workbench/os/dialog_service.h"

namespace vz::cad {

TCADselectView Update_CADselect_Form() {
  const TCADdef& d = cadState().CAD_DEFS[cadState().CURRENT_CAD];
  TCADselectView v;
  v.FileName = d.CADLNK.empty() ? d.CADFULLEXEFILE : d.CADLNK;
  v.BrandName = d.CADBRANDNAME;
  v.ImageCleared = cadState().CURRENT_CAD == emptyCAD;
  v.TestEnabled = v.ResetEnabled = cadState().CURRENT_CAD != emptyCAD;
  return v;
}

void Select_KOMPAS_CAD() {
  const TKompasKind k = Load_KOMPAS_or_External_CADdef(KompasCAD);
  // The loader has already shown its message and cleared the selection, so nothing is stored.
  if (k == emptyKOMPAS) return;
  Set_CAD_System_Link(cadState().CAD_DEFS[KompasCAD].CADFULLEXEFILE, "", "", "");
  // The search by name takes the first fitting row, and a definition file may name a program that
  // fits an earlier one; this keeps KOMPAS selected.
  cadState().CURRENT_CAD = KompasCAD;
  const std::string brand = cadState().CAD_DEFS[KompasCAD].CADBRANDNAME;
  vz::os::MessageBox_Caption_and_LOG("VORTENA", k == pureKOMPAS ? "Установлена связь с CAD-системой: " + brand
                                                                : "Определение задано внешним файлом VORTENA.CAD\n"
                                                                  "Установлена связь с CAD-системой: " +
                                                                      brand);
}

bool Ask_And_Reset_CAD_System() {
  const std::string brand = cadState().CAD_DEFS[cadState().CURRENT_CAD].CADBRANDNAME;
  // Any answer but yes leaves the link and the setting as they were.
  if (vz::os::AskQuestionDlg_and_LOG(
          CAD_DialogCaption, "Вы действительно хотите сбросить связь\nс CAD-системой " + brand + "?") != vz::os::mrYes)
    return false;
  Reset_CAD_System();
  vz::os::ShowMessage_and_LOG("Связь с CAD-системой сброшена.");
  return true;
}

void Set_OpenSCAD_Launcher(const std::string& path) {
  cadState().OPENSCAD_LAUNCHER = path;
  vz::model::SetVORTENARegistryValueUTF8(SETTING_OpenSCAD, path);
  vz::os::MessageBox_Caption_and_LOG(CAD_DialogCaption,
                                     "Установлена связь со следующей версией системы OpenSCAD:\n" + path);
}

void Set_OpenSCAD_FN_Setting(int value) {
  vz::model::SetVORTENARegistryValueUTF8(SETTING_OpenSCAD_FN, std::to_string(value));
}

}  // namespace vz::cad
