// Surface entities: their checks, cone diagonals, contour records, canvas
// styles and base angles; the sorted surface coordinates of a frame, the
// move limits, the links between surfaces and the drag within the limits.

#include "workbench/board/board_state.h"
#include "workbench/board/oper_frame.h"
#include "workbench/board/surf_coords.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/part_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vz::board {
namespace {

using testing::BoardTest;
using testing::RecordingCanvas;

// Fixture shared by the tests below: a frame named "5" with its origin at 0, which the tests fill
// through surf(). The frame is a member here, so it and the surfaces it owns are destroyed before
// the BoardTest part of the object.
class Surfaces : public BoardTest {
 protected:
  Surfaces() {
    frame = std::make_unique<TvnvxEntityOperFrame>("5");
    frame->Origin = {0, 0};
  }
  // Puts a new surface into the frame, which takes ownership; the reference returned is good as
  // long as the frame keeps the entity. The order here is id, dir, points, type, attr, while the
  // constructor wants type before dir, so the arguments are swapped on the way. The static_cast
  // holds because the object was made as a TvnvxEntSurf in the same expression.
  TvnvxEntSurf& surf(std::int32_t id, std::int32_t dir, TPointF p1, TPointF p2, std::int32_t type = 1,
                     std::int32_t attr = 1) {
    return static_cast<TvnvxEntSurf&>(
        *frame->AddEntity(std::make_unique<TvnvxEntSurf>(id, type, dir, attr, p1, p2, 4, 0, 0)));
  }
  std::unique_ptr<TvnvxEntityOperFrame> frame;
};

TEST_F(Surfaces, RejectedTypesAndDirectionsAreReplacedAndReported) {
  // A wrong value does not stop the construction: type 5 becomes 199 and direction 10 becomes -1,
  // each with a message that names the value refused.
  TvnvxEntSurf& t = surf(1, 0, {0, 0}, {0, 10}, 5);
  EXPECT_EQ(t.SurfType, 199);
  EXPECT_TRUE(presenter.saw("Неверный тип поверхности: 5"));
  TvnvxEntSurf& d = surf(2, 10, {0, 0}, {0, 10});
  EXPECT_EQ(d.SurfDir, -1);
  EXPECT_TRUE(presenter.saw("Неверное направление поверхности: 10"));
  EXPECT_EQ(d.SurfGroup, -777);
  EXPECT_EQ(d.ContourNo, -11111);
  EXPECT_EQ(d.IDEdit->Caption(), "2");
  EXPECT_EQ(d.EntityClassRef, &TvnvxEntSurf::ClassInfo);

  // The label colour compares the whole attribute with 4096 and does not test a bit: 4097 contains
  // that bit too, yet its label stays aqua.
  EXPECT_EQ(surf(3, 0, {0, 0}, {0, 1}, 1, 4096).IDEdit->Color(), clGray) << "a reference copy has a grey label";
  EXPECT_EQ(surf(4, 0, {0, 0}, {0, 1}, 1, 4096 + 1).IDEdit->Color(), clAqua) << "only the exact value 4096";
}

TEST_F(Surfaces, ConeDiagonalsJoinTheFreeEndsOfTwoLinesOfOneSurface) {
  // 1003 and 2003 both come down to 3 once 1000 and 2000 are taken off, and the lines meet at
  // (10,5). The diagonal therefore gets number 3 and runs between the ends that are left, (0,0)
  // and (20,0).
  TvnvxEntSurf& a = surf(1003, 0, {0, 0}, {10, 5}, 1, 256);
  TvnvxEntSurf& b = surf(2003, 0, {10, 5}, {20, 0}, 1, 256);
  auto diag = TvnvxEntSurf::CreateConeDiagonal(a, b, 2);
  ASSERT_TRUE(diag);
  EXPECT_EQ(diag->SurfID, 3);
  EXPECT_EQ(diag->SurfType, 199);
  EXPECT_EQ(diag->SurfAttr, 512);
  const auto [p1, p2] = diag->GetEndPoints();
  EXPECT_EQ(p1.x, 0.0f);
  EXPECT_EQ(p2.x, 20.0f);

  // These two lines do meet, at (1,1), so the numbers 3 and 4 are the one reason for the refusal.
  TvnvxEntSurf& c = surf(3, 0, {0, 0}, {1, 1});
  TvnvxEntSurf& d = surf(4, 0, {1, 1}, {2, 0});
  // Two free numbers, as a user following the table's hints may give: the
  // box says in words what the board expects of the two sides of a cone.
  EXPECT_FALSE(TvnvxEntSurf::CreateConeDiagonal(c, d, 2));
  ASSERT_FALSE(presenter.shown.empty());
  EXPECT_EQ(presenter.shown.back(),
            "Диагональ конуса не построена: стороны конуса 3 и 4 не составляют пары. Две стороны одного конуса "
            "нумеруются одним номером с добавкой 1000 и 2000 (например, 1003 и 2003) и сходятся в общей точке.");
  // Here the joint is missing: (1,1)-(2,0) and (5,5)-(6,6) share no end, and the message speaks of
  // the common point instead of the numbering.
  TvnvxEntSurf& e = surf(1004, 0, {5, 5}, {6, 6});
  EXPECT_FALSE(TvnvxEntSurf::CreateConeDiagonal(d, e, 2));
  EXPECT_EQ(presenter.shown.back(),
            "Диагональ конуса не построена: стороны конуса 4 и 1004 не сходятся в общей точке. Две стороны одного "
            "конуса должны иметь общий конец.");
  for (const std::string& box : presenter.shown)
    EXPECT_EQ(box.find("Код ошибки"), std::string::npos) << "no code line without a code: " << box;
}

TEST_F(Surfaces, ContourRecordsGoBothWays) {
  model::TCTRline line;
  // Marks the fields as not set first, so that only those filled in below count as data when the
  // surface is made.
  model::Init_CTRline(line);
  line.sID = 12, line.coordDir = 1, line.sContour = 2, line.sType = 7, line.sAttr = 9, line.sOwner = 3;
  line.sExtAxe = 1, line.x1 = 0, line.y1 = 20, line.x2 = 50, line.y2 = 20, line.sGroup = 4;
  auto s = TvnvxEntSurf::CreateFromCTRline(line);
  EXPECT_FLOAT_EQ(s->PenWidth, 4);
  EXPECT_EQ(s->ContourNo, 2);
  EXPECT_EQ(s->OwnerNo, 3);
  TvnvxEntSurf& added = static_cast<TvnvxEntSurf&>(*frame->AddEntity(std::move(s)));
  added.SurfID = -12;
  added.ITText = "9";
  // Unlike the other two records, this one does not go through Init_CTRline, so the "not set"
  // values checked below must hold for a record the caller has not prepared.
  model::TCTRline out;
  added.ToCTRline(out);
  EXPECT_EQ(out.sID, 12) << "the number is written without its sign";
  EXPECT_EQ(out.sOper, 5);
  EXPECT_EQ(out.sIT, 9);
  EXPECT_EQ(out.y2, 20.0f);
  // Fields the surface does not carry read "not set", never a fill pattern.
  EXPECT_EQ(out.sRough.str(), "-11111.0");
  EXPECT_EQ(out.sRatio, -11111.0f);

  model::TCTRline unset;
  model::Init_CTRline(unset);
  unset.sNear1 = unset.sNear2 = -11111;
  // "Not set" is recognised with a tolerance, since coordinates are floats: -11110.95 is 0.05 away
  // from -11111 and is still taken as unset, while -11110.5 further down is 0.5 away and is taken
  // as a real coordinate.
  unset.x1 = -11110.95f;
  added.FromCTRline(unset);
  EXPECT_EQ(added.SurfID, -12) << "nothing set changes nothing";
  EXPECT_EQ(added.GetEndPoints()[0].x, 0.0f);
  unset.x1 = -11110.5f;
  unset.sID = 44;
  // A neighbour read from a record is stored as it comes: the frame holds no surface 7 at this
  // point, and Neighbours[1] still becomes 7.
  unset.sNear2 = 7;
  added.FromCTRline(unset);
  EXPECT_EQ(added.GetEndPoints()[0].x, -11110.5f);
  EXPECT_EQ(added.GetLineEnds()[0].x, -11110.5f) << "the drawn segment follows";
  EXPECT_EQ(added.IDEdit->Caption(), "44");
  EXPECT_EQ(added.Neighbours[1], 7);

  // A link has two slots, 0 and 1, so index 2 is refused. With true as the last argument the
  // neighbour must also exist in the frame: 99 fails first, and the same call succeeds once
  // surface 99 has been added.
  EXPECT_FALSE(added.SetNeighbour(2, 1, false));
  EXPECT_FALSE(added.SetNeighbour(0, 99, true)) << "no surface 99 in the frame";
  surf(99, 0, {1, 1}, {1, 2});
  EXPECT_TRUE(added.SetNeighbour(0, 99, true));
  EXPECT_EQ(added.Neighbours[0], 99);
}

TEST_F(Surfaces, CanvasStylesFollowTheAttributeBitsAndTheType) {
  RecordingCanvas canvas;
  boardState().BoardCanvas = &canvas;
  struct Case {
    std::int32_t type, attr;
    TColor pen;
    TPenStyle style;
    int width;
    TColor brush;
  };
  // Attribute and type both count: attribute 1 gives a solid purple pen with type 1 but a blue
  // dash-dot pen with type 4. Pen and brush can differ, as for 256 and 2048. The rows share one
  // canvas that is not reset between them, so a value SetCanvasStyle leaves alone would carry over
  // into the next row; mind the order when adding one.
  const Case cases[] = {
      {1, 256, clRed, psDot, 1, clBlue},     {199, 512, clBlue, psSolid, 4, clBlue},
      {4, 1, clBlue, psDashDot, 1, clBlue},  {1, 1, clPurple, psSolid, 4, clPurple},
      {1, 16, clBlue, psSolid, 6, clBlue},   {1, 1024, clRed, psSolid, 4, clRed},
      {1, 2048, clGreen, psSolid, 4, clRed},
  };
  for (const Case& c : cases) {
    TvnvxEntSurf& s = surf(1, 0, {0, 0}, {0, 10}, c.type, c.attr);
    s.SetCanvasStyle();
    EXPECT_EQ(canvas.Pen.Color, c.pen) << c.attr;
    EXPECT_EQ(canvas.Pen.Style, c.style) << c.attr;
    EXPECT_EQ(canvas.Pen.Width, c.width) << c.attr;
    EXPECT_EQ(canvas.Brush.Color, c.brush) << c.attr;
  }
  TvnvxEntSurf& cone = surf(2, 0, {0, 0}, {0, 10}, 1, 256);
  boardState().FrameDragActive = true;
  cone.SetVisible(true);
  EXPECT_FALSE(canvas.lines.empty()) << "a cone side draws even while a frame is dragged";
}

TEST_F(Surfaces, BaseAnglesByType) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Case {
    std::int32_t type;
    float expected;
  };
  // The same line, from (0,10) to (0,0), serves every row, so only the type changes the angle. 1.5
  // pi and -pi/2 point the same way but differ by a full turn, and the test tells them apart:
  // callers get the angle as it is, not brought into one range. Types 4 and 40 still return pi/2,
  // but with a message.
  for (const Case& c :
       {Case{1, pi / 2}, Case{7, pi / 2}, Case{2, 1.5f * pi}, Case{6, -pi / 2}, Case{4, pi / 2}, Case{40, pi / 2}}) {
    TvnvxEntSurf& s = surf(8, 0, {0, 10}, {0, 0}, c.type);
    EXPECT_NEAR(s.GetBaseAngle(), c.expected, 1e-6) << c.type;
  }
  EXPECT_TRUE(presenter.saw("AXE IS NOT A BASE!!!:8"));
  EXPECT_TRUE(presenter.saw("SURF BASE HAS BAD TYPE!!!:40"));
}

