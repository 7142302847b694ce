#pragma once
// Linear search in the kernel's 1-based lists, the kernel's one tolerance
// comparison of reals, and the row sort of packed tables.
//
// Lists are spans whose element 0 is entry 1; only entries 1..count are
// looked at (count is clipped to the span's size, so a wrong count can never
// read outside the storage). Positions returned are 1-based, 0 = not found.
// A count of 0 or less is an empty list.

#include <cstdint>
#include <span>
#include <vector>

namespace vz::kernel::frame {

/// Position of the first entry equal to key.
int IsInSet(int key, std::span<const std::int16_t> list, int count);
int IsInSet(int key, std::span<const std::int32_t> list, int count);
/// Position of the last entry equal to key (the scan runs from the end).
int IsInSetFromEnd(int key, std::span<const std::int16_t> list, int count);
int IsInSetFromEnd(int key, std::span<const std::int32_t> list, int count);
/// Position of the second entry equal to key; 0 when it occurs less than twice.
int IsInSetSecond(int key, std::span<const std::int16_t> list, int count);
int IsInSetSecond(int key, std::span<const std::int32_t> list, int count);
/// First position of key in a 32-bit list.
std::int32_t IsInSetInt4(std::int32_t key, std::span<const std::int32_t> list, std::int32_t count);
/// First position i where list1 holds key1 and list2 holds key2.
int IsInSet2Keys(int key1, int key2, std::span<const std::int16_t> list1, std::span<const std::int16_t> list2,
                 int count);
int IsInSet2Keys(int key1, int key2, std::span<const std::int32_t> list1, std::span<const std::int32_t> list2,
                 int count);
/// Position of the later copy of the first entry that repeats; 0 when all differ.
int FirstDuplicateInSet(std::span<const std::int16_t> list, int count);
int FirstDuplicateInSet(std::span<const std::int32_t> list, int count);

/// a - 1e-8 <= b <= a + 1e-8 with the bounds computed in float: an exact
/// comparison once |a| >= 0.25, a tolerance only next to zero.
bool EQreal(float a, float b);
/// The same in double with the smallest normal double as tolerance.
bool EQreal8(double a, double b);

/// Position (1-based) of entry (i, j) of an n-row table stored in `mode`:
/// <= 0 full column after column, 1 upper triangle of a symmetric matrix,
/// >= 2 diagonal only (0 for every entry off the diagonal).
std::int32_t PackedIndex(std::int32_t i, std::int32_t j, std::int32_t n, std::int32_t mode);

/// Rows of the n x m table `source` (stored in `mode`) in ascending order of
/// `keys` (stable: equal keys keep their order), written to `output` as a full
/// matrix column after column. `output` is resized to max(n*m, 2n). Entries
/// the source lacks (positions beyond its size or absent in the mode) are 0.
void SortRowsByKey(std::span<const std::int16_t> source, std::span<const std::int16_t> keys,
                   std::vector<std::int16_t>& output, std::int32_t n, std::int32_t m, std::int32_t mode);

}  // namespace vz::kernel::frame
