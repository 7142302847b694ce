// The board's editing commands on a board of a drawing and operation 15,
// driven by label clicks through the pick state: the make commands and
// their prompts, drawing a surface, the label popup with edit and erase,
// group dimensioning with the values asked, and stepping through operations.

#include "workbench/board/board_actions.h"

#include "workbench/board/board_state.h"
#include "workbench/board/board_window.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_board.h"
#include "workbench/board/model_frame.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"

#include <gtest/gtest.h>

namespace vz::board {
namespace {

// Stands in for the board's form: it hands out a fake scroll box and gives no bitmap, so the
// commands run without a real window.
class FakeWindow : public TKtmWindow {
 public:
  TKtmScrollBox* ScrollBox() override { return &box; }
  std::unique_ptr<TPictureBitmap> CreatePicture() override { return nullptr; }
  testing::FakeScrollBox box;
};

// Gives each test a board of two frames, the drawing at list index 0 and operation 15 at index 1,
// with the same three surfaces on both. Surfaces 1 and 3 have direction 1 and lie at x 0 and 40;
// surface 2 has direction 0 and joins them at y 15. Every dimension expected between two surfaces
// therefore runs from 1 to 3.
class BoardActions : public testing::BoardTest {
 protected:
  BoardActions() {
    // The commands are reached through a free function and not held by the fixture, so they are
    // cleared at both ends to keep hooks and popup state from passing between tests.
    clearKtmActions();
    w.KTM_Model = std::make_unique<TvnvxSurfs_and_DimsOperFramesKTM>();
    w.KTM_Model->AttachToScrollBox(&w.box, nullptr, {0, 0}, {100, 100});
    drawing = w.KTM_Model->AddFrameToBoard(std::make_unique<TvnvxSurfs_and_DimsOperFrame>("-1000"));
    op = w.KTM_Model->AddFrameToBoard(std::make_unique<TvnvxSurfs_and_DimsOperFrame>("15"));
    for (auto* f : {drawing, op}) {
      // Two faces across the axis and the outer diameter between them.
      addSurf(*f, 1, 1, {0, 0}, {0, 15});
      addSurf(*f, 3, 1, {40, 0}, {40, 15});
      addSurf(*f, 2, 0, {0, 15}, {40, 15});
    }
    w.SetOperItems(w.KTM_Model->GetOperAliasList());
    // The list has to be filled before an index can be chosen. Index 1 makes operation 15 the
    // frame shown, which is the one the commands work on.
    w.SetOperIndex(1);
    act().LinkTo_KTM_Form(&w);
  }
  ~BoardActions() override {
    clearKtmActions();
    // The current frame is a plain pointer to a frame the model owns, so it is dropped before the
    // model is destroyed.
    w.KTM_CurrentFrame = nullptr;
    w.KTM_Model.reset();
  }
  static TKtmActions& act() { return KtmActions(); }
  TvnvxEntSurf* addSurf(TvnvxSurfs_and_DimsOperFrame& f, std::int32_t id, std::int32_t dir, TPointF p1, TPointF p2) {
    return static_cast<TvnvxEntSurf*>(
        f.AddEntity(std::make_unique<TvnvxEntSurf>(id, 1, dir, 1, p1, p2, SURF_LINE_WIDTH, 0.0f, 0.0f)));
  }
  // Sends both halves of a left click to the label through the current pick state, as the board
  // would. A failed assertion here leaves only this helper, and the calling test runs on.
  static void click(TvnvxEntity* e) {
    ASSERT_TRUE(e && e->IDEdit);
    board::TEventProc& ep = *board::boardState().CURRENT_EventProc;
    ep.EntityEditMouseDown(*e->IDEdit, board::TMouseButton::mbLeft, 0, 1, 1);
    ep.EntityEditMouseUp(*e->IDEdit, board::TMouseButton::mbLeft, 0, 1, 1);
  }
  template <class T>
  std::vector<T*> all(const TvnvxSurfs_and_DimsOperFrame& f) const {
    std::vector<T*> out;
    // The downcast holds because the frame was asked for entities of T's own class reference.
    for (auto* e : f.GetEntitiesOfClass(&T::ClassInfo)) out.push_back(static_cast<T*>(e));
    return out;
  }

