/*
 * Builds the symbols that mark surfaces, draws the runout's leader and handles the clicks on their
 * labels. A constructor takes position and angle from the surface and hands shape, label offset
 * and width to the base class, then fills Data with plain pointers to the surfaces. A click
 * travels the other way: from the label to its owner entity, to a surface number, to a lookup in
 * the owner's frame, and ends with that surface's label blinking. The runout also carries a second
 * label and a second point, the foot of its leader, which Draw expects at index 1.
 */
#include "workbench/board/mark_entities.h"

#include "workbench/board/board_state.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/record_pairs.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/dim_records.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <cmath>
#include <numbers>

namespace vz::board {

const TEntityClass TvnvxEntbase_bien_rzra::ClassInfo{"TvnvxEntbase_bien_rzra", &TvnvxEntCanvasFreeLineSetID::ClassInfo};
const TEntityClass TvnvxEntTechBase::ClassInfo{"TvnvxEntTechBase", &TvnvxEntbase_bien_rzra::ClassInfo};
const TEntityClass TvnvxEntRzRa::ClassInfo{"TvnvxEntRzRa", &TvnvxEntTechBase::ClassInfo};
const TEntityClass TvnvxEntBien::ClassInfo{"TvnvxEntBien", &TvnvxEntbase_bien_rzra::ClassInfo};

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kPenUp = -11111.0f;

const TPointFarr kBaseShape = {{-5, 6}, {-3, 6}, {0, 2}, {3, 6}, {5, 6}};
constexpr TPoint kBaseLabelOffset{0, 12};
const TPointFarr kRzRaShape = {{-6, 12}, {0, 2}, {9, 17}};
constexpr TPoint kRzRaLabelOffset{-2, 17};
constexpr float kBaseWidth = 2.0f;

// The runout's tolerance frame: five polylines parted by pen-up points.
const TPointFarr kBienShape = {{0, 0},           {0, 11},          {45, 11}, {45, 0},          {0, 0},
                               {kPenUp, kPenUp}, {11, 0},          {11, 11}, {kPenUp, kPenUp}, {30, 0},
                               {30, 11},         {kPenUp, kPenUp}, {2, 2},   {9, 9},           {kPenUp, kPenUp},
                               {6, 8},           {9, 9},           {8, 6},   {8, 8},           {6, 8}};
constexpr TPoint kBienLabelOffset{20, 6};
// The tip is the point (0, 0) and the body extends along +y, so the head can be turned about its
// tip and then shifted to the foot of the leader.
const std::vector<TPoint> kBienArrow = {{0, 2}, {-3, 11}, {0, 7}, {3, 11}, {0, 0}};
constexpr float kBienDistance = 10.0f;
constexpr float kBienWidth = 1.0f;

// t = 0 gives p1 and t = 1 gives p2.
TPointF along(TPointF p1, TPointF p2, float t) { return {p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t}; }

struct Placement {
  TPointF position;
  float angle = 0;
};

// A third of the way along the surface, turned with it: ends (0, 0) and (30, 0) give (10, 0).
// Without a surface the symbol stands unturned at 95% of the model extent's maximum corner.
Placement onSurface(const TvnvxEntSurf* s) {
  if (!s) return {{0.95f * boardState().GlobalModelExtent.MaxX, 0.95f * boardState().GlobalModelExtent.MaxY}, 0.0f};
  const auto [p1, p2] = s->GetEndPoints();
  return {along(p1, p2, 1.0f / 3.0f), s->GetBaseAngle()};
}

TPointFarr rotatedShape(const TPointFarr& shape, float angle) {
  // Works on a copy because the shape tables are shared constants. The rotation takes the index of
  // the last point, not the count.
  TPointFarr copy = shape;
  Rotate_PointsF(copy, static_cast<int>(copy.size()) - 1, angle);
  return copy;
}

TPoint rotatedOffset(TPoint offset, float angle) {
  TPoint p = offset;
  Rotate_Points(std::span<TPoint>(&p, 1), 0, angle);
  return p;
}

// Finds the surface by number in the owner's frame. A frame of another type and an unknown number
// both end in the message; a surface without a label, or a missing event handler, ends silently.
void blinkSurface(TvnvxEntity& owner, std::int32_t id, const char* missingText) {
  auto* f = dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(owner.OwnerFrame);
  TvnvxEntSurf* s = f ? f->FindSurfByID(id) : nullptr;
  if (!s) {
    os::AppMessageBox_and_LOG(missingText);
    return;
  }
  if (board::boardState().CURRENT_EventProc && s->IDEdit)
    board::boardState().CURRENT_EventProc->Blink_Edit(s->IDEdit.get(), true, BLINK_COUNT);
}

}  // namespace

