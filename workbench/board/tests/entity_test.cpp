// Entities: their parameters, model and screen geometry, the class registry,
// lines with labels and arrows, circles and free-line symbols.

#include "workbench/board/entity.h"

#include "workbench/board/board_state.h"
#include "workbench/board/frame_list.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/symbol_entities.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vz::board {
namespace {

using testing::BoardTest;
using testing::FakeScrollBox;
using testing::RecordingCanvas;

// Defined outside the test so that its address stays valid for as long as an entity refers to it.
const TEntityClass kMarkClass{"Mark", &TvnvxEntCircleID::ClassInfo};

// Gives the tests one frame that owns their entities. Changes to its scale, origin or mirror axis
// last until the end of the test.
class Entities : public BoardTest {
 protected:
  // A frame at scale 1 whose origin is 0: model x is screen x, screen y is 1000 - model y.
  TvnvxEntityOperFrame& frame() {
    // The frame is made on first use, and later calls return the same one.
    if (!m_frame) {
      m_frame = std::make_unique<TvnvxEntityOperFrame>("12");
      m_frame->Origin = {0, 0};
    }
    return *m_frame;
  }
  template <typename T>
  T& add(std::unique_ptr<T> e) {
    // The frame takes ownership, so the returned reference is valid as long as the frame. Adding
    // an entity also computes its geometry with the frame's current scale and origin, so a test
    // that needs other values sets them first.
    return static_cast<T&>(*frame().AddEntity(std::move(e)));
  }
  // As a member of the derived fixture, the frame and its entities are destroyed before the base
  // destructor clears the board state.
  std::unique_ptr<TvnvxEntityOperFrame> m_frame;
};

TEST_F(Entities, ParameterRecordsCarryTheirValueAndType) {
  const TGeomParams i = GeomParam_Int(pk_fWide, 14);
  EXPECT_EQ(i.ValueType, 3);
  EXPECT_EQ(std::get<std::int32_t>(i.Value), 14);
  const TGeomParams s = GeomParam_Str(pk_ID, "");
  EXPECT_EQ(s.ValueType, 256);
  EXPECT_EQ(s.asString(), "");
  EXPECT_EQ(GeomParam_Single(pk_Metrix, 2.5f).ValueType, 4);

  // A width given as an integer is the line's pen width; unknown kinds change nothing.
  auto& line = add(std::make_unique<TvnvxEntLineID>("1", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 0, 0));
  line.SetGeomParams({i, GeomParam_Int(pk_TextColor, 0x123456), GeomParam_Single(pk_Metrix, 9)});
  EXPECT_EQ(line.PenWidth, 14.0f);
  // The clWhite passed to the constructor is not the pen's colour; it is the label's background,
  // as the picture test below shows with clCream.
  EXPECT_EQ(line.PenColor, clGreen);
  line.SetGeomParams({GeomParam_Int(pk_LineColor, 0x0000FF)});
  EXPECT_EQ(line.PenColor, clRed);
}

TEST_F(Entities, ModelBoundsAndTheirMargins) {
  // The smallest concrete entity: it draws nothing, so the bounds worked out by the base
  // constructor can be read on their own.
  struct Probe : TvnvxEntity {
    Probe(const TPointFarr& p, const TArrFloatParams& f) : TvnvxEntity(&TvnvxEntity::ClassInfo, p, f) {}
    void Draw() override {}
    void SetCanvasStyle() override {}
    void SetGeomParams(const TGeomParamsList&) override { UpdateScreenGeometry(); }
  };
  // The margin of 2 widens x from 0..10 to -2..12. The top is 0 + 2 plus 0.1 for each of the two
  // points, which gives 2.2, while the bottom stays at -2.
  const Probe two({{0, 0}, {10, 0}}, {2});
  EXPECT_FLOAT_EQ(two.ModelBounds.Left, -2);
  EXPECT_FLOAT_EQ(two.ModelBounds.Right, 12);
  EXPECT_FLOAT_EQ(two.ModelBounds.Bottom, -2);
  EXPECT_FLOAT_EQ(two.ModelBounds.Top, 2.2f) << "0.1 is added after each point";
  const Probe many({{0, 0}}, {1, 20, 3, 4, 5});
  EXPECT_FLOAT_EQ(many.ModelBounds.Right, 5) << "more than four parameters: the margin is at most 5";
  const Probe none({{0, 0}}, {});
  // Inverted bounds contain no point, so such an entity covers no area.
  EXPECT_GT(none.ModelBounds.Left, none.ModelBounds.Right) << "no parameters: inverted bounds";
}

TEST_F(Entities, ClassRegistryStartsWithTheFourLabelClasses) {
  // The index is the class's place in the registry, so the order of the start-up classes matters.
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntLineID::ClassInfo), 0);
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntTraceID::ClassInfo), 1);
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntCircleID::ClassInfo), 2);
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntCanvasFreeLineSetID::ClassInfo), 3);
  // An unregistered class gets this value and not the index of a related class.
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntCircle::ClassInfo), -65535) << "exact classes only";
  const TEntityClass domain{"Domain", &TvnvxEntLineID::ClassInfo};
  EXPECT_EQ(RegisterEntityClass(&domain), 4);
  EXPECT_EQ(RegisterEntityClass(&domain), 4) << "each class once";
  EXPECT_EQ(boardState().EntityClassRegistry.size(), 5u);
  // The parent links are followed upwards: Domain names the line class as its parent, and that
  // chain leads to TvnvxEntity.
  EXPECT_TRUE(InheritsFrom(&domain, &TvnvxEntity::ClassInfo));
}

