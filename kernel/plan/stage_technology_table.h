#pragma once
// The technological table by stages "VORTENA.TTP" of the work directory,
// made by command 4 from the stage plan: the blank part (generated from the
// plan, or copied from the technology table), then the lines of the stages
// etM1..etFin in stage order. The kernel then reads it in place of the
// technology table. The file is written beside its place and put there
// whole: a run that stops on the way leaves no table at all.

#include <cstddef>
#include <string>
#include <string_view>

namespace vz::kernel::plan {

inline constexpr const char* kStageTableFileName = "VORTENA.TTP";
/// Characters of a line copied from the technology table.
inline constexpr std::size_t kCopiedLineWidth = 255;
/// Lines of the technology table examined for its blank part.
inline constexpr int kCopiedLineLimit = 500;

/// The table from the plan alone, its blank part included (option
/// PLAN_USETTRZAG = 0).
void WriteZAGOT_part_and_make_VORTENA_TTP();
/// The table whose blank part is copied from the source table (the lines
/// before the first operation after the blank's); WP11 and a generated blank
/// part when none is there.
void Copy_ZAG_and_make_VORTENA_TTP(std::string_view sourceName);

/// Sets the later repeats of the main contour's surfaces in surfSeqForPLAN to 0.
void removeRepeatedContourSurfaces();

std::string stageTablePath();

}  // namespace vz::kernel::plan
