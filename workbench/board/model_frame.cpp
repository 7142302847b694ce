/*
 * Keeps the surfaces, dimensions and symbols of one operation, gives the frame its names, and
 * carries out what the user adds, links or erases. Entities enter through AddEntity, which also
 * notes the technological base and applies the cone rule. RemoveEntity works the other way:
 * dependents go first, then the references to the entity, and last the entity itself. The cone
 * collector and the picked entity live in the shared board state, so a frame has to withdraw its
 * own pointers from there when an entity or the frame goes.
 */
#include "workbench/board/model_frame.h"

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_coords.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/dim_names.h"
#include "workbench/model/number_text.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vz::board {

namespace {

const TEntityClass* const kDomainClasses[] = {&TvnvxEntSurf::ClassInfo,     &TvnvxEntDim::ClassInfo,
                                              &TvnvxEntDimTMAR::ClassInfo,  &TvnvxEntbase_bien_rzra::ClassInfo,
                                              &TvnvxEntTechBase::ClassInfo, &TvnvxEntBien::ClassInfo,
                                              &TvnvxEntRzRa::ClassInfo};

// The collector of the board state: every frame adds to and clears the same one.
TConeCollector& cone() { return boardState().Cone; }

board::TEventProc* pickState() { return board::boardState().CURRENT_EventProc; }

// Compares the class by address, so a derived class does not match; code that wants a whole family
// asks InheritsFrom instead.
bool isExactly(const TvnvxEntity* e, const TEntityClass& c) { return e && e->EntityClassRef == &c; }

std::string withFourDigits(std::int32_t n) {
  char buf[24];
  // The sign is dropped and four is a minimum, not a limit: 15 and -15 both give "0015", and 12345
  // stays "12345". Callers mark a negative number themselves with a K.
  std::snprintf(buf, sizeof buf, "%.*d", 4, n < 0 ? -n : n);
  return buf;
}

bool refersTo(const TvnvxEntity& e, const TvnvxEntSurf* s) {
  if (isExactly(&e, TvnvxEntDim::ClassInfo)) {
    const auto& d = static_cast<const TvnvxEntDim&>(e);
    return d.Surf1 == s || d.Surf2 == s;
  }
  if (InheritsFrom(e.EntityClassRef, &TvnvxEntbase_bien_rzra::ClassInfo))
    return static_cast<const TvnvxEntbase_bien_rzra&>(e).RefersTo(s);
  return false;
}

// The entity the pick (and the popup menu) last took must not outlive itself.
void forgetPicked(const TvnvxEntity* e) {
  auto& st = board::boardState();
  if (e && st.EventProc_Data.PickedEntity == e) st.EventProc_Data.PickedEntity = nullptr;
  // The pick may rest on the companion mark and not on the entity itself, so both are compared.
  if (e && e->Companion && st.EventProc_Data.PickedEntity == e->Companion) st.EventProc_Data.PickedEntity = nullptr;
}

}  // namespace

void clearModelFrameState() { boardState().Cone = {}; }

TvnvxSurfs_and_DimsOperFrame::TvnvxSurfs_and_DimsOperFrame(const std::string& operID) : TvnvxEntityOperFrame(operID) {
  DefaultBienValue = DEFAULT_BIEN_VALUE;
  std::vector<TEntityClassRef> domain;
  for (const TEntityClass* c : kDomainClasses) {
    RegisterEntityClass(c);
    domain.push_back(c);
  }
  // Taken after the registration so that the frame's list includes its own classes. The tables
  // below are then grown to that size, never shrunk, before the handlers are linked.
  EntityClasses = boardState().EntityClassRegistry;
  const std::size_t n = EntityClasses.size();
  ClassPopupMenu.resize(std::max(ClassPopupMenu.size(), n), nullptr);
  ClassDblClick.resize(std::max(ClassDblClick.size(), n));
  ClassMouseDown.resize(std::max(ClassMouseDown.size(), n));
  ClassMouseUp.resize(std::max(ClassMouseUp.size(), n));
  ClassMouseMove.resize(std::max(ClassMouseMove.size(), n));
  LinkEntityClassEvents(domain, PartModel_LabelHandler, boardState().BoardPopupMenu);
  if (pickState()) pickState()->OnEntityDblClick = OnEntityIDDblClick;
}

