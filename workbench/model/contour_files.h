#pragma once
// Contour files (".CTR", ".LTR", ".ETR", ".NON" and their ".xy" copies): a
// sequence of blocks, each a header line (MAXpointX F8.2, MAXpointY F17.2,
// operationID I16, segSize I7) followed by segSize surface lines (sID,
// coordDir, sContour, sType, sAttr, sOwner, sExtAxe as I7, x1 F13.4, y1, x2,
// y2 F17.4). The kernel writes the same files in its own free layout, so the
// readers take the fields as numbers separated by white space (a record may
// go on over a line end) and skip what follows the last field of a line.
//
// A value that fills its field is still written after a blank: a line must
// always read back field by field.
//
// Also the two readers of the dimension file that the same callers use.

#include "workbench/model/part_records.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vz::model {

// ---- attribute bits of a contour line ---------------------------------------

inline constexpr std::int32_t CTR_ATTR_REAL = 1;         ///< a surface of the surfaces table
inline constexpr std::int32_t CTR_ATTR_EXTENT = 2;       ///< an extension line
inline constexpr std::int32_t CTR_ATTR_MIRROR = 4;       ///< a mirrored line
inline constexpr std::int32_t CTR_ATTR_MACHINED = 8;     ///< machined at the block's operation
inline constexpr std::int32_t CTR_ATTR_CONE = 256;       ///< a cone side
inline constexpr std::int32_t CTR_ATTR_XTO = 1024;       ///< a treated surface
inline constexpr std::int32_t CTR_ATTR_COAT = 2048;      ///< a coated surface
inline constexpr std::int32_t CTR_ATTR_REAL_CONE = 257;  ///< a real cone side

/// Lines of the part drawing's block the workbench holds at most.
inline constexpr int CTR_PartBlockCapacity = 300;

// The classes of lines the callers filter by (lines with attribute bit 1, 4
// and 2). Their names begin with "_" and a capital letter elsewhere, which C++
// reserves: here they drop the underscore inside a scoped enumeration.
enum class T_surfsFilter : unsigned { RealPRIMARYsurf = 1, MIRRORsurf = 2, EXTENTsurf = 4 };
using TCTR_Filter = unsigned;  ///< a set of T_surfsFilter bits
inline constexpr TCTR_Filter CTR_FILTER_REAL_ONLY = static_cast<unsigned>(T_surfsFilter::RealPRIMARYsurf);
constexpr bool filterHas(TCTR_Filter f, T_surfsFilter s) { return (f & static_cast<unsigned>(s)) != 0; }

// ---- codes of the readers ----------------------------------------------------

inline constexpr int CTR_BLOCK_FOUND = 1;
inline constexpr int CTR_BLOCK_NOT_FOUND = 0;
inline constexpr int CTR_ERR_EMPTY_FILE = -2;
inline constexpr int CTR_ERR_TRUNCATED = -3;
inline constexpr int CTR_ERR_NOT_A_NUMBER = -4;
inline constexpr int CTR_ERR_TOO_MANY_LINES = -5;
inline constexpr int CTR_ERR_OPEN = -6;
inline constexpr int CTR_ERR_WRITE = -65535;

/// A contour file that cannot be read: a Russian reason and a negative code.
class ContourReadError : public std::runtime_error {
 public:
  ContourReadError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
  int code() const { return m_code; }

 private:
  int m_code;
};

struct TCTRheader {
  float MAXpointX = 0, MAXpointY = 0;
  std::int32_t operationID = 0;
  std::int32_t segSize = 0;
};

/// An open contour file read record by record. Errors throw ContourReadError.
class CtrFileReader {
 public:
  explicit CtrFileReader(const std::string& fileName);
  bool isOpen() const { return m_in.is_open(); }
  const std::string& fileName() const { return m_name; }
  /// False at the end of the file (only blank lines left).
  bool readHeader(TCTRheader& h);
  /// Seven integers and four reals; fields after the eleventh stay as they were.
  void readSurfLine(TCTRline& line);
  void skipLines(std::int32_t n);

 private:
  bool nextToken(std::string& tok, bool mayEnd);
  std::int32_t readInt();
  float readReal();
  void endRecord();
  [[noreturn]] void fail(int code, const std::string& what) const;

  std::string m_name;
  std::ifstream m_in;
  std::vector<std::string> m_tokens;
  std::size_t m_pos = 0;
  long m_lineNo = 0;
};

// ---- state shared with the passes, the body loader and the board ---------------
// (CTR_SurfLine_Buffer, SurfsCTR_ONE_oper_Data and DETAIL_DIM_Items in ModelState)

inline constexpr int DETAIL_DIM_Capacity = 300;

/// Those three back to the start state.
void clearContourFileState();

// ---- line and header codecs --------------------------------------------------

std::string make_CTR_LTR_ETR_file_operHeader(float MAXpointX, float MAXpointY, std::int32_t operationID,
                                             std::int32_t segSize);
std::string make_CTR_LTR_ETR_SurfLine(const TCTRline& OneSurf);
void Write_CTR_File_OperHeader(std::ostream& f, std::int32_t operationID, std::int32_t segSize, float MAXpointX,
                               float MAXpointY);
void Write_CTR_File_SurfLine(std::ostream& f, const TCTRline& line);
void Read_CTR_LTR_ETR_SurfLine(CtrFileReader& f, TCTRline& line);
void Make_CTRline(TCTRline& line, std::int32_t sID, std::int32_t coordDir, std::int32_t sContour, std::int32_t sType,
                  std::int32_t sAttr, float x1, float y1, float x2, float y2);

// ---- readers -------------------------------------------------------------------

/// CTR_BLOCK_FOUND with the block's lines in SurfsCTR_ONE_oper_Data (sOper set),
/// CTR_BLOCK_NOT_FOUND (nothing loaded), or a negative CTR_ERR_ code with a
/// Russian reason in `error`.
int readCtrBlock(const std::string& file, std::int32_t operationID, TCTRheader& last, std::string* error = nullptr);
/// True when the block was found; a file that cannot be read is reported
/// (one message naming the file and the fault) and gives false.
bool Read_Block_From_CTR_File(const std::string& file, std::int32_t operationID, float& MAXpointX, float& MAXpointY,
                              std::int32_t& segSize);
bool Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(const std::string& file, float& MAXpointX, float& MAXpointY,
                                                       std::int32_t& segSize);
/// The operation id of every block in file order; `code` (when given) 0, or
/// a negative CTR_ERR_ code after a reported fault (the ids read so far kept).
std::vector<std::string> Get_OperIDs_From_CTR_File(const std::string& file, int* code = nullptr);
std::vector<std::string> Get_OperIDs_From_DIM_File(const std::string& file);
/// count -1 when the file cannot be opened; -2 (reported) when more than 300
/// records pass, the first 300 kept.
void Load_DETAIL_TKR_Dims_From_DIM_File(const std::string& file, std::int32_t& count);

// ---- writing -------------------------------------------------------------------

/// Writes the text through a temporary file beside `file` and a rename; on
/// failure the critical box of the service files and false.
bool writeContourFileWhole(const std::string& file, const std::string& content);
/// Copies a file byte for byte over the target; false on failure.
bool copyFileOver(const std::string& from, const std::string& to);
/// The last contour-file write of these passes that failed, as "файл …
/// не записан: нет места на диске"; taken once (empty afterwards).
std::string takeContourWriteFailure();
/// Records that the file cannot be written for the errno's reason, in the
/// words takeContourWriteFailure gives.
void noteContourWriteFailure(const std::string& file, int err);

}  // namespace vz::model
