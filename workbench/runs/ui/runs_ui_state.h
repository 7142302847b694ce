#pragma once
// The process-wide state of the calculation runs' windows in one object (see
// os/state_slot.h): the one window of each kind, none until it is made, and
// the two routines the results document command calls out to.

#include "workbench/os/state_slot.h"

#include <memory>
#include <string>
#include <vector>

namespace vz::runs::ui {

class CalcModeSelectWindow;
class Tfrm_Results_view;
class Tfrm_RezultsDiff;

/// Opens a file in the desktop's default application for it (defined with
/// the results document command).
bool openInDesktopApplication(const std::string& file);

struct RunsUiState {
  /// The one window of the run (none until installed).
  CalcModeSelectWindow* frm_calcmodeselect_window = nullptr;
  /// The one results view window (none until a document is made).
  Tfrm_Results_view* frm_Results_view = nullptr;
  /// The one comparison window of the run (none until the main window makes it).
  Tfrm_RezultsDiff* frm_RezultsDiff = nullptr;
  /// Writes the board's frames as pictures (installed by the board; empty: none).
  os::Hook<std::unique_ptr<std::vector<std::string>>(const std::string& stem)> BoardPicturesWriter;
  /// Opens a written DOCX (tests replace it).
  os::Hook<bool(const std::string& file)> DocxDocumentOpener = openInDesktopApplication;

  bool operator==(const RunsUiState&) const = default;
};

RunsUiState& runsUiState();
/// Back to a freshly constructed object.
void resetRunsUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installRunsUiState(RunsUiState* s);

}  // namespace vz::runs::ui
