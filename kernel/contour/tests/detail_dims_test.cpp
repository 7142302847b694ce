#include "kernel/contour/detail_dims.h"

#include "kernel/contour/contour_file_lines.h"
#include "kernel/contour/part_sketch.h"
#include "kernel/contour/tests/contour_fixture.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/item_file.h"
#include "kernel/frame/run_tables.h"
#include "kernel/graphs/surface_coords.h"
#include "kernel/input/dbf_table.h"
#include "kernel/input/drawing_preread.h"
#include "kernel/input/drawing_reader.h"
#include "kernel/input/drawing_tables.h"
#include "kernel/input/tests/drawing_fixture.h"

#include <fstream>
#include <string>
#include <vector>

namespace vz::kernel::contour::testing {
namespace {

using input::testing::tkrDim;
using input::testing::tkrRoot;

// The drawing table of a stepped shaft read direction by direction, as the
// part-outline commands do.
class DetailDims : public ContourTest {
 protected:
  void SetUp() override {
    ContourTest::SetUp();
    frame::clearRunTables();
    frame::DirectionList.fill(frame::NO_VALUE);
    frame::DirectionList[0] = -1;
    frame::FirstDirection = -1;
    frame::FreeGradeIndex = 10;
    frame::CommandCode = 1;
    frame::CommandCodeAsRead = 1;
    input::clearDrawingTables();
    graphs::clearSurfaceCoords();
    input::SetDBFdir(std::string(VZ_BIN_DIR) + "/EXT");
    ASSERT_EQ(frame::LoadFOUTFormats(std::string(VZ_SOURCE_DIR) + "/EXT/ZUROZAD13.FMT"), 0);
    input::drawingMessageSink = [](std::string_view code, const std::vector<frame::ErrParam>& p, int, int) {
      return contourMessageSink(code, p);
    };
    connectDrawingTables();
    dirBySurfSource = [](int s) { return input::GetDirBySurf(s); };
  }
  void TearDown() override {
    input::drawingMessageSink = nullptr;
    input::drawingReaderHooks = {};
    input::partSurfaceTable = {};
    input::clearDrawingTables();
    frame::clearFOUTFormats();
    ContourTest::TearDown();
  }
  void writeTkr(const std::vector<std::string>& lines) {
    std::ofstream f(frame::WorkDir + "VORTENA.TKR", std::ios::binary);
    for (const auto& l : lines) f << l << '\n';
  }
  // The reading pass of the part-outline commands.
  void readAllDirections() {
    input::PreRead_TKR();
    for (int d : frame::DirectionList) {
      if (d == frame::NO_VALUE) continue;
      frame::CurrentDirection = d;
      input::ACADTKR(false);
      graphs::KoordDet0();
      saved.push_back(SaveDETAILCoord());
    }
  }
  // A design coordinate: the surface and coordinate at a place of a
  // direction slot's list.
  struct Coord {
    int slot, pos, surf;
    float coord;
  };
  // The lists of direction slots 1 and 2, in their order.
  static void expectDesignCoordinates(const std::vector<Coord>& golden) {
    std::vector<Coord> got;
    for (int slot = 1; slot <= 2; ++slot)
      for (int pos = 1; pos <= surfListIKXY(slot); ++pos)
        got.push_back({slot, pos, surfListXY[dirSlot(slot)](pos), surfCoordXY[dirSlot(slot)](pos)});
    ASSERT_EQ(got.size(), golden.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].surf, golden[i].surf) << golden[i].slot << "/" << golden[i].pos;
      EXPECT_FLOAT_EQ(got[i].coord, golden[i].coord) << "surface " << golden[i].surf;
    }
  }
  // The part's outline from the tables read, its surfaces in the given sequence.
  void makeOutline(const std::string& sequence) {
    frame::Opt.CONTOUR_MAKE = 1;
    frame::ContourSeqList[0] = sequence;
    int draw = 0, dimDraw = 0;
    MakeAllContoursOnDetail(draw, dimDraw);
    EXPECT_TRUE(messages.empty()) << messages.front();
  }
  std::vector<bool> saved;
};

