// The board of the part model from small fixture files: setups and their
// frames, the transition filter, technological bases, background surfaces,
// frame files, new operation numbers and frame copies; and the setup lines.

#include "workbench/board/model_board.h"

#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/model/dim_records.h"
#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace vz::board {
namespace {

namespace fs = std::filesystem;
using model::testing::readText;
using model::testing::scratchDir;

// Builds a board of operation frames from small contour, dimension and options files and follows
// the data through it: which dimensions, bases and background surfaces reach a frame, what editing
// and erasing do to them, and what is written when the frame is saved. Further tests need no board
// and check the choice of operation numbers and the conversion of setups to and from text. The
// board tests share one scroll box, while each of them builds a board of its own and may change it
// freely. Tests that write files do so in a scratch directory and remove it at the end.
const fs::path kData = VZ_TEST_DATA_DIR;

// The cast relies on GetEntitiesOfClass having filtered by the class info of T. The pointers do
// not own the entities and dangle once an entity is erased, so the list has to be fetched again
// after a change.
template <class T>
std::vector<T*> ofClass(const TvnvxEntityOperFrame& f) {
  std::vector<T*> out;
  for (TvnvxEntity* e : f.GetEntitiesOfClass(&T::ClassInfo)) out.push_back(static_cast<T*>(e));
  return out;
}

std::vector<std::string> lines(const fs::path& p) { return model::Get_StringList_From_File(p.string()); }

class ModelBoard : public testing::BoardTest {
 protected:
  // The caller owns the board. The box it is attached to is shared by the tests of this fixture,
  // so what is left in it carries over from one test to the next.
  std::unique_ptr<TvnvxSurfs_and_DimsOperFramesKTM> build() {
    return CreateBoardFromFiles((kData / "setups_part.CTR").string(), (kData / "setups_part.DIM").string(),
                                (kData / "setups_part.OPT").string(), 0, false, &box, nullptr);
  }
  // Lives until the fixture has cleared the board's pick state.
  static inline testing::FakeScrollBox box;
};

TEST_F(ModelBoard, OneFramePerSetupWithTheDimensionsOfItsTransitions) {
  auto board = build();
  ASSERT_TRUE(board);
  // The order fixes the frame indices used by the tests below: 0 is the drawing, 1 the blank, 2
  // and 3 the two setups of operation 10, and 4 operation 20.
  EXPECT_EQ(board->GetOperAliasList(),
            (std::vector<std::string>{"Чертеж", "Заг.0000", "Оп. 0010", "Оп. 0010.A", "Оп. 0020"}));
  // Indices count from 0, so 10 is the last of the 11 registered classes.
  EXPECT_EQ(GetEntityClassIndex(&TvnvxEntRzRa::ClassInfo), 10);
  EXPECT_EQ(boardState().EntityClassRegistry.size(), 11u);
  // Transitions [0..3] and [4..9]: SEQNO 1 in the first, 5 in the second, -1 in both.
  auto names = [](const TvnvxEntityOperFrame& f) {
    std::vector<std::string> n;
    for (auto* d : ofClass<TvnvxEntDim>(f)) n.push_back(d->IDEdit->Caption());
    return n;
  };
  // The captions are numbered over the whole operation, not per frame, so the dimension shared by
  // both setups is L3 on each of them.
  EXPECT_EQ(names(*board->Frame(2)), (std::vector<std::string>{"L1", "L3"}));
  EXPECT_EQ(names(*board->Frame(3)), (std::vector<std::string>{"D2", "L3"}));
  EXPECT_FALSE(board->Frame(2)->IsMirrored());
  EXPECT_TRUE(board->Frame(3)->IsMirrored());
  EXPECT_EQ(board->ModelFrame(3)->Setup->OperNameCode, 42);
  // The first operation of the dimension file gets no base; the later one does.
  EXPECT_TRUE(ofClass<TvnvxEntTechBase>(*board->Frame(2)).empty());
  ASSERT_EQ(ofClass<TvnvxEntTechBase>(*board->Frame(4)).size(), 1u);
  EXPECT_EQ(board->ModelFrame(4)->TechBase->IDEdit->Caption(), "0.04");
  // Surface 3 of the drawing is background on operation 20.
  const TvnvxEntSurf* bg = board->ModelFrame(4)->FindSurfByID(3);
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->SurfAttr, SURF_ATTR_REFERENCE_COPY);
  EXPECT_EQ(ofClass<TvnvxEntBien>(*board->Frame(4)).size(), 1u);
  EXPECT_FALSE(presenter.saw("ERROR on"));
}

