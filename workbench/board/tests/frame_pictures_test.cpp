// A frame fitted to its picture: whatever its share of the board, its
// drawing (lines and labels) ends up inside the picture less the margin and
// fills it in the direction that binds; the board's own scale and origin
// come back after the picture.

#include "workbench/board/frame_pictures.h"

#include "workbench/board/board_markers.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/frame_list.h"
#include "workbench/board/line_entities.h"
#include "workbench/board/model_board.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/model_state.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace vz::board {
namespace {

using testing::BoardTest;
using testing::FakeScrollBox;
using testing::PlacedTextBitmap;
using testing::RecordingBitmap;
using testing::RecordingCanvas;

struct Segment {
  TPointF a, b;
};

class PictureBitmap : public TPictureBitmap {
 public:
  void SetSize(int w, int h) override { inner.SetSize(w, h); }
  int Width() const override { return inner.Width(); }
  int Height() const override { return inner.Height(); }
  TBoardCanvas& Canvas() override { return inner.Canvas(); }
  bool SaveToPNG(const std::string&) override { return true; }
  RecordingBitmap inner;
};

class FramePictures : public BoardTest {
 protected:
  FramePictures() { board.AttachToScrollBox(&box, nullptr, {0, 0}, {100, 100}); }
  TvnvxEntityOperFrame& frameOf(const std::vector<Segment>& segments) {
    TvnvxEntityOperFrame& f = *board.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("10"));
    int n = 0;
    for (const Segment& s : segments)
      f.AddEntity(std::make_unique<TvnvxEntLineID>(std::to_string(++n), clWhite, arrow_NONE, s.a, s.b, 2, 0, 0));
    SetFrameVisible(&f, true);
    f.RecalcFrameBounds();
    return f;
  }
  // The box of what a drawing of the frame puts on a canvas: the ends of
  // its lines, its rectangles and the places of its labels.
  TRect drawnBox(TvnvxEntityOperFrame& f) {
    RecordingCanvas c;
    TBoardCanvas* previous = RedirectBoardCanvas(&c);
    f.DrawAllEntities();
    RestoreBoardCanvas(previous);
    TRect b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    const auto take = [&](int l, int t, int r, int bo) {
      b = {std::min(b.Left, l), std::min(b.Top, t), std::max(b.Right, r), std::max(b.Bottom, bo)};
    };
    for (const auto& l : c.lines)
      take(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2));
    for (const auto& r : c.rectangles) take(r.Left, r.Top, r.Right, r.Bottom);
    for (const auto& e : f.Entities)
      if (e->Visible && e->IDEdit)
        take(e->IDEdit->Left(), e->IDEdit->Top(), e->IDEdit->Left() + e->IDEdit->Width(),
             e->IDEdit->Top() + e->IDEdit->Height());
    return b;
  }
  /// The board of a real run of the example shaft, built from its kernel
  /// sketch files copied into a work folder of its own, as a batch run
  /// builds it (the labels painted into the pictures).
  static std::unique_ptr<TvnvxSurfs_and_DimsOperFramesKTM> sketchBoard(const char* scratch) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(VZ_TEST_DATA_DIR) / "kernel_sketches";
    const fs::path work = model::testing::scratchDir(scratch) / "VORz.tmp";
    fs::create_directories(work);
    for (const char* f : {"VORTENA.CTR", "VORTENA.DIM", "VORTENA.OPT"})
      fs::copy_file(data / f, work / f, fs::copy_options::overwrite_existing);
    boardState().NoScreenUpdate = true;
    static testing::FakeScrollBox kernelBox;
    return CreateBoardFromFiles((work / "VORTENA.CTR").string(), (work / "VORTENA.DIM").string(),
                                (work / "VORTENA.OPT").string(), 0, false, &kernelBox, nullptr);
  }
  /// Shows the frame; true with its first mark when that mark lies inside
  /// the 1000 x 760 picture with room around it.
  static bool innerMark(TvnvxEntityOperFrame& f, TRect& mark) {
    SetFrameVisible(&f, true);
    f.RecalcFrameBounds();
    const std::vector<TRect> marks = MarkBoxes(f);
    if (marks.empty() || DimensionNames(f).empty()) return false;
    mark = marks.front();
    return mark.Left >= 120 && mark.Top >= 120 && mark.Right <= 880 && mark.Bottom <= 640;
  }
  /// The first name put on the middle of the mark, the others out of the
  /// way along the picture's top.
  static TEntityLabel* nameOnMark(const std::vector<TEntityLabel*>& names, const TRect& m) {
    int x = 4;
    for (std::size_t k = 1; k < names.size(); ++k) {
      names[k]->SetLeftTop(x, 4);
      x += names[k]->Width() + 4;
    }
    TEntityLabel* a = names[0];
    a->SetLeftTop((m.Left + m.Right) / 2 - a->Width() / 2, (m.Top + m.Bottom) / 2 - a->Height() / 2);
    return a;
  }
  /// Two boxes meet when they share a pixel; boxes edge to edge do not.
  static bool meet(const TRect& x, const TRect& y) {
    return x.Left < y.Right && y.Left < x.Right && x.Top < y.Bottom && y.Top < x.Bottom;
  }
  FakeScrollBox box;
  TvnvxEntityOperFramesKTM board;
  RecordingCanvas text;
};

