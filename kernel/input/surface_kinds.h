#pragma once
// Surface kinds, layer surfaces and base lists: the small questions every
// kernel subsystem asks about surfaces. The kind of a surface is a number of
// `SurfKindCodes`; a surface with an XTO layer has its layer surface at
// s + 200, a coated surface its coating surface at s + 400; the runout
// calculation chooses its bases from the option BIENBASELIST and from the
// surfaces that can serve as bases. The kind decoder of the drawing table
// turns the engineer's kind texts into kind numbers.

#include "kernel/frame/int_indexed.h"
#include "kernel/input/drawing_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vz::kernel::input {

inline constexpr int kSurfKindCodeCount = 27;
/// The kind codes (code page 866, blank-padded to 4); the kind number is the position.
inline constexpr frame::Array<const char*, kSurfKindCodeCount> SurfKindCodes{
    "\x8B\x82  ",        // 1  ЛВ    face
    "\x8E\x92\x82 ",     // 2  ОТВ   hole
    "\x84\x8E\x92\x82",  // 3  ДОТВ  hole
    "\x8E\x91\x9C ",     // 4  ОСЬ   axis
    "\x84\x8E\x91\x9C",  // 5  ДОСЬ  axis
    "\x8F\x90  ",        // 6  ПР    face
    "\x82\x80\x8B ",     // 7  ВАЛ   shaft
    "\x84\x82\x80\x8B",  // 8  ДВАЛ  shaft
    "\x8B   ",           // 9  Л
    "\x8E\x92  ",        // 10 ОТ    hole
    "\x8E\x91  ",        // 11 ОС    axis
    "\x8F   ",           // 12 П
    "\x82   ",           // 13 В     shaft
    "\x82\x80  ",        // 14 ВА    shaft
    "\x90\x81  ",        // 15 РБ    location
    "\x8F\x90\x81 ",     // 16 ПРБ
    "\x91\x91  ",        // 17 СС
    "\x8F\x91  ",        // 18 ПС
    "\x91\x8C  ",        // 19 СМ
    "\x92\x81  ",        // 20 ТБ
    "\x8F\x92\x81 ",     // 21 ПТБ
    "\x8F\x8B  ",        // 22 ПЛ
    "\x8D\x8B  ",        // 23 НЛ
    "\x8F\x84  ",        // 24 ПД
    "\x8F\x87  ",        // 25 ПЗ
    "*   ",              // 26 *
    "\x91\x92\x9B\x8A",  // 27 СТЫК
};
/// First and last of the location-tolerance kinds (rows that are runout or
/// location entries, not surfaces).
inline constexpr int kFirstLocationKind = 15;
inline constexpr int kLastLocationKind = 26;

/// The code of a kind number 1..27, blank for any other.
std::string SurfKindCode(int kind);

// ---- kind decoding of the drawing table
/// Decodes the first 4 bytes of the kind text. Unknown: K119 (surface 0, at
/// the column before `col`) or K601 (at `col`), `kind` left as it was.
void ffzls(std::string_view kindText, int KR, int row, int& kind, int col);
/// Latin "B"/"b" or Cyrillic "Б" among the first 12 characters: the runout mark.
bool FindRunoutMark(std::string_view designation, std::string& designationOut, std::string& kindOut);

/// Side flag of a kind: 1 faces (1, 6), 0 axes (4, 5), -1 the others.
int GetVLFlag(int kind);

// ---- kinds of the part's surfaces
/// Kind of the surface in the part's surface table; ER03 when it is not there (then 0).
int GetSurfType(int s);
bool IsHoleType(int k);
bool IsShaftType(int k);
bool IsAxeType(int k);
bool IsDiamSurf(int s);
bool IsItAXE(int s);
/// "РБ " both diameter surfaces, "ПЛ " neither, "ТБ " one of them (3 bytes, 866).
std::string RunoutKindText(int s1, int s2);

// ---- layer surfaces
int Is_surf_XTO(int n);
int Is_surf_COATING(int n);
int Is_surf_XTO_COATING(int n);
int Is_RealSurfFor_XTO_COATING(int s);
int CoatShift(int s);
bool IsLayerPair(int a, int b);
int CoatPairOrder(int a, int b);
bool NormalizeCoatPair(int& a, int& b);
void MarkCOATlistEntry(int s);
void RestoreCOATlist();
/// Signed layer offset of a dimension NR -> KR whose end surface has `kind`;
/// reports K014 (axis) and WK53 (another kind) at the given row.
int Is_XTO_COATING(int NR, int KR, int kind, int row, std::optional<float> value = std::nullopt);
/// The same offset without any message (for a second look at a row already reported).
int layerOffset(int NR, int KR, int kind);

// ---- surface numbering
int SurfNoMod1000(int n);
bool IsSurfNo1000to2999(int n);

// ---- runout mode
bool IsBienMode();
bool RunoutDirFilter(int d);

// ---- surface-list options and base lists
/// Reads a surface-list option text; the text becomes the cleaned comma list.
/// `negative` (with its count) receives the surfaces written with a minus.
void ReadSurfList(std::string& text, frame::CheckedList<int, 1, kBaseListCapacity>& list, int& count,
                  std::string_view code, frame::CheckedList<int, 1, kBaseListCapacity>* negative = nullptr,
                  int* negativeCount = nullptr);
/// Drops the surfaces the part does not have (and axes when asked).
void CHECK_SURF_LIST(std::string_view code, std::string_view text, frame::CheckedList<int, 1, kBaseListCapacity>& list,
                     int count, bool checkAxes);
void Load_BIENBASELIST(std::string_view caller);
void add_existBASES(int s, std::string_view caller);
bool IsIn_existsBASES(int s);
int GetBIENbase_from_BienBaseList_and_ExistSurfs(int s1, int s2, std::string_view caller);

}  // namespace vz::kernel::input
