#pragma once
// What the workbench shows after a calculation: the technology board built
// from the kernel's work files and, for a body of rotation, the part as an
// OpenSCAD model; and the hand-over of the part contour to the outside
// geometry program "Vortena_GeomScale.exe", which improves its proportions.
// The board lives above this library: it is reached through the seams below.

#include "workbench/os/state_slot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vz::cad {

inline constexpr const char* GeomScale_ProgramName = "Vortena_GeomScale.exe";

/// The board as the visualisation uses it.
struct TVisualisationBoard {
  /// Builds the board from the kernel's work files (from the pre-processed
  /// contour file; with the 3-D model read on the way); success.
  os::Hook<bool(bool preprocessed, bool with3D)> Make_KTM_From_Kernel_WorkFiles;
  /// Brings the board window to the front.
  os::Hook<void()> Show_KTM_Form;
  /// The contour file the board was last built from.
  os::Hook<std::string()> KTM_ContourFileName;

  bool operator==(const TVisualisationBoard&) const = default;
};
/// The board of the CAD state. Without a board, the 3-D model is read
/// straight from the kernel's contour file.
TVisualisationBoard& visualisationBoard();

/// The last step of a calculation started from the main window (mode 0..4).
void After_Kernod_Calc_Visualization(std::int32_t mode);

/// Offers the kernel's contour file to the outside geometry program and
/// takes its result back.
void Kernod_Vizualization_Vortena_GeomScale();
/// Runs the program on the contour file and waits for it; the file it wrote
/// (the argument with ".CTR" appended), or empty after a message when the
/// program is missing, cannot be started, fails or writes nothing.
std::string Run_GeomScale_Program(const std::string& contourFile);

/// The menu command "Улучшение пропорций контура детали".
void Improve_Contour_Proportions();

}  // namespace vz::cad
