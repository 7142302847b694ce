// Operation frames and the board's frame list: identity, entities with
// companions, bounds, mirror, visibility, label placement, wheel zoom,
// panning through a snapshot, and the board's attach and order of frames.

#include "workbench/board/board_state.h"
#include "workbench/board/frame_list.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/symbol_entities.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

namespace vz::board {
namespace {

using testing::BoardTest;
using testing::FakeImage;
using testing::FakeScrollBox;
using testing::FakeShape;

// The entity comes back still owned by the caller, so a test can link a companion to it before
// handing it to AddEntity, or never put it in a frame at all.
std::unique_ptr<TvnvxEntLineID> line(const std::string& id, TPointF a, TPointF b) {
  return std::make_unique<TvnvxEntLineID>(id, clWhite, arrow_NONE, a, b, 2, 0, 0);
}

// Each test starts with a board attached to a fake box and fitted to the model square 0..100. The
// board's working state is the single one behind boardState(), so what a second board or a new fit
// changes there is seen by the fixture's own board too.
class Frames : public BoardTest {
 protected:
  Frames() { board.AttachToScrollBox(&box, nullptr, {0, 0}, {100, 100}); }
  // The board owns the new frame; the reference is good until DeleteOperFrame is called on it or
  // the board goes.
  TvnvxEntityOperFrame& addFrame(const std::string& id) {
    return *board.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>(id));
  }
  // The downcasts hold only while the board is attached with the fakes in place: once a board is
  // freed, SnapshotImage is null.
  FakeImage& image() { return static_cast<FakeImage&>(*boardState().SnapshotImage); }
  FakeShape& shape() { return static_cast<FakeShape&>(*boardState().SelectionShape); }
  // Declared before the board, so it is destroyed after it: the board's destructor unhooks its
  // handlers from this box and needs it alive.
  FakeScrollBox box;
  TvnvxEntityOperFramesKTM board;
};

TEST_F(Frames, AttachingFitsTheExtentAndHooksTheBox) {
  auto& st = boardState();
  // The labels' margin is three label heights (15 pixels) on every side of the 800 x 600 area.
  EXPECT_FLOAT_EQ(st.GlobalZoom, (600.0f - 2 * 45) / 100 * 0.95f) << "the smaller of the two fits";
  // The extent is what the whole area shows with the model in its middle.
  EXPECT_NEAR(st.GlobalModelExtent.MaxX - st.GlobalModelExtent.MinX, 800.0f, 0.01f);
  // Only the height binds: (600 - 90) / 100 * 0.95 = 4.845 against 6.745 for the width. At 4.845
  // the 600 pixels show about 123.8 model units.
  EXPECT_NEAR((st.GlobalModelExtent.MaxY - st.GlobalModelExtent.MinY) * st.GlobalZoom, 600.0f, 0.01f);
  // The sum of the two bounds is twice their middle, so 100 means the view is centred on y = 50,
  // the middle of the 0..100 model.
  EXPECT_NEAR(st.GlobalModelExtent.MinY + st.GlobalModelExtent.MaxY, 100.0f, 0.01f);
  EXPECT_TRUE(box.OnPaint && box.OnMouseWheel);
  EXPECT_TRUE(box.PickStateHooked);
  EXPECT_EQ(st.CURRENT_EventProc, st.BoardEventProc.get());
  EXPECT_EQ(shape().colour, 0x00FF00u);
  EXPECT_EQ(shape().pen, psDot);
  EXPECT_FALSE(shape().enabled);
  EXPECT_EQ(st.BoardCanvas, &box.canvas);

  // The state holds the negative value while the board has no frame; adding the first one turns it
  // positive, and freeing the board turns it back.
  EXPECT_EQ(st.BoardFramesState, -11111);
  TvnvxEntityOperFrame& f = addFrame("-1000");
  EXPECT_EQ(st.BoardFramesState, 11111) << "even a frame without entities";
  EXPECT_FLOAT_EQ(f.Scale, st.GlobalZoom);
  EXPECT_FLOAT_EQ(f.IDFontHeight, 15);
}

TEST_F(Frames, AFrameBelowTheAxisStartsInsideTheArea) {
  // A turned part drawn on both sides of its axis: the extent reaches below y = 0.
  FitBoardExtent({0, -40}, {100, 40});
  // A frame takes its scale from the fit in force when it is added, so the fit has to come first.
  TvnvxEntityOperFrame& f = addFrame("-1000");
  ASSERT_GT(f.Scale, 1.0f);
  // Screen y grows downwards while model y grows upwards, so y = 40 gives the smaller screen Y.
  const TPoint top = ModelToScreenPoint({50, 40}, f.Scale, f.Origin);
  const TPoint bottom = ModelToScreenPoint({50, -40}, f.Scale, f.Origin);
  EXPECT_GT(top.Y, 0) << "the extent's top is not above the area";
  EXPECT_LT(bottom.Y, box.height);
  // The 80 units of height bind: 510 / 80 * 0.95 is about 6.06, so the part takes some 484 of the
  // 600 rows.
  EXPECT_GT(bottom.Y - top.Y, box.height / 2);
  // Screen points are whole pixels, and one pixel is 1 / Scale model units, here about 0.17; the
  // way back can be no closer than that.
  EXPECT_NEAR(ScreenToModelPoint(top, f.Scale, f.Origin).y, 40.0f, 1.0f / f.Scale) << "back within a pixel";
}

TEST_F(Frames, AnEmptyBoxFallsBackOnItsStoredBounds) {
  // A box without a size would leave less than nothing inside the margins. The height used instead
  // is 480, which gives 390 / 100 * 0.95 = 3.705.
  box.width = box.height = 0;
  FitBoardExtent({0, 0}, {100, 100});
  EXPECT_FLOAT_EQ(boardState().GlobalZoom, (480.0f - 2 * 45) / 100 * 0.95f);
}

// The model rectangle of a new frame on the screen, by the conversion itself.
TRect screenRectOf(const TvnvxEntityOperFrame& f, TPointF lo, TPointF hi) {
  // The low x goes with the high y because the y axis flips: that pair is the top left corner on
  // the screen.
  const TPoint a = ModelToScreenPoint({lo.x, hi.y}, f.Scale, f.Origin);
  const TPoint b = ModelToScreenPoint({hi.x, lo.y}, f.Scale, f.Origin);
  return {a.X, a.Y, b.X, b.Y};
}

TEST_F(Frames, TheFittedExtentLiesInTheMiddleOfTheAreaWithRoomForLabels) {
  struct Case {
    const char* what;
    TPointF lo, hi;
    int width, height;
  };
  // The tall plate is the case where the height binds (510 / 200 = 2.55 against 710 / 50 = 14.2);
  // in the others the width does. The last one has no point at or above zero, so an origin that
  // took zero to be inside the extent would show.
  const Case cases[] = {
      {"a long turned part on both sides of its axis", {0, -20}, {180, 30}, 1017, 760},
      {"a part above its axis only", {5, 10}, {60, 45}, 800, 600},
      {"a tall plate", {-10, 0}, {40, 200}, 800, 600},
      {"an extent wholly below zero", {-90, -70}, {-20, -10}, 640, 700},
  };
  for (const Case& c : cases) {
    box.width = c.width, box.height = c.height;
    FitBoardExtent(c.lo, c.hi);
    // Frames of the earlier cases stay on the board under the same identifier; each new one is
    // measured through its own Scale and Origin.
    TvnvxEntityOperFrame& f = addFrame("-1000");
    const TRect r = screenRectOf(f, c.lo, c.hi);
    const int m = 45;
    EXPECT_GE(r.Left, m) << c.what;
    EXPECT_GE(r.Top, m) << c.what;
    EXPECT_LE(r.Right, c.width - m) << c.what;
    EXPECT_LE(r.Bottom, c.height - m) << c.what;
    // Centred within a pixel, and the binding side filled to 95 % of the room inside the margins.
    EXPECT_NEAR(r.Left, c.width - r.Right, 2) << c.what;
    EXPECT_NEAR(r.Top, c.height - r.Bottom, 2) << c.what;
    // The larger of the two shares belongs to the side that binds; the other side may be filled
    // far less.
    const double fill =
        std::max(double(r.Right - r.Left) / (c.width - 2 * m), double(r.Bottom - r.Top) / (c.height - 2 * m));
    EXPECT_NEAR(fill, 0.95, 0.01) << c.what;
  }
}

TEST_F(Frames, AFrameThatWidensTheExtentLeavesTheEarlierFramesInPlace) {
  FitBoardExtent({0, 0}, {100, 50});
  TvnvxEntityOperFrame& first = addFrame("1");
  first.AddEntity(line("1", {0, 0}, {100, 0}));
  first.RecalcFrameBounds();
  // Noted before the extent widens, to be compared after it.
  const TPoint before = ModelToScreenPoint({100, 0}, first.Scale, first.Origin);
  // A second frame reaching far beyond the fitted extent widens it.
  TvnvxEntityOperFrame& second = addFrame("2");
  second.AddEntity(line("2", {-50, -80}, {300, 200}));
  second.RecalcFrameBounds();
  // The first fit shows y from about -19.5 to 69.5 (600 rows at scale 6.745 around y = 25), so
  // bounds this far out can only come from the second frame.
  EXPECT_LT(boardState().GlobalModelExtent.MinY, -70.0f);
  EXPECT_GT(boardState().GlobalModelExtent.MaxY, 190.0f);
  // Recalculating is the step that could pull the first frame over to the widened extent; its
  // points must stay on the same pixels, or frames already drawn would jump.
  first.RecalcFrameBounds();
  EXPECT_EQ(ModelToScreenPoint({100, 0}, first.Scale, first.Origin), before);
  EXPECT_EQ(ScreenToModelPoint(before, first.Scale, first.Origin).y, 0.0f);
}

TEST_F(Frames, ADegenerateExtentKeepsAScale) {
  // Both sides are zero long, so there is nothing to divide the area by; the zoom is then 1.
  FitBoardExtent({10, 10}, {10, 10});
  EXPECT_FLOAT_EQ(boardState().GlobalZoom, 1.0f);
}

TEST_F(Frames, OperationIdentifiers) {
  struct Case {
    const char* id;
    std::int32_t num;
  };
  // An identifier that is not a number, the empty one included, gets 65535, so such frames cannot
  // be told apart by OperNum.
  for (const Case& c : {Case{"-1000", -1000}, Case{"12", 12}, Case{"K3", 65535}, Case{"", 65535}})
    EXPECT_EQ(TvnvxEntityOperFrame(c.id).OperNum, c.num) << c.id;
  TvnvxEntityOperFrame& a = addFrame("3");
  addFrame("-1000");
  EXPECT_EQ(board.FindFrameByOperNum(3), &a);
  EXPECT_EQ(board.FindFrameByOperNum(4), nullptr);
}

TEST_F(Frames, MovingFramesKeepsTheOthersInOrder) {
  auto order = [&] {
    std::string s;
    for (int i = 0; i < board.FrameCount(); ++i) s += board.Frame(i)->OperID;
    return s;
  };
  addFrame("A"), addFrame("B"), addFrame("C");
  // The frame is taken out and put in at the new index, not swapped with the one there: a swap
  // would give CBA.
  EXPECT_TRUE(board.MoveOperFrame(0, 2));
  EXPECT_EQ(order(), "BCA");
  EXPECT_TRUE(board.MoveOperFrame(2, 0));
  EXPECT_EQ(order(), "ABC");
  EXPECT_TRUE(board.MoveOperFrame(1, 1));
  EXPECT_EQ(order(), "ABC");
  // Index 3 equals the frame count and is already out of range; the move is refused and the order
  // kept. Moving a frame onto its own index, as above, counts as done.
  EXPECT_FALSE(board.MoveOperFrame(0, 3));
  EXPECT_EQ(order(), "ABC");
  TvnvxEntityOperFrame other("X");
  // This frame lives on the stack and is not in the list, so the board must leave it alone;
  // freeing it would be an error.
  board.DeleteOperFrame(&other);
  EXPECT_EQ(board.FrameCount(), 3);
  board.DeleteOperFrame(board.Frame(1));
  EXPECT_EQ(order(), "AC");
}

TEST_F(Frames, CompanionsComeAndGoTogether) {
  TvnvxEntityOperFrame& f = addFrame("1");
  auto master = line("1", {0, 0}, {10, 0});
  auto* mark = new TvnvxEntCircleID({5, 5}, 10, 1, "T");
  // The link is set in both directions by hand before the master goes into the frame. AddEntity
  // then takes the companion in as well, which is why one call gives two entities.
  master->Companion = mark;
  mark->MasterEntity = master.get();
  // The frame now owns the line; the raw pointer is kept only to name it to RemoveEntity, after
  // which both it and the mark are gone.
  TvnvxEntity* m = f.AddEntity(std::move(master));
  ASSERT_EQ(f.Entities.size(), 2u);
  EXPECT_EQ(mark->OwnerFrame, &f);
  EXPECT_EQ(f.GetEntitiesOfClass(&TvnvxEntCircleID::ClassInfo).size(), 1u);
  EXPECT_TRUE(f.GetEntitiesOfClass(&TvnvxEntCircle::ClassInfo).empty()) << "descendants do not count";
  f.RemoveEntity(m);
  EXPECT_TRUE(f.Entities.empty());
  TvnvxEntLineID stranger("9", clWhite, arrow_NONE, {0, 0}, {1, 0}, 1, 0, 0);
  // An entity the frame does not hold is passed over. It is on the stack, so it must not be freed
  // either.
  f.RemoveEntity(&stranger);

  // A companion that never reached a frame goes with its master.
  auto lone = line("2", {0, 0}, {1, 0});
  lone->Companion = new TvnvxEntCircleID({0, 0}, 5, 1, "T");
  // Nothing is checked afterwards: the point is that the end of the scope frees the companion
  // exactly once, through its master.
  lone->Companion->MasterEntity = lone.get();
}

TEST_F(Frames, BoundsMirrorAndVisibility) {
  TvnvxEntityOperFrame& f = addFrame("1");
  EXPECT_EQ(f.RecalcFrameBounds(), TRect{}) << "no entities: the bounds as they stand";
  // A frame that is not shown draws nothing and says so; once shown it returns true even with no
  // entities.
  EXPECT_TRUE(!f.DrawAllEntities());
  SetFrameVisible(&f, true);
  EXPECT_TRUE(f.DrawAllEntities());
  EXPECT_EQ(GetCurrentFrame(), &f);
  // At scale 1 and origin 0 a model unit is one pixel, which keeps the mirror arithmetic below in
  // plain pixels.
  f.Scale = 1;
  f.Origin = {0, 0};
  f.AddEntity(line("1", {0, 0}, {10, 0}));
  const TRect r = f.RecalcFrameBounds();
  EXPECT_EQ(shape().bounds, r) << "the outline follows the current frame";
  // Zero asks the frame to choose the axis itself: 15 pixels beyond its right edge. Mirroring
  // takes x to axis - x, so the old right edge becomes the new left one, at 15.
  const std::int32_t axis = f.SetMirrorAxis(0);
  EXPECT_EQ(axis, r.Right + 15);
  EXPECT_EQ(f.ScreenBounds.Left, axis - r.Right);
  // Unlike zero, this value is not replaced by a computed axis.
  EXPECT_EQ(f.SetMirrorAxis(-65535), -65535);

  TvnvxEntity& labelOnly = *f.AddEntity(line("2", {0, 0}, {0, 10}));
  labelOnly.LabelOnly = true;
  SetFrameVisible(&f, true);
  f.HideAllEntities(false);
  EXPECT_FALSE(f.Entities[0]->Visible);
  EXPECT_TRUE(labelOnly.Visible) << "only the label of a label-only entity hides";
  EXPECT_FALSE(labelOnly.IDEdit->IsVisible());
  f.RestoreEntitiesVisibility();
  EXPECT_TRUE(f.Entities[0]->Visible);
  EXPECT_TRUE(labelOnly.IDEdit->IsVisible());

  board.DeleteOperFrame(&f);
  EXPECT_EQ(GetCurrentFrame(), nullptr) << "a freed frame is no longer current";
}

TEST_F(Frames, LabelsOutsideTheScreenRangeAreRefused) {
  TvnvxEntityOperFrame& f = addFrame("1");
  TvnvxEntity& e = *f.AddEntity(line("77", {0, 0}, {10, 0}));
  TEntityLabel& l = *e.IDEdit;
  // A known place, so that a refused call can be seen to have left the label where it was.
  l.SetLeftTop(5, 6);
  EXPECT_EQ(f.PlaceEntityIDEdit(&l, 40000, 10), nullptr);
  EXPECT_TRUE(presenter.saw("BAD BOUNDS!!!"));
  EXPECT_EQ(l.Left(), 5);
  // The x given is the label's middle: 100 - 24 / 2 = 88.
  EXPECT_EQ(f.PlaceEntityIDEdit(&l, 100, 50), &l);
  EXPECT_EQ(l.Width(), 24) << "the caption and one letter";
  EXPECT_EQ(l.Left(), 88);
  EXPECT_EQ(l.Top(), 40);
}

TEST_F(Frames, WheelZoomKeepsTheScalePositive) {
  struct Case {
    float scale;
    int delta;
    float expected;
  };
  // A positive delta shrinks by a tenth, a negative one grows by a tenth. At 0.15 the shrink to
  // 0.135 is refused, while growing from 0.05 is still allowed. A scale of zero or less is first
  // taken as 0.1, so -2 grows to 0.11.
  const Case cases[] = {{1.0f, 120, 0.9f},     {1.0f, -120, 1.1f}, {0.15f, 120, 0.15f},
                        {0.05f, -120, 0.055f}, {0.0f, 120, 0.1f},  {-2.0f, -120, 0.11f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(WheelStepScale(c.scale, c.delta), c.expected) << c.scale;

  TvnvxEntityOperFrame& f = addFrame("1");
  f.AddEntity(line("1", {0, 0}, {10, 0}));
  EXPECT_FALSE(ScrollBox_MouseWheel(0, 120, {10, 10})) << "without Ctrl nothing happens";
  SetFrameVisible(&f, true);
  f.Scale = 2;
  f.Origin = {0, 0};
  const TPoint mouse{40, 30};
  const TPointF before = ScreenToModelPoint(mouse, f.Scale, f.Origin);
  EXPECT_TRUE(ScrollBox_MouseWheel(board::ssCtrl, -120, mouse));
  EXPECT_FLOAT_EQ(f.Scale, 2.2f);
  EXPECT_GT(box.invalidated, 0);
  const TPointF after = ScreenToModelPoint(mouse, f.Scale, f.Origin);
  // The zoom is not anchored at the mouse: the model point under it changes.
  EXPECT_NE(before.x, after.x);
  f.Scale = 0;
  ScrollBox_MouseWheel(board::ssCtrl, 120, mouse);
  EXPECT_GT(f.Scale, 0.0f) << "a frame at scale 0 comes back to the wheel's minimum";
}

TEST_F(Frames, PanningMovesTheSnapshotAndThenTheOrigin) {
  auto& st = boardState();
  TvnvxEntityOperFrame& f = addFrame("1");
  f.Scale = 1;
  f.Origin = {0, 0};
  TvnvxEntity& e = *f.AddEntity(line("1", {100, 500}, {200, 500}));
  SetFrameVisible(&f, true);
  // Emptied after the frame is shown, so that any line found on the box later was drawn during the
  // drag.
  box.canvas.clear();
  Drag_Start(&f);
  EXPECT_TRUE(st.FrameDragActive);
  EXPECT_TRUE(image().visible);
  EXPECT_EQ(image().cursor, board::crHandPoint);
  // The entities are hidden while the snapshot stands in for them; the release brings them back.
  EXPECT_FALSE(e.Visible);
  EXPECT_FALSE(image().bitmap.canvas.lines.empty()) << "the snapshot shows the entities";
  // One fill over the whole bitmap, so no part of the snapshot is left without a background.
  EXPECT_EQ(image().bitmap.canvas.fills.size(), 1u);
  EXPECT_EQ(image().bitmap.canvas.fills[0], (TRect{0, 0, image().bitmap.width, image().bitmap.height}));
  EXPECT_TRUE(box.canvas.lines.empty()) << "nothing is drawn on the box while dragging";
  const TRect start = shape().bounds;
  // Each call gives a step, not a total: 7 + 3 = 10 to the right and 3 + 2 = 5 upwards.
  Drag_Move(&f, 7, 3);
  Drag_Move(&f, 3, 2);
  EXPECT_EQ(shape().bounds.Left, start.Left + 10);
  EXPECT_EQ(shape().bounds.Top, start.Top - 5) << "upwards is positive";
  EXPECT_EQ(image().bounds, shape().bounds);
  // A release with Ctrl held finishes the drag all the same.
  st.EventProc_Data.Shift = board::ssCtrl;
  ScrollBox_MouseLeftButtonUp_CallBack(&f);
  EXPECT_FALSE(st.FrameDragActive);
  EXPECT_FALSE(image().visible);
  EXPECT_TRUE(e.Visible);
  // The origin takes the summed move only on release; at scale 1 the 10 and 5 pixels are 10 and 5
  // units.
  EXPECT_FLOAT_EQ(f.Origin.x, 10);
  EXPECT_FLOAT_EQ(f.Origin.y, 5);

  // On the screen a mirrored x is the axis less x, so a drag of 4 to the right has to lower the
  // origin: 10 - 4 = 6.
  f.MirrorAxisX = 900;
  Drag_Start(&f);
  Drag_Move(&f, 4, 0);
  ScrollBox_MouseLeftButtonUp_CallBack(&f);
  EXPECT_FLOAT_EQ(f.Origin.x, 6) << "a mirrored frame takes the negated move";
}

TEST_F(Frames, PicturesOfAFrameShiftTheOriginByTheRectangle) {
  TvnvxEntityOperFrame& f = addFrame("1");
  f.Scale = 1;
  f.Origin = {0, 0};
  f.AddEntity(line("1", {150, 500}, {250, 500}));
  SetFrameVisible(&f, true);
  f.MirrorAxisX = 700;
  testing::RecordingBitmap bmp;
  // The bitmap takes the rectangle's size, 300 - 100 = 200 wide.
  ASSERT_TRUE(DrawFrameToBitmap(f, bmp, {100, 20, 300, 220}));
  EXPECT_EQ(bmp.width, 200);
  ASSERT_FALSE(bmp.canvas.lines.empty());
  // Shifted by +100 the line runs 250..350 in x, mirrored about 700 it runs 350..450.
  const auto& l = bmp.canvas.lines.back();
  EXPECT_EQ(std::min(l.x1, l.x2), 350);
  EXPECT_EQ(std::max(l.x1, l.x2), 450);
  EXPECT_FLOAT_EQ(f.Origin.x, 0) << "the origin comes back";
  // Drawing into the bitmap redirects the shared canvas; unless it is put back, later drawing
  // would miss the box.
  EXPECT_EQ(boardState().BoardCanvas, &box.canvas);
}

TEST_F(Frames, FreeingTheBoardUnhooksTheBox) {
  auto& st = boardState();
  {
    // A second board takes over the box and the shared state from the fixture's own. Its
    // destructor at the end of this block does the unhooking, so the fixture's board later goes
    // down on a state that is already cleared.
    TvnvxEntityOperFramesKTM other;
    other.AttachToScrollBox(&box, nullptr, {0, 0}, {10, 10});
    other.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("1"));
  }
  EXPECT_EQ(st.BoardFramesState, -11111);
  EXPECT_FALSE(box.OnPaint);
  EXPECT_FALSE(box.OnMouseWheel);
  EXPECT_FALSE(box.PickStateHooked);
  EXPECT_EQ(st.SnapshotImage, nullptr);
  EXPECT_TRUE(st.OperFrames.empty());
}

}  // namespace
}  // namespace vz::board
