#pragma once
// The two passes that close a calculation over the result files of the work
// directory: the technology table is written anew as "VORTENA.TTP" from the
// lines the result printout computed, and the dimension record file
// "VORTENA.DIM" is read back, given the blank's runout records before the
// records of the blank's operation and the two guarantee values of every
// drawing dimension, and written again.
//
// The result printout of the tolerance calculation fills the stores below;
// the frame owns them because the main program runs the passes and the
// libraries that fill them sit above it. The blank's runout records belong
// to the technology tables and are reached through the seams.

#include "kernel/frame/checked_list.h"
#include "kernel/frame/file_layer.h"
#include "kernel/frame/int_indexed.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vz::kernel::frame {

inline constexpr int kResultLineCapacity = 4000;      ///< lines of the technology table with results
inline constexpr std::size_t kResultTTPWidth = 255;   ///< computed technology line
inline constexpr std::size_t kResultDimWidth = 1000;  ///< result record line
inline constexpr int kGuaranteeCapacity = 200;
inline constexpr std::size_t kBienDimLineWidth = 255;
/// Operation number of a drawing-dimension record.
inline constexpr int kDrawingDimensionOperation = -1000;

/// Per line i (1..4000) of the technology table file: the computed table
/// line, its mark (not 0: computed) and its result record line. Position 0
/// is not used.
extern CheckedList<std::string, 0, kResultLineCapacity> ResultTTPLines;
extern CheckedList<int, 0, kResultLineCapacity> ResultTTPLineSet;
extern CheckedList<std::string, 0, kResultLineCapacity> ResultDimLines;

/// The guarantee table of the result printout: entries 1..NGARANTY.
struct GuaranteeTable {
  int NGARANTY = 0;
  Array<int, kGuaranteeCapacity + 1> DIM_NR{};      ///< start surface
  Array<int, kGuaranteeCapacity + 1> DIM_KR{};      ///< end surface
  Array<int, kGuaranteeCapacity + 1> DIM_GAUSS{};   ///< guarantee % of the probabilistic method
  Array<int, kGuaranteeCapacity + 1> DIM_MINMAX{};  ///< guarantee % of the worst-case method
};
extern GuaranteeTable iarrGARANTY;
/// Appends one entry; false (nothing stored) when the table is full.
bool addGuarantee(int NR, int KR, int gauss, int minmax);

/// Everything above back to the start of a run.
void clearClosingStores();

/// What the passes need of the libraries above the frame.
struct ClosingPassSeams {
  /// The connection of "VORTENA.DIM" that the drawing readers keep open
  /// during the run (null: none).
  std::function<KernelFile*()> dimensionRecordFile;
  /// 200 for a surface of the XTO list, 400 for one of the coating list, else 0.
  std::function<int(int)> realSurfLayerOffset;
  /// The operation of the blank whose records receive the blank's runout
  /// records (-1: none); the pass sets it to -1 once they are inserted.
  std::function<int&()> NOPZAG;
  /// The blank's runout record lines (BIEN_DIM_LINES, NBIEN_DIM_LINES of them).
  std::function<std::vector<std::string>()> blankRunoutRecords;
};
extern ClosingPassSeams closingPassSeams;

/// Writes WorkDir + "VORTENA.TTP" from the technology file (TechnologyFileName)
/// and the computed lines, then the result record lines of the computed
/// lines to "VORTENA.DIM", which is closed afterwards.
void rewriteTTP();

/// The guarantee pass over WorkDir + "VORTENA.DIM"; skipped without a
/// message when the file does not exist.
void guaranteePass();

/// The 94-byte mark after an uncomputed line of "VORTENA.TTP" (code page 866).
std::string uncomputedLineMark();

}  // namespace vz::kernel::frame
