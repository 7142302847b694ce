#pragma once
// The process-wide state of the calculation runs' windows in one object (see
// os/state_slot.h): the one window of each kind, none until it is made.

#include "workbench/os/state_slot.h"

namespace vz::runs::ui {

class CalcModeSelectWindow;
class Tfrm_Results_view;
class Tfrm_RezultsDiff;

struct RunsUiState {
  /// The one window of the run (none until installed).
  CalcModeSelectWindow* frm_calcmodeselect_window = nullptr;
  /// The one results view window (none until a document is made).
  Tfrm_Results_view* frm_Results_view = nullptr;
  /// The one comparison window of the run (none until the main window makes it).
  Tfrm_RezultsDiff* frm_RezultsDiff = nullptr;

  bool operator==(const RunsUiState&) const = default;
};

RunsUiState& runsUiState();
/// Back to a freshly constructed object.
void resetRunsUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installRunsUiState(RunsUiState* s);

}  // namespace vz::runs::ui
