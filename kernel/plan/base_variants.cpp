/*
 * Fills TKTHbasesArr, whose rows match the plan rows, with the surfaces a row's surface may be
 * dimensioned from. The drawing pairs are loaded into savedKH (base) and savedKK (measured) and
 * their zero bases resolved; then come the bases of these pairs, of the blank's pairs and of the
 * options, each entering the first free slot. The root phase reads the same savedKK, so it has to
 * follow the resolving. It also empties blank-stage cells that the blank-pair phase reads, so it
 * has to follow that phase too. Surfaces whose rows overflow are remembered in TKTHfullReported,
 * which the phases share.
 */
#include "kernel/plan/base_variants.h"

#include "kernel/contour/surface_lookup.h"
#include "kernel/frame/array_utils.h"
#include "kernel/frame/errout.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/int_indexed.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/surface_kinds.h"
#include "kernel/plan/plan_tables.h"
#include "kernel/plan/plan_trace.h"

#include <algorithm>
#include <string>

namespace vz::kernel::plan {

using frame::ERROUT;

namespace {

constexpr int kMaxResolvePasses = 500;
constexpr int kMaxRootDirections = 10;
constexpr std::size_t kFullRowListWidth = 132;
constexpr std::size_t kManyBasesTextWidth = 80;
constexpr int kListedManyBases = 20;
constexpr int kListedFullRows = 20;

void debugLine(std::string_view text) {
  if (frame::DebugSwitch) frame::writeDebugLine(text);
}

std::string rowCommaList(const BaseRow& row) {
  std::vector<std::int16_t> slots(row.fromOne().begin(), row.fromOne().end());
  return frame::Int2ArrToCommaList(slots, kBaseSlots);
}

// EMPTY_CELL is a valid b as well: firstFreeSlot searches for it, so a 0 there means that the row
// is full.
int slotOf(const BaseRow& row, int b) {
  for (int k = 1; k <= kBaseSlots; ++k)
    if (row(k) == b) return k;
  return 0;
}

int firstFreeSlot(const BaseRow& row) { return slotOf(row, EMPTY_CELL); }

bool inList(int v, const SurfBaseList& list, int count) { return frame::IsInSet(v, list.fromOne(), count) != 0; }

bool onContourList(int s) { return frame::IsInSet(s, surfUnicListByContour.fromOne(), surfUnicListByContoursize) != 0; }

// Starts again from the drawing pairs, so bases resolved by an earlier call are overwritten. Pairs
// beyond the capacity are left out.
void loadSavedPairs() {
  savedKH.fill(0);
  savedKK.fill(0);
  savedKHsize = std::min(input::DrawingDimPairCount, input::kDrawingDimPairCapacity);
  for (int i = 1; i <= savedKHsize; ++i) {
    savedKH(i) = input::DrawingDimPairs(i).NR;
    savedKK(i) = input::DrawingDimPairs(i).KR;
  }
}

// A start below 1 is raised to 1; the result 0 means that no pair from there on holds the value.
int firstAt(const DimPairList& list, int value, int from) {
  for (int i = std::max(from, 1); i <= savedKHsize; ++i)
    if (list(i) == value) return i;
  return 0;
}

// The callers return right after this call, so they do not go on with unresolved pairs even if
// ERROUT comes back.
void stopInternal(std::string_view what, int check) {
  ERROUT("ESYS", frame::internalErrorParams(std::string("redoVU, ") + std::string(what), check));
}

// Notes for the plan warnings, reported at the end of the command.
void recordManyBases(int s, const BaseRow& row) {
  // Each call replaces the list, so the last overflowing row is the one kept. The cut counts
  // characters and can fall inside a number.
  manyBasesLastList = rowCommaList(row).substr(0, kManyBasesTextWidth);
  if (manyBasesCount < kListedManyBases) {
    manyBasesSurfText =
        std::string(frame::trimRight(manyBasesSurfText)) + std::string(frame::trimBoth(frame::IntToStr(s))) + ",";
    if (manyBasesSurfText.size() > kManyBasesTextWidth) manyBasesSurfText.resize(kManyBasesTextWidth);
  }
  ++manyBasesCount;
  if (frame::DebugSwitch)
    debugLine("s_dimBASES(1:30):" +
              frame::Opt.dimBASES.substr(0, std::min<std::size_t>(30, frame::Opt.dimBASES.size())));
}

void recordFullRow(int s, const BaseRow& row) {
  frame::AddListForERROUT[2] = frame::fitWidth(rowCommaList(row).substr(0, kFullRowListWidth), frame::kAddListWidth);
  ++fullBasesCount;
  // The count is raised before it is compared, so a surface is named while the new count is at
  // most 19; later ones are only counted.
  if (fullBasesCount < kListedFullRows) {
    std::string& line = frame::AddListForERROUT[0];
    line = std::string(frame::trimRight(line)) + std::string(frame::trimBoth(frame::IntToStr(s))) + ",";
    if (line.size() > frame::kAddListWidth) line.resize(frame::kAddListWidth);
  }
}

// A face is what remains once coatings, axes and diameters are ruled out.
bool isFaceRow(int s) { return input::Is_surf_XTO_COATING(s) == 0 && !input::IsItAXE(s) && !input::IsDiamSurf(s); }

// One candidate base b for the row of s; false when the row is done.
bool addCandidate(BaseRow& row, int s, int b, bool mainRoot) {
  // Looking for b first keeps the row free of duplicates, and a base that is already listed does
  // not count as an overflow.
  const int k = slotOf(row, b);
  if (k == 0) {
    int e = firstFreeSlot(row);
    if (e == 0) {
      if (!IsTKTHfullReported(s)) {
        recordFullRow(s, row);
        MarkTKTHfullReported(s);
      }
      return false;
    }
    // The exclusion list bars new entries only, and it is asked after the test for a free slot: on
    // a full row even an excluded base ends the row. Returning true lets the caller try its next
    // candidate.
    if (inList(b, NOTdimBASES, NOTdimBASESsize)) return true;
    if (mainRoot) {
      // The old main base moves to the free slot instead of being lost: 4, 6, empty with root 9
      // becomes 9, 6, 4. In an empty row e is already 1 and the copy changes nothing.
      row(e) = row(1);
      e = 1;
    }
    row(e) = static_cast<std::int16_t>(b);
  } else if (k != 1 && mainRoot) {
    std::swap(row(1), row(k));
  }
  return true;
}

}  // namespace

std::vector<int> listEntries(const frame::CheckedList<int, 1, input::kBaseListCapacity>& list, int count) {
  std::vector<int> v;
  for (int i = 1; i <= std::min(count, input::kBaseListCapacity); ++i) v.push_back(list(i));
  return v;
}

void add_DET_ZAG_TKTHlist(bool tkrOnly, bool onlyExisting, std::string_view title) {
  ResolveZeroSavedKH();
  // Copied only now, because ResolveZeroSavedKH reloads and rewrites both lists.
  std::vector<int> kk(savedKK.fromOne().begin(), savedKK.fromOne().begin() + savedKHsize);
  std::vector<int> kh(savedKH.fromOne().begin(), savedKH.fromOne().begin() + savedKHsize);
  add_pair_TKTHlist(etDET, kk, kh, onlyExisting);
  PrintPhaseTKTHbases("PHASE-ФАЗА1 add_DET_ZAG_TKTHlist=TKR-NRsurf:", title);
  if (!tkrOnly) {
    std::vector<int> zk, zh;
    for (int i = 1; i <= savedZAGsize; ++i) {
      zk.push_back(savedZAGKK(i));
      zh.push_back(savedZAGKH(i));
    }
    add_pair_TKTHlist(etZAG, zk, zh, onlyExisting);
    PrintPhaseTKTHbases("PHASE-ФАЗА2 add_DET_ZAG_TKTHlist(.NOT.TKRonly)=ZAGOT surf:", title);
  }
  // onlyExisting is not passed on: it limits the two pair phases, while the option's bases are
  // added regardless of it.
  add_base_TKTHlist(listEntries(dimBASES, dimBASESsize), dimBASESsize,
                    "REDOVU-PHASE-3 add OPTION:" + std::string(title));
  PrintPhaseTKTHbases("PHASE-ФАЗА3 add OPTION dimBASESsurf:", title);
}

// Finds a missing base by turning a neighbouring dimension round: the surface v of the base-less
// pair is itself the base of a pair j, and the surface w measured by j becomes the base of v. With
// the pairs base 0, measured 5 and base 5, measured 7, and 7 on the contour list, the first pair
// gets base 7.
void ResolveZeroSavedKH() {
  loadSavedPairs();
  int p = 1;
  for (int passes = 1;; ++passes) {
    // A pass need not remove a zero, as w can itself be 0, so the number of passes has to be
    // bounded.
    if (passes > kMaxResolvePasses) {
      stopInternal("ResolveZeroSavedKH: размеры без базы не разрешены", kMaxResolvePasses);
      return;
    }
    const int k = firstAt(savedKH, 0, 1);
    if (k == 0) break;
    const int v = savedKK(k);
    const int j = firstAt(savedKH, v, p);
    if (j == 0) {
      stopInternal("ResolveZeroSavedKH: цепь размеров прервана на поверхности", v);
      return;
    }
    const int w = savedKK(j);
    // A w on the contour list settles the pair. If only v is on the list, pair j is passed over
    // and the search goes on behind it for another pair based on v. If neither is, w is taken all
    // the same.
    if (onContourList(w)) {
      savedKH(k) = w;
      // The next base-less pair looks for a different v, whose partner may stand anywhere in the
      // list, so the search starts from the top again.
      p = 1;
    } else if (onContourList(v)) {
      p = j + 1;
    } else {
      savedKH(k) = w;
    }
  }
  if (frame::DebugSwitch) {
    frame::FreeLine a, b;
    a.text("savedKH:");
    b.text("savedKK:");
    for (int i = 1; i <= savedKHsize; ++i) {
      a.int2(savedKH(i));
      b.int2(savedKK(i));
    }
    debugLine(a.line());
    debugLine(b.line());
  }
}

// The two lists run in parallel by index, so bases must be at least as long as measured.
void add_pair_TKTHlist(int stage, const std::vector<int>& measured, const std::vector<int>& bases, bool onlyExisting) {
  const int rows = planRowCount();
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(stage).sID(r);
    if (s == EMPTY_CELL) continue;
    const auto it = std::find(measured.begin(), measured.end(), s);
    if (it == measured.end()) {
      ERROUT("TPLN", {frame::ErrI(1, s)});
      continue;
    }
    const int b = *(bases.begin() + (it - measured.begin()));  // the base listed with the surface
    BaseRow& row = TKTHbasesArr(r);
    bufTKTHbasesArr = row;
    // Tested before the free slot is sought, so a full row that already holds b does not end the
    // pass.
    if (slotOf(row, b) != 0) continue;
    const int e = firstFreeSlot(row);
    if (e == 0) {
      if (!IsTKTHfullReported(s)) {
        ERROUT("WPK7", {frame::ErrI(1, s), frame::ErrI(2, kBaseSlots),
                        frame::ErrC(3, rowCommaList(row).substr(0, kFullRowListWidth))});
        MarkTKTHfullReported(s);
      }
      return;  // a full row ends the whole pass
    }
    // This filter and the exclusion list come after the full-row test, so a full row ends the pass
    // even for a base they would reject.
    if (onlyExisting && !input::IsIn_existsBASES(b)) continue;
    // A base on the exclusion list still enters the row when the coating lookup gives a nonzero
    // result for it.
    if (!inList(b, NOTdimBASES, NOTdimBASESsize)) {
      row(e) = static_cast<std::int16_t>(b);
    } else if (input::Is_RealSurfFor_XTO_COATING(b) != 0) {
      debugLine("NOT EXCLUDE surf surfbase :" + std::to_string(s) + " " + std::to_string(b));
      row(e) = static_cast<std::int16_t>(b);
    } else {
      debugLine("EXCLUDE surf surfbase NOTdimBASES, NOTdimBASESsize:" + std::to_string(s) + " " + std::to_string(b) +
                " " + std::to_string(NOTdimBASESsize));
    }
  }
}

