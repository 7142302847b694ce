/*
 * Works on the shared chain surfSeq and on a table of main-contour surfaces per operation.
 * SetMachiningSurfBold matches the machining pairs of an operation to chain records and adds
 * attribute bits to them, which the drawing passes later read. The table is filled by
 * addMainContourTopology and searched by IsItInMainCONTOURSet, so an operation's record must be
 * appended before it is tested.
 */
#include "kernel/contour/surface_attributes.h"

#include "kernel/contour/contour_messages.h"
#include "kernel/contour/operation_lists.h"
#include "kernel/contour/part_tables.h"
#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vz::kernel::contour {

using frame::ErrI;
using frame::FreeLine;

std::vector<MainContourTopologyRecord> mainContourTopology;

namespace {

// The layer relation of a machining pair: the machined surface is the XTO
// layer (200) or the coating layer (400) of the start surface.
int layerRelation(int startSurf, int machinedSurf) {
  // The absolute difference ignores which number is larger: 12 with 212 gives 200, 15 with 415
  // gives 400, and a plain pair such as 12 with 14 gives 0.
  const int d = std::abs(startSurf - machinedSurf);
  if (d == 200) return 200;
  if (d == 400) return 400;
  return 0;
}

bool chainHolds(int s) {
  const int n = std::min(surfSeqSize, kChainCapacity);
  for (int i = 1; i <= n; ++i)
    if (surfSeq(i).sID == s) return true;
  return false;
}

}  // namespace

std::string GetSurfAttrText(int sAttr) {
  if (sAttr == 0) return "*     ";
  std::string t(6, ' ');
  if (HasBits(sAttr, attr_REAL)) t[0] = 'R';
  // E shares the first position with R and is written later, so it wins when both bits are set.
  if (HasBits(sAttr, attr_extAXE)) t[0] = 'E';
  if (HasBits(sAttr, attr_MIRROR)) t[1] = 'M';
  if (HasBits(sAttr, attr_TECH)) t[2] = 'T';
  if (HasBits(sAttr, attr_BOLD)) t[3] = 'B';
  if (HasBits(sAttr, attr_CONESIDE)) t[4] = 'C';
  // The remaining bits have no letter: 1+8+16 gives "R TB  ", while attr_FRAME alone gives six
  // blanks, not the star.
  if (HasBits(sAttr, attr_DIMLINE)) t[5] = 'D';
  return t;
}

std::string GetSurfTypeText(int sType) {
  switch (sType) {
    case 1:
    case 9:
      return "LV ";
    case 2:
    case 3:
    case 10:
      return "OTV";
    case 4:
    case 5:
    case 11:
      return "CEN";
    case 6:
    case 12:
      return "PR ";
    case 7:
    case 8:
    case 13:
    case 14:
      return "VAL";
    default:
      return "???";
  }
}

void clearMainContourTopology() { mainContourTopology.clear(); }

void addMainContourTopology(std::int16_t oper, frame::Span<const std::int16_t> surfaces, int count) {
  if (static_cast<int>(mainContourTopology.size()) >= kMainTopologyCapacity) {
    raiseContourStop("переполнена таблица топологии главного контура по операциям", kMainTopologyCapacity);
    return;
  }
  // A negative count becomes 0 and still appends an empty record, so the operation counts as known
  // in later lookups.
  const int n = std::clamp(count, 0, std::min(static_cast<int>(surfaces.size()), kChainCapacity));
  mainContourTopology.push_back({oper, std::vector<std::int16_t>(surfaces.begin(), surfaces.begin() + n)});
}

void SetMachiningSurfBold(std::int16_t oper, frame::Span<const std::int16_t> surfListByOp, int count) {
  if (frame::DebugSwitch) {
    FreeLine l;
    l.text("SetMachiningSurfBold OPER:").int2(oper).text(" surfListByOp:");
    const int n = std::min(count, static_cast<int>(surfListByOp.size()));
    for (int i = 0; i < n; ++i) l.int2(surfListByOp[i]);
    frame::writeDebugLine(l.line());
  }
  for (int k = 1; k <= nopMachinigListSize; ++k) {
    if (nopMachinigList(k) != oper) continue;
    int surf = SurfMachinigList(k);
    // The relation is taken before surf is reduced, because it later selects the layer bit.
    const int dP = layerRelation(surfMachinigListNR(k), surf);
    if (dP == 200) surf -= 200;
    bool found = chainHolds(surf);
    // A layer present in the chain under its own number is preferred. Otherwise 415 is retried as
    // 15.
    if (!found && surf > 400) {
      surf -= 400;  // the metal surface under a coating layer
      found = chainHolds(surf);
    }
    if (!found) continue;
    const int n = std::min(surfSeqSize, kChainCapacity);
    for (int i = 1; i <= n; ++i) {
      surfItem& r = surfSeq(i);
      if (r.sID != surf) continue;
      // Bits are only added, so several pairs naming one surface accumulate their marks.
      int a = r.sAttr | attr_TECH;
      // An axis keeps just attr_TECH; without attr_BOLD the bold drawing pass skips it.
      if (!IsAxeType(r.sType)) {
        a |= attr_BOLD;
        if (dP == 200) a |= attr_XTO;
        if (dP == 400) a |= attr_COATING;
      }
      r.sAttr = static_cast<std::int16_t>(a);
      if (frame::DebugSwitch)
        frame::writeDebugLine(
            FreeLine().text(" BOLD pair:").int2(k).int2(r.sID).int2(i).text(" ").text(GetSurfAttrText(r.sAttr)).line());
    }
  }
}

bool IsItInMainCONTOURSet(std::int16_t oper, frame::Span<const std::int16_t> surfListByOp, int count) {
  const MainContourTopologyRecord* rec = nullptr;
  // The first record of the operation decides; a second one appended for it would not be
  // consulted.
  for (const auto& r : mainContourTopology)
    if (r.oper == oper) {
      rec = &r;
      break;
    }
  if (rec == nullptr) {
    raiseMessage("GR31", {ErrI(1, oper)});
    return false;  // nothing to compare with: the caller reports its own error
  }
  const int n = std::min(count, static_cast<int>(surfListByOp.size()));
  // Zero stands for "none missing". With a record of 3 and 5, the list 3, 7, 9 leaves 9 here, and
  // IsItAXE is asked about 9 alone.
  int missing = 0;
  for (int i = 0; i < n; ++i) {
    const std::int16_t s = surfListByOp[i];
    if (std::find(rec->surfaces.begin(), rec->surfaces.end(), s) == rec->surfaces.end()) missing = s;
  }
  const bool result = n <= 0 || missing == 0 || IsItAXE(missing);
  if (frame::DebugSwitch) frame::writeDebugLine(FreeLine().text("IsItInMainCONTOURSet RESULT:").logical(result).line());
  return result;
}

}  // namespace vz::kernel::contour
