/*
 * Searches 1-based lists for keys, compares reals, and unpacks a stored table into a full matrix
 * ordered by row keys. The public search overloads only pick the element type; the templates in
 * the unnamed namespace scan, after limiting the caller's count to the entries present. The row
 * sort orders row numbers rather than rows, then fetches every entry through the packed position
 * formula, where 0 means there is nothing to read. No state is kept between calls.
 */
#include "kernel/frame/array_utils.h"

#include "kernel/frame/int_indexed.h"

#include <algorithm>
#include <limits>

namespace vz::kernel::frame {

namespace {

template <class T>
int clipCount(std::span<const T> list, long long count) {
  if (count <= 0) return 0;
  return static_cast<int>(std::min<long long>(count, static_cast<long long>(list.size())));
}

// The key stays 64-bit, so in a 16-bit list a key such as 70000 matches nothing instead of being
// cut to a value that might.
template <class T>
int firstOf(long long key, std::span<const T> list, long long count) {
  const int n = clipCount(list, count);
  for (int i = 0; i < n; ++i)
    if (list[i] == key) return i + 1;
  return 0;
}

template <class T>
int lastOf(long long key, std::span<const T> list, long long count) {
  for (int i = clipCount(list, count); i >= 1; --i)
    if (list[i - 1] == key) return i;
  return 0;
}

template <class T>
int secondOf(long long key, std::span<const T> list, long long count) {
  const int n = clipCount(list, count);
  const int d = firstOf(key, list, n);
  if (d == 0) return 0;
  // The rest is numbered from 1 again, so d is added back: for key 7 in {7, 3, 7}, d = 1, e = 2
  // within {3, 7}, and the result is 3.
  const int e = firstOf(key, list.subspan(d), n - d);
  return e != 0 ? d + e : 0;
}

template <class T>
int twoKeys(long long k1, long long k2, std::span<const T> a, std::span<const T> b, long long count) {
  const int n = std::min(clipCount(a, count), clipCount(b, count));
  for (int i = 0; i < n; ++i)
    if (a[i] == k1 && b[i] == k2) return i + 1;
  return 0;
}

// Compares each entry with those after it, so the earliest first copy decides, not the earliest
// second copy: {4, 9, 9, 4} gives 4, although 9 already repeats at 3.
template <class T>
int firstDuplicate(std::span<const T> list, long long count) {
  const int n = clipCount(list, count);
  for (int p = 1; p <= n; ++p) {
    const int d = firstOf(list[p - 1], list.subspan(p), n - p);
    if (d != 0) return p + d;
  }
  return 0;
}

}  // namespace

int IsInSet(int key, std::span<const std::int16_t> list, int count) { return firstOf(key, list, count); }
int IsInSet(int key, std::span<const std::int32_t> list, int count) { return firstOf(key, list, count); }
int IsInSetFromEnd(int key, std::span<const std::int16_t> list, int count) { return lastOf(key, list, count); }
int IsInSetFromEnd(int key, std::span<const std::int32_t> list, int count) { return lastOf(key, list, count); }
int IsInSetSecond(int key, std::span<const std::int16_t> list, int count) { return secondOf(key, list, count); }
int IsInSetSecond(int key, std::span<const std::int32_t> list, int count) { return secondOf(key, list, count); }
std::int32_t IsInSetInt4(std::int32_t key, std::span<const std::int32_t> list, std::int32_t count) {
  return firstOf(key, list, count);
}
int IsInSet2Keys(int key1, int key2, std::span<const std::int16_t> list1, std::span<const std::int16_t> list2,
                 int count) {
  return twoKeys(key1, key2, list1, list2, count);
}
int IsInSet2Keys(int key1, int key2, std::span<const std::int32_t> list1, std::span<const std::int32_t> list2,
                 int count) {
  return twoKeys(key1, key2, list1, list2, count);
}
int FirstDuplicateInSet(std::span<const std::int16_t> list, int count) { return firstDuplicate(list, count); }
int FirstDuplicateInSet(std::span<const std::int32_t> list, int count) { return firstDuplicate(list, count); }

bool EQreal(float a, float b) {
  // The bounds are rounded to float on purpose: for |a| >= 0.25 they equal a,
  // and the comparison becomes exact, as the kernel's results rely on.
  const volatile float eps = 1e-8f;
  const volatile float lo = a - eps;
  const volatile float hi = a + eps;
  return lo <= b && b <= hi;
}

bool EQreal8(double a, double b) {
  // For a floating type min() is the smallest positive normal, not the lowest value; it vanishes
  // in rounding unless a is itself tiny.
  const double d = std::numeric_limits<double>::min();
  return a - d <= b && b <= a + d;
}

std::int32_t PackedIndex(std::int32_t i, std::int32_t j, std::int32_t n, std::int32_t mode) {
  const long long li = i, lj = j;
  long long p = 0;
  if (mode <= 0) {
    p = li + static_cast<long long>(n) * (lj - 1);
  } else if (mode == 1) {
    // The smaller index serves as the row, so (2, 3) and (3, 2) both give 2 + 3 * 2 / 2 = 5.
    p = li <= lj ? li + lj * (lj - 1) / 2 : lj + li * (li - 1) / 2;
  } else {
    p = li == lj ? li : 0;
  }
  // The formulas run in 64 bits so that an oversized position is caught here and becomes 0 instead
  // of wrapping.
  if (p < 0 || p > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(p);
}

void SortRowsByKey(std::span<const std::int16_t> source, std::span<const std::int16_t> keys,
                   std::vector<std::int16_t>& output, std::int32_t n, std::int32_t m, std::int32_t mode) {
  if (n <= 0) {
    output.clear();
    return;
  }
  const std::size_t rows = toSize(n);
  const std::size_t cols = m > 0 ? toSize(m) : 0;
  // Keys and row numbers side by side, bubble-sorted so equal keys keep order.
  std::vector<std::int16_t> key(rows, 0);
  std::vector<std::int32_t> row(rows, 0);
  for (std::size_t i = 0; i < rows; ++i) {
    key[i] = i < keys.size() ? keys[i] : 0;
    row[i] = static_cast<std::int32_t>(i + 1);
  }
  for (std::size_t end = rows; end > 1; --end) {
    bool swapped = false;
    for (std::size_t p = 1; p < end; ++p) {
      // Strict comparison keeps equal keys in order; <= would also swap them on every pass and
      // defeat the early exit.
      if (key[p] < key[p - 1]) {
        std::swap(key[p], key[p - 1]);
        std::swap(row[p], row[p - 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  // Two columns are the minimum because the row numbers go into the second one. They survive only
  // when m is below 2; otherwise the copy below overwrites them. source must not view output,
  // which is overwritten here before source is read.
  output.assign(std::max(rows * cols, 2 * rows), 0);
  for (std::size_t r = 0; r < rows; ++r) output[rows + r] = static_cast<std::int16_t>(row[r]);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::int32_t o = row[r];
    for (std::size_t c = 0; c < cols; ++c) {
      const std::int32_t pos = PackedIndex(o, static_cast<std::int32_t>(c + 1), n, mode);
      const std::int16_t v = pos > 0 && toSize(pos) <= source.size() ? source[toSize(pos) - 1] : 0;
      output[r + rows * c] = v;
    }
  }
}

}  // namespace vz::kernel::frame
