#pragma once
// The popup of an entity's identifier label: which of its four items the
// kind of the entity offers, and erasing the entity it was opened for.

#include "workbench/board/entity.h"

#include <array>
#include <cstdint>

namespace vz::board {

class TKtmWindow;

inline constexpr int POPUP_ITEM_COUNT = 4;
/// The kind that hides every item of the popup.
inline constexpr std::int32_t POPUP_HIDE_ALL = -65535;
/// The last entity kind a popup accepts (the part-model classes end there).
inline constexpr std::int32_t POPUP_LAST_KIND = 10;

using TPopupItems = std::array<bool, POPUP_ITEM_COUNT>;

/// Edit and erase for surfaces, dimensions, TMAR marks, bases, runouts and
/// roughness signs; nothing for any other kind.
TPopupItems SetPopupItems_By_EntityKind(std::int32_t kind);

/// The kind of the entity a label belongs to; -1 when its class is not registered.
std::int32_t Get_Entity_Kind_For_Popup(const TvnvxEntity& e);

/// Removes the entity from its frame without asking; the strip is rebuilt
/// when it was a dimension, and the board repainted. False when it belongs
/// to no frame.
bool EraseEntityFromBoard(TKtmWindow& window, TvnvxEntity& e);

}  // namespace vz::board