  FakeWindow w;
  TvnvxSurfs_and_DimsOperFrame* drawing = nullptr;
  TvnvxSurfs_and_DimsOperFrame* op = nullptr;
};

// Runs each make command on the same frame without resetting it, so entities pile up from case to
// case. The first case leaves one dimension, and the last case, which also makes a dimension,
// starts from a count of 1 and must reach 2.
TEST_F(BoardActions, MakeCommandsPromptAndThePickedSurfacesGetTheEntity) {
  struct Case {
    void (TKtmActions::*run)();
    const char* prompt;
    TEntityClassRef made;
    std::vector<std::int32_t> picks;
  };
  const Case cases[] = {
      {&TKtmActions::ac_MakeDimExecute, PROMPT_FIRST_BASE_SURFACE, &TvnvxEntDim::ClassInfo, {1, 3}},
      {&TKtmActions::ac_MakeBienExecute, PROMPT_FIRST_BASE_SURFACE, &TvnvxEntBien::ClassInfo, {1, 3}},
      {&TKtmActions::ac_MakeTechBaseExecute, PROMPT_SYMBOL_SURFACE, &TvnvxEntTechBase::ClassInfo, {1}},
      {&TKtmActions::ac_MakeRzRaExecute, PROMPT_SYMBOL_SURFACE, &TvnvxEntRzRa::ClassInfo, {2}},
      {&TKtmActions::ac_MakeDim_XTO_COATExecute, PROMPT_XTO_SURFACE, &TvnvxEntDim::ClassInfo, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    const std::size_t before = op->GetEntitiesOfClass(c.made).size();
    (act().*c.run)();
    EXPECT_EQ(w.StatusText(), c.prompt);
    EXPECT_EQ(w.StatusTag(), STATUS_PROMPT);
    EXPECT_EQ(w.KTM_FollowUpMessage, KTM_MADE_FOLLOW_UP);
    // The picks go in order, the first becoming Surf1 and the last Surf2.
    for (std::int32_t n : c.picks) click(op->FindSurfByID(n));
    const auto made = op->GetEntitiesOfClass(c.made);
    ASSERT_EQ(made.size(), before + 1);
    if (c.made == &TvnvxEntDim::ClassInfo) {
      const auto* d = static_cast<const TvnvxEntDim*>(made.back());
      // With a single pick, front and back are the same element, so the last case expects surface
      // 2 at both ends and the treatment type.
      EXPECT_EQ(d->Surf1->SurfID, c.picks.front());
      EXPECT_EQ(d->Surf2->SurfID, c.picks.back());
      EXPECT_EQ(d->DimType, c.picks.size() == 1 ? model::DIM_TREATMENT : NEW_DIM_TYPE);
    }
    // A sign is made by one click; a later click on another label makes nothing more.
    click(op->FindSurfByID(3));
    EXPECT_EQ(op->GetEntitiesOfClass(c.made).size(), before + 1);
  }
  EXPECT_TRUE(all<TvnvxEntDim>(*drawing).empty()) << "the commands work on the frame shown";
}

// The fixture starts on operation 15, so the first attempt to draw a surface is refused with an
// error status. The same command succeeds once index 0 brings up the drawing.
TEST_F(BoardActions, CommandsNeedAFrameAndSurfacesAreDrawnOnTheDrawingOnly) {
  act().ac_MakeSurfExecute();
  EXPECT_EQ(w.StatusTag(), STATUS_ERROR);
  EXPECT_EQ(w.StatusText(), MSG_SURF_ONLY_ON_DRAWING);
  w.SetOperIndex(0);
  act().ac_MakeSurfExecute();
  EXPECT_EQ(w.StatusText(), PROMPT_DRAW_SURFACE);
  EXPECT_EQ(board::boardState().EventProc_Data.Mode, board::_em_Make_Line);

  w.KTM_CurrentFrame = nullptr;
  EXPECT_TRUE(act().IfBadOperFrame());
  EXPECT_TRUE(presenter.saw(MSG_IF_BAD_OPER_FRAME));
  // The notices so far are dropped so that the final check covers only the calls made with no form
  // linked.
  presenter.shown.clear();
  act().LinkTo_KTM_Form(nullptr);
  EXPECT_TRUE(act().IfBadOperFrame());
  act().ac_MakeDimsExecute();
  EXPECT_TRUE(presenter.shown.empty()) << "silent without a board";
}

// Follows one dimension from the pick through the popup to editing and erasing, all by way of
// KTM_PopupEntity, which the popup sets and the commands act on.
TEST_F(BoardActions, PopupAfterAPickOpensAtTheLabelAndEditsOrErasesItsEntity) {
  TvnvxEntSurf* s1 = op->FindSurfByID(1);
  TvnvxEntity* dim = op->AddDimension(s1, op->FindSurfByID(3));
  ASSERT_NE(dim, nullptr);
  TEntityLabel* openedAt = nullptr;
  TPopupItems shown{};
  // Both hooks write to locals of this test, so the latest label and menu items can be compared
  // after each command.
  act().Popup.OpenAtLabel = [&](TEntityLabel& l) { openedAt = &l; };
  act().Popup.SetItems = [&](const TPopupItems& items) { shown = items; };

  act().ac_AnyEntitySelectExecute();
  click(dim);
  EXPECT_EQ(openedAt, dim->IDEdit.get());
  EXPECT_EQ(shown, (TPopupItems{true, true, false, false}));
  EXPECT_EQ(act().KTM_PopupEntity, dim);
  EXPECT_EQ(board::boardState().EventProc_Data.Mode, board::_em_NONE_select) << "the pick ends as the popup opens";
  // The popup's own opening after the pick does not adapt it again, the next one does.
  EXPECT_FALSE(act().PopupFilterOn);
  // The surface's label is passed on purpose: with the filter off, the call leaves the dimension
  // as the popup entity and only switches the filter back on.
  act().SetMenuItems_PopupMenu_KTM_via_EntityType(s1->IDEdit.get());
  EXPECT_EQ(act().KTM_PopupEntity, dim);
  EXPECT_TRUE(act().PopupFilterOn);

  // Edit: the dimension editor's values go into the dimension; Cancel changes nothing.
  bool accept = false;
  // The hook fills in its values even when it returns false, so the first edit shows that a
  // cancelled dialog's state is thrown away and not merely left untouched. It captures accept by
  // reference, which lets the same hook confirm the second time.
  act().Dialogs.DimEdit = [&](tables::TDimEditState& s) {
    s.edDimNom = "42.5";
    s.edDimBO = "0.1";
    return accept;
  };
  act().ac_EntityEditExecute();
  EXPECT_NE(static_cast<TvnvxEntDim*>(dim)->Nom, "42.5");
  accept = true;
  act().ac_EntityEditExecute();
  EXPECT_EQ(static_cast<TvnvxEntDim*>(dim)->Nom, "42.5");
  EXPECT_EQ(static_cast<TvnvxEntDim*>(dim)->BO, "0.1");
  EXPECT_EQ(shown, (TPopupItems{})) << "no item until the next opening adapts the menu";

  // The dimension leaves the frame here, so the dim pointer is not used again below.
  act().ac_EntityEraseExecute();
  EXPECT_TRUE(all<TvnvxEntDim>(*op).empty());
  EXPECT_EQ(act().KTM_PopupEntity, nullptr);
  EXPECT_EQ(shown, (TPopupItems{}));
}

TEST_F(BoardActions, EditingSurfacesAndSignsKeepsTheirDataSound) {
  TvnvxEntSurf* s2 = op->FindSurfByID(2);
  act().SetMenuItems_PopupMenu_KTM_via_EntityType(s2->IDEdit.get());
  std::string number = "3";
  // The number is captured by reference, so changing it to 7 later changes what the same hook
  // answers. With 3 the edit collides with the existing surface and number 2 stays; 7 is free and
  // reaches both the surface and its label.
  act().Dialogs.SurfEdit = [&](tables::TSurfEditState& s) {
    s.edSurfID = number;
    return true;
  };
  act().ac_EntityEditExecute();
  EXPECT_TRUE(presenter.saw("3: "));
  EXPECT_TRUE(presenter.saw("Поверхность 3 уже есть на эскизе")) << "two surfaces of one number are refused";
  EXPECT_EQ(s2->SurfID, 2);
  number = "7";
  act().SetMenuItems_PopupMenu_KTM_via_EntityType(s2->IDEdit.get());
  act().ac_EntityEditExecute();
  EXPECT_EQ(s2->SurfID, 7);
  EXPECT_EQ(s2->IDEdit->Caption(), "7");

  auto* base = static_cast<TvnvxEntTechBase*>(op->AddTechBase(op->FindSurfByID(1)));
  act().SetMenuItems_PopupMenu_KTM_via_EntityType(base->IDEdit.get());
  // The copy is taken before the hook types its value, so each element shows how the dialog was
  // filled when it opened. The second one carries 0.05 from the first edit.
  std::vector<TBaseBienRzRaDialog> seen;
  act().Dialogs.SymbolEdit = [&](TBaseBienRzRaDialog& d) {
    seen.push_back(d);
    d.edObjectNom = "0.05";
    return true;
  };
  act().ac_EntityEditExecute();
  EXPECT_EQ(base->IDEdit->Caption(), "0.05");
  act().SetMenuItems_PopupMenu_KTM_via_EntityType(base->IDEdit.get());
  act().ac_EntityEditExecute();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].edObjectID, SYMBOL_NAME_TECH_BASE);
  EXPECT_EQ(seen[0].edSurfNR, "1");
  EXPECT_EQ(seen[0].edSurfKR, SYMBOL_NO_SURFACE_TEXT);
  EXPECT_EQ(seen[1].edObjectNom, "0.05") << "the dialog shows the value typed last time";