TvnvxSurfs_and_DimsOperFrame::~TvnvxSurfs_and_DimsOperFrame() {
  // The symbols' references and the picked (popup) entity go before the entities do.
  TechBase = nullptr;
  for (const auto& e : Entities) forgetPicked(e.get());
  // The collector may hold surfaces of another frame, so it is emptied only if one of its two
  // belongs here. The whole of it goes, count and step included, since half a pair is of no use.
  if (cone().first && cone().first->OwnerFrame == this) cone() = {};
  if (cone().second && cone().second->OwnerFrame == this) cone() = {};
}

// ---- overrides -----------------------------------------------------------------------------

TEntityLabel* TvnvxSurfs_and_DimsOperFrame::PlaceEntityIDEdit(TEntityLabel* edit, int x, int y) {
  TEntityLabel* placed = TvnvxEntityOperFrame::PlaceEntityIDEdit(edit, x, y);
  if (!edit || !isExactly(&edit->OwnerEntity(), TvnvxEntBien::ClassInfo)) return placed;
  auto& b = static_cast<TvnvxEntBien&>(edit->OwnerEntity());
  // The base label follows only when the runout's own label is placed. Its position comes from the
  // first screen point plus a scaled offset, not from the x and y passed in.
  if (b.BaseLabel && !b.ScreenPoints.empty() && edit == b.IDEdit.get()) {
    const TPoint p0 = b.ScreenPoints[0];
    b.BaseLabel->SetLeftTop(p0.X + RoundHalfEven(BIEN_LABEL_DX * boardState().ScreenSizeFactor),
                            p0.Y - RoundHalfEven(BIEN_LABEL_DY * boardState().ScreenSizeFactor));
  }
  return placed;
}

TvnvxEntity* TvnvxSurfs_and_DimsOperFrame::AddEntity(std::unique_ptr<TvnvxEntity> e) {
  TvnvxEntity* raw = TvnvxEntityOperFrame::AddEntity(std::move(e));
  if (!raw) return raw;
  if (isExactly(raw, TvnvxEntTechBase::ClassInfo)) {
    auto* b = static_cast<TvnvxEntTechBase*>(raw);
    // The last base added becomes the frame's base unless it is marked otherwise; an earlier one
    // stays in the list as an ordinary entity.
    if (!b->NotFrameBase) TechBase = b;
  } else if (isExactly(raw, TvnvxEntSurf::ClassInfo)) {
    raw->LabelOnly = true;
    applyConeRule(static_cast<TvnvxEntSurf&>(*raw));
  }
  return raw;
}

void TvnvxSurfs_and_DimsOperFrame::applyConeRule(TvnvxEntSurf& s) {
  if (!s.HasKind(SURF_ATTR_CONE_SIDE)) {
    // Such a surface has its first end moved by the step of the last complete cone pair and is
    // then blocked from drawing, which also makes isPlaced refuse it. The result therefore depends
    // on the order in which surfaces are added.
    if (model::IsSurfID_3000(s.SurfID)) {
      if (!s.SourcePoints.empty()) {
        const auto [p1, p2] = s.GetEndPoints();
        s.SetLineEnds({p1.x + cone().shift.x, p1.y + cone().shift.y}, p2);
      }
      s.VisibleBlocked = true;
    } else {
      // The step along the cone stays for the unlengthed surfaces that follow.
      cone().count = 0;
      cone().first = cone().second = nullptr;
    }
    return;
  }
  // Further cone sides are ignored until an ordinary surface sets the count back to zero.
  if (cone().count >= 2) return;
  ++cone().count;
  (cone().count == 1 ? cone().first : cone().second) = &s;
  if (cone().count < 2) return;
  const auto [a1, a2] = cone().first->GetEndPoints();
  const float len = GetDistanceF(a1, a2);
  // The step is a vector of length 1 along the first side: from (0, 0) to (3, 4) the length is 5
  // and the step (0.6, 0.8). A side without length gives a zero step instead of a division by
  // zero.
  cone().shift = len > 0 ? TPointF{(a2.x - a1.x) / len, (a2.y - a1.y) / len} : TPointF{0, 0};
  // Calls AddEntity from within AddEntity, which comes back here for the diagonal. The count
  // already stands at 2, so no branch can complete a pair again and the recursion ends.
  AddEntity(TvnvxEntSurf::CreateConeDiagonal(*cone().first, *cone().second, SURF_LINE_WIDTH));
}

std::vector<TvnvxEntity*> TvnvxSurfs_and_DimsOperFrame::SurfaceDependents(const TvnvxEntSurf* s) const {
  std::vector<TvnvxEntity*> out;
  for (const auto& e : Entities)
    if (refersTo(*e, s)) out.push_back(e.get());
  return out;
}