TEST_F(Surfaces, CoordinatesAreSortedAndLimitMoves) {
  auto& st = boardState();
  surf(3, 0, {40, 0}, {40, 30});
  surf(1, 0, {10, 0}, {10, 30});
  // A line slightly off the vertical is listed at the mean of its ends: (25 + 25.5) / 2 = 25.25.
  surf(2, 0, {25, 0}, {25.5f, 30});
  surf(7, 1, {0, 5}, {40, 5});
  KTM_Build_SurfCoords(frame.get());
  EXPECT_EQ(st.KTM_SurfIDs[0], (TSurfsIDs{1, 2, 3}));
  EXPECT_EQ(st.KTM_SurfCoords[0], (TSurfsCoord{10, 25.25f, 40}));
  struct Case {
    std::int32_t id;
    int dir;
    float lo, hi;
  };
  // The limits are the coordinates of the nearest listed surfaces on either side. Where there is
  // none, the limit lies 255 from the surface's own coordinate: 10 - 255 = -245 for surface 1, 40
  // + 255 = 295 for surface 3, and 5 - 255 = -250 and 5 + 255 = 260 for surface 7, which is alone
  // in its direction.
  for (const Case& c : {Case{2, 0, 10, 40}, Case{1, 0, -245, 25.25f}, Case{3, 0, 25.25f, 295}, Case{7, 1, -250, 260}}) {
    float lo = 0, hi = 0;
    EXPECT_TRUE(KTM_Get_SurfMoveLimits(c.id, c.dir, lo, hi));
    EXPECT_FLOAT_EQ(lo, c.lo) << c.id;
    EXPECT_FLOAT_EQ(hi, c.hi) << c.id;
  }
  // Lists that cannot answer give no limit rather than reading past their end.
  st.KTM_SurfIDs[1].push_back(9);
  float lo = 0, hi = 0;
  EXPECT_FALSE(KTM_Get_SurfMoveLimits(7, 1, lo, hi));
  EXPECT_LT(lo, -1e37f);
  EXPECT_GT(hi, 1e37f);
  clearSurfCoords();
  EXPECT_FALSE(KTM_Get_SurfMoveLimits(1, 0, lo, hi));
  EXPECT_FALSE(KTM_Get_SurfMoveLimits(1, 5, lo, hi));
}

