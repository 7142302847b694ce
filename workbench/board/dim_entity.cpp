/*
 * Builds, draws, edits and saves the dimensions that join two surfaces of an operation frame,
 * together with their numbered TMAR marks. Creation checks the two surfaces, works out the
 * geometry and only then constructs the entity, hidden at first. A dimension reaches its mark
 * through Companion, and most of the mark code goes through TMARMark. Records pass in through
 * CreateFromDimRecord or FromDimRecord and out through ToDimRecord or the key string; mouse moves
 * change the offset and rebuild the lines from the surfaces' ends.
 */
#include "workbench/board/dim_entity.h"

#include "workbench/board/board_state.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/record_pairs.h"
#include "workbench/board/surf_entity.h"
#include "workbench/model/dim_names.h"
#include "workbench/os/dialog_service.h"

#include <cmath>
#include <cstdio>

namespace vz::board {

// Class identity is tested by the address of these objects, not by name, so EntityClassRef has to
// point at these very instances. The second field links to the parent class.
const TEntityClass TvnvxEntDim::ClassInfo{"TvnvxEntDim", &TvnvxEntLineID::ClassInfo};
const TEntityClass TvnvxEntDimTMAR::ClassInfo{"TvnvxEntDimTMAR", &TvnvxEntCircleID::ClassInfo};

namespace {

constexpr float kDimLineWidth = 0.0f;
constexpr TColor kDimLabelColor = clWhite;
constexpr TColor kXtoLabelColor = clLime;
constexpr int kXtoOffsetStep = 2;

bool isSetInt(std::int32_t v) { return v != model::NOT_SET_INT; }
bool isSetText(const std::string& s) { return s != model::NOT_SET_TEXT; }
// A real counts as set only above the threshold; a NaN fails the comparison and so counts as unset
// too.
bool isSetReal(float v) { return v > -11111.1f; }

// The general text of a single-precision value, as the record keeps it.
std::string singleText(float v) {
  char buf[40];
  // Fifteen digits show the exact single rather than its short form: 0.1f comes out as
  // 0.100000001490116.
  std::snprintf(buf, sizeof buf, "%.15g", static_cast<double>(v));
  return buf;
}

// Extends the ray from one point through another by d past the second: from (0,0) through (10,0)
// with d = 5 gives (15,0). Coincident points have no direction, so the second point is returned
// and no division by zero happens.
TPointF beyond(TPointF from, TPointF through, float d) {
  const float len = GetDistanceF(from, through);
  if (len <= 0) return through;
  return {through.x + (through.x - from.x) / len * d, through.y + (through.y - from.y) / len * d};
}

// Everything the constructor needs, worked out beforehand because the base class takes its line
// and label in the initializer list.
struct DimGeomInit {
  TDimGeom geom;
  TColor labelColor;
  TLineArrow arrow;
  TPointF labelOffset;
};

// Chooses between two layouts. Treatment and coating dimensions run along the surface at an offset
// taken from the type of s1, so metrix, dx and dy play no part for them; other types are laid out
// between the two surfaces.
DimGeomInit dimGeometry(const TvnvxEntSurf& s1, const TvnvxEntSurf& s2, std::int32_t dimType, float metrix, float dx,
                        float dy) {
  const auto [a1, a2] = s1.GetEndPoints();
  const auto [b1, b2] = s2.GetEndPoints();
  DimGeomInit init;
  if (dimType == model::DIM_TREATMENT || dimType == model::DIM_COATING) {
    MakeDimGeom_AlongLine(init.geom, a1, a2, b1, b2, model::Get_DimOffset_Via_SurfType(s1.SurfType, kXtoOffsetStep));
    init.labelColor = kXtoLabelColor;
    init.arrow = arrow_NONE;
    // The label offset is measured from the first end of s1, not taken from the record.
    init.labelOffset = {init.geom.TextPos.x - a1.x, init.geom.TextPos.y - a1.y};
    return init;
  }
  // The text shift counts only as a pair: if either part is unset, both become 0.
  if (dx == UNSET_F || dy == UNSET_F) dx = dy = 0;
  MakeDimGeom_2Lines(init.geom, metrix, a1, a2, b1, b2, dx, dy);
  init.labelColor = kDimLabelColor;
  init.arrow = arrow_p1p2;
  init.labelOffset = {dx, dy};
  return init;
}

}  // namespace

// Resizes the label about its middle. With an old width of 40 and a new one of 60, Left moves by
// (40 - 60) / 2 = -10. The old width is read before the caption changes, and the extra "z" in the
// measured text leaves some room at the edge.
void SetCaption_FitWidth_Centered(TEntityLabel& edit, const std::string& text) {
  const int oldWidth = edit.Width();
  const int width = edit.MeasureText(text + "z");
  edit.SetCaption(text);
  edit.SetBounds(edit.Left() + (oldWidth - width) / 2, edit.Top(), width, edit.Height());
}

// ---- construction ------------------------------------------------------------------

namespace {
std::string surfaceWithDirection(const TvnvxEntSurf& s) {
  return "поверхность " + std::to_string(s.SurfID) + " (" + model::GetSURFliteralType(s.SurfType) + ") — направление " +
         std::to_string(s.SurfDir);
}
}  // namespace

std::string DimSurfsDiffDirsText(const TvnvxEntSurf& s1, const TvnvxEntSurf& s2) {
  return std::string(MSG_DIM_DIFF_DIRS) + ": " + surfaceWithDirection(s1) + ", " + surfaceWithDirection(s2) + ".\n" +
         MSG_DIM_DIFF_DIRS_HINT;
}

// The base class is built from g and not from Geom, because members are not yet initialized while
// the base constructor runs.
TvnvxEntDim::TvnvxEntDim(const std::string& caption, TColor labelColor, TLineArrow arrow, const TDimGeom& g,
                         TPointF labelOffset)
    : TvnvxEntLineID(&ClassInfo, caption, labelColor, arrow, g.DimLine[0], g.DimLine[1], kDimLineWidth, labelOffset.x,
                     labelOffset.y),
      Geom(g) {}

// Returns null without a message when a surface is missing, and with an error message when the two
// directions differ. The dimension keeps plain pointers to both surfaces, so they must outlive it.
std::unique_ptr<TvnvxEntDim> TvnvxEntDim::Create(const std::string& caption, TvnvxEntSurf* surf1, TvnvxEntSurf* surf2,
                                                 std::int32_t dimType, float metrix, float textDX, float textDY) {
  if (!surf1 || !surf2) return nullptr;
  if (surf2->SurfDir != surf1->SurfDir) {
    os::ShowErrorMsg(DimSurfsDiffDirsText(*surf1, *surf2));
    return nullptr;
  }
  const DimGeomInit init = dimGeometry(*surf1, *surf2, dimType, metrix, textDX, textDY);
  std::unique_ptr<TvnvxEntDim> d(new TvnvxEntDim(caption, init.labelColor, init.arrow, init.geom, init.labelOffset));
  d->DimType = dimType;
  d->Surf1 = surf1;
  d->Surf2 = surf2;
  d->DimDir = surf1->SurfDir;
  d->EntityClassRef = &ClassInfo;
  // Draw leaves at once while the entity is hidden, so the new dimension does not appear until it
  // is made visible.
  d->SetVisible(false);
  return d;
}

std::unique_ptr<TvnvxEntDim> TvnvxEntDim::CreateFromDimRecord(TvnvxSurfs_and_DimsOperFrame& frame,
                                                              const model::TDimensionAndBienItemSet& r) {
  // Both surfaces must already be in the frame; if either number is not found, the result is null
  // and no message is shown.
  TvnvxEntSurf* s1 = frame.FindSurfByID(r.NR);
  TvnvxEntSurf* s2 = frame.FindSurfByID(r.KR);
  if (!s1 || !s2) return nullptr;
  const bool drawing = r.NOP == DRAWING_OPER_NUM;
  // On the drawing the caption is made of the type's prefix and the trimmed nominal; in other
  // operations it comes from the stored name and nominal.
  const std::string caption = drawing ? model::Replace_D_to_DIAM_char(model::Get_DimPrefix_Via_DimType(r.DTYPE, true)) +
                                            model::TrimTailingZerros(r.NOM.str(), ".")
                                      : model::GetDimNameNoDirDot(r.DNAME.str(), r.NOM.str());
  // The direction comes from the surfaces inside Create; the record's DIR is not read here.
  auto d = Create(caption, s1, s2, r.DTYPE, r.METRIX, r.DIMTEXTX, r.DIMTEXTY);
  if (!d) return nullptr;
  d->Znak = r.ZNAK;
  d->Nom = model::TrimTailingZerros(r.NOM.str(), ".");
  d->BO = r.BO.str();
  d->HO = r.HO.str();
  d->IT = r.IT.str();
  d->ZMin = r.ZMIN.str();
  d->CadID = r.CAD_ID.str();
  d->DwgName = r.DWGNAME.str();
  d->SeqNo = r.SEQNO;
  // Roughness and the two guarantee flags travel with the record: a board
  // saved without edits gives them back unchanged.
  if (isSetText(r.RARZ.str())) d->RaRz = r.RARZ.str();
  if (isSetInt(r.GARANTGAUSS)) d->GarantGauss = r.GARANTGAUSS;
  if (isSetInt(r.GARANTMINMAX)) d->GarantMinMax = r.GARANTMINMAX;
  // A mark is made only outside the drawing and for a non-negative SEQNO.
  if (!drawing && r.SEQNO >= 0 && r.TMAR > 0) d->CreateTMAR(r.TMAR, r.TMARTEXTX, r.TMARTEXTY);
  // This has to follow CreateTMAR, which may decline because of the dimension type. A number left
  // without a mark is carried along, and both save methods write it back.
  if (!d->HasTMAR() && isSetInt(r.TMAR) && r.TMAR > 0) d->CarriedTMARNo = r.TMAR;
  if (isSetInt(r.IDTTRRAW) && r.IDTTRRAW > 0) d->SourceRow = r.IDTTRRAW;
  return d;
}

// ---- the TMAR mark ------------------------------------------------------------------

TvnvxEntDimTMAR* TvnvxEntDim::TMARMark() const {
  // The class check guards the static_cast; a missing companion or one of another class gives
  // null.
  return Companion && Companion->EntityClassRef == &TvnvxEntDimTMAR::ClassInfo
             ? static_cast<TvnvxEntDimTMAR*>(Companion)
             : nullptr;
}

// Makes the mark once: a number below 1, an existing companion or a type outside -1, 1, 3, 4, 5
// and 6 leaves the dimension as it was. The type decides the default side, p1p2 for the first
// three and p2p1 for the others.
void TvnvxEntDim::CreateTMAR(std::int32_t tmarNo, float centreX, float centreY) {
  if (tmarNo < 1 || Companion) return;
  TTmarDimLinkPoint link = TMAR_None;
  if (DimType == -1 || DimType == 1 || DimType == 3) link = TMAR_DimLink_p1p2;
  else if (DimType == 4 || DimType == 5 || DimType == 6) link = TMAR_DimLink_p2p1;
  if (link == TMAR_None) return;
  const TPointF e1 = Geom.DimLine[0], e2 = Geom.DimLine[1];
  TPointF c{centreX, centreY};
  // An unset centre is replaced by a point on the dimension line's extension,
  // TMAR_DEFAULT_DISTANCE past the end of the default side.
  if (!(centreX - 1 > UNSET_F))
    c = link == TMAR_DimLink_p2p1 ? beyond(e2, e1, TMAR_DEFAULT_DISTANCE) : beyond(e1, e2, TMAR_DEFAULT_DISTANCE);
  auto mark = std::make_unique<TvnvxEntDimTMAR>(c, TMAR_RADIUS, 1.0f, std::to_string(tmarNo));
  // The final side depends on where the centre really lies, not on the type: the nearer end wins,
  // and a tie goes to the second end.
  const bool first = GetDistanceF(c, e1) < GetDistanceF(c, e2);
  mark->LinkPoint = first ? TMAR_DimLink_p2p1 : TMAR_DimLink_p1p2;
  mark->AttachPoint = first ? e1 : e2;
  mark->TMARNo = tmarNo;
  mark->MasterEntity = this;
  // Companion is a plain pointer, so from here on the mark needs an owner; SetTMARNo gives it one
  // by handing it to the frame.
  Companion = mark.release();
  // With a mark present the number lives in the mark alone.
  CarriedTMARNo = 0;
}

std::int32_t TvnvxEntDim::GetTMARNo() const {
  const TvnvxEntDimTMAR* m = TMARMark();
  return m ? m->TMARNo : 0;
}

// Renumbers an existing mark whatever n is. Without a mark, frames with board index 0 or 1 refuse,
// n of 0 or less succeeds with nothing to do, and a positive n creates a mark at the default
// place. False also means that the dimension's type takes no mark.
bool TvnvxEntDim::SetTMARNo(std::int32_t n) {
  if (TvnvxEntDimTMAR* m = TMARMark()) {
    m->TMARNo = n;
    if (m->IDEdit) SetCaption_FitWidth_Centered(*m->IDEdit, std::to_string(n));
    return true;
  }
  auto* f = modelFrame();
  if (f && (f->BoardIndex() == 0 || f->BoardIndex() == 1)) return false;
  if (n <= 0) return true;
  CreateTMAR(n, UNSET_F, UNSET_F);
  TvnvxEntDimTMAR* m = TMARMark();
  if (!m) return false;
  // The mark joins the frame before it is shown and drawn. The raw pointer m stays usable because
  // the entity itself does not move, only its ownership.
  if (f) f->AddEntity(std::unique_ptr<TvnvxEntity>(m));
  m->SetVisible(true);
  m->Draw();
  return true;
}

// Without a mark the unset point is returned, and the save methods store it as the mark's
// position.
TPointF TvnvxEntDim::GetTMARCentre() const {
  const TvnvxEntDimTMAR* m = TMARMark();
  return m && !m->ModelPoints.empty() ? m->ModelPoints[0] : UNSET_POINT;
}

bool TvnvxEntDim::SetTMARAttachPoint(TPointF p) {
  TvnvxEntDimTMAR* m = TMARMark();
  if (!m) return false;
  m->AttachPoint = p;
  return true;
}

// ---- drawing ---------------------------------------------------------------------------

void TvnvxEntDim::screenLine(const T2FloatPoints& line) {
  if (!boardState().BoardCanvas || !OwnerFrame) return;
  TPoint p[2] = {ModelToScreenPoint(line[0], OwnerFrame->Scale, OwnerFrame->Origin),
                 ModelToScreenPoint(line[1], OwnerFrame->Scale, OwnerFrame->Origin)};
  // Mirroring works on screen coordinates, after the conversion from the model; MoveDimByMouse
  // therefore mirrors before converting back.
  if (IsFrameMirrored()) MirrorX_Points(p, 1, static_cast<float>(GetFrameMirrorAxis()));
  boardState().BoardCanvas->Line(p[0].X, p[0].Y, p[1].X, p[1].Y);
}

void TvnvxEntDim::Draw() {
  auto& st = boardState();
  // Nothing is painted while a frame is being dragged.
  if (st.FrameDragActive || !Visible) return;
  // A dimension whose lines could not be made on its surfaces (a diameter of
  // a cone side joined to a point) keeps the unset marker as its ends: it
  // stays listed and editable but is not drawn towards the marker, far off
  // the board, nor its label left in the area's corner.
  if (IsUnsetPoint(Geom.DimLine[0]) || IsUnsetPoint(Geom.DimLine[1])) {
    if (IDEdit) IDEdit->SetVisible(false);
    return;
  }
  drawLineWithID();
  DrawTMARLeader();
  if (!st.BoardCanvas) return;
  // The pen is set after the leader is drawn, because DrawTMARLeader leaves its own colour on the
  // canvas.
  st.BoardCanvas->Pen = {DIM_EXT_LINE_COLOR, 1, psSolid, false};
  screenLine(Geom.ExtLine1);
  screenLine(Geom.ExtLine2);
}

// Joins the dimension line's end to the mark, starting at end 0 for p2p1 and at end 1 otherwise.
// Both entities need at least two screen points, or no leader is drawn. Visibility is tested again
// because the double-click handler calls this without Draw.
void TvnvxEntDim::DrawTMARLeader() {
  auto& st = boardState();
  const TvnvxEntDimTMAR* m = TMARMark();
  if (!Visible || !m || m->LinkPoint == TMAR_None || !st.BoardCanvas) return;
  if (ScreenPoints.size() < 2 || m->ScreenPoints.size() < 2) return;
  const TPoint a = ScreenPoints[m->LinkPoint == TMAR_DimLink_p2p1 ? 0 : 1];
  const TPoint b = m->ScreenPoints[1];
  st.BoardCanvas->Pen = {TMAR_LEADER_COLOR, 1, psSolid, false};
  st.BoardCanvas->Line(a.X, a.Y, b.X, b.Y);
}

void TvnvxEntDim::SetCanvasStyle() {
  auto& st = boardState();
  // The base style goes first so that the treatment and coating pens below can replace it.
  TvnvxEntLineID::SetCanvasStyle();
  if (!st.BoardCanvas || !IsXTOorCOAT()) return;
  st.BoardCanvas->Pen = {IsXTO() ? clRed : clGreen, 3, psDashDot, false};
  st.BoardCanvas->Brush = {clBlue, bsCross};
}

// Recomputes the lines from the surfaces' present ends, then copies the dimension line into
// SourcePoints. Without that copy the source points would still describe the old line.
void TvnvxEntDim::rebuildGeometry(float offset, float dx, float dy) {
  if (!Surf1 || !Surf2) return;
  const auto [a1, a2] = Surf1->GetEndPoints();
  const auto [b1, b2] = Surf2->GetEndPoints();
  MakeDimGeom_2Lines(Geom, offset, a1, a2, b1, b2, dx, dy);
  if (SourcePoints.size() < 2) SourcePoints.resize(2);
  SourcePoints[0] = Geom.DimLine[0];
  SourcePoints[1] = Geom.DimLine[1];
}

// A metrix parameter rebuilds the lines with no text shift. The base class then gets the whole
// list, after SourcePoints are up to date.
void TvnvxEntDim::SetGeomParams(const TGeomParamsList& list) {
  for (const TGeomParams& p : list)
    if (p.Kind == pk_Metrix) rebuildGeometry(p.asSingle(), 0, 0);
  TvnvxEntLineID::SetGeomParams(list);
}

// ---- records ------------------------------------------------------------------------------

TvnvxSurfs_and_DimsOperFrame* TvnvxEntDim::modelFrame() const {
  // Null when there is no owner or the owner is another kind of frame, which is why callers test
  // the result.
  return dynamic_cast<TvnvxSurfs_and_DimsOperFrame*>(OwnerFrame);
}

// Picks the smaller of two candidates: the value on the technological base's label and the first
// list entry for Surf2. With 0.05 on the label and 0.03 in the list, the result is 0.03 with the
// list's base surface; on a tie the list wins. If the chosen value is BIEN_NONE, the default value
// is given with base 0 and the result is false.
bool TvnvxEntDim::FindBienForDim(std::int32_t& baseID, float& value) const {
  const auto* f = modelFrame();
  float a = BIEN_NONE, b = BIEN_NONE;
  std::int32_t baseA = 0, baseB = 0;
  if (f && f->TechBase) {
    const auto v = model::parseReal(f->TechBase->IDEdit ? f->TechBase->IDEdit->Caption() : std::string());
    // A base whose caption is not a number counts as 0, not as absent, so it wins over a positive
    // value from the list.
    a = v ? static_cast<float>(*v) : 0.0f;
    baseA = f->TechBase->Data.Surf1 ? f->TechBase->Data.Surf1->SurfID : 0;
  }
  if (f && Surf2)
    for (const TBienData& d : f->BienDataList)
      if (d.SurfID == Surf2->SurfID) {
        b = d.BienValue;
        baseB = d.BaseSurfID;
        break;
      }
  value = b <= a ? b : a;
  baseID = b <= a ? baseB : baseA;
  if (value == BIEN_NONE) {
    value = f ? f->DefaultBienValue : DEFAULT_BIEN_VALUE;
    baseID = 0;
    return false;
  }
  return true;
}

// On the drawing both texts are the "not set" text. Elsewhere a failed search leaves the base text
// empty, while the value text still shows the default.
void TvnvxEntDim::GetBienTexts(std::string& bienBase, std::string& bienValue) const {
  const auto* f = modelFrame();
  if (f && f->IsDrawingFrame()) {
    bienBase = bienValue = BIEN_NOT_SET_TEXT;
    return;
  }
  std::int32_t base = 0;
  float value = 0;
  const bool found = FindBienForDim(base, value);
  bienBase = found ? std::to_string(base) : std::string();
  bienValue = model::GetFloatStr(value, 2);
}

// Mirrors the fields of ToDimRecord as text, but some values differ: NOP is the frame's OperID
// here and its OperNum there, and DNAME is built with the direction or the drawing prefix here
// while the record takes the bare caption.
std::string TvnvxEntDim::Make_ONE_dim_Fld_Key_string() const {
  const auto* f = modelFrame();
  std::string bienBase, bienValue;
  GetBienTexts(bienBase, bienValue);
  const std::string caption = IDEdit ? IDEdit->Caption() : std::string();
  const std::string name = f && f->IsDrawingFrame() ? model::Get_DimPrefix_Via_DimType(DimType, true)
                                                    : model::MakeDimNameDirDot(caption, DimDir);
  const TPointF c = GetTMARCentre();
  const std::int32_t tmar = HasTMAR() ? GetTMARNo() : CarriedTMARNo;
  return model::MakeFLDstringLine({
      MakeLoggedFLDS("NOP", OwnerFrame ? OwnerFrame->OperID : std::string()),
      MakeLoggedFLDS("BIENBASE", bienBase),
      MakeLoggedFLDS("BIENVALUE", bienValue),
      MakeLoggedFLDS("DNAME", name),
      MakeLoggedFLDS("DTYPE", DimType),
      MakeLoggedFLDS("NR", Surf1 ? Surf1->SurfID : 0),
      MakeLoggedFLDS("KR", Surf2 ? Surf2->SurfID : 0),
      MakeLoggedFLDS("DIR", DimDir),
      MakeLoggedFLDS("NOM", Nom),
      MakeLoggedFLDS("ZNAK", Znak),
      MakeLoggedFLDS("BO", BO),
      MakeLoggedFLDS("HO", HO),
      MakeLoggedFLDS("IT", IT),
      MakeLoggedFLDS("RARZ", RaRz),
      MakeLoggedFLDS("SEQNO", SeqNo),
      MakeLoggedFLDS("TMAR", tmar),
      MakeLoggedFLDS("ZMIN", ZMin),
      MakeLoggedFLDS("METRIX", model::FloatToStrVOR(Geom.Offset, "#.##")),
      MakeLoggedFLDS("GARANTGAUSS", GarantGauss),
      MakeLoggedFLDS("GARANTMINMAX", GarantMinMax),
      MakeLoggedFLDS("DWGNAME", DwgName),
      MakeLoggedFLDS("CAD-ID", CadID),
      MakeLoggedFLDS("IDTTRRAW", IDTTRRAW_CONSTANT),
      MakeLoggedFLDS("DIMTEXTX", model::FloatToStrVOR(Geom.TextDX, "#.##")),
      MakeLoggedFLDS("DIMTEXTY", model::FloatToStrVOR(Geom.TextDY, "#.##")),
      MakeLoggedFLDS("TMARTEXTX", singleText(c.x)),
      MakeLoggedFLDS("TMARTEXTY", singleText(c.y)),
  });
}

// Fills the record from the dimension's present state. Texts pass through CutLogged to fit their
// fields, and the mark's own number takes precedence over the carried one.
void TvnvxEntDim::ToDimRecord(model::TDimensionAndBienItemSet& r) const {
  model::Init_DimensionAndBienItemSet(r);
  std::string bienBase, bienValue;
  GetBienTexts(bienBase, bienValue);
  const auto cut50 = [](const char* key, const std::string& v) { return CutLogged(key, v, model::FLDS_MaxChars); };
  r.NOP = OwnerFrame ? OwnerFrame->OperNum : model::NOT_SET_INT;
  // A base text that does not parse, such as the empty one of a failed search, is stored as 0.
  r.BIENBASE = model::parseInt32(bienBase).value_or(0);
  r.BIENVALUE = cut50("BIENVALUE", bienValue);
  r.DNAME = cut50("DNAME", IDEdit ? IDEdit->Caption() : std::string());
  r.DTYPE = DimType;
  r.NR = Surf1 ? Surf1->SurfID : 0;
  r.KR = Surf2 ? Surf2->SurfID : 0;
  r.DIR = DimDir;
  r.NOM = cut50("NOM", Nom);
  r.ZNAK = Znak;
  r.BO = cut50("BO", BO);
  r.HO = cut50("HO", HO);
  r.IT = cut50("IT", IT);
  r.SEQNO = SeqNo;
  r.TMAR = HasTMAR() ? GetTMARNo() : CarriedTMARNo;
  r.ZMIN = cut50("ZMIN", ZMin);
  r.RARZ = cut50("RARZ", RaRz);
  r.METRIX = Geom.Offset;
  // The drawing name has its own, separate limit, the capacity of its field.
  r.DWGNAME = CutLogged("DWGNAME", DwgName, model::TModelstring255::capacity);
  r.CAD_ID = cut50("CAD-ID", CadID);
  r.IDTTRRAW = model::NOT_SET_INT;
  r.GARANTGAUSS = GarantGauss;
  r.GARANTMINMAX = GarantMinMax;
  r.DIMTEXTX = Geom.TextDX;
  r.DIMTEXTY = Geom.TextDY;
  const TPointF c = GetTMARCentre();
  r.TMARTEXTX = c.x;
  r.TMARTEXTY = c.y;
}

// Applies an edited record; a field holding a not-set marker leaves its member alone. Surfaces are
// resolved into local pointers first, so the two failing returns happen before the dimension has
// changed at all.
bool TvnvxEntDim::FromDimRecord(const model::TDimensionAndBienItemSet& r) {
  auto* f = modelFrame();
  // New surface numbers point the dimension at other surfaces of the frame;
  // the surfaces themselves keep their numbers.
  TvnvxEntSurf* s1 = Surf1;
  TvnvxEntSurf* s2 = Surf2;
  for (auto [num, slot] : {std::pair{r.NR, &s1}, std::pair{r.KR, &s2}}) {
    // An unset number, or the number the surface already has, keeps the present surface and needs
    // no search.
    if (!isSetInt(num) || (*slot && (*slot)->SurfID == num)) continue;
    TvnvxEntSurf* s = f ? f->FindSurfByID(num) : nullptr;
    if (!s) {
      char text[200];
      std::snprintf(text, sizeof text, MSG_DIM_SURF_MISSING, num);
      os::ShowErrCodeMsg_and_LOG(text, true);
      return false;
    }
    *slot = s;
  }
  if (s1 && s2 && s1->SurfDir != s2->SurfDir) {
    os::ShowErrorMsg(DimSurfsDiffDirsText(*s1, *s2));
    return false;
  }
  // Must be computed before the members are overwritten, or the move would go unnoticed.
  const bool moved = s1 != Surf1 || s2 != Surf2;
  Surf1 = s1;
  Surf2 = s2;
  // This changes the operation number of the owning frame, not just of this dimension.
  if (isSetInt(r.NOP) && OwnerFrame) OwnerFrame->OperNum = r.NOP;
  if (isSetText(r.DNAME.str()) && IDEdit) SetCaption_FitWidth_Centered(*IDEdit, r.DNAME.str());
  if (isSetInt(r.DTYPE)) DimType = r.DTYPE;
  if (isSetInt(r.DIR)) DimDir = r.DIR;
  if (isSetText(r.NOM.str())) Nom = r.NOM.str();
  if (isSetInt(r.ZNAK)) Znak = r.ZNAK;
  if (isSetText(r.BO.str())) BO = r.BO.str();
  if (isSetText(r.HO.str())) HO = r.HO.str();
  if (isSetText(r.IT.str())) IT = r.IT.str();
  if (isSetInt(r.SEQNO)) SetSeqNo(r.SEQNO);
  // Comes before the attach point is set below, since the mark may only be created here. A refusal
  // does not stop the rest of the update.
  if (isSetInt(r.TMAR)) SetTMARNo(r.TMAR);
  if (isSetText(r.ZMIN.str())) ZMin = r.ZMIN.str();
  if (isSetText(r.RARZ.str())) RaRz = r.RARZ.str();
  if (isSetReal(r.METRIX)) Geom.Offset = r.METRIX;
  if (isSetText(r.DWGNAME.str())) DwgName = r.DWGNAME.str();
  if (isSetText(r.CAD_ID.str())) CadID = r.CAD_ID.str();
  if (isSetInt(r.GARANTGAUSS)) GarantGauss = r.GARANTGAUSS;
  if (isSetInt(r.GARANTMINMAX)) GarantMinMax = r.GARANTMINMAX;
  if (isSetReal(r.DIMTEXTX)) Geom.TextDX = r.DIMTEXTX;
  if (isSetReal(r.DIMTEXTY)) Geom.TextDY = r.DIMTEXTY;
  if (isSetReal(r.TMARTEXTX) && isSetReal(r.TMARTEXTY)) SetTMARAttachPoint({r.TMARTEXTX, r.TMARTEXTY});
  // A dimension moved to other surfaces is drawn between them.
  if (moved && !IsXTOorCOAT()) {
    // Uses the offset and text shift just read from the record, so it has to follow those
    // assignments.
    rebuildGeometry(Geom.Offset, Geom.TextDX, Geom.TextDY);
    // The empty list holds no metrix, so the lines are not rebuilt with a zero shift; only the
    // base class's part runs.
    SetGeomParams({});
  }
  return true;
}

// ---- frame-level operations --------------------------------------------------------------

void MoveDimByMouse(TEntityLabel& edit) {
  // Drags a dimension by its label. Labels of other classes, treatment and coating dimensions, and
  // dimensions without a frame are left alone.
  auto& st = board::boardState();
  TvnvxEntity& owner = edit.OwnerEntity();
  if (owner.EntityClassRef != &TvnvxEntDim::ClassInfo) return;
  auto& d = static_cast<TvnvxEntDim&>(owner);
  if (d.IsXTOorCOAT() || !d.OwnerFrame) return;
  TvnvxEntityOperFrame& f = *d.OwnerFrame;
  const board::TEventProcData& pd = st.EventProc_Data;
  // The first point is where the button went down, the second where it was released.
  TPoint m[2] = {{pd.X, pd.Y}, {pd.UpX, pd.UpY}};
  if (f.IsMirrored()) MirrorX_Points(m, 1, static_cast<float>(f.GetMirrorAxis()));
  const TPointF a = ScreenToModelPoint(m[0], f.Scale, f.Origin), b = ScreenToModelPoint(m[1], f.Scale, f.Origin);
  // Taken before the geometry changes, because the mark is later shifted by the difference.
  const TPointF oldFirst = d.Geom.DimLine[0];
  const float delta = ProjectMoveOnDimBase(d.Geom, a, b);
  // Only the movement projected by ProjectMoveOnDimBase counts: an offset of 20 with a delta of 5
  // becomes 25.
  d.SetGeomParams({GeomParam_Single(pk_Metrix, d.Geom.Offset + delta)});
  d.CalcEntityModelBounds();
  d.CalcScreenBounds();
  if (TvnvxEntDimTMAR* mark = d.TMARMark(); mark && !mark->ModelPoints.empty()) {
    // The mark follows the first end of the dimension line: if that end goes from (0,20) to
    // (0,25), a centre at (0,40) goes to (0,45).
    const TPointF c{mark->ModelPoints[0].x + d.Geom.DimLine[0].x - oldFirst.x,
                    mark->ModelPoints[0].y + d.Geom.DimLine[0].y - oldFirst.y};
    mark->SetModelGeometry({c, c}, {});
    mark->SetGeomParams({});
  }
  // Frame bounds are recalculated once both the dimension and its mark have their new places.
  f.RecalcFrameBounds();
  if (st.BoardScrollBox) st.BoardScrollBox->Invalidate();
  d.Draw();
}

// Searches the mark's own frame for the dimension whose companion is this very object. A null
// mark, a mark without a frame or one no dimension refers to gives null.
TvnvxEntDim* FindDimOfTMAR(const TvnvxEntDimTMAR* mark) {
  if (!mark || !mark->OwnerFrame) return nullptr;
  for (const auto& e : mark->OwnerFrame->Entities)
    if (e->EntityClassRef == &TvnvxEntDim::ClassInfo && static_cast<TvnvxEntDim&>(*e).TMARMark() == mark)
      return static_cast<TvnvxEntDim*>(e.get());
  return nullptr;
}

// Reports the class name for a double click on an entity label, then goes on only for TMAR marks.
// There it swaps the dimension end from which the leader starts; a mark without a link has no side
// to swap.
void OnEntityIDDblClick(board::TEntityEdit& sender) {
  auto* edit = dynamic_cast<TEntityLabel*>(&sender);
  if (!edit) return;
  TvnvxEntity& e = edit->OwnerEntity();
  os::ShowErrCodeMsg_and_LOG(std::string(MSG_DOUBLE_CLICK) + (e.EntityClassRef ? e.EntityClassRef->Name : ""), true);
  if (e.EntityClassRef != &TvnvxEntDimTMAR::ClassInfo) return;
  auto& m = static_cast<TvnvxEntDimTMAR&>(e);
  if (m.LinkPoint == TMAR_None) return;
  m.LinkPoint = m.LinkPoint == TMAR_DimLink_p2p1 ? TMAR_DimLink_p1p2 : TMAR_DimLink_p2p1;
  if (TvnvxEntDim* d = FindDimOfTMAR(&m)) d->DrawTMARLeader();
}

}  // namespace vz::board
