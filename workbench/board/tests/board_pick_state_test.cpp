/*
 * Drives the board's mouse and blink handling with fakes in place of the labels, the scroll box
 * and the timer, so that no window is needed and time moves only when a test ticks it. The tests
 * send mouse events to one TEventProc and read the outcome from the shared board state, the
 * callbacks and what the fakes recorded. That board state outlives a test, so it is reset after
 * each one.
 */
#include "workbench/board/board_pick_state.h"

#include "workbench/board/board_state.h"
#include "workbench/os/dialog_service.h"

#include <gtest/gtest.h>

using namespace vz::board;

namespace {

constexpr TClassRef kDimClass = 1;
constexpr TClassRef kSurfClass = 2;

// Keeps every colour it is given, so a test can check the whole blink sequence and not just its
// end. Its starting place of 40, 30 is the base for the drag figures below.
struct FakeEdit : TEntityEdit {
  FakeEdit(TClassRef c, vz::model::TColor col = 0xFFFFFF) : cls(c), color(col) {}
  int Left() const override { return left; }
  int Top() const override { return top; }
  void SetLeftTop(int l, int t) override { left = l, top = t; }
  vz::model::TColor Color() const override { return color; }
  void SetColor(vz::model::TColor c) override {
    color = c;
    colors.push_back(c);
  }
  void* Owner() const override { return const_cast<FakeEdit*>(this); }
  TClassRef OwnerClass() const override { return cls; }
  TClassRef cls;
  vz::model::TColor color;
  int left = 40, top = 30;
  std::vector<vz::model::TColor> colors;
};

// Counts the inversions instead of drawing. Inverting a line twice restores the pixels, so an even
// count means no band is left on the board.
struct FakeBox : TBoardScrollBox {
  void SetCursor(int c) override { cursor = c; }
  void InvertLine(int, int, int, int) override { ++inverted; }
  int cursor = 0, inverted = 0;
};

// Never fires by itself; the tests call BlinkTimerTick while it is enabled.
struct FakeTimer : TBlinkTimer {
  void SetInterval(int ms) override { interval = ms; }
  void SetEnabled(bool on) override { enabled = on; }
  bool Enabled() const override { return enabled; }
  int interval = 0;
  bool enabled = false;
};

struct Notices : vz::os::BatchDialogPresenter {
  std::vector<std::string> shown;
  void showNotice(std::string_view, std::string_view t) override { shown.emplace_back(t); }
};

struct PickState : ::testing::Test {
  FakeBox box;
  FakeTimer timer;
  // The box and timer are declared above because proc is built from them, and members are
  // constructed in order of declaration.
  TEventProc proc{box, timer};
  Notices notices;
  vz::os::ScopedDialogPresenter scope{notices};
  void TearDown() override { resetBoardState(); }
  /// Ticks until the timer stops (at most 20).
  int tickOut() {
    int n = 0;
    while (timer.enabled && n < 20) proc.BlinkTimerTick(), ++n;
    return n;
  }
};

}  // namespace

TEST_F(PickState, BlinkWithCountZeroChangesFiveTimesAndRestoresAtTheSixthTick) {
  FakeEdit white(kDimClass, 0xFFFFFF);
  proc.Blink_Edit(&white, true, 0);
  EXPECT_EQ(timer.interval, 500);
  EXPECT_EQ(tickOut(), 6);
  ASSERT_EQ(white.colors.size(), 7u) << "five colour changes, then the own colour at the sixth tick";
  // Compares neighbours up to the fifth and sixth colours. The seventh is the restored one and is
  // not required to differ from the one before it.
  for (int i = 0; i + 1 < 6; ++i) EXPECT_NE(white.colors[i], white.colors[i + 1]);
  EXPECT_EQ(white.colors.back(), 0xFFFFFFu);
  EXPECT_EQ(white.color, 0xFFFFFFu);
  EXPECT_EQ(proc.BlinkEdit(), nullptr);

  // A blink on B while A blinks gives A its colour back at once.
  FakeEdit a(kDimClass, 0x111111), b(kDimClass, 0x222222);
  proc.Blink_Edit(&a, true, 3);
  proc.BlinkTimerTick();
  proc.Blink_Edit(&b, true, 3);
  EXPECT_EQ(a.color, 0x111111u);
}

