#pragma once
// The kernel's message routine. Every warning and error goes through ERROUT:
// a four-character code, up to nine typed parameters (integer, real or text,
// each tagged with its group 1..9) and the row and column of the input-table
// cell the message is about (0, 0 for none).
//
// The texts come from the message-text file "ERRORS13.CNT" (code page 866) of
// the data directory, read anew for every message: line 1 is a header; an
// entry is a code line (columns 1-4 the code, a warning may carry ".n" in
// columns 5-6 for its level), up to 8 text lines and an end line beginning
// with "@". Slots "[I6]", "[F8.3]", "[A]" take the parameters in order; "[*]"
// is replaced by the lines of AddListForERROUT.
//
// The first letter of the code decides: "W" warning, "w" warning written once
// per run, "E" error that stops also under ERROROFF, any other letter an
// error that stops unless ERROROFF is 1. While ERROUT_TEST is 1 errors are
// written as warnings and only an "E" code under ERROROFF stops.
//
// Messages go to the report, to "VORTENA.ERR" (errors end it with a machine
// record: SUB, code, column, row, "  0") and, when NOVARILMODE is 1, to
// "VOR_NVX.ERR" in code page 1251 with the CAD error block.

#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::frame {

struct ErrParam {
  char kind = ' ';  ///< 'I' integer, 'R' real, 'C' text
  int group = 0;    ///< 1..9: the parameter group the argument belongs to
  std::int32_t i = 0;
  float r = 0.0f;
  std::string c;
};

inline ErrParam ErrI(int group, std::int32_t v) { return {'I', group, v, 0.0f, {}}; }
inline ErrParam ErrR(int group, float v) { return {'R', group, 0, v, {}}; }
inline ErrParam ErrC(int group, std::string_view v) { return {'C', group, 0, 0.0f, std::string(v)}; }

/// Parameters of the internal-error message ESYS: the module and what failed
/// (a UTF-8 text of the source, converted to the kernel's code page), the
/// number of the check and the build date of the kernel.
std::vector<ErrParam> internalErrorParams(std::string_view whatUtf8, std::int32_t check, std::string_view tail866 = {});

/// Writes the message; stops the run through HALT when it is a stopping error.
void ERROUT(std::string_view code, const std::vector<ErrParam>& params = {}, int row = 0, int col = 0);

/// Integer value of an empty parameter slot.
inline constexpr std::int32_t NO_PARAM = -77777;
/// Width of a message line and of a stored text parameter.
inline constexpr std::size_t kMessageLineWidth = 132;

/// The add list: lines a caller fills (from line 1, ended by a line that
/// begins with "@@@") before a message whose text holds the slot "[*]"; the
/// message shows at most kAddListShown of them in place of that line.
inline constexpr int kAddListLines = 40;
inline constexpr std::size_t kAddListWidth = 255;
inline constexpr int kAddListShown = 19;
extern Array<std::string, kAddListLines> AddListForERROUT;

/// Sets the directory and name of the message-text file.
void SetERROUTFile(std::string_view dir, std::string_view name);
/// The trimmed directory followed by the trimmed name.
std::string ERROUTFilePath();
/// True when the message-text file can be opened and has its header line;
/// otherwise `why` (when given) gets the reason in code page 866.
bool checkMessageTextFile(std::string* why = nullptr);

/// Replaces the add list by the surfaces: lines of two blanks and up to 21
/// numbers separated by ",", then a line "@@@".
void LoadSurfSeqToAddListForERROUT(std::span<const std::int16_t> surfaces, int count);

/// The per-row references of the CAD error block. The table readers keep
/// them; they hand them to the message system through this seam.
struct CadDrawingRowRef {
  int startSurface = 0;
  int endSurface = 0;
  std::string drawingName;  ///< up to 100 bytes
};
struct CadTechnologyLineRef {
  int operation = 0;
  int base = 0;
  int startSurface = 0;
  int endSurface = 0;
  std::string drawingName;  ///< up to 100 bytes
};
struct CadRowReferences {
  std::function<CadDrawingRowRef(int row)> drawingRow;          ///< row of the drawing table
  std::function<CadTechnologyLineRef(int row)> technologyLine;  ///< line of the technology table
};
void setCadRowReferences(CadRowReferences refs);

/// Back to the start of a run: add list, once list, marks, error-file
/// position, closed error files, message-text file unset. Start-up and test
/// fixtures call it.
void clearErroutState();
/// Closes the error files (end of the run).
void closeErroutFiles();

namespace detail {
/// The CAD record line of an error (for tests): the seven dotted pairs.
std::string cadRecordLine(int kind, int step, int operation, int base, int startSurface, int endSurface,
                          std::string_view drawingName);
}  // namespace detail

}  // namespace vz::kernel::frame