TEST_F(Entities, ScreenGeometryFlipsYAndKeepsFixedSizes) {
  TvnvxEntityOperFrame& f = frame();
  f.Scale = 2;
  f.Origin = {10, 0};
  // x is 5 * 2 + 10 = 20. The height of 1000 from which y is flipped is scaled as well, so y is
  // 2000 - 200 = 1800.
  const TPoint s = ModelToScreenPoint({5, 100}, f.Scale, f.Origin);
  EXPECT_EQ(s, (TPoint{20, 2000 - 200}));
  const TPointF back = ScreenToModelPoint(s, f.Scale, f.Origin);
  EXPECT_FLOAT_EQ(back.x, 5);
  EXPECT_FLOAT_EQ(back.y, 100);

  auto& circle = add(std::make_unique<TvnvxEntCircleID>(TPointF{50, 50}, 14, 1, "7"));
  EXPECT_EQ(circle.IntParams[0], 14) << "a fixed-size radius ignores the scale";
  auto& line = add(std::make_unique<TvnvxEntLineID>("1", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 0, 0));
  EXPECT_EQ(line.IntParams[0], 6) << "a scaled width follows the frame";
}

TEST_F(Entities, VisibilityIsBlockedAndLabelsFollowIt) {
  auto& line = add(std::make_unique<TvnvxEntLineID>("5", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 0, 0));
  line.SetVisible(true);
  EXPECT_TRUE(line.IDEdit->IsVisible());
  line.VisibleBlocked = true;
  // The block wins over the request: asking for visible now hides a line that was showing, and its
  // label with it.
  line.SetVisible(true);
  EXPECT_FALSE(line.Visible);
  EXPECT_FALSE(line.IDEdit->IsVisible());
}

TEST_F(Entities, LabelsArePaintedIntoPicturesOnly) {
  auto& st = boardState();
  auto& line = add(std::make_unique<TvnvxEntLineID>("12", clCream, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 0, 0));
  RecordingCanvas screen, picture;
  st.BoardCanvas = &screen;
  line.SetVisible(true);
  EXPECT_TRUE(screen.texts.empty()) << "on the screen the label is a field of its own";
  // Redirecting returns the canvas in use, which has to be handed back to RestoreBoardCanvas(). In
  // between, NoScreenUpdate is set and labels are painted as text, because a picture has no label
  // fields.
  TBoardCanvas* previous = RedirectBoardCanvas(&picture);
  EXPECT_TRUE(st.NoScreenUpdate);
  line.Draw();
  RestoreBoardCanvas(previous);
  EXPECT_FALSE(st.NoScreenUpdate);
  EXPECT_EQ(st.BoardCanvas, &screen);
  ASSERT_EQ(picture.texts.size(), 1u);
  EXPECT_EQ(picture.texts[0], "12");
  EXPECT_EQ(picture.Brush.Color, clCream);
  EXPECT_EQ(picture.Font.Color, clBlue);
}