TEST_F(FramePictures, EveryDrawingFillsItsPictureInsideTheMargin) {
  struct Case {
    const char* name;
    std::vector<Segment> segments;
    TRect area;
    bool byWidth;  ///< the width binds
  };
  const Case cases[] = {
      {"a small drawing in a corner of the board grows",
       {{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}},
       {0, 0, 800, 600},
       true},
      {"a drawing wider than the area shrinks", {{{0, 0}, {300, 0}}, {{300, 0}, {300, 20}}}, {0, 0, 800, 600}, true},
      {"a tall drawing binds on the height", {{{0, 0}, {5, 0}}, {{5, 0}, {5, 90}}}, {0, 20, 1000, 500}, false},
      {"an area away from the origin", {{{10, 10}, {60, 10}}, {{60, 10}, {60, 30}}}, {100, 50, 500, 350}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TvnvxEntityOperFrame& f = frameOf(c.segments);
    ASSERT_TRUE(FitFrameToPicture(f, c.area, text, PICTURE_FIT_MARGIN));
    const TRect b = drawnBox(f);
    const TRect t{c.area.Left + PICTURE_FIT_MARGIN, c.area.Top + PICTURE_FIT_MARGIN, c.area.Right - PICTURE_FIT_MARGIN,
                  c.area.Bottom - PICTURE_FIT_MARGIN};
    EXPECT_GE(b.Left, t.Left);
    EXPECT_GE(b.Top, t.Top);
    EXPECT_LE(b.Right, t.Right);
    EXPECT_LE(b.Bottom, t.Bottom);
    const double w = double(b.Right - b.Left) / (t.Right - t.Left), h = double(b.Bottom - b.Top) / (t.Bottom - t.Top);
    EXPECT_GT(c.byWidth ? w : h, 0.95) << w << " x " << h;
    // Centred in the other direction, within a pixel or two.
    if (c.byWidth) {
      EXPECT_NEAR(b.Top + b.Bottom, t.Top + t.Bottom, 4);
    } else {
      EXPECT_NEAR(b.Left + b.Right, t.Left + t.Right, 4);
    }
    board.DeleteOperFrame(&f);
  }
}

TEST_F(FramePictures, AnEntityOnUnsetPointsDoesNotMoveTheFit) {
  TvnvxEntityOperFrame& f = frameOf({{{0, 0}, {50, 0}}, {{50, 0}, {50, 20}}, {UNSET_POINT, UNSET_POINT}});
  const TRect area{0, 0, 800, 600};
  ASSERT_TRUE(FitFrameToPicture(f, area, text, PICTURE_FIT_MARGIN));
  // The picture leaves it out; so does the box.
  f.Entities.back()->Visible = false;
  const TRect b = drawnBox(f);
  EXPECT_GT(b.Right - b.Left, 0.95 * (800 - 2 * PICTURE_FIT_MARGIN));
  EXPECT_GE(b.Left, PICTURE_FIT_MARGIN);
}

TEST_F(FramePictures, AFrameThatDrawsNothingIsNotFitted) {
  TvnvxEntityOperFrame& f = *board.AddOperFrame(std::make_unique<TvnvxEntityOperFrame>("10"));
  const float scale = f.Scale;
  EXPECT_FALSE(FitFrameToPicture(f, {0, 0, 800, 600}, text, PICTURE_FIT_MARGIN));
  EXPECT_FLOAT_EQ(f.Scale, scale);
}

// An area no larger than its margins leaves no room: a drawing is not
// fitted into it, and keeps its scale.
TEST_F(FramePictures, AnAreaWithoutRoomInsideItsMarginsIsNotFitted) {
  TvnvxEntityOperFrame& f = frameOf({{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}});
  const float scale = f.Scale;
  const int m = PICTURE_FIT_MARGIN;
  for (const TRect area : {TRect{0, 0, 2 * m, 600}, TRect{0, 0, 800, 2 * m}, TRect{100, 100, 100 + m, 100 + m}}) {
    EXPECT_FALSE(FitFrameToPicture(f, area, text, m)) << area.Right << " x " << area.Bottom;
    EXPECT_FLOAT_EQ(f.Scale, scale);
  }
}

TEST_F(FramePictures, ThePictureIsFittedAboveTheStripAndTheBoardComesBack) {
  TvnvxEntityOperFrame& f = frameOf({{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}});
  // Shown or not, a frame draws into its picture.
  f.FrameVisible = false;
  const float scale = f.Scale;
  const TPointF origin = f.Origin;
  const TRect screen = f.ScreenBounds;
  PictureBitmap bmp;
  ASSERT_TRUE(WriteFramePicture(f, "p.png", "Оп. 0010", 1000, 700, 10, 1.0f, bmp));
  // The drawing went into the picture's rows above the strip (and below
  // the title's row), filling them in one direction.
  TRect b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  const auto take = [&](int l, int t, int r, int bo) {
    b = {std::min(b.Left, l), std::min(b.Top, t), std::max(b.Right, r), std::max(b.Bottom, bo)};
  };
  for (const auto& l : bmp.inner.canvas.lines)
    take(std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2));
  for (const auto& r : bmp.inner.canvas.rectangles) take(r.Left, r.Top, r.Right, r.Bottom);
  const int areaW = 1000 - 2 * PICTURE_FIT_MARGIN, areaH = 710 - PICTURE_STRIP_ROWS - 2 * PICTURE_FIT_MARGIN;
  EXPECT_TRUE(b.Right - b.Left > 0.9 * areaW || b.Bottom - b.Top > 0.9 * (areaH - 20))
      << b.Right - b.Left << " x " << b.Bottom - b.Top;
  EXPECT_LE(b.Bottom, 710 - PICTURE_STRIP_ROWS - PICTURE_FIT_MARGIN);
  EXPECT_GE(b.Top, PICTURE_FIT_MARGIN);
  EXPECT_GE(b.Left, PICTURE_FIT_MARGIN);
  EXPECT_LE(b.Right, 1000 - PICTURE_FIT_MARGIN);
  // The frame is as the board had it.
  EXPECT_FLOAT_EQ(f.Scale, scale);
  EXPECT_FLOAT_EQ(f.Origin.x, origin.x);
  EXPECT_FLOAT_EQ(f.Origin.y, origin.y);
  EXPECT_EQ(f.ScreenBounds, screen);
  EXPECT_FALSE(f.FrameVisible);
  // Asked not to fit, the picture draws at the frame's own scale.
  bmp.inner.canvas.clear();
  ASSERT_TRUE(WriteFramePicture(f, "p.png", "", 1000, 700, 10, 1.0f, bmp, false));
  const TPoint end = ModelToScreenPoint({20, 0}, scale, origin);
  EXPECT_TRUE(std::any_of(bmp.inner.canvas.lines.begin(), bmp.inner.canvas.lines.end(),
                          [&](const auto& l) { return l.x2 == end.X && l.y2 == end.Y; }));
}

