#pragma once
// The plan in the report: the plan table framed as a text drawing, and the
// plan warnings collected while the base variants were made.

namespace vz::kernel::plan {

/// The plan as a table of catalogue group 13 between the marks "$-1" and "@0".
void PrintPLANtable();

/// WP06 for the surfaces with more bases than a row holds, WP07 (once) for
/// the surfaces whose base row became full.
void ReportPLANwarnings();

}  // namespace vz::kernel::plan