// ---- the technological base and the roughness sign ----------------------------------------

TvnvxEntTechBase::TvnvxEntTechBase(TvnvxEntSurf* surf, const std::string& valueText)
    : TvnvxEntTechBase(&ClassInfo, surf, valueText, kBaseLabelOffset, kBaseShape) {}

// Shape and label offset turn by the same angle, so the value keeps its place beside the sign. A
// null surface is accepted and gives the default placement. The temporary shape lives until the
// base constructor has returned.
TvnvxEntTechBase::TvnvxEntTechBase(TEntityClassRef cls, TvnvxEntSurf* surf, const std::string& valueText,
                                   TPoint labelOffset, const TPointFarr& shape)
    : TvnvxEntbase_bien_rzra(cls, valueText, rotatedOffset(labelOffset, onSurface(surf).angle),
                             *std::make_unique<TPointFarr>(rotatedShape(shape, onSurface(surf).angle)),
                             onSurface(surf).position, kBaseWidth) {
  Data = {SYMBOL_NAME_TECH_BASE, surf, nullptr, valueText};
  // The filter edits the typed key in place, so it has to receive the label's own string by
  // reference.
  if (IDEdit) IDEdit->OnKeyPress = [](TEntityLabel&, std::string& key) { IDEditKeyPress(key); };
  NotFrameBase = false;
  HighlightColor = TECH_BASE_HIGHLIGHT;
}

void TvnvxEntTechBase::SetCanvasStyle() {
  auto& st = boardState();
  if (st.BoardCanvas) {
    st.BoardCanvas->Pen = {clBlue, RoundHalfEven(PenWidth), psSolid, false};
    st.BoardCanvas->Brush.Style = bsClear;
  }
  // The value stays unseen on the board until its label is picked.
  if (IDEdit && st.BoardScrollBox) IDEdit->SetFontColor(st.BoardScrollBox->Color());
}

TvnvxEntRzRa::TvnvxEntRzRa(TvnvxEntSurf* surf, const std::string& text)
    : TvnvxEntTechBase(&ClassInfo, surf, text.empty() ? RZRA_DEFAULT_TEXT : text, kRzRaLabelOffset, kRzRaShape) {
  // The base constructor has already entered the technological base's name and key filter; both
  // are replaced here. The empty text is resolved twice because the base needs it for the label
  // and Data keeps its own copy.
  Data.SymbolName = SYMBOL_NAME_RZRA;
  Data.ValueText = text.empty() ? RZRA_DEFAULT_TEXT : text;
  if (IDEdit) {
    IDEdit->OnKeyPress = [](TEntityLabel&, std::string& key) { RzRaKeyPress(key); };
    IDEdit->OnDblClick = [](TEntityLabel& l) { ID_Show_SurfBinBase_BLINK_on_RzRa_ID_DblClick(&l); };
  }
  HighlightColor = RZRA_HIGHLIGHT;
  MirrorFollow = false;
}

void TvnvxEntRzRa::SetCanvasStyle() {
  TvnvxEntTechBase::SetCanvasStyle();
  // Must follow the base call, which paints the text in the board's background colour; the
  // roughness text has to stay readable.
  if (IDEdit) IDEdit->SetFontColor(clBlack);
}

void TvnvxEntRzRa::RzRaKeyPress(std::string& key) {
  // Maps the Cyrillic letters that share a key with the wanted Latin ones on a Russian keyboard,
  // so the text can be typed without switching layouts; the comma and the other letter case are
  // mapped too.
  static const std::pair<const char*, const char*> kMap[] = {{",", "."}, {"ю", "."}, {"б", "."}, {"r", "R"},
                                                             {"К", "R"}, {"к", "R"}, {"Z", "z"}, {"Я", "z"},
                                                             {"я", "z"}, {"A", "a"}};
  for (const auto& [from, to] : kMap)
    if (key == from) {
      key = to;
      break;
    }
  // Keys are strings, and a Cyrillic letter takes several bytes in UTF-8, so one left unmapped
  // fails the size test. "к" becomes "R", "5" passes, "x" becomes "".
  if (key.size() != 1 || std::string_view("Raz.0123456789").find(key[0]) == std::string_view::npos) key.clear();
}

void ID_Show_SurfBinBase_BLINK_on_RzRa_ID_DblClick(TEntityLabel* sender) {
  if (!sender) {
    os::AppMessageBox_and_LOG(MSG_RZRA_NO_EVENTS);
    return;
  }
  auto* r = dynamic_cast<TvnvxEntRzRa*>(&sender->OwnerEntity());
  // A label of another entity type is ignored, as is a sign placed without a surface.
  if (!r || !r->Data.Surf1) return;
  // Reads the number through the stored pointer, so the sign must not outlive its surface.
  blinkSurface(*r, r->Data.Surf1->SurfID, MSG_RZRA_NO_SURF);
}

