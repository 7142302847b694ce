/*
 * Prepares the tables that a stage plan relies on, chiefly the base lists and the list of surfaces
 * by contour. initPLANenvironment runs the steps in a fixed order on shared state: stage settings
 * and roughness lists first, then the base lists of the options, then the blank's surfaces, which
 * must be among the existing bases before those are handed on. INIT_BASES also leaves the runout
 * list text in a file-level string that CheckPlanBaseLists reads, so the check has to follow the
 * reading.
 */
#include "kernel/plan/plan_environment.h"

#include "kernel/contour/part_tables.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/contour_seq.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/roughness_lists.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/base_variants.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/stage_model.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vz::kernel::plan {

using frame::ERROUT;
using frame::Opt;

namespace {

/// The runout base list as read and rewritten by INIT_BASES, for its check.
std::string g_bienBaseListText;

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

// The lists count from 1, and the count is capped at the list capacity so that a larger one cannot
// read past the end.
std::string listText(const SurfBaseList& list, int count) {
  frame::FreeLine l;
  for (int i = 1; i <= std::min(count, input::kBaseListCapacity); ++i) l.int2(list(i));
  return l.line();
}

void traceExistsBases(std::string_view head, std::string_view title) {
  if (!frame::DebugSwitch) return;
  debugLine(std::string(head) + listText(input::existsBASES, input::existsBASESCount) + " " + std::string(title));
}

}  // namespace

// Every bit of the mask must be set, not just one of them: value 5 passes mask 1 but fails mask 6,
// since 5 & 6 is 4. A mask of 0 is met by any value.
bool HasAllBits(std::int32_t value, std::int32_t mask) { return (value & mask) == mask; }

// Only reports the excess; the row count itself is left as it is, so loops over plan rows need
// their own limit.
void checkPlanRowCapacity() {
  if (contour::DETAILsurfITsize > kPlanFileRows)
    ERROUT("TPLR", {frame::ErrI(1, contour::DETAILsurfITsize), frame::ErrI(2, kPlanFileRows)});
}

void initPLANenvironment(bool tkrOnly, std::string_view title) {
  if (tkrOnly) planRunModeText = "true ";
  traceExistsBases("BEG INSIDE initPLANenvironment: ", title);
  TKTHfullReported.fill(EMPTY_CELL);
  for (std::string& line : frame::AddListForERROUT) line.assign(frame::kAddListWidth, ' ');
  InitStageTechnology(true);
  frame::LoadSHERRlists();
  INIT_BASES();
  CheckPlanBaseLists();
  PrintSHERRtrace(std::string("initPLANenvironment(") + (tkrOnly ? "T" : "F") + ")");
  checkPlanRowCapacity();
  clearBaseVariantTable();
  // Has to run before add_base_TKTHlist, which receives existsBASES and its count as they stand at
  // that call, with the blank's surfaces included.
  make_ZAGexistBASES(title);
  PrintPhaseTKTHbases("PHASE-ФАЗА.INIT 00surf:", title);
  make_surfUnicListByContour();
  add_DET_ZAG_TKTHlist(tkrOnly, true, title);
  add_base_TKTHlist(listEntries(input::existsBASES, input::existsBASESCount), input::existsBASESCount, title);
  PrintPhaseTKTHbases("PHASE-ФАЗА ZAG.add_base_TKTHlist Exists ZAGsurfs:",
                      listText(input::existsBASES, input::existsBASESCount));
  add_DET_ZAG_TKTHlist(true, false, title);
  if (tkrOnly) cleanZAGOTroots();
  traceExistsBases("END INSIDE initPLANenvironment: ", title);
}

void INIT_BASES() {
  // Kept because the reading rewrites the option text; the warning below shows both the text as
  // entered and the text as accepted.
  const std::string before = Opt.dimBASES;
  input::ReadSurfList(Opt.dimBASES, dimBASES, dimBASESsize, "WP01", &NOTdimBASES, &NOTdimBASESsize);
  Opt.dimBASES = std::string(frame::trimRight(Opt.dimBASES));
  if (dimBASESsize > maxDimBASES) {
    ERROUT("WPW6", {frame::ErrC(1, before), frame::ErrI(2, maxDimBASES), frame::ErrC(3, Opt.dimBASES)});
    // Shortens the list by its count alone: the surplus entries stay in the array and the option
    // text still names them, so readers must go by dimBASESsize.
    dimBASESsize = maxDimBASES;
  }
  // The runout list is read from a copy: the option keeps its excluded
  // surfaces for the runout reading of the calculation that follows.
  g_bienBaseListText = Opt.BIENBASELIST;
  input::ReadSurfList(g_bienBaseListText, input::dopBASES, input::dopBASESCount, "WP02", &input::NOTBASES,
                      &input::NOTBASESCount);
  g_bienBaseListText = std::string(frame::trimRight(g_bienBaseListText));
  if (frame::DebugSwitch) {
    debugLine("INSIDE INIT_BASES    dimBASES   :" + Opt.dimBASES + " : " + listText(dimBASES, dimBASESsize));
    debugLine("INSIDE INIT_BASES NOTdimBASES   :" + Opt.dimBASES + " : " + listText(NOTdimBASES, NOTdimBASESsize));
    debugLine("INSIDE INIT_BASES    dopBASES   :" + g_bienBaseListText + " : " +
              listText(input::dopBASES, input::dopBASESCount));
    debugLine("INSIDE INIT_BASES NOTdopBASES   :" + g_bienBaseListText + " : " +
              listText(input::NOTBASES, input::NOTBASESCount));
  }
}

