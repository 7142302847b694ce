#pragma once
// Grade names and codes of the two grade systems, and the runout classes of
// base surfaces and chucks. These sit in the frame because the options reader
// settles the free-dimension grades and the runout options with them; the
// reference-table look-ups of the input library build on the same table.
//
// All texts are kernel texts, i.e. code page 866 bytes: the Cyrillic "а" of
// the class names "2а" and "3а" is the single byte 0xA0.

#include "kernel/frame/int_indexed.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

/// Grade systems selected by option ISO_OCT.
inline constexpr int kGradeSystemIso = 1;      ///< ISO qualities IT01..IT17
inline constexpr int kGradeSystemClasses = 2;  ///< accuracy classes 1..10 (OCT)

inline constexpr int kGradeNameCount = 19;

struct GradeName {
  const char* name;  ///< 2 characters, code page 866, blank-padded on the right
  int code;          ///< quality number (ISO, -1 for "01") or position in the row (classes)
};

/// The grade-name table: row 0 is the ISO system, row 1 the class system.
inline constexpr std::array<Array<GradeName, kGradeNameCount>, 2> GradeNameTable{{
    {{{{"01", -1},
       {"0 ", 0},
       {"1 ", 1},
       {"2 ", 2},
       {"3 ", 3},
       {"4 ", 4},
       {"5 ", 5},
       {"6 ", 6},
       {"7 ", 7},
       {"8 ", 8},
       {"9 ", 9},
       {"10", 10},
       {"11", 11},
       {"12", 12},
       {"13", 13},
       {"14", 14},
       {"15", 15},
       {"16", 16},
       {"17", 17}}}},
    {{{{"1 ", 1},
       {"2 ", 2},
       {"2\xA0", 3},
       {"3 ", 4},
       {"3\xA0", 5},
       {"4 ", 6},
       {"5 ", 7},
       {"7 ", 8},
       {"8 ", 9},
       {"9 ", 10},
       {"10", 11},
       {"02", 12},
       {"03", 13},
       {"04", 14},
       {"05", 15},
       {"06", 16},
       {"07", 17},
       {"08", 18},
       {"09", 19}}}},
}};

/// Finds a grade text in the row of `system` (1 ISO, any other value the class
/// row); trailing blanks do not count. Found: code := its code, status := 0.
/// Not found: status := 1 and code is left alone.
void FindITIndex(int& status, int system, std::string_view text, int& code);

/// The 2-character name of a grade code: blank for 0; system 1 the quality
/// ("01" for -1), system 2 the class at that position; blank when the code or
/// the system is outside the table.
std::string GetITName(int system, int index);

/// Every Latin "A"/"a" becomes the Cyrillic one (code page 866), so that class
/// names typed "2a" or "3a" match the table.
void LatinAToCyrillic(std::string& text);

// ---- Runout classes of base surfaces (H, K, L) ----

/// 0.1, 0.2 or 0.5 mm for class 0, 1, 2; below 0 counts as 0, above 2 as 2.
float GetHKLValue(int cls);

/// 12 characters: "Класс H=0.1 " etc. for classes 0..2, otherwise the value
/// written F5.2, moved to the left and blank-padded.
std::string BienClassText(int cls, float value);

/// Settles the runout of a base from its four options: a value of at most
/// 1e-5 or mode 0 takes the class value; otherwise the value stays and the
/// class becomes -1. With `debug` given, the before/reset/after lines go there.
void SetBienBaseValue(int base, int mode, int& cls, float& value, std::ostream* debug = nullptr);

// ---- Chuck (patron) accuracy classes А, В, П, Н ----

inline constexpr int kDefaultPatronClass = 3;

/// The class when within 0..3, else 3.
int CheckPatronClass(int cls);

/// "А", "В", "П" or "Н" (one code page 866 byte) for the class after CheckPatronClass.
std::string PatronClassLetter(int cls);

/// 0.02, 0.03, 0.05 or 0.08 mm for the class after CheckPatronClass; an absent class counts as 3.
float PatronClassBienValue(std::optional<int> cls = std::nullopt);

}  // namespace vz::kernel::frame
