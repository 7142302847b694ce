#pragma once
// The echo of the options at the head of the report: the calculation
// parameters, the contour, sketch and stage-plan switches, the project data,
// the notes and the pseudographic sketch. The layouts are formats of the
// catalogue (group, number); the lines go to the report of the run (the log
// sink of the print routines).

#include <string>

namespace vz::kernel::frame {

/// "  Да" for true, " Нет" for false (4 bytes, code page 866).
std::string YesNoText(bool value);

/// The calculation parameters (when PRINPARAMS is not 0) and the project data
/// line (when PRININFO is 1).
void PrintCalcOptions();

/// The contour and dimension-sketch switches, the contour sequences, and the
/// stage-plan settings of commands 3 and 4 (WP12 when the stage synthesis has
/// neither the technology blank nor blank surfaces).
void PrintContourAndPlanOptions();

/// The notes (PRINNOTES 1) and the pseudographic sketch (KULMANPRN 1).
void PrintNotesAndSketch();

}  // namespace vz::kernel::frame
