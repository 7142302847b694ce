/*
 * Classifies part surfaces by kind number, relates layer surfaces to the real surfaces under them,
 * and keeps the lists from which a runout base is chosen. Layers are told by number alone: the
 * real surface plus 200 for XTOlist, plus 400 for COATlist. For the base choice, Load_BIENBASELIST
 * fills dopBASES from the option text and blanks unfit entries, while add_existBASES collects
 * candidates in order of arrival; both have to run before
 * GetBIENbase_from_BienBaseList_and_ExistSurfs. The lists and their counts are shared state, so
 * the order of calls changes the results.
 */
#include "kernel/input/surface_kinds.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/contour_seq.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vz::kernel::input {

using frame::EMPTY_CELL;
using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::FreeLine;
using frame::Opt;

namespace {

// The kind texts of the drawing table in the order they are tried, with the
// kind number each stands for: the short forms fold into the long ones.
struct KindCode {
  const char* code;  ///< 866, blank-padded to 4
  int kind;
};
// ffzls compares all four characters, so an entry has to be padded with blanks to four or it is
// never found.
constexpr KindCode kKindCodes[] = {
    {"\x8B\x82  ", 1},       {"\x8B   ", 1},     // ЛВ, Л
    {"\x8E\x92\x82 ", 2},    {"\x8E\x92  ", 2},  // ОТВ, ОТ
    {"\x84\x8E\x92\x82", 3},                     // ДОТВ
    {"\x8E\x91\x9C ", 4},    {"\x8E\x91  ", 4},  // ОСЬ, ОС
    {"\x84\x8E\x91\x9C", 5},                     // ДОСЬ
    {"\x8F\x90  ", 6},       {"\x8F   ", 6},     // ПР, П
    {"\x82\x80\x8B ", 7},    {"\x82   ", 7},     // ВАЛ, В
    {"\x84\x82\x80\x8B", 8}, {"\x82\x80  ", 8},  // ДВАЛ, ВА
    {"\x91\x92\x9B\x8A", 4},                     // СТЫК
    {"\x90\x81  ", 15},      {"\x8F\x90\x81 ", 16}, {"\x91\x91  ", 17},    {"\x8F\x91  ", 18},
    {"\x91\x8C  ", 19},      {"\x92\x81  ", 20},    {"\x8F\x92\x81 ", 21}, {"\x8F\x8B  ", 22},
    {"\x8D\x8B  ", 23},      {"\x8F\x84  ", 24},    {"\x8F\x87  ", 25},    {"*   ", 26},
};

constexpr char kCyrillicBe = '\x81';         // "Б" in code page 866
const char* const kRunoutKind = "\x90\x81";  // "РБ"

void debugLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(line);
}

std::string listText(const frame::CheckedList<int, 1, kBaseListCapacity>& list, int count) {
  FreeLine l;
  for (int i = 1; i <= count && i <= kBaseListCapacity; ++i) l.int2(list(i));
  return l.str();
}

bool inList(int s, const frame::CheckedList<int, 1, kLayerListCapacity>& list, int count) {
  return frame::IsInSet(s, list.fromOne(), count) > 0;
}

}  // namespace

std::string SurfKindCode(int kind) {
  if (kind < 1 || kind > kSurfKindCodeCount) return "    ";
  return SurfKindCodes(kind);
}

// With an unknown text `kind` keeps the value the caller put in, so it has to be set before the
// call. The message depends on KR: K119 one column further left when KR is 0, otherwise K601 with
// the surface and the text.
void ffzls(std::string_view kindText, int KR, int row, int& kind, int col) {
  const std::string zls = frame::fitWidth(kindText.substr(0, std::min<std::size_t>(kindText.size(), 4)), 4);
  bool found = false;
  for (const KindCode& k : kKindCodes) {
    if (zls == k.code) {
      kind = k.kind;
      found = true;
      break;
    }
  }
  if (!found) {
    if (KR == 0) raiseDrawingMessage("K119", {}, row, col - 1);
    else raiseDrawingMessage("K601", {ErrI(1, KR), ErrC(2, zls)}, row, col);
  }
  if (frame::DebugSwitch)
    debugLine(FreeLine().text("ffzls: zls=" + zls + " ils=").int2(kind).text("KR").int2(KR).line());
}

