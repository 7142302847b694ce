/*
 * Builds a surface entity from plain values, from a cone's two sides or from a contour line, draws
 * it in a style chosen by attribute bits and type, and converts it back to a contour line.
 * ToCTRline and FromCTRline share one field table, and unset values in a record leave the surface
 * as it is. A label drag ends in MoveSurfByScreenDrag, which turns screen positions into a model
 * shift, holds it within the limits from the coordinate lists and passes the new ends to joined
 * neighbours. The state texts at the end let two moments of a frame be compared.
 */
#include "workbench/board/surf_entity.h"

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_coords.h"
#include "workbench/model/part_records.h"
#include "workbench/os/dialog_service.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace vz::board {

const TEntityClass TvnvxEntSurf::ClassInfo{"TvnvxEntSurf", &TvnvxEntLineID::ClassInfo};

namespace {

constexpr int kMaxDir = 9;

void reportWithValue(const char* format, std::int32_t value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  os::ShowErrCodeMsg_and_LOG(text, true);
}

bool isSetInt(std::int32_t v) { return v != UNSET_I; }
// Reals at or below -11110.9 count as not set, so a record cannot carry a coordinate that low.
bool isSetReal(float v) { return v > -11110.9f; }

}  // namespace

TvnvxEntSurf::TvnvxEntSurf(std::int32_t id, std::int32_t surfType, std::int32_t surfDir, std::int32_t surfAttr,
                           TPointF p1, TPointF p2, float width, float labelDX, float labelDY)
    : TvnvxEntLineID(&ClassInfo, std::to_string(id), SURF_LABEL_COLOR, arrow_NONE, p1, p2, width, labelDX, labelDY) {
  ScaledPenWidth = RoundHalfEven(width);
  SurfID = id;
  SurfType = surfType;
  // A bad type or direction does not stop construction: the value is replaced and reported, so the
  // caller still gets an entity. The replacement direction -1 keeps the surface out of the
  // coordinate lists, as do 2 to 9, which are accepted here.
  if (!model::isKnownSurfType(surfType)) {
    SurfType = SURF_TYPE_CONSTRUCTION;
    reportWithValue(MSG_SURF_TYPE_ERROR, surfType);
  }
  SurfDir = surfDir;
  if (surfDir < 0 || surfDir > kMaxDir) {
    SurfDir = SURF_DIR_REJECTED;
    reportWithValue(MSG_SURF_DIR_ERROR, surfDir);
  }
  SurfAttr = surfAttr;
  SurfGroup = SURF_GROUP_NONE;
  Neighbours[0] = Neighbours[1] = 0;
  ContourNo = UNSET_I;
  if (SurfAttr == SURF_ATTR_REFERENCE_COPY) {
    IDFontColor = clYellow;
    IDColor = clGray;
    if (IDEdit) {
      IDEdit->SetFontColor(IDFontColor);
      IDEdit->SetColor(IDColor);
    }
  }
  EntityClassRef = &ClassInfo;
  TvnvxEntSurf::SetVisible(false);
}

std::unique_ptr<TvnvxEntSurf> TvnvxEntSurf::CreateConeDiagonal(const TvnvxEntSurf& a, const TvnvxEntSurf& b,
                                                               float width) {
  const std::int32_t base = model::GetSurfID_Base(a.SurfID);
  // The user drew the cone: the box says in words what the two sides lack,
  // without a code line that would carry no number of its own.
  char text[400];
  if (base != model::GetSurfID_Base(b.SurfID)) {
    // The suggested pair is built from the first side's base without its sign: base 12 or -12
    // suggests 1012 and 2012.
    const std::int32_t pair = base < 0 ? -base : base;
    std::snprintf(text, sizeof text, MSG_BAD_CONEDIAGS, a.SurfID, b.SurfID, 1000 + pair, 2000 + pair);
    os::ShowErrCodeMsg_and_LOG(text, false);
    return nullptr;
  }
  const auto [a1, a2] = a.GetEndPoints();
  const auto [b1, b2] = b.GetEndPoints();
  TPointF c, fa, fb;
  if (!GetCommonEndPointF(a1, a2, b1, b2, c, fa, fb)) {
    std::snprintf(text, sizeof text, MSG_BAD_CONEDIAGS_POINTS, a.SurfID, b.SurfID);
    os::ShowErrCodeMsg_and_LOG(text, false);
    return nullptr;
  }
  return std::make_unique<TvnvxEntSurf>(base, SURF_TYPE_CONSTRUCTION, 0, SURF_ATTR_CONE_DIAGONAL, fa, fb, width, 0.0f,
                                        0.0f);
}

