#pragma once
// The process-wide state of the CAD exchange's windows in one object (see
// os/state_slot.h): the three windows, created once at start-up before any
// other window and freed at the end of the run.

#include "workbench/os/state_slot.h"

namespace vz::cad::ui {

class Tfrm_CADselect;
class Tfrm_CADexec;
class Tfrm_load_expCAD_file;

struct CadUiState {
  Tfrm_CADselect* frm_CADselect = nullptr;
  Tfrm_CADexec* frm_CADexec = nullptr;
  Tfrm_load_expCAD_file* frm_load_expCAD_file_window = nullptr;

  bool operator==(const CadUiState&) const = default;
};

CadUiState& cadUiState();
/// Back to a freshly constructed object.
void resetCadUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installCadUiState(CadUiState* s);

}  // namespace vz::cad::ui
