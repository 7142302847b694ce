/*
 * Checks icon sizes against the allowed list and keeps the accepted one in the shared dialogs
 * state.
 */
#include "workbench/dialogs/icon_sizes.h"

#include "workbench/dialogs/dialogs_state.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <string>

namespace vz::dialogs {

int Get_IconsSize() { return dialogsState().CURRENT_IconsSize; }

// Size 24 gives 2; an unlisted 22 gives 0, the same answer as "Auto", so 0 does not prove that the
// size is allowed.
int IndexOf_IconsSize(int size) {
  auto it = std::find(ICONS_Sizes.begin(), ICONS_Sizes.end(), size);
  return it == ICONS_Sizes.end() ? 0 : static_cast<int>(it - ICONS_Sizes.begin());
}

void Set_EXTRNAL_IconsSize_to_VORTENA_System(int size) {
  if (std::find(ICONS_Sizes.begin(), ICONS_Sizes.end(), size) == ICONS_Sizes.end()) {
    // The notice box of the platform, without a log line.
    vz::os::currentDialogPresenter().showNotice(
        "", "ERROR: Set_EXTRNAL_IconsSize_to_VORTENA_System:" + std::to_string(size));
    return;
  }
  if (size != 0) dialogsState().CURRENT_IconsSize = size;
}

}  // namespace vz::dialogs