void add_base_TKTHlist(const std::vector<int>& basesListed, int count, std::string_view title) {
  const frame::Span<const int> bases(basesListed);
  // The marker -1 becomes a length of 1 here, so of a longer list only the first surface would be
  // used.
  const bool mainRoot = count == kMainRootAdd;
  const int n = std::min<int>(mainRoot ? 1 : count, bases.count());
  if (frame::DebugSwitch) {
    debugLine("INSIDE add_base_TKTHlist MainROOTADD (index)=" + std::to_string(n) + " " + std::string(title));
    frame::FreeLine l;
    l.text("add_base_TKTH:");
    for (int j = 0; j < n; ++j) l.int2(bases[j]);
    debugLine(l.line());
    if (mainRoot && n > 0) debugLine("MainROOTADD=" + std::to_string(bases.front()));
  }
  if (n <= 0) return;
  const int rows = planRowCount();
  for (int r = 1; r <= rows; ++r) {
    const int s = arrPLAN(etDET).sID(r);
    if (s == EMPTY_CELL || !isFaceRow(s)) continue;
    const int ds = contour::GetDirBySurf(s);
    BaseRow& row = TKTHbasesArr(r);
    int cnt = 0;
    for (int j = 0; j < n; ++j) {
      const int b = bases[j];
      if (b == EMPTY_CELL || input::Is_surf_XTO_COATING(b) != 0 || b == s || contour::GetDirBySurf(b) != ds) continue;
      // Counts the candidates that pass the filters above, including those already in the row and
      // those addCandidate excludes, so the limit can be reached while slots are still free.
      if (++cnt > kBaseSlots) {
        if (!IsTKTHfullReported(s)) {
          recordManyBases(s, row);
          MarkTKTHfullReported(s);
        }
        break;
      }
      bufTKTHbasesArr = row;
      if (!addCandidate(row, s, b, mainRoot)) break;
    }
  }
}

