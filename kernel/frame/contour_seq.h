#pragma once
// Contour sequences: option texts that list surface numbers in their order
// along a contour, "(" ")" around surfaces that belong together, "*" before
// an item to drop and "@" before a comment. The options reader passes every
// kept CONTOUR_SEQn text through ParseContourSeq and MakeSurfAsList; the
// stage plan orders its surfaces by the run-wide list built here.
//
// Empty items (two commas in a row, or what a dropped item leaves behind) are
// skipped: they neither cut off the surfaces after them nor leave entries
// behind the counted end of the list.

#include "kernel/frame/int_indexed.h"

#include <array>
#include <string>
#include <string_view>

namespace vz::kernel::frame {

inline constexpr int kSurfUnicAsListCapacity = 1000;  ///< one entry stays EMPTY_CELL behind the last
inline constexpr int kSurfAsListCapacity = 100;       ///< bracketed surfaces of one sequence, plus one free entry

/// The distinct surfaces of all sequences read, in order of first appearance;
/// EMPTY_CELL behind the last.
extern Array<int, kSurfUnicAsListCapacity> surfUnicAsList;
/// Group code per entry: 10 n outside brackets, 10 n + g in the g-th bracket group of sequence n.
extern Array<int, kSurfUnicAsListCapacity> surfUnicAsListGroup;
/// The number of entries; 1 while no sequence has been read (the list is then empty).
extern int surfUnicAsListSize;

/// Presets the run-wide lists (start-up and test fixtures; clearOptions calls it).
void clearContourSurfaces();

/// Cleans a list text in place: cuts the comment from the first "@", drops the
/// items marked "*" (the "*" up to the next "," or ")"), and ends it without a
/// trailing comma. Trailing blanks are removed; blanks inside stay.
void ParseContourSeq(std::string& text);

/// Reads the cleaned sequence `text` as sequence number `n`: records its
/// bracket groups, adds its surfaces to surfUnicAsList (each surface once,
/// keeping its first position and group code) and returns the sequence as kept
/// (blanks and empty items removed, brackets turned into blanks), which also
/// replaces `text`. A bad sequence (a bracket without its partner, a ")"
/// before the first "(", nested groups, an item that is not a number, more
/// surfaces than the lists hold) raises TPGR with the sequence and returns an
/// empty text, the lists unchanged.
std::string MakeSurfAsList(std::string& text, int n);

}  // namespace vz::kernel::frame
