#pragma once
// The symbols that stand on surfaces of an operation's sketch with a short
// value in their label: the technological base (with its runout value), the
// roughness sign (with its roughness text) and the runout tolerance frame
// between a measured surface and its base surface (with the runout value and
// a second label naming the base surface). Surfaces are referenced, never
// owned: the frame removes a symbol together with the surface it stands on.

#include "workbench/board/symbol_entities.h"
#include "workbench/model/part_records.h"

#include <memory>
#include <string>

namespace vz::board {

class TvnvxEntSurf;
class TvnvxSurfs_and_DimsOperFrame;

inline constexpr const char* SYMBOL_NAME_TECH_BASE = "Техн.база";
inline constexpr const char* SYMBOL_NAME_RZRA = "Шероховатость";
inline constexpr const char* SYMBOL_NAME_BIEN = "Биение";
inline constexpr const char* RZRA_DEFAULT_TEXT = "Rz40";
inline constexpr const char* MSG_BIEN_NO_BASE = "TvnvxEntBien.CreateBien(BaseSurf=NIL";
inline constexpr const char* MSG_RZRA_NO_EVENTS =
    "{ERR}!!!!!! NO EVENTS: ID_Show_SurfBinBase_BLINK_on_RzRa_ID_DblClick";
inline constexpr const char* MSG_RZRA_NO_SURF =
    "{ERR}!!!!!! NO SURF ON EVENTS: ID_Show_SurfBinBase_BLINK_on_RzRa_ID_DblClick";
inline constexpr const char* MSG_BIEN_NO_EVENTS =
    "{ERR}!!!!!! NO EVENTS: ID_Show_SurfBienBase_BLINK_on_BIEN_ID_Click_or_LABEL_DblClick";
inline constexpr const char* MSG_BIEN_NO_SURF =
    "{ERR}!!!!!! NO SURF ON EVENTS: ID_Show_SurfBienBase_BLINK_on_BIEN_ID_Click_or_LABEL_DblClick";
inline constexpr TColor TECH_BASE_HIGHLIGHT = clGreen;
inline constexpr TColor RZRA_HIGHLIGHT = 0xC0DCC0;
inline constexpr TColor BIEN_LABEL_BRUSH = clAqua;
inline constexpr int BLINK_COUNT = 5;

struct Tbase_bien_rzra_data {
  std::string SymbolName;
  TvnvxEntSurf* Surf1 = nullptr;  ///< the surface the symbol stands on; a runout's base surface
  TvnvxEntSurf* Surf2 = nullptr;  ///< a runout's measured surface
  std::string ValueText;
};

class TvnvxEntbase_bien_rzra : public TvnvxEntCanvasFreeLineSetID {
 public:
  static const TEntityClass ClassInfo;
  Tbase_bien_rzra_data Data;
  /// True when the symbol stands on (or measures against) the surface.
  bool RefersTo(const TvnvxEntSurf* s) const { return s && (Data.Surf1 == s || Data.Surf2 == s); }

 protected:
  using TvnvxEntCanvasFreeLineSetID::TvnvxEntCanvasFreeLineSetID;
};

class TvnvxEntTechBase : public TvnvxEntbase_bien_rzra {
 public:
  static const TEntityClass ClassInfo;
  TvnvxEntTechBase(TvnvxEntSurf* surf, const std::string& valueText);
  bool NotFrameBase = false;  ///< kept from becoming the frame's technological base
  TColor HighlightColor = TECH_BASE_HIGHLIGHT;
  void SetCanvasStyle() override;

 protected:
  /// The same symbol with another shape and label offset.
  TvnvxEntTechBase(TEntityClassRef cls, TvnvxEntSurf* surf, const std::string& valueText, TPoint labelOffset,
                   const TPointFarr& shape);
};

class TvnvxEntRzRa : public TvnvxEntTechBase {
 public:
  static const TEntityClass ClassInfo;
  /// An empty text gives "Rz40".
  TvnvxEntRzRa(TvnvxEntSurf* surf, const std::string& text);
  void SetCanvasStyle() override;
  /// The roughness label's filter of one typed character (changed in place, "" drops it).
  static void RzRaKeyPress(std::string& key);
};

/// The runout data a frame keeps for its dimension records, one per runout.
struct TBienData {
  std::int32_t EntryTag = 0;
  std::int32_t BaseSurfID = 0;  ///< the base surface
  std::int32_t SurfID = 0;      ///< the measured surface
  float BienValue = 0;
};

class TvnvxEntBien : public TvnvxEntbase_bien_rzra {
 public:
  static const TEntityClass ClassInfo;
  /// None (and a message) when a surface is missing.
  static std::unique_ptr<TvnvxEntBien> CreateBien(TvnvxEntSurf* baseSurf, TvnvxEntSurf* surf,
                                                  const std::string& valueText);
  /// The runout of a record (type 7): NR its base surface, KR the measured one.
  static std::unique_ptr<TvnvxEntBien> CreateFromDimRecord(TvnvxSurfs_and_DimsOperFrame& frame,
                                                           const model::TDimensionAndBienItemSet& rec);
  std::unique_ptr<TEntityLabel> BaseLabel;  ///< names the base surface

  void SetVisible(bool value) override;
  void Draw() override;
  std::string Make_ONE_bien_Fld_Key_string() const;

 private:
  TvnvxEntBien(TvnvxEntSurf* baseSurf, TvnvxEntSurf* surf, const std::string& valueText, TPointF position,
               TPointF foot);
};

/// 1 horizontal, 2 vertical (within 0.3 rad), else 0.
std::int32_t GetSegmentOrientation(TPoint a, TPoint b);
/// The label's (or base label's) click: the runout's base surface blinks.
void ID_Show_SurfBienBase_BLINK_on_BIEN_ID_Click_or_LABEL_DblClick(TEntityLabel* sender);
void ID_Show_SurfBinBase_BLINK_on_RzRa_ID_DblClick(TEntityLabel* sender);

}  // namespace vz::board