void TvnvxSurfs_and_DimsOperFrame::RemoveEntity(TvnvxEntity* e) {
  // Removal is recursive, so an entity may already be gone when its turn comes; the membership
  // test then passes over it.
  if (!e || !Contains(e)) return;
  if (isExactly(e, TvnvxEntSurf::ClassInfo)) {
    auto* s = static_cast<TvnvxEntSurf*>(e);
    // SurfaceDependents returns a list of its own, so the loop does not walk the frame's entities
    // while they are being removed.
    for (TvnvxEntity* d : SurfaceDependents(s)) RemoveEntity(d);
    if (cone().first == s || cone().second == s) cone() = {};
  }
  if (e == TechBase) TechBase = nullptr;
  forgetPicked(e);
  // The owning dimension is looked up while the mark still exists; afterwards its Companion is
  // cleared so that it does not point to a removed entity.
  TvnvxEntDim* owner =
      isExactly(e, TvnvxEntDimTMAR::ClassInfo) ? FindDimOfTMAR(static_cast<TvnvxEntDimTMAR*>(e)) : nullptr;
  TvnvxEntityOperFrame::RemoveEntity(e);
  if (owner) owner->Companion = nullptr;
}

bool TvnvxSurfs_and_DimsOperFrame::EraseSurface(TvnvxEntSurf* s, bool withDependents) {
  if (!s || !Contains(s)) return false;
  const auto deps = SurfaceDependents(s);
  // With dependents present and no leave to remove them, the user gets a warning and nothing
  // changes. Otherwise a confirmation is still asked for, and only a yes leads to the removal and
  // to true.
  if (!deps.empty() && !withDependents) {
    char text[240];
    std::snprintf(text, sizeof text, MSG_SURF_ERASE_HAS_DEPENDENTS, s->SurfID, static_cast<int>(deps.size()));
    os::ShowWarningMsg(text);
    return false;
  }
  std::string question = "Удалить поверхность " + std::to_string(s->SurfID);
  if (!deps.empty()) question += " и ссылающиеся на неё размеры и обозначения (" + std::to_string(deps.size()) + ")";
  if (os::AskYesNoMsg(question + "?") != os::mrYes) return false;
  RemoveEntity(s);
  return true;
}

// ---- look-ups and names ---------------------------------------------------------------------

TvnvxEntSurf* TvnvxSurfs_and_DimsOperFrame::FindSurfByID(std::int32_t id) const { return FindSurfInFrame(this, id); }

std::int32_t TvnvxSurfs_and_DimsOperFrame::NewSurfaceID(std::int32_t parity, std::int32_t start) const {
  std::int32_t n = start;
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntSurf::ClassInfo)) n = std::max(n, static_cast<TvnvxEntSurf&>(*e).SurfID);
  ++n;
  if (parity != NOT_FOUND) {
    // An odd parity asks for an even number and an even parity for an odd one. With 14 as the
    // highest number, parity 1 gives 16 and parity 0 gives 15; NOT_FOUND takes 15 as it comes.
    const bool wantEven = parity % 2 != 0;
    if ((n % 2 == 0) != wantEven) ++n;
  }
  return n;
}

int TvnvxSurfs_and_DimsOperFrame::BoardIndex() const {
  for (std::size_t i = 0; i < boardState().OperFrames.size(); ++i)
    if (boardState().OperFrames[i].get() == this) return static_cast<int>(i);
  // A frame that has been built but not yet added to the board has no index.
  return -1;
}

namespace detail {
std::string GetSIMPLEOperAlias(std::int32_t numOper, std::int32_t iOper) {
  return std::string(iOper == 1 ? BLANK_ALIAS_PREFIX : OPER_ALIAS_PREFIX) + withFourDigits(numOper);
}
}  // namespace detail

std::string _get_ustanov_suff(const TUstanov* u) { return u && !u->UstNo.empty() ? "." + u->UstNo : std::string(); }

std::string TvnvxSurfs_and_DimsOperFrame::GetOperAlias() const {
  if (IsDrawingFrame()) return DRAWING_ALIAS;
  // The prefix follows the frame's present place on the board, so moving frames can change an
  // alias. Number -15 with setup A ends in "0015K.A" after its prefix.
  return detail::GetSIMPLEOperAlias(OperNum, BoardIndex()) + (OperNum < 0 ? "K" : "") + _get_ustanov_suff(Setup.get());
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string TvnvxSurfs_and_DimsOperFrame::GetOperFileNameTail() const {
  if (IsDrawingFrame()) return {};
  // Uses the same parts as the alias but not the prefix, so the tail does not depend on the
  // frame's place: "_0015K.A".
  return "_" + withFourDigits(OperNum) + (OperNum < 0 ? "K" : "") + _get_ustanov_suff(Setup.get());
}
#pragma GCC diagnostic pop

// ---- visibility groups ------------------------------------------------------------------------

void TvnvxSurfs_and_DimsOperFrame::SetSurfLabelsVisible(bool v) {
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntSurf::ClassInfo)) e->ShowIDEdit(v);
}

