// The domain entities of a part-model frame on their own: dimensions and
// their TMAR marks from records, runouts, bases and roughness signs, the
// frame's surface numbering, names and cone rule.

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_board.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vz::board {
namespace {

// Builds part-model entities directly in memory and checks their geometry, captions, links and
// messages. The fixture makes a board with three frames: "-1000" as the drawing, then "0", then
// "15", which most tests work on through op. The frame order matters, because the first two
// positions refuse new TMAR marks. Frames own the entities added to them, so the raw pointers the
// tests keep are borrowed and die with the entity's removal.
class ModelEntities : public testing::BoardTest {
 protected:
  ModelEntities() {
    board.AttachToScrollBox(&box, nullptr, {0, 0}, {100, 100});
    board.AddFrameToBoard(std::make_unique<TvnvxSurfs_and_DimsOperFrame>("-1000"));
    board.AddFrameToBoard(std::make_unique<TvnvxSurfs_and_DimsOperFrame>("0"));
    op = board.AddFrameToBoard(std::make_unique<TvnvxSurfs_and_DimsOperFrame>("15"));
  }
  // Hands the new surface to the frame and returns a borrowed pointer to it. The cast holds
  // because AddEntity gives back the entity it was passed.
  TvnvxEntSurf* addSurf(TvnvxSurfs_and_DimsOperFrame& f, std::int32_t id, std::int32_t type, std::int32_t dir,
                        TPointF p1, TPointF p2, std::int32_t attr = 1) {
    return static_cast<TvnvxEntSurf*>(
        f.AddEntity(std::make_unique<TvnvxEntSurf>(id, type, dir, attr, p1, p2, SURF_LINE_WIDTH, 0.0f, 0.0f)));
  }
  // NR 1 and KR 3 are fixed, so the frame that receives this record must already hold surfaces 1
  // and 3.
  model::TDimensionAndBienItemSet record(std::int32_t nop, std::int32_t type, std::int32_t tmar, std::int32_t seq) {
    model::TDimensionAndBienItemSet r;
    r.NOP = nop, r.DTYPE = type, r.NR = 1, r.KR = 3, r.TMAR = tmar, r.SEQNO = seq, r.METRIX = 10;
    r.DNAME = "L0.7", r.NOM = "20.500";
    return r;
  }
  // Reads frame 0 alone, so surfaces added to op are not counted here.
  std::vector<TvnvxEntSurf*> ofClass() const {
    std::vector<TvnvxEntSurf*> out;
    for (auto* e : board.Frame(0)->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo))
      out.push_back(static_cast<TvnvxEntSurf*>(e));
    return out;
  }
  // Static, so one box serves every test of the fixture and outlives each board attached to it.
  static inline testing::FakeScrollBox box;
  TvnvxSurfs_and_DimsOperFramesKTM board;
  TvnvxSurfs_and_DimsOperFrame* op = nullptr;
};

TEST_F(ModelEntities, MarksStandBeyondTheEndTheTypeTiesThemTo) {
  TvnvxSurfs_and_DimsOperFrame& f = *op;
  addSurf(f, 1, 1, 0, {0, 0}, {0, 15});
  addSurf(f, 3, 6, 0, {40, 15}, {40, 0});
  struct Case {
    std::int32_t type, tmar, seq;
    bool mark;
    TTmarDimLinkPoint link;
  };
  // The first two rows differ only in type, which alone swaps the end the mark is tied to. The
  // last row repeats the first with step -1 and loses its mark although TMAR is still 7.
  for (const Case& c : {Case{3, 7, 1, true, TMAR_DimLink_p1p2},
                        {4, 7, 1, true, TMAR_DimLink_p2p1},
                        {200, 7, 1, false, TMAR_None},
                        {3, 7, -1, false, TMAR_None}}) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.seq));
    auto d = TvnvxEntDim::CreateFromDimRecord(f, record(15, c.type, c.tmar, c.seq));
    ASSERT_TRUE(d);
    ASSERT_EQ(d->HasTMAR(), c.mark);
    if (!c.mark) {
      EXPECT_EQ(d->GetTMARNo(), 0);
      EXPECT_TRUE(IsUnsetPoint(d->GetTMARCentre()));
      continue;
    }
    EXPECT_EQ(d->GetTMARNo(), 7);
    EXPECT_EQ(d->TMARMark()->LinkPoint, c.link);
    // 3.5 beyond the tied end, on the prolongation of the dimension line.
    const TPointF e1 = d->Geom.DimLine[0], e2 = d->Geom.DimLine[1], m = d->GetTMARCentre();
    const TPointF from = c.link == TMAR_DimLink_p1p2 ? e1 : e2, end = c.link == TMAR_DimLink_p1p2 ? e2 : e1;
    EXPECT_NEAR(std::hypot(m.x - end.x, m.y - end.y), 3.5, 1e-4);
    EXPECT_NEAR(std::hypot(m.x - from.x, m.y - from.y), std::hypot(end.x - from.x, end.y - from.y) + 3.5, 1e-3);
  }
  // On the drawing frame the caption is the prefix and the nominal; no mark.
  TvnvxSurfs_and_DimsOperFrame& drawing = *board.ModelFrame(0);
  // Surfaces are looked up within a frame, so the drawing needs its own 1 and 3 before it can take
  // a record.
  addSurf(drawing, 1, 1, 0, {0, 0}, {0, 15});
  addSurf(drawing, 3, 6, 0, {40, 15}, {40, 0});
  // TMAR is 7 here as well, so the missing mark below comes from the frame and not from the
  // record.
  auto dia = TvnvxEntDim::CreateFromDimRecord(drawing, record(-1000, 4, 7, 1));
  ASSERT_TRUE(dia);
  EXPECT_EQ(dia->IDEdit->Caption(), "Ø20.5");
  EXPECT_FALSE(dia->HasTMAR());
  EXPECT_EQ(TvnvxEntDim::CreateFromDimRecord(drawing, record(-1000, 3, 0, 1))->IDEdit->Caption(), "20.5");
  // The first two frames take no new mark; a later one does.
  auto* onDrawing = static_cast<TvnvxEntDim*>(drawing.AddEntity(std::move(dia)));
  // The dimension is reached through onDrawing from here on, since dia was moved into the frame
  // and is now null.
  EXPECT_FALSE(onDrawing->SetTMARNo(3));
  EXPECT_FALSE(onDrawing->HasTMAR());
  TvnvxEntDim* onOp = static_cast<TvnvxEntDim*>(f.AddEntity(TvnvxEntDim::CreateFromDimRecord(f, record(15, 3, 0, 1))));
  EXPECT_TRUE(onOp->SetTMARNo(4));
  // The mark is an entity of the frame in its own right, which is why it can be removed below
  // without its dimension.
  EXPECT_TRUE(f.Contains(onOp->TMARMark()));
  f.RemoveEntity(onOp->TMARMark());
  EXPECT_FALSE(onOp->HasTMAR()) << "a removed mark leaves no reference behind";
  // Surfaces of different directions make no dimension.
  TvnvxEntSurf* across = addSurf(f, 2, 7, 1, {0, 15}, {40, 15});
  // Surface 1 has direction 0 and this one direction 1, so Create returns null and the user is
  // told both numbers, types and directions.
  EXPECT_FALSE(TvnvxEntDim::Create("x", f.FindSurfByID(1), across, 3, 5, 0, 0));
  EXPECT_TRUE(presenter.saw(
      "Размер не создан: его поверхности лежат в разных направлениях расчета: поверхность 1 (ЛВ) — направление 0, "
      "поверхность 2 (ВАЛ) — направление 1.\nРазмер связывает только поверхности одного направления."));
}

