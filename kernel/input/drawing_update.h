#pragma once
// Update of the drawing dimensions on the CAD side: the drawing dimensions
// of the kernel are compared with the check file that a CAD drawing last
// reported, and for every drawing a file of update records is written for
// the dimensions whose nominal value or deviations have changed.
//
// No kernel command calls it yet: the caller gives the update context
// (drawing directory, update switch, prefix texts) that nothing else in the
// kernel fills. The names of the check and update files are taken from the
// CAD texts of the dimensions; such a name is used only when it stays a
// plain file name inside the drawing directory.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vz::kernel::input {

inline constexpr int kCheckRecordCapacity = 200;

/// One dimension as the caller hands it over.
struct UpdateDim {
  int address = 0;    ///< 1-based position of its texts in the text table
  int operation = 0;  ///< operation number
  int first = 0;      ///< the caller's first further number
  int second = 0;     ///< the position number that enters the key (x 100)
  float nominal = 0.0f;
  float upper = 0.0f;
  float lower = 0.0f;
  float coefficient = 1.0f;       ///< scale and kind of the nominal (2 diameter, -2 radius, ...)
  std::string designation;        ///< for the messages
  std::int32_t keyComponent = 0;  ///< used when the key component is given per dimension
};

/// The texts of one table address.
struct UpdateTexts {
  std::string source;  ///< 100 bytes: the first 8 name the drawing and are the handle
  std::string name;    ///< 10 bytes
  std::string code;    ///< 2 bytes, blank for a dimension
};

/// One record of the check file.
struct CheckRecord {
  std::string handle;  ///< 8 bytes
  std::string name;    ///< 10 bytes
  std::int32_t key = 0;
  float nominal = 0.0f, upper = 0.0f, lower = 0.0f;
};

/// The run-wide values of the update.
struct DrawingUpdateContext {
  std::string drawingDir;                    ///< with its trailing "/", at most 80 bytes
  int updateMode = 0;                        ///< 0: nothing is done
  std::string prefixDiameter = "%%C";        ///< nominal prefix for coefficient 2
  std::string prefixRadius = "R";            ///< for -2
  std::string prefixMinus = "";              ///< for -1
  std::string prefixSymmetric = "%%P";       ///< between nominal and symmetric deviation (6 bytes)
  std::vector<std::string> writtenDrawings;  ///< drawings written in this run
};
extern DrawingUpdateContext drawingUpdateContext;

/// Compares and writes; `keyComponent` is the one value for all dimensions
/// unless `keyPerDimension`, then each dimension's own is taken.
void UpdateDrawingDims(const std::vector<UpdateDim>& dims, const std::vector<UpdateTexts>& texts,
                       std::int32_t keyComponent, bool keyPerDimension);

/// The label as one line, then the value's shortest text ("+" before a value
/// of 0 or more) on the next one.
void WriteDatValue(std::ostream& out, std::string_view label, std::string& work, float value);

/// True when the text can name a file inside the drawing directory: not
/// blank, no "/" or "\", no "..", no control byte.
bool isPlainFileName(std::string_view name);

/// The records of the check file (at most 200; reading ends at a bad record).
std::vector<CheckRecord> readCheckFile(const std::string& path);

}  // namespace vz::kernel::input
