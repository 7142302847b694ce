/*
 * Writes small contour files, has their lines linked into sequences and checks the joined
 * coordinates read back from the result. Neighbouring lines are cut or lengthened to the point
 * where they cross; the cases cover closed and open contours, neighbours with no crossing,
 * coordinates taken from the surface table and a sequence that does not fit its block. The
 * sequences come through a hook in the model state, which has to be installed before linking.
 */
#include "workbench/cad/contour_sequences.h"
#include "workbench/model/contour_passes.h"
#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/model_state.h"
#include "workbench/model/table_models.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

struct Linking : ::testing::Test {
  std::filesystem::path dir = scratchDir("link");
  std::string src = (dir / "k.CTR").string();
  std::string xy = src + ".xy";
  void SetUp() override { vz::cad::Install_Contour_Seq_Routines(); }
  void TearDown() override {
    // The hook, the sequences, the table models and the segment list are global, so whatever stays
    // here would reach the next test.
    modelState().GenerateAllOperContourSeqs = nullptr;
    clearContourSeqState();
    clearTableModels();
    Clear_ID_Segment_List();
  }
  // Reads the file that `xy` names at the time of the call. A failed read is reported but the
  // stored lines are still returned, hence the size assertions before a test indexes them.
  std::vector<TCTRline> linked() {
    float mx = 0, my = 0;
    std::int32_t n = 0;
    EXPECT_TRUE(Read_CTR_DETAIL_PORTION_to_SurfsCTR_ONE_oper_Data(xy, mx, my, n));
    return modelState().SurfsCTR_ONE_oper_Data;
  }
};

void expectSegment(const TCTRline& l, std::int32_t id, float x1, float y1, float x2, float y2) {
  SCOPED_TRACE(id);
  EXPECT_EQ(l.sID, id);
  EXPECT_FLOAT_EQ(l.x1, x1);
  EXPECT_FLOAT_EQ(l.y1, y1);
  EXPECT_FLOAT_EQ(l.x2, x2);
  EXPECT_FLOAT_EQ(l.y2, y2);
}

}  // namespace

TEST_F(Linking, ClosedContourMeetsAtTheCorners) {
  // Axis, right face, shaft, left face, drawn with gaps; the first and the
  // last line cross, so the contour closes at their intersection.
  writeText(src, ctrBlock(-1000, {ctrLine(1, 1, 4, 1, 0, 0, 40, 0), ctrLine(2, 1, 6, 1, 50, 2, 50, 10),
                                  ctrLine(3, 1, 7, 1, 48, 10, 5, 10), ctrLine(4, 1, 1, 1, 0, 12, 0, 3),
                                  ctrLine(8, 1, 7, 2, 0, 0, 1, 1), ctrLine(9, -11111, 7, 1, 7, 7, 8, 8)}));
  ASSERT_TRUE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, xy, false));
  EXPECT_TRUE(std::filesystem::exists(src + ".BAK"));
  const auto l = linked();
  ASSERT_EQ(l.size(), 5u) << "the extension line is left out";
  expectSegment(l[0], 1, 0, 0, 50, 0);
  expectSegment(l[1], 2, 50, 0, 50, 10);
  expectSegment(l[2], 3, 50, 10, 0, 10);
  expectSegment(l[3], 4, 0, 10, 0, 0);
  expectSegment(l[4], 9, 7, 7, 8, 8);
}

TEST_F(Linking, OpenContourWritesItsFirstLineUnjoined) {
  writeText(src, ctrBlock(-1000, {ctrLine(1, 1, 4, 1, 0, 0, 40, 0), ctrLine(2, 1, 6, 1, 50, 12, 50, 3),
                                  ctrLine(3, 1, 7, 1, 48, 10, 5, 10)}));
  ASSERT_TRUE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, xy, false));
  ASSERT_EQ(modelState().CONTOUR_SEQs.size(), 1u);
  EXPECT_EQ(modelState().CONTOUR_SEQs[0].Seq[0], (TIntArr{1, 2, 3}));
  const auto l = linked();
  ASSERT_EQ(l.size(), 3u);
  expectSegment(l[0], 1, 0, 0, 40, 0);
  // The second line starts where it meets the last line of the sequence.
  expectSegment(l[1], 2, 50, 10, 50, 10);
  // Only the start moves, from 48 to 50; no line follows, so the end stays at 5.
  expectSegment(l[2], 3, 50, 10, 5, 10);
}