std::unique_ptr<TvnvxEntSurf> TvnvxEntSurf::CreateFromCTRline(const model::TCTRline& line) {
  auto s = std::make_unique<TvnvxEntSurf>(line.sID, line.sType, line.coordDir, line.sAttr, TPointF{line.x1, line.y1},
                                          TPointF{line.x2, line.y2}, SURF_LINE_WIDTH, 0.0f, 0.0f);
  // The constructor has just set the group and contour number to their empty values, so these go
  // in afterwards. Neighbours, ITText, Zmin and the operation number are not taken here but by
  // FromCTRline.
  s->ContourNo = line.sContour;
  s->SurfGroup = line.sGroup;
  s->OwnerNo = line.sOwner;
  s->ExtAxis = line.sExtAxe;
  return s;
}

// ---- drawing ------------------------------------------------------------------------

void TvnvxEntSurf::Draw() {
  if (HasKind(SURF_ATTR_CONE_SIDE)) DrawLineAlways();
  else TvnvxEntLineID::Draw();
}

void TvnvxEntSurf::SetCanvasStyle() {
  auto& st = boardState();
  if (!st.BoardCanvas) return;
  TPen& pen = st.BoardCanvas->Pen;
  TBrush& brush = st.BoardCanvas->Brush;
  // The order decides: the cone bits win over the axis type, and the side bit over the diagonal
  // bit.
  if (HasKind(SURF_ATTR_CONE_SIDE)) {
    pen = {clRed, 1, psDot, false};
    brush = {clBlue, bsCross};
  } else if (HasKind(SURF_ATTR_CONE_DIAGONAL)) {
    pen = {clBlue, ScaledPenWidth, psSolid, false};
    brush = {clBlue, bsDiagCross};
  } else if (SurfType == SURF_TYPE_AXIS) {
    pen = {clBlue, 1, psDashDot, false};
    brush = {clBlue, bsClear};
  } else {
    const std::int32_t w = UpdateScaledPenWidth(PenWidth);
    pen = {clPurple, w, psSolid, true};
    brush.Color = clPurple;
    // These tests add up, with the later one winning on colour: bits 16 and 1024 together give a
    // red line two wider than normal.
    if (HasKind(SURF_ATTR_EMPHASIS)) pen.Width = w + 2, pen.Color = brush.Color = clBlue;
    if (HasKind(SURF_ATTR_RED)) pen.Color = brush.Color = clRed;
    if (HasKind(SURF_ATTR_GREEN_RED)) pen.Color = clGreen, brush.Color = clRed;
  }
}

// ---- queries and conversions ------------------------------------------------------------

float TvnvxEntSurf::GetBaseAngle() const {
  constexpr float pi = std::numbers::pi_v<float>;
  const auto [p1, p2] = GetEndPoints();
  float a = GetLineAngle(p1, p2);
  // Turning the angle into the upper half makes it independent of which end comes first: -pi/2
  // becomes pi/2. Type 2 then gives 3pi/2 and type 6 gives -pi/2.
  if (std::sin(a) < 0) a += pi;
  switch (SurfType) {
    case 1:
    case 7:
      return a;
    case 2:
      return a + pi;
    case 6:
      return -a;
    case SURF_TYPE_AXIS:
      os::ShowErrCodeMsg_and_LOG(MSG_AXE_NOT_BASE + std::to_string(SurfID), true);
      return a;
    default:
      os::ShowErrCodeMsg_and_LOG(MSG_SURF_BASE_BAD_TYPE + std::to_string(SurfType), true);
      return a;
  }
}

namespace {

/// The integer fields a surface and its contour line share, both ways.
constexpr std::pair<std::int32_t model::TCTRline::*, std::int32_t TvnvxEntSurf::*> kCTRlineFields[] = {
    {&model::TCTRline::coordDir, &TvnvxEntSurf::SurfDir}, {&model::TCTRline::sContour, &TvnvxEntSurf::ContourNo},
    {&model::TCTRline::sType, &TvnvxEntSurf::SurfType},   {&model::TCTRline::sAttr, &TvnvxEntSurf::SurfAttr},
    {&model::TCTRline::sOwner, &TvnvxEntSurf::OwnerNo},   {&model::TCTRline::sExtAxe, &TvnvxEntSurf::ExtAxis},
    {&model::TCTRline::sGroup, &TvnvxEntSurf::SurfGroup},
};

}  // namespace

