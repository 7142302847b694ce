#pragma once
// The own tables of the closing-link calculation (TMNNN): the dispersion
// coefficients, the widening factors, the assignment state of every
// technological dimension, and what the check leaves for the result
// printout. They persist between calls; each call rewrites the entries
// 1..IT before reading them. CEPREPORTED lives for the whole run.
// clearClosingLinkTables resets them (through clearToleranceTables).

#include "kernel/frame/checked_list.h"
#include "kernel/tolerance/chain_equation_tables.h"

#include <string>

namespace vz::kernel::tolerance {

/// Assignment states of a technological dimension (DOPSTATE).
inline constexpr int kStateFree = 0;
inline constexpr int kStateNotChecked = 77;
inline constexpr int kStateHeld = 88;
inline constexpr int kStateAssigned = 99;

inline constexpr float kMaxMinMethod = -1.0f;  ///< LAMS of an equation summed by maximum and minimum
inline constexpr float kMemberDispersion = 0.38f;
inline constexpr std::size_t kCepZTextWidth = 40;

/// Relative dispersion coefficient of the closing link of equation J.
extern frame::CheckedList<float, 1, kEquationCapacity> LAMS;
/// Relative dispersion coefficient of member I (always 0.38).
extern frame::CheckedList<float, 1, kEquationCapacity> LAMI;
/// Smallest widening factor of dimension I over the checked equations.
extern frame::CheckedList<float, 1, kEquationCapacity> KPR;
/// Widening factor of the free members of equation J.
extern frame::CheckedList<float, 1, kEquationCapacity> KPRJ;
extern frame::CheckedList<int, 1, kEquationCapacity> DOPSTATE;
/// Runout pass: dimension I was free or not checked before the current step.
extern frame::CheckedList<int, 1, kEquationCapacity> BIENPEND;
/// Member count of the last equation summed probabilistically; 0 none.
extern int NGAUSS;
/// Equation J has been reported by the closing-link check (whole run).
extern frame::CheckedList<int, 1, kEquationCapacity> CEPREPORTED;
/// Members of an allowance equation, ":<b1+b3>" (40 characters).
extern frame::CheckedList<std::string, 1, kEquationCapacity> CEPZTEXT;
/// Runout share of a closing link found exceeded by the check.
extern frame::CheckedList<float, 1, kEquationCapacity> ZamBienViol;

void clearClosingLinkTables();

}  // namespace vz::kernel::tolerance
