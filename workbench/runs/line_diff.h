#pragma once
// Line-by-line comparison of two texts. Every line is reduced to a 32-bit
// hash that ignores blanks, tabs and letter case, and the two hash sequences
// are aligned with the fewest unequal lines (Myers' O(ND) difference).
// Neighbouring runs of lines found only in one text and only in the other
// are paired line by line into changed lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vz::runs {

/// The hash of a line: without tabs and blanks (IgnoreBlanks), lower-cased
/// letter by letter as UTF-8 (IgnoreCase), then CRC-32; an empty text gives 0.
std::uint32_t Hash_Text_Line(std::string_view line, bool IgnoreCase, bool IgnoreBlanks);
/// Kind of an aligned row: equal, only in the second text, only in the
/// first text, a first-text line replaced by a second-text line.
enum TChangeKind : int { ckNone = 0, ckAdd = 1, ckDelete = 2, ckModify = 3 };

struct TCompareRec {
  TChangeKind Kind = ckNone;
  int oldIndex1 = -1;  ///< index into the first text (-1 for ckAdd)
  int oldIndex2 = -1;  ///< index into the second text (-1 for ckDelete)
};

struct TDiffStats {
  int matches = 0;
  int adds = 0;
  int deletes = 0;
  int modifies = 0;
};

/// The comparison object: records in text order through both texts.
class TDiff {
 public:
  void Clear();
  void Execute(const std::uint32_t* list1, int count1, const std::uint32_t* list2, int count2);
  int Count() const { return static_cast<int>(m_recs.size()); }
  /// The record of index i (an equal record with no lines outside the range).
  TCompareRec Compares(int i) const;
  const TDiffStats& DiffStats() const { return m_stats; }

 private:
  std::vector<TCompareRec> m_recs;
  TDiffStats m_stats;
};

}  // namespace vz::runs