  // A popup entity that goes with its surface is forgotten by the commands.
  op->EraseSurface(op->FindSurfByID(1), true);
  EXPECT_EQ(act().KTM_PopupEntity, nullptr);
  // No expectation follows: the point is that editing with no popup entity simply returns.
  act().ac_EntityEditExecute();
}

TEST_F(BoardActions, GroupDimensioningOffersSortedNumbersAndMakesTheTickedPairsWithTheirValues) {
  // Surface 0 lies between the others and has their direction, yet the dialog must offer only 1, 2
  // and 3. The fixture adds them as 1, 3, 2, so the offered list also shows the sorting.
  addSurf(*op, 0, 1, {20, 0}, {20, 15});
  act().MakeDims.edOperZmin = "0.35";  // typed at an earlier showing
  std::vector<std::string> offered;
  act().Dialogs.DimEdit = [](tables::TDimEditState& s) {
    s.edDimID = "A1";
    s.edDimNom = "40";
    s.edDimBO = "0.1";
    s.edDimHO = "-0.2";
    s.rgDimTypeIndex = 0;
    return true;
  };
  act().Dialogs.MakeDims = [&](TMakeDimsDialog& d) {
    offered = d.Items;
    EXPECT_EQ(d.edOperZmin, "0.35");
    EXPECT_EQ(d.edOperIT, OPER_COMMON_IT_TEXT);
    // Indexes count through the offered list, so 0 is surface 1 and 2 is surface 3. The click
    // handler runs after the start surface is set, since the end surfaces allowed depend on it.
    d.rgSurfNRIndex = 0;  // surface 1
    rgSurfNRClick(d);
    d.rgSurfKRIndex = 2;  // surface 3
    d.cbAskDimParams = true;
    // The same pair is added three times, the first with values asked through DimEdit and the
    // others without. Unticking the third leaves two dimensions to be made.
    EXPECT_TRUE(bbMakeDimClick(d));
    d.cbAskDimParams = false;
    EXPECT_TRUE(bbMakeDimClick(d));
    EXPECT_TRUE(bbMakeDimClick(d));
    d.Checked[2] = false;
    return true;
  };
  act().ac_MakeDimsExecute();
  EXPECT_EQ(offered, (std::vector<std::string>{"1", "2", "3"}));
  const auto dims = all<TvnvxEntDim>(*op);
  ASSERT_EQ(dims.size(), 2u) << "one dimension per ticked pair";
  EXPECT_EQ(dims[0]->IDEdit->Caption(), "A1");
  EXPECT_EQ(dims[0]->Nom, "40");
  EXPECT_EQ(dims[0]->BO, "0.1");
  EXPECT_EQ(dims[0]->HO, "-0.2");
  // DimEdit never sets this value; it comes from the operation default typed before the dialog
  // opened.
  EXPECT_EQ(dims[0]->ZMin, "0.35");
  EXPECT_EQ(dims[0]->DimType, NEW_DIM_TYPE);
  EXPECT_EQ(dims[0]->Geom.Offset, MAKE_DIMS_METRIX);
  EXPECT_EQ(dims[1]->IDEdit->Caption(), NEW_DIM_CAPTION) << "a pair without values is the usual new dimension";
  // Both ends are folded into one number: 1 * 10 + 3 = 13.
  for (auto* d : dims) EXPECT_EQ(d->Surf1->SurfID * 10 + d->Surf2->SurfID, 13);

  // A frame of one surface offers nothing.
  w.SetOperIndex(0);
  // The loop runs over a separate list of pointers, so removing entities from the frame does not
  // disturb it. Only surface 1 is left, too few for a pair.
  for (auto* s : all<TvnvxEntSurf>(*drawing))
    if (s->SurfID != 1) drawing->RemoveEntity(s);
  act().ac_MakeDimsExecute();
  EXPECT_TRUE(presenter.saw(MSG_MAKE_DIMS_NOT_ENOUGH));
}

// Works on the dialog's state alone, without a board. The directions are 1, 0, 1, 1, so surfaces
// 1, 3 and 4 can be paired with each other and surface 2 with none.
TEST(MakeDimsDialog, SameDirectionPairsOnlyAndTypedDefaultsStay) {
  testing::RecordingPresenter presenter;
  os::ScopedDialogPresenter scope(presenter);
  TMakeDimsDialog d;
  Reset_MakeDims(d, DRAWING_ALIAS);
  Fill_MakeDims_Surfaces(d, {"1", "2", "3", "4"}, {1, 0, 1, 1});
  EXPECT_EQ(d.lbSurfNR, "1");
  EXPECT_EQ(d.lbSurfKR, "2");
  // For start surface 1, the surface itself is closed as well as surface 2, which has the other
  // direction.
  EXPECT_EQ(d.rgSurfKREnabled, (std::vector<bool>{false, false, true, true}));
  d.rgSurfNRIndex = 1;
  rgSurfNRClick(d);
  EXPECT_EQ(d.rgSurfKREnabled, (std::vector<bool>{false, false, false, false})) << "2 is the only X surface";
  d.rgSurfKRIndex = 0;
  EXPECT_FALSE(bbMakeDimClick(d));
  EXPECT_TRUE(presenter.saw(MSG_MAKE_DIM_DIFF_DIRS));
  // Index 2 on both sides is surface 3 twice, refused as a dimension from a surface to itself.
  d.rgSurfNRIndex = d.rgSurfKRIndex = 2;
  EXPECT_FALSE(bbMakeDimClick(d));
  EXPECT_TRUE(presenter.saw(MSG_MAKE_DIM_DOUBLE));
  // Each refusal says in words what is wrong, with the surfaces it is about.
  EXPECT_EQ(presenter.shown,
            (std::vector<std::string>{
                "Размер не создан: его поверхности лежат в разных направлениях расчета: поверхность 2 — направление 0, "
                "поверхность 1 — направление 1.\nРазмер связывает только поверхности одного направления: выберите "
                "обрабатываемую поверхность среди доступных.",
                "Размер не создан: начало и конец размера — одна и та же поверхность (3).\nВыберите другую "
                "обрабатываемую поверхность."}));
  EXPECT_TRUE(d.CheckCaptions.empty());

  Set_MakeDims_Oper_Defaults(d, "0.2", "14");
  // Stands for a value typed by the user. Setting the same defaults again must not put 14 back,
  // and the pair made below takes 12.
  d.edOperIT = "12";
  Set_MakeDims_Oper_Defaults(d, "0.2", "14");
  EXPECT_EQ(d.edOperIT, "12");
  d.rgSurfKRIndex = 3;
  ASSERT_TRUE(bbMakeDimClick(d));
  ASSERT_TRUE(bbMakeDimClick(d));
  EXPECT_EQ(d.CheckCaptions, (std::vector<std::string>{"3-4", "3-4"})) << "the same pair twice is two pairs";
  TMakeDimsValues v;
  // Pairs count from 0, so 1 is the second of the two and 2 is past the end, which returns false.
  ASSERT_TRUE(Get_Dim_From_MakeDims(d, 1, v));
  EXPECT_EQ(v.nr, "3");
  EXPECT_EQ(v.kr, "4");
  EXPECT_EQ(v.nom, "?");
  EXPECT_EQ(v.it, "12");
  EXPECT_EQ(v.zmin, "0.2");
  EXPECT_EQ(v.type, MAKE_DIMS_DIM_TYPE);
  EXPECT_EQ(d.Dims[1].Pairs[3].first, 6) << "name and nominal belong to the nominal column";
  EXPECT_FALSE(Get_Dim_From_MakeDims(d, 2, v));
}

// The tag is the step through the frame list, 1 forward and -1 back. At either end the step is
// ignored, so the frame and the list index stay together.
TEST_F(BoardActions, NextAndPreviousOperationMoveTheListWithTheFrame) {
  act().ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(1);
  EXPECT_EQ(w.KTM_CurrentFrame, op) << "no frame after the last";
  act().ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(-1);
  EXPECT_EQ(w.KTM_CurrentFrame, drawing);
  EXPECT_EQ(w.OperIndex(), 0);
  EXPECT_EQ(act().KTM_ActionFrame, drawing);
  act().ac_KTM_Next_Prev_Operation_Execute_Via_ActionTag(-1);
  EXPECT_EQ(w.KTM_CurrentFrame, drawing);
}

}  // namespace
}  // namespace vz::board
