#pragma once
// The process-wide state of the dimension-chain windows in one object (see
// os/state_slot.h): the method choice dialog, made on first use and kept for
// the run so that it opens with the choice made last.

#include "workbench/os/state_slot.h"

#include <memory>

namespace vz::dimchain::ui {

class Tfrm_dimschain_askuser_calcmodeselect;

struct DimchainUiState {
  // Out of line: the dialog is complete there.
  DimchainUiState();
  ~DimchainUiState();
  DimchainUiState(DimchainUiState&&) noexcept;
  DimchainUiState& operator=(DimchainUiState&&) noexcept;

  /// The method choice dialog (none before its first showing).
  std::unique_ptr<Tfrm_dimschain_askuser_calcmodeselect> AskCalcMode_Form;

  bool operator==(const DimchainUiState&) const = default;
};

DimchainUiState& dimchainUiState();
/// Back to a freshly constructed object (the dialog is freed).
void resetDimchainUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installDimchainUiState(DimchainUiState* s);

}  // namespace vz::dimchain::ui