TEST_F(Surfaces, GuideLinesRunThroughEveryListedCoordinate) {
  auto& st = boardState();
  testing::FakeScrollBox box;
  st.BoardScrollBox = &box;
  st.BoardCanvas = &box.canvas;
  surf(1, 0, {10, 0}, {10, 30});
  surf(2, 1, {0, 30}, {10, 30});
  // Drops whatever was drawn while the surfaces were added, so that the count of two below covers
  // the guide lines alone.
  box.canvas.clear();
  KTM_Build_SurfCoords(frame.get());
  ASSERT_EQ(box.canvas.lines.size(), 2u);
  const TPoint s = ModelToScreenPoint({10, 0}, frame->Scale, frame->Origin);
  EXPECT_EQ(box.canvas.lines[0], (testing::DrawnLine{s.X, s.Y + 800, s.X, s.Y - 800, {}})) << "2 W long, vertical";
  const TPoint h = ModelToScreenPoint({0, 30}, frame->Scale, frame->Origin);
  EXPECT_EQ(box.canvas.lines[1], (testing::DrawnLine{h.X + 600, h.Y, h.X - 600, h.Y, {}})) << "2 H long, horizontal";
  // Both pointers lead to the local box, which ends with this test, so they are cleared before it
  // goes.
  st.BoardScrollBox = nullptr;
  st.BoardCanvas = nullptr;
}

