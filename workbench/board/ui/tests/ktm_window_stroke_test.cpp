// The board window's mouse and status line as the user meets them right
// after the main window brought the board up: the first pan and the first
// line drawn are handled like every later one, a stroke given up leaves no
// band painted, Esc and another operation clear the status line, and the
// palette opens where the board's labels are not, at its first click.
//
// The board is brought up as the main window's page switch does it: the
// click that chose the page was pressed on the main window, and the board
// is told to skip that click's release.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/ui/board_scroll_box.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/board/ui/tool_palette.h"
#include "workbench/model/ttr_operations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::board::ui {
namespace {

namespace fs = std::filesystem;
const fs::path kData = VZ_TEST_DATA_DIR;
/// What the main window passes when its board page is chosen.
constexpr std::int32_t kPageSwitchSkip = 5;

class KtmStroke : public testing::BoardTest {
 public:
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  KtmStroke() {
    dir = fs::temp_directory_path() / ("vz_ktm_stroke_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* ext : {".CTR", ".DIM", ".OPT"})
      fs::copy(kData / ("board" + std::string(ext)), dir / ("b" + std::string(ext)));
    SetSwapFileStem(dir.string());
    window = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = window.get();
  }
#pragma GCC diagnostic pop
  ~KtmStroke() override {
    Free_KTM(window.get());
    boardState().frm_KTM = nullptr;
    window.reset();
    model::clearTtrOperations();
    fs::remove_all(dir);
  }
  bool build() { return Create_KTM_via_ProjectFiles(window.get(), (dir / "b").string(), false, false); }
  // The board comes up as the main window's page switch brings it.
  void bringUp() {
    window->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TEventProc::Set_Skip_Next_MouseUp(kPageSwitchSkip);
  }
  KtmScrollBoxWidget& box() { return *window->VORScrollBox(); }
  void send(QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers keys) {
    QMouseEvent e(t, QPointF(p), QPointF(box().mapToGlobal(p)), b, held, keys);
    QApplication::sendEvent(&box(), &e);
  }
  // A press at `from`, a drag to `to` and the release there, the keys held throughout.
  void stroke(QPoint from, QPoint to, Qt::KeyboardModifiers keys) {
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, keys);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, keys);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, keys);
    QApplication::processEvents();
  }
  std::vector<TvnvxEntSurf*> surfaces() {
    std::vector<TvnvxEntSurf*> out;
    for (TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo))
      out.push_back(static_cast<TvnvxEntSurf*>(e));
    return out;
  }
  int visibleLabels() {
    int n = 0;
    for (QLineEdit* e : box().findChildren<QLineEdit*>()) n += e->isVisible() ? 1 : 0;
    return n;
  }
  void clickLabel(const TvnvxEntity* e) {
    auto* label = dynamic_cast<QtEntityLabel*>(e->IDEdit.get());
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  }
  // A point of the board's area away from every label and surface end.
  QPoint emptyPoint() {
    for (int y = box().height() - 20; y > 20; y -= 7)
      for (int x = 20; x < box().width() - 20; x += 7) {
        bool clear = true;
        for (QLineEdit* e : box().findChildren<QLineEdit*>())
          clear = clear && !(e->isVisible() && e->geometry().adjusted(-30, -30, 30, 30).contains(x, y));
        if (clear) return {x, y};
      }
    return {box().width() / 2, box().height() - 10};
  }

  fs::path dir;
  std::unique_ptr<Tfrm_KTM> window;
};