TEST_F(DetailDims, SteppedShaftCoordinatesTablesAndSketch) {
  writeTkr({tkrRoot(2, "ЛВ", 1), tkrDim(2, 6, "ПР", 1, "30", 0.1, -0.1), tkrDim(6, 4, "ПР", 1, "20", 0.1, -0.1),
            tkrRoot(1, "ОСЬ", 2), tkrDim(1, 3, "ВАЛ", 2, "D20", 0, -0.021), tkrDim(1, 5, "ВАЛ", 2, "D12", 0, -0.018)});
  readAllDirections();
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(saved, (std::vector<bool>{true, true}));
  // The design coordinates: faces along the axis, radii across it.
  ASSERT_NO_FATAL_FAILURE(expectDesignCoordinates(
      {{1, 1, 2, 0.0f}, {1, 2, 6, 30.0f}, {1, 3, 4, 50.0f}, {2, 1, 1, 0.0f}, {2, 2, 3, 10.0f}, {2, 3, 5, 6.0f}}));
  EXPECT_EQ(surfListIKXY(1), 3);
  EXPECT_EQ(surfListIKXY(2), 3);
  EXPECT_FLOAT_EQ(MAXpointXY(1), 50.0f);
  EXPECT_FLOAT_EQ(MINsurfaceLength, 6.0f);
  EXPECT_FLOAT_EQ(MAXsurfaceLength, 50.0f);
  // The part surface table: root 1, two end surfaces, root 2, two end surfaces; one ahead.
  EXPECT_EQ(DETAILsurfITsize, 7);
  const int ids[] = {2, 6, 4, 1, 3, 5};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(DETAILsurfIT(i).sID, ids[i - 1]) << i;
  EXPECT_EQ(DETAILsurfIT(1).IT, DETAILsurfIT(2).IT);  // the root takes the grade of the record after it
  EXPECT_FLOAT_EQ(DETAILsurfIT(3).coordinate, 50.0f);
  EXPECT_EQ(DETAILsurfIT(4).sType, 4);  // the axis's kind from the root row
  // The part dimension table.
  ASSERT_EQ(DETdimsSize, 4);
  EXPECT_EQ(DETdimsStart, 3);
  EXPECT_EQ(DETdims(1).dKTOper, kPartDrawingOper);
  EXPECT_EQ(DETdims(3).coordDir, 2);
  EXPECT_EQ(DETdims(1).Znak, 1);

  // And the sketch of the part from these tables.
  makeOutline("-1,2,3,6,5,4");
  std::ifstream in(frame::WorkDir + kPartContourFileName);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 12u);
  std::vector<double> head;
  ASSERT_TRUE(frame::parseItemNumbers(lines[0], head));
  EXPECT_EQ(head, (std::vector<double>{50.0, 20.0, -1000, 11}));
}

// The drawing table that the workbench prepares from the shipped example
// project: faces 1, 3, 5 along the axis, axis 6 with the shafts 2 (D30h7)
// and 4 (D20h9).
TEST_F(DetailDims, ExampleShaftDesignCoordinates) {
  std::filesystem::copy_file(std::string(VZ_TEST_DATA_DIR) + "/example_shaft.VORTENA.TKR",
                             frame::WorkDir + "VORTENA.TKR");
  readAllDirections();
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(saved, (std::vector<bool>{true, true}));
  ASSERT_NO_FATAL_FAILURE(expectDesignCoordinates(
      {{1, 1, 1, 0.0f}, {1, 2, 5, 120.0f}, {1, 3, 3, 40.0f}, {2, 1, 6, 0.0f}, {2, 2, 2, 15.0f}, {2, 3, 4, 10.0f}}));
  EXPECT_EQ(DETAILsurfITsize, 7);
  EXPECT_EQ(DETdimsSize, 4);

  // Its outline: the axis, face 1, the two shafts with face 3 between them, face 5.
  makeOutline("-6,1,2,3,4,5");
  std::vector<surfItem> back(kContourReadBackCapacity);
  int count = 0;
  ReadItemPartContourFile(frame::WorkDir + kPartContourFileName, kPartDrawingOper, back, count);
  closeContourFileReader();
  ASSERT_EQ(count, 11);
  EXPECT_FLOAT_EQ(MAXpointXY(1), 120.0f);
  EXPECT_FLOAT_EQ(MAXpointXY(2), 30.0f);
  const float corners[][4] = {{120, 0, 0, 0},   {0, 0, 0, 15},     {0, 15, 40, 15},
                              {40, 15, 40, 10}, {40, 10, 120, 10}, {120, 10, 120, 0}};
  for (int i = 0; i < 6; ++i) {
    const surfItem& r = back[static_cast<std::size_t>(i)];
    EXPECT_EQ((std::vector<float>{r.x1, r.y1, r.x2, r.y2}), (std::vector<float>(corners[i], corners[i] + 4)))
        << "line " << i + 2;
  }
}