TEST_F(Surfaces, TheTableExampleOfLimitsAndSurfacesLeftOut) {
  auto& st = boardState();
  // Added out of order on purpose, with two surfaces that must be left out: 5 has no usable
  // direction, and 6 runs from x = 0 to x = 11, too slanted for one coordinate. Surface 4 differs
  // by only 0.8 and stays, at (50 + 50.8) / 2 = 50.4.
  surf(3, 0, {40, 0}, {40, 30});
  surf(1, 0, {10, 0}, {10, 30});
  surf(2, 0, {25, 0}, {25, 30});
  surf(5, 5, {60, 0}, {60, 30});
  surf(6, 0, {0, 0}, {11, 11});
  surf(4, 0, {50, 0}, {50.8f, 30});
  KTM_Build_SurfCoords(frame.get());
  EXPECT_TRUE(presenter.saw("!!!!!!!!!!!!!!!!!!!!!!!!!!!!1111111111111111111111: surfdir:5"));
  EXPECT_TRUE(presenter.saw("!!!!!!!!!!!!!!!!!!!!!!!!!!!!2222222222222222222222: surfCOORD:-11111"));
  EXPECT_EQ(st.KTM_SurfIDs[0], (TSurfsIDs{1, 2, 3, 4})) << "each identifier stays beside its own coordinate";
  ASSERT_EQ(st.KTM_SurfCoords[0].size(), 4u);
  EXPECT_FLOAT_EQ(st.KTM_SurfCoords[0][3], 50.4f);
  float lo = 0, hi = 0;
  KTM_Get_SurfMoveLimits(2, 0, lo, hi);
  EXPECT_EQ(lo, 10.0f);
  EXPECT_EQ(hi, 40.0f);
  KTM_Get_SurfMoveLimits(1, 0, lo, hi);
  EXPECT_EQ(lo, -245.0f);
  KTM_Get_SurfMoveLimits(3, 0, lo, hi);
  EXPECT_EQ(lo, 25.0f);
}

