#include "kernel/input/input_tables.h"
#include "kernel/input/technology_tables.h"

#include "kernel/input/tests/technology_fixture.h"
#include "kernel/input/tolerance_lookup.h"

#include <algorithm>

namespace vz::kernel::input::testing {
namespace {

using InputTables = TechnologyTest;

template <class List>
bool allZero(const List& list) {
  const auto all = list.span();
  return std::all_of(all.begin(), all.end(), [](auto v) { return v == 0; });
}

// A run reads the drawing and the technology of a direction, numbers its
// control-card items and queries the reference tables; the one clear entry
// of the library must leave nothing of it for the next run, also in entries
// past the counts, which a later direction with fewer rows does not rewrite.
TEST_F(InputTables, ClearingLeavesNothingOfTheRunBefore) {
  writeTkr(exampleShaftTkr());
  writeTtr(exampleShaftFaces());
  readDirection(0);
  rozuKK(IKKK, 20, 0, 0, "", 1, 3, 0, "40", 0.0f, 0.0f, "h12 ", 12, -1, 4);
  int status = 0, grade = 0;
  FindIT_by_DOP(status, frame::kGradeSystemIso, 25.0f, 0.033f, 0.0f, grade);
  ASSERT_EQ(grade, 8);  // IT8 at 18..30 mm is 0.033
  // The run has left its traces.
  ASSERT_GT(TKR_DIMS.Ik, 0);
  ASSERT_NE(TKR_DIMS.TKRROW(1), 0);
  ASSERT_GT(TTR_DIMS.NTTR, 0);
  ASSERT_NE(KKOPERNUM(4), 0);
  ASSERT_FALSE(DBF_CACHE[0].name.empty());
  // The operation of the first line taken, which marks that operation's
  // records for the whole run.
  ASSERT_GE(NOPDIR1, 0);  // the blank operation, 0, here

  clearInputTables();
  const TkrDims& t = TKR_DIMS;
  EXPECT_EQ(t.Ik, 0);
  EXPECT_TRUE(allZero(t.KH));
  EXPECT_TRUE(allZero(t.KK));
  EXPECT_TRUE(allZero(t.MZLS));
  EXPECT_TRUE(allZero(t.P));
  EXPECT_TRUE(allZero(t.BO));
  EXPECT_TRUE(allZero(t.HO));
  EXPECT_TRUE(allZero(t.TKR));
  EXPECT_TRUE(allZero(t.TKRROW));
  EXPECT_TRUE(allZero(t.Tcoff));
  EXPECT_TRUE(allZero(t.TcoffDim));
  EXPECT_EQ(TTR_DIMS.NTTR, 0);
  EXPECT_EQ(TTR_DIMS.NZ, 0);
  EXPECT_TRUE(allZero(KKOPERNUM));
  EXPECT_EQ(KK_TABLES.IKK, 0);
  for (const DbfSlot& s : DBF_CACHE) EXPECT_TRUE(s.name.empty());
  EXPECT_EQ(NOPDIR1, -1) << "the next run's first operation would not be taken";
}

}  // namespace
}  // namespace vz::kernel::input::testing