TEST_F(Linking, ParallelNeighboursAndTheThousandRanges) {
  // The second and third lines both lie at y = 10 and have no crossing point, so only the id
  // decides whether that is logged: 1012 beside 3012 is silent, 12 beside 3012 is reported.
  auto block = [](std::int32_t first) {
    return ctrBlock(-1000, {ctrLine(1, 1, 1, 1, 0, 0, 0, 10), ctrLine(first, 1, 7, 1, 0, 10, 20, 10),
                            ctrLine(3012, 1, 7, 1, 20, 10, 30, 10), ctrLine(4, 1, 6, 1, 30, 10, 30, 0)});
  };
  {
    writeText(src, block(1012));
    vz::os::LogCapture log;
    ASSERT_TRUE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, xy, false));
    EXPECT_FALSE(log.contains("pLink1"));
  }
  {
    writeText(src, block(12));
    vz::os::LogCapture log;
    ASSERT_TRUE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, xy, false));
    EXPECT_TRUE(log.contains("pLink1 = _NONE_POINT_: 12 - 3012"));
  }
}

TEST_F(Linking, TableCoordinatesRecordTheSegmentsAsRead) {
  auto& m = modelState().DETAIL_SURF_GRID_Model;
  m.Count = 2;
  m.SurfIDs[0] = 1, m.X1[0] = 0, m.Y1[0] = 0, m.X2[0] = 0, m.Y2[0] = 20;
  m.SurfIDs[1] = 2, m.X1[1] = 30, m.Y1[1] = 20, m.X2[1] = 0, m.Y2[1] = 20;  // runs the other way
  m.MaxX = 30, m.MaxY = 20;
  writeText(src, ctrBlock(-1000, {ctrLine(1, 1, 1, 1, 0, 0, 0, 10), ctrLine(2, 1, 7, 1, 0, 10, 15, 10),
                                  ctrLine(5, 1, 7, 1, 15, 10, 15, 0)}));
  vz::os::LogCapture log;
  // With an empty output name the result goes into the source file, so `xy` is pointed there
  // before reading.
  ASSERT_TRUE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, "", true));
  xy = src;
  const auto l = linked();
  ASSERT_EQ(l.size(), 3u);
  // The table's ends replace those of the file, swapped to run the contour's way: the row goes
  // from x = 30 to 0, the drawn line from 0 to 15, so the result goes from 0 to 30.
  expectSegment(l[1], 2, 0, 20, 30, 20);
  expectSegment(l[2], 5, -11111, -11111, -11111, -11111);
  EXPECT_TRUE(log.contains("pLink1 = _NONE_POINT_: 2 - 5"));
  // The segment list keeps the end drawn in the file, 15, not the table's 30.
  EXPECT_FLOAT_EQ(Get_ID_Segment(2).x2, 15.0f);
}

TEST_F(Linking, FewerLinesThanTheSequenceIsRefused) {
  writeText(src, ctrBlock(-1000, {ctrLine(1, 1, 4, 1, 0, 0, 40, 0), ctrLine(2, 1, 6, 1, 50, 12, 50, 3)}));
  // The real generator runs first, then a third id is added to its sequence, which forces a
  // mismatch with the two lines of the block. Linking must then return false and leave no result
  // file.
  modelState().GenerateAllOperContourSeqs = [](TIntArr& ids, const std::string& f) {
    vz::cad::detail::Generate_ALL_OPRES_CONTOUR_SEQs(ids, f);
    modelState().CONTOUR_SEQs[0].Seq[0].push_back(3);
  };
  vz::os::LogCapture log;
  EXPECT_FALSE(Link_CONTOUR_SEQs_SurfLines_in_CTR_File(src, xy, false));
  EXPECT_FALSE(std::filesystem::exists(xy));
  EXPECT_TRUE(log.contains("в контуре 1 блока операции -1000 линий 2, а в последовательности 3"));
}