TEST_F(FramePictures, NoDimensionNameIsDrawnUnderAMark) {
  // The board of a real run of the example shaft, its marks in both of
  // their modes: in every picture, the box each dimension's name is drawn
  // in meets no circle of a mark; the board keeps its names' places and
  // marks, and the records it would save are the ones it had.
  int marks = 0, names = 0;
  for (const bool diamMode : {false, true}) {
    SCOPED_TRACE(diamMode ? "diameter mode" : "plain marks");
    model::modelState().KTM_DiamDimsMode = diamMode;
    auto built = sketchBoard("board_pictures_marks");
    ASSERT_TRUE(built);
    for (int i = 0; i < built->FrameCount(); ++i) {
      TvnvxEntityOperFrame& f = *built->Frame(i);
      SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
      SetFrameVisible(&f, true);  // as the window shows the frame it writes
      f.RecalcFrameBounds();
      std::map<std::string, TRect> before;
      std::map<const TvnvxEntDim*, std::string> records;
      std::map<const TvnvxEntDim*, TPointF> centres;
      for (const auto& e : f.Entities)
        if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
          const auto& d = static_cast<const TvnvxEntDim&>(*e);
          if (d.IDEdit)
            before[d.IDEdit->Caption()] = {d.IDEdit->Left(), d.IDEdit->Top(), d.IDEdit->Left() + d.IDEdit->Width(),
                                           d.IDEdit->Top() + d.IDEdit->Height()};
          records[&d] = testing::savedPlaces(d);
          centres[&d] = d.GetTMARCentre();
        }
      PlacedTextBitmap bmp;
      ASSERT_TRUE(WriteFramePicture(f, "p.png", "Оп.", 1000, 760, 10, 1.0f, bmp));
      marks += static_cast<int>(bmp.canvas.ellipses.size());
      std::set<std::string> dimNames;
      for (const auto& [caption, box] : before) dimNames.insert(caption);
      names += testing::expectNamesClearOfMarks(bmp.canvas, dimNames);
      // A name moved off a mark is put where no other name is drawn: no two
      // names of the picture meet.
      std::vector<std::pair<std::string, TRect>> drawn;
      for (const auto& p : bmp.canvas.placed)
        if (dimNames.count(p.first)) drawn.push_back(p);
      for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
          const TRect &x = drawn[a].second, &y = drawn[b].second;
          EXPECT_FALSE(x.Left < y.Right && y.Left < x.Right && x.Top < y.Bottom && y.Top < x.Bottom)
              << drawn[a].first << " drawn at " << x.Left << "," << x.Top << " over " << drawn[b].first << " at "
              << y.Left << "," << y.Top;
        }
      for (const auto& e : f.Entities)
        if (e->EntityClassRef == &TvnvxEntDim::ClassInfo) {
          const auto& d = static_cast<const TvnvxEntDim&>(*e);
          if (d.IDEdit) {
            const TRect& b = before[d.IDEdit->Caption()];
            EXPECT_EQ(d.IDEdit->Left(), b.Left) << d.IDEdit->Caption();
            EXPECT_EQ(d.IDEdit->Top(), b.Top) << d.IDEdit->Caption();
          }
          EXPECT_EQ(testing::savedPlaces(d), records[&d]);
          EXPECT_EQ(d.GetTMARCentre().x, centres[&d].x);
          EXPECT_EQ(d.GetTMARCentre().y, centres[&d].y);
        }
    }
  }
  model::modelState().KTM_DiamDimsMode = false;
  boardState().NoScreenUpdate = false;
  EXPECT_GT(marks, 0);
  EXPECT_GT(names, 0);
}

