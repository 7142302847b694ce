#pragma once
// The process-wide state of the operating-system helpers in one object (see
// state_slot.h): the answers and captions of the message dialogs, the
// presenter that shows them, the one kept error message, the GUI's hook
// for event processing while a process is waited for, and the log file with
// the capture that collects its lines.

#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"
#include "workbench/os/process.h"
#include "workbench/os/state_slot.h"

namespace vz::os {

struct OsState {
  /// Captions and glyph indexes of the Yes, No and Cancel buttons (negative
  /// index: the built-in glyph). The glyph pictures themselves belong to the GUI.
  std::array<std::string, 3> YesNoCancel_Captions{"Да", "Нет", "Отмена"};
  std::array<int, 3> YesNoCancel_ImageIndexes{-5, -6, -3};
  /// The caption of the Ignore button; empty: the built-in one.
  std::string Ignore_Caption;
  /// What a silenced or self-closed dialog answers (starts as 6, Yes).
  int DEFAULT_DialogResult = mrYes;
  /// The last modal result stored by the dialogs.
  int LAST_DialogResult = mrNone;
  /// When true, own dialogs are not shown and answer DEFAULT_DialogResult.
  bool DIALOGS_Silenced = false;
  /// When not empty, the caption of every own dialog.
  std::string DIALOGS_CaptionOverride;
  /// The installed presenter; nullptr: the batch presenter.
  DialogPresenter* presenter = nullptr;
  /// The presenter in force while none is installed. It holds nothing (its
  /// answers come from DEFAULT_DialogResult), so any two compare equal; the
  /// state test checks instead that a reset state falls back to it.
  BatchDialogPresenter batchPresenter;
  /// The message kept by VNVX_SET_LASTERROR until Show_and_Clear_LASTERROR.
  std::string lastErrorText;
  TMsgDlgType lastErrorKind = TMsgDlgType::mtError;
  ProcessMessagesHook processMessages = nullptr;
  /// The log file named by logOpen (closed and unnamed until then).
  LogFileStream logFile;
  /// The innermost live LogCapture; nullptr when none collects.
  LogCapture* logCapture = nullptr;

  bool operator==(const OsState&) const = default;
};

OsState& osState();
/// Back to a freshly constructed object.
void resetOsState();
/// The program hands its own object; nullptr goes back to the library's own.
void installOsState(OsState* s);

}  // namespace vz::os
