/*
 * Fills the dimension table through SaveTechnologicalDATA_i and checks what the calls leave
 * behind. Each call in the first test feeds shared tables: dimension rows, the surfaces with the
 * operation that first named them, and the sequence of distinct operations. The other tests run
 * the table past its capacity and map letters to type codes.
 */
#include "kernel/contour/saved_dims.h"

#include "kernel/contour/tests/contour_fixture.h"

namespace vz::kernel::contour::testing {
namespace {

class SavedDims : public ContourTest {
 protected:
  // nr and kr are the two surfaces that the dimension names.
  void save(bool control, int oper, int nr, int kr, const char* letter = "L") {
    SaveTechnologicalDATA_i(control, static_cast<std::int16_t>(oper), letter, 1, "A12345678",
                            static_cast<std::int16_t>(nr), static_cast<std::int16_t>(kr), 12.5f, "     12.500 ", "+0.1",
                            "-0.1", "12", "0.2", "part.dwg", "", 7, 3);
  }
};

TEST_F(SavedDims, ItemsSurfacesAndOperations) {
  save(false, 20, 2, 4);
  save(false, 10, 4, 6);
  save(true, 30, 2, 8, "Z");
  save(true, 30, 2, 4);
  ASSERT_EQ(TEXdimsSize, 4);
  const dimItem& d = TEXdims(1);
  EXPECT_EQ(d.dKTOper, 20);
  EXPECT_EQ(d.dType, 3);
  // Nine characters go in and six are kept, while the tolerance "+0.1" below is padded with blanks
  // to ten.
  EXPECT_EQ(d.dName, "A12345");
  EXPECT_EQ(d.Znak, 0);
  EXPECT_EQ(d.dNOM, "     12.500 ");
  EXPECT_EQ(d.dBO, "+0.1      ");
  EXPECT_EQ(d.fn_CAD.size(), 100u);
  EXPECT_EQ(d.METRIX, kNotSetReal);
  EXPECT_EQ(d.mx2, kNotSetReal);
  EXPECT_EQ(d.SEQNO, 7);
  EXPECT_EQ(d.IDTTRRAW, 3);
  // The control flag is stored as the sign, so operation 30 becomes -30 in the row.
  EXPECT_EQ(TEXdims(3).dKTOper, -30);
  EXPECT_EQ(TEXdims(3).dType, 2);
  // First naming wins: surface 4 keeps operation 20; the control-card surface 8 keeps 30 unsigned.
  ASSERT_EQ(ListTSize, 4);
  const std::int16_t surfs[] = {2, 4, 6, 8};
  const std::int16_t nops[] = {20, 20, 10, 30};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(surfListT(i), surfs[i - 1]);
    EXPECT_EQ(nopListT(i), nops[i - 1]);
  }
  // 30 and -30 would be two entries; -30 only once.
  ASSERT_EQ(operationSeqSize, 3);
  EXPECT_EQ(operationSeq(1), 20);
  EXPECT_EQ(operationSeq(2), 10);
  EXPECT_EQ(operationSeq(3), -30);
  EXPECT_TRUE(messages.empty());
}

TEST_F(SavedDims, FullTableIsStopped) {
  for (int k = 0; k < kTexDimsCapacity; ++k) save(false, 10, 2, 4);
  EXPECT_TRUE(messages.empty());
  // One row too many: the size stays at the capacity and a single T157 carries that limit.
  save(false, 10, 2, 4);
  EXPECT_EQ(TEXdimsSize, kTexDimsCapacity);
  EXPECT_EQ(messages, (std::vector<Msg>{{"T157", {kTexDimsCapacity}}}));
}

TEST(DimTypeByLetter, Letters) {
  const std::pair<char, int> cases[] = {{' ', 3}, {'L', 3},   {'=', 6}, {'T', 6}, {'C', 200}, {'D', 4},
                                        {'K', 1}, {'P', 400}, {'R', 5}, {'Z', 2}, {'b', 7},   {'x', -10000}};
  for (const auto& [c, t] : cases) EXPECT_EQ(DimTypeByLetter(c), t) << c;
}

}  // namespace
}  // namespace vz::kernel::contour::testing
