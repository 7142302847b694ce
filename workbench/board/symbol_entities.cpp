/*
 * Draws the small symbols of a sketch: circles, polylines and free line sets, the first and last
 * also in a form with a label. Changes go through SetGeomParams, which takes pen values, refreshes
 * the screen geometry and then, in the labelled forms, places the label by the new screen point.
 * Draw uses that result and does nothing while a frame drag is active or the entity is hidden. A
 * free line set keeps its shape twice: RawCodes remembers where the pen is up, and the parameters
 * hold the offsets actually drawn.
 */
#include "workbench/board/symbol_entities.h"

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/tables/grid_routines.h"

#include <cmath>

namespace vz::board {

const TEntityClass TvnvxEntCircle::ClassInfo{"TvnvxEntCircle", &TvnvxEntity::ClassInfo};
const TEntityClass TvnvxEntCircleID::ClassInfo{"TvnvxEntCircleID", &TvnvxEntCircle::ClassInfo};
const TEntityClass TvnvxEntPolyline::ClassInfo{"TvnvxEntPolyline", &TvnvxEntity::ClassInfo};
const TEntityClass TvnvxEntCanvasFreeLineSet::ClassInfo{"TvnvxEntCanvasFreeLineSet", &TvnvxEntity::ClassInfo};
const TEntityClass TvnvxEntCanvasFreeLineSetID::ClassInfo{"TvnvxEntCanvasFreeLineSetID",
                                                          &TvnvxEntCanvasFreeLineSet::ClassInfo};

namespace {

void applyPenAndColour(TvnvxEntity& e, const TGeomParamsList& list) {
  for (const TGeomParams& p : list) {
    if (p.Kind == pk_fWide) e.PenWidth = p.asSingle();
    if (p.Kind == pk_LineColor) e.PenColor = static_cast<TColor>(p.asInteger());
  }
}

void plainPen(const TvnvxEntity& e) {
  auto& st = boardState();
  if (!st.BoardCanvas) return;
  st.BoardCanvas->Pen = {e.PenColor, RoundHalfEven(e.PenWidth), psSolid, false};
  st.BoardCanvas->Brush.Style = bsClear;
}

// The rounded points of a shape; a pen-up coordinate becomes 0 in the shape.
TArrIntParams takeRawCodes(TPointFarr& shape) {
  TArrIntParams raw;
  raw.reserve(shape.size() * 2);
  for (TPointF& p : shape) {
    raw.push_back(RoundHalfEven(p.x));
    raw.push_back(RoundHalfEven(p.y));
    // Only the rounded codes keep the pen-up mark. The shape gets 0 in its place, so the mark is
    // not mirrored or scaled as if it were a coordinate.
    if (raw[raw.size() - 2] == UNSET_I) p.x = 0;
    if (raw.back() == UNSET_I) p.y = 0;
  }
  return raw;
}

// The shape with y turned downwards, then the width and the closing mark.
TArrFloatParams shapeParams(const TPointFarr& shape, float width) {
  // A copy is turned, so the caller's shape stays as it was. Points (1,2) and (10,5) with width 3
  // give 1, -2, 10, -5, 3 and the mark.
  TPointFarr copy = shape;
  MirrorY_PointsF(copy, static_cast<int>(copy.size()) - 1, MIRROR_ABOUT_ZERO);
  TArrFloatParams params;
  for (const TPointF& p : copy) params.insert(params.end(), {p.x, p.y});
  params.insert(params.end(), {width, FREE_LINE_END_MARK});
  return params;
}

TArrIntParams rawThenScale(TPointFarr& shape) {
  // The codes must be taken before scaling, after which a pen-up mark could no longer be
  // recognised. Scaling then works on the caller's own shape.
  TArrIntParams raw = takeRawCodes(shape);
  Scale_PointsF(shape, static_cast<int>(shape.size()) - 1, boardState().ScreenSizeFactor);
  return raw;
}

}  // namespace

// ---- circles -------------------------------------------------------------------

void TvnvxEntCircle::drawCircle() {
  DrawBoundsRect();
  plainPen(*this);
  if (!boardState().BoardCanvas || IntParams.empty() || ScreenPoints.empty()) return;
  const std::int32_t r = IntParams[0];
  const TPoint c = ScreenPoints[0];
  if (r > 0) boardState().BoardCanvas->Ellipse(c.X - r, c.Y - r, c.X + r, c.Y + r);
}

void TvnvxEntCircle::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawCircle();
}

void TvnvxEntCircle::SetGeomParams(const TGeomParamsList& list) {
  applyPenAndColour(*this, list);
  UpdateScreenGeometry();
}