// The root of a direction is the first measured surface, in pair order, that is among the existing
// bases. It becomes the first base of the other face rows of that direction, and its own cell is
// taken out of the blank stage.
void cleanZAGOTroots() {
  std::vector<int> handled;
  const int rows = planRowCount();
  for (int k = 1; k <= savedKHsize; ++k) {
    const int s = savedKK(k);
    const int d = contour::GetDirBySurf(s);
    if (!input::IsIn_existsBASES(s) || std::find(handled.begin(), handled.end(), d) != handled.end()) continue;
    // Directions past the tenth are skipped, and their bases and blank cells stay as they are.
    if (static_cast<int>(handled.size()) == kMaxRootDirections) {
      debugLine("cleanZAGOTroots: more directions than handled: " + std::to_string(d));
      continue;
    }
    handled.push_back(d);
    int row = 0;
    for (int r = 1; r <= rows && row == 0; ++r)
      if (arrPLAN(etZAG).sID(r) == s) row = r;
    if (row == 0) {
      stopInternal("cleanZAGOTroots: корень направления отсутствует в заготовке", s);
      return;
    }
    add_base_TKTHlist({s}, kMainRootAdd, "REDOVU-PHASE-ZAG cleanZAGOTroots.rootsurf = " + std::to_string(s));
    // Only the surface number is emptied here; the cell's other values stay. The call above works
    // from the etDET column, so it does not depend on this cell.
    arrPLAN(etZAG).sID(row) = EMPTY_CELL;
    if (frame::DebugSwitch) {
      PrintPhaseTKTHbases("PHASE-ФАЗАZAG cleanZAGOTroots.rootsurf, addMeFirstIndex: ", std::to_string(s));
      debugLine(frame::FreeLine()
                    .text("SAVEDKK root:")
                    .int2(s)
                    .text("sdir:")
                    .int2(d)
                    .text("dir:")
                    .int2(d)
                    .text("all:")
                    .int2(static_cast<int>(handled.size()))
                    .line());
    }
  }
  if (frame::DebugSwitch) TracePLAN("cleanZAGOTroots. Clean ROOTs:line:1");
}