TEST_F(ModelBoard, FrameFilesHoldOwnSurfacesMarkOrderedDimensionsRunoutsAndSetup) {
  auto board = build();
  ASSERT_TRUE(board);
  const fs::path dir = scratchDir("board_frame_files");
  const fs::path c = dir / "f.CTR", d = dir / "f.DIM", o = dir / "f.OPR";
  TvnvxSurfs_and_DimsOperFrame& f = *board->ModelFrame(4);
  ASSERT_TRUE(f.SaveToFiles(c.string(), d.string(), o.string()));
  const auto ctr = lines(c);
  // One header and the frame's two own surfaces make three lines.
  ASSERT_EQ(ctr.size(), 3u) << "the background surface is not written";
  float mx = 0, my = 0;
  std::int32_t n = 0;
  ASSERT_TRUE(model::Read_Block_From_CTR_File(c.string(), 20, mx, my, n));
  EXPECT_EQ(n, 2);
  EXPECT_FLOAT_EQ(mx, 40.0f) << "the extents take the background surface too";
  const auto dim = lines(d);
  // Two dimension records come first and the runout record last.
  ASSERT_EQ(dim.size(), 3u);
  EXPECT_NE(dim[0].find("(\"DNAME\" . \"L0.5\" )"), std::string::npos) << "mark 1 before mark 3";
  EXPECT_NE(dim[1].find("(\"DNAME\" . \"L0.4\" )"), std::string::npos);
  EXPECT_NE(dim[0].find("(\"BIENBASE\" . 2 )(\"BIENVALUE\" . 0.02 )"), std::string::npos)
      << "the runout of the dimension's surface wins over the larger base value: " << dim[0];
  // The text position comes from the runout entity itself, since it depends on where the board
  // placed it. The rest of the record is fixed text and pins the order and form of the keys.
  EXPECT_EQ(dim[2],
            "((\"NOP\" . 20 )(\"DNAME\" . \"b\" )(\"DTYPE\" . 7 )(\"NR\" . 2 )(\"KR\" . 1 )(\"NOM\" . \"0.02\" )"
            "(\"SEQNO\" . 0 )(\"DIMTEXTX\" . " +
                model::GetFloatStr(ofClass<TvnvxEntBien>(f)[0]->ModelPoints[0].x, 2) + " )(\"DIMTEXTY\" . " +
                model::GetFloatStr(ofClass<TvnvxEntBien>(f)[0]->ModelPoints[0].y, 2) + " ))");
  // The setup of operation 20 is written with the name code 41, the full transition range and zero
  // bases. A changed default or key order fails this comparison.
  EXPECT_EQ(lines(o),
            (std::vector<std::string>{
                "((\"NOP\" . 20 )(\"UST_ID\" . \"\" )(\"UST_OPERNAMECOD\" . 41 )(\"UST_PEREHODS\" . "
                "\"[0..65535]\" )(\"UST_RZRA\" . \"RzRaEmpty\" )(\"UST_BASED\" . 0 )(\"UST_BASEDBIEN\" . 0.00 )"
                "(\"UST_BASEL\" . 0 )(\"UST_BASELBIEN\" . 0.00 )(\"UST_ZMIND\" . 0.00 )(\"UST_ZMINL\" . 0.00 )"
                "(\"UST_MIRROR\" . \"NORMAL\" )(\"UST_CAD_FILE\" . \"\" ))"}));
  // The record carries what the board does not show.
  const auto rec10 = [&] {
    // Frame 2 is the first setup of operation 10. Its record is made straight from the entity,
    // without saving a file.
    TvnvxSurfs_and_DimsOperFrame& g = *board->ModelFrame(2);
    return ofClass<TvnvxEntDim>(g)[0]->Make_ONE_dim_Fld_Key_string();
  }();
  EXPECT_NE(rec10.find("(\"RARZ\" . \"Ra1.6\" )"), std::string::npos) << rec10;
  EXPECT_NE(rec10.find("(\"GARANTGAUSS\" . 100 )(\"GARANTMINMAX\" . 90 )"), std::string::npos) << rec10;
  EXPECT_NE(rec10.find("(\"TMAR\" . 2 )"), std::string::npos);
  fs::remove_all(dir);
}

