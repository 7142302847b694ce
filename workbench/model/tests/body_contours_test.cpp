/*
 * Loads small hand-made contour files with Load_CTR_Contours_Model and checks the returned line
 * count or error code, the model left in modelState() and the points handed to the OpenSCAD
 * builder. The fixture resets the shared state and the recorded segments, then installs a builder
 * that keeps what it is given. MainAxe_ID and the segments must be set before the load, since they
 * steer its result. Warnings are looked for in the log because they leave the returned count as it
 * is.
 */
#include "workbench/model/body_contours.h"

#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

using namespace vz::model;
using namespace vz::model::testing;

namespace {

struct Point {
  std::string comment;
  float x, y;
};

class RecordingBuilder : public TOpenSCADBuilder {
 public:
  std::vector<Point> points;
  std::vector<std::string> lines;
  void Add_OpenSCAD_Contour_Point(int, const std::string& comment, std::int32_t, bool, bool, const std::string&,
                                  float x, float y) override {
    points.push_back({comment, x, y});
  }
  void Add_OpenSCAD_Contour_Line(int, const std::string& text) override { lines.push_back(text); }
  bool Comment_Last_OpenSCAD_Contour_Line(int, const std::string&) override { return !points.empty(); }
};

// The builder is installed as a plain pointer to a fixture member, so TearDown must put the former
// one back before the fixture dies.
struct BodyLoad : ::testing::Test {
  std::filesystem::path dir = scratchDir("body");
  RecordingBuilder builder;
  TOpenSCADBuilder* previous = nullptr;
  void SetUp() override {
    resetModelState();
    Clear_ID_Segment_List();
    previous = setOpenSCADBuilder(&builder);
  }
  void TearDown() override {
    setOpenSCADBuilder(previous);
    resetModelState();
  }
  // Rewrites the same m.CTR on each call, so an earlier path then leads to the newest text; load
  // the old content first.
  std::string file(const std::string& text) {
    writeText(dir / "m.CTR", text);
    return (dir / "m.CTR").string();
  }
};

}  // namespace

// Surface 5 runs at y 10 from x 0 to 6 in both contours. With the correction rx=0 ry=2 its two
// ends must arrive at y 8 (10 - 2) with x unchanged.
TEST_F(BodyLoad, BoreSharedWithMainContourIsCorrectedOnY) {
  modelState().MainAxe_ID = 1;  // a body of revolution, axis along X
  const auto f = file(ctrBlock(-1000, {ctrLine(1, 1, 4, 1, 0, 0, 50, 0), ctrLine(5, 1, 2, 1, 0, 10, 6, 10),
                                       ctrLine(1, 2, 4, 0, 0, 0, 50, 0), ctrLine(5, 2, 2, 0, 0, 10, 6, 10)}));
  ASSERT_EQ(Load_CTR_Contours_Model(f, {}, CTR_FILTER_REAL_ONLY, true), 4);
  EXPECT_TRUE(modelState().MainAxe_Horizontal);
  ASSERT_EQ(builder.lines.size(), 1u);
  EXPECT_NE(builder.lines[0].find("rx=0 ry=2"), std::string::npos) << builder.lines[0];
  bool found = false;
  // Writing i + 1 < size() avoids the unsigned wrap of size() - 1 on an empty list; found fails
  // the test when no such pair turns up.
  for (std::size_t i = 0; i + 1 < builder.points.size(); ++i)
    if (builder.points[i].comment == "5" && builder.points[i + 1].comment == "5 коррекция пересечения тел") {
      found = true;
      EXPECT_FLOAT_EQ(builder.points[i].x, 0.0f);
      EXPECT_FLOAT_EQ(builder.points[i].y, 8.0f);
      EXPECT_FLOAT_EQ(builder.points[i + 1].x, 6.0f);
      EXPECT_FLOAT_EQ(builder.points[i + 1].y, 8.0f);
    }
  EXPECT_TRUE(found);
  ASSERT_EQ(modelState().CTR_Contours_Model.Contours.size(), 1u) << "attribute-0 lines are not registered";
}