TEST_F(ModelEntities, RunoutsBasesAndRoughnessStandOnTheirSurfaces) {
  TvnvxSurfs_and_DimsOperFrame& f = *op;
  TvnvxEntSurf* s = addSurf(f, 1, 7, 1, {0, 0}, {30, 0});
  TvnvxEntSurf* base = addSurf(f, 2, 1, 0, {0, 0}, {0, 10});
  // The base comes first and the measured surface second; the label carries the base's number, 2.
  auto b = TvnvxEntBien::CreateBien(base, s, "0.1");
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->ModelPoints[1].x, 20.0f);
  EXPECT_FLOAT_EQ(b->ModelPoints[1].y, 0.0f);
  EXPECT_EQ(b->BaseLabel->Caption(), "2");
  TvnvxEntBien* runout = static_cast<TvnvxEntBien*>(f.AddEntity(std::move(b)));
  runout->SetVisible(true);
  EXPECT_TRUE(runout->BaseLabel->IsVisible());
  runout->SetVisible(false);
  EXPECT_FALSE(runout->BaseLabel->IsVisible());
  EXPECT_FALSE(TvnvxEntBien::CreateBien(nullptr, s, "0.1"));
  EXPECT_TRUE(presenter.saw(MSG_BIEN_NO_BASE));
  const auto data = f.GetBienDataList();
  // The refused runout above has added nothing, so only the first one is listed.
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].BaseSurfID, 2);
  EXPECT_EQ(data[0].SurfID, 1);
  EXPECT_FLOAT_EQ(data[0].BienValue, 0.1f);

  // A base on a hole is turned half a turn against one on a shaft.
  TvnvxEntSurf* hole = addSurf(f, 5, 2, 1, {0, 0}, {30, 0});
  TvnvxEntTechBase onShaft(s, "0.08"), onHole(hole, "0.08");
  ASSERT_EQ(onShaft.RawCodes.size(), onHole.RawCodes.size());
  // A half turn takes (x, y) to (-x, -y), so every code of the hole's shape is the shaft's with
  // its sign changed. The two surfaces share direction and end points, which leaves the type as
  // the only cause.
  for (std::size_t i = 0; i < onShaft.RawCodes.size(); ++i) EXPECT_EQ(onHole.RawCodes[i], -onShaft.RawCodes[i]) << i;
  EXPECT_NEAR(hole->GetBaseAngle() - s->GetBaseAngle(), std::numbers::pi, 1e-5);
  TvnvxEntRzRa rz(nullptr, "");
  EXPECT_EQ(rz.IDEdit->Caption(), "Rz40");
  EXPECT_EQ(rz.Data.SymbolName, "Шероховатость");
  // Built after the roughness sign and compared with onShaft, built before it, so a change to
  // shape data shared between them would show.
  TvnvxEntTechBase after(s, "0.08");
  EXPECT_EQ(after.RawCodes, onShaft.RawCodes) << "the base shape is unchanged by a roughness sign";
  // On a Russian keyboard К and я share the keys of R and z, so they are turned into those
  // letters. The letter б, on the comma key, becomes the decimal point, a digit passes, and x is
  // swallowed.
  for (auto [in, out] : {std::pair{"К", "R"}, {"я", "z"}, {"7", "7"}, {"x", ""}, {"б", "."}}) {
    std::string k = in;
    TvnvxEntRzRa::RzRaKeyPress(k);
    EXPECT_EQ(k, out) << in;
  }
  // The frame's base is the last one added without the flag.
  auto* tb = f.AddTechBase(s);
  EXPECT_EQ(f.TechBase, tb);
  auto flagged = std::make_unique<TvnvxEntTechBase>(s, "0.3");
  // Set before AddEntity, so the frame sees the flag when it takes the base in.
  flagged->NotFrameBase = true;
  f.AddEntity(std::move(flagged));
  EXPECT_EQ(f.TechBase, tb);
  // Removing the current base clears the frame's pointer; the flagged base still in the frame does
  // not step in.
  f.RemoveEntity(tb);
  EXPECT_EQ(f.TechBase, nullptr);
}