// A setup covers its transitions from its first to its last, both taken: a
// dimension of the last transition of a setup is on that setup's frame (and
// in the frame's files), not on the next one's. Setups [0..3] and [4..9] of
// operation 10; each dimension's mark lies in no setup, so only its
// transition places it.
TEST_F(ModelBoard, ASetupTakesItsFirstAndItsLastTransition) {
  const fs::path dir = scratchDir("board_setup_range");
  // The contour and options files are the common ones; the dimension file is written here so that
  // each transition number is known.
  for (const char* ext : {".CTR", ".OPT"}) fs::copy_file(kData / ("setups_part" + std::string(ext)), dir / ("p" + std::string(ext)));
  const std::string rest = "(\"DTYPE\" . 3 )(\"NR\" . 1 )(\"KR\" . 3 )(\"NOM\" . \"40.000\" )";
  std::ofstream(dir / "p.DIM")
      << "((\"NOP\" . -1000 )(\"DNAME\" . \"\" )" + rest + "(\"SEQNO\" . 0 )(\"TMAR\" . 1 )(\"METRIX\" . 20 ))\n"
      << "((\"NOP\" . 10 )(\"DNAME\" . \"L0.1\" )" + rest + "(\"SEQNO\" . 0 )(\"TMAR\" . 12 )(\"METRIX\" . 20 ))\n"
      << "((\"NOP\" . 10 )(\"DNAME\" . \"L0.2\" )" + rest + "(\"SEQNO\" . 3 )(\"TMAR\" . 12 )(\"METRIX\" . 24 ))\n"
      << "((\"NOP\" . 10 )(\"DNAME\" . \"L0.3\" )" + rest + "(\"SEQNO\" . 4 )(\"TMAR\" . 12 )(\"METRIX\" . 28 ))\n"
      << "((\"NOP\" . 10 )(\"DNAME\" . \"L0.4\" )" + rest + "(\"SEQNO\" . 9 )(\"TMAR\" . 12 )(\"METRIX\" . 32 ))\n";
  // The stream above is a temporary that closes at the end of its statement, so the dimension file
  // is complete before it is read here.
  auto board = CreateBoardFromFiles((dir / "p.CTR").string(), (dir / "p.DIM").string(), (dir / "p.OPT").string(), 0,
                                    false, &box, nullptr);
  ASSERT_TRUE(board);
  auto names = [](const TvnvxEntityOperFrame& f) {
    std::vector<std::string> n;
    for (auto* d : ofClass<TvnvxEntDim>(f)) n.push_back(d->IDEdit->Caption());
    return n;
  };
  ASSERT_EQ(board->GetOperAliasList(),
            (std::vector<std::string>{"Чертеж", "Заг.0000", "Оп. 0010", "Оп. 0010.A", "Оп. 0020"}));
  // Transitions 0 and 3 are the two ends of the first setup, 4 and 9 those of the second. Treating
  // either end as excluded would lose a dimension or move it to the other frame.
  EXPECT_EQ(names(*board->Frame(2)), (std::vector<std::string>{"L1", "L2"}));
  EXPECT_EQ(names(*board->Frame(3)), (std::vector<std::string>{"L3", "L4"}));
  // The sketch's files of each setup hold its two dimensions.
  for (const auto& [frame, first, last] : {std::tuple{2, "L0.1", "L0.2"}, std::tuple{3, "L0.3", "L0.4"}}) {
    SCOPED_TRACE(frame);
    const fs::path c = dir / "f.CTR", d = dir / "f.DIM", o = dir / "f.OPR";
    ASSERT_TRUE(board->ModelFrame(frame)->SaveToFiles(c.string(), d.string(), o.string()));
    const auto dim = lines(d);
    // Both passes save under the same three names, so a count of 2 also shows that the second save
    // replaced the first one's records.
    ASSERT_EQ(dim.size(), 2u);
    EXPECT_NE(dim[0].find(std::string("(\"DNAME\" . \"") + first + "\" )"), std::string::npos) << dim[0];
    EXPECT_NE(dim[1].find(std::string("(\"DNAME\" . \"") + last + "\" )"), std::string::npos) << dim[1];
  }
  fs::remove_all(dir);
}

