#pragma once
// The widget library's standard message boxes, with Russian buttons: the
// plain notice, the question, the application's message box, and the
// stand-in for an own dialog asked for before the container exists.

#include "workbench/os/dialog_service.h"

#include <string_view>

namespace vz::dialogs {

/// A standard box of the kind with the buttons of the set (Russian
/// captions); returns the modal result of the button pressed (2 when the box
/// is closed without a button).
int showPlatformDialog(std::string_view caption, std::string_view text, vz::os::TMsgDlgType kind,
                       vz::os::TMsgDlgButtons buttons);
/// The notice box with OK; an empty caption shows the application's name.
void showPlatformNotice(std::string_view caption, std::string_view text);

/// Flags of the application's message box: buttons in the low four bits,
/// the icon in the next four.
inline constexpr int MB_OK = 0x00;
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_ABORTRETRYIGNORE = 0x02;
inline constexpr int MB_YESNOCANCEL = 0x03;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_RETRYCANCEL = 0x05;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;

/// The application's message box; returns the modal result (1 OK, 2
/// Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int showPlatformMessageBox(std::string_view caption, std::string_view text, int flags);

}  // namespace vz::dialogs