// The record starts from the model's empty line, so every field this
// surface does not carry reads "not set".
void TvnvxEntSurf::ToCTRline(model::TCTRline& line) const {
  model::Init_CTRline(line);
  const auto [p1, p2] = GetEndPoints();
  // The number is written without its sign, while the neighbour references below keep theirs,
  // because there the sign tells the kind of joint.
  line.sID = std::abs(SurfID);
  for (const auto& [field, member] : kCTRlineFields) line.*field = this->*member;
  line.x1 = p1.x, line.y1 = p1.y, line.x2 = p2.x, line.y2 = p2.y;
  line.sNear1 = Neighbours[0];
  line.sNear2 = Neighbours[1];
  if (OwnerFrame) line.sOper = OwnerFrame->OperNum;
  std::int64_t it = 0;
  line.sIT = TryTextToInt64(ITText, it) && it >= INT32_MIN && it <= INT32_MAX ? static_cast<std::int32_t>(it) : 0;
  line.sZmin = Zmin;
}

void TvnvxEntSurf::FromCTRline(const model::TCTRline& line) {
  if (isSetInt(line.sID)) {
    SurfID = line.sID;
    if (IDEdit) {
      // The caption is refitted and stays centred where it was.
      const int cx = IDEdit->Left() + IDEdit->Width() / 2;
      IDEdit->SetCaption(std::to_string(SurfID));
      const int w = IDEdit->MeasureText(IDEdit->Caption() + "z");
      IDEdit->SetBounds(cx - w / 2, IDEdit->Top(), w, IDEdit->Height());
    }
  }
  // The operation number belongs to the frame, so taking it from one surface changes it for all
  // surfaces of that frame.
  if (isSetInt(line.sOper) && OwnerFrame) OwnerFrame->OperNum = line.sOper;
  for (const auto& [field, member] : kCTRlineFields)
    if (isSetInt(line.*field)) this->*member = line.*field;
  auto [p1, p2] = GetEndPoints();
  const T2FloatPoints before{p1, p2};
  // Coordinates are taken one by one, so a record with only x1 set changes just that value and
  // keeps the other three.
  if (isSetReal(line.x1)) p1.x = line.x1;
  if (isSetReal(line.y1)) p1.y = line.y1;
  if (isSetReal(line.x2)) p2.x = line.x2;
  if (isSetReal(line.y2)) p2.y = line.y2;
  // The drawn segment follows taken coordinates, so the surface is shown and
  // dragged where its record says.
  if (!SamePointF(before[0], p1, 0) || !SamePointF(before[1], p2, 0)) SetLineEnds(p1, p2);
  if (isSetInt(line.sNear1)) Neighbours[0] = line.sNear1;
  if (isSetInt(line.sNear2)) Neighbours[1] = line.sNear2;
  if (isSetInt(line.sIT)) ITText = std::to_string(line.sIT);
  if (isSetReal(line.sZmin)) Zmin = line.sZmin;
}

bool TvnvxEntSurf::SetNeighbour(int index, std::int32_t neighbourID, bool check) {
  if (index != 0 && index != 1) return false;
  // With check on, the number is looked up as it stands, sign included. Setting 0 or a middle
  // reference -n therefore needs check off, unless a surface really bears that number.
  if (check && !FindSurfInFrame(OwnerFrame, neighbourID)) return false;
  Neighbours[index] = neighbourID;
  return true;
}

void TvnvxEntSurf::GetEndPoints(TPointF& p1, TPointF& p2) const {
  p1 = SourcePoints.size() > 0 ? SourcePoints[0] : UNSET_POINT;
  p2 = SourcePoints.size() > 1 ? SourcePoints[1] : UNSET_POINT;
}

T2FloatPoints TvnvxEntSurf::GetEndPoints() const {
  T2FloatPoints e;
  GetEndPoints(e[0], e[1]);
  return e;
}

TvnvxEntSurf* FindSurfInFrame(const TvnvxEntityOperFrame* frame, std::int32_t id) {
  if (!frame) return nullptr;
  // The class is compared exactly, which makes the cast valid and leaves out classes derived from
  // it. The returned pointer still belongs to the frame.
  for (const auto& e : frame->Entities)
    if (e->EntityClassRef == &TvnvxEntSurf::ClassInfo && static_cast<TvnvxEntSurf&>(*e).SurfID == id)
      return static_cast<TvnvxEntSurf*>(e.get());
  return nullptr;
}