// The user's first pan after the switch ends on its own release: the
// snapshot goes, the labels come back, and the frame has moved by the drag.
TEST_F(KtmStroke, TheFirstPanAfterTheSwitchEndsOnItsRelease) {
  ASSERT_TRUE(build());
  bringUp();
  auto& st = boardState();
  const int labels = visibleLabels();
  ASSERT_GT(labels, 0);
  const TPointF origin = window->KTM_CurrentFrame->Origin;
  const QPoint from = emptyPoint();
  stroke(from, from + QPoint(30, 12), Qt::NoModifier);
  EXPECT_FALSE(st.FrameDragActive) << "the pan has ended";
  ASSERT_TRUE(st.SnapshotImage);
  EXPECT_FALSE(st.SnapshotImage->IsVisible());
  EXPECT_EQ(visibleLabels(), labels);
  EXPECT_FALSE(st.CURRENT_EventProc->Panning());
  EXPECT_FLOAT_EQ(window->KTM_CurrentFrame->Origin.x, origin.x + 30);
  EXPECT_FLOAT_EQ(window->KTM_CurrentFrame->Origin.y, origin.y - 12);
  // A release the switch's click leaves over the board, its press elsewhere, is still skipped.
  TEventProc::Set_Skip_Next_MouseUp(kPageSwitchSkip);
  send(QEvent::MouseButtonRelease, from, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(st.SkipNextMouseUp, -1);
  EXPECT_FLOAT_EQ(window->KTM_CurrentFrame->Origin.x, origin.x + 30);
}

// «Поверхн.» and the first Shift+Ctrl drag make a surface from the drag's
// start to its end, with no band left; the next drag makes its own surface
// from its own start, not one that joins the two drags.
TEST_F(KtmStroke, TheFirstLineDrawnAfterTheSwitchMakesItsSurface) {
  ASSERT_TRUE(build());
  bringUp();
  ASSERT_TRUE(window->KTM_CurrentFrame->IsDrawingFrame());
  window->ToolsPalette()->Button("tb_MakeSurf")->click();
  EXPECT_EQ(window->StatusText(), PROMPT_DRAW_SURFACE);
  const std::vector<TvnvxEntSurf*> before = surfaces();
  ASSERT_GE(before.size(), 2u);
  TEventProc* ep = boardState().CURRENT_EventProc;
  ASSERT_TRUE(ep);
  ASSERT_GE(ep->SnapPoints.size(), 4u);
  const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
  // Two drags, each from the end of another surface, straight down into the free room.
  struct Drag {
    std::size_t snap;
  };
  const Drag drags[] = {{1}, {3}};
  std::size_t made = before.size();
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.snap);
    const TIntPoint p = ep->SnapPoints[d.snap];
    const std::int32_t id = ep->SnapIds[d.snap];
    const QPoint from(p.x, p.y);
    stroke(from, from + QPoint(0, 60), keys);
    const std::vector<TvnvxEntSurf*> now = surfaces();
    ASSERT_EQ(now.size(), ++made) << "the drag made its surface";
    EXPECT_EQ(box().RubberLineCount(), 0) << "no band is left";
    EXPECT_FALSE(ep->LineDrawing());
    // The new surface starts where the snapped surface ends.
    const TvnvxEntSurf* snapped = window->KTM_CurrentFrame->FindSurfByID(id);
    ASSERT_TRUE(snapped);
    const TPointF end = snapped->GetEndPoints()[d.snap % 2];
    const auto ends = now.back()->GetEndPoints();
    const bool starts = (std::abs(ends[0].x - end.x) < 1e-3f && std::abs(ends[0].y - end.y) < 1e-3f) ||
                        (std::abs(ends[1].x - end.x) < 1e-3f && std::abs(ends[1].y - end.y) < 1e-3f);
    EXPECT_TRUE(starts) << "surface " << now.back()->SurfID << " from " << ends[0].x << "," << ends[0].y << " to "
                        << ends[1].x << "," << ends[1].y << ", the drag's start " << end.x << "," << end.y;
  }
}

