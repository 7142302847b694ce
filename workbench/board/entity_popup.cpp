/*
 * Decides what an entity's popup offers from the position of its class in the registry, and takes
 * an entity off its frame.
 */
#include "workbench/board/entity_popup.h"

#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/oper_frame.h"

namespace vz::board {

TPopupItems SetPopupItems_By_EntityKind(std::int32_t kind) {
  TPopupItems items{};
  // Kind 7 is the common ancestor of bases, runouts and roughness signs: never on the board itself.
  const bool editable = kind == 4 || kind == 5 || kind == 6 || kind == 8 || kind == 9 || kind == 10;
  items[0] = items[1] = editable;
  return items;
}

std::int32_t Get_Entity_Kind_For_Popup(const TvnvxEntity& e) {
  // Classes registered after the last popup kind count as unknown too, so index 11 gives -1.
  const std::int32_t kind = GetEntityClassIndex(e.EntityClassRef);
  return kind >= 0 && kind <= POPUP_LAST_KIND ? kind : -1;
}

bool EraseEntityFromBoard(TKtmWindow& window, TvnvxEntity& e) {
  TvnvxEntityOperFrame* frame = e.OwnerFrame;
  if (!frame) return false;
  // Read before the removal, since e must not be touched once the frame has let go of it.
  const bool wasDim = e.EntityClassRef == &TvnvxEntDim::ClassInfo;
  frame->RemoveEntity(&e);
  if (wasDim) window.Refresh_DimParams_Strip();
  if (TKtmScrollBox* box = window.ScrollBox()) box->Invalidate();
  return true;
}

}  // namespace vz::board
