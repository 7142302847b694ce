/*
 * Checks the table accessors at, which counts from zero, and nth, which counts from one, over
 * vectors, a std::array, a C array and vector<bool>. Both return the entry itself and throw
 * std::out_of_range for an index that inRange rejects, after logging the caller's place.
 */
#include "workbench/model/int_index.h"

#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vz::model;

namespace {

TEST(IntIndex, EntriesFromZeroAndFromOneOfEveryKindOfTable) {
  std::vector<int> v{10, 20, 30};
  std::array<std::string, 2> a{"a", "b"};
  const char* c[] = {"x", "y", "z", "w"};
  std::vector<bool> flags(3);

  EXPECT_EQ(at(v, 0), 10);
  EXPECT_EQ(nth(v, 1), 10);
  EXPECT_EQ(nth(v, 3), at(v, 2));
  EXPECT_EQ(nth(a, 2), "b");
  EXPECT_STREQ(at(c, 3), "w");

  at(v, 1) = 21;  // the entry itself, not a copy
  nth(a, 1) += "!";
  // A vector<bool> hands out a proxy object instead of a bool&, so the accessor must pass that
  // proxy on for the write to reach the flag.
  at(flags, 2) = true;
  EXPECT_EQ(v, (std::vector<int>{10, 21, 30}));
  EXPECT_EQ(a[0], "a!");
  EXPECT_EQ(flags, (std::vector<bool>{false, false, true}));

  const std::vector<int>& cv = v;
  EXPECT_EQ(nth(cv, 2), 21);
}

TEST(IntIndex, InRangeIsTheAccessorsCheck) {
  const std::vector<int> v(3);
  const vz::os::LogCapture quiet;
  struct Case {
    int index;
    bool in;
  };
  for (const Case k : {Case{-1, false}, Case{0, true}, Case{2, true}, Case{3, false}, Case{-65535, false}}) {
    EXPECT_EQ(inRange(v, k.index), k.in) << k.index;
    if (k.in) {
      EXPECT_NO_THROW(at(v, k.index));
    } else {
      EXPECT_THROW(at(v, k.index), std::out_of_range) << k.index;
    }
  }
  EXPECT_FALSE(inRange(std::vector<int>{}, 0));
}

TEST(IntIndex, AnIndexOutsideLogsTheCallersPlaceAndThrows) {
  std::vector<int> v(2);
  vz::os::LogCapture log;
  // The logged index is the one counted from zero: nth(v, 3) reports 2 and nth(v, 0) reports -1.
  EXPECT_THROW(nth(v, 3), std::out_of_range);  // entry 3 of two
  EXPECT_THROW(nth(v, 0), std::out_of_range);  // there is no entry 0 counted from 1
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("{ERR}"));
  EXPECT_TRUE(log.contains("индекс 2 вне таблицы из 2 элементов"));
  EXPECT_TRUE(log.contains("индекс -1 вне таблицы из 2 элементов"));
  EXPECT_TRUE(log.contains("int_index_test.cpp")) << log.lines().front();
}

}  // namespace
