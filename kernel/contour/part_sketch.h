#pragma once
// The part sketch: the contour sequences of the options turned into one
// closed chain per contour (all of them in surfSeqDETAIL), the part block of
// "VORTENA.CTR" with a line for every surface outside the contours, the
// surface sequence that the stage plan works on, and the sketch geometry
// (extent, canvas scale, frame, dimension limits) that dimension placement
// and the operation contours use afterwards.

#include "kernel/contour/part_tables.h"
#include "kernel/frame/file_layer.h"

#include <array>
#include <cstdint>
#include <functional>

namespace vz::kernel::contour {

inline constexpr int kContourSeqSlots = 10;

// ---- kept for the whole run (set once, not cleared by the sketch builder)
extern int mainContourSize;                 ///< chain records of the first contour (0 until set)
extern std::int16_t mainContourEndForPLAN;  ///< surfSeqForPLANsize after the first contour (kFreeEntry until set)

// ---- results of the sketch builder
extern frame::CheckedList<std::int16_t, 1, kContourSeqSlots>
    contour_SEQ_Attr;  ///< first surface of each contour, signed
extern frame::CheckedList<std::int16_t, 1, kChainCapacity>
    surfSeqForPLAN;  ///< contours' surfaces, 0 after each, then the rest
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> surfDirForPLAN;  ///< their machining direction slots
extern int surfSeqForPLANsize;
extern frame::CheckedList<std::int16_t, 1, kChainCapacity> operSubStepForPLAN;  ///< filled by the plan check
extern int iNONctrPartBegin;  ///< first entry of the non-contour part of surfSeqForPLAN, 0 when none
extern int iNONctrPartSize;

// ---- sketch geometry (model units; canvas units are model units times coeffXY)
extern std::array<float, 2> MINpointXY;
extern float coeff1, coeff2, coeffXY;
extern float dimFrameStep, extDIM, extDIMmargin;
struct FrameSegment {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};
extern std::array<FrameSegment, 4> drawFrame;
extern float xDimMinL, xDimMaxR, yDimMinDn, yDimMaxUp;
extern float WPaper, HPaper;

/// Dimension spacing (dim_DIST) and text height the sketch works with, as
/// the options reader derived them: DIM_TXT × 1.7 and (1 + DIM_DIST) × 33 ×
/// DIM_TXT / 10 with the defaults 1.0 and 3.0.
inline constexpr float kDefaultDimTxt = 1.7f;
inline constexpr float kDefaultDimDist = 22.44f;
inline constexpr int kDefaultLongCanvasSide = 280;
inline constexpr int kDefaultShortCanvasSide = 200;

/// Layer surfaces (XTO 200, coating 400, 0 for none) of the drawing
/// pre-read; a test may answer through `layerSurfSource` instead.
extern std::function<int(int)> layerSurfSource;
int Is_surf_XTO_COATING(int s);

/// Resets the data above to its state at the start of a run.
void clearPartSketchTables();

/// Builds the part sketch from the CONTOUR_MAKE contour sequences of the
/// options and writes the part block of "VORTENA.CTR" in the work directory.
/// With DIM_MAKE the drawing dimensions are placed on the sketch and written
/// to "VORTENA.DIM"; with PSEUDOGRAPHICS = 1 and CONTOUR_DRAW the sketch is
/// drawn as text in the report (its dimensions with DIM_DRAW).
void MakeAllContoursOnDetail(int& CONTOUR_DRAW, int& DIM_DRAW);

/// Flushes and closes a sketch file. A file whose lines could not all be
/// written stops the run (EFS2): the workbench must not read a shortened
/// file as the whole sketch.
void finishSketchFile(frame::KernelFile& f);

}  // namespace vz::kernel::contour
