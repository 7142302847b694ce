/*
 * Checks the line comparison from the bottom up: first the checksum and the line hash built for
 * comparing texts, then the alignment of two sequences of such 32-bit values. The alignment tests
 * hand TDiff plain integers in place of hashed lines, so they do not depend on the hashing.
 * Execute comes first; the records and the statistics are read from the same object afterwards.
 */
#include "workbench/runs/line_diff.h"

#include "workbench/office/text_bytes.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vz::runs {
namespace {

TEST(LineHash, CrcIsTheZipChecksum) {
  // The check value of the CRC-32 catalogue and zlib's crc32 of "hello".
  const std::string check = "123456789", hello = "hello";
  EXPECT_EQ(office::CRC32_Of_Bytes(reinterpret_cast<const unsigned char*>(check.data()), check.size()), 0xCBF43926u);
  EXPECT_EQ(office::CRC32_Of_Bytes(reinterpret_cast<const unsigned char*>(hello.data()), hello.size()), 0x3610A686u);
  EXPECT_EQ(office::CRC32_Of_Bytes(nullptr, 0), 0u);
}

// The two flags are told apart at the end: with the second argument false letter case counts, with
// the third false blanks count.
TEST(LineHash, BlanksTabsAndLetterCaseDoNotCount) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Размер A1 = 10.5", "размер\ta1=10.5", true},
      {"  ЁЛКА Über", "ёлка über", true},
      {"ПРИВЕТ", "привет  ", true},
      {"A1 = 10.5", "A1 = 10.6", false},
      {"размер", "размеры", false},
      {"", " \t ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Hash_Text_Line(c.a, true, true) == Hash_Text_Line(c.b, true, true), c.equal) << c.a << " | " << c.b;
  // A line of blanks alone must give exactly 0, not merely the same value as another blank line.
  EXPECT_EQ(Hash_Text_Line(" \t", true, true), 0u);
  EXPECT_NE(Hash_Text_Line("Ab", false, true), Hash_Text_Line("ab", false, true));
  EXPECT_NE(Hash_Text_Line("a b", true, false), Hash_Text_Line("ab", true, false));
}

// One letter stands for one line, its character code taking the place of the line's hash.
std::vector<std::uint32_t> seq(const std::string& s) { return {s.begin(), s.end()}; }

/// The records as letters: = equal, + only second, - only first, * changed.
std::string kinds(const TDiff& d) {
  std::string out;
  // Kind is used as an index into the four signs, so the expected strings rest on the numeric
  // order of the enum.
  for (int i = 0; i < d.Count(); ++i) out += "=+-*"[d.Compares(i).Kind];
  return out;
}

TEST(LineAlignment, PairsNeighbouringOneSidedRunsIntoChanges) {
  struct Case {
    const char* first;
    const char* second;
    const char* kinds;
  };
  // Where a run has unequal sides the changes come first and the surplus follows: XY against Z
  // pairs X with Z as * and leaves Y as -.
  const Case cases[] = {
      {"abcde", "abcde", "====="},
      {"abXcde", "abcde", "==-==="},  // a line only in the first text
      {"abcde", "abXcde", "==+==="},
      {"abXde", "abYde", "==*=="},    // one line replaced
      {"abXde", "abYZde", "==*+=="},  // one line by two
      {"abXYde", "abZde", "==*-=="},
      {"abc", "", "---"},
      {"", "ab", "++"},
      {"xyz", "abc", "***"},
  };
  for (const Case& c : cases) {
    TDiff d;
    const auto a = seq(c.first), b = seq(c.second);
    d.Execute(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(kinds(d), c.kinds) << c.first << " / " << c.second;
  }
}

TEST(LineAlignment, MinimalAndCompleteOnRandomTexts) {
  // Equal records must number the longest common subsequence (found here
  // by dynamic programming), every line must appear once in text order,
  // and the counts must add up.
  std::mt19937 rng(40);
  for (int round = 0; round < 300; ++round) {
    // Four symbols in at most 14 places make repeated lines frequent, and length 0 brings in empty
    // texts.
    std::uniform_int_distribution<int> len(0, 14), sym(0, 3);
    std::vector<std::uint32_t> a(static_cast<std::size_t>(len(rng))), b(static_cast<std::size_t>(len(rng)));
    for (auto& x : a) x = static_cast<std::uint32_t>(sym(rng));
    for (auto& x : b) x = static_cast<std::uint32_t>(sym(rng));
    // L[i][j] is the longest common subsequence of the tails from i and j; the extra row and
    // column of zeros are the empty tails. Filling from the end has the needed neighbours ready,
    // and L[0][0] answers for the whole texts.
    std::vector<std::vector<int>> L(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
      for (std::size_t j = b.size(); j-- > 0;)
        L[i][j] = a[i] == b[j] ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
    TDiff d;
    d.Execute(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    int next1 = 0, next2 = 0;
    for (int k = 0; k < d.Count(); ++k) {
      const TCompareRec r = d.Compares(k);
      // A changed record passes both this check and the next, as it takes one line from each text.
      if (r.Kind != ckAdd) {
        ASSERT_EQ(r.oldIndex1, next1++);
      }
      if (r.Kind != ckDelete) {
        ASSERT_EQ(r.oldIndex2, next2++);
      }
      if (r.Kind == ckNone) {
        ASSERT_EQ(a[static_cast<std::size_t>(r.oldIndex1)], b[static_cast<std::size_t>(r.oldIndex2)]);
      }
    }
    // Catches lines dropped after the last record, which the checks inside the loop cannot see.
    ASSERT_EQ(next1, static_cast<int>(a.size()));
    ASSERT_EQ(next2, static_cast<int>(b.size()));
    const TDiffStats& s = d.DiffStats();
    ASSERT_EQ(s.matches, L[0][0]);
    ASSERT_EQ(s.matches + s.modifies + s.deletes + s.adds, d.Count());
  }
}

TEST(LineAlignment, LongTextsWithFewChangesStayFast) {
  std::vector<std::uint32_t> a(200000), b;
  // All values differ, so there is just one best alignment: 200000 less one replaced and one
  // erased line leaves 199998 matches.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint32_t>(i);
  b = a;
  b[1000] = 7777777;
  b.erase(b.begin() + 150000);
  TDiff d;
  d.Execute(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  EXPECT_EQ(d.DiffStats().modifies, 1);
  EXPECT_EQ(d.DiffStats().deletes, 1);
  EXPECT_EQ(d.DiffStats().matches, 199998);
}

}  // namespace
}  // namespace vz::runs
