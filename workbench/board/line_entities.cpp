/*
 * Keeps straight segments in source, model and screen coordinates and paints them from the screen
 * points. Moving an end stores the source ends, rebuilds the model points and then calls the
 * virtual SetGeomParams with an empty list, which refreshes the screen points and, for a line with
 * ID, the arrow head and label position too. Drawing computes no geometry of its own, so a change
 * has to pass through SetGeomParams before it shows.
 */
#include "workbench/board/line_entities.h"

#include "workbench/board/board_state.h"
#include "workbench/board/frame_list.h"
#include "workbench/board/oper_frame.h"
#include "workbench/tables/int_index.h"

#include <cerrno>
#include <cstdlib>

namespace vz::board {

const TEntityClass TvnvxEntLine::ClassInfo{"TvnvxEntLine", &TvnvxEntity::ClassInfo};
const TEntityClass TvnvxEntLineID::ClassInfo{"TvnvxEntLineID", &TvnvxEntLine::ClassInfo};
const TEntityClass TvnvxEntTraceID::ClassInfo{"TvnvxEntTraceID", &TvnvxEntLine::ClassInfo};

bool TryTextToInt64(const std::string& text, std::int64_t& value) {
  const char* s = text.c_str();
  while (*s == ' ') ++s;
  if (*s == '\0') return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  // The number has to reach the end of the text: "12a" fails at the "a". On failure value keeps
  // what it held.
  if (end == s || *end != '\0' || errno == ERANGE) return false;
  value = v;
  return true;
}

// ---- the plain line ------------------------------------------------------------

void TvnvxEntLine::drawSegment() {
  DrawBoundsRect();
  // Virtual, so a line with ID gets its zoomed pen here. It replaces the whole pen, so it has to
  // come right before the line is drawn.
  SetCanvasStyle();
  if (boardState().BoardCanvas && ScreenPoints.size() >= 2)
    boardState().BoardCanvas->Line(ScreenPoints[0].X, ScreenPoints[0].Y, ScreenPoints[1].X, ScreenPoints[1].Y);
}

void TvnvxEntLine::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawSegment();
}

// On a line with ID this paints the bare segment, without arrow head or label, because it goes
// straight to drawSegment.
void TvnvxEntLine::DrawLineAlways() {
  if (!Visible) return;
  drawSegment();
}

void TvnvxEntLine::SetCanvasStyle() {
  auto& st = boardState();
  if (!st.BoardCanvas) return;
  st.BoardCanvas->Pen = {PenColor, RoundHalfEven(PenWidth), psSolid, false};
  st.BoardCanvas->Brush.Style = bsClear;
}

void TvnvxEntLine::SetGeomParams(const TGeomParamsList& list) {
  for (const TGeomParams& p : list) {
    if (p.Kind == pk_fWide) PenWidth = p.asSingle();
    if (p.Kind == pk_LineColor) PenColor = static_cast<TColor>(p.asInteger());
  }
  // Runs for an empty list as well; SetLineEnds relies on that.
  UpdateScreenGeometry();
}

void TvnvxEntLine::SetLineEnds(TPointF p1, TPointF p2) {
  if (SourcePoints.size() < 2) SourcePoints.resize(2);
  SourcePoints[0] = p1;
  SourcePoints[1] = p2;
  TPointFarr band;
  GetTracePointsF(band, p1, p2, PenWidth, _tr_Simmetrix);
  // Grows the list but does not shrink it, so a label point stored behind the four band points
  // survives a move of the ends.
  if (ModelPoints.size() < 4) ModelPoints.resize(4);
  std::copy(band.begin(), band.end(), ModelPoints.begin());
  CalcEntityModelBounds();
  SetGeomParams({});
}

void TvnvxEntLine::SetLineEnd(TPointF p, int index) {
  if (SourcePoints.size() < 2) SourcePoints.resize(2);
  // Index 0 moves the first end, any other index the second; the other end comes from
  // SourcePoints, not from the band.
  if (index == 0) SetLineEnds(p, SourcePoints[1]);
  else SetLineEnds(SourcePoints[0], p);
}

T2FloatPoints TvnvxEntLine::GetLineEnds() const {
  if (ModelPoints.size() < 2) return {UNSET_POINT, UNSET_POINT};
  return {ModelPoints[0], ModelPoints[1]};
}

TPointF TvnvxEntLine::GetModelPoint(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= ModelPoints.size()) return UNSET_POINT;
  return tables::itemAt(ModelPoints, i);
}

std::int32_t TvnvxEntLine::GetLineOrientation() const {
  const auto [a, b] = GetLineEnds();
  // Across x is tested first, so a segment shorter than 0.9 both ways counts as 0. Ends (10, 0)
  // and (10.5, 40) also give 0.
  if (SameFloatValue(a.x, b.x, 0.9f)) return 0;
  if (SameFloatValue(a.y, b.y, 0.9f)) return 1;
  return UNSET_I;
}

// ---- the line with ID ----------------------------------------------------------

namespace {

// The middle of the segment plus the offset: ends (0, 0) and (10, 20) with offset (3, -2) give (8,
// 8).
TPointF labelPoint(TPointF p1, TPointF p2, float dx, float dy) {
  return {(p1.x + p2.x) / 2 + dx, (p1.y + p2.y) / 2 + dy};
}

TPointFarr bandAndLabel(TPointF p1, TPointF p2, float width, float dx, float dy) {
  TPointFarr pts;
  GetTracePointsF(pts, p1, p2, width, _tr_Simmetrix);
  pts.push_back(labelPoint(p1, p2, dx, dy));
  return pts;
}

}  // namespace

