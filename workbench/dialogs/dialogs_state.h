#pragma once
// The process-wide state of the dialogs library in one object (see
// os/state_slot.h): the shared icon size, the own dialog on the screen and
// the presenter the window mode installs into the dialog service.

#include "workbench/dialogs/qt_presenter.h"
#include "workbench/os/state_slot.h"

#include <string>

namespace vz::dialogs {

class TLazMessageDialog;
class Tfrm_Dialogs_Container;

struct DialogsState {
  /// Icon width in pixels used by every image list that asks for it.
  int CURRENT_IconsSize = 20;
  /// Glyph size used in button widths; start-up copies CURRENT_IconsSize into it.
  int DIALOGS_IconsSize = 30;
  /// Milliseconds left before the shown dialog closes itself.
  int PopUp_RemainingMs = 0;
  /// True after the user clicked into the dialog: the count-down stops.
  bool PopUp_Frozen = false;
  /// The dialog's caption without the count-down suffix.
  std::string PopUp_SavedCaption;
  /// The container, created once by the program (nullptr before that).
  Tfrm_Dialogs_Container* frm_Dialogs_Container = nullptr;
  /// The dialog built last; freed when the next one is built.
  TLazMessageDialog* CURRENT_LazMessageDialog = nullptr;
  /// The presenter installQtDialogPresenter hands to the dialog service. It
  /// holds nothing, so any two compare equal; the state test checks instead
  /// that the one installed is this object's.
  QtDialogPresenter qtPresenter;

  bool operator==(const DialogsState&) const = default;
};

DialogsState& dialogsState();
/// Back to a freshly constructed object.
void resetDialogsState();
/// The program hands its own object; nullptr goes back to the library's own.
void installDialogsState(DialogsState* s);

}  // namespace vz::dialogs