TEST_F(ModelBoard, AFrameOfBackgroundSurfacesAloneWritesNothing) {
  auto board = build();
  ASSERT_TRUE(board);
  TvnvxSurfs_and_DimsOperFrame& f = *board->ModelFrame(4);
  // The runout is made the picked entity so that erasing its surface has to clear this pointer
  // too; otherwise it would point to a destroyed object.
  board::boardState().EventProc_Data.PickedEntity = ofClass<TvnvxEntBien>(f)[0];
  // Erasing its own surfaces takes the dimensions, runout and base standing on them.
  for (std::int32_t id : {1, 2}) {
    // Background copies are passed over, because the loop must erase the surfaces that belong to
    // the frame itself.
    TvnvxEntSurf* s = nullptr;
    for (auto* e : ofClass<TvnvxEntSurf>(f))
      if (e->SurfID == id && !e->HasKind(SURF_ATTR_REFERENCE_COPY)) s = e;
    ASSERT_TRUE(s);
    if (id == 1) {
      // With false as the second argument the surface is kept and the user gets a message while
      // dimensions or other entities stand on it. With true they are erased along with it.
      EXPECT_FALSE(f.EraseSurface(s, false)) << "refused while entities refer to it";
      EXPECT_TRUE(presenter.saw("сначала удалите их"));
    }
    EXPECT_TRUE(f.EraseSurface(s, true));
  }
  EXPECT_TRUE(ofClass<TvnvxEntDim>(f).empty());
  EXPECT_TRUE(ofClass<TvnvxEntDimTMAR>(f).empty());
  EXPECT_EQ(board::boardState().EventProc_Data.PickedEntity, nullptr) << "the picked runout went with its surface";
  EXPECT_TRUE(ofClass<TvnvxEntBien>(f).empty());
  EXPECT_EQ(f.TechBase, nullptr);
  const fs::path dir = scratchDir("board_background_only");
  // A frame left with background surfaces has nothing of its own to save: the call returns false
  // and creates none of the three files.
  EXPECT_FALSE(f.SaveToFiles((dir / "a.CTR").string(), (dir / "a.DIM").string(), (dir / "a.OPR").string()));
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

TEST_F(ModelBoard, EditedSurfaceNumbersRepointTheDimensionAndNeverRenumberASurface) {
  auto board = build();
  ASSERT_TRUE(board);
  TvnvxSurfs_and_DimsOperFrame& f = *board->ModelFrame(2);
  TvnvxEntDim& d = *ofClass<TvnvxEntDim>(f)[0];
  TvnvxEntSurf* s3 = f.FindSurfByID(3);
  model::TDimensionAndBienItemSet r;
  model::Init_DimensionAndBienItemSet(r);
  // No surface of the frame has the number 99, so the record is refused and the dimension keeps
  // its old second surface.
  r.KR = 99;
  EXPECT_FALSE(d.FromDimRecord(r));
  EXPECT_EQ(d.Surf2, s3);
  // A number that exists moves the dimension's reference to that surface. Surface 3 must keep its
  // own number and caption, because the edit concerns the dimension and not the surface it stood
  // on.
  r.KR = 1;
  r.RARZ = "Rz20";
  EXPECT_TRUE(d.FromDimRecord(r));
  EXPECT_EQ(d.Surf2, f.FindSurfByID(1));
  EXPECT_EQ(s3->SurfID, 3);
  EXPECT_EQ(s3->IDEdit->Caption(), "3");
  // Writing the dimension out again takes the number from the surface it now refers to and keeps
  // the new roughness text.
  model::TDimensionAndBienItemSet back;
  d.ToDimRecord(back);
  EXPECT_EQ(back.KR, 1);
  EXPECT_EQ(back.RARZ.str(), "Rz20");
}

TEST_F(ModelBoard, CopiesOfAFrameComeRightAfterItUnderTheNewNumber) {
  auto board = build();
  ASSERT_TRUE(board);
  const fs::path dir = scratchDir("board_swap");
  SetSwapFileStem(dir.string());
  TvnvxSurfs_and_DimsOperFrame* copy = board->CloneOperFrame(20, 25, true);
  ASSERT_TRUE(copy);
  // Operation 20 was at index 4, so its copy lands at 5.
  EXPECT_EQ(board->IndexOfFrame(copy), 5);
  EXPECT_EQ(copy->OperNum, 25);
  ASSERT_TRUE(copy->Setup);
  EXPECT_EQ(copy->Setup->UstID, "25");
  EXPECT_EQ(ofClass<TvnvxEntDim>(*copy).size(), 2u);
  EXPECT_EQ(ofClass<TvnvxEntBien>(*copy).size(), 1u);
  // Without the setup and with operation 10 as the source, the copy goes right after the first
  // frame of that operation, index 2, and so ahead of its second setup.
  TvnvxSurfs_and_DimsOperFrame* bare = board->CloneOperFrame(10, 12, false);
  ASSERT_TRUE(bare);
  EXPECT_EQ(board->IndexOfFrame(bare), 3);
  EXPECT_FALSE(bare->Setup);
  // The two copies make seven frames: index 5 is now operation 20 and index 6 operation 25. The
  // new number after the last frame is 30, and the one between 20 and 25 is 22.
  EXPECT_EQ(board->GetNewOperNumAfter(board->FrameCount() - 1), 30);
  EXPECT_EQ(board->GetNewOper_sID(0), "") << "no number between the drawing and operation 0";
  EXPECT_EQ(board->GetNewOper_sID(5), "Оп. 0022");
  fs::remove_all(dir);
}

TEST(GetNewOperNum, FreeNumbersBetweenTwoOperations) {
  struct Case {
    std::int32_t a, b, want;
  };
  // Between 15 and 20 the halfway number 17 is taken, while 15 and 16 leave no room and give the
  // special value. After the drawing's -1000 the first number offered is 0.
  for (const Case& c : {Case{15, 20, 17}, {15, 30, 20}, {15, 16, NO_FREE_OPER_NUM}, {-1000, 10, 0}, {-10, 40, 15}}) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
    EXPECT_EQ(GetNewOperNum(c.a, c.b, OperNumStep), c.want);
  }
}