void TvnvxSurfs_and_DimsOperFrame::SetDimsVisible(bool v) {
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntDim::ClassInfo) || isExactly(e.get(), TvnvxEntDimTMAR::ClassInfo)) e->SetVisible(v);
}

void TvnvxSurfs_and_DimsOperFrame::SetBiensVisible(bool v) {
  // Runouts and technological bases switch together; RzRa entities are not touched here.
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntBien::ClassInfo) || isExactly(e.get(), TvnvxEntTechBase::ClassInfo))
      e->SetVisible(v);
}

void TvnvxSurfs_and_DimsOperFrame::SetSurfAltTexts(const std::function<std::string(std::int32_t)>& f) {
  if (!f) return;
  for (const auto& e : Entities)
    if (isExactly(e.get(), TvnvxEntSurf::ClassInfo)) {
      const std::int32_t id = static_cast<TvnvxEntSurf&>(*e).SurfID;
      // The text is worked out once and stored; it reaches the labels only through
      // ShowSurfAltCaptions, which falls back to the number for a surface without a stored text.
      SurfAltCaptions[id] = f(id);
    }
}

void TvnvxSurfs_and_DimsOperFrame::ShowSurfAltCaptions(bool useAlt) {
  for (const auto& e : Entities) {
    if (!isExactly(e.get(), TvnvxEntSurf::ClassInfo) || !e->IDEdit) continue;
    const std::int32_t id = static_cast<TvnvxEntSurf&>(*e).SurfID;
    const auto it = SurfAltCaptions.find(id);
    e->IDEdit->SetCaption(useAlt && it != SurfAltCaptions.end() ? it->second : std::to_string(id));
  }
}

// ---- entities made by the user ----------------------------------------------------------------

void TvnvxSurfs_and_DimsOperFrame::AddAndBlink(std::unique_ptr<TvnvxEntity> e) {
  TvnvxEntity* raw = AddEntity(std::move(e));
  if (!raw) return;
  raw->SetVisible(true);
  raw->Draw();
  if (pickState() && raw->IDEdit) pickState()->Blink_Edit(raw->IDEdit.get(), true, BLINK_COUNT);
  // The new entity may reach beyond the old bounds, so they are measured again at the end.
  RecalcFrameBounds();
}

std::int32_t TvnvxSurfs_and_DimsOperFrame::AddSurfaceFromLine(std::int32_t n1, std::int32_t n2, TPointF p1,
                                                              TPointF p2) {
  std::int32_t d = model::Get_DIR_Via_Vector(p1, p2);
  if (d == NOT_FOUND) d = 1;
  d = std::abs(d);
  // The direction less one decides the parity of the number: direction 3 passes 2 and gets an odd
  // number, direction 2 passes 1 and gets an even one. A line without a recognised direction is
  // treated as direction 1.
  const std::int32_t id = NewSurfaceID(d - 1, 0);
  auto s = std::make_unique<TvnvxEntSurf>(id, NEW_SURFACE_TYPE, d - 1, 1, p1, p2, SURF_LINE_WIDTH, 0.0f, 0.0f);
  // The neighbours are set before AddAndBlink takes the surface over.
  s->Neighbours[0] = n1;
  s->Neighbours[1] = n2;
  AddAndBlink(std::move(s));
  return id;
}

