#pragma once
// Record lines: the exchange files between the kernel, the workbench, the
// board and the CAD side hold one record per line as a list of dotted pairs
//   (("NOP" . -1000 )("DNAME" . "a1" ) ... )
// Text keys carry their value in double quotes, every other value stands bare
// unless it holds a blank or a parenthesis, where a bare value would end: such
// a value (a tag "Шейка 1") is quoted too.
// Here: the pair writer and reader, the record writers of drawing,
// technological and blank-operation dimensions, the column-to-key maps of the
// tables, the reader of a whole dimension file into the global dimension set,
// and the surface look-ups on the surfaces-table model.
//
// A value never carries a double quote into a line: the writer drops them
// (the reader would drop them anyway), so that no user text can form a quoted
// key and inject pairs into the record.

#include "workbench/model/part_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

/// One pair of a record line (key and value each at most 50 characters).
struct TFLDS {
  std::string Key;
  std::string Value;
};

inline constexpr std::size_t FLDS_MaxChars = 50;
/// fld looks at most this many characters after a key.
inline constexpr std::size_t FLD_MaxScan = 4095;

// ---- writers --------------------------------------------------------------

/// One pair, key and value each cut to 50 characters.
TFLDS Make_FLDS(std::string_view key, std::string_view value);
TFLDS Make_FLDS(std::string_view key, std::int32_t value);
/// A real written with "#.##".
TFLDS Make_FLDS(std::string_view key, float value);
/// "\"" for a text key, empty otherwise.
std::string Get_FLD_Quote_Via_Key(std::string_view key);
/// "(" + the pairs in order + ")".
std::string MakeFLDstringLine(const std::vector<TFLDS>& Keys_Values);

std::string MakeFLDstringTKRLine_from_ONE_DIMS(const TDimensionAndBienItemSet& ONE_DIM_TKR);
std::string MakeFLDstringTTRLine_from_ONE_DIMS(const TDimensionAndBienItemSet& ONE_DIM_TTR);
std::string MakeFLDstringTKRLine_from_ONE_DIMS_for_ZAG_OPER(const TDimensionAndBienItemSet& ONE_DIM_TKR);

// ---- readers --------------------------------------------------------------

/// The raw value of a key in a line (quotes of a text value kept); empty when absent.
std::string fld(std::string_view strList, std::string_view key);
/// The trimmed text without any double quote.
std::string ClearStartEndQuotes(std::string_view s);
/// The keys of a dimension file line that every reader of it takes alike:
/// operation, type, surfaces, direction, step, row, the kernel's two flags and
/// the texts of name, nominal (without blanks), deviations, grade, allowance
/// and CAD file. Each reader takes the other keys by its own rules.
void readCommonDimKeys(std::string_view line, TDimensionAndBienItemSet& r);
/// The keys of the drawing- and technology-table columns; empty for other columns.
std::string Get_FLD_Name_Via_TKR_Index(int TKRind);
std::string Get_FLD_Name_Via_TTR_Index_NORARZ(int TTRind);
/// The lines of a file (empty when it cannot be read).
std::vector<std::string> Get_StringList_From_File(const std::string& fileName);

// ---- the global dimension set (DIM_File_Set and the lists below in ModelState) ----

/// A dimension whose METRIX was not given: |nominal| and its index in the set.
struct TUnsetMetrix {
  float AbsNom = 0;
  std::int32_t Index = 0;
  bool operator==(const TUnsetMetrix&) const = default;
};
inline constexpr int DIM_Unset_METRIX_Capacity = 100;

inline constexpr int DIM_LOAD_READ_ERROR = -65535;
/// More than 1600 records, or more than 100 dimensions without METRIX.
inline constexpr int DIM_LOAD_CAPACITY_ERROR = -65534;

/// Loads a dimension file into DIM_File_Set: the number of records, 0 when
/// the file does not exist, -65535 on a read error, -65534 (with a logged
/// message) when the file holds more than the set can take; the set then keeps
/// the records read before.
int Load_ALL_Dims_and_Biens_From_DIM_File(const std::string& fileName, bool noTextPos);

/// The drawn lengths of dimensions without METRIX (records of DIM_File_Set):
/// per direction step, 2 step, ... in the order of increasing nominal.
void Set_Stepped_METRIX_for_Unset_Dims(std::vector<TUnsetMetrix>& list);
/// A dimension without METRIX takes that of the first one between the same surfaces.
void Fill_Unset_METRIX_From_Same_Surface_Pair();

// ---- the contour model the board loads, and the bounds of the set --------------

struct TSegment {
  float x1 = NOT_SET_REAL, y1 = NOT_SET_REAL, x2 = NOT_SET_REAL, y2 = NOT_SET_REAL;
  bool operator==(const TSegment&) const = default;
};

/// One contour of the part drawing: its number and its surfaces (at most 300).
struct TSurfDef {
  std::int32_t ContourID = 0;
  std::vector<std::int32_t> SurfIDs;
  bool operator==(const TSurfDef&) const = default;
};

/// The last contour file loaded whole (its loader lives with the body
/// contours). Counts are the vectors' sizes; the capacities stay as limits.
struct TSurfAndCTRdef {
  static constexpr std::size_t MaxSurfs = 300, MaxContours = 5, MaxBlocks = 100, MaxLines = 30000;
  float MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  std::vector<std::int32_t> SurfIDs;    ///< the part drawing's surfaces, each once, file order
  std::vector<TSurfDef> Contours;       ///< the part drawing's contours
  std::vector<std::int32_t> OperIDs;    ///< operation of each block, file order
  std::vector<TCTRline> Lines;          ///< every accepted line of every block
  std::vector<std::int32_t> ConeSides;  ///< part surfaces with attribute 256
  bool operator==(const TSurfAndCTRdef&) const = default;
};

/// Widens the rectangle of DIM_File_Set by the dimensions drawn on the
/// contour; 0, -1 when the contour model has no surfaces, else the 1-based
/// index of the first dimension whose surface is not in the model.
int Calc_DIMs_BoundRect_via_CTR_Surfs();
/// The first contour line of the surface; false when there is none or one of
/// its coordinates is not set.
bool Get_First_CTR_Segment_Via_SurfID(std::int32_t surfID, TSegment& seg);
/// The union of the rectangles of DIM_File_Set and of the contour model.
void Get_CTR_and_DIMs_BoundRect(float& minX, float& minY, float& maxX, float& maxY);
/// Index 1..count of the first contour line of that operation and surface; -11111 when absent.
int Get_CTRLine_Index_Via_SurfID_and_OperID(std::int32_t surfID, std::int32_t operID);
TSegment Get_OperSurfLine_Via_SurfID_and_OperID(std::int32_t surfID, std::int32_t operID);

// ---- surface look-ups on the surfaces-table model -------------------------

/// Position 1..Count of the surface; -11111 when absent.
int Get_SurfIndex_Via_SurfID(std::int32_t surfID);
int Get_SurfDir_Via_SurfID(std::int32_t surfID);
/// The undefined segment (all -11111) when absent.
TSegment Get_SurfLine_Via_SurfID(std::int32_t surfID);
/// The position, or -11111 (nothing stored).
int Set_SurfLine_Via_SurfID(std::int32_t surfID, const TSegment& seg);
/// One contour-file surface line per surface of the model, in table order.
std::vector<std::string> Make_CTR_SurfLines_via_DETAIL_SURF_GRID_Model();
/// DIR of each dimension from the directions of its two surfaces.
void Set_Dims_DIR_Via_Surfs(TDimensionAndBienItemsSetArr& dims);

}  // namespace vz::model
