// What a mouse-up on an entity label of a part-model frame does: finishing
// a pick that makes a base, a roughness sign or a treatment layer on one
// surface, or a link, a dimension or a runout between two; snapping a
// runout's label to its leader; and Shift-moves of surfaces and dimensions.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/entity_dialogs.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/number_text.h"
#include "workbench/os/dialog_service.h"
#include "workbench/tables/int_index.h"

#include <cmath>
#include <cstdlib>

namespace vz::board {

namespace {

inline constexpr const char* MSG_BAD_IDID = "{ERR}  BAD IDID @@@: ";
inline constexpr const char* MSG_NO_LINK_1 = "NO LINK in SURF1:";
inline constexpr const char* MSG_NO_LINK_2 = "NO LINK in SURF2:";
inline constexpr const char* FOLLOW_UP_NO_LINK = ". Привязка к соседним поверхностям не установлена.";
inline constexpr const char* FOLLOW_UP_LINKED = " Установлена привязка к соседней поверхности: ";
constexpr int kMinLinePixels = 5;
inline constexpr const char* PROMPT_SECOND_SURFACE = "Выберите идентификатор второй (целевой) поверхности";
/// The second pick of a dimension was refused: the first surface stays picked.
inline constexpr const char* MSG_PICK_ANOTHER_SECOND =
    "Выберите другую вторую (целевую) поверхность или нажмите Esc, чтобы отказаться от размера.";
inline constexpr const char* MSG_DIM_NOT_MADE = "Размер не создан.";
/// The second pick of a runout was refused: the first surface stays picked.
inline constexpr const char* MSG_PICK_ANOTHER_RUNOUT_SECOND =
    "Выберите другую вторую поверхность или нажмите Esc, чтобы отказаться от биения.";
constexpr int kSnapGap = 3;
constexpr int kSnapReach = 6;
constexpr int kVerticalGap = 32;
/// The pick data's class when no command set one (the registry's first class is never made).
constexpr board::TClassRef NO_PICK_CLASS = 0;

bool isClass(board::TClassRef c, const TEntityClass& cls) { return c == GetEntityClassIndex(&cls); }

std::string captionOf(const board::TEntityEdit* e) {
  const auto* l = dynamic_cast<const TEntityLabel*>(e);
  return l ? l->Caption() : std::string();
}

TvnvxEntSurf* surfaceOf(const board::TEntityEdit* e) {
  const auto* l = dynamic_cast<const TEntityLabel*>(e);
  if (!l || l->OwnerEntity().EntityClassRef != &TvnvxEntSurf::ClassInfo) return nullptr;
  return static_cast<TvnvxEntSurf*>(&l->OwnerEntity());
}

void cursorToDefault() {
  if (boardState().BoardScrollBox) boardState().BoardScrollBox->SetCursor(board::crDefault);
}

void clearStatus() {
  if (boardState().KTM_ClearStatus) boardState().KTM_ClearStatus();
}

// Why no dimension can join the two picked surfaces, as the box says it and
// as the status line says it; both empty when one can. A dimension from a
// surface to itself is a row every calculation stops on.
struct PickRefusal {
  std::string box, status;
};

PickRefusal dimensionRefusal(const TvnvxEntSurf& s1, const TvnvxEntSurf& s2) {
  const std::string n1 = std::to_string(s1.SurfID), n2 = std::to_string(s2.SurfID);
  if (&s1 == &s2 || s1.SurfID == s2.SurfID)
    return {
        std::string(MSG_MAKE_DIM_DOUBLE) + " (" + n1 + ").\n" + MSG_PICK_ANOTHER_SECOND,
        "Размер не создан: поверхность " + n1 + " выбрана дважды. Выберите другую вторую поверхность (Esc — отказ)."};
  if (s1.SurfDir != s2.SurfDir)
    return {DimSurfsDiffDirsText(s1, s2) + "\n" + MSG_PICK_ANOTHER_SECOND,
            "Размер не создан: поверхности " + n1 + " и " + n2 + " лежат в разных направлениях (" +
                std::to_string(s1.SurfDir) + " и " + std::to_string(s2.SurfDir) +
                "). Выберите вторую поверхность направления " + std::to_string(s1.SurfDir) + " (Esc — отказ)."};
  return {};
}

// A runout of a surface against itself is a row the runout calculation
// stops on; a runout may join surfaces of two directions (a face against an
// axis), so only the same surface is refused.
PickRefusal runoutRefusal(const TvnvxEntSurf& s1, const TvnvxEntSurf& s2) {
  if (&s1 != &s2 && s1.SurfID != s2.SurfID) return {};
  const std::string n1 = std::to_string(s1.SurfID);
  return {"Биение не создано: поверхность и база биения — одна и та же поверхность (" + n1 + ").\n" +
              MSG_PICK_ANOTHER_RUNOUT_SECOND,
          "Биение не создано: поверхность " + n1 + " выбрана дважды. Выберите другую вторую поверхность (Esc — отказ)."};
}

// A treatment layer is a surface of the part only when an operation gives
// it: its drawing row alone stops every calculation, which finds no
// technological dimension that produces the layer's surface.
std::string layerNeedsOperationText(const TvnvxEntDim& layer) {
  const std::int32_t surf = layer.Surf1 ? layer.Surf1->SurfID : 0;
  const std::string layerSurf = std::to_string(surf + model::DIM_TREATMENT);
  const auto field = [](const std::string& t) { return model::trimBlanks(t); };
  return "Слой ХТО поверхности " + std::to_string(surf) + " создан: строка таблицы «Чертеж» «" + std::to_string(surf) +
         ", " + layerSurf + ", " + field(layer.Nom) + ", " + field(layer.BO) + ", " + field(layer.HO) +
         "».\nДля расчета в таблице «Технология» нужна строка операции ХТО, которая получает поверхность " + layerSurf +
         " (слой поверхности " + std::to_string(surf) + "): без нее расчет остановится.";
}

bool RunoutCalculationOn() {
  const std::int32_t i = model::modelState().OPT_IND_PRINBIEN;
  return i >= 0 && model::trimBlanks(model::Option_Value(i)) == "1";
}

// The refused second pick is undone: the first surface blinks again and the
// pick waits for another second surface.
void refuseSecondPick(board::TEventProcData& d, const PickRefusal& why) {
  auto& st = boardState();
  d.ED2 = nullptr;
  d.Mode = board::_em_ED2_select;
  if (st.CURRENT_EventProc) st.CURRENT_EventProc->Blink_Edit(d.ED1, true, 0);
  if (st.BoardScrollBox) st.BoardScrollBox->SetCursor(board::crHandPoint);
  os::ShowErrorMsg(why.box);
  if (st.KTM_ShowStatusError) st.KTM_ShowStatusError(why.status);
}

// The runout's value label comes to rest against its leader when it is near.
void snapRunoutLabel(TvnvxEntBien& b, TEntityLabel& edit) {
  const std::size_t i = static_cast<std::size_t>(b.IDPointIndex);
  if (i + 1 >= b.ScreenPoints.size()) return;
  const TPoint q0 = b.ScreenPoints[i], q1 = b.ScreenPoints[i + 1];
  switch (GetSegmentOrientation(q0, q1)) {
    case 1:
      if (std::abs(q1.Y - (edit.Top() + edit.Height() + kSnapGap)) <= kSnapReach)
        edit.SetLeftTop(edit.Left(), q1.Y - edit.Height() - kSnapGap);
      break;
    case 2:
      if (std::abs(q1.X - (edit.Left() - kVerticalGap)) <= kSnapReach) edit.SetLeftTop(q1.X + kVerticalGap, edit.Top());
      break;
    default:
      break;
  }
}

// One end of a line being made: the screen point, the surface whose end it
// snapped to (0 none) and which end of it.
struct LineEnd {
  TPoint at;
  std::int32_t surf = 0;
  int end = 0;
};

LineEnd snappedEnd(board::TEventProc& ep, TPoint p, bool snapped) {
  if (!snapped) return {p, 0, 0};
  // The snap points are the two ends of every surface in turn.
  return {p, ep.Get_Snap_Point_ID(), ep.SnapIndex % 2};
}

TPointF modelEnd(TvnvxSurfs_and_DimsOperFrame& f, const LineEnd& e, bool& fromSurface) {
  fromSurface = false;
  if (e.surf >= 1)
    if (TvnvxEntSurf* s = f.FindSurfByID(e.surf)) {
      fromSurface = true;
      return tables::itemAt(s->GetEndPoints(), e.end);
    }
  return ScreenToModelPoint(e.at, f.Scale, f.Origin);
}

bool linkEnd(TvnvxSurfs_and_DimsOperFrame& f, const LineEnd& e, std::int32_t n, const char* refusal) {
  TvnvxEntSurf* s = e.surf >= 1 ? f.FindSurfByID(e.surf) : nullptr;
  if (!s) return false;
  if (s->SetNeighbour(e.end, n, true)) return true;
  os::AppMessageBox_and_LOG(refusal + std::to_string(e.surf));
  return false;
}

}  // namespace

void PartModel_MouseUp(TvnvxEntityOperFrame* frame) {
  auto& st = board::boardState();
  board::TEventProc* ep = st.CURRENT_EventProc;
  board::TEventProcData& d = st.EventProc_Data;
  auto* f = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(frame);
  // A pan ends as a pan even when Ctrl is pressed before its release: its
  // start hid the frame, and no line was drawn.
  if (!ep || !f || st.FrameDragActive || !(d.Shift & board::ssCtrl) || d.Mode != board::_em_Make_Line) {
    ScrollBox_MouseLeftButtonUp_CallBack(frame);
    return;
  }
  LineEnd a = snappedEnd(*ep, {d.X, d.Y}, ep->Snapped);
  const board::TIntPoint q = ep->Find_Snap_Point(d.UpX, d.UpY);
  LineEnd b = q == board::NO_POINT ? LineEnd{{d.UpX, d.UpY}, 0, 0} : snappedEnd(*ep, {q.x, q.y}, true);
  if (f->IsMirrored()) {
    MirrorX_Points(std::span<TPoint>(&a.at, 1), 0, static_cast<float>(f->MirrorAxisX));
    MirrorX_Points(std::span<TPoint>(&b.at, 1), 0, static_cast<float>(f->MirrorAxisX));
  }
  b.at = SnapPoint_XY(a.at, b.at, kMinLinePixels);
  if (std::hypot(b.at.X - a.at.X, b.at.Y - a.at.Y) <= kMinLinePixels) return;
  bool aOnSurface = false, bOnSurface = false;
  const TPointF pa = modelEnd(*f, a, aOnSurface);
  TPointF pb = modelEnd(*f, b, bOnSurface);
  if (!bOnSurface) pb = SnapPointF_XY(pa, pb, 1.0f);
  const std::int32_t n = f->AddSurfaceFromLine(a.surf, b.surf, pa, pb);
  const bool first = linkEnd(*f, a, n, MSG_NO_LINK_1);
  const bool second = linkEnd(*f, b, n, MSG_NO_LINK_2);
  std::string linked = first ? std::to_string(a.surf) + " " : std::string();
  if (second) linked += (first ? "и " : "") + std::to_string(b.surf);
  if (st.KTM_AppendFollowUp)
    st.KTM_AppendFollowUp(linked.empty() ? std::string(FOLLOW_UP_NO_LINK)
                                         : ". " + std::string(FOLLOW_UP_LINKED) + linked);
  clearStatus();
  ep->Reset_Keep_Previous_Mode();
}

void PartModel_LabelHandler(board::TEntityEdit& sender) {
  auto& st = board::boardState();
  board::TEventProcData& d = st.EventProc_Data;
  auto* edit = dynamic_cast<TEntityLabel*>(&sender);
  if (!edit) {
    os::AppMessageBox_and_LOG(MSG_BAD_IDID + captionOf(d.ED1) + " - " + captionOf(d.ED2));
    return;
  }
  auto* frame = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(edit->OwnerEntity().OwnerFrame);
  // The class to make, set by the command that started the pick; none for a select-only pick.
  const bool hasPickClass = d.PickClass != NO_PICK_CLASS;
  int k = 0;
  if (isClass(d.PickClass, TvnvxEntTechBase::ClassInfo)) k = 1;
  else if (isClass(d.PickClass, TvnvxEntRzRa::ClassInfo)) k = 2;
  else if (isClass(d.PickClass, TvnvxEntDim::ClassInfo) && d.ActionArg == 1) k = 3;
  if (k != 0) {
    TvnvxEntSurf* s = surfaceOf(d.ED1);
    cursorToDefault();
    bool made = true;
    std::string layerMade;
    if (frame && s) {
      if (k == 1) frame->AddTechBase(s);
      if (k == 2) frame->AddRzRa(s);
      if (k == 3)
        if (TvnvxEntDim* layer = frame->AddXTO(s)) {
          if (KtmActions().AskLayerThickness(*layer)) {
            layerMade = layerNeedsOperationText(*layer);
          } else {
            frame->RemoveEntity(layer);
            made = false;
          }
        }
    }
    // One surface makes the sign: a later click must not make another on this one.
    if (st.CURRENT_EventProc) st.CURRENT_EventProc->Stop_Select(true);
    if (made) {
      clearStatus();
      if (!layerMade.empty()) os::ShowInfoMsg(layerMade);
    } else {
      os::ShowErrorMsg(MSG_LAYER_NO_THICKNESS);
      if (st.KTM_ShowStatusError) st.KTM_ShowStatusError(MSG_LAYER_NO_THICKNESS);
    }
    if (st.BoardScrollBox) st.BoardScrollBox->Invalidate();
    return;
  }
  TvnvxEntity& owner = edit->OwnerEntity();
  if (owner.EntityClassRef == &TvnvxEntBien::ClassInfo) snapRunoutLabel(static_cast<TvnvxEntBien&>(owner), *edit);
  owner.EntityLabelMoved(*edit);
  if (IsClassAllowed(d, GetEntityClassIndex(&TvnvxEntDimTMAR::ClassInfo)) && (d.Shift & board::ssCtrl)) {
    if (const auto* l = dynamic_cast<TEntityLabel*>(d.ED1);
        l && l->OwnerEntity().EntityClassRef == &TvnvxEntDimTMAR::ClassInfo) {
      auto& m = static_cast<TvnvxEntDimTMAR&>(l->OwnerEntity());
      if (!m.ModelPoints.empty()) m.AttachPoint = m.ModelPoints[0];
    }
    return;
  }
  if (d.Mode == board::_em_ED2_select) {
    if (st.KTM_ShowStatusPrompt) st.KTM_ShowStatusPrompt(PROMPT_SECOND_SURFACE);
  } else if (d.Mode == board::_em_ED_PostSelectAction) {
    TvnvxEntSurf* s1 = surfaceOf(d.ED1);
    TvnvxEntSurf* s2 = surfaceOf(d.ED2);
    if (s1 && s2) {
      PickRefusal why;
      if (isClass(d.PickClass, TvnvxEntDim::ClassInfo)) why = dimensionRefusal(*s1, *s2);
      else if (isClass(d.PickClass, TvnvxEntBien::ClassInfo)) why = runoutRefusal(*s1, *s2);
      if (!why.box.empty()) {
        refuseSecondPick(d, why);
        return;
      }
    }
    cursorToDefault();
    if (isClass(d.PickClass, TvnvxEntDim::ClassInfo)) {
      // The follow-up note says a dimension was made: only when one was.
      if (frame && frame->AddDimension(s1, s2)) clearStatus();
      else if (st.KTM_ShowStatusError) st.KTM_ShowStatusError(MSG_DIM_NOT_MADE);
      return;
    }
    // A runout is calculated only with the runout calculation on: without it
    // the calculation leaves the row aside, and the board it builds has no
    // runout to show. The user hears it where the runout is made.
    if (isClass(d.PickClass, TvnvxEntBien::ClassInfo) && frame && s1 && s2 && !RunoutCalculationOn() &&
        st.KTM_AppendFollowUp)
      st.KTM_AppendFollowUp(std::string(". ") + MSG_RUNOUT_NOT_CALCULATED);
    clearStatus();
    if (isClass(d.PickClass, TvnvxEntSurf::ClassInfo)) {
      if (frame) frame->MakeSurfsLINK_via_ScrollBox_MouseLeftButtonUp_CallBack(s1, s2, true);
      return;
    }
    if (isClass(d.PickClass, TvnvxEntBien::ClassInfo)) {
      if (frame) frame->AddRunout(s1, s2);
      return;
    }
  }
  if (d.Shift & board::ssShift) {
    if (IsClassAllowed(d, GetEntityClassIndex(&TvnvxEntSurf::ClassInfo)) &&
        owner.EntityClassRef == &TvnvxEntSurf::ClassInfo)
      static_cast<TvnvxEntSurf&>(owner).MoveSurfByMouse(*edit);
    if (IsClassAllowed(d, GetEntityClassIndex(&TvnvxEntDim::ClassInfo))) MoveDimByMouse(*edit);
  }
  if (!hasPickClass && d.Action) {
    d.PickedEntity = d.ED1 ? d.ED1->Owner() : nullptr;
    // The action may end the pick, which empties the pick data it is kept in.
    const board::TPickAction action = d.Action;
    action();
  }
}

}  // namespace vz::board