TvnvxEntCircleID::TvnvxEntCircleID(TPointF c, float radius, float width, const std::string& caption)
    : TvnvxEntCircleID(&ClassInfo, c, radius, width, caption) {}

TvnvxEntCircleID::TvnvxEntCircleID(TEntityClassRef cls, TPointF c, float radius, float width,
                                   const std::string& caption)
    : TvnvxEntCircle(cls, {c, c}, {radius, width}) {
  PenColor = clGray;
  IDFontColor = clRed;
  IDColor = clCream;
  IDEdit = CreateEntityIDEdit(caption, *this);
  // A negative radius asks for one that fits the label, which is why the label has to exist before
  // this line: without it the height, and so the radius, would be 0.
  if (radius < 0) SetModelGeometry({c, c}, {LabelCircleRadius(), width});
  IDPointIndex = 0;
  SourcePoints = {c, c};
  IDBoundPoints = 2;
  FixedSize = true;
  TvnvxEntCircleID::SetVisible(false);
}

float TvnvxEntCircleID::LabelCircleRadius() const {
  const std::int32_t h = IDEdit ? IDEdit->Height() : 0;
  // This is the diagonal of a square as high as the label, divided by 1.5. Height 15 gives about
  // 21.2 / 1.5 = 14.1, more than the half diagonal of 10.6, so the circle encloses that square.
  return static_cast<float>(std::sqrt(static_cast<double>(h * h + h * h)) / 1.5);
}

void TvnvxEntCircleID::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawCircle();
  DrawLabelIntoPicture();
}

void TvnvxEntCircleID::SetGeomParams(const TGeomParamsList& list) {
  // The base call comes first because it refreshes the screen geometry from which the label is
  // placed.
  TvnvxEntCircle::SetGeomParams(list);
  if (OwnerFrame && IDEdit && !ScreenPoints.empty()) OwnerFrame->PlaceEntityIDEdit(IDEdit.get(), ScreenPoints[0]);
}

// ---- polyline --------------------------------------------------------------------

TvnvxEntPolyline::TvnvxEntPolyline(const TPointFarr& points, float width) : TvnvxEntity(&ClassInfo, points, {width}) {
  PenWidth = width;
}

void TvnvxEntPolyline::Draw() {
  auto& st = boardState();
  if (st.FrameDragActive || !Visible) return;
  DrawBoundsRect();
  SetCanvasStyle();
  if (!st.BoardCanvas) return;
  for (std::size_t i = 1; i < ScreenPoints.size(); ++i)
    st.BoardCanvas->Line(ScreenPoints[i - 1].X, ScreenPoints[i - 1].Y, ScreenPoints[i].X, ScreenPoints[i].Y);
}

void TvnvxEntPolyline::SetCanvasStyle() { plainPen(*this); }

void TvnvxEntPolyline::SetGeomParams(const TGeomParamsList& list) {
  applyPenAndColour(*this, list);
  UpdateScreenGeometry();
}

// ---- free line sets -----------------------------------------------------------------

TvnvxEntCanvasFreeLineSet::TvnvxEntCanvasFreeLineSet(TPointF origin, float width, TPointFarr& shape)
    : TvnvxEntCanvasFreeLineSet(&ClassInfo, origin, width, shape, takeRawCodes(shape)) {}

// The raw codes arrive as a finished argument, so they have been taken, and in the labelled form
// the shape scaled, before shapeParams reads the shape here.
TvnvxEntCanvasFreeLineSet::TvnvxEntCanvasFreeLineSet(TEntityClassRef cls, TPointF origin, float width,
                                                     TPointFarr& shape, TArrIntParams raw)
    : TvnvxEntity(cls, {origin}, shapeParams(shape, width)), RawCodes(std::move(raw)) {
  MirrorFollow = true;
  PenColor = clBlue;
  TvnvxEntCanvasFreeLineSet::SetVisible(false);
  FixedSize = true;
}

void TvnvxEntCanvasFreeLineSet::StoreRawPointCodes(TPointFarr& shape) {
  if (RawCodes.empty()) RawCodes = takeRawCodes(shape);
}

void TvnvxEntCanvasFreeLineSet::drawFreeLines() {
  DrawBoundsRect();
  SetCanvasStyle();
  if (!boardState().BoardCanvas || ScreenPoints.empty()) return;
  // Two codes make a point, so m counts the points and keeps the loop off the width and closing
  // mark at the end of IntParams.
  const std::size_t m = RawCodes.size() / 2;
  const TPoint o = ScreenPoints[0];
  std::size_t k = 0;
  for (std::size_t step = 0; step < m; ++step) {
    if (k + 2 + 1 > 2 * m) break;
    // k stands on the start of a line and k + 2 on its end. With points A, pen-up, B, C the first
    // step jumps from 0 to 4, the next draws B to C, and at k = 6 the loop ends.
    if (RawCodes[k + 2] == UNSET_I) {
      k += 4;  // the segments into and out of a pen-up point are skipped
      continue;
    }
    if (k + 3 >= IntParams.size()) break;
    boardState().BoardCanvas->Line(o.X + IntParams[k], o.Y + IntParams[k + 1], o.X + IntParams[k + 2],
                                   o.Y + IntParams[k + 3]);
    k += 2;
  }
}

