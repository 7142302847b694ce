#pragma once
// The stage plan file "VORTENA.PLN" of the work directory: one line per plan
// row, 42 fields of 10 characters (420 characters a line) with the layout of
// catalogue entry (13, 1): the row's surface, the surface, grade and minimal
// allowance of each of the 13 stages etZAG..etFin, the finished grade and the
// row's surface again. -10000 marks an empty cell, -10000.00 an empty
// allowance.
//
// The workbench writes a row the engineer has commented out as a line whose
// first field is -10000 (every other field empty as well); the reader drops
// such a line, and a blank line, without a message: the row is not part of
// the plan.

#include <string>

namespace vz::kernel::plan {

inline constexpr const char* kPlanFileName = "VORTENA.PLN";
inline constexpr int kPlanFieldCount = 42;
inline constexpr int kPlanFieldWidth = 10;
inline constexpr int kPlanLineWidth = kPlanFieldCount * kPlanFieldWidth;

/// Writes rows 1..DETAILsurfITsize of arrPLAN. A file that cannot be created
/// or written stops the run.
void writePLAN();

/// Reads the file into arrPLAN (at most 500 lines), sets DETAILsurfITsize to
/// the rows kept and checks them against the part's surfaces: EPLN for a
/// missing or unreadable file, TPL0 for a plan of one row or none, WETK for a
/// row count other than the part's, TPLK for a part surface the plan lacks,
/// TPLP for a plan row of a surface the part does not have.
void readPLAN();

/// The path of the plan file in the work directory.
std::string planFilePath();

}  // namespace vz::kernel::plan