TEST(Setups, RangeTextsRecordLinesAndOpersLines) {
  struct Case {
    const char* text;
    std::int32_t from, to;
  };
  // A missing bound becomes -11111 or 11111, which leaves that side open. Text without brackets is
  // no range and gives the full 0..65535.
  for (const Case& c : {Case{"[3..7]", 3, 7}, {"[..7]", -11111, 7}, {"[3..]", 3, 11111}, {"12", 0, 65535}}) {
    SCOPED_TRACE(c.text);
    const TPerehodRange r = ParsePerehodRange(c.text);
    EXPECT_EQ(r.From, c.from);
    EXPECT_EQ(r.To, c.to);
  }
  // The part before the dot becomes the operation number of the record and the part after it the
  // setup's own mark.
  TUstanov u("15.A");
  EXPECT_EQ(
      u.Make_ONE_OperUstanov_Fld_Key_string().rfind(
          "((\"NOP\" . 15 )(\"UST_ID\" . \"A\" )(\"UST_OPERNAMECOD\" . 41 )(\"UST_PEREHODS\" . \"[0..65535]\" )", 0),
      0u);
  TUstanov d("-1000");
  EXPECT_EQ(d.UstNo, "");
  EXPECT_EQ(d.RzRa, "RzRaEmpty");
  // The name is split at its first dot, so a later dot stays in the mark: 15.A.2 gives A.2.
  u.SetUstID("15.A.2");
  u.Mirror = true;
  // Amounts are written with two decimals, so 0.125 comes back as 0.13.
  u.BaseDBien = 0.125f;
  // The drawing's file name is cut to 50 characters when written, so the last ten of these 60 are
  // lost.
  u.CADFile = std::string(60, 'x');
  const std::string line = u.Make_ONE_OperUstanov_Fld_Key_string();
  EXPECT_NE(line.find("(\"UST_CAD_FILE\" . \"" + std::string(50, 'x') + "\" )"), std::string::npos);
  const auto back = TUstanov::CreateFromRecord(line);
  EXPECT_EQ(back->UstID, "15.A.2");
  EXPECT_EQ(back->UstNo, "A.2");
  EXPECT_TRUE(back->Mirror);
  EXPECT_FLOAT_EQ(back->BaseDBien, 0.13f);
  EXPECT_FALSE(TUstanov::CreateFromRecord("((\"NOP\" . 5 ))")->Mirror);
  // The mirror word is accepted in lower case, and a record without the key counts as not
  // mirrored.
  EXPECT_TRUE(TUstanov::CreateFromRecord("((\"NOP\" . 5 )(\"UST_MIRROR\" . \"mirror\" ))")->Mirror);
  EXPECT_EQ(TUstanov::CreateFromRecord("((\"NOP\" . 5 ))")->OperNameCode, 41);

  // An options line, place by place: what a place does not reach, or "*"
  // marks, stays zero, empty or off.
  const auto places = [](const TUstanov& u) {
    // Putting the fields into one string lets a single comparison show which place of the options
    // line went to a wrong field.
    std::ostringstream o;
    o << u.OperNameCode << '|' << u.PerehodRange.From << ".." << u.PerehodRange.To << '|' << u.RzRa << '|' << u.BaseD
      << '|' << u.BaseDBien << '|' << u.BaseL << '|' << u.BaseLBien << '|' << u.ZminD << '|' << u.ZminL << '|'
      << u.Mirror << '|' << u.CADFile;
    return o.str();
  };
  // The double comma does not make an empty place: the range still follows the name code, just as
  // in the full line below. An empty place therefore needs the asterisk, which here leaves the
  // base number 0 so that 0.05 reaches the amount after it. Blanks around Rz20 are dropped.
  const auto ini = TUstanov::CreateFromIniLine("20=42,,[1..3], Rz20 ,*,0.05");
  EXPECT_EQ(ini->UstID, "20");
  EXPECT_EQ(places(*ini), "42|1..3|Rz20|0|0.05|0|0|0|0|0|");
  const auto full = TUstanov::CreateFromIniLine("30=43,[2..4],Ra1.6,7,0.02,8,0.03,1,2,mirror,part.dwg");
  EXPECT_EQ(places(*full), "43|2..4|Ra1.6|7|0.02|8|0.03|1|2|1|part.dwg");

  TUstanov r("10");
  r.PerehodRange = {3, 7};
  model::TDimensionAndBienItemSet rec;
  // Either number is enough to place a dimension in the range 3..7: first the transition 5 alone,
  // then the mark 4 although the transition 9 lies outside. With mark 0 and transition 9 neither
  // fits.
  rec.SEQNO = 5, rec.TMAR = 0;
  EXPECT_TRUE(r.IsDimInPerehodRange(rec));
  rec.SEQNO = 9, rec.TMAR = 4;
  EXPECT_TRUE(r.IsDimInPerehodRange(rec));
  rec.TMAR = 0;
  EXPECT_FALSE(r.IsDimInPerehodRange(rec));
}

