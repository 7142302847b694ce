#pragma once
// Operation contours: the state of the part after every technological
// operation, built from the part sketch. For each contour of the part the
// surfaces that exist at an operation are chained again, the surfaces the
// operation machines are marked, and the block goes to the contour's
// temporary file "VORTENA-<n>.TMP"; then, operation by operation, the blocks
// of all contours are merged and appended to "VORTENA.CTR", the operation's
// technological dimensions are placed on that sketch and appended to
// "VORTENA.DIM", and with text drawings on the sketch goes to the report.
// The surface lists of the main contour stay in mainContourTopology
// (surface_attributes.h) for the rest of the run.

#include "kernel/contour/part_tables.h"

#include <cstdint>
#include <string>

namespace vz::kernel::contour {

// ---- tables of the operation contours
/// The working chain as it stood before the first operation of a contour.
extern frame::CheckedList<surfItem, 1, kChainCapacity> surfSeqSaved;
extern int surfSeqSavedSize;
/// The surfaces of the current contour that exist at the current operation.
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> surfListByOp;
extern int surfListByOpSize;

/// Resets the tables above (start-up and test fixtures).
void clearOperationContourTables();

/// Copies the whole working chain (surfSeq with its size) into the saved copy.
void SaveSurfSeq();
/// Copies the saved copy back into the working chain.
void RestoreSurfSeq();

/// The label of an operation in the progress lines and sketch headings, five
/// characters: "K" and |oper| in four columns for a control operation, the
/// number in five columns otherwise (-12 gives "K  12", 0 gives "    0").
std::string operationLabel(std::int16_t oper);

/// Builds and writes the contours of every operation of operationSeq after
/// the part sketch (MakeAllContoursOnDetail) of the same run.
void MakeAllTechnologicalContours(int& CONTOUR_DRAW, int& DIM_DRAW);

}  // namespace vz::kernel::contour
