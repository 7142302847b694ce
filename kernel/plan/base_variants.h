#pragma once
// Base variants of the plan rows: for every row (one part surface) the
// surfaces it can be dimensioned from, slot 1 the main base, filled in a fixed
// order of phases from the drawing dimensions, the blank's dimensions, option
// dimBASES, the existing bases and, in a run that makes the blank from the
// plan, the root surface of every direction put first.

#include "kernel/frame/checked_list.h"
#include "kernel/input/drawing_tables.h"

#include <string_view>
#include <vector>

namespace vz::kernel::plan {

/// The count -1 of add_base_TKTHlist: its list holds one surface, made the first base.
inline constexpr int kMainRootAdd = -1;

/// Phases 1 to 3: the bases of the drawing dimensions, of the blank's
/// dimensions (not when tkrOnly) and of option dimBASES.
void add_DET_ZAG_TKTHlist(bool tkrOnly, bool onlyExisting, std::string_view title);
/// Takes the drawing pre-read's pairs and gives every base-less one a base.
void ResolveZeroSavedKH();
/// Adds to every row of the stage column the base of the first pair that measures its surface.
void add_pair_TKTHlist(int stage, const std::vector<int>& measured, const std::vector<int>& bases, bool onlyExisting);
/// Adds the bases to the rows of the face surfaces of their direction;
/// count kMainRootAdd makes the one surface the first base.
void add_base_TKTHlist(const std::vector<int>& bases, int count, std::string_view title);
/// The root phase of a run that makes the blank from the plan.
void cleanZAGOTroots();
bool IsTKTHfullReported(int s);
void MarkTKTHfullReported(int s);
/// Debug trace of the table.
void PrintPhaseTKTHbases(std::string_view heading, std::string_view text);

/// The first `count` entries of a list, for the phase routines.
std::vector<int> listEntries(const frame::CheckedList<int, 1, input::kBaseListCapacity>& list, int count);

}  // namespace vz::kernel::plan