TEST_F(Surfaces, LinkingAtACornerAndAtTheMiddle) {
  TvnvxEntSurf& a = surf(1, 1, {0, 5}, {9, 5});
  TvnvxEntSurf& b = surf(2, 0, {10, 0}, {10, 4});
  // The joint (10,5) lies one unit past the second end of each line, so the result is the pair of
  // end indexes {1, 1}, both links are stored and both ends are pulled onto the joint.
  const auto corner = KTM_Link_Surfs_At_Point(a, b, {10, 5}, true);
  EXPECT_EQ(corner, (std::pair<std::int32_t, std::int32_t>{1, 1}));
  EXPECT_EQ(a.Neighbours[1], 2);
  EXPECT_EQ(b.Neighbours[1], 1);
  EXPECT_EQ(a.GetEndPoints()[1].x, 10.0f);
  EXPECT_EQ(b.GetEndPoints()[1].y, 5.0f);

  TvnvxEntSurf& c = surf(3, 1, {0, 5}, {10, 5});
  TvnvxEntSurf& d = surf(4, 0, {4, 0}, {4, 3});
  // The joint lies inside c, 4 from its start and 6 from its end, so index 0 is returned for c
  // although no link is stored there. The link belongs to d alone, and its minus sign marks a
  // T-joint.
  const auto tee = KTM_Link_Surfs_At_Point(c, d, {4, 5}, true);
  EXPECT_EQ(tee, (std::pair<std::int32_t, std::int32_t>{0, 1}));
  EXPECT_EQ(c.Neighbours[0], 0);
  EXPECT_EQ(d.Neighbours[1], -3) << "d ends on the middle of c";
  EXPECT_EQ(c.GetEndPoints()[0].x, 0.0f) << "the surface another ends on keeps its ends";
  EXPECT_EQ(d.GetEndPoints()[1].y, 5.0f);

  // A joint at an existing end counts as a corner whichever way the surface runs.
  TvnvxEntSurf& e = surf(5, 1, {20, 5}, {30, 5});
  TvnvxEntSurf& f = surf(6, 0, {20, 5}, {20, 0});
  KTM_Link_Surfs_At_Point(e, f, {20, 5}, false);
  EXPECT_EQ(e.Neighbours[0], 6);
  EXPECT_EQ(f.Neighbours[0], 5);

  // Moving a surface carries the ends of its corner neighbours with it.
  a.SetLineEnds({0, 6}, {10, 6});
  // Returns how many neighbours were moved: only end 1 of a is linked, to b, whose matching end
  // goes from y = 5 to y = 6.
  EXPECT_EQ(KTM_Push_SurfEnds_To_Neighbours(a), 1);
  EXPECT_EQ(b.GetEndPoints()[1].y, 6.0f);
  EXPECT_EQ(KTM_Push_SurfEnds_To_Neighbours(d), 0) << "a T-joint reference moves nothing";
}