// ---- the runout ----------------------------------------------------------------------------

std::unique_ptr<TvnvxEntBien> TvnvxEntBien::CreateBien(TvnvxEntSurf* baseSurf, TvnvxEntSurf* surf,
                                                       const std::string& valueText) {
  // Both surfaces are needed: the measured one gives the place, and the constructor reads the base
  // one without a test of its own.
  if (!baseSurf || !surf) {
    os::ShowInfoMsg(MSG_BIEN_NO_BASE);
    os::logLine(MSG_BIEN_NO_BASE);
    return nullptr;
  }
  const auto [p1, p2] = surf->GetEndPoints();
  // Two thirds along the measured surface, while the other symbols stand at one third: ends (0, 0)
  // and (30, 0) give (20, 0).
  const TPointF foot = along(p1, p2, 2.0f / 3.0f);
  // The tolerance frame stands off the foot at a right angle to the surface, 10 units away at a
  // size factor of 1.
  const TPointF position = GetPolarPointF(false, foot, surf->GetBaseAngle() + static_cast<float>(kPi / 2),
                                          kBienDistance * boardState().ScreenSizeFactor);
  // A plain new, because make_unique cannot reach the private constructor. The caller owns the
  // result.
  return std::unique_ptr<TvnvxEntBien>(new TvnvxEntBien(baseSurf, surf, valueText, position, foot));
}

std::unique_ptr<TvnvxEntBien> TvnvxEntBien::CreateFromDimRecord(TvnvxSurfs_and_DimsOperFrame& frame,
                                                                const model::TDimensionAndBienItemSet& rec) {
  // The record's text position is not the frame's: the frame stands where
  // the surfaces put it.
  return CreateBien(frame.FindSurfByID(rec.NR), frame.FindSurfByID(rec.KR), model::TrimTailingZerros(rec.NOM.str()));
}

TvnvxEntBien::TvnvxEntBien(TvnvxEntSurf* baseSurf, TvnvxEntSurf* surf, const std::string& valueText, TPointF position,
                           TPointF foot)
    : TvnvxEntbase_bien_rzra(&ClassInfo, valueText, kBienLabelOffset, *std::make_unique<TPointFarr>(kBienShape),
                             position, kBienWidth) {
  // Surf1 is the base surface here and Surf2 the measured one the leader touches. Unlike the other
  // symbols, shape and label offset are passed on unturned.
  Data = {SYMBOL_NAME_BIEN, baseSurf, surf, valueText};
  const auto click = [](TEntityLabel& l) { ID_Show_SurfBienBase_BLINK_on_BIEN_ID_Click_or_LABEL_DblClick(&l); };
  if (IDEdit) {
    IDEdit->OnKeyPress = [](TEntityLabel&, std::string& key) { IDEditKeyPress(key); };
    IDEdit->OnDblClick = click;
  }
  BaseLabel = boardState().BoardScrollBox ? boardState().BoardScrollBox->CreateLabel(*this) : nullptr;
  // Covers both a board without a scroll box and a box that returns no label, so the lines below
  // can use BaseLabel untested.
  if (!BaseLabel) BaseLabel = std::make_unique<TPlainEntityLabel>(*this);
  BaseLabel->SetCaption(std::to_string(baseSurf->SurfID));
  // The width is measured after the caption is set, so the box fits the surface number.
  BaseLabel->SetBounds(0, 0, BaseLabel->MeasureText(BaseLabel->Caption()), BaseLabel->Height());
  BaseLabel->SetColor(baseSurf->IDEdit ? baseSurf->IDEdit->Color() : SURF_LABEL_COLOR);
  BaseLabel->SetVisible(IDEdit && IDEdit->IsVisible());
  BaseLabel->OnDblClick = click;
  BaseLabel->OnMouseUp = [click](TEntityLabel& l, board::TMouseButton, board::TShiftState, int, int) { click(l); };
  // The foot is appended behind the frame's own position, with an unset screen point to match it.
  // The bounds are computed afterwards so that they take in the foot.
  ModelPoints.push_back(foot);
  ScreenPoints.push_back({UNSET_I, UNSET_I});
  CalcEntityModelBounds();
  IDFontColor = 0x808000;
  IDColor = clCream;
  if (IDEdit) {
    IDEdit->SetFontColor(IDFontColor);
    IDEdit->SetColor(IDColor);
  }
  MirrorFollow = false;
}

void TvnvxEntBien::SetVisible(bool value) {
  TvnvxEntbase_bien_rzra::SetVisible(value);
  // Follows Visible as the base call left it, not the requested value.
  if (BaseLabel) BaseLabel->SetVisible(Visible);
}

