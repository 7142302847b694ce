#include "workbench/cad/ui/cad_forms.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/cad/ui/cad_exec_window.h"
#include "workbench/cad/ui/cad_select_window.h"
#include "workbench/cad/ui/expcad_import_window.h"
#include "workbench/model/number_text.h"

namespace vz::cad::ui {

Tfrm_CADselect* frm_CADselect = nullptr;
Tfrm_CADexec* frm_CADexec = nullptr;
Tfrm_load_expCAD_file* frm_load_expCAD_file_window = nullptr;

void Create_CAD_Forms() {
  vz::model::Restore_Program_FormatSettings();
  Install_CAD_Exchange_Routines();
  frm_CADselect = new Tfrm_CADselect();
  Restore_CAD_and_OpenSCAD_Links();
  frm_CADselect->Update_CADselect_Form();
  frm_CADexec = new Tfrm_CADexec();
  clearExpCadImportState();
  frm_load_expCAD_file_window = new Tfrm_load_expCAD_file();
  expCAD_ShowModal = [] {
    frm_load_expCAD_file_window->showState();
    return frm_load_expCAD_file_window->exec();
  };
}

void Free_CAD_Forms() {
  expCAD_ShowModal = nullptr;
  CADexec_TemplateDialog = nullptr;
  delete frm_load_expCAD_file_window;
  delete frm_CADexec;
  delete frm_CADselect;
  frm_load_expCAD_file_window = nullptr;
  frm_CADexec = nullptr;
  frm_CADselect = nullptr;
}

void mcfg_CADClick() {
  if (frm_CADselect && frm_CADselect->exec() == 1) {
    Set_CADexec_Caption_and_Image();
    if (frm_CADexec) frm_CADexec->showState();
  }
}

void mcad_importClick() {
  if (!frm_CADexec || !Prepare_CAD_Exchange_From_Main_Menu()) return;
  frm_CADexec->showState();
  frm_CADexec->exec();
}

void mcad_exportClick() {
  // The board's command with operation 0: the board itself only adds its
  // selected operation.
  if (!frm_CADexec || Start_CAD_Exchange(1, 0) != 0) return;
  frm_CADexec->showState();
  frm_CADexec->exec();
}

}  // namespace vz::cad::ui
