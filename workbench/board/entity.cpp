/*
 * Holds the common behaviour of board entities: their class registry, their labels, the fit of the
 * model into the board, and the way from model points to screen points and back. The canvas,
 * scroll box, zoom and flip height live in the shared boardState(), so FitBoardExtent has to run
 * before conversions can give board positions. An entity keeps its geometry in model units;
 * UpdateScreenGeometry derives the pixel values through its frame's scale, origin and mirror axis.
 * A moved label takes the opposite way, from pixels back into ModelPoints.
 */
#include "workbench/board/entity.h"

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vz::board {

const TEntityClass TvnvxEntity::ClassInfo{"TvnvxEntity", nullptr};

// Walks the parent chain by address, so a class inherits from itself, and a null class or null
// base gives false.
bool InheritsFrom(TEntityClassRef c, TEntityClassRef base) {
  for (; c; c = c->Parent)
    if (c == base) return true;
  return false;
}

// ---- class registry ----------------------------------------------------------

std::int32_t GetEntityClassIndex(TEntityClassRef c) {
  auto& st = boardState();
  const auto it = std::find(st.EntityClassRegistry.begin(), st.EntityClassRegistry.end(), c);
  return it == st.EntityClassRegistry.end() ? NOT_FOUND
                                            : static_cast<std::int32_t>(it - st.EntityClassRegistry.begin());
}

// Registering a class again returns its first index. New classes go at the end, so indices already
// handed out stay valid.
std::int32_t RegisterEntityClass(TEntityClassRef c) {
  const std::int32_t i = GetEntityClassIndex(c);
  if (i != NOT_FOUND) return i;
  boardState().EntityClassRegistry.push_back(c);
  return static_cast<std::int32_t>(boardState().EntityClassRegistry.size()) - 1;
}

// ---- labels ----------------------------------------------------------------------

void* TEntityLabel::Owner() const { return &m_owner; }
board::TClassRef TEntityLabel::OwnerClass() const { return GetEntityClassIndex(m_owner.EntityClassRef); }

void TPlainEntityLabel::SetBounds(int left, int top, int width, int height) {
  m_left = left, m_top = top, m_width = width, m_height = height;
}

// With a canvas the width depends on the font currently set there. Without one, UTF-8 continuation
// bytes are left out of the count: a two-byte Cyrillic letter and a digit make two characters, not
// three.
int TPlainEntityLabel::MeasureText(const std::string& text) const {
  if (board::boardState().BoardCanvas) return board::boardState().BoardCanvas->TextWidth(text);
  // Characters, not bytes: the captions are UTF-8.
  const auto chars = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return static_cast<int>(chars) * LABEL_CHAR_WIDTH;
}

std::unique_ptr<TEntityLabel> CreateEntityIDEdit(const std::string& caption, TvnvxEntity& e) {
  std::unique_ptr<TEntityLabel> edit;
  // The scroll box may decline to make a label; the plain one then stands in, so the code below
  // always has one.
  if (boardState().BoardScrollBox) edit = boardState().BoardScrollBox->CreateLabel(e);
  if (!edit) edit = std::make_unique<TPlainEntityLabel>(e);
  edit->SetLeftTop(0, 0);
  edit->SetCaption(caption);
  // The extra "z" leaves a little room beside the caption.
  edit->SetBounds(0, 0, edit->MeasureText(caption + "z"), edit->Height());
  edit->SetVisible(false);
  edit->SetColor(e.IDColor);
  edit->SetFontColor(e.IDFontColor);
  // The handlers hold a reference to the entity, so they must not be called once it is gone.
  edit->OnMouseEnter = [&e](TEntityLabel& l) { e.IDEditMouseEnter(l); };
  edit->OnMouseLeave = [&e](TEntityLabel& l) { e.IDEditMouseLeave(l); };
  return edit;
}

// ---- board binding and coordinate conversion ------------------------------------

void SetBoardDrawingTarget(TKtmScrollBox* scrollBox, TSelectionShape* shape) {
  boardState().BoardCanvas = scrollBox ? scrollBox->Canvas() : nullptr;
  boardState().BoardScrollBox = scrollBox;
  if (shape) shape->SetEnabled(false);
}

// The smaller ratio wins so that both directions fit, and a twentieth is left free: a 400 x 200
// area and a 100 x 100 extent give 4 and 2, hence 1.9. An extent without width makes the first
// ratio infinite, and the height decides.
float FitScaleToRect(const TRect& r, TPointF p1, TPointF p2) {
  const float e = static_cast<float>(r.Right - r.Left) / (p2.x - p1.x);
  const float f = static_cast<float>(r.Bottom - r.Top) / (p2.y - p1.y);
  return (e < f ? e : f) * 0.95f;
}

int BoardFitMargin(const TRect& r) {
  const int font = boardState().BoardScrollBox ? std::abs(boardState().BoardScrollBox->LabelFontHeight())
                                               : TPlainEntityLabel::DEFAULT_FONT_HEIGHT;
  const int wanted = std::max(BOARD_FIT_MIN_MARGIN, BOARD_FIT_MARGIN_FONTS * font);
  // A small area keeps at least half of itself for the model.
  return std::min({wanted, (r.Right - r.Left) / 4, (r.Bottom - r.Top) / 4});
}

void FitBoardExtent(TPointF extMin, TPointF extMax) {
  auto& st = boardState();
  TRect r;
  if (st.BoardScrollBox) {
    r = {0, 0, st.BoardScrollBox->ClientWidth(), st.BoardScrollBox->ClientHeight()};
    // A box with an empty client area is fitted by its stored bounds instead.
    if (r.Right <= r.Left || r.Bottom <= r.Top) r = st.BoardScrollBox->StoredBounds();
  }
  // Labels, marks and symbols keep their pixel size whatever the zoom and
  // stand over the model's extent: the model is fitted into the area less a
  // margin on every side that holds them.
  st.FittedArea = r;
  const int m = BoardFitMargin(r);
  const TRect inner{r.Left + m, r.Top + m, r.Right - m, r.Bottom - m};
  float zoom = FitScaleToRect(inner, extMin, extMax);
  // An extent without width and height (a single point) has no scale of its own.
  if (!std::isfinite(zoom) || zoom <= 0.0f) zoom = 1.0f;
  st.GlobalZoom = zoom;
  // The extent of the board is what the whole area shows with the model in
  // its middle: the area's room beyond the model goes half to either side.
  // Its x is kept in pixels and its y in model units, as the frames take
  // their origin from it and the y flip scales it.
  const float padX = (static_cast<float>(r.Right - r.Left) - (extMax.x - extMin.x) * zoom) / 2.0f;
  const float padY = (static_cast<float>(r.Bottom - r.Top) - (extMax.y - extMin.y) * zoom) / 2.0f;
  // For a 400 x 200 area, an extent from (0, 0) to (100, 100) and zoom 1, the pads are 150 and 50,
  // so x runs from -150 to 250 and y from -50 to 150.
  st.GlobalModelExtent = {extMin.x * zoom - padX, extMin.y - padY / zoom, extMax.x * zoom + padX,
                          extMax.y + padY / zoom};
  // The two y pads cancel out, so this is the sum of the model's own lowest and highest y, and the
  // flip maps the model's middle onto itself.
  st.FitFlipSumY = st.GlobalModelExtent.MinY + st.GlobalModelExtent.MaxY;
}

TBoardCanvas* ExchangeBoardCanvas(TBoardCanvas* c) { return std::exchange(boardState().BoardCanvas, c); }

// Returns the canvas in use before, which the caller hands to RestoreBoardCanvas afterwards. Until
// then NoScreenUpdate stays set, and DrawLabelIntoPicture paints labels.
TBoardCanvas* RedirectBoardCanvas(TBoardCanvas* c) {
  boardState().NoScreenUpdate = true;
  return ExchangeBoardCanvas(c);
}

TBoardCanvas* RestoreBoardCanvas(TBoardCanvas* c) {
  boardState().NoScreenUpdate = false;
  return ExchangeBoardCanvas(c);
}

namespace {

// The y axis is flipped about the middle of the board's model extent as it
// was fitted (see FitFlipSumY).
std::int32_t flipHeight(float scale) { return RoundHalfEven(boardState().FitFlipSumY * scale); }

}  // namespace

// With scale 2, origin (10, 5) and a flip sum of 100, the point (3, 4) scales to (16, 13) and
// lands at (16, 200 - 13) = (16, 187).
TPoint ModelToScreenPoint(TPointF p, float scale, TPointF origin) {
  const float qx = p.x * scale + origin.x, qy = p.y * scale + origin.y;
  return {RoundHalfEven(qx), flipHeight(scale) - RoundHalfEven(qy)};
}

// Undoes ModelToScreenPoint in the opposite order: (16, 187) loses the origin to give (6, 192),
// flips to (6, 8) and divides by 2 into (3, 4). Fractions of a pixel lost in rounding do not come
// back.
TPointF ScreenToModelPoint(TPoint pt, float scale, TPointF origin) {
  const TPoint ro{RoundHalfEven(origin.x), RoundHalfEven(origin.y)};
  TPoint t{pt.X - ro.X, pt.Y + ro.Y};
  t.Y = flipHeight(scale) - t.Y;
  return PointToPointF_Div(t, scale, scale);
}

// The flip puts the model's bottom at the larger screen y, so the bottom corner supplies the
// result's Bottom and the top corner its Top.
TRect ModelRectToScreenRect(const TModelRect& r, float scale, TPointF origin) {
  const TPoint a = ModelToScreenPoint({r.Left, r.Bottom}, scale, origin);
  const TPoint b = ModelToScreenPoint({r.Right, r.Top}, scale, origin);
  return {a.X, b.Y, b.X, a.Y};
}

// Only the centre follows the zoom; the size is taken at scale 1, so it stays the same in pixels.
// Halving drops an odd pixel: a width of 15 becomes 7 on either side.
TRect FixedModelRectToScreenRect(const TModelRect& r, float scale, TPointF origin) {
  const TPoint c = ModelToScreenPoint({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, scale, origin);
  const TPoint a = ModelToScreenPoint({r.Left, r.Bottom}, 1.0f, origin);
  const TPoint b = ModelToScreenPoint({r.Right, r.Top}, 1.0f, origin);
  const std::int32_t w = std::abs(b.X - a.X) / 2, h = std::abs(b.Y - a.Y) / 2;
  return {c.X - w, c.Y - h, c.X + w, c.Y + h};
}

// ---- the entity base -------------------------------------------------------------

TvnvxEntity::TvnvxEntity(TEntityClassRef cls, const TPointFarr& points, const TArrFloatParams& params)
    : EntityClassRef(cls) {
  SetModelGeometry(points, params);
  IDBoundPoints = 0;
  // Passing false also keeps Draw from being called while the derived part of the object does not
  // exist yet.
  TvnvxEntity::SetVisible(false);
  VisibleBlocked = false;
  IDPosKind = ID_central_pos_;
}

TvnvxEntity::~TvnvxEntity() {
  // The hook runs first, while the label and companion are still there.
  if (boardState().EntityGoneHook) boardState().EntityGoneHook(this);
  // A companion that never reached a frame belongs to nobody else.
  if (Companion && !Companion->OwnerFrame && Companion->MasterEntity == this) delete Companion;
  if (IDEdit) IDEdit->Release();
}

void TvnvxEntity::SetModelGeometry(const TPointFarr& points, const TArrFloatParams& params) {
  ModelPoints = points;
  // Empty params keep the earlier ones. The bounds take their margin from FloatParams, so they are
  // worked out after this.
  if (!params.empty()) FloatParams = params;
  CalcEntityModelBounds();
  ScreenPoints.resize(ModelPoints.size());
  IntParams.resize(FloatParams.size());
}

void TvnvxEntity::CalcEntityModelBounds() {
  // Starts from an inverted rectangle, so the first point sets all sides. Model y grows upwards:
  // Top is the largest y.
  constexpr float big = 2147483648.0f;
  TModelRect b{big, -big, -big, big};
  float margin = -big;
  for (float v : FloatParams) margin = std::max(margin, v);
  // The margin is the largest parameter, but with five or more parameters it is held to 5: a
  // largest value of 8 widens the bounds by 5.
  if (FloatParams.size() > 4 && margin > 5.0f) margin = 5.0f;
  for (const TPointF& p : ModelPoints) {
    b.Left = std::min(b.Left, p.x);
    b.Top = std::max(b.Top, p.y) + 0.1f;
    b.Right = std::max(b.Right, p.x);
    b.Bottom = std::min(b.Bottom, p.y);
  }
  b.Left -= margin;
  b.Top += margin;
  b.Right += margin;
  b.Bottom -= margin;
  ModelBounds = b;
}

// Starts from ModelPoints each time, so repeated calls do not mirror twice. Without a frame there
// is no scale or origin, and the old screen values stay.
void TvnvxEntity::UpdateScreenGeometry() {
  if (!OwnerFrame) return;
  ScreenPoints.resize(ModelPoints.size());
  for (std::size_t i = 0; i < ModelPoints.size(); ++i)
    ScreenPoints[i] = ModelToScreenPoint(ModelPoints[i], OwnerFrame->Scale, OwnerFrame->Origin);
  if (IsFrameMirrored())
    MirrorX_Points(ScreenPoints, static_cast<int>(ScreenPoints.size()) - 1, static_cast<float>(GetFrameMirrorAxis()));
  ScaleParams();
  CalcScreenBounds();
}

void TvnvxEntity::ScaleParams() {
  const float factor = FixedSize || !OwnerFrame ? 1.0f : OwnerFrame->Scale;
  IntParams.resize(FloatParams.size());
  for (std::size_t i = 0; i < FloatParams.size(); ++i) IntParams[i] = RoundHalfEven(FloatParams[i] * factor);
}

void TvnvxEntity::CalcScreenBounds() {
  if (!OwnerFrame) return;
  const float s = OwnerFrame->Scale;
  // Works from ModelBounds, not from the points, so CalcEntityModelBounds has to come first after
  // a point changes.
  ScreenBounds = FixedSize ? FixedModelRectToScreenRect(ModelBounds, s, OwnerFrame->Origin)
                           : ModelRectToScreenRect(ModelBounds, s, OwnerFrame->Origin);
  if (IsFrameMirrored()) ScreenBounds = MirrorX_Rect(ScreenBounds, static_cast<float>(GetFrameMirrorAxis()));
}

bool TvnvxEntity::IsFrameMirrored() const { return OwnerFrame && OwnerFrame->MirrorAxisX != NO_MIRROR; }
std::int32_t TvnvxEntity::GetFrameMirrorAxis() const { return OwnerFrame ? OwnerFrame->MirrorAxisX : NO_MIRROR; }

void TvnvxEntity::SetVisible(bool value) {
  auto& st = boardState();
  // A block outweighs the request: a blocked entity stays hidden even when asked to show.
  Visible = value && !VisibleBlocked;
  if (Visible) {
    if (IDEdit) IDEdit->SetVisible(true);
    // A window draws only when it paints: ask it to.
    if (!st.BoardCanvas && st.BoardScrollBox) st.BoardScrollBox->Invalidate();
    // Reached without a canvas too, so an override has to cope with a null BoardCanvas.
    Draw();
  } else if (IDEdit) {
    IDEdit->SetVisible(false);
  }
}

// Switches the label alone, regardless of Visible and VisibleBlocked.
void TvnvxEntity::ShowIDEdit(bool value) {
  if (IDEdit) IDEdit->SetVisible(value);
}

void TvnvxEntity::DrawBoundsRect() {
  auto& st = boardState();
  if (!Visible || !st.BoardCanvas) return;
  st.BoardCanvas->Pen = {clRed, 1, psDot, false};
  st.BoardCanvas->Brush.Style = bsClear;
  st.BoardCanvas->Rectangle(ScreenBounds);
}

TPoint TvnvxEntity::LabelAnchorOffset() const { return {0, 0}; }

void TvnvxEntity::EntityLabelMoved(TEntityLabel& edit) {
  if (!OwnerFrame) return;
  TPoint p{edit.Left(), edit.Top()};
  const TPoint shift = IDPosKind == ID_top_pos_ ? LabelAnchorOffset() : TPoint{0, 0};
  // The point sought is the label's centre less its anchor offset: a label at 40 with width 20 and
  // no offset gives x = 50.
  p.X += edit.Width() / 2 - shift.X;
  p.Y += edit.Height() / 2 - shift.Y;
  // The mirror is undone while still in pixels, because ScreenToModelPoint knows nothing of it.
  if (IsFrameMirrored()) MirrorX_Points(std::span<TPoint>(&p, 1), 0, static_cast<float>(GetFrameMirrorAxis()));
  const TPointF m = ScreenToModelPoint(p, OwnerFrame->Scale, OwnerFrame->Origin);
  const auto at = static_cast<std::size_t>(IDPointIndex);
  for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(IDBoundPoints, 0)); ++k)
    if (at + k < ModelPoints.size()) ModelPoints[at + k] = m;
  // Runs before the bounds are worked out, so that they take in whatever points an override
  // changes.
  SetGeomParams({});
  CalcEntityModelBounds();
  CalcScreenBounds();
  OwnerFrame->RecalcFrameBounds();
  if (boardState().BoardScrollBox) boardState().BoardScrollBox->Invalidate();
}

// The cursor saved here is the one IDEditMouseLeave puts back.
void TvnvxEntity::IDEditMouseEnter(TEntityLabel& edit) {
  edit.SavedCursor = edit.Cursor();
  if (boardState().BoardScrollBox) edit.SetCursor(boardState().BoardScrollBox->Cursor());
}

void TvnvxEntity::IDEditMouseLeave(TEntityLabel& edit) { edit.SetCursor(edit.SavedCursor); }

void TvnvxEntity::DrawLabelIntoPicture() {
  auto& st = boardState();
  // Labels are painted here only while NoScreenUpdate is set, and at their board pixel position,
  // so the picture has to use the same coordinates.
  if (!st.NoScreenUpdate || !IDEdit || !st.BoardCanvas) return;
  st.BoardCanvas->Brush = {IDColor, bsSolid};
  st.BoardCanvas->Font.Color = IDFontColor;
  if (OwnerFrame) st.BoardCanvas->Font.Height = RoundHalfEven(OwnerFrame->IDFontHeight);
  const int l = IDEdit->Left(), t = IDEdit->Top();
  st.BoardCanvas->TextRect({l, t, l + IDEdit->Width(), t + IDEdit->Height()}, IDEdit->Caption());
}

}  // namespace vz::board