void TvnvxEntBien::Draw() {
  auto& st = boardState();
  if (st.FrameDragActive || !Visible) return;
  TvnvxEntCanvasFreeLineSetID::Draw();
  if (!st.BoardCanvas || ScreenPoints.size() < 2) return;
  const TPoint f = ScreenPoints[1], t = ScreenPoints[0];
  st.BoardCanvas->Line(f.X, f.Y, t.X, t.Y);
  std::vector<TPoint> head = kBienArrow;
  // The head is drawn along +y, which is angle pi/2, so that much is taken off: a leader running
  // along +y needs no turn. The shift to the foot comes after, since the rotation is about the
  // tip.
  Rotate_Points(head, static_cast<int>(head.size()) - 1, GetLineAngle_Int(f, t) - kPi / 2);
  for (TPoint& p : head) p = {p.X + f.X, p.Y + f.Y};
  for (std::size_t i = 1; i < head.size(); ++i)
    st.BoardCanvas->Line(head[i - 1].X, head[i - 1].Y, head[i].X, head[i].Y);
  // Closes the outline from the tip back to the first point.
  st.BoardCanvas->Line(head.back().X, head.back().Y, head[0].X, head[0].Y);
  // With NoScreenUpdate set, the base label's text is painted onto the canvas itself, within the
  // label's bounds.
  if (st.NoScreenUpdate && BaseLabel) {
    st.BoardCanvas->Brush = {BIEN_LABEL_BRUSH, bsSolid};
    st.BoardCanvas->Font.Color = clBlack;
    const int l = BaseLabel->Left(), tp = BaseLabel->Top();
    st.BoardCanvas->TextRect({l, tp, l + BaseLabel->Width(), tp + BaseLabel->Height()}, BaseLabel->Caption());
  }
}

std::string TvnvxEntBien::Make_ONE_bien_Fld_Key_string() const {
  const auto* f = dynamic_cast<const TvnvxSurfs_and_DimsOperFrame*>(OwnerFrame);
  // The start of the setup's range; 0 when the frame is of another type or has no setup.
  const std::int32_t seq = f && f->Setup ? f->Setup->PerehodRange.From : 0;
  const TPointF p = ModelPoints.empty() ? TPointF{} : ModelPoints[0];
  // Writes NR as the base surface and KR as the measured one, the same way round as
  // CreateFromDimRecord reads them. NOM comes from the label, so an edited value is the one
  // written, not Data.ValueText. Missing parts become empty texts or 0, and the set of fields
  // stays the same.
  return model::MakeFLDstringLine({
      MakeLoggedFLDS("NOP", OwnerFrame ? OwnerFrame->OperID : std::string()),
      MakeLoggedFLDS("DNAME", "b"),
      MakeLoggedFLDS("DTYPE", model::DIM_RUNOUT),
      MakeLoggedFLDS("NR", BaseLabel ? BaseLabel->Caption() : std::string()),
      MakeLoggedFLDS("KR", Data.Surf2 ? Data.Surf2->SurfID : 0),
      MakeLoggedFLDS("NOM", IDEdit ? IDEdit->Caption() : std::string()),
      MakeLoggedFLDS("SEQNO", seq),
      MakeLoggedFLDS("DIMTEXTX", model::GetFloatStr(p.x, 2)),
      MakeLoggedFLDS("DIMTEXTY", model::GetFloatStr(p.y, 2)),
  });
}

std::int32_t GetSegmentOrientation(TPoint a, TPoint b) {
  double ang = GetLineAngle_Int(a, b);
  // Folds opposite directions together: straight along -y gives -pi/2, which becomes pi/2 and
  // counts as vertical. A slightly negative angle such as -0.1 lands near pi, hence the second
  // horizontal test. A diagonal at pi/4 gives 0.
  if (ang < 0) ang += kPi;
  if (std::abs(ang) <= 0.3 || std::abs(ang - kPi) <= 0.3) return 1;
  if (std::abs(ang - kPi / 2) <= 0.3) return 2;
  return 0;
}

void ID_Show_SurfBienBase_BLINK_on_BIEN_ID_Click_or_LABEL_DblClick(TEntityLabel* sender) {
  if (!sender) {
    os::AppMessageBox_and_LOG(MSG_BIEN_NO_EVENTS);
    return;
  }
  auto* b = dynamic_cast<TvnvxEntBien*>(&sender->OwnerEntity());
  if (!b || !b->BaseLabel) return;
  // The base surface is taken from the label's text rather than from Data.Surf1; a text that is no
  // number ends the click silently.
  const auto id = model::parseInt32(b->BaseLabel->Caption());
  if (!id) return;
  blinkSurface(*b, *id, MSG_BIEN_NO_SURF);
}

}  // namespace vz::board
