#pragma once
// The in-memory model of a part shared by the whole workbench: surface lines,
// dimension/runout/base records, surface and dimension type codes, surface
// number ranges, operation numbers and their texts, and the version texts.

#include "workbench/model/markers.h"
#include "workbench/model/number_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

/// A text of fixed capacity: values longer than N characters are cut to N
/// characters when stored (never inside a UTF-8 character).
template <std::size_t N>
class ModelString {
 public:
  ModelString() = default;
  ModelString(std::string_view s) : m_text(cutToChars(s, N)) {}
  ModelString(const std::string& s) : m_text(cutToChars(s, N)) {}
  ModelString(const char* s) : m_text(cutToChars(s, N)) {}
  ModelString& operator=(std::string_view s) {
    m_text = cutToChars(s, N);
    return *this;
  }
  ModelString& operator=(const std::string& s) {
    m_text = cutToChars(s, N);
    return *this;
  }
  ModelString& operator=(const char* s) {
    m_text = cutToChars(s, N);
    return *this;
  }
  const std::string& str() const { return m_text; }
  operator const std::string&() const { return m_text; }
  operator std::string_view() const { return m_text; }
  bool empty() const { return m_text.empty(); }
  std::size_t size() const { return m_text.size(); }
  static constexpr std::size_t capacity = N;
  friend bool operator==(const ModelString& a, const ModelString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const ModelString& a, std::string_view b) { return a.m_text == b; }
  friend bool operator==(const ModelString& a, const std::string& b) { return a.m_text == b; }
  friend bool operator==(const ModelString& a, const char* b) { return a.m_text == b; }
  friend std::string operator+(const ModelString& a, std::string_view b) { return a.m_text + std::string(b); }
  friend std::string operator+(std::string_view a, const ModelString& b) { return std::string(a) + b.m_text; }

 private:
  std::string m_text;
};

using TModelstring50 = ModelString<50>;
using TMmodelstring = ModelString<50>;
using TMmodelstring30 = ModelString<30>;
using TModelstring255 = ModelString<255>;

/// A point of the sketch.
struct TPointF {
  float x = 0;
  float y = 0;
};

/// Signed subrange 1..7: a surface type code of the contour.
using TSurfType = std::int8_t;

/// How a sketch line is drawn.
enum TsurfLineType { sltNO_VALUE, sltNORMALSurf, sltAXEsurf, sltBOLDsurf, sltDIMsurf };

/// Edit mode of the technology board.
enum TKTM_EDIT_MODE { ktm_Opers_ReadOnly, ktm_Opers_ReadWrite, ktm_ETAPS_MODE_RW };

/// One surface line of the part model. The first eleven fields are a
/// contour-file line in file order.
struct TCTRline {
  std::int32_t sID = NOT_SET_INT;       ///< surface number
  std::int32_t coordDir = NOT_SET_INT;  ///< calculation direction 0..9
  std::int32_t sContour = NOT_SET_INT;  ///< contour number in a contour file
  std::int32_t sType = NOT_SET_INT;     ///< surface type code
  std::int32_t sAttr = NOT_SET_INT;     ///< attribute bits
  std::int32_t sOwner = NOT_SET_INT;    ///< owner surface of a derived line
  std::int32_t sExtAxe = NOT_SET_INT;   ///< extension-axis marker
  float x1 = NOT_SET_REAL, y1 = NOT_SET_REAL, x2 = NOT_SET_REAL, y2 = NOT_SET_REAL;
  float sRatio = NOT_SET_REAL;           ///< length ratio of the body-contour pass
  std::int32_t sGroup = NOT_SET_INT;     ///< surface group
  std::int32_t sNear1 = 0;               ///< first neighbour surface
  std::int32_t sNear2 = 0;               ///< second neighbour surface
  std::int32_t sOper = NOT_SET_INT;      ///< operation of the block; -1000 the drawing
  TModelstring50 sRough = NOT_SET_TEXT;  ///< roughness text
  std::int32_t sIT = NOT_SET_INT;        ///< economic accuracy grade IT
  float sZmin = NOT_SET_REAL;            ///< minimal allowance Zmin
  bool operator==(const TCTRline&) const = default;
};
using TCTRlinesArr = std::vector<TCTRline>;