void CheckPlanBaseLists() {
  input::CHECK_SURF_LIST("WP08", Opt.dimBASES, dimBASES, dimBASESsize, false);
  input::CHECK_SURF_LIST("WP09", g_bienBaseListText, input::dopBASES, input::dopBASESCount, true);
}

// Adds behind the bases already listed and does not reset the count, so a second call would append
// the same surfaces again. When the list is full, the warning names the first surface that found
// no room and the rest are left out.
void make_ZAGexistBASES(std::string_view title) {
  const int rows = planRowCount();
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etZAG).sID(r);
    if (s == EMPTY_CELL) continue;
    if (input::existsBASESCount >= input::kBaseListCapacity) {
      ERROUT("WPEB", {frame::ErrI(1, input::kBaseListCapacity), frame::ErrI(2, s)});
      break;
    }
    input::existsBASES(++input::existsBASESCount) = s;
  }
  traceExistsBases("INSIDE make_ZAGexistBASES:", title);
}

// Starts from empty lists, then fills them either from the part's contour sequence or from the
// option list. Position i in both arrays belongs together: the surface and its contour code.
void make_surfUnicListByContour() {
  surfUnicListByContour.fill(EMPTY_CELL);
  surfUnicListByContourCNT.fill(EMPTY_CELL);
  surfUnicListByContoursize = 0;
  debugLine("contourASLIST:" + std::to_string(Opt.CONTOURASLIST));
  if (Opt.CONTOURASLIST == 0) {
    const int n = std::min(contour::surfSeqDETAILSize, contour::kChainCapacity);
    for (int k = 1; k <= n; ++k) {
      const contour::surfItem& it = contour::surfSeqDETAIL(k);
      if (frame::DebugSwitch)
        debugLine(frame::FreeLine()
                      .int2(k)
                      .text(" ID:")
                      .int2(it.sID)
                      .int2(it.sContour_ID)
                      .int2(it.CoordDir)
                      .int2(it.sAttr)
                      .line());
      if (!HasAllBits(it.sAttr, 1)) continue;
      // A surface met again is skipped, so its first occurrence decides the contour code: one that
      // appears in contour 1 and later in contour 2 is listed once, with code 1.
      if (frame::IsInSet(it.sID, surfUnicListByContour.fromOne(), surfUnicListByContoursize) != 0) continue;
      if (surfUnicListByContoursize >= kSurfByContourCapacity) break;  // every distinct surface fits: a guard only
      ++surfUnicListByContoursize;
      surfUnicListByContour(surfUnicListByContoursize) = it.sID;
      surfUnicListByContourCNT(surfUnicListByContoursize) = it.sContour_ID;
    }
  } else if (frame::surfUnicAsListSize == 1) {
    // With a single entry in the option list both arrays stay filled with EMPTY_CELL and the size
    // stays 0, so code that loops up to the size finds no surfaces.
    Opt.CONTOURASLIST = 1;
    return;
  } else {
    surfUnicListByContoursize = std::min(frame::surfUnicAsListSize, kSurfByContourCapacity);
    for (int i = 1; i <= kSurfByContourCapacity; ++i) {
      const int s = frame::surfUnicAsList(i);
      // Counted entries lose their sign, because surfaces are looked up by their positive number;
      // entries behind the count are copied unchanged.
      surfUnicListByContour(i) = static_cast<std::int16_t>(i <= surfUnicListByContoursize ? std::abs(s) : s);
      surfUnicListByContourCNT(i) = static_cast<std::int16_t>(frame::surfUnicAsListGroup(i));
    }
  }
  if (frame::DebugSwitch) {
    frame::FreeLine a, b;
    a.text("AsurfUnicListByContour   :");
    b.text("AsurfUnicListByContourCNT:");
    for (int i = 1; i <= surfUnicListByContoursize; ++i) {
      a.int2(surfUnicListByContour(i));
      b.int2(surfUnicListByContourCNT(i));
    }
    debugLine(a.line());
    debugLine(b.line());
  }
}

void PrintSHERRtrace(std::string_view title) {
  if (!frame::DebugSwitch) return;
  debugLine(title);
  const int n = std::min(contour::DETAILsurfITsize, contour::kDetailSurfCapacity);
  for (int i = 1; i <= n; ++i) {
    const contour::DetailSurfRecord& d = contour::DETAILsurfIT(i);
    // The blank's table may be shorter than the part's; from its capacity on, the last blank
    // record is repeated rather than reading beyond the table.
    const ZagotSurfRecord& z = ZAGOTsurfIT(std::min(i, kZagotCapacity));
    debugLine(frame::FreeLine()
                  .text("DET:")
                  .int2(d.sID)
                  .int2(d.IT)
                  .real(frame::GetDetSHERR(d.sID))
                  .text("ZAG:")
                  .int2(z.sID)
                  .int2(z.IT)
                  .real(frame::GetZagSHERR(z.sID))
                  .line());
  }
}

}  // namespace vz::kernel::plan