// ---- dragging --------------------------------------------------------------------------

void TvnvxEntSurf::MoveSurfByMouse(TEntityLabel& edit) {
  if (edit.OwnerEntity().EntityClassRef != &ClassInfo) return;
  const board::TEventProcData& d = board::boardState().EventProc_Data;
  static_cast<TvnvxEntSurf&>(edit.OwnerEntity()).MoveSurfByScreenDrag({d.X, d.Y}, {d.UpX, d.UpY});
}

void TvnvxEntSurf::setMainCoord(TPointF& p1, TPointF& p2, float value) const {
  if (SurfDir == 0) p1.x = p2.x = value;
  else p1.y = p2.y = value;
}

void TvnvxEntSurf::MoveSurfByScreenDrag(TPoint start, TPoint current) {
  if (!OwnerFrame) return;
  // SurfDir picks which coordinate is overwritten below, so a segment lying in the other direction
  // would be collapsed along its own length.
  if (GetLineOrientation() != SurfDir) {
    os::ShowErrCodeMsg_and_LOG(MSG_SURF_DIR_DIFFERS + std::to_string(SurfID), true);
    return;
  }
  TvnvxEntityOperFrame& f = *OwnerFrame;
  TPoint m[2] = {start, current};
  // On a mirrored frame the pointer positions are mirrored back before conversion, so that the
  // surface moves the way the user sees it.
  if (f.IsMirrored()) MirrorX_Points(m, 1, static_cast<float>(f.GetMirrorAxis()));
  const TPointF m1 = ScreenToModelPoint(m[0], f.Scale, f.Origin), m2 = ScreenToModelPoint(m[1], f.Scale, f.Origin);
  auto [p1, p2] = GetEndPoints();
  const float oldCoord = GetOrthoLineCoord_PointF(p1, p2);
  ShiftSegmentAcross(m1, m2, p1, p2, SurfDir);
  const float newCoord = GetOrthoLineCoord_PointF(p1, p2);
  KTM_Build_SurfCoords(&f);
  float lo = 0, hi = 0;
  // The lists still hold the old position, as the ends are set only further down. A false result
  // can be ignored, because the limits are then wide open.
  KTM_Get_SurfMoveLimits(SurfID, SurfDir, lo, hi);
  const float d = hi - oldCoord;
  if (newCoord <= lo) {
    os::ShowInfoMsg(MSG_MAIN_COORD_BELOW);
    // A drop on or past a neighbour is pulled back inside by a tenth of d, the distance from the
    // old position to the upper limit. With lo 10, old 40 and hi 90, d is 50: a drop at 5 lands on
    // 15, one at 95 on 85.
    setMainCoord(p1, p2, lo + 0.1f * d);
  }
  if (newCoord >= hi) {
    os::ShowInfoMsg(MSG_MAIN_COORD_ABOVE);
    setMainCoord(p1, p2, hi - 0.1f * d);
  }
  SetLineEnds(p1, p2);
  // Needs the new ends already set, as it reads them from the surface.
  KTM_Push_SurfEnds_To_Neighbours(*this);
  f.RecalcFrameBounds();
  if (boardState().BoardScrollBox) boardState().BoardScrollBox->Invalidate();
  Draw();
  KTM_Build_SurfCoords(&f);
}

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
std::string SurfaceStateText(const TvnvxEntSurf& s) {
  const auto [p1, p2] = s.GetEndPoints();
  std::string t = std::to_string(s.SurfType) + "," + std::to_string(s.SurfDir);
  // std::to_string writes six decimals, so smaller changes do not count as a difference.
  for (float v : {p1.x, p1.y, p2.x, p2.y}) t += "," + std::to_string(v);
  return t;
}
#pragma GCC diagnostic pop

std::map<std::int32_t, std::string> SurfaceStatesOf(const TvnvxEntityOperFrame& frame) {
  std::map<std::int32_t, std::string> states;
  for (const auto& e : frame.Entities)
    if (e->EntityClassRef == &TvnvxEntSurf::ClassInfo) {
      const auto& s = static_cast<const TvnvxEntSurf&>(*e);
      // A repeated number appends, so a change to one of the surfaces sharing it changes the whole
      // text.
      states[s.SurfID] += SurfaceStateText(s) + ";";
    }
  return states;
}

}  // namespace vz::board
