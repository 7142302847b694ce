/*
 * Defines the UI state's special members where the dialog type is complete, as its std::unique_ptr
 * needs for destruction, and gives access to the state's slot for reading, resetting and
 * installing.
 */
#include "workbench/dimchain/ui/dimchain_ui_state.h"

#include "workbench/dimchain/ui/calc_mode_dialog.h"

namespace vz::dimchain::ui {

DimchainUiState::DimchainUiState() = default;
DimchainUiState::~DimchainUiState() = default;
DimchainUiState::DimchainUiState(DimchainUiState&&) noexcept = default;
DimchainUiState& DimchainUiState::operator=(DimchainUiState&&) noexcept = default;

DimchainUiState& dimchainUiState() { return os::stateSlotOf<DimchainUiState>().get(); }
void resetDimchainUiState() { os::stateSlotOf<DimchainUiState>().reset(); }
void installDimchainUiState(DimchainUiState* s) { os::stateSlotOf<DimchainUiState>().install(s); }

}  // namespace vz::dimchain::ui