TEST_F(ModelEntities, NumbersNamesAndConeDiagonalsOfTheFrame) {
  TvnvxSurfs_and_DimsOperFrame& f = *op;
  addSurf(f, 12, 1, 0, {0, 0}, {0, 10});
  // The highest number in the frame is 12, so the next is 13. In the third call 20 is passed as
  // the second argument and the answer is one past it, 21.
  EXPECT_EQ(f.NewSurfaceID(0, 0), 13);
  EXPECT_EQ(f.NewSurfaceID(1, 0), 14);
  EXPECT_EQ(f.NewSurfaceID(NOT_FOUND, 20), 21);

  EXPECT_EQ(board.ModelFrame(0)->GetOperAlias(), "Чертеж");
  EXPECT_EQ(board.ModelFrame(0)->GetOperFileNameTail(), "");
  // The number is padded to four digits and the setup letter kept, so "15.A" reads 0015.A in both
  // the alias and the file name tail.
  f.SetSetup(std::make_unique<TUstanov>("15.A"));
  EXPECT_EQ(f.GetOperAlias(), "Оп. 0015.A");
  EXPECT_EQ(f.GetOperFileNameTail(), "_0015.A");
  board.ModelFrame(1)->SetOperID("-20");
  EXPECT_EQ(board.ModelFrame(1)->GetOperAlias(), "Заг.0020K");

  // 1003 ends at (10, 15), where 2003 starts, and these two make the pair. 4003 continues from
  // 2003's end but gets no diagonal.
  addSurf(f, 1003, 7, 1, {0, 10}, {10, 15}, 256);
  addSurf(f, 2003, 7, 1, {10, 15}, {20, 10}, 256);
  addSurf(f, 4003, 7, 1, {20, 10}, {30, 10}, 256);
  const auto diagonals = f.GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  int n = 0;
  for (auto* e : diagonals) n += static_cast<TvnvxEntSurf*>(e)->HasKind(SURF_ATTR_CONE_DIAGONAL);
  EXPECT_EQ(n, 1) << "a pair makes one diagonal, a third cone side none";
  // Start and end coincide at (5, 5), so the surface has no direction of its own. Its first end
  // moves one unit along (10, 5), the run of 1003: the length is about 11.18, which gives about
  // (5.894, 5.447).
  TvnvxEntSurf* s3001 = addSurf(f, 3001, 1, 0, {5, 5}, {5, 5});
  const float len = std::hypot(10.0f, 5.0f);
  EXPECT_NEAR(s3001->GetEndPoints()[0].x, 5 + 10 / len, 1e-4);
  EXPECT_NEAR(s3001->GetEndPoints()[0].y, 5 + 5 / len, 1e-4);
  EXPECT_TRUE(s3001->VisibleBlocked);
}

