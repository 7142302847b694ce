#pragma once
// Run-wide state that the kernel's main program sets and the libraries of
// the calculation read or settle: whether VORTENA.TTP is rewritten at the
// end, the directions without technology, the result printout switch, the
// per-direction copy of OPTIMIZATION and the name of the technology file.
// It lives in the frame so that every kernel library can reach it.

#include <cstddef>
#include <string>

namespace vz::kernel::frame {

/// Direction of a table without technological dimensions.
inline constexpr int kNoTechnologyDirection = 8888;
/// Pseudo-direction of the runout pre-pass.
inline constexpr int kRunoutPassDirection = 99;
/// Width of the list of directions without technology.
inline constexpr std::size_t kEmptyTechnologyDirsWidth = 30;
/// The technology file a run starts with, and the one a loaded stage plan writes.
inline constexpr const char* kTechnologyFileName = "VORTENA.TTR";
inline constexpr const char* kPlanTechnologyFileName = "VORTENA.TTP";

/// True for commands 0 and 4: VORTENA.TTP is rewritten at the end.
extern bool WriteTTPAtEnd;
/// Set when a direction has no technological dimensions, with the list of
/// such directions (",3,5"; at most 30 bytes).
extern bool EmptyTechnologySeen;
extern std::string EmptyTechnologyDirs;
/// 1 from the start of the run; only ClearPrintSwitches sets it to 0. The
/// result printouts read it.
extern int ResultPrintSwitch;
/// The per-direction copy of the option OPTIMIZATION: 1 runs the optimal
/// tree. The technology reader sets it to 0 when it finds no lines for it.
extern int OptimizationVariant;
/// The technology file of the work directory: "VORTENA.TTR", after commands
/// 4 and 5 "VORTENA.TTP" (at most 20 bytes). Every reader of the technology
/// table opens WorkDir + this name.
extern std::string TechnologyFileName;

/// Back to the start of a run (start-up and test fixtures).
void clearDispatchState();

}  // namespace vz::kernel::frame
