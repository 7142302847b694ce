#include "workbench/board/ui/entity_popup_menu.h"

namespace vz::board::ui {

KtmEntityPopupMenu::KtmEntityPopupMenu(TKtmWindow& window, QWidget* parent) : QMenu(parent), m_window(window) {
  m_items[0] = addAction(QStringLiteral("Редактировать"), this, [this] { EntityEdit(); });
  m_items[0]->setToolTip(QStringLiteral("Изменить выбранный объект"));
  m_items[1] = addAction(QStringLiteral("Удалить"), this, [this] { EntityErase(); });
  m_items[1]->setToolTip(QStringLiteral("Удалить выбранный объект"));
  m_items[2] = addAction(QStringLiteral("Акшен-3"));
  m_items[3] = addAction(QString());
  setToolTipsVisible(true);
  SetItems(SetPopupItems_By_EntityKind(POPUP_HIDE_ALL));
}

void KtmEntityPopupMenu::SetItems(const TPopupItems& items) {
  for (int i = 0; i < POPUP_ITEM_COUNT; ++i) m_items[i]->setVisible(items[i]);
}

bool KtmEntityPopupMenu::AdaptTo(TEntityLabel& label) {
  TvnvxEntity& e = label.OwnerEntity();
  const std::int32_t kind = Get_Entity_Kind_For_Popup(e);
  if (kind < 0) return false;
  m_entity = &e;
  SetItems(SetPopupItems_By_EntityKind(kind));
  return true;
}

void KtmEntityPopupMenu::OpenFor(TEntityLabel& label, QPoint globalPos) {
  AdaptTo(label);
  exec(globalPos);
}

void KtmEntityPopupMenu::EntityEdit() {
  // The editors of the entities are not on this board yet: the menu only closes.
  SetItems(SetPopupItems_By_EntityKind(POPUP_HIDE_ALL));
}

void KtmEntityPopupMenu::EntityErase() {
  if (m_entity) EraseEntityFromBoard(m_window, *m_entity);
  m_entity = nullptr;
  SetItems(SetPopupItems_By_EntityKind(POPUP_HIDE_ALL));
}

}  // namespace vz::board::ui
