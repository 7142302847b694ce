#pragma once
// The process-wide state of the shell's windows in one object (see
// os/state_slot.h): the one instance of each window, the help file, the icon
// size window's choice, the splash window's fade and the office setting.

#include "workbench/os/state_slot.h"

#include <cstdint>
#include <string>

namespace vz::shell::ui {

class Tfrm_ImageListManage;
class Tfrm_MemoFixFont;
class Tfrm_Notes_IMG_RTF;
class Tfrm_SendEmail;
class Tfrm_SystemConfig;
class Tfrm_TableVariants;
class Tfrm_logo;
class Tfrm_registration_form;
class Tfrm_vorMain;

/// The splash window's minimum display time when none is asked for.
inline constexpr int LOGO_DefaultMinShowMs = 1500;

struct ShellUiState {
  // The one instance of each window (nullptr while it is not made).
  Tfrm_vorMain* frm_vorMain = nullptr;
  Tfrm_Notes_IMG_RTF* frm_Notes_IMG_RTF = nullptr;
  Tfrm_TableVariants* frm_TableVariants_window = nullptr;
  Tfrm_ImageListManage* frm_ImageListManage = nullptr;
  Tfrm_registration_form* frm_registration_form = nullptr;
  Tfrm_MemoFixFont* frm_MemoFixFont = nullptr;
  Tfrm_logo* frm_logo = nullptr;
  Tfrm_SystemConfig* frm_SystemConfig = nullptr;
  Tfrm_SendEmail* frm_SendEmail = nullptr;

  /// The context last asked for (absolute value); 0 before the first request.
  int CURRENT_HelpContext = 0;
  /// The help file in use; empty when none is installed.
  std::string HELP_File;

  int ICONS_Mode = 1;             ///< 1 a size is chosen, -1 "Auto"
  int ICONS_SavedItemIndex = -1;  ///< radio item to return to without applying
  bool ICONS_Accepted = false;    ///< the apply button was pressed in the last showing
  bool ICONS_Closing = false;     ///< between the apply button and its close
  std::string ICONS_InfoText;

  int LOGO_FadeDirection = 1;                  ///< +1 fade in, -1 fade out
  int LOGO_MinShowMs = LOGO_DefaultMinShowMs;  ///< minimum display time
  std::int64_t LOGO_StartTick = 0;             ///< tick count in ms when shown
  int LOGO_Alpha = 0;                          ///< current opacity 0 to 255
  int LOGO_AlphaStep = 7;

  /// One of OFFICE_SettingValues, and its index.
  std::string SYSTEM_OfficeSettings = "SYSTEMOFFICE";
  int SYSTEM_OfficeKind = 0;

  bool operator==(const ShellUiState&) const = default;
};

ShellUiState& shellUiState();
/// Back to a freshly constructed object (the windows themselves are not freed).
void resetShellUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installShellUiState(ShellUiState* s);

}  // namespace vz::shell::ui
