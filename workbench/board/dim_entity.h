#pragma once
// One dimension of the part model on an operation's sketch: a dimension line
// between two surfaces of the frame with its extension lines, one arrow head
// and its name or value in the label, carrying every value of its record so
// that it turns back into a record line; and its TMAR mark, a numbered
// circle tied by a leader to one end of the dimension line. A treatment
// layer (type 200) or a coating (type 400) is a thick dash-dot line beside
// one surface, without arrow or mark.

#include "workbench/board/line_entities.h"
#include "workbench/board/symbol_entities.h"
#include "workbench/model/part_records.h"

#include <memory>
#include <string>

namespace vz::board {

class TvnvxEntSurf;
class TvnvxSurfs_and_DimsOperFrame;

/// A dimension joins two surfaces of one direction; the two surfaces with their kinds and directions follow.
inline constexpr const char* MSG_DIM_DIFF_DIRS =
    "Размер не создан: его поверхности лежат в разных направлениях расчета";
inline constexpr const char* MSG_DIM_DIFF_DIRS_HINT = "Размер связывает только поверхности одного направления.";
inline constexpr const char* MSG_DOUBLE_CLICK = "{E321}DoubleClick";
inline constexpr const char* MSG_DIM_SURF_MISSING = "Поверхность %d не найдена на эскизе: размер не изменён.";
inline constexpr const char* IDTTRRAW_CONSTANT = "???IDTTRRAW";
inline constexpr const char* BIEN_NOT_SET_TEXT = "-11111.0";
inline constexpr float TMAR_RADIUS = 14.0f;
/// How far beyond the linked end of the dimension line a new mark stands.
inline constexpr float TMAR_DEFAULT_DISTANCE = 3.5f;
/// Both runout values start here; a value still here means "none found".
inline constexpr float BIEN_NONE = 65535.0f;
inline constexpr TColor DIM_EXT_LINE_COLOR = clRed;
inline constexpr TColor TMAR_LEADER_COLOR = 0x800000;

/// The refusal of a dimension between two surfaces of different directions:
/// each surface with its kind and direction ("поверхность 1 (ЛВ) — направление 1").
std::string DimSurfsDiffDirsText(const TvnvxEntSurf& s1, const TvnvxEntSurf& s2);

enum TTmarDimLinkPoint : std::int32_t { TMAR_None = 0, TMAR_DimLink_p2p1 = 1, TMAR_DimLink_p1p2 = 2 };

class TvnvxEntDimTMAR : public TvnvxEntCircleID {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntDimTMAR(TPointF c, float radius, float width, const std::string& caption)
      : TvnvxEntCircleID(&ClassInfo, c, radius, width, caption) {}
  TTmarDimLinkPoint LinkPoint = TMAR_None;  ///< 1 tied to the first end, 2 to the second
  std::int32_t TMARNo = 0;
  TPointF AttachPoint;  ///< the end chosen when the mark was made
};

class TvnvxEntDim : public TvnvxEntLineID {
 public:
  static const TEntityClass ClassInfo;
  /// None (and a message) when the two surfaces have different directions.
  static std::unique_ptr<TvnvxEntDim> Create(const std::string& caption, TvnvxEntSurf* surf1, TvnvxEntSurf* surf2,
                                             std::int32_t dimType, float metrix, float textDX, float textDY);
  /// None when a surface of the record is not on the frame or the surfaces disagree.
  static std::unique_ptr<TvnvxEntDim> CreateFromDimRecord(TvnvxSurfs_and_DimsOperFrame& frame,
                                                          const model::TDimensionAndBienItemSet& rec);

  TvnvxEntSurf* Surf1 = nullptr;  ///< not owned: the frame removes a dimension with its surfaces
  TvnvxEntSurf* Surf2 = nullptr;
  std::int32_t SeqNo = 0;
  std::int32_t DimType = 0;  ///< dimension type code
  std::int32_t DimDir = 0;   ///< machining direction
  std::int32_t Znak = 0;
  std::string Nom, BO, HO, IT, RaRz, ZMin, CadID, DwgName;
  TDimGeom Geom;
  std::int32_t GarantGauss = 0;
  std::int32_t GarantMinMax = 0;
  /// The record's TMAR number where the board shows no mark for it (the
  /// drawing, a dimension without a transition): written back unchanged.
  std::int32_t CarriedTMARNo = 0;
  /// The record the board was built from: its technological dimension
  /// number (0 for a dimension made on the board) and its record line as
  /// the built board wrote it. A save back into the tables takes from the
  /// board only what the user changed since, and keeps the table's own
  /// text of everything else.
  std::int32_t SourceRow = 0;
  std::string BuiltRecord;
  /// A dimension made on the board: its record line as it was made (its
  /// surfaces, kind and the operation's defaults). What differs from it at
  /// a save is what the user gave since; the board's own placement of a
  /// new dimension (its offset, its label) is nobody's value.
  std::string MadeRecord;

  /// The mark: the dimension's companion when it is one.
  TvnvxEntDimTMAR* TMARMark() const;
  void CreateTMAR(std::int32_t tmarNo, float centreX, float centreY);
  bool HasTMAR() const { return TMARMark() != nullptr; }
  std::int32_t GetTMARNo() const;
  bool SetTMARNo(std::int32_t n);
  TPointF GetTMARCentre() const;
  bool SetTMARAttachPoint(TPointF p);
  std::int32_t GetSeqNo() const { return SeqNo; }
  void SetSeqNo(std::int32_t n) { SeqNo = n; }
  bool IsXTO() const { return DimType == model::DIM_TREATMENT; }
  bool IsCOAT() const { return DimType == model::DIM_COATING; }
  bool IsXTOorCOAT() const { return IsXTO() || IsCOAT(); }

  void Draw() override;
  void SetCanvasStyle() override;
  void SetGeomParams(const TGeomParamsList& list) override;
  void DrawTMARLeader();

  std::string Make_ONE_dim_Fld_Key_string() const;
  void ToDimRecord(model::TDimensionAndBienItemSet& rec) const;
  /// Takes every set value of the record; false (nothing changed) when a new
  /// surface number names no surface of the frame or the two disagree.
  bool FromDimRecord(const model::TDimensionAndBienItemSet& rec);
  bool FindBienForDim(std::int32_t& baseID, float& value) const;
  void GetBienTexts(std::string& bienBase, std::string& bienValue) const;

 private:
  TvnvxEntDim(const std::string& caption, TColor labelColor, TLineArrow arrow, const TDimGeom& g, TPointF labelOffset);
  TvnvxSurfs_and_DimsOperFrame* modelFrame() const;
  void rebuildGeometry(float offset, float dx, float dy);
  void screenLine(const T2FloatPoints& line);
};

/// After a Shift-drag of a dimension's label: the dimension line follows the drag.
void MoveDimByMouse(TEntityLabel& edit);
/// The dimension of the mark's frame whose mark it is.
TvnvxEntDim* FindDimOfTMAR(const TvnvxEntDimTMAR* mark);
/// The double-click on a label: reported; a mark switches the end it is tied to.
void OnEntityIDDblClick(board::TEntityEdit& sender);
/// A caption that fits the label: the label's width follows the text.
void SetCaption_FitWidth_Centered(TEntityLabel& edit, const std::string& text);

}  // namespace vz::board
