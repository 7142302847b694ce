#pragma once
// Roughness of single surfaces as the engineer gives it in the options dSHERR
// (finished part) and zSHERR (blank): lists of pairs "surface designation",
// e.g. "3 Ra1.6, 5 Rz20". The stage-plan synthesis loads them once and asks per
// surface; an entry for surface 0 serves every surface without one of its own.

#include "kernel/frame/checked_list.h"

#include <cstdint>
#include <string>

namespace vz::kernel::frame {

inline constexpr int kSherrCapacity = 500;
inline constexpr std::size_t kSherrDesignationWidth = 10;
/// A surface without a roughness (neither its own entry nor one for surface 0).
inline constexpr float kNoRoughness = -10000.0f;

struct SherrEntry {
  std::int16_t surface = -10000;  ///< EMPTY_CELL while free
  std::string designation;        ///< at most 10 characters ("Ra1.6"), blank while free
  float value = 0.0f;             ///< DecodRZRA of the designation: < 0 Rz, > 0 Ra
};

struct SherrList {
  CheckedList<SherrEntry, 0, kSherrCapacity - 1> entries{"SHERR"};
  int count = 0;                                                       ///< entries in use (0..500)
  CheckedList<std::int16_t, 0, kSherrCapacity - 1> surfaces{"SHERR"};  ///< surface numbers of the entries in use
};

/// The lists of the part (from dSHERR) and of the blank (from zSHERR).
extern SherrList DetSherrList;
extern SherrList ZagSherrList;

/// Empties both lists (start-up and test fixtures).
void clearSHERRlists();
/// (Re)builds both lists from the option texts dSHERR and zSHERR. A text that
/// stops being a list of pairs keeps the entries read before, silently.
void LoadSHERRlists();
/// Roughness value of a surface on the part / on the blank, or -10000.0.
float GetDetSHERR(int surface);
float GetZagSHERR(int surface);
/// The look-up of both: the surface's first entry, else the entry of surface 0.
float FindSHERR(int surface, const SherrList& list);
/// x / 4 for |x| >= 10, else x / 5.
float RzToRa(float x);

/// A roughness designation: negative for an Rz value, positive for Ra, 0 for
/// an unreadable text. The text is changed in place: letters to upper case,
/// the first "RZ" and "RA" blanked, the first "," made ".".
float DecodRZRA(std::string& text);

}  // namespace vz::kernel::frame
