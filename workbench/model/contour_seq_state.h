#pragma once
// The contour sequences and the main axis of the part. The CAD exchange
// (workbench/cad) builds them from the project's options and from contour
// files; the contour passes and the body loader of this library read them.
// Because this library lies below the CAD exchange, the state is kept here
// and the CAD exchange installs the one routine the passes call back
// (building the sequences of every block of a contour file).

#include "workbench/model/number_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::model {

inline constexpr int CONTOUR_SEQ_Count = 5;

/// The ordered contour sequences of one block of a contour file.
struct TONE_OPER_CONTOUR_SEQs {
  std::int32_t Oper = 0;  ///< operation of the block: -1000 the drawing, 0 the blank
  /// Seq[k - 1]: surfaces of contour k in file order; the first one is
  /// negative when the contour's first and last lines are not parallel.
  std::array<TIntArr, CONTOUR_SEQ_Count> Seq{};
  std::array<bool, CONTOUR_SEQ_Count> Horizontal{};  ///< first line of contour k mostly horizontal
};
using TALL_OPERS_CONTOUR_SEQs = std::vector<TONE_OPER_CONTOUR_SEQs>;

/// Per block of the contour file read last.
extern TALL_OPERS_CONTOUR_SEQs CONTOUR_SEQs;
/// The project's sequences CONTOUR_SEQ0..4 as surface sets (entries may be
/// negative; the passes use the absolute values).
extern std::array<TIntArr, CONTOUR_SEQ_Count> CONTOUR_SEQ_Surfs;
/// The five texts of the last rebuild (an empty line for an undefined sequence).
extern std::vector<std::string> CONTOUR_SEQ_Texts;

/// The part's axis: -11111 when none is loaded (a flat part).
extern std::int32_t MainAxe_ID;
/// The axis runs along X (the body loader sets it from the first part surface).
extern bool MainAxe_Horizontal;
bool Is_MainAxe_Defined();

/// Builds CONTOUR_SEQs from a contour file and appends the blocks' operation
/// ids; installed by the CAD exchange.
using GenerateContourSeqsRoutine = std::function<void(TIntArr& operIDs, const std::string& contourFile)>;
extern GenerateContourSeqsRoutine GenerateAllOperContourSeqs;

/// Back to the start state (start-up and tests); the installed routine stays.
void clearContourSeqState();

}  // namespace vz::model