// A name moved off a mark goes where no other name is drawn. On a frame of
// a real run, drawn at its own scale: two names put under one mark and a
// third just above the mark (clear of it). In the picture the two are
// moved, and no two of the three names meet, nor any of them a mark.
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
TEST_F(FramePictures, ANameMovedOffAMarkIsNotDrawnOverAnotherName) {
  auto built = sketchBoard("board_pictures_names");
  ASSERT_TRUE(built);
  const auto boxOf = [](const TEntityLabel& l) { return TRect{l.Left(), l.Top(), l.Left() + l.Width(), l.Top() + l.Height()}; };
  int tried = 0;
  std::string seen;
  for (int i = 0; i < built->FrameCount(); ++i) {
    TvnvxEntityOperFrame& f = *built->Frame(i);
    SetFrameVisible(&f, true);
    f.RecalcFrameBounds();
    const std::vector<TRect> marks = MarkBoxes(f);
    const std::vector<TEntityLabel*> names = DimensionNames(f);
    if (marks.empty() || names.size() < 3) continue;
    const TRect m = marks.front();
    seen += " " + std::to_string(i) + ":" + std::to_string(m.Left) + "," + std::to_string(m.Top) + "," +
            std::to_string(m.Right) + "," + std::to_string(m.Bottom) + "/" + std::to_string(names.size());
    // Inside the picture, with room around it.
    if (m.Left < 120 || m.Top < 120 || m.Right > 880 || m.Bottom > 640) continue;
    SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
    TEntityLabel *a = names[0], *c = names[1], *b = names[2];
    if (a->Caption() == b->Caption() || a->Caption() == c->Caption() || b->Caption() == c->Caption()) continue;
    // The other names out of the way, along the picture's top; a fourth
    // one, when there is one, just touching the mark's right edge.
    TEntityLabel* touching = names.size() > 3 ? names[3] : nullptr;
    int x = 4;
    for (std::size_t k = touching ? 4 : 3; k < names.size(); ++k) {
      names[k]->SetLeftTop(x, 4);
      x += names[k]->Width() + 4;
    }
    const int cx = (m.Left + m.Right) / 2, cy = (m.Top + m.Bottom) / 2;
    a->SetLeftTop(cx - a->Width() / 2, cy - a->Height() / 2);
    c->SetLeftTop(cx - c->Width() / 2, cy - c->Height() / 2);
    b->SetLeftTop(cx - b->Width() / 2, m.Top - b->Height());
    if (touching) touching->SetLeftTop(m.Right, cy - touching->Height() / 2);
    bool clear = true;
    for (const TRect& mk : marks) clear = clear && !meet(boxOf(*b), mk) && (!touching || !meet(boxOf(*touching), mk));
    if (!clear || (touching && (touching->Caption() == a->Caption() || touching->Caption() == b->Caption() ||
                                touching->Caption() == c->Caption())))
      continue;
    ++tried;
    const TRect bAt = boxOf(*b);
    const TRect touchingAt = touching ? boxOf(*touching) : TRect{};
    PlacedTextBitmap bmp;
    ASSERT_TRUE(WriteFramePicture(f, "p.png", "", 1000, 760, 10, 1.0f, bmp, false));
    std::map<std::string, TRect> drawn;
    for (const auto& [text, r] : bmp.canvas.placed)
      if (text == a->Caption() || text == b->Caption() || text == c->Caption()) drawn[text] = r;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[b->Caption()].Left, bAt.Left);  // not under a mark: it stays
    EXPECT_EQ(drawn[b->Caption()].Top, bAt.Top);
    if (touching) {
      // Beside the mark, edge to edge, is not under it: it stays too.
      for (const auto& [text, r] : bmp.canvas.placed)
        if (text == touching->Caption()) {
          EXPECT_EQ(r.Left, touchingAt.Left);
          EXPECT_EQ(r.Top, touchingAt.Top);
        }
    }
    for (const auto& [n1, r1] : drawn) {
      for (const TRect& mk : marks) EXPECT_FALSE(meet(r1, mk)) << n1 << " under a mark";
      for (const auto& [n2, r2] : drawn)
        if (n1 < n2) {
          EXPECT_FALSE(meet(r1, r2)) << n1 << " at " << r1.Left << "," << r1.Top << " over " << n2 << " at "
                                     << r2.Left << "," << r2.Top;
        }
    }
  }
  boardState().NoScreenUpdate = false;
  EXPECT_GT(tried, 0) << seen;
}
#pragma GCC diagnostic pop

