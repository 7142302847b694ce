#pragma once
// The process-wide state of the project model's windows, in one object that
// the program owns and installs (a test works on the library's own one).

#include "workbench/os/state_slot.h"

namespace vz::model::ui {

class Tfrm_all_Options;

/// Every process-wide variable of the model's windows.
struct ModelUiState {
  /// The one options window of the run (none until the dialog mode makes it).
  Tfrm_all_Options* frm_all_Options = nullptr;

  bool operator==(const ModelUiState&) const = default;
};

/// The installed state object, or the library's own one.
ModelUiState& modelUiState();
/// Everything back to a freshly constructed object.
void resetModelUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installModelUiState(ModelUiState* state);

}  // namespace vz::model::ui