std::int32_t MadeDimensionType(const TvnvxEntSurf* s1, const TvnvxEntSurf* s2) {
  // A diameter needs two different surfaces, one of them an axis; the same surface twice, or a
  // missing one, gives the ordinary type.
  const bool fromAxis = s1 && s2 && s1 != s2 && (s1->SurfType == model::SURF_AXIS || s2->SurfType == model::SURF_AXIS);
  return fromAxis ? model::DIM_DIAMETER : NEW_DIM_TYPE;
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
void GiveMadeDimensionItsDefaults(TvnvxEntDim& d, bool withOperationValues) {
  const auto* f = dynamic_cast<const TvnvxSurfs_and_DimsOperFrame*>(d.OwnerFrame);
  // The defaults come from the owning frame, so the dimension must already have been added to it.
  // Only blank fields are filled, and dimensions of the drawing or of the XTO and coating kind are
  // left as they are.
  if (f && !f->IsDrawingFrame() && !d.IsXTOorCOAT()) {
    if (model::trimBlanks(d.Nom).empty()) d.Nom = MADE_NOMINAL_LEFT_TO_KERNEL;
    if (withOperationValues && model::trimBlanks(d.IT).empty()) d.IT = f->get_oper_Common_ITValue();
    if (withOperationValues && model::trimBlanks(d.ZMin).empty()) d.ZMin = f->get_oper_Common_ZminValue();
  }
  // Written after the defaults, so that they are part of the remembered record.
  d.MadeRecord = d.Make_ONE_dim_Fld_Key_string();
}
#pragma GCC diagnostic pop

TvnvxEntDim* TvnvxSurfs_and_DimsOperFrame::AddDimension(TvnvxEntSurf* s1, TvnvxEntSurf* s2) {
  auto d = TvnvxEntDim::Create(NEW_DIM_CAPTION, s1, s2, MadeDimensionType(s1, s2), 0.0f, 0.0f, 0.0f);
  if (!d) return nullptr;
  TvnvxEntDim* raw = d.get();
  AddAndBlink(std::move(d));
  GiveMadeDimensionItsDefaults(*raw);
  if (boardState().Refresh_DimParams_Strip) boardState().Refresh_DimParams_Strip();
  return raw;
}

TvnvxEntDim* TvnvxSurfs_and_DimsOperFrame::AddXTO(TvnvxEntSurf* s) {
  // Both ends are the same surface, which sets it apart from a dimension between two.
  auto d = TvnvxEntDim::Create(NEW_XTO_CAPTION, s, s, model::DIM_TREATMENT, 0.0f, 0.0f, 0.0f);
  if (!d) return nullptr;
  TvnvxEntDim* raw = d.get();
  AddAndBlink(std::move(d));
  GiveMadeDimensionItsDefaults(*raw);
  return raw;
}

TvnvxEntity* TvnvxSurfs_and_DimsOperFrame::AddRunout(TvnvxEntSurf* s1, TvnvxEntSurf* s2) {
  // The surfaces are handed over in reverse, the second one first, so changing the order of the
  // arguments exchanges their roles.
  auto b = TvnvxEntBien::CreateBien(s2, s1, NEW_RUNOUT_VALUE_TEXT);
  if (!b) return nullptr;
  TvnvxEntity* raw = b.get();
  AddAndBlink(std::move(b));
  return raw;
}

TvnvxEntity* TvnvxSurfs_and_DimsOperFrame::AddTechBase(TvnvxEntSurf* s) {
  auto b = std::make_unique<TvnvxEntTechBase>(s, NEW_TECH_BASE_VALUE_TEXT);
  TvnvxEntity* raw = b.get();
  AddAndBlink(std::move(b));
  return raw;
}

TvnvxEntity* TvnvxSurfs_and_DimsOperFrame::AddRzRa(TvnvxEntSurf* s) {
  auto r = std::make_unique<TvnvxEntRzRa>(s, RZRA_DEFAULT_TEXT);
  TvnvxEntity* raw = r.get();
  AddAndBlink(std::move(r));
  return raw;
}

void TvnvxSurfs_and_DimsOperFrame::MakeSurfsLINK_via_ScrollBox_MouseLeftButtonUp_CallBack(TvnvxEntSurf* s1,
                                                                                          TvnvxEntSurf* s2,
                                                                                          bool moveEnds) {
  if (!s1 || !s2) return;
  const std::string numbers = std::to_string(s1->SurfID) + " : " + std::to_string(s2->SurfID);
  // Surfaces of equal direction are refused before any geometry is worked out. Neither surface is
  // altered until the crossing point has been found as well, so a refused link leaves both as they
  // were.
  if (s1->SurfDir == s2->SurfDir) {
    os::ShowErrCodeMsg_and_LOG(MSG_LINK_EQ_DIR + numbers, true);
    return;
  }
  const auto [a1, a2] = s1->GetEndPoints();
  const auto [b1, b2] = s2->GetEndPoints();
  TPointF q;
  if (!LinesIntersectAt(a1, a2, b1, b2, q)) {
    os::ShowErrCodeMsg_and_LOG(MSG_LINK_NO_CROSS + numbers, true);
    return;
  }
  KTM_Link_Surfs_At_Point(*s1, *s2, q, moveEnds);
}

}  // namespace vz::board