TEST_F(Surfaces, DraggingStopsShortOfTheNeighbours) {
  surf(1, 0, {10, 0}, {10, 30});
  TvnvxEntSurf& s = surf(2, 0, {25, 0}, {25, 30});
  surf(3, 0, {40, 0}, {40, 30});
  // Frame scale 1, origin 0: one pixel is one model unit.
  s.MoveSurfByScreenDrag({100, 100}, {105, 100});
  EXPECT_FLOAT_EQ(s.GetEndPoints()[0].x, 30);
  // Each drag starts from where the last one left the surface: 30 + 30 = 60 is past 40, so it
  // stops at 40 - 0.1 * 10 = 39. The next drag asks for 39 - 40 = -1, below the limit of 10.
  s.MoveSurfByScreenDrag({100, 100}, {130, 100});
  const float old = 30, max = 40;
  EXPECT_FLOAT_EQ(s.GetEndPoints()[0].x, max - 0.1f * (max - old)) << "past the upper limit";
  EXPECT_FLOAT_EQ(s.GetEndPoints()[1].x, 39);
  EXPECT_TRUE(presenter.saw("mainCOORD > coordMAX"));
  s.MoveSurfByScreenDrag({100, 100}, {60, 100});
  EXPECT_TRUE(presenter.saw("mainCOORD < coordMIN"));
  EXPECT_FLOAT_EQ(s.GetEndPoints()[0].x, 10 + 0.1f * (40 - 39));

  // The direction says horizontal while the points form a vertical line, so the drag is refused
  // and the surface stays at x = 50.
  TvnvxEntSurf& wrong = surf(4, 1, {50, 0}, {50, 30});
  wrong.MoveSurfByScreenDrag({0, 0}, {5, 5});
  EXPECT_TRUE(presenter.saw("Differen Dir in Surf.dir and Surf.coords.dir: 4"));
  EXPECT_EQ(wrong.GetEndPoints()[0].x, 50.0f);
}

TEST_F(Surfaces, DraggingOnAMirroredFrameMovesTheOtherWay) {
  surf(1, 0, {10, 0}, {10, 30});
  TvnvxEntSurf& s = surf(2, 0, {25, 0}, {25, 30});
  surf(3, 0, {40, 0}, {40, 30});
  frame->MirrorAxisX = 500;
  // Five pixels to the right become five units to the left, 25 - 5 = 20, which is inside the
  // limits 10 and 40.
  s.MoveSurfByScreenDrag({300, 100}, {305, 100});
  EXPECT_FLOAT_EQ(s.GetEndPoints()[0].x, 20);
}

}  // namespace
}  // namespace vz::board
