#pragma once
// The process-wide state of the shell's windows in one object (see
// os/state_slot.h): the one instance of each window, the help file, the icon
// size window's choice, the splash window's fade, the office setting, the
// board window a batch run makes (with its application) and the seams of the
// main window's board and 3-D commands.

#include "workbench/os/state_slot.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>

class QApplication;
class QTabWidget;

namespace vz::board::ui {
class Tfrm_KTM;
}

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

/// The steps of the commands that the board and the 3-D views own; empty
/// while those are not in the build.
struct MainWindowSeams {
  os::Hook<void()> Free_KTM;
  os::Hook<void()> Create_Empty_KTM;
  os::Hook<int(int, int)> Make_KTM_From_Kernel_WorkFiles;
  os::Hook<void(int mode)> After_Kernod_Calc_Visualization;
  os::Hook<void()> Show_KTM_Form;
  os::Hook<bool()> Show_Outline_TKR_On_KTM;
  os::Hook<bool()> Show_Outline_TTR_On_KTM;

  bool operator==(const MainWindowSeams&) const = default;
};

/// A widget the state watches but does not own: it turns null when the widget
/// goes. Two compare equal when both are null or both are set (as os::Hook
/// does): a widget's address says nothing about the state, and what a reset
/// must bring back is "no widget".
template <class T>
class WatchedWidget : public QPointer<T> {
 public:
  using QPointer<T>::QPointer;
  using QPointer<T>::operator=;
  WatchedWidget() = default;
  friend bool operator==(const WatchedWidget& a, const WatchedWidget& b) { return a.isNull() == b.isNull(); }
};

struct ShellUiState {
  // Out of line: the batch application and the board window are complete there.
  ShellUiState();
  ~ShellUiState();
  ShellUiState(ShellUiState&&) noexcept;
  ShellUiState& operator=(ShellUiState&&) noexcept;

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
  /// Opens a help page; empty: the desktop's program for it (tests replace it).
  os::Hook<bool(const std::string& page)> HELP_Opener;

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

  /// The pages whose current one answers the main window's help context.
  WatchedWidget<QTabWidget> HELP_Pages;

  MainWindowSeams MainWindow_Seams;

  // The application a batch run makes for the board, and the board window.
  // The application is declared first so that it is destroyed last;
  // resetShellUiState() frees the window before the application goes.
  std::unique_ptr<QApplication> Batch_Application;
  std::unique_ptr<board::ui::Tfrm_KTM> Board_KTM;
  /// What the batch application is started with; it keeps references to
  /// them, so they live as long as it does (argv is set when it is made).
  int Batch_Argc = 1;
  char Batch_Arg0[10] = "vortena-z";
  char* Batch_Argv[2] = {nullptr, nullptr};

  bool operator==(const ShellUiState&) const = default;
};

ShellUiState& shellUiState();
/// Back to a freshly constructed object: the board window a batch run made is
/// freed (through the board), the other windows themselves are not.
void resetShellUiState();
/// The program hands its own object; nullptr goes back to the library's own.
void installShellUiState(ShellUiState* s);

}  // namespace vz::shell::ui
