/*
 * Owns the entities of one operation's sketch and tracks the rectangle they cover. The constructor
 * fills the per-class label tables first, because AddEntity copies handlers from them to the label
 * of the entity it takes in. RecalcFrameBounds turns entity geometry into model bounds, screen
 * bounds and the selection outline, and widens the board-wide extent from which later frames take
 * their origin. The current frame, zoom, extent and drag flag live in the shared board state.
 */
#include "workbench/board/oper_frame.h"

#include "workbench/board/board_state.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/symbol_entities.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>

namespace vz::board {

namespace {

constexpr float kBig = 2147483648.0f;

board::TEventProc* pickState() { return board::boardState().CURRENT_EventProc; }

// The pick state must not keep a label that is about to be freed.
void forgetLabelInPickState(const TEntityLabel* label) {
  board::TEventProc* ep = pickState();
  if (!ep || !label) return;
  ep->Blink_Edit(nullptr, false, 0);
  if (board::boardState().EventProc_Data.ED1 == label || board::boardState().EventProc_Data.ED2 == label)
    ep->Stop_Select(false);
}

// The links between a master and its companion go before either is freed.
void unlinkCompanions(TvnvxEntity& e) {
  // An entity may stand on either side of a pair, so both directions are cut. The back pointer is
  // compared first so that a partner already paired with another entity keeps that link.
  if (e.MasterEntity && e.MasterEntity->Companion == &e) e.MasterEntity->Companion = nullptr;
  if (e.Companion && e.Companion->MasterEntity == &e) e.Companion->MasterEntity = nullptr;
  e.MasterEntity = nullptr;
  e.Companion = nullptr;
}

}  // namespace

TvnvxEntityOperFrame::TvnvxEntityOperFrame(const std::string& operID) {
  auto& st = boardState();
  Scale = st.GlobalZoom;
  FrameVisible = false;
  // Both start values in pixels: the extent's x is kept scaled, its y in model
  // units, and the y flip scales the extent, so an unscaled y would shift every
  // frame up by |min y| * (zoom - 1) pixels and out of the area's top.
  Origin = {-st.GlobalModelExtent.MinX, st.GlobalModelExtent.MinY * st.GlobalZoom};
  SetOperID(operID);
  IDFontHeight = static_cast<float>(st.BoardScrollBox ? std::abs(st.BoardScrollBox->LabelFontHeight())
                                                      : TPlainEntityLabel::DEFAULT_FONT_HEIGHT);
  LabelScale = 1.0f;
  EntityClasses = st.EntityClassRegistry;
  sizeClassTables(EntityClasses.size());
  LinkEntityClassEvents(EntityClasses, EntityLabelMovedProc, st.EntityPopupMenu);
  MirrorAxisX = NO_MIRROR;
  // Both flags belong to the whole board: creating a frame turns outline updates back on and
  // clears the drag flag, whichever frame had set it.
  st.NoScreenUpdate = false;
  st.FrameDragActive = false;
}

TvnvxEntityOperFrame::~TvnvxEntityOperFrame() {
  // Links are cut and labels forgotten while all entities still exist; clearing the list first
  // would leave pointers to freed partners and labels.
  for (auto& e : Entities) {
    unlinkCompanions(*e);
    forgetLabelInPickState(e->IDEdit.get());
  }
  Entities.clear();
  if (GetCurrentFrame() == this) SetCurrentFrame(nullptr, true);
}

void TvnvxEntityOperFrame::sizeClassTables(std::size_t n) {
  // The five tables grow together, so the size of one stands for all; growing keeps the handlers
  // already stored.
  if (ClassPopupMenu.size() >= n) return;
  ClassPopupMenu.resize(n, nullptr);
  ClassDblClick.resize(n);
  ClassMouseDown.resize(n);
  ClassMouseUp.resize(n);
  ClassMouseMove.resize(n);
}

void TvnvxEntityOperFrame::SetOperID(const std::string& operID) {
  OperID = operID;
  std::int64_t v = 0;
  // The text is read as 64 bits and then checked against the 32-bit range, so 3000000000 gives
  // OPERNUM_NOT_INT instead of a wrapped number.
  OperNum =
      TryTextToInt64(operID, v) && v >= INT32_MIN && v <= INT32_MAX ? static_cast<std::int32_t>(v) : OPERNUM_NOT_INT;
}

// ---- entities ------------------------------------------------------------------

TvnvxEntity* TvnvxEntityOperFrame::AddEntity(std::unique_ptr<TvnvxEntity> e) {
  if (!e) return nullptr;
  TvnvxEntity* raw = e.get();
  Entities.push_back(std::move(e));
  raw->OwnerFrame = this;
  raw->SetGeomParams({});
  LinkEntityEvents(*raw);
  // Companion is a plain pointer, so an unowned companion is adopted here. The OwnerFrame test
  // keeps one already in a frame from being owned twice, and stops the recursion when the two
  // point at each other.
  if (raw->Companion && !raw->Companion->OwnerFrame) AddEntity(std::unique_ptr<TvnvxEntity>(raw->Companion));
  return raw;
}

bool TvnvxEntityOperFrame::Contains(const TvnvxEntity* e) const {
  return std::any_of(Entities.begin(), Entities.end(), [e](const auto& p) { return p.get() == e; });
}

void TvnvxEntityOperFrame::RemoveEntity(TvnvxEntity* e) {
  if (!e || !Contains(e)) return;
  if (e->Companion) {
    // The pointer is saved because unlinkCompanions clears it before the companion is removed.
    TvnvxEntity* companion = e->Companion;
    unlinkCompanions(*e);
    RemoveEntity(companion);
  }
  forgetLabelInPickState(e->IDEdit.get());
  unlinkCompanions(*e);
  // The search waits until here because the recursive call may erase from Entities, which would
  // invalidate an earlier iterator. After the erase e is dangling.
  const auto it = std::find_if(Entities.begin(), Entities.end(), [e](const auto& p) { return p.get() == e; });
  if (it != Entities.end()) Entities.erase(it);
}

std::vector<TvnvxEntity*> TvnvxEntityOperFrame::GetEntitiesOfClass(TEntityClassRef c) const {
  std::vector<TvnvxEntity*> out;
  for (const auto& e : Entities)
    if (e->EntityClassRef == c) out.push_back(e.get());
  return out;
}

// ---- drawing and geometry --------------------------------------------------------

bool TvnvxEntityOperFrame::DrawAllEntities() {
  // While a frame is dragged the snapshot picture stands in for the entities. Drag_Start takes
  // that picture before it raises the flag, since this test would otherwise leave it blank.
  if (boardState().FrameDragActive || boardState().BoardFramesState == FRAMES_NONE || !FrameVisible) return false;
  for (const auto& e : Entities) e->Draw();
  return true;
}

TRect TvnvxEntityOperFrame::RecalcFrameBounds() {
  auto& st = boardState();
  // An empty frame keeps its last rectangle, so the inverted start box of ComputeModelBounds does
  // not reach the screen conversion.
  if (Entities.empty()) return ScreenBounds;
  for (const auto& e : Entities) e->SetGeomParams({});
  ComputeModelBounds();
  ScreenBounds = ModelRectToScreenRect(ModelBounds, Scale, Origin);
  if (IsMirrored()) ScreenBounds = MirrorX_Rect(ScreenBounds, static_cast<float>(MirrorAxisX));
  if (!st.NoScreenUpdate && st.SelectionShape)
    st.SelectionShape->SetBounds(ScreenBounds.Left, ScreenBounds.Top, ScreenBounds.Right - ScreenBounds.Left,
                                 ScreenBounds.Bottom - ScreenBounds.Top);
  return ScreenBounds;
}

void TvnvxEntityOperFrame::ComputeModelBounds() {
  TModelRect b{kBig, -kBig, -kBig, kBig};
  for (const auto& e : Entities) {
    // Model y grows upwards, so Top takes the largest value and Bottom the smallest: 10 and 0
    // joined with 30 and -5 give 30 and -5.
    b.Left = std::min(b.Left, e->ModelBounds.Left);
    b.Top = std::max(b.Top, e->ModelBounds.Top);
    b.Right = std::max(b.Right, e->ModelBounds.Right);
    b.Bottom = std::min(b.Bottom, e->ModelBounds.Bottom);
  }
  ModelBounds = b;
  // The extent keeps its x in pixels of the board's zoom and its y in model
  // units; widening it moves where new frames start, never the frames drawn.
  auto& g = boardState().GlobalModelExtent;
  const float zoom = boardState().GlobalZoom;
  // With zoom 2, a Left of -10 and a Bottom of -5 can lower MinX to -20 and MinY to -5. A frame
  // created then starts at Origin (20, -10), since the constructor scales only the y.
  g.MinX = std::min(g.MinX, b.Left * zoom);
  g.MinY = std::min(g.MinY, b.Bottom);
  g.MaxX = std::max(g.MaxX, b.Right * zoom);
  g.MaxY = std::max(g.MaxY, b.Top);
}

void TvnvxEntityOperFrame::MoveOrigin(float dx, float dy) {
  Origin = {Origin.x + dx, Origin.y + dy};
  RecalcFrameBounds();
}

std::int32_t TvnvxEntityOperFrame::SetMirrorAxis(std::int32_t a) {
  // The argument only switches mirroring on or off. The axis goes 15 pixels right of the last
  // computed bounds, so a right edge at 200 gives 215, which is also the result.
  MirrorAxisX = a == NO_MIRROR ? NO_MIRROR : ScreenBounds.Right + 15;
  RecalcFrameBounds();
  return MirrorAxisX;
}

// ---- visibility ----------------------------------------------------------------------

void TvnvxEntityOperFrame::HideAllEntities(bool value) {
  // The former state is saved for RestoreEntitiesVisibility; a second hiding call before the
  // restore would save the hidden state over it. A label-only entity is judged by its label, and
  // counts as hidden without one.
  for (const auto& e : Entities) {
    if (e->LabelOnly) {
      e->SavedVisible = e->IDEdit && e->IDEdit->IsVisible();
      e->ShowIDEdit(value);
    } else {
      e->SavedVisible = e->Visible;
      e->SetVisible(value);
    }
  }
}

void TvnvxEntityOperFrame::RestoreEntitiesVisibility() {
  for (const auto& e : Entities) {
    if (e->LabelOnly) e->ShowIDEdit(e->SavedVisible);
    else e->SetVisible(e->SavedVisible);
  }
}

void SetFrameVisible(TvnvxEntityOperFrame* f, bool value) {
  auto& st = boardState();
  if (!f) return;
  f->FrameVisible = value;
  for (const auto& e : f->Entities) e->SetVisible(value);
  if (st.NoScreenUpdate || !value) return;
  SetCurrentFrame(f, false);
  if (st.SelectionShape) {
    const TRect r = f->RecalcFrameBounds();
    st.SelectionShape->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  }
}

void SetCurrentFrame(TvnvxEntityOperFrame* f, bool clear) {
  auto& st = boardState();
  TvnvxEntityOperFrame* value = clear ? nullptr : f;
  st.FrameWithoutBox = value;
  if (st.BoardScrollBox) st.BoardScrollBox->FrameTag = value;
}

TvnvxEntityOperFrame* GetCurrentFrame() {
  auto& st = boardState();
  return st.BoardScrollBox ? st.BoardScrollBox->FrameTag : st.FrameWithoutBox;
}

// ---- identifier labels -----------------------------------------------------------------

TEntityLabel* TvnvxEntityOperFrame::PlaceEntityIDEdit(TEntityLabel* edit, int x, int y) {
  if (!edit) return nullptr;
  if (x < SCREEN_COORD_MIN || x > SCREEN_COORD_MAX || y < SCREEN_COORD_MIN || y > SCREEN_COORD_MAX) {
    os::ShowErrCodeMsg_and_LOG(MSG_BAD_BOUNDS, true);
    return nullptr;
  }
  // The added letter leaves some slack in the width. Halving is integer division: x 100 with width
  // 31 puts the left edge at 85.
  const int w = edit->MeasureText(edit->Caption() + "z"), h = edit->Height();
  edit->SetBounds(x - w / 2, y - h / 2, w, h);
  TvnvxEntity& owner = edit->OwnerEntity();
  if (owner.EntityClassRef == &TvnvxEntCircleID::ClassInfo && !owner.FloatParams.empty())
    owner.FloatParams[0] = static_cast<TvnvxEntCircleID&>(owner).LabelCircleRadius();
  return edit;
}

void TvnvxEntityOperFrame::LinkEntityClassEvents(const std::vector<TEntityClassRef>& classes, const TLabelProc& handler,
                                                 TPopupMenu* menu) {
  for (TEntityClassRef c : classes) {
    const std::int32_t i = GetEntityClassIndex(c);
    if (i == NOT_FOUND) continue;
    const auto k = static_cast<std::size_t>(i);
    sizeClassTables(k + 1);
    // The handlers look up the pick state at each event instead of capturing it, so they follow a
    // replaced one and do nothing when there is none.
    ClassMouseDown[k] = [](TEntityLabel& l, board::TMouseButton b, board::TShiftState s, int x, int y) {
      if (pickState()) pickState()->EntityEditMouseDown(l, b, s, x, y);
    };
    ClassMouseMove[k] = [](TEntityLabel& l, board::TShiftState s, int x, int y) {
      if (pickState()) pickState()->EntityEditMouseMove(l, s, x, y);
    };
    ClassMouseUp[k] = [](TEntityLabel& l, board::TMouseButton b, board::TShiftState s, int x, int y) {
      if (pickState()) pickState()->EntityEditMouseUp(l, b, s, x, y);
    };
    ClassDblClick[k] = [](TEntityLabel& l) {
      if (pickState()) pickState()->EntityEditDblClick(l);
    };
    ClassPopupMenu[k] = menu;
  }
  if (pickState()) {
    pickState()->OnEntityDblClick = handler;
    pickState()->OnEntityMouseUp = handler;
  }
}

void TvnvxEntityOperFrame::LinkEntityEvents(TvnvxEntity& e) {
  const std::int32_t i = GetEntityClassIndex(e.EntityClassRef);
  if (!e.IDEdit || i == NOT_FOUND || static_cast<std::size_t>(i) >= ClassPopupMenu.size()) return;
  const auto k = static_cast<std::size_t>(i);
  TEntityLabel& l = *e.IDEdit;
  // Only empty slots are filled, so a menu or handler set on the label beforehand stays. The label
  // gets copies, so later changes to the tables do not reach it.
  if (!l.PopupMenu) l.PopupMenu = ClassPopupMenu[k];
  if (!l.OnDblClick) l.OnDblClick = ClassDblClick[k];
  if (!l.OnMouseDown) l.OnMouseDown = ClassMouseDown[k];
  if (!l.OnMouseUp) l.OnMouseUp = ClassMouseUp[k];
  if (!l.OnMouseMove) l.OnMouseMove = ClassMouseMove[k];
}

void EntityLabelMovedProc(board::TEntityEdit& edit) {
  if (auto* label = dynamic_cast<TEntityLabel*>(&edit)) label->OwnerEntity().EntityLabelMoved(*label);
}

}  // namespace vz::board