void TvnvxEntCanvasFreeLineSet::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawFreeLines();
}

void TvnvxEntCanvasFreeLineSet::SetCanvasStyle() { plainPen(*this); }

void TvnvxEntCanvasFreeLineSet::ScaleParams() {
  // The offsets are rounded but not multiplied by the frame's scale, so the symbol keeps its size
  // on screen.
  IntParams.resize(FloatParams.size());
  for (std::size_t i = 0; i < FloatParams.size(); ++i) IntParams[i] = RoundHalfEven(FloatParams[i]);
  // Even entries are the x offsets. Stopping at the length of RawCodes keeps the width and the
  // closing mark from being negated.
  if (IsFrameMirrored() && MirrorFollow)
    for (std::size_t i = 0; i < RawCodes.size() && i < IntParams.size(); i += 2) IntParams[i] = -IntParams[i];
}

void TvnvxEntCanvasFreeLineSet::SetGeomParams(const TGeomParamsList& list) {
  applyPenAndColour(*this, list);
  UpdateScreenGeometry();
}

TvnvxEntCanvasFreeLineSetID::TvnvxEntCanvasFreeLineSetID(const std::string& caption, TPoint labelPos, TPointFarr& shape,
                                                         TPointF origin, float width)
    : TvnvxEntCanvasFreeLineSetID(&ClassInfo, caption, labelPos, shape, origin, width) {}

TvnvxEntCanvasFreeLineSetID::TvnvxEntCanvasFreeLineSetID(TEntityClassRef cls, const std::string& caption,
                                                         TPoint labelPos, TPointFarr& shape, TPointF origin,
                                                         float width)
    : TvnvxEntCanvasFreeLineSet(cls, origin, width, shape, rawThenScale(shape)) {
  const float f = boardState().ScreenSizeFactor;
  // Label position (10, 4) at factor 1.5 gives dx = 15 + 2 = 17 and dy = 6 - 1 = 5. The applied
  // offset is then (17, -5), since y grows downwards on the screen.
  const std::int32_t dx = RoundHalfEven(labelPos.X * f) + 2, dy = RoundHalfEven(labelPos.Y * f) - 1;
  LabelOffset = {dx, dy};
  AppliedLabelOffset = {dx, -dy};
  PenColor = clPurple;
  PenWidth = width;
  IDFontColor = clBlack;
  IDColor = boardState().BoardScrollBox ? boardState().BoardScrollBox->Color() : clWhite;
  IDEdit = CreateEntityIDEdit(caption, *this);
  IDPosKind = ID_top_pos_;
  IDPointIndex = 0;
  SourcePoints = {origin};
  IDBoundPoints = 1;
  FixedSize = true;
  TvnvxEntCanvasFreeLineSetID::SetVisible(false);
}

void TvnvxEntCanvasFreeLineSetID::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawFreeLines();
  DrawLabelIntoPicture();
}

void TvnvxEntCanvasFreeLineSetID::SetCanvasStyle() {
  TvnvxEntCanvasFreeLineSet::SetCanvasStyle();
  if (boardState().BoardCanvas) boardState().BoardCanvas->Font.Color = IDFontColor;
}

void TvnvxEntCanvasFreeLineSetID::SetGeomParams(const TGeomParamsList& list) {
  TvnvxEntCanvasFreeLineSet::SetGeomParams(list);
  for (const TGeomParams& p : list)
    if (p.Kind == pk_ID && IDEdit) IDEdit->SetCaption(p.asString());
  if (ScreenPoints.empty()) return;
  const TPoint o = ScreenPoints[0];
  // X is worked out from LabelOffset each time, so repeated calls on a mirrored frame do not flip
  // it back and forth. Y is left as it was.
  AppliedLabelOffset.X = IsFrameMirrored() && MirrorFollow ? -LabelOffset.X : LabelOffset.X;
  if (OwnerFrame && IDEdit)
    OwnerFrame->PlaceEntityIDEdit(IDEdit.get(), o.X + AppliedLabelOffset.X, o.Y + AppliedLabelOffset.Y);
}

void TvnvxEntCanvasFreeLineSetID::IDEditKeyPress(std::string& key) { tables::Filter_Float_UTF8KeyPress(key); }

}  // namespace vz::board
