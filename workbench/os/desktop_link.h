#pragma once
// Desktop links and the kind of a file by its first bytes: a program (Windows
// or 64-bit ELF) or a link (a .desktop file or a Windows shortcut).

#include <string>

namespace vz::os {

/// File kinds. (The names drop a leading underscore of the house names.)
enum class TwinEXE_linEXP_winLNK_linLNK : int {
  absent_ = 0,
  badfile_ = 1,
  winEXE_ = 2,
  linELF_ = 3,
  winLNK_ = 4,
  linDESKTOP_ = 5,
};

enum class TAPP_LNK : int { unknown_ = 0, APP_ = 1, LNK_ = 2 };

/// The "Exec" value of the "Desktop Entry" section; empty when there is none.
std::string GetFileNameFromLink(const std::string& linkFileName);
TwinEXE_linEXP_winLNK_linLNK Get_winEXE_linELF_winLNK_linDESKTOP_Kind(const std::string& fileName);
TAPP_LNK Get_APP_LNK_Kind(const std::string& fileName);

}  // namespace vz::os
