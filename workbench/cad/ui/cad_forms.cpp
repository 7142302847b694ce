/*
 * Creates and deletes the CAD windows and runs the main window's CAD commands over them. The
 * windows live as raw pointers in the shared CadUiState, and a null pointer there makes the
 * command that needs it do nothing, so a click before creation or after freeing has no effect. The
 * import and export commands first prepare the exchange state, and the window opens when that
 * preparation succeeds.
 */
#include "workbench/cad/ui/cad_forms.h"

#include "workbench/cad/cad_exchange.h"
#include "workbench/cad/cad_programs.h"
#include "workbench/cad/cad_state.h"
#include "workbench/cad/expcad_import.h"
#include "workbench/cad/ui/cad_exec_window.h"
#include "workbench/cad/ui/cad_select_window.h"
#include "workbench/cad/ui/cad_ui_state.h"
#include "workbench/cad/ui/expcad_import_window.h"
#include "workbench/model/number_text.h"

namespace vz::cad::ui {

void Create_CAD_Forms() {
  auto& ui = cadUiState();
  vz::model::Restore_Program_FormatSettings();
  Install_CAD_Exchange_Routines();
  ui.frm_CADselect = new Tfrm_CADselect();
  Restore_CAD_and_OpenSCAD_Links();
  // The constructor showed the state before the links were restored, so the labels are refreshed
  // here.
  ui.frm_CADselect->Update_CADselect_Form();
  ui.frm_CADexec = new Tfrm_CADexec();
  cadState().frm_load_expCAD_file = freshExpCadImportForm();
  ui.frm_load_expCAD_file_window = new Tfrm_load_expCAD_file();
  // The hook reads the window pointer when it is called; Free_CAD_Forms clears it before deleting
  // the window.
  cadState().expCAD_ShowModal = [] {
    Tfrm_load_expCAD_file* window = cadUiState().frm_load_expCAD_file_window;
    window->showState();
    return window->exec();
  };
}

void Free_CAD_Forms() {
  cadState().expCAD_ShowModal = nullptr;
  cadState().CADexec_TemplateDialog = nullptr;
  auto& ui = cadUiState();
  delete ui.frm_load_expCAD_file_window;
  delete ui.frm_CADexec;
  delete ui.frm_CADselect;
  ui = CadUiState{};
}

namespace {

/// Shows the exchange window modally when it exists and `ready` allows.
void showExchangeWindow(bool ready) {
  Tfrm_CADexec* window = cadUiState().frm_CADexec;
  if (!window || !ready) return;
  window->showState();
  window->exec();
}

}  // namespace

void mcfg_CADClick() {
  auto& ui = cadUiState();
  // Result 1 is an accepted choice; the reset button closes with 3 and skips this refresh.
  if (ui.frm_CADselect && ui.frm_CADselect->exec() == 1) {
    Set_CADexec_Caption_and_Image();
    if (ui.frm_CADexec) ui.frm_CADexec->showState();
  }
}

void mcad_importClick() {
  if (!cadUiState().frm_CADexec) return;
  showExchangeWindow(Prepare_CAD_Exchange_From_Main_Menu());
}

void mcad_exportClick() {
  // The board's command with operation 0: the board itself only adds its
  // selected operation.
  if (!cadUiState().frm_CADexec) return;
  showExchangeWindow(Start_CAD_Exchange(1, 0) == 0);
}

}  // namespace vz::cad::ui