// Only the first 12 characters are searched, and a Latin B anywhere in them goes before the
// Cyrillic letter. Just one mark is blanked: "0.05B" comes back as "0.05" followed by blanks.
// Without a mark designationOut is still overwritten, while kindOut keeps its value.
bool FindRunoutMark(std::string_view designation, std::string& designationOut, std::string& kindOut) {
  const std::string up = frame::UpperCase(designation);
  designationOut = frame::fitWidth(up.substr(0, std::min<std::size_t>(up.size(), 12)), 12);
  std::size_t at = designationOut.find('B');
  if (at == std::string::npos) at = designationOut.find(kCyrillicBe);
  if (at == std::string::npos) return false;
  designationOut[at] = ' ';
  kindOut = kRunoutKind;
  return true;
}

int GetVLFlag(int kind) {
  if (kind == 1 || kind == 6) return 1;
  if (kind == 4 || kind == 5) return 0;
  return -1;
}

// An unknown surface gives ER03 and kind 0, which none of the hole, shaft and axis tests accepts,
// so IsDiamSurf and IsItAXE answer false for it.
int GetSurfType(int s) {
  const std::optional<int> k = partSurfaceKind(s);
  if (k) return *k;
  if (frame::DebugSwitch) {
    FreeLine l;
    l.text("ERROR GetSurfType").int2(s).text(":");
    for (int v : partSurfaces()) l.int2(v);
    debugLine(l.line());
  }
  raiseDrawingMessage("ER03", {ErrI(1, s)});
  return 0;
}

// Kinds 10, 11, 13 and 14 in these three tests have no entry in kKindCodes, so ffzls never assigns
// them.
bool IsHoleType(int k) { return k == 2 || k == 10 || k == 3; }
bool IsShaftType(int k) { return k == 7 || k == 13 || k == 14 || k == 8; }
bool IsAxeType(int k) { return k == 4 || k == 11 || k == 5; }

bool IsDiamSurf(int s) {
  const int k = GetSurfType(s);
  return IsShaftType(k) || IsHoleType(k);
}

bool IsItAXE(int s) { return IsAxeType(GetSurfType(s)); }

std::string RunoutKindText(int s1, int s2) {
  const bool d1 = IsDiamSurf(s1);
  const bool d2 = IsDiamSurf(s2);
  if (d1 && d2) return "\x90\x81 ";    // РБ
  if (!d1 && !d2) return "\x8F\x8B ";  // ПЛ
  return "\x92\x81 ";                  // ТБ
}

// ---- layer surfaces

int Is_surf_XTO(int n) { return inList(n - 200, XTOlist, XTOCount) ? 200 : 0; }
// With 31 in COATlist, 431 gives 400 and 31 itself gives 0. The list holds real surface numbers,
// hence the subtraction before the search.
int Is_surf_COATING(int n) { return inList(n - 400, COATlist, COATCount) ? 400 : 0; }
int Is_surf_XTO_COATING(int n) {
  const int x = Is_surf_XTO(n);
  return x != 0 ? x : Is_surf_COATING(n);
}
// The opposite question: s is the real surface, and the result is the shift to its layer. If 31 is
// in both lists, XTOlist wins and the result is 200.
int Is_RealSurfFor_XTO_COATING(int s) {
  const int x = Is_surf_XTO(s + 200);
  return x != 0 ? x : Is_surf_COATING(s + 400);
}
int CoatShift(int s) { return inList(s, COATlist, COATCount) ? 400 : 0; }
// Looks at the numbers only and not at the lists, so 231 and 431 count as a pair too.
bool IsLayerPair(int a, int b) {
  const int d = std::abs(a - b);
  return d == 200 || d == 400;
}
int CoatPairOrder(int a, int b) {
  if (b == a + 400) return 1;
  if (a == b + 400) return -1;
  return 0;
}