TEST_F(ModelEntities, ACtrlDragFromASurfaceEndMakesASurfaceLinkedToIt) {
  TvnvxSurfs_and_DimsOperFrame& drawing = *board.ModelFrame(0);
  TvnvxEntSurf* s1 = addSurf(drawing, 1, 1, 0, {0, 0}, {0, 15});
  // The drawing must be the current frame before line making starts, and the event handler is
  // fetched only after that start.
  SetCurrentFrame(&drawing, false);
  ASSERT_EQ(board.StartSurfaceLineMaking(), 1);
  std::string followUp;
  boardState().KTM_AppendFollowUp = [&](const std::string& t) { followUp += t; };
  board::TEventProc& ep = *board::boardState().CURRENT_EventProc;
  // A copy in screen pixels, so both drags begin at the same spot, the end of surface 1 at model
  // point (0, 15).
  const TPoint end = s1->ScreenPoints[1];
  // Plays a whole drag, press, move and release, along a horizontal line. The left button is in
  // the shift state only during the move, while it is held.
  auto drag = [&](int dx) {
    ep.ScrollBoxMouseDown(board::TMouseButton::mbLeft, board::ssCtrl, end.X, end.Y);
    ep.ScrollBoxMouseMove(board::ssCtrl | board::ssLeft, end.X + dx, end.Y);
    ep.ScrollBoxMouseUp(board::TMouseButton::mbLeft, board::ssCtrl, end.X + dx, end.Y);
  };
  drag(4);
  EXPECT_EQ(ofClass().size(), 1u) << "five pixels or less make nothing";
  drag(80);
  const auto surfaces = ofClass();
  // Stops the test here if nothing was made, as the next line indexes the second surface.
  ASSERT_EQ(surfaces.size(), 2u);
  const TvnvxEntSurf* made = surfaces[1];
  // The link is kept on both sides: the new surface's start names 1, its free end 0, and the
  // second end of surface 1 names the new surface.
  EXPECT_EQ(made->Neighbours[0], 1);
  EXPECT_EQ(made->Neighbours[1], 0);
  EXPECT_EQ(s1->Neighbours[1], made->SurfID);
  const auto [p1, p2] = made->GetEndPoints();
  EXPECT_FLOAT_EQ(p1.x, 0.0f);
  EXPECT_FLOAT_EQ(p1.y, 15.0f);
  EXPECT_FLOAT_EQ(p2.y, 15.0f) << "the free end keeps the start's height";
  EXPECT_GT(p2.x, 0.0f);
  EXPECT_FALSE(presenter.saw("NO LINK in SURF2"));
  // The space after the 1 is part of the text sought, so a number such as 12 would not match.
  EXPECT_NE(followUp.find("Установлена привязка к соседней поверхности: 1 "), std::string::npos) << followUp;
}

}  // namespace
}  // namespace vz::board