TEST_F(DetailDims, TwoDirectionsOfThreeAndTwoDimensions) {
  writeTkr({tkrRoot(2, "ЛВ", 1), tkrDim(2, 6, "ПР", 1, "30", 0.1, -0.1), tkrDim(2, 4, "ПР", 1, "50", 0.1, -0.1),
            tkrDim(6, 8, "ПР", 1, "5", 0.1, -0.1), tkrRoot(1, "ОСЬ", 2), tkrDim(1, 3, "ВАЛ", 2, "D20", 0, -0.021),
            tkrDim(1, 5, "ВАЛ", 2, "D12", 0, -0.018)});
  readAllDirections();
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(DETAILsurfITsize, 8);  // 7 records, one ahead
  EXPECT_EQ(DETAILsurfITstart, 5);
  EXPECT_EQ(DETAILsurfIT(1).sID, 2);
  EXPECT_EQ(DETAILsurfIT(5).sID, 1);
  EXPECT_FLOAT_EQ(DETAILsurfIT(4).coordinate, 35.0f);
  EXPECT_EQ(surfListIKXY(1), 4);
  EXPECT_EQ(surfListIKXY(2), 3);
  EXPECT_EQ(DETdimsSize, 5);
  EXPECT_EQ(savedDirCount, 2);
}

TEST_F(DetailDims, LayerDimensionsTakeTheLayerType) {
  SAVEdetDIM("L", 1, "L", 5, 405, 7, 0.02f, "  0.020", "", "", "", "", 1);  // a shaft's coating
  SAVEdetDIM("L", 1, "L", 5, 205, 1, 0.5f, "  0.500", "", "", "", "", 2);   // a face's XTO layer
  SAVEdetDIM("K", 1, "K", 5, 9, 7, -3.0f, " -3.000", "", "", "", "12.5", 3);
  ASSERT_EQ(DETdimsSize, 3);
  EXPECT_EQ(DETdims(1).dType, 400);
  EXPECT_EQ(DETdims(2).dType, 200);
  EXPECT_EQ(DETdims(3).dType, 1);
  EXPECT_EQ(DETdims(3).Znak, -1);
  EXPECT_FLOAT_EQ(DETdims(3).METRIX, 12.5f);
  EXPECT_EQ(DETdims(3).IDTTRRAW, 3);
  EXPECT_EQ(DETdims(1).fn_CAD.size(), 100u);
}

TEST_F(DetailDims, MoreThanTenDirectionsGetNoSlot) {
  writeTkr({tkrRoot(2, "ЛВ", 1), tkrDim(2, 6, "ПР", 1, "30", 0.1, -0.1)});
  input::PreRead_TKR();
  frame::CurrentDirection = 1;
  input::ACADTKR(false);
  graphs::KoordDet0();
  for (int k = 0; k < kDirSlotCount; ++k) EXPECT_TRUE(SaveDETAILCoord());
  EXPECT_FALSE(SaveDETAILCoord());
  EXPECT_EQ(savedDirCount, kDirSlotCount);
  EXPECT_EQ(DETAILsurfITsize, 1 + 11 * 2);  // the records stay
}

}  // namespace
}  // namespace vz::kernel::contour::testing
