/*
 * Builds a four-item context menu and shows or hides its items by flags that the shared command
 * object works out for the entity under a label. The flags come back through the Popup.SetItems
 * hook, which the constructor installs and the destructor clears. A chosen item calls the edit or
 * erase command on that same command object.
 */
#include "workbench/board/ui/entity_popup_menu.h"

#include "workbench/board/board_actions.h"

namespace vz::board::ui {

KtmEntityPopupMenu::KtmEntityPopupMenu(TKtmWindow&, QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("PopupMenu_KTM"));
  m_items[0] = addAction(QStringLiteral("Редактировать"), this, [this] { EntityEdit(); });
  m_items[0]->setObjectName(QStringLiteral("MenuItem0"));
  m_items[0]->setToolTip(QStringLiteral("Изменить выбранный объект"));
  m_items[1] = addAction(QStringLiteral("Удалить"), this, [this] { EntityErase(); });
  m_items[1]->setObjectName(QStringLiteral("MenuItem1"));
  m_items[1]->setToolTip(QStringLiteral("Удалить выбранный объект"));
  m_items[2] = addAction(QStringLiteral("Акшен-3"));
  m_items[3] = addAction(QString());
  setToolTipsVisible(true);
  SetItems(SetPopupItems_By_EntityKind(POPUP_HIDE_ALL));
  // The board's commands decide the items; the menu shows what they decide.
  KtmActions().Popup.SetItems = [this](const TPopupItems& items) { SetItems(items); };
}

// The hook captures this menu, so it has to go first; otherwise the commands would call into a
// destroyed object.
KtmEntityPopupMenu::~KtmEntityPopupMenu() { KtmActions().Popup.SetItems = nullptr; }

void KtmEntityPopupMenu::SetItems(const TPopupItems& items) {
  for (int i = 0; i < POPUP_ITEM_COUNT; ++i) m_items[i]->setVisible(items[i]);
}

TvnvxEntity* KtmEntityPopupMenu::PopupEntity() const { return KtmActions().KTM_PopupEntity; }

bool KtmEntityPopupMenu::AdaptTo(TEntityLabel& label) {
  TKtmActions& a = KtmActions();
  // Set before the kind is checked, so the flag stays on even when the label is refused.
  a.PopupFilterOn = true;
  if (Get_Entity_Kind_For_Popup(label.OwnerEntity()) < 0) return false;
  a.SetMenuItems_PopupMenu_KTM_via_EntityType(&label);
  return true;
}

void KtmEntityPopupMenu::OpenFor(TEntityLabel& label, QPoint globalPos) {
  // The items have to be set first, because exec() blocks until the menu closes.
  KtmActions().SetMenuItems_PopupMenu_KTM_via_EntityType(&label);
  exec(globalPos);
}

void KtmEntityPopupMenu::EntityEdit() { KtmActions().ac_EntityEditExecute(); }

void KtmEntityPopupMenu::EntityErase() { KtmActions().ac_EntityEraseExecute(); }

}  // namespace vz::board::ui
