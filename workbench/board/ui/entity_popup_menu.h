#pragma once
// The popup menu of an entity's identifier label on the board: it adapts
// its items to the kind of the entity under it before it opens; its two
// items run the board's edit and erase commands on that entity.

#include "workbench/board/board_window.h"
#include "workbench/board/entity_popup.h"

#include <QMenu>

#include <array>

namespace vz::board::ui {

class KtmEntityPopupMenu : public QMenu {
 public:
  KtmEntityPopupMenu(TKtmWindow& window, QWidget* parent);
  ~KtmEntityPopupMenu() override;

  /// Adapts the items to the label's entity. A label of an unregistered
  /// class gives no entity: the items stay as they were and false comes back.
  bool AdaptTo(TEntityLabel& label);
  /// Shows every item by the flags.
  void SetItems(const TPopupItems& items);
  QAction* Item(int i) const { return m_items[i]; }
  TvnvxEntity* PopupEntity() const;
  /// The label's popup: adapted (unless a pick has just adapted it), then opened at the screen point.
  void OpenFor(TEntityLabel& label, QPoint globalPos);

  void EntityEdit();
  void EntityErase();

 private:
  std::array<QAction*, POPUP_ITEM_COUNT> m_items{};
};

}  // namespace vz::board::ui
