/*
 * Runs the passes that rewrite contour files on a small four-line part and compares the whole
 * resulting text with the expected one. A test writes its input into a scratch folder, fills the
 * shared modelState() with sequences, dimensions or surface coordinates, and calls a pass. Input
 * and expectation both come from ctrBlock, so the tests judge which lines appear, their order and
 * their values rather than the column layout. Failing runs are judged mainly by the log and by
 * what they leave on disk.
 */
#include "workbench/model/contour_passes.h"

#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

// GoogleTest builds a new fixture for each test, so scratchDir empties the folder every time. The
// model state outlives the fixture, and TearDown resets it so that sequences or dimensions do not
// leak into the next test.
struct Passes : ::testing::Test {
  std::filesystem::path dir = scratchDir("passes");
  std::string ctr = (dir / "p.CTR").string();
  void TearDown() override { resetModelState(); }
  // The four lines outline a 50 by 10 rectangle. Surfaces 1 to 3 belong to contour 1, while
  // surface 4 carries -11111 as its contour; the operation passes depend on that difference.
  std::vector<TCTRline> part() {
    return {ctrLine(1, 1, 4, 1, 0, 0, 50, 0), ctrLine(2, 1, 1, 1, 0, 0, 0, 10), ctrLine(3, 1, 7, 1, 0, 10, 50, 10),
            ctrLine(4, -11111, 6, 1, 50, 10, 50, 0)};
  }
  TDimensionAndBienItemSet dim(std::int32_t nop, std::int32_t nr, std::int32_t kr) {
    TDimensionAndBienItemSet d;
    d.NOP = nop;
    d.NR = nr;
    d.KR = kr;
    return d;
  }
};

}  // namespace

TEST_F(Passes, SortingWithoutSequencesKeepsThePartBlockAndLeavesBak) {
  const std::string original = ctrBlock(-1000, part(), 50, 10) + ctrBlock(5, {part()[0]});
  writeText(ctr, original);
  ASSERT_TRUE(PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(ctr, ""));
  // An empty target name means rewriting in place. The block of operation 5 is dropped from the
  // result, so the .BAK file is the one place where it survives.
  EXPECT_EQ(readText(ctr), ctrBlock(-1000, part(), 50, 10));
  EXPECT_EQ(readText(ctr + ".BAK"), original);
}

TEST_F(Passes, SortingByTheProjectSequences) {
  writeText(ctr, ctrBlock(-1000, part()));
  // The sign of -3 does not matter for finding surface 3. Listed surfaces come first in sequence
  // order, giving 3, 1, 1; the unlisted 2 and 4 follow in file order with their fields unchanged.
  modelState().CONTOUR_SEQ_Surfs[0] = {-3, 1};
  modelState().CONTOUR_SEQ_Surfs[1] = {1};
  const std::string t = (dir / "s.CTR").string();
  ASSERT_TRUE(PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(ctr, t));
  auto l3 = part()[2], l1 = part()[0], l1b = part()[0];
  // The second listing stands in the sequence with index 1, hence contour number 2.
  l1b.sContour = 2;
  l1b.sAttr = 0;  // the second time a surface is listed
  EXPECT_EQ(readText(t), ctrBlock(-1000, {l3, l1, l1b, part()[1], part()[3]}));
  // Surface 77 is not in the part block, so the pass must fail, name the number in the log and
  // create no target file.
  modelState().CONTOUR_SEQ_Surfs[1] = {77};
  vz::os::LogCapture log;
  EXPECT_FALSE(PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file(ctr, (dir / "u.CTR").string()));
  EXPECT_FALSE(std::filesystem::exists(dir / "u.CTR"));
  EXPECT_TRUE(log.contains("PreProcess_DETAIL_CTR_file_and_CONTOUR_SEQs_to_sorted_CTR_file: 77"));
}

TEST_F(Passes, OperationPassesAppendOneBlockPerOperation) {
  const std::string block = ctrBlock(-1000, part(), 50, 10);
  writeText(ctr, block);
  modelState().SurfsCTR_ONE_oper_Data = part();
  for (auto& l : modelState().SurfsCTR_ONE_oper_Data) l.sOper = -1000;
  modelState().TTR_Dims_Model = {dim(10, 2, 4)};
  ASSERT_TRUE(
      PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(ctr, 4, "", 50, 10));
  // KR 4 lies outside all contours; NR 2 stands only in contour 1, so only 4 is present.
  EXPECT_EQ(readText(ctr), block + ctrBlock(10, {part()[3]}, 50, 10));
  EXPECT_EQ(modelState().TTR_Dims_Model.size(), 1u) << "the end marker is removed";

  writeText(ctr, block);
  // Operation 10 is complete, but operation 20 refers to surface 9, which the part lacks. Its
  // block is therefore not written at all, although its first dimension (1, 3) is valid.
  modelState().TTR_Dims_Model = {dim(10, 2, 4), dim(20, 1, 3), dim(20, 9, 3)};
  const std::string t = (dir / "ops.CTR").string();
  vz::os::LogCapture log;
  EXPECT_FALSE(PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
      ctr, 4, t, 50, 10));
  EXPECT_TRUE(
      log.contains("PreProcess_DETAIL_CTR_to_OPERATIONS_added_CTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR:9"));
  // Unlike the CTR pass above, the NONCTR pass takes surface 2 as well, even though it stands in
  // contour 1.
  EXPECT_EQ(readText(t), block + ctrBlock(10, {part()[1], part()[3]}, 50, 10)) << "the blocks before the fault stay";
  // Three records remain after the failure too, so the end marker has to be taken off on the error
  // path as well.
  EXPECT_EQ(modelState().TTR_Dims_Model.size(), 3u);
  EXPECT_EQ(readText(ctr), block);

  // With no dimensions there is nothing to append: the call succeeds and the file keeps its text.
  modelState().TTR_Dims_Model.clear();
  EXPECT_TRUE(PreProcess_DETAIL_NONCTR_to_OPERATIONS_added_NONCTR_via_SurfsCTR_ONE_oper_Data_and_DimSetArrTTR(
      ctr, 4, "", 50, 10));
  EXPECT_EQ(readText(ctr), block);
}

