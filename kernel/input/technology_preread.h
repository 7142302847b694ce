#pragma once
// The pre-reads of the technology table ("VORTENA.TTR", or "VORTENA.TTP"
// once the stage commands have made it): the ordinal of every line within
// its operation, and the file's text lines for its rewrite at the end of the
// run. Also the reading of one technology record, which the pre-read and the
// technology table reader share, and the heat-treatment stage test.
#include "kernel/frame/file_layer.h"

#include <string>
#include <string_view>

namespace vz::kernel::input {

/// The fourteen fields of one technology-table line (code page 866 texts).
struct TechnologyRecord {
  std::string RNOP;      ///< operation field, 10 bytes
  std::int32_t BR = 0;   ///< base surface (runout mode)
  std::string SBnom;     ///< runout value text
  std::int32_t NR = 0;   ///< start surface
  std::int32_t KR = 0;   ///< end surface; 0 marks an operation line
  std::int32_t DIR = 0;  ///< direction as written (never used)
  std::string SNom;      ///< nominal text
  float RBO = 0.0f;      ///< upper deviation
  float RHO = 0.0f;      ///< lower deviation
  std::string CKT4;      ///< grade text, 4 bytes
  std::string RZ;        ///< allowance text
  std::string Field12, Field13, DrawingName;
};

/// Outcome of reading the next line.
enum class TechRead { Ok, End, Bad };

/// Reads the next line of an open technology table with the catalogue
/// format (13, 45). On Bad, `badColumn` is the table column of the first
/// field that could not be read (0 when the format itself is at fault).
TechRead readTechnologyRecord(frame::KernelFile& file, TechnologyRecord& rec, int& badColumn);

/// The technology file of the run in the work directory.
std::string technologyFilePath();

/// True when the operation text (Latin letters taken as capitals) holds one
/// of the heat-treatment stage names "TO1", "TO2" or their Cyrillic spelling.
bool IsHeatTreatStage(std::string_view text);

/// Numbers the lines of each operation in KKOPERNUM (leading run of plain
/// operation lines only). No messages.
void PreRead_TTR();

/// Keeps the file's lines (255 bytes each) in TTRFileLines.
void ReadTTRLines();

}  // namespace vz::kernel::input