// A name under a mark goes to the nearest free place: straight up or down
// (up first at the same distance) when that is nearer than either side, in
// steps of 3 pixels, its left edge kept. The distances are worked from the
// boxes: up, the name's bottom to the mark's top; down, the mark's bottom to
// the name's top; each rounded up to the step.
TEST_F(FramePictures, ANameUnderAMarkGoesStraightToTheNearerFreeSideAboveOrBelow) {
  auto built = sketchBoard("board_pictures_nearest");
  ASSERT_TRUE(built);
  const auto up3 = [](int d) { return (d + 2) / 3 * 3; };
  int tried = 0;
  for (int i = 0; i < built->FrameCount(); ++i) {
    TvnvxEntityOperFrame& f = *built->Frame(i);
    TRect m;
    if (!innerMark(f, m)) continue;
    SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
    const std::vector<TRect> marks = MarkBoxes(f);
    const std::vector<TEntityLabel*> names = DimensionNames(f);
    TEntityLabel* a = nameOnMark(names, m);
    const TRect at{a->Left(), a->Top(), a->Left() + a->Width(), a->Top() + a->Height()};
    const int up = up3(at.Bottom - m.Top), down = up3(m.Bottom - at.Top);
    const int side = std::min(up3(at.Right - m.Left), up3(m.Right - at.Left));
    const int d = std::min(up, down);
    const TRect goal{at.Left, up <= down ? at.Top - d : at.Top + d, at.Right, up <= down ? at.Bottom - d : at.Bottom + d};
    // Only a frame where that place is free of every other mark and name.
    bool free = d < side;
    for (const TRect& mk : marks) free = free && !meet(goal, mk);
    for (std::size_t k = 1; k < names.size(); ++k)
      free = free && !meet(goal, {names[k]->Left(), names[k]->Top(), names[k]->Left() + names[k]->Width(),
                                  names[k]->Top() + names[k]->Height()});
    for (std::size_t k = 1; k < names.size(); ++k) free = free && names[k]->Caption() != a->Caption();
    if (!free) continue;
    ++tried;
    PlacedTextBitmap bmp;
    ASSERT_TRUE(WriteFramePicture(f, "p.png", "", 1000, 760, 10, 1.0f, bmp, false));
    bool found = false;
    for (const auto& [text, r] : bmp.canvas.placed)
      if (text == a->Caption() && !found) {
        found = true;
        EXPECT_EQ(r.Left, goal.Left);
        EXPECT_EQ(r.Top, goal.Top);
      }
    EXPECT_TRUE(found);
  }
  boardState().NoScreenUpdate = false;
  EXPECT_GT(tried, 0);
}

