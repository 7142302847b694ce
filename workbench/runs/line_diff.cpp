/*
 * Aligns two texts, given as one hash per line, and turns the alignment into rows of equal,
 * changed, added and deleted lines. Execute calls diffRange, which strips the common ends and
 * hands a remaining core to bisect; bisect looks for a point on a shortest path and calls
 * diffRange again on both halves. They append to one list of ops in text order, and Execute
 * depends on that order when it counts its line indices forward.
 */
#include "workbench/runs/line_diff.h"

#include "workbench/model/int_index.h"
#include "workbench/office/text_bytes.h"

#include <algorithm>
#include <array>
#include <string>

namespace vz::runs {

namespace {

// ---- the alignment ------------------------------------------------------------

enum class Op { Equal, OnlyFirst, OnlySecond };

using Seq = const std::uint32_t*;

/// Ops of the minimal alignment of a[0..n) and b[0..m), appended to `out`.
void diffRange(Seq a, int n, Seq b, int m, std::vector<Op>& out);

/// The middle snake of an optimal path splits the problem in two halves.
void bisect(Seq a, int n, Seq b, int m, std::vector<Op>& out) {
  const int maxD = (n + m + 1) / 2;
  const int offset = maxD;
  const int length = 2 * maxD + 2;
  // Slot offset + k holds the farthest x reached on diagonal k = x - y, counted from the start in
  // v1 and from the ends in v2; -1 means not reached. The 0 seeded at offset + 1 lets round d = 0
  // begin at x = 0.
  std::vector<int> v1(static_cast<std::size_t>(length), -1), v2(static_cast<std::size_t>(length), -1);
  auto at = [](std::vector<int>& v, int i) -> int& { return vz::model::at(v, i); };
  at(v1, offset + 1) = 0;
  at(v2, offset + 1) = 0;
  const int delta = n - m;
  // An odd n - m means an odd number of unequal lines, so the two searches first meet in the
  // forward pass; with an even one they meet in the backward pass.
  const bool front = (delta % 2) != 0;
  int k1start = 0, k1end = 0, k2start = 0, k2end = 0;
  auto split = [&](int x, int y) {
    diffRange(a, x, b, y, out);
    diffRange(a + x, n - x, b + y, m - y, out);
  };
  for (int d = 0; d < maxD; ++d) {
    for (int k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
      const int k1o = offset + k1;
      // Continues from the neighbour that reaches farther: coming from k1 + 1 skips a line of b
      // and keeps x, coming from k1 - 1 skips a line of a and adds 1.
      int x1 = (k1 == -d || (k1 != d && at(v1, k1o - 1) < at(v1, k1o + 1))) ? at(v1, k1o + 1) : at(v1, k1o - 1) + 1;
      int y1 = x1 - k1;
      while (x1 < n && y1 < m && a[x1] == b[y1]) ++x1, ++y1;
      at(v1, k1o) = x1;
      if (x1 > n) {
        k1end += 2;
      } else if (y1 > m) {
        k1start += 2;
      } else if (front) {
        const int k2o = offset + delta - k1;
        if (k2o >= 0 && k2o < length && at(v2, k2o) != -1 && x1 >= n - at(v2, k2o)) return split(x1, y1);
      }
    }
    for (int k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
      const int k2o = offset + k2;
      int x2 = (k2 == -d || (k2 != d && at(v2, k2o - 1) < at(v2, k2o + 1))) ? at(v2, k2o + 1) : at(v2, k2o - 1) + 1;
      int y2 = x2 - k2;
      while (x2 < n && y2 < m && a[n - x2 - 1] == b[m - y2 - 1]) ++x2, ++y2;
      at(v2, k2o) = x2;
      if (x2 > n) {
        k2end += 2;
      } else if (y2 > m) {
        k2start += 2;
      } else if (!front) {
        const int k1o = offset + delta - k2;
        if (k1o >= 0 && k1o < length && at(v1, k1o) != -1) {
          const int x1 = at(v1, k1o);
          const int y1 = offset + x1 - k1o;
          if (x1 >= n - x2) return split(x1, y1);
        }
      }
    }
  }
  // The searches never met, so the ranges share no line: with n = m = 1 and different hashes this
  // gives one OnlyFirst, then one OnlySecond.
  out.insert(out.end(), static_cast<std::size_t>(n), Op::OnlyFirst);
  out.insert(out.end(), static_cast<std::size_t>(m), Op::OnlySecond);
}

void diffRange(Seq a, int n, Seq b, int m, std::vector<Op>& out) {
  int prefix = 0;
  while (prefix < n && prefix < m && a[prefix] == b[prefix]) ++prefix;
  // The suffix may not reach into the prefix, or a line would count twice: {7, 7} against {7}
  // gives prefix 1, suffix 0 and one OnlyFirst.
  int suffix = 0;
  while (suffix < n - prefix && suffix < m - prefix && a[n - 1 - suffix] == b[m - 1 - suffix]) ++suffix;
  out.insert(out.end(), static_cast<std::size_t>(prefix), Op::Equal);
  const int n2 = n - prefix - suffix, m2 = m - prefix - suffix;
  if (n2 == 0 || m2 == 0) {
    out.insert(out.end(), static_cast<std::size_t>(n2), Op::OnlyFirst);
    out.insert(out.end(), static_cast<std::size_t>(m2), Op::OnlySecond);
  } else {
    bisect(a + prefix, n2, b + prefix, m2, out);
  }
  out.insert(out.end(), static_cast<std::size_t>(suffix), Op::Equal);
}

}  // namespace

std::uint32_t Hash_Text_Line(std::string_view line, bool IgnoreCase, bool IgnoreBlanks) {
  std::string s;
  s.reserve(line.size());
  for (char c : line)
    if (!IgnoreBlanks || (c != '\t' && c != ' ')) s += c;
  if (IgnoreCase) s = office::utf8LowerCase(s);
  return office::CRC32_Of_Bytes(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

void TDiff::Clear() {
  m_recs.clear();
  m_stats = {};
}

void TDiff::Execute(const std::uint32_t* list1, int count1, const std::uint32_t* list2, int count2) {
  Clear();
  count1 = std::max(count1, 0);
  count2 = std::max(count2, 0);
  std::vector<Op> ops;
  ops.reserve(static_cast<std::size_t>(count1) + static_cast<std::size_t>(count2));
  diffRange(list1, count1, list2, count2, ops);
  // Between two equal lines the lines of either text only are gathered and
  // paired in order into changed lines; the surplus keeps its kind.
  int i = 0, j = 0;
  std::size_t k = 0;
  while (k < ops.size()) {
    if (ops[k] == Op::Equal) {
      m_recs.push_back({ckNone, i++, j++});
      ++m_stats.matches;
      ++k;
      continue;
    }
    int first = 0, second = 0;
    for (; k < ops.size() && ops[k] != Op::Equal; ++k) (ops[k] == Op::OnlyFirst ? first : second) += 1;
    // With 3 lines only in the first text and 1 only in the second, this gives one ckModify and
    // two ckDelete.
    const int paired = std::min(first, second);
    for (int p = 0; p < paired; ++p) m_recs.push_back({ckModify, i++, j++});
    for (int p = paired; p < first; ++p) m_recs.push_back({ckDelete, i++, -1});
    for (int p = paired; p < second; ++p) m_recs.push_back({ckAdd, -1, j++});
    m_stats.modifies += paired;
    m_stats.deletes += first - paired;
    m_stats.adds += second - paired;
  }
}

TCompareRec TDiff::Compares(int i) const {
  if (i < 0 || i >= Count()) return {};
  return vz::model::at(m_recs, i);
}

}  // namespace vz::runs
