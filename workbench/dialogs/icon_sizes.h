#pragma once
// The icon size every window shares: menus, tool bars and picture buttons
// (the message dialogs' glyphs too) ask for CURRENT_IconsSize.

#include <array>

namespace vz::dialogs {

/// The allowed sizes; index 0 (value 0) stands for "Auto".
inline constexpr std::array<int, 6> ICONS_Sizes = {0, 20, 24, 32, 40, 48};
/// The size used for "Auto".
inline constexpr int ICONS_DefaultSize = 20;

int Get_IconsSize();
/// Takes a size from outside (the settings file): an allowed non-zero size
/// becomes CURRENT_IconsSize, 0 keeps it, any other value is reported in the
/// platform's notice box and ignored.
void Set_EXTRNAL_IconsSize_to_VORTENA_System(int size);
/// The position of the size in ICONS_Sizes, 0 when it is not there.
int IndexOf_IconsSize(int size);

}  // namespace vz::dialogs
