#pragma once
// The main machining chains: every ordinary plan row is taken from its blank
// grade to its drawing grade through the main stages etM1..etM4, the grade
// relaxed by the steps of PLAN_DIFFPROF from the last stage back towards the
// blank. Surfaces of a secondary contour keep being machined down to the
// contour's earliest stage, and after the contour checks a secondary contour
// moves to the stage where the main-contour surfaces it joins are first
// machined.

#include "kernel/frame/checked_list.h"

#include <array>
#include <cstdint>

namespace vz::kernel::plan {

inline constexpr int kContourCodeCount = 100;
/// Per contour code 1..100: column k = 1..4 the stage etMreverse(k) when a
/// surface of the contour needs it, column 0 the earliest of them.
extern frame::CheckedList<std::array<std::int16_t, 5>, 1, kContourCodeCount> ctr_etM_set;

void makePLAN_etM1_4only();
void et_ctr_etM_set(int surf, int surfindex, int ctr, int ITdet, int ITzag, int surfZAG);
void get_etMchain(int surf, int surfindex, int ctr);
int get_etMindex(int IT);
bool IsCtrInMainContour(int ctr);
bool IsCtrEtMsetEmpty(int ctr);
void profile_PLAN_by_Shify_SubCtrs_via_MainSurfs();
int MainCtrSurf(int surf);

}  // namespace vz::kernel::plan