/// Every field of a setup, for comparing whole records.
auto setupFields(const TUstanov& u) {
  // The tuples are compared field by field and exactly, floats included. A field added to the
  // setup has to be added here too, or the round trip below will not notice its loss.
  return std::make_tuple(u.UstID, u.UstNo, u.OperNameCode, u.PerehodRange.From, u.PerehodRange.To, u.RzRa, u.BaseD,
                         u.BaseDBien, u.BaseL, u.BaseLBien, u.ZminD, u.ZminL, u.Mirror, u.CADFile);
}

// A setup written as a record line and read back is the same setup: every
// field holds a value of its own, so a field the writer or the reader drops
// (or takes from a neighbour's key) fails the comparison.
TEST(Setups, RecordLineRoundTripKeepsEveryField) {
  struct Row {
    const char* id;
    std::int64_t operNameCode;
    TPerehodRange range;
    const char* rzra;
    std::int32_t baseD;
    float baseDBien;
    std::int32_t baseL;
    float baseLBien, zminD, zminL;
    bool mirror;
    const char* cadFile;
  };
  // The amounts are multiples of a quarter, which two decimals and a float both hold exactly, so
  // the exact comparison is fair. The rows also cover open range bounds, a negative operation
  // number, Cyrillic text and an empty file name.
  const Row rows[] = {
      {"15.A", 42, {3, 7}, "Ra1.6", 5, 0.25f, 6, 0.5f, 0.75f, 1.25f, true, "shaft_0015.dwg"},
      {"20", 43, {-11111, 11111}, "Rz20", 8, 1.5f, 9, 2.75f, 3.5f, 4.25f, false, "Вал_0020.dwg"},
      {"-1000.Б", 7, {0, 65535}, "RzRaEmpty", 11, 5.5f, 12, 6.25f, 7.75f, 8.5f, true, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    TUstanov u(r.id);
    u.OperNameCode = r.operNameCode;
    u.PerehodRange = r.range;
    u.RzRa = r.rzra;
    u.BaseD = r.baseD;
    u.BaseDBien = r.baseDBien;
    u.BaseL = r.baseL;
    u.BaseLBien = r.baseLBien;
    u.ZminD = r.zminD;
    u.ZminL = r.zminL;
    u.Mirror = r.mirror;
    u.CADFile = r.cadFile;
    // The setup goes through its text form alone, so a value can come back only if the writer and
    // the reader agree on its key.
    const auto back = TUstanov::CreateFromRecord(u.Make_ONE_OperUstanov_Fld_Key_string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(setupFields(*back), setupFields(u));
  }
}

}  // namespace
}  // namespace vz::board