// The -1 hides the entry from later searches while the count and the other positions stay valid;
// RestoreCOATlist brings it back.
void MarkCOATlistEntry(int s) {
  const int at = frame::IsInSet(s, COATlist.fromOne(), COATCount);
  if (at > 0) COATlist(at) = -1;
}

// Leaves a coating pair as coating first, real surface second: (31, 431) becomes (431, 31) and the
// result is true. In other pairs each surface with an unmarked COATlist entry is lifted to its
// coating: with 31 listed, (31, 50) becomes (431, 50) and the result is false.
bool NormalizeCoatPair(int& a, int& b) {
  const int k = CoatPairOrder(a, b);
  if (k == 0) {
    a += CoatShift(a);
    b += CoatShift(b);
    return false;
  }
  if (k == -1) {
    MarkCOATlistEntry(b);
    return true;
  }
  // Has to come before the swap, while `a` is still the real surface; afterwards the search would
  // be for 431 instead of 31.
  MarkCOATlistEntry(a);
  std::swap(a, b);
  return true;
}

void RestoreCOATlist() {
  for (int i = 1; i <= kLayerListCapacity; ++i) COATlist(i) = COATlistSaved(i);
}

// The kind gives the sign, not the order of the surfaces: 31 and 231 yield 200 for hole kind 2 and
// -200 for shaft kind 7, either way round. A 0 means no layer pair or a kind without a sign.
int layerOffset(int NR, int KR, int kind) {
  const int d = std::abs(NR - KR);
  if (d != 200 && d != 400) return 0;
  if (kind == 1 || IsHoleType(kind)) return d;
  if (kind == 6 || IsShaftType(kind)) return -d;
  return 0;
}

int Is_XTO_COATING(int NR, int KR, int kind, int row, std::optional<float> value) {
  const int d = std::abs(NR - KR);
  if (d != 200 && d != 400) return 0;
  const int offset = layerOffset(NR, KR, kind);
  if (offset != 0) return offset;
  if (frame::DebugSwitch) debugLine(FreeLine().text("ERROR Is_XTO_COATING!!!").int2(NR).int2(KR).int2(kind).line());
  // Reached only for a layer pair whose kind has no sign. For axis kinds K014 comes in addition to
  // WK53, and at a difference of 200 WK53 needs a value to report.
  if (kind == 4 || kind == 5) raiseDrawingMessage("K014", {ErrI(1, NR), ErrI(2, KR)}, row, 0);
  if (d == 200) {
    if (value) raiseDrawingMessage("WK53", {ErrI(1, NR), ErrI(2, KR), ErrR(3, *value)}, row, 2);
  } else {
    raiseDrawingMessage("WK53", {ErrI(1, KR)}, row, 2);
  }
  return 0;
}

// ---- surface numbering and runout mode

int SurfNoMod1000(int n) { return n >= 1000 ? n % 1000 : n; }
bool IsSurfNo1000to2999(int n) { return n >= 1000 && n <= 2999; }

// A FirstDirection of -1 switches the mode off even when the option is set. This test wants
// PRINBIEN to be exactly 1, whereas RunoutDirFilter accepts any nonzero setting.
bool IsBienMode() { return Opt.PRINBIEN == 1 && frame::FirstDirection != -1; }
bool RunoutDirFilter(int d) { return Opt.PRINBIEN != 0 && frame::FirstDirection != -1 && d != frame::FirstDirection; }

// ---- surface-list options and base lists

