// The board drawn on its widget: a frame of a stepped shaft with its labels,
// symbols and an arrowed line, grabbed to a picture; Ctrl and the wheel zoom
// it, a drag with the left button pans it through the snapshot.

#include "workbench/board/ui/board_scroll_box.h"

#include "workbench/board/board_state.h"
#include "workbench/board/frame_list.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/symbol_entities.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vz::board::ui {
namespace {

// One line of the sketch from a to b. In the table below dir is 0 for lines of constant x and 1
// for lines of constant y.
struct SurfLine {
  std::int32_t id, type, dir;
  TPointF a, b;
};
// The shaft's outline above the axis: up the left face to y = 20, along to x = 40, down the step
// to 12, along to x = 80 and down to 0. The last line lies on y = 0 and runs to 85, 5 past the end
// face.
constexpr SurfLine kShaft[] = {
    {1, 1, 0, {0, 0}, {0, 20}},    {2, 7, 1, {0, 20}, {40, 20}}, {3, 1, 0, {40, 20}, {40, 12}},
    {4, 7, 1, {40, 12}, {80, 12}}, {5, 6, 0, {80, 12}, {80, 0}}, {6, 4, 1, {0, 0}, {85, 0}},
};

// Each test gets a fresh board with one frame on a shown 800 by 400 widget. The board state is
// shared by the process, so it is cleared on both sides of a test.
class BoardWidget : public ::testing::Test {
 protected:
  BoardWidget() {
    clearBoardState();
    box.resize(800, 400);
    // Qt counts a child widget as visible only while its parent is shown, and the label test skips
    // invisible fields.
    box.show();
    board = std::make_unique<TvnvxEntityOperFramesKTM>();
    board->AttachToScrollBox(&box, nullptr, {-10, 0}, {90, 32});
    frame = board->AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("-1000"));
    for (const SurfLine& s : kShaft)
      frame->AddEntity(std::make_unique<TvnvxEntSurf>(s.id, s.type, s.dir, 1, s.a, s.b, 4, 0, 0));
    frame->AddEntity(std::make_unique<TvnvxEntCircleID>(TPointF{60, 25}, -1, 1, "T1"));
    TPointFarr base{{-8, 0}, {8, 0}, {-11111, -11111}, {0, 0}, {0, 10}};
    frame->AddEntity(std::make_unique<TvnvxEntCanvasFreeLineSetID>("Б", TPoint{6, 8}, base, TPointF{20, 20}, 2));
    frame->AddEntity(
        std::make_unique<TvnvxEntLineID>("40", clCream, arrow_p1p2, TPointF{0, 28}, TPointF{40, 28}, 1, 0, 2));
    SetFrameVisible(frame, true);
    // Lets the pending show and paint events run before a test grabs or drags.
    QApplication::processEvents();
  }
  ~BoardWidget() override {
    // The board goes first, while the box it is attached to still exists and before the shared
    // state is cleared.
    board.reset();
    clearBoardState();
  }
  KtmScrollBoxWidget box;
  std::unique_ptr<TvnvxEntityOperFramesKTM> board;
  // Not owned: the frame was moved into the board, so the pointer is good only while the board
  // lives.
  TvnvxEntityOperFrame* frame = nullptr;
};

// Counts exact matches of red, green and blue with alpha masked off; pixels blended by
// antialiasing do not count, so the tests compare with low bounds.
int countColour(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
  return n;
}

TEST_F(BoardWidget, DrawsTheFrameWithItsLabels) {
  const QImage img = box.grab().toImage();
  // The process id in the name keeps test processes running at once from overwriting each other's
  // picture.
  const auto png = std::filesystem::temp_directory_path() / ("vz_board_frame_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(img.save(QString::fromStdString(png.string())));
  EXPECT_GT(countColour(img, qRgb(128, 0, 128)), 400) << "the purple surface lines";
  EXPECT_GT(countColour(img, qRgb(0, 0, 255)), 50) << "the blue axis";
  std::filesystem::remove(png);
  int labels = 0;
  for (QLineEdit* e : box.findChildren<QLineEdit*>()) {
    if (!e->isVisible()) continue;
    ++labels;
    EXPECT_TRUE(box.rect().contains(e->geometry())) << e->text().toStdString();
  }
  EXPECT_EQ(labels, 9) << "six surfaces, the circle, the symbol and the line";
  // The frame's outline is the union of the entities' bounds, each widened by its margin.
  const TRect r = frame->ScreenBounds;
  EXPECT_LT(r.Left, box.findChildren<QLineEdit*>().front()->x());
  // 800 is the width the fixture gave the box.
  EXPECT_LE(r.Right, 800);
}

TEST_F(BoardWidget, CtrlAndTheWheelZoomAboutTheMouse) {
  const float before = frame->Scale;
  QWheelEvent plain(QPointF(300, 200), box.mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &plain);
  EXPECT_FLOAT_EQ(frame->Scale, before);
  // The same wheel step as before, now with Ctrl: one notch of -120 multiplies the scale by 1.1,
  // where the plain one left it alone.
  QWheelEvent zoom(QPointF(300, 200), box.mapToGlobal(QPointF(300, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&box, &zoom);
  EXPECT_FLOAT_EQ(frame->Scale, before * 1.1f);
}

TEST_F(BoardWidget, ALeftDragPansThroughTheSnapshot) {
  auto& st = boardState();
  const TPointF origin = frame->Origin;
  // `held` is the set of buttons still down after the event, so a release passes none, while a
  // move names no button of its own but reports the left one as held.
  auto send = [&](QEvent::Type t, QPointF p, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(t, p, box.mapToGlobal(p), b, held, Qt::NoModifier);
    QApplication::sendEvent(&box, &e);
  };
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {25, 15}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(st.FrameDragActive);
  ASSERT_TRUE(st.SnapshotImage);
  EXPECT_TRUE(st.SnapshotImage->IsVisible());
  // The cast relies on this widget's board making its snapshot as a BoardSnapshotImage; another
  // kind of snapshot would make it undefined.
  const QImage shot = static_cast<BoardSnapshotImage&>(*st.SnapshotImage).widget()->pixmap().toImage();
  EXPECT_GT(countColour(shot, qRgb(128, 0, 128)), 100) << "the snapshot shows the surfaces";
  const auto shotPng =
      std::filesystem::temp_directory_path() / ("vz_board_snapshot_" + std::to_string(::getpid()) + ".png");
  shot.save(QString::fromStdString(shotPng.string()));
  std::filesystem::remove(shotPng);
  send(QEvent::MouseButtonRelease, {25, 15}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(st.FrameDragActive);
  EXPECT_FALSE(st.SnapshotImage->IsVisible());
  // The drag from (5, 5) to (25, 15) goes 20 right and 10 down. The origin's y grows upwards while
  // the widget's grows downwards, hence +20 and -10.
  EXPECT_FLOAT_EQ(frame->Origin.x, origin.x + 20);
  EXPECT_FLOAT_EQ(frame->Origin.y, origin.y - 10);
}

}  // namespace
}  // namespace vz::board::ui