TEST_F(Entities, LineWithIdTakesItsBandThenItsSegment) {
  // Checked before it joins a frame, since adding it changes its points. The band lies 1.5 to each
  // side of the line, half the width of 3, and the label point is the middle (5, 0) plus the
  // offset (1, 2).
  auto e = std::make_unique<TvnvxEntLineID>("12", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 1, 2);
  EXPECT_EQ(e->IDNumber, 12);
  EXPECT_NEAR(e->ModelPoints[0].y, 1.5, 1e-5) << "before a frame: the band of width 3";
  EXPECT_FLOAT_EQ(e->ModelPoints[4].x, 6);
  EXPECT_FLOAT_EQ(e->ModelPoints[4].y, 2) << "the label point: middle plus offset";
  // In the frame the band collapses to the segment itself, run from the first end to the second
  // and back, so the four points have no width.
  auto& line = add(std::move(e));
  const TPointF seg[] = {{0, 0}, {10, 0}, {10, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(line.ModelPoints[i].x, seg[i].x, 1e-5);
    EXPECT_NEAR(line.ModelPoints[i].y, seg[i].y, 1e-5);
  }
  // An ID that is not a number gives 0.
  EXPECT_EQ(std::make_unique<TvnvxEntLineID>("A3", clWhite, arrow_NONE, TPointF{}, TPointF{1, 0}, 1, 0, 0)->IDNumber,
            0);

  struct Case {
    TPointF a, b;
    std::int32_t orientation;
  };
  // 0 means nearly upright, 1 nearly level and -11111 neither. Small deviations are tolerated: 0.5
  // across over a height of 10 is still upright.
  for (const Case& c : {Case{{0, 0}, {0.5f, 10}, 0}, Case{{0, 0}, {10, 0.8f}, 1}, Case{{0, 0}, {10, 10}, -11111}}) {
    line.SetLineEnds(c.a, c.b);
    EXPECT_EQ(line.GetLineOrientation(), c.orientation);
  }
}

TEST_F(Entities, ScaledPenWidthStaysBetweenTwoAndTheNominalWidth) {
  auto& line = add(std::make_unique<TvnvxEntLineID>("1", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 3, 0, 0));
  struct Case {
    float width, scale;
    std::int32_t expected;
  };
  // The width times the scale is first capped at the nominal width and then raised to at least 2,
  // so the lower limit wins: 4 * 0.3 = 1.2 becomes 2, 4 * 2 = 8 becomes 4, and 0.4 * 30 = 12 is
  // capped at 0.4 and ends as 2.
  for (const Case& c :
       {Case{4, 0.3f, 2}, Case{4, 1, 4}, Case{4, 2, 4}, Case{0.4f, 0.5f, 2}, Case{0.4f, 30, 2}, Case{6, 0.5f, 3}}) {
    frame().Scale = c.scale;
    EXPECT_EQ(line.UpdateScaledPenWidth(c.width), c.expected) << c.width << " at " << c.scale;
  }
}

TEST_F(Entities, ArrowHeadsSitAtTheSecondEndAndMirrorWithTheFrame) {
  // The tip is the second end, and the wings are 12 long at 18 degrees to the line. They reach
  // back 12 * cos 18 = 11.41, to x -1.41, and 3.71 to either side.
  const TPointFarr head = ArrowHeadPoints({0, 0}, {10, 0}, 12);
  ASSERT_EQ(head.size(), 3u);
  EXPECT_FLOAT_EQ(head[0].x, 10);
  const double wing = 12 * std::cos(M_PI / 10);
  EXPECT_NEAR(head[1].x, 10 - wing, 1e-4);
  EXPECT_NEAR(std::fabs(head[1].y), 12 * std::sin(M_PI / 10), 1e-4);
  EXPECT_NEAR(head[1].y, -head[2].y, 1e-4);
  // A length of -1 selects the default, which gives the same wings as 12. The offsets are relative
  // to the tip, so the first one is (0, 0).
  const auto offsets = ArrowHeadOffsets({0, 0}, {10, 0}, -1);
  ASSERT_EQ(offsets.size(), 3u);
  EXPECT_EQ(offsets[0], (TPoint{0, 0}));
  // The same wings taken back to (0, 0), rounded and turned to screen y.
  EXPECT_EQ(offsets[1],
            (TPoint{static_cast<int>(std::lround(head[1].x - 10)), -static_cast<int>(std::lround(head[1].y))}));
  EXPECT_EQ(offsets[2],
            (TPoint{static_cast<int>(std::lround(head[2].x - 10)), -static_cast<int>(std::lround(head[2].y))}));

  auto& none = add(std::make_unique<TvnvxEntLineID>("1", clWhite, arrow_NONE, TPointF{0, 0}, TPointF{10, 0}, 1, 0, 0));
  EXPECT_TRUE(none.ArrowScreen.empty());
  auto& arrow = add(std::make_unique<TvnvxEntLineID>("2", clWhite, arrow_p1p2, TPointF{0, 0}, TPointF{10, 0}, 1, 0, 0));
  // An empty parameter list changes no property but computes the screen geometry again; the tests
  // use it after changing the frame.
  arrow.SetGeomParams({});
  ASSERT_EQ(arrow.ArrowScreen.size(), 3u);
  EXPECT_EQ(arrow.ArrowScreen[0], arrow.ScreenPoints[1]);
  EXPECT_LT(arrow.ArrowScreen[1].X, arrow.ScreenPoints[1].X) << "the head points along p1 to p2";
  // Mirrored, a screen x becomes the axis minus x: 500 - 10 = 490.
  frame().MirrorAxisX = 500;
  arrow.SetGeomParams({});
  EXPECT_EQ(arrow.ScreenPoints[1].X, 490);
  EXPECT_GT(arrow.ArrowScreen[1].X, 490) << "mirrored: the head turns round with the line";
}

TEST_F(Entities, CirclesTakeTheirRadiusFromTheLabel) {
  // A radius of -1 asks for the size to be taken from the label.
  auto& c = add(std::make_unique<TvnvxEntCircleID>(TPointF{10, 10}, -1, 1, "T5"));
  ASSERT_EQ(c.IDEdit->Height(), 21);
  // 882 is 21 * 21 * 2, so the radius is the diagonal of a square of the label's height divided by
  // 1.5: 29.698 / 1.5 = 19.799, drawn as 20 pixels.
  EXPECT_NEAR(c.LabelCircleRadius(), std::sqrt(882.0) / 1.5, 1e-4);
  EXPECT_NEAR(c.FloatParams[0], 19.799, 1e-3);
  EXPECT_EQ(c.IDBoundPoints, 2);
  RecordingCanvas canvas;
  boardState().BoardCanvas = &canvas;
  c.SetVisible(true);
  ASSERT_EQ(canvas.ellipses.size(), 1u);
  const TRect e = canvas.ellipses[0];
  EXPECT_EQ(e.Right - e.Left, 2 * 20);
  // A descendant (as the dimension's mark is) keeps its own radius in pixels at every zoom;
  // only a plain labelled circle takes the label's radius when its label is placed.
  struct Mark : TvnvxEntCircleID {
    Mark() : TvnvxEntCircleID(&kMarkClass, TPointF{10, 10}, 14, 1, "T6") {}
  };
  auto& fixed = add(std::make_unique<Mark>());
  for (float scale : {3.0f, 0.2f}) {
    frame().Scale = scale;
    fixed.SetGeomParams({});
    EXPECT_EQ(fixed.IntParams[0], 14);
  }
}

TEST_F(Entities, FreeLineSetLiftsThePenAtUnsetPoints) {
  // A point of (-11111, -11111) lifts the pen: neither the stretch before it nor the one after it
  // is drawn.
  TPointFarr shape{{0, 0}, {10, 0}, {-11111, -11111}, {0, 5}, {5, 5}};
  auto& set = add(std::make_unique<TvnvxEntCanvasFreeLineSet>(TPointF{100, 100}, 1, shape));
  // The constructor takes the shape by reference and overwrites the marker, so a shape must be
  // copied if it is to be used again; the raw codes keep the marker.
  EXPECT_EQ(shape[2].x, 0.0f) << "the caller's pen-up point becomes 0";
  EXPECT_EQ(set.RawCodes[4], -11111);
  // Five points take two entries each, and two more follow.
  EXPECT_EQ(set.FloatParams.size(), 12u);
  EXPECT_EQ(set.FloatParams.back(), -5550.0f);
  RecordingCanvas canvas;
  boardState().BoardCanvas = &canvas;
  set.SetVisible(true);
  // The symbol is drawn from this anchor in pixels, so its size does not follow the frame's scale.
  // Its y axis points up, so 5 in the shape is 5 less on the screen.
  const TPoint o = set.ScreenPoints[0];
  ASSERT_EQ(canvas.lines.size(), 2u);
  EXPECT_EQ(canvas.lines[0], (testing::DrawnLine{o.X, o.Y, o.X + 10, o.Y, {}}));
  EXPECT_EQ(canvas.lines[1], (testing::DrawnLine{o.X, o.Y - 5, o.X + 5, o.Y - 5, {}})) << "5 pixels above";

  struct Case {
    TPointFarr shape;
    std::size_t segments;
  };
  // A segment needs two set points next to each other. Two points with an unset one between them
  // are not joined, and an unset point at the end adds nothing.
  const Case cases[] = {{{{0, 0}}, 0},
                        {{{0, 0}, {3, 3}}, 1},
                        {{{0, 0}, {-11111, -11111}, {3, 3}}, 0},
                        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 3},
                        {{{0, 0}, {1, 0}, {-11111, -11111}}, 1}};
  for (const Case& c : cases) {
    // A fresh copy, because the constructor changes the shape it is given.
    TPointFarr s = c.shape;
    auto& e = add(std::make_unique<TvnvxEntCanvasFreeLineSet>(TPointF{0, 0}, 1, s));
    canvas.clear();
    e.SetVisible(true);
    EXPECT_EQ(canvas.lines.size(), c.segments) << c.shape.size() << " points";
  }

  frame().MirrorAxisX = 300;
  set.SetGeomParams({});
  canvas.clear();
  set.Draw();
  ASSERT_EQ(canvas.lines.size(), 2u);
  EXPECT_EQ(canvas.lines[0].x2, set.ScreenPoints[0].X - 10) << "mirrored left to right";
  // Without following, the shape keeps its own left-to-right direction from the anchor even though
  // the frame is mirrored.
  set.MirrorFollow = false;
  set.SetGeomParams({});
  canvas.clear();
  set.Draw();
  EXPECT_EQ(canvas.lines[0].x2, set.ScreenPoints[0].X + 10);
}