void ReadSurfList(std::string& text, frame::CheckedList<int, 1, kBaseListCapacity>& list, int& count,
                  std::string_view code, frame::CheckedList<int, 1, kBaseListCapacity>* negative, int* negativeCount) {
  // Taken before ParseContourSeq gets the text to work on, so that the rewritten list can be
  // fitted to the caller's width at the end.
  const std::size_t width = text.size();
  frame::ParseContourSeq(text);
  std::vector<int> work;
  frame::FreeReader reader(text);
  bool failed = false;
  while (true) {
    if (static_cast<int>(work.size()) >= kBaseListCapacity) {
      failed = true;  // the list is full: the rest of the text is not taken
      break;
    }
    std::int32_t v = EMPTY_CELL;
    const int st = reader.read(v);
    if (st == frame::kReadEnd) break;
    if (st != frame::kReadOk) {
      failed = true;
      break;
    }
    if (reader.slashSeen()) break;
    work.push_back(v);
  }
  // A failure does not discard the values read before it; they still go into the lists below.
  if (failed) raiseDrawingMessage(code, {ErrC(1, frame::trimRight(text))});
  list.fill(EMPTY_CELL);
  if (negative) negative->fill(EMPTY_CELL);
  count = 0;
  int nCount = 0;
  for (int v : work) {
    // The first empty value ends the list. Zeros and repeats are dropped, and negative numbers
    // name exclusions: 3, 5, -7, 3 gives 3, 5 in `list` and 7 in `negative`.
    if (v == EMPTY_CELL) break;
    if (v > 0) {
      if (frame::IsInSet(v, list.fromOne(), count) == 0) list(++count) = v;
    } else if (v < 0 && negative) {
      if (frame::IsInSet(-v, negative->fromOne(), nCount) == 0) (*negative)(++nCount) = -v;
    }
  }
  if (negativeCount) *negativeCount = nCount;
  if (frame::DebugSwitch) {
    debugLine("   BASES:" + listText(list, count));
    if (negative) debugLine("NOTBASES:" + listText(*negative, nCount));
  }
  std::vector<std::int16_t> packed;
  for (int i = 1; i <= count; ++i) packed.push_back(static_cast<std::int16_t>(list(i)));
  // Only the accepted positive surfaces go back into the text, so it agrees with `list`;
  // exclusions survive in `negative` alone.
  text = frame::Int2ArrToCommaList(packed, count);
  if (width > 0) text = frame::fitWidth(text, width);
}

// Unfit entries become EMPTY_CELL in place and `count` stays as it was, so code that walks the
// list afterwards has to expect gaps.
void CHECK_SURF_LIST(std::string_view code, std::string_view text, frame::CheckedList<int, 1, kBaseListCapacity>& list,
                     int count, bool checkAxes) {
  const std::vector<int> surfaces = partSurfaces();
  auto isPartSurface = [&](int s) {
    for (int v : surfaces)
      if (v == s) return true;
    return false;
  };
  if (frame::DebugSwitch) {
    debugLine("0 CHECK_SURF_LIST" + std::string(frame::trimRight(code)) + " BASES:" + listText(list, count));
    FreeLine l;
    l.text("DETAILsurfIT%sID:");
    for (int v : surfaces) l.int2(v);
    debugLine(l.line());
  }
  std::string missing;
  int missingCount = 0;
  for (int i = 1; i <= count && i <= kBaseListCapacity; ++i) {
    const int s = list(i);
    if (!isPartSurface(s)) {
      missing = std::string(frame::trimRight(missing)) + "," + std::string(frame::trimLeft(frame::IntToStr(s)));
      list(i) = EMPTY_CELL;
      if (++missingCount > 20) break;
    } else if (checkAxes && IsItAXE(s)) {
      raiseDrawingMessage("WPBZ", {ErrI(1, s)});
      list(i) = EMPTY_CELL;
    }
  }
  if (missingCount > 0) {
    // The first character of `code` steers the messages: 'W' leaves out WPZ1 and '*' leaves out
    // the message `code` itself. The "****" of Load_BIENBASELIST thus allows just WPZ1, and only
    // when a first direction is set.
    if (code.empty() || code[0] != 'W') {
      if (frame::FirstDirection != -1)
        raiseDrawingMessage("WPZ1", {ErrI(1, frame::FirstDirection), ErrC(2, frame::trimRight(text))});
    }
    if (code.empty() || code[0] != '*')
      raiseDrawingMessage(code, {ErrC(1, text), ErrC(2, std::string_view(missing).substr(1))});
  }
  if (frame::DebugSwitch) {
    debugLine(FreeLine()
                  .text("1 CHECK_SURF_LIST" + std::string(frame::trimRight(code)) + " BASES:" + listText(list, count) +
                        " err=")
                  .int2(missingCount)
                  .line());
  }
}