TvnvxEntLineID::TvnvxEntLineID(const std::string& caption, TColor labelColor, TLineArrow arrow, TPointF p1, TPointF p2,
                               float width, float labelDX, float labelDY)
    : TvnvxEntLineID(&ClassInfo, caption, labelColor, arrow, p1, p2, width, labelDX, labelDY) {}

TvnvxEntLineID::TvnvxEntLineID(TEntityClassRef cls, const std::string& caption, TColor labelColor, TLineArrow arrow,
                               TPointF p1, TPointF p2, float width, float labelDX, float labelDY)
    : TvnvxEntLine(cls, bandAndLabel(p1, p2, width, labelDX, labelDY), {width}) {
  PenWidth = width;
  SourcePoints = {p1, p2, {width, 0}, labelPoint(p1, p2, labelDX, labelDY)};
  ArrowKind = arrow;
  // The order of the ends turns the head. The offsets are relative to its tip; SetGeomParams moves
  // them to the screen.
  if (arrow == arrow_p2p1) ArrowOffsets = ArrowHeadOffsets(p2, p1, static_cast<float>(boardState().ArrowHeadSize));
  if (arrow == arrow_p1p2) ArrowOffsets = ArrowHeadOffsets(p1, p2, static_cast<float>(boardState().ArrowHeadSize));
  // The label point comes after the four band points, as bandAndLabel appends it.
  IDPointIndex = 4;
  IDBoundPoints = 1;
  PenColor = clGreen;
  IDFontColor = clBlue;
  IDColor = labelColor;
  IDEdit = CreateEntityIDEdit(caption, *this);
  // A failed reading leaves the number untouched, hence the explicit 0: "12" gives 12, "A7" gives
  // 0.
  if (!TryTextToInt64(caption, IDNumber)) IDNumber = 0;
  FixedSize = false;
  TvnvxEntLineID::SetVisible(false);
  IDText.clear();
}

void TvnvxEntLineID::drawLineWithID() {
  auto& st = boardState();
  drawSegment();
  if (ArrowKind != arrow_NONE && st.BoardCanvas) {
    // The head is outlined one pixel wide whatever the line's width. This must follow drawSegment,
    // which sets the full pen.
    st.BoardCanvas->Pen.Width = 1;
    st.BoardCanvas->Polygon(ArrowScreen);
  }
  DrawLabelIntoPicture();
}

void TvnvxEntLineID::Draw() {
  if (boardState().FrameDragActive || !Visible) return;
  drawLineWithID();
}

void TvnvxEntLineID::SetCanvasStyle() {
  auto& st = boardState();
  if (!st.BoardCanvas) return;
  st.BoardCanvas->Pen = {PenColor, ScaledPenWidth, psSolid, false};
  st.BoardCanvas->Brush = {PenColor, bsClear};
}

void TvnvxEntLineID::SetGeomParams(const TGeomParamsList& list) {
  // The base goes first: it takes over width and colour and computes the screen points from which
  // the arrow tip is read below.
  TvnvxEntLine::SetGeomParams(list);
  for (const TGeomParams& p : list) {
    // pk_iWide sets the pixel width as it is, without scale or limits; pk_fWide goes through both.
    // With both in the list the later one wins.
    if (p.Kind == pk_iWide) ScaledPenWidth = p.asInteger();
    if (p.Kind == pk_fWide) UpdateScaledPenWidth(p.asSingle());
  }
  const TPointF p1 = SourcePoints[0], p2 = SourcePoints[1];
  if (ArrowKind != arrow_NONE && ScreenPoints.size() >= 2) {
    // The head sits at the second screen point as the first step computed it.
    const TPoint t = ScreenPoints[1];
    ArrowScreen = ArrowOffsets;
    for (TPoint& a : ArrowScreen) {
      // On a mirrored frame the offset flips before the shift: offset (-8, 3) at tip (100, 50)
      // gives (108, 53).
      if (IsFrameMirrored()) a.X = -a.X;
      a = {a.X + t.X, a.Y + t.Y};
    }
  }
  TPointFarr segment;
  // Width 0 puts the leading model points on the axis instead of the band's edges. The screen
  // points must then be computed again, after the arrow has used the earlier ones.
  GetTracePointsF(segment, p1, p2, 0, _tr_Simmetrix);
  std::copy(segment.begin(), segment.end(), ModelPoints.begin());
  UpdateScreenGeometry();
  if (IDEdit && OwnerFrame && static_cast<std::size_t>(IDPointIndex) < ScreenPoints.size())
    OwnerFrame->PlaceEntityIDEdit(IDEdit.get(), tables::itemAt(ScreenPoints, IDPointIndex));
}

std::int32_t TvnvxEntLineID::UpdateScaledPenWidth(float w) {
  std::int32_t n = RoundHalfEven(w);
  // Keeps the upper limit from falling to 0 for very thin lines.
  if (n == 0) n = 2;
  const float scale = OwnerFrame ? OwnerFrame->Scale : 1.0f;
  // For w = 6, scale 0.5 gives 3, scale 0.1 gives 1 and is raised to 2, and scale 3 gives 18 and
  // is cut to 6. Without a frame the scale is 1.
  ScaledPenWidth = RoundHalfEven(w * scale);
  if (ScaledPenWidth < 2) ScaledPenWidth = 2;
  else if (ScaledPenWidth > n) ScaledPenWidth = n;
  return ScaledPenWidth;
}

}  // namespace vz::board
