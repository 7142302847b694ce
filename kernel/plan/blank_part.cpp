/*
 * Collects the blank's surfaces with their grades in ZAGOTsurfIT and its dimensions as base and
 * measured pairs in savedZAGKH and savedZAGKK. Each call of SaveZAGOT_IT appends one block from
 * the current contents of TTR_DIMS. Between calls ZAGOTsurfITsize points at the slot kept for the
 * next block's base, so it must be at least 1 before the first call, and that last slot is not yet
 * filled.
 */
#include "kernel/plan/blank_part.h"

#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/grade_names.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/input/technology_tables.h"
#include "kernel/input/tolerance_lookup.h"
#include "kernel/plan/plan_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

/// A tolerance field narrower than this is no field: the grade is taken as given.
constexpr float kNoToleranceField = 0.0001f;

// A real tolerance field decides the grade: limits 0.2 and -0.2 give a field of 0.4, which is
// looked up for the nominal. With equal limits the given KT is used, or the blank's default when
// KT is 0.
int blankGrade(int i, float nominal) {
  const auto& t = input::TTR_DIMS;
  if (t.BOZ(i) - t.HOZ(i) > kNoToleranceField) {
    int status = 0;
    int grade = 0;
    input::FindIT_by_DOP(status, frame::kGradeSystemIso, nominal, t.BOZ(i), t.HOZ(i), grade);
    return grade;
  }
  return t.KT(i) != 0 ? t.KT(i) : frame::FreeGradeIndexBlank;
}

bool inBlankList(int s) {
  for (int k = 1; k <= ZAGOTsurfITsize; ++k)
    if (ZAGOTsurfIT(k).sID == s) return true;
  return false;
}

void appendPair(int base, int measured) {
  // A full pair table drops the pair with a warning; the surface list is not affected.
  if (savedZAGsize >= kSavedZagCapacity) {
    ERROUT("WPZS", {frame::ErrI(1, kSavedZagCapacity), frame::ErrI(2, base), frame::ErrI(3, measured)});
    return;
  }
  ++savedZAGsize;
  savedZAGKH(savedZAGsize) = static_cast<std::int16_t>(base);
  savedZAGKK(savedZAGsize) = static_cast<std::int16_t>(measured);
}

// A new entry after the slot of the next block; false when the table is full.
bool appendBlankSurface(int s, int grade) {
  // One slot is held back, because SaveZAGOT_IT raises the size once more after the block and must
  // still end within the capacity.
  if (ZAGOTsurfITsize + 1 >= kZagotCapacity) {
    ERROUT("WPZC", {frame::ErrI(1, kZagotCapacity), frame::ErrI(2, s)});
    return false;
  }
  ++ZAGOTsurfITsize;
  ZAGOTsurfIT(ZAGOTsurfITsize) = {static_cast<std::int16_t>(s), static_cast<std::int16_t>(grade)};
  return true;
}

void traceDimension(int i, int grade, float nominal) {
  const auto& t = input::TTR_DIMS;
  frame::FreeLine l;
  l.text("SaveZAGOT_IT:").int2(t.NOP(i)).int2(t.TH(i)).int2(t.TK(i)).real(t.BOZ(i)).real(t.HOZ(i)).int2(t.KT(i));
  l.int2(grade).real(nominal).int2(GetSurfCoordXY(t.TH(i))).int2(GetSurfCoordXY(t.TK(i)));
  frame::writeDebugLine(l.line());
}

void traceList() {
  frame::FreeLine l;
  l.text("ZAGOTsurfIT:");
  for (int k = 1; k <= ZAGOTsurfITsize; ++k) l.int2(ZAGOTsurfIT(k).sID).int2(ZAGOTsurfIT(k).IT);
  frame::writeDebugLine(l.line());
}

}  // namespace

int GetSurfCoordXY(int s) {
  const int d = contour::find_sysCoord(s);
  // The result 0 is ambiguous: a surface that is not found and one lying at coordinate 0 look the
  // same to the caller.
  if (d < 1 || d > contour::kDirSlotCount) return 0;
  // A surface may be listed with either sign, so the absolute number is tried first and then the
  // number as given.
  int p = contour::FindSurfInDirList(std::abs(s), d);
  if (p == 0) p = contour::FindSurfInDirList(s, d);
  if (p == 0) return 0;
  return static_cast<int>(std::trunc(contour::surfCoordXY(d)(p)));
}

void SaveZAGOT_IT() {
  const auto& t = input::TTR_DIMS;
  if (t.NTTR <= 0) return;  // no blank dimensions: no block for the direction
  const int s0 = ZAGOTsurfITsize;
  if (s0 >= kZagotCapacity) {
    ERROUT("WPZC", {frame::ErrI(1, kZagotCapacity), frame::ErrI(2, t.TH(1))});
    return;
  }
  const int count = std::min(t.NTTR, input::kTtrColumnCapacity);
  for (int i = 1; i <= count; ++i) {
    // Both coordinates are truncated before the subtraction: 100.7 and 40.2 give 100 - 40 = 60,
    // not 60.5.
    const float nominal = static_cast<float>(std::abs(GetSurfCoordXY(t.TH(i)) - GetSurfCoordXY(t.TK(i))));
    const int grade = blankGrade(i, nominal);
    if (frame::DebugSwitch) traceDimension(i, grade, nominal);
    if (t.NOP(i) > t.NOP(1)) break;  // the blank operation has ended
    // A full table ends the block before the pair is recorded, but the base below is still
    // written.
    if (!inBlankList(t.TK(i)) && !appendBlankSurface(t.TK(i), grade)) break;
    appendPair(t.TH(i), t.TK(i));
  }
  // With a size of 1 on entry and two new surfaces, these went to slots 2 and 3; the base now
  // fills slot 1, and the size becomes 4, the next block's base slot.
  ZagotSurfRecord& base = ZAGOTsurfIT(s0);
  base.sID = static_cast<std::int16_t>(t.TH(1));
  // A block that adds no surface of its own gives its base the blank's default grade.
  base.IT = static_cast<std::int16_t>(ZAGOTsurfITsize > s0 ? ZAGOTsurfIT(s0 + 1).IT : frame::FreeGradeIndexBlank);
  ++ZAGOTsurfITsize;
  // The first dimension is also stored reversed, so that the base surface has a pair measuring it:
  // base 10, measured 12 adds base 12, measured 10.
  appendPair(t.TK(1), t.TH(1));
  if (frame::DebugSwitch) traceList();
}

}  // namespace vz::kernel::plan