// The rows a picture is given below its drawing (the strip's) are part of
// the picture: a name under a mark may be moved into them. A picture of 360
// rows and 400 more: a name put on a mark of a real run's frame is moved off
// it and stays inside the 1000 x 760 of the whole picture.
TEST_F(FramePictures, ANameMayMoveIntoTheRowsAddedBelowThePicture) {
  auto built = sketchBoard("board_pictures_extra");
  ASSERT_TRUE(built);
  int tried = 0;
  for (int i = 0; i < built->FrameCount() && tried == 0; ++i) {
    TvnvxEntityOperFrame& f = *built->Frame(i);
    TRect m;
    if (!innerMark(f, m)) continue;
    SCOPED_TRACE(built->ModelFrame(i)->GetOperAlias());
    const std::vector<TRect> marks = MarkBoxes(f);
    TEntityLabel* a = nameOnMark(DimensionNames(f), m);
    ++tried;
    PlacedTextBitmap bmp;
    ASSERT_TRUE(WriteFramePicture(f, "p.png", "", 1000, 360, 400, 1.0f, bmp, false));
    bool found = false;
    for (const auto& [text, r] : bmp.canvas.placed) {
      if (text != a->Caption()) continue;
      found = true;
      for (const TRect& mk : marks) EXPECT_FALSE(meet(r, mk)) << "under a mark at " << r.Left << "," << r.Top;
      EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= 1000 && r.Bottom <= 760) << r.Left << "," << r.Top;
    }
    EXPECT_TRUE(found);
  }
  boardState().NoScreenUpdate = false;
  EXPECT_GT(tried, 0);
}

}  // namespace
}  // namespace vz::board
