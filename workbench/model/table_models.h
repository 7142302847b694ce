#pragma once
// The project's tables as data rather than grid texts: the surfaces table as
// the surface model of the contour writers and the board, and the drawing and
// technological dimension tables as record arrays (TKR_Dims_Model and
// TTR_Dims_Model of part_records.h). The dimension loaders go through a
// temporary project file and the project readers, so that the model is exactly
// what a calculation would see. Also the small fix-ups of a dimension record
// that the dimension-file writers apply.

#include "workbench/model/part_records.h"

#include <array>
#include <cstdint>

namespace vz::model {

inline constexpr int DETAIL_SURF_Capacity = 300;

/// The surfaces of the surfaces table, in table order. Positions are
/// 1-based in the look-ups (position p is index p - 1 here).
struct TDETAIL_SURF_GRID_Model {
  std::array<std::int32_t, DETAIL_SURF_Capacity> SurfIDs{};
  std::int32_t Count = 0;  ///< surfaces loaded, 0..300
  std::array<std::int32_t, DETAIL_SURF_Capacity> SurfDirs{};
  std::array<std::int32_t, DETAIL_SURF_Capacity> SurfTypes{};      ///< type code of the literal, 0 unknown
  float MinX = 0, MinY = 0;                                        ///< smallest start point before the shift
  float MaxX = 0, MaxY = 0;                                        ///< extents after the shift
  std::array<float, DETAIL_SURF_Capacity> X1{}, Y1{}, X2{}, Y2{};  ///< shifted by (MinX, MinY)
  bool operator==(const TDETAIL_SURF_GRID_Model&) const = default;
};

/// Loads the surfaces grid into DETAIL_SURF_GRID_Model; the number of
/// surfaces, or 0 when a degenerate surface was found or the table holds more
/// than 300 surfaces (the message is then kept with VNVX_SET_LASTERROR).
/// Leaves CURRENT_Grid on the surfaces grid.
int Load_GSURF_To_DETAIL_SURF_GRID_Model();

class TVORz_IniFile;

/// Write section "dimsPARAM" (resp. "dimsPARAM.T") from the drawing (resp.
/// technological) grid into a project file opened for writing; 0, or -1
/// with a logged error line.
int Save_GTKR_To_DIMS_VORz_File(TVORz_IniFile& ini);
int Save_GTTR_To_DIMS_VORz_File(TVORz_IniFile& ini);

/// TKR_Dims_Model (resp. TTR_Dims_Model) as a calculation would see it: the
/// grid's section written into a temporary project file and read back. The
/// number of records; 1 when the reader found faulty cells (marked in the
/// check arrays); negative when the temporary file could not be written.
/// The temporary file is removed after use.
int Load_GTKR_To_TKR_Dims_Model();
int Load_GTTR_To_TTR_Dims_Model();

/// Fills TKR_Dims_Model straight from the drawing grid (every row except the
/// ones the drawing saver leaves out for a surface 0 with a second surface);
/// the number of records made.
int Make_TKR_Dims_Model_From_GTKR();
/// NOP of every record of TKR_Dims_Model.
void Set_TKR_Dims_Model_NOP(std::int32_t nop);

/// A dimension between a surface and its treatment or coating layer becomes a
/// layer-thickness dimension on the start surface.
void Fix_DimRecord_XTO_COAT_Type(TDimensionAndBienItemSet& rec);
/// A nominal with the runout mark makes the record a runout.
void Fix_DimRecord_BIEN_By_Nom(TDimensionAndBienItemSet& rec);
/// A runout takes its base, value and name from its surfaces and nominal.
void Fix_DimRecord_BIEN_Fields(TDimensionAndBienItemSet& rec);

/// Back to the start state (tests).
void clearTableModels();

}  // namespace vz::model