TEST_F(Passes, CoordinatePassesTakeTheSurfacesTable) {
  auto& m = modelState().DETAIL_SURF_GRID_Model;
  m.Count = 1;
  m.SurfIDs[0] = 2;
  m.X1[0] = 1, m.Y1[0] = 2, m.X2[0] = 3, m.Y2[0] = 4;
  m.MaxX = 70, m.MaxY = 30;
  // Surface 2 has no coordinates in the file but has them in the table; surface 3 is the reverse.
  // This pair separates the filling pass, which keeps the coordinates of 3 and the 50 by 10
  // header, from the replacing pass, which sets 3 to -11111 and takes 70 by 30 from the table.
  auto unset = ctrLine(2, 1, 1, 1, -11111, -11111, -11111, -11111);
  writeText(ctr, ctrBlock(-1000, {unset, part()[2]}, 50, 10));
  ASSERT_TRUE(PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(ctr, ctr));
  auto filled = ctrLine(2, 1, 1, 1, 1, 2, 3, 4);
  EXPECT_EQ(readText(ctr), ctrBlock(-1000, {filled, part()[2]}, 50, 10));
  const std::string t = (dir / "r.CTR.xy").string();
  ASSERT_TRUE(Replace_CTR_File_SurfCoords_From_SURF_Model(ctr, t));
  auto missing = part()[2];
  missing.x1 = missing.y1 = missing.x2 = missing.y2 = -11111;
  EXPECT_EQ(readText(t), ctrBlock(-1000, {filled, missing}, 70, 30));
  // A missing source file counts as success for the update pass and as failure for the replacing
  // pass.
  EXPECT_TRUE(Update_CTR_File_SurfLines_via_SURF_Model_and_CONTOUR_SEQs((dir / "nothing").string(), ""));
  EXPECT_FALSE(Replace_CTR_File_SurfCoords_From_SURF_Model((dir / "nothing").string(), t));
}

// A block's line count is checked before a line is stored: a count beyond the
// contour tables or beyond what the file holds is refused with its message,
// and the file being rewritten stays as it was.
TEST_F(Passes, LineCountsTheFileCannotHoldAreRefused) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  // One line above the part block limit of 300, with all the lines really present, so the limit
  // itself must cause the refusal.
  std::vector<TCTRline> tooMany(301, part()[0]);
  const std::string small = ctrBlock(-1000, part(), 50, 10);
  // Each text trips a different check. For example, 20000 lines pass the model limit of 30000 and
  // are refused because the file has too few bytes, while a claim of 3 lines passes both and fails
  // when the second line is read.
  const Case cases[] = {
      {"hundreds of millions in a short file", small + make_CTR_LTR_ETR_file_operHeader(1, 1, 5, 300000000) + "\n",
       "блок операции 5 объявляет 300000000 строк, а модель контура вмещает не больше 30000"},
      {"ten million in the part block", make_CTR_LTR_ETR_file_operHeader(1, 1, -1000, 10000000) + "\n" + small,
       "блок операции -1000 объявляет 10000000 строк, а блок детали вмещает не больше 300"},
      {"more lines than bytes", small + make_CTR_LTR_ETR_file_operHeader(1, 1, 7, 20000) + "\n",
       "блок операции 7 объявляет 20000 строк, а в файле всего"},
      {"a part block one line over", ctrBlock(-1000, tooMany), "вмещает не больше 300"},
      {"fewer lines than claimed",
       small + make_CTR_LTR_ETR_file_operHeader(1, 1, 9, 3) + "\n" + make_CTR_LTR_ETR_SurfLine(part()[0]) + "\n",
       "строка оборвана"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(ctr, c.text);
    const std::string xy = ctr + ".xy";
    // Removing the target first ensures that a file found at the end of the round was made by this
    // round.
    std::filesystem::remove(xy);
    vz::os::LogCapture log;
    EXPECT_FALSE(PreProcess_CTR_or_LTR_file_to_CTR_file_for_NO_COORD_ONLY(ctr, ctr));
    EXPECT_FALSE(Replace_CTR_File_SurfCoords_From_SURF_Model(ctr, xy));
    EXPECT_TRUE(log.contains(c.message));
    EXPECT_EQ(readText(ctr), c.text);
    EXPECT_FALSE(std::filesystem::exists(xy));
  }
}