bool IsTKTHfullReported(int s) {
  for (int i = 1; i <= kFullReportedCapacity; ++i)
    if (TKTHfullReported(i) == s) return true;
  return false;
}

// When the table has no empty entry left, the surface is not noted, and a later overflow of its
// row is reported again.
void MarkTKTHfullReported(int s) {
  if (IsTKTHfullReported(s)) return;
  for (int i = 1; i <= kFullReportedCapacity; ++i)
    if (TKTHfullReported(i) == EMPTY_CELL) {
      TKTHfullReported(i) = static_cast<std::int16_t>(s);
      return;
    }
}

void PrintPhaseTKTHbases(std::string_view heading, std::string_view text) {
  if (!frame::DebugSwitch) return;
  debugLine("---------------------PHASE begin: " + frame::fitWidth(frame::utf8To866(text), 100));
  // Converted before it is fitted, since a Cyrillic letter takes two bytes in UTF-8 but one in
  // code page 866.
  const std::string head = frame::fitWidth(frame::utf8To866(heading), 100);
  for (int r = 1; r <= planRowCount(); ++r) {
    frame::FreeLine l;
    l.text(head).int2(arrPLAN(etDET).sID(r)).text("TKTHbasesArr:");
    for (int k = 1; k <= kBaseSlots; ++k) l.int2(TKTHbasesArr(r)(k));
    debugLine(l.line());
  }
  debugLine("---------------------PHASE end" + std::string(109 - 30, '-'));
}

}  // namespace vz::kernel::plan
