#pragma once
// The environment of a plan read back from its file, before the technological
// table by stages is made from it: the stage technology and plan settings,
// the roughness lists, the base lists of the options, the blank's surfaces
// among the existing bases, the part's surfaces in contour order and the
// base variants of every plan row. The plan synthesis runs the same blocks in
// its own order.

#include <cstdint>
#include <string_view>

namespace vz::kernel::plan {

/// Builds the environment; tkrOnly: the blank is made from the plan itself
/// (option PLAN_USETTRZAG = 0). The title is used in trace lines only.
void initPLANenvironment(bool tkrOnly, std::string_view title);
/// Reads option dimBASES into dimBASES / NOTdimBASES (the option text becomes
/// the comma list of its accepted bases) and option BIENBASELIST into the
/// runout base lists.
void INIT_BASES();
/// Empties the entries of both lists that are no surfaces of the part (and
/// the axes of the runout list), with their warnings.
void CheckPlanBaseLists();
/// Appends the blank column's surfaces to the existing bases.
void make_ZAGexistBASES(std::string_view title);
/// The part's real surfaces in contour order, or the option contour list.
void make_surfUnicListByContour();
/// True when value AND mask equals mask.
bool HasAllBits(std::int32_t value, std::int32_t mask);
/// Debug trace of the roughness values of the part and of the blank.
void PrintSHERRtrace(std::string_view title);
/// TPLR when the part has more surfaces than a plan in use holds.
void checkPlanRowCapacity();

}  // namespace vz::kernel::plan