void Load_BIENBASELIST(std::string_view caller) {
  std::string text = frame::fitWidth(Opt.BIENBASELIST, 130);
  if (frame::DebugSwitch) debugLine("A-INSIDE Load_BIENBASELIST:< " + std::string(frame::trimRight(text)) + " >");
  ReadSurfList(text, dopBASES, dopBASESCount, "WP02", &NOTBASES, &NOTBASESCount);
  CHECK_SURF_LIST("****", text, dopBASES, dopBASESCount, true);
  auto trace = [&](const char* head) {
    if (frame::DebugSwitch)
      debugLine(head + listText(dopBASES, dopBASESCount) + " NOT <" + listText(NOTBASES, NOTBASESCount) + "> " +
                std::string(caller));
  };
  trace("0-INSIDE Load_BIENBASELIST");
  // In runout mode a base has to belong to the current first direction. The first pair naming the
  // surface decides; a surface without a pair is blanked as well.
  if (IsBienMode()) {
    for (int i = 1; i <= dopBASESCount; ++i) {
      const int b = dopBASES(i);
      int dir = frame::NO_VALUE;
      for (int p = 1; p <= SurfDirPairCount; ++p) {
        if (SurfDirPairs(p).surface == b) {
          dir = SurfDirPairs(p).direction;
          break;
        }
      }
      if (dir == frame::NO_VALUE || dir != frame::FirstDirection) dopBASES(i) = EMPTY_CELL;
    }
  }
  trace("1-INSIDE Load_BIENBASELIST");
}

void add_existBASES(int s, std::string_view caller) {
  if (!IsIn_existsBASES(s)) {
    // Tested before the count grows, so the index reported is the one that would have been
    // written.
    if (existsBASESCount >= kBaseListCapacity)
      drawingListOutOfRange("existsBASES", existsBASESCount + 1, 1, kBaseListCapacity);
    existsBASES(++existsBASESCount) = s;
  }
  if (frame::DebugSwitch)
    debugLine(FreeLine()
                  .text("INSIDE add_existBASES:")
                  .int2(s)
                  .text(" > " + listText(existsBASES, existsBASESCount) + " " + std::string(caller))
                  .line());
}

bool IsIn_existsBASES(int s) { return frame::IsInSet(s, existsBASES.fromOne(), existsBASESCount) > 0; }

// Tries three passes of falling strictness and returns the first hit, so the order within the
// lists decides; 0 means no candidate was left.
int GetBIENbase_from_BienBaseList_and_ExistSurfs(int s1, int s2, std::string_view caller) {
  if (frame::DebugSwitch) {
    debugLine(FreeLine()
                  .text("INSIDE GetBIENbase_from_BienBaseList_and_ExistSurfs(existsBASES:) ")
                  .int2(s1)
                  .int2(s2)
                  .text(") " + listText(existsBASES, existsBASESCount) + " " + std::string(caller))
                  .line());
    debugLine(FreeLine()
                  .text("INSIDE GetBIENbase_from_BienBaseList_and_ExistSurfs(dopBASES   :")
                  .int2(s1)
                  .int2(s2)
                  .text(") " + listText(dopBASES, dopBASESCount) + " " + std::string(caller))
                  .line());
  }
  // Axes need no test here because Load_BIENBASELIST has already blanked them in dopBASES.
  for (int i = 1; i <= dopBASESCount; ++i) {
    const int b = dopBASES(i);
    if (IsIn_existsBASES(b) && b != s1 && b != s2) return b;
  }
  for (int i = 1; i <= existsBASESCount; ++i) {
    const int b = existsBASES(i);
    if (!IsItAXE(b) && b != s1 && b != s2) return b;
  }
  // Last resort: s1 is now allowed, s2 still not. With dopBASES empty, existsBASES 10, 20 and
  // neither an axis, s1 = 10 and s2 = 20 fail the pass above and give 10 here.
  for (int i = 1; i <= existsBASESCount; ++i) {
    const int b = existsBASES(i);
    if (!IsItAXE(b) && b != s2) return b;
  }
  return 0;
}

}  // namespace vz::kernel::input
