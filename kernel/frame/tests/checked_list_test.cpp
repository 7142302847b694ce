#include "kernel/frame/checked_list.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/run_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vz::kernel::frame {
namespace {

struct StopCall {
  std::string list;
  long pos = 0, first = 0, last = 0;
  int calls = 0;
};
StopCall lastStop;

// A stop routine that only records and comes back: the list must stop the run
// all the same, never index outside its storage.
void recordingStop(const char* list, long pos, long first, long last) {
  lastStop = {list, pos, first, last, lastStop.calls + 1};
}

TEST(CheckedListTest, TakesOnlyItsPositions) {
  CheckedList<int, 0, 3> list("TKR", recordingStop);
  list.fill(7);
  list(0) = 1;
  list(3) = 4;
  EXPECT_EQ(list.span().size(), 4u);
  EXPECT_EQ(list.fromOne().size(), 3u);
  EXPECT_EQ(list.fromOne()[0], 7);
  EXPECT_EQ(list.fromOne()[2], 4);
  EXPECT_EQ(list.span()[0], 1);
  static_assert(CheckedList<int, 0, 3>::capacity == 4);

  struct Case {
    long pos;
  };
  for (const Case c : {Case{-1}, Case{4}, Case{100000}}) {
    lastStop = {};
    try {
      list(c.pos) = 9;
      ADD_FAILURE() << "position " << c.pos << " was taken";
    } catch (const KernelStop& stop) {
      EXPECT_EQ(stop.status, kStopStatus);
    }
    EXPECT_EQ(lastStop.calls, 1);
    EXPECT_EQ(lastStop.list, "TKR");
    EXPECT_EQ(lastStop.pos, c.pos);
    EXPECT_EQ(lastStop.first, 0);
    EXPECT_EQ(lastStop.last, 3);
  }
  const CheckedList<int, 0, 3>& view = list;
  EXPECT_THROW(view(5), KernelStop);
}

// Clearing takes the used entries only, but every entry reads as cleared;
// entries already handed out stay in place while the list grows.
TEST(CheckedListTest, ClearingAndGrowingKeepEveryEntryWhereItIs) {
  CheckedList<std::string, 1, 5000> list("DWG", recordingStop);
  list(3) = "three";
  std::string& third = list(3);
  list(4999) = "far";
  EXPECT_EQ(&third, &list(3));
  EXPECT_EQ(third, "three");
  EXPECT_EQ(list(4000), "");
  EXPECT_EQ(list.lastStored(), 4999);
  list.fill("-");
  EXPECT_EQ(list.lastStored(), 0);
  for (long pos : {1L, 3L, 4999L, 5000L}) EXPECT_EQ(list(pos), "-") << pos;
  list(2) = "two";
  list.fill(list(2));  // a fill with one of its own entries
  EXPECT_EQ(list(5000), "two");
  const auto all = list.span();
  ASSERT_EQ(all.size(), 5000u);
  EXPECT_EQ(all[0], "two");
  EXPECT_EQ(all[4999], "two");
  CheckedList<int, 0, 9> ints("N", recordingStop);
  const CheckedList<int, 0, 9>& view = ints;
  EXPECT_EQ(view(9), 0);
  ints.fill(-7);
  EXPECT_EQ(view(0), -7);
  CheckedList<int, 0, 9> copy = ints;
  copy(1) = 5;
  EXPECT_EQ(copy(9), -7);
  EXPECT_EQ(ints(1), -7);
}

// Pages of the list's storage that are in memory.
std::size_t residentPages(const void* from, std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(from) / page * page;
  const std::size_t length = reinterpret_cast<std::uintptr_t>(from) + bytes - start;
  std::vector<unsigned char> in((length + page - 1) / page);
  if (::mincore(reinterpret_cast<void*>(start), length, in.data()) != 0) return in.size();
  std::size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// A list's entries that stay zero take no memory: its last position used
// costs the pages of that entry, not of every entry before it; and every
// entry still reads as the value of the last fill, whatever was stored
// there before the fill.
TEST(CheckedListTest, EntriesThatStayZeroTakeNoPages) {
  constexpr int kEntries = 1 << 20;  // 4 MB of entries
  CheckedList<int, 1, kEntries> list("BIG");
  list(kEntries) = 3;
  const std::span<int> all = list.span();
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kEntries));
  EXPECT_LE(residentPages(all.data(), all.size_bytes()), 2u);
  EXPECT_EQ(list(1), 0);
  EXPECT_EQ(list(kEntries / 2), 0);
  EXPECT_EQ(list(kEntries), 3);
  list.fill(5);
  EXPECT_EQ(list(kEntries / 2), 5);
  EXPECT_EQ(list(kEntries), 5);
  list(7) = 9;
  list.fill(0);
  EXPECT_EQ(list(7), 0);
  EXPECT_EQ(list(kEntries / 2), 0);
  EXPECT_EQ(list(kEntries), 0);
  // A copy holds the same entries.
  list(11) = 12;
  const CheckedList<int, 1, kEntries> copy = list;
  EXPECT_EQ(copy(11), 12);
  EXPECT_EQ(copy(12), 0);
}

TEST(CheckedListTest, TheFramesStopEndsTheRun) {
  clearFrameTables();
  CheckedList<float, 1, 2> list("X");
  EXPECT_THROW(list(0), KernelStop);
  EXPECT_THROW(list(3), KernelStop);
  clearFrameTables();
}

}  // namespace
}  // namespace vz::kernel::frame
