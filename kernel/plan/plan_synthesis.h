#pragma once
// The synthesis of the stage plan (kernel command 3): one row per part
// surface, its finished and blank cells, the rows in contour order, the
// treatment, coating and main machining stages, the base and contour
// corrections, and the plan file written at the end.

#include <string>

namespace vz::kernel::plan {

/// Builds arrPLAN and writes "VORTENA.PLN"; tkrOnly: the blank is made from
/// the plan itself (option PLAN_USETTRZAG = 0).
void make_PLAN_and_write_PLN(bool tkrOnly);
/// The blank of a run without the technology's blank: option zagSURFACES or
/// every part surface that is no layer.
void makeZAGOTdata_by_TKRonly();
/// The finished and blank cells of every row.
void makeDraftPLAN();
/// Reorders the rows into the order of surfUnicListByContour.
void sort_PLAN_by_surfUnicListByContour();
/// The surfaces outside every contour as ".12.15" (at most 126 characters).
std::string ListSurfsOutsideContours();
void FillAbsentZAGcells();
void ClearAbsentZAGgrades();

}  // namespace vz::kernel::plan