// A label of the wrong class at the second step brings a notice and leaves the pick waiting, so
// the next right label still completes it.
TEST_F(PickState, TwoStepPickOfOneClass) {
  FakeEdit d1(kDimClass), d2(kDimClass), s(kSurfClass);
  int ran = 0;
  proc.Start_ED1_Select(
      {kDimClass}, [&] { ++ran; }, 7);
  EXPECT_EQ(box.cursor, crHandPoint);
  proc.EntityEditMouseDown(d1, TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_EQ(boardState().EventProc_Data.Mode, _em_ED2_select);
  EXPECT_EQ(proc.BlinkEdit(), &d1);
  proc.EntityEditMouseDown(s, TMouseButton::mbLeft, 0, 1, 1);
  ASSERT_EQ(notices.shown.size(), 1u);
  EXPECT_EQ(notices.shown[0], BAD_TEDIT_SELECT);
  EXPECT_EQ(boardState().EventProc_Data.Mode, _em_ED2_select);
  // Lets the blink advance before the second pick, so the later check on d1 tests that its own
  // colour comes back.
  proc.BlinkTimerTick();
  proc.EntityEditMouseDown(d2, TMouseButton::mbLeft, 0, 1, 1);
  EXPECT_EQ(boardState().EventProc_Data.Mode, _em_ED_PostSelectAction);
  EXPECT_EQ(d1.color, 0xFFFFFFu);
  EXPECT_EQ(boardState().EventProc_Data.ED1, &d1);
  EXPECT_EQ(boardState().EventProc_Data.ED2, &d2);
  EXPECT_EQ(boardState().EventProc_Data.ActionArg, 7);
  // The pick only stores the action. The count is 1 after this explicit call, so the mouse events
  // did not run it themselves.
  boardState().EventProc_Data.Action();
  EXPECT_EQ(ran, 1);
}

TEST_F(PickState, SnapLinesPanningSkipAndFieldDrag) {
  proc.Start_Make_Line(2, {{100, 100}, {200, 50}}, {11, 22});
  // The press at x 203 is 3 pixels from the point at 200 and snaps to it, taking its number 22. At
  // 206 the distance is 6, which finds no point and clears the number to 0.
  proc.ScrollBoxMouseDown(TMouseButton::mbLeft, ssCtrl, 203, 50);
  EXPECT_TRUE(proc.Snapped);
  EXPECT_EQ(proc.Get_Snap_Point_ID(), 22);
  EXPECT_EQ(boardState().EventProc_Data.X, 200);
  EXPECT_TRUE(proc.LineDrawing());
  EXPECT_EQ(proc.Find_Snap_Point(206, 50), NO_POINT);
  EXPECT_EQ(proc.Get_Snap_Point_ID(), 0);

  // Ctrl+Shift at 30 degrees from the start gives a horizontal line, at 60 a vertical one.
  proc.ScrollBoxMouseMove(ssCtrl | ssShift | ssLeft, 203 + 87, 50 + 50);
  int reported = 0;
  proc.OnBoardRelease = [&](int) { ++reported; };
  // The release position of 0, 0 is ignored; the line ends where the last move left it. That was
  // 90 across and 50 down from 200, 50, so Y is held at 50 and X is 290.
  proc.ScrollBoxMouseUp(TMouseButton::mbLeft, ssCtrl, 0, 0);
  EXPECT_EQ(boardState().EventProc_Data.UpY, 50);
  EXPECT_EQ(boardState().EventProc_Data.UpX, 290);
  EXPECT_EQ(reported, 1);
  proc.ScrollBoxMouseDown(TMouseButton::mbLeft, ssCtrl, 100, 100);
  proc.ScrollBoxMouseMove(ssCtrl | ssShift | ssLeft, 150, 187);
  proc.ScrollBoxMouseUp(TMouseButton::mbLeft, 0, 0, 0);  // without Ctrl: dropped
  EXPECT_EQ(boardState().EventProc_Data.UpX, 100);
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(proc.LineDrawing());
  EXPECT_EQ(box.inverted % 2, 0) << "every band drawn is erased";

  // Panning reports dy upwards; a skip value swallows one release.
  EventProc_ResetData();
  int dx = 0, dy = 0;
  proc.OnBoardDrag = [&](int, int x, int y) { dx = x, dy = y; };
  proc.ScrollBoxMouseDown(TMouseButton::mbLeft, 0, 100, 100);
  proc.ScrollBoxMouseMove(ssLeft, 110, 90);
  EXPECT_EQ(dx, 10);
  EXPECT_EQ(dy, 10);
  TEventProc::Set_Skip_Next_MouseUp(1);
  proc.ScrollBoxMouseUp(TMouseButton::mbLeft, 0, 0, 0);
  EXPECT_TRUE(proc.Panning());
  proc.ScrollBoxMouseUp(TMouseButton::mbLeft, 0, 0, 0);
  EXPECT_FALSE(proc.Panning());
  // One release was reported for the first line and one for the pan; the dropped line and the
  // swallowed release added nothing.
  EXPECT_EQ(reported, 2);

  FakeEdit f(kDimClass);
  proc.EntityEditMouseDown(f, TMouseButton::mbLeft, ssCtrl, 5, 5);
  proc.EntityEditMouseMove(f, ssCtrl, 15, 2);
  proc.EntityEditMouseUp(f, TMouseButton::mbLeft, ssCtrl, 15, 2);
  // The pointer moved by 10 and -3, from 5, 5 to 15, 2, which takes the label from 40, 30 to 50,
  // 27.
  EXPECT_EQ(boardState().EventProc_Data.UpX, 50);
  EXPECT_EQ(boardState().EventProc_Data.UpY, 27);
}