TEST_F(Entities, LabelledSymbolsScaleTheirShapeAndPlaceTheLabelBeside) {
  // Set before the symbol is built, because the constructor applies the factor to the shape and
  // the label's offset: 5 becomes 10.
  boardState().ScreenSizeFactor = 2.0f;
  TPointFarr shape{{0, 0}, {5, 5}};
  auto& sym = add(std::make_unique<TvnvxEntCanvasFreeLineSetID>("Б", TPoint{20, 6}, shape, TPointF{100, 100}, 1));
  EXPECT_EQ(sym.LabelOffset, (TPoint{42, 11}));
  // The offset's y points up, so it changes sign for the screen; under a mirror, x changes sign as
  // well.
  EXPECT_EQ(sym.AppliedLabelOffset, (TPoint{42, -11}));
  EXPECT_FLOAT_EQ(sym.FloatParams[2], 10) << "the shape is scaled by the screen factor";
  EXPECT_EQ(sym.RawCodes[2], 5) << "the raw codes are taken before the scaling";
  const TPoint o = sym.ScreenPoints[0];
  const TEntityLabel& l = *sym.IDEdit;
  EXPECT_EQ(l.Left() + l.Width() / 2, o.X + 42);
  frame().MirrorAxisX = 400;
  sym.SetGeomParams({GeomParam_Str(pk_ID, "Г")});
  EXPECT_EQ(sym.IDEdit->Caption(), "Г");
  EXPECT_EQ(sym.AppliedLabelOffset.X, -42) << "the label goes to the other side";

  // A dragged label gives back the unmirrored anchor.
  TEntityLabel& lab = *sym.IDEdit;
  // Stands for a drag: the label is moved first and the entity is told afterwards, so it works out
  // its anchor from the label's new place.
  lab.SetLeftTop(lab.Left() - 30, lab.Top());
  sym.EntityLabelMoved(lab);
  // The anchor was at 400 - 100 = 300 on the mirrored screen. 30 to the left is 270, and 400 - 270
  // = 130 in the model.
  EXPECT_FLOAT_EQ(sym.ModelPoints[0].x, 130) << "30 pixels left on the mirrored screen is 30 right in the model";
  EXPECT_FLOAT_EQ(sym.ModelPoints[0].y, 100);
}

}  // namespace
}  // namespace vz::board