// Seven lines are written and six load, because the real-only filter drops surface 14. The contour
// numbers 1, 2, 1 give three entries: coming back to contour 1 opens a new one holding just 13.
// Surface 1 occurs in both operations but is listed once in SurfIDs.
TEST_F(BodyLoad, ConeSidesContourSetsAndPlaceholders) {
  const auto f =
      file(ctrBlock(-1000, {ctrLine(1, 1, 1, 1, 0, 0, 0, 30), ctrLine(11, 1, 7, 257, 0, 30, 10, 40),
                            ctrLine(12, 2, 7, 257, 10, 40, 20, 40), ctrLine(13, 1, 7, 257, 20, 40, 30, 30),
                            ctrLine(14, 1, 7, 4, 0, 0, 1, 1), ctrLine(15, -11111, 6, 1, -11111, -11111, -11111, 5)}) +
           ctrBlock(10, {ctrLine(1, 1, 1, 9, 0, 0, 0, 30)}));
  vz::os::LogCapture log;
  ASSERT_EQ(Load_CTR_Contours_Model(f, {}, CTR_FILTER_REAL_ONLY, false), 6);
  EXPECT_TRUE(log.contains("Неверная последовательность поверхностей конуса:3"));
  EXPECT_FALSE(log.contains("Предупреждение")) << "a flat part whose first surface is the bottom";
  const auto& m = modelState().CTR_Contours_Model;
  EXPECT_EQ(m.ConeSides, (std::vector<std::int32_t>{11, 12, 13}));
  EXPECT_TRUE(Is_Cone_Second_Side(12));
  EXPECT_FALSE(Is_Cone_Second_Side(13));
  ASSERT_EQ(m.Contours.size(), 3u);
  EXPECT_EQ(m.Contours[2].ContourID, 1);
  EXPECT_EQ(m.Contours[2].SurfIDs, (std::vector<std::int32_t>{13}));
  EXPECT_EQ(m.SurfIDs, (std::vector<std::int32_t>{1, 11, 12, 13, 15}));
  EXPECT_EQ(m.OperIDs, (std::vector<std::int32_t>{-1000, 10}));
  // The record gives -11111 for x1, y1 and x2, which the load replaces by 10, 10 and 20; the real
  // y2 of 5 is kept.
  const auto& outside = m.Lines[4];
  EXPECT_EQ(outside.sID, 15);
  EXPECT_FLOAT_EQ(outside.x1, 10.0f);
  EXPECT_FLOAT_EQ(outside.y1, 10.0f);
  EXPECT_FLOAT_EQ(outside.x2, 20.0f);
  EXPECT_FLOAT_EQ(outside.y2, 5.0f);
  EXPECT_EQ(m.Lines[5].sOper, 10);

  const unsigned withMirror = CTR_FILTER_REAL_ONLY | static_cast<unsigned>(T_surfsFilter::MIRRORsurf);
  // With the mirror bit added, surface 14 loads as well, under the negated ID -14 and at its place
  // in file order.
  ASSERT_EQ(Load_CTR_Contours_Model(f, {}, withMirror, false), 7);
  EXPECT_EQ(modelState().CTR_Contours_Model.Lines[4].sID, -14);
}

TEST_F(BodyLoad, FirstSurfaceChecksAndBadFiles) {
  vz::os::LogCapture log;
  const auto flat = file(ctrBlock(-1000, {ctrLine(3, 1, 6, 1, 0, 0, 0, 10), ctrLine(4, 1, 1, 1, 0, 10, 5, 10)}));
  EXPECT_EQ(Load_CTR_Contours_Model(flat, {}, CTR_FILTER_REAL_ONLY, false), 2);
  EXPECT_TRUE(log.contains("Предупреждение: Для плоской детали тип 1-ой поверхности не ЛВ."));
  EXPECT_FALSE(modelState().MainAxe_Horizontal) << "a first surface from (0,0) to (0,10)";
  modelState().MainAxe_ID = 1;
  EXPECT_EQ(Load_CTR_Contours_Model(flat, {}, CTR_FILTER_REAL_ONLY, false), 2);
  EXPECT_TRUE(log.contains("В составе поверхностей ДЕТАЛИ ОСЬ не обнаружена!"));

  // One unreadable coordinate fails the whole load, although the line before it is sound. This
  // overwrites the flat file, so it has to follow the two loads above.
  const auto bad = file(ctrBlock(-1000, {ctrLine(3, 1, 6, 1, 0, 0, 0, 10)}) + "  5 0 1 1 1 0 0 x 0 0 0\n");
  EXPECT_EQ(Load_CTR_Contours_Model(bad, {}, CTR_FILTER_REAL_ONLY, false), CTR_MODEL_LOAD_ERROR);
  EXPECT_TRUE(log.contains("Ошибка интерпретации файла-модели описания Контура детали!"));
  EXPECT_EQ(Load_CTR_Contours_Model((dir / "none.CTR").string(), {}, CTR_FILTER_REAL_ONLY, false),
            CTR_MODEL_LOAD_ERROR);
}

TEST_F(BodyLoad, LengthRatioAgainstRecordedSegment) {
  // Surface 2 is recorded with length 10 and loaded with length 25, so its ratio is 25 / 10 = 2.5.
  // Surface 1 has no recorded segment and gets 1.
  Add_ID_Segment(2, TSegment{0, 0, 0, 10});
  const auto f = file(ctrBlock(-1000, {ctrLine(1, 1, 1, 1, 0, 0, 0, 30), ctrLine(2, 1, 7, 1, 0, 0, 0, 25)}));
  ASSERT_EQ(Load_CTR_Contours_Model(f, {}, CTR_FILTER_REAL_ONLY, false), 2);
  EXPECT_FLOAT_EQ(modelState().CTR_Contours_Model.Lines[0].sRatio, 1.0f);
  EXPECT_FLOAT_EQ(modelState().CTR_Contours_Model.Lines[1].sRatio, 2.5f);
}