/// One dimension, runout or base record; fields keyed as in record lines.
struct TDimensionAndBienItemSet {
  TModelstring50 unusedText;                                 ///< carried, never read by the model
  std::int32_t NOP = NOT_SET_INT;                            ///< operation: -1000 drawing, <0 written with "K"
  std::int32_t BIENBASE = NOT_SET_INT;                       ///< base surface of a runout
  TModelstring50 BIENVALUE = NOT_SET_TEXT;                   ///< runout value
  TModelstring50 DNAME = NOT_SET_TEXT;                       ///< dimension name
  std::int32_t DTYPE = NOT_SET_INT;                          ///< dimension type code
  std::int32_t NR = NOT_SET_INT;                             ///< start surface
  std::int32_t KR = NOT_SET_INT;                             ///< end surface
  std::int32_t DIR = NOT_SET_INT;                            ///< calculation direction
  TModelstring50 NOM = NOT_SET_TEXT;                         ///< nominal text with prefix characters
  std::int32_t ZNAK = NOT_SET_INT;                           ///< sign code
  TModelstring50 BO = NOT_SET_TEXT;                          ///< upper deviation
  TModelstring50 HO = NOT_SET_TEXT;                          ///< lower deviation
  TModelstring50 IT = NOT_SET_TEXT;                          ///< accuracy grade
  std::int32_t SEQNO = NOT_SET_INT;                          ///< step number within the operation
  std::int32_t TMAR = NOT_SET_INT;                           ///< processing order number
  TModelstring50 ZMIN = NOT_SET_TEXT;                        ///< minimal allowance
  TModelstring50 RARZ = NOT_SET_TEXT;                        ///< roughness Ra/Rz
  float METRIX = NOT_SET_REAL;                               ///< offset of the dimension line (sign = side)
  float unusedReal = NOT_SET_REAL;                           ///< carried, never read by the model
  TModelstring50 TAG = NOT_SET_TEXT;                         ///< tag text
  TModelstring255 DWGNAME = NOT_SET_TEXT;                    ///< CAD file of the dimension
  TModelstring50 CAD_ID = NOT_SET_TEXT;                      ///< identifier in the CAD file (key "CAD-ID")
  std::int32_t ROWID = 0;                                    ///< 1-based row in its project table
  std::int32_t IDTTRRAW = NOT_SET_INT;                       ///< row as stored under the key "IDTTRRAW"
  std::int32_t GARANTGAUSS = NOT_SET_INT;                    ///< flag carried for the kernel
  std::int32_t GARANTMINMAX = NOT_SET_INT;                   ///< flag carried for the kernel
  float DIMTEXTX = NOT_SET_REAL, DIMTEXTY = NOT_SET_REAL;    ///< dimension text position
  float TMARTEXTX = NOT_SET_REAL, TMARTEXTY = NOT_SET_REAL;  ///< TMAR mark position
  float DIMTEXTX0 = NOT_SET_REAL, DIMTEXTY0 = NOT_SET_REAL;  ///< text position as read
  bool operator==(const TDimensionAndBienItemSet&) const = default;
};
using TDimensionAndBienItemsSetArr = std::vector<TDimensionAndBienItemSet>;

/// The record set of one dimension file: bounding rectangle, count and
/// exactly 1600 records indexed 1..1600 (access checked).
///
/// The records are made when a record is first written: a set that is never
/// filled (most of the program's sets in most runs) costs neither the
/// construction of 1600 records nor the memory pages they would touch when
/// the program starts. Until then `items` is empty and every record reads as
/// a fresh one; a set compares equal to another with the same records
/// whether or not either has made them.
struct Tarr_ALL_DimensionAndBienSet {
  static constexpr int CAPACITY = 1600;
  float minX = NOT_SET_REAL, minY = NOT_SET_REAL, maxX = NOT_SET_REAL, maxY = NOT_SET_REAL;
  std::int32_t count = 0;
  /// Empty, or the CAPACITY records once one has been asked for to be written.
  std::vector<TDimensionAndBienItemSet> items;

  static constexpr bool validIndex(int i) { return i >= 1 && i <= CAPACITY; }
  /// 1-based; throws std::out_of_range outside 1..1600. Makes the records.
  TDimensionAndBienItemSet& at(int i);
  /// 1-based; throws std::out_of_range outside 1..1600. A record not made
  /// yet reads as a fresh one.
  const TDimensionAndBienItemSet& at(int i) const;
  bool operator==(const Tarr_ALL_DimensionAndBienSet& other) const;
};

void Init_CTRline(TCTRline& line);
void Init_DimensionAndBienItemSet(TDimensionAndBienItemSet& rec);

// ---- surface and dimension type codes --------------------------------------