// A line given up before its release (Esc, another project opened, a
// calculation's board built) leaves nothing painted over the board.
TEST_F(KtmStroke, AStrokeGivenUpLeavesNothingPainted) {
  struct Case {
    const char* way;
    std::function<void(KtmStroke&)> giveUp;
  };
  const Case cases[] = {
      {"Esc", [](KtmStroke& t) { QTest::keyClick(t.window.get(), Qt::Key_Escape); }},
      {"«Открыть»",
       [](KtmStroke& t) {
         Free_KTM(t.window.get());
         Create_Empty_KTM(t.window.get());
       }},
      {"a calculation", [](KtmStroke& t) { ASSERT_TRUE(t.build()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(build());
    bringUp();
    window->SetOperIndex(0);
    window->ToolsPalette()->Button("tb_MakeSurf")->click();
    QApplication::processEvents();
    const QImage clean = box().grab().toImage();
    TEventProc* ep = boardState().CURRENT_EventProc;
    ASSERT_TRUE(ep && !ep->SnapPoints.empty());
    const QPoint from(ep->SnapPoints[0].x, ep->SnapPoints[0].y);
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    send(QEvent::MouseMove, from + QPoint(0, 50), Qt::NoButton, Qt::LeftButton, keys);
    ASSERT_EQ(box().RubberLineCount(), 1) << "the band is drawn while the line is dragged";
    c.giveUp(*this);
    QApplication::processEvents();
    EXPECT_EQ(box().RubberLineCount(), 0);
    if (boardState().CURRENT_EventProc) {
      EXPECT_FALSE(boardState().CURRENT_EventProc->LineDrawing());
    }
    if (std::string(c.way) == "Esc") {
      EXPECT_EQ(box().grab().toImage(), clean) << "the board as before the drag";
    }
    send(QEvent::MouseButtonRelease, from + QPoint(0, 50), Qt::LeftButton, Qt::NoButton, keys);
    EXPECT_EQ(box().RubberLineCount(), 0);
    Free_KTM(window.get());
  }
}

// A stroke given up leaves the frame exactly as it was before the stroke,
// its picture pixel for pixel: after a surface drawn with «Поверхн.», a
// second stroke given up with Esc while the mouse is held, or with the keys
// let go before the mouse, and a Shift+Ctrl drag with no «Поверхн.» chosen
// (after an Esc). A click and a pan afterwards bring nothing back that went:
// nothing went.
TEST_F(KtmStroke, AStrokeGivenUpLeavesTheFrameAsItWas) {
  const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
  struct Case {
    const char* way;
    bool chooseSurface;  ///< «Поверхн.» chosen again before the stroke
    bool esc;            ///< Esc pressed with the mouse held
    Qt::KeyboardModifiers atRelease;
  };
  const Case cases[] = {
      {"Esc, the keys held to the release", true, true, keys},
      {"Esc, the keys let go before the release", true, true, Qt::NoModifier},
      {"the keys let go before the mouse", true, false, Qt::NoModifier},
      {"a drag after Esc, no «Поверхн.» chosen, the keys held", false, true, keys},
      {"a drag after Esc, no «Поверхн.» chosen, the keys let go first", false, false, Qt::NoModifier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(build());
    bringUp();
    window->SetOperIndex(0);
    QApplication::processEvents();
    // A surface drawn as the user does: «Поверхн.» and a Shift+Ctrl drag from a surface's end.
    window->ToolsPalette()->Button("tb_MakeSurf")->click();
    TEventProc* ep = boardState().CURRENT_EventProc;
    ASSERT_TRUE(ep && ep->SnapPoints.size() >= 2);
    const std::size_t surfacesBefore = surfaces().size();
    const QPoint end(ep->SnapPoints[1].x, ep->SnapPoints[1].y);
    stroke(end, end + QPoint(0, 60), keys);
    ASSERT_EQ(surfaces().size(), surfacesBefore + 1) << "the drawn surface";
    if (c.chooseSurface) {
      window->ToolsPalette()->Button("tb_MakeSurf")->click();
    } else {
      QTest::keyClick(window.get(), Qt::Key_Escape);
    }
    QApplication::processEvents();
    ep = boardState().CURRENT_EventProc;
    ASSERT_TRUE(ep && !ep->SnapPoints.empty());
    const int labels = visibleLabels();
    const QImage before = box().grab().toImage();
    const QPoint from(ep->SnapPoints[0].x, ep->SnapPoints[0].y);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, keys);
    send(QEvent::MouseMove, from + QPoint(0, 25), Qt::NoButton, Qt::LeftButton, keys);
    send(QEvent::MouseMove, from + QPoint(0, 50), Qt::NoButton, Qt::LeftButton, keys);
    if (c.esc) QTest::keyClick(window.get(), Qt::Key_Escape);
    if (c.atRelease == Qt::NoModifier)
      send(QEvent::MouseMove, from + QPoint(0, 55), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, from + QPoint(0, 55), Qt::LeftButton, Qt::NoButton, c.atRelease);
    QApplication::processEvents();
    EXPECT_EQ(surfaces().size(), surfacesBefore + 1) << "no surface from the given-up stroke";
    EXPECT_EQ(visibleLabels(), labels);
    EXPECT_EQ(box().RubberLineCount(), 0);
    EXPECT_TRUE(box().grab().toImage() == before) << "the frame as before the stroke";
    // A click on the free room moves nothing and changes nothing.
    const QPoint room = emptyPoint();
    send(QEvent::MouseButtonPress, room, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, room, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_EQ(visibleLabels(), labels) << "after a click";
    EXPECT_TRUE(box().grab().toImage() == before) << "the frame after a click";
    // A pan with Ctrl pressed before its release is a pan, not a line.
    send(QEvent::MouseButtonPress, room, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, room + QPoint(20, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, room + QPoint(20, 0), Qt::LeftButton, Qt::NoButton, keys);
    QApplication::processEvents();
    EXPECT_FALSE(boardState().FrameDragActive);
    EXPECT_EQ(visibleLabels(), labels) << "after a pan";
    EXPECT_EQ(surfaces().size(), surfacesBefore + 1) << "no surface from the pan";
    Free_KTM(window.get());
  }
}

// The red line of a refused pick offers Esc as the way out: Esc clears it,
// and so does choosing another operation; neither leaves the pick going.
TEST_F(KtmStroke, EscAndAnotherOperationClearTheStatusLine) {
  struct Case {
    const char* way;
    std::function<void(KtmStroke&)> leave;
  };
  const Case cases[] = {
      {"Esc", [](KtmStroke& t) { QTest::keyClick(t.window.get(), Qt::Key_Escape); }},
      {"another operation", [](KtmStroke& t) { t.window->rgOpers()->setCurrentRow(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(build());
    bringUp();
    window->SetOperIndex(0);
    const std::vector<TvnvxEntSurf*> s = surfaces();
    ASSERT_GE(s.size(), 3u);
    TvnvxSurfs_and_DimsOperFrame* drawing = window->KTM_CurrentFrame;
    const std::size_t dims = drawing->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size();
    window->ToolsPalette()->Button("tb_MakeDim")->click();
    clickLabel(s[0]);
    clickLabel(s[0]);
    ASSERT_EQ(window->StatusTag(), STATUS_ERROR);
    ASSERT_NE(window->statusText()->text().toStdString().find("(Esc — отказ)"), std::string::npos);
    c.leave(*this);
    EXPECT_EQ(window->StatusTag(), STATUS_IDLE);
    EXPECT_EQ(window->statusText()->text().toStdString(), "");
    EXPECT_FALSE(window->StatusTimerEnabled());
    EXPECT_EQ(boardState().EventProc_Data.Mode, _em_NONE_select);
    window->SetOperIndex(0);
    for (TvnvxEntSurf* other : s)
      if (other->SurfDir == s[0]->SurfDir && other != s[0]) {
        clickLabel(other);
        break;
      }
    EXPECT_EQ(drawing->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size(), dims) << "the pick was given up";
    Free_KTM(window.get());
  }
}

}  // namespace
}  // namespace vz::board::ui