inline constexpr int SURF_LEFT = 1;     ///< "ЛВ"
inline constexpr int SURF_HOLE = 2;     ///< "ОТВ"
inline constexpr int SURF_AXIS = 4;     ///< "ОСЬ", no allowance
inline constexpr int SURF_RIGHT = 6;    ///< "ПР"
inline constexpr int SURF_SHAFT = 7;    ///< "ВАЛ"
inline constexpr int SURF_JOINT = 40;   ///< "СТЫК"
inline constexpr int SURF_PLAIN = 199;  ///< "ПОВ", no allowance

inline constexpr int DIM_LINEAR = 3;
inline constexpr int DIM_DIAMETER = 4;
inline constexpr int DIM_RADIUS = 5;
inline constexpr int DIM_SYMMETRIC = 6;
inline constexpr int DIM_RUNOUT = 7;
inline constexpr int DIM_RUNOUT2 = 77;
inline constexpr int DIM_TREATMENT = 200;
inline constexpr int DIM_COATING = 400;

std::string GetSURFliteralType(int iType);
int Get_SURF_Type_Via_Literal(std::string_view text);
/// The type codes a surface may hold: 1, 2, 4, 6, 7, 40 and 199. Every
/// reader and check of a surface's type asks this one rule.
bool isKnownSurfType(std::int32_t code);
/// The type a code stored in a project (or typed into a type cell) stands
/// for: an older code that still names one of the literals (9 to 14) is the
/// type of that literal (9 "ЛВ" is 1, 12 "ПР" is 6), as the table shows it
/// and the kernel's drawing table names it; any other code as it stands.
/// The open, the calculation's reader and the cell check all take a code
/// through this rule, so a file holding 9 calculates alike on every road.
std::int32_t Surf_Type_Of_Code(std::int32_t code);
/// The type code a type cell of the surfaces table is saved as: a number as
/// it stands, else the code of its literal (compared exactly), else 0.
std::int32_t surfTypeOfCellText(std::string_view trimmedText);
/// The pick list of the surfaces table's type column.
inline constexpr const char* SURF_TYPE_PICK_LIST = "ЛВ,ПР,ВАЛ,ОТВ,ОСЬ,ПОВ,СТЫК";

// ---- surface numbers ------------------------------------------------------

bool IsSurfID_1000_or_2000(std::int32_t n);
bool IsSurfID_3000(std::int32_t n);
std::int32_t GetSurfID_Thousands(std::int32_t n);
std::int32_t GetSurfID_Base(std::int32_t n);

// ---- small tests and conversions ------------------------------------------

bool IsFlagsSet(std::int64_t value, std::int64_t mask);
bool IsCommentStr(std::string_view text);
std::string Get_OPER_only(std::string_view operSubOper);
std::string Get_SEQNO_only(std::string_view operSubOper);
std::int32_t Get_OPER_NUMBER_From_STR(std::string_view text);
std::string Get_STR_OPER_NUMBER(std::int32_t oper);
std::string Get_OPER_Alias(std::int32_t iOper);
std::string get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(std::int64_t oper, std::int64_t iline, std::int64_t nr,
                                                                std::int64_t kr);
bool Is_Old_Runout_Kind(std::string_view text);
bool IsRezLine_With_Marked_WarnCode(std::string_view line);

// ---- constants and version texts -------------------------------------------

/// The build date of this version and its month in words: the version
/// texts show both, and the month must be the date's own.
inline constexpr std::string_view VORTENA_BUILD_DATE = "16-02-2026";
inline constexpr std::string_view VORTENA_BUILD_MONTH = "февраль 2026";
inline constexpr std::string_view VORTENA_NAME_AND_VERSION = "VORTENA-Z-u ver.13.9 - февраль 2026 (16-02-2026)";
/// The version as the main window's caption shows it.
inline constexpr std::string_view VORTENA_CAPTION_VERSION = "13.9 февраль 2026";
inline constexpr std::string_view MIRSEL_COPYRIGHTS = "(c) MIRSEL: VORTENA process planning suite";
inline constexpr std::array<std::string_view, 1> MARKED_WARN_CODES = {"W400"};
inline constexpr std::array<int, 11> EXPCAD_TKR_COLUMNS = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
inline constexpr std::array<int, 18> EXPCAD_TTR_COLUMNS = {0,  2,  3,  4,  5,  6,  7,  8,  9,
                                                           10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr std::string_view OLD_RUNOUT_KINDS = "РБ,ТБ,СС,СМ,ПЛ,НЛ,ПД";

// These routine names begin with "_" and a capital letter, which C++ reserves:
// they drop the underscore and live in detail::.
namespace detail {
std::string GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8();
std::string GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8();
std::string GET_MIRSEL_COPYRIGHTS_UTF8();
}  // namespace detail

}  // namespace vz::model
