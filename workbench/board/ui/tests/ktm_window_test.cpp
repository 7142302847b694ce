// The board window over a board of six frames (the drawing, the blank,
// operation 10 with two setups, 20 and 30): building it through the board
// procedures, the pictures of every frame, the operation list and its
// rename, the dimension strip and the status lamp.

#include "workbench/board/ui/ktm_window.h"

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/model_board.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/board/ui/entity_popup_menu.h"
#include "workbench/board/ui/tool_palette.h"
#include "workbench/model/grid_model.h"
#include "workbench/model/model_readers.h"
#include "workbench/model/ttr_operations.h"
#include "workbench/runs/runs_state.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::board::ui {
namespace {

namespace fs = std::filesystem;
// Source of the board fixtures; the tests below only copy from it and work on the copies.
const fs::path kData = VZ_TEST_DATA_DIR;

// Base for the window tests: each test gets its own folder with a copy of the board's files, a
// fresh window registered in the shared board state, and a build() it calls when it wants a model.
// The window starts without one, which some tests rely on.
class KtmWindow : public testing::BoardTest {
 protected:
  KtmWindow() {
    // The process id keeps concurrent runs apart, and clearing the folder first drops whatever an
    // earlier process with the same id left behind.
    dir = fs::temp_directory_path() / ("vz_ktm_window_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The copies change name as well as place: board.CTR becomes b.CTR, so that stem plus an
    // extension names each file. Tests may delete or write next to them freely.
    for (const char* ext : {".CTR", ".DIM", ".OPT"})
      fs::copy(kData / ("board" + std::string(ext)), dir / ("b" + std::string(ext)));
    stem = (dir / "b").string();
    // The board's copies of a frame go through swap files, by default in the
    // machine's temporary folder where every concurrent run writes its own.
    SetSwapFileStem(dir.string());
    // The board procedures also reach the window through boardState(), so the raw pointer is
    // published as soon as the window exists. The unique_ptr keeps ownership.
    window = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = window.get();
  }
  // Order matters here: the board is freed while its window is alive and still registered, the
  // shared pointer is cleared before the window dies, and the operations, which are process-wide,
  // are emptied so that the next test starts clean. The folder goes last.
  ~KtmWindow() override {
    Free_KTM(window.get());
    boardState().frm_KTM = nullptr;
    window.reset();
    model::clearTtrOperations();
    fs::remove_all(dir);
  }
  // The first flag turns the preparation from a calculation's files on, as
  // APreparedBuildSaysWhyInItsFault does; here the contour is read as it lies on disk. Returns
  // false when no board could be built.
  bool build() { return Create_KTM_via_ProjectFiles(window.get(), stem, false, false); }

  fs::path dir;
  std::string stem;
  std::unique_ptr<Tfrm_KTM> window;
};

// The mask drops the alpha byte, so 0xFFFFFFFF and 0x00FFFFFF both count as white.
bool isWhite(QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; }

// Pixels of a colour inside a region, counted by a plain scan.
int count(const QImage& img, QRect r, const std::function<bool(QRgb)>& pred) {
  int n = 0;
  // Clipping keeps pixel() inside the image. A region wholly outside becomes an empty QRect, whose
  // bottom lies above its top, and the count is 0.
  r = r.intersected(img.rect());
  // QRect's bottom and right are inclusive, hence <=: a region with top 0 and height 22 scans rows
  // 0 to 21.
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
  return n;
}

TEST_F(KtmWindow, BuiltBoardFillsTheListAndShowsItsFirstFrame) {
  ASSERT_TRUE(build());
  // The position in this list is also the index of the model's frame, which the other tests use: 0
  // is the drawing, 2 is operation 10, 4 is operation 20.
  EXPECT_EQ(window->OperItems(),
            (std::vector<std::string>{"Чертеж", "Заг.0000", "Оп. 0010", "Оп. 0010.A", "Оп. 0020", "Оп. 0030"}));
  EXPECT_EQ(window->rgOpers()->count(), 6);
  EXPECT_EQ(window->OperIndex(), 0);
  EXPECT_EQ(window->KTM_CurrentFrame, window->KTM_Model->ModelFrame(0));
  EXPECT_EQ(boardState().KTM_ContourFileName, stem + ".CTR");
  // Choosing an operation shows its frame, hides the old one and rebuilds the strip.
  window->rgOpers()->setCurrentRow(2);
  EXPECT_EQ(window->KTM_CurrentFrame, window->KTM_Model->ModelFrame(2));
  EXPECT_FALSE(window->KTM_Model->ModelFrame(0)->FrameVisible);
  ASSERT_EQ(window->Strip.Cells.size(), 2u);
  EXPECT_EQ(window->Strip.Cells[0].Prefix, "L1:");
  EXPECT_EQ(window->Strip.Cells[0].Nom, "40");
  // A second build frees the first board; a missing contour file builds none.
  fs::remove(stem + ".CTR");
  EXPECT_FALSE(build());
  EXPECT_FALSE(window->KTM_Model);
  EXPECT_TRUE(presenter.saw("BAD Create KTM Error!!!"));
}

// A build from a calculation's files says in its fault what went wrong, so
// that a run without windows can fail on it; the window goes on with the
// kernel's own contour as before.
TEST_F(KtmWindow, APreparedBuildSaysWhyInItsFault) {
  auto& last = runs::runsState().LAST_Kernod_Calc_Number;
  // The number is shared by the process, so it is put back at the end. The checks in between are
  // EXPECTs, which do not leave the test early and skip the restore.
  const std::int32_t saved = last;
  struct Case {
    std::int32_t calc;
    // A fault does not always mean failure: calculation 1 reports one and still gives a board.
    bool built;
    std::string fault;  ///< how the fault begins
  };
  const Case cases[] = {
      // No surfaces table: the contour of the sketch run cannot be prepared.
      {1, true, "BAD Preproc CTR Error!!!: контур " + stem + ".CTR не подготовлен по координатам таблицы поверхностей"},
      {0, false, "в таблице поверхностей проекта меньше двух поверхностей: координаты контура " + stem + ".LTR"},
      {3, false, "BAD Create KTM Error!!!: по файлам " + stem + ".ETR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calc);
    last = c.calc;
    // A leftover text shows that the build overwrites the fault rather than appending to it or
    // leaving it alone.
    std::string fault = "earlier";
    EXPECT_EQ(Create_KTM_via_ProjectFiles(window.get(), stem, true, false, &fault), c.built);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // message is free to vary.
    EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
  EXPECT_TRUE(presenter.saw("BAD Preproc CTR Error!!!"));
  // Without the preparation nothing is said.
  std::string fault = "earlier";
  EXPECT_TRUE(Create_KTM_via_ProjectFiles(window.get(), stem, false, false, &fault));
  EXPECT_EQ(fault, "");
  last = saved;
}

TEST_F(KtmWindow, EveryFrameIsWrittenAsAPictureWithItsAliasAndTheStrip) {
  // Before any build there is no model, and the export returns an empty result instead of a list.
  EXPECT_FALSE(Write_ALL_OperFrames_To_PNG_Files(window.get(), stem));
  ASSERT_TRUE(build());
  // Selecting row 4 first makes the later check of row 5 meaningful: the export itself must have
  // moved the selection.
  window->rgOpers()->setCurrentRow(4);
  const float scale = window->KTM_Model->ModelFrame(1)->Scale;
  // The spaces around the stem must be trimmed, since the expected names are built from the bare
  // stem.
  auto list = Write_ALL_OperFrames_To_PNG_Files(window.get(), "  " + stem + " ");
  ASSERT_TRUE(list);
  // The drawing takes the stem alone, the others add an underscore and the four-digit number; the
  // setup letter turns to lower case, so "Оп. 0010.A" ends in _0010.a.png.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Чертеж", stem + ".png"},        {"Заг.0000", stem + "_0000.png"},
      {"Оп. 0010", stem + "_0010.png"}, {"Оп. 0010.A", stem + "_0010.a.png"},
      {"Оп. 0020", stem + "_0020.png"}, {"Оп. 0030", stem + "_0030.png"}};
  EXPECT_EQ(*list, expected);
  // Every picture has one size, taken from the scroll box's client area plus two fixed extra
  // heights, whatever the frame shows.
  const int w = window->VORScrollBox()->ClientWidth();
  const int h = window->VORScrollBox()->ClientHeight() + PICTURE_EXTRA_CLIENT_HEIGHT + PICTURE_EXTRA_HEIGHT;
  // Copies are kept under the build tree for viewing by eye, because the fixture's folder is
  // deleted after the test.
  const fs::path keep = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(keep);
  for (const auto& [alias, file] : *list) {
    QImage img(QString::fromStdString(file));
    ASSERT_FALSE(img.isNull()) << file;
    EXPECT_EQ(img.size(), QSize(w, h)) << file;
    // The alias in blue at the top right, the part drawn below it.
    EXPECT_GT(count(img, {w - 150, 0, 150, 22}, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; }), 10) << file;
    // The scan starts at row 25, below the 22 rows searched for the alias, so the alias text
    // cannot pass for the drawn part.
    EXPECT_GT(count(img, {0, 25, w, h - 25}, [](QRgb p) { return !isWhite(p); }), 200) << file;
    fs::copy_file(file, keep / fs::path(file).filename(), fs::copy_options::overwrite_existing);
  }
  // Operation 10's strip at the bottom of its picture, in blue.
  QImage op10(QString::fromStdString(stem + "_0010.png"));
  EXPECT_GT(count(op10, {0, h - 30, w, 30}, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; }), 20);
  // The list comes back to the last frame; the others keep their flags and scale.
  EXPECT_EQ(window->OperIndex(), 5);
  EXPECT_FALSE(window->KTM_Model->ModelFrame(1)->FrameVisible);
  EXPECT_FLOAT_EQ(window->KTM_Model->ModelFrame(1)->Scale, scale);
  // An unwritable file gives an "ERROR" entry and the export goes on.
  auto bad = Write_ALL_OperFrames_To_PNG_Files(window.get(), (dir / "missing" / "b").string());
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->size(), 6u);
  for (const auto& e : *bad) EXPECT_EQ(e.first, PICTURE_ERROR_NAME);
}

// An empty board still has a current frame, the drawing, so the export works on it and writes the
// one file named by the bare stem.
TEST_F(KtmWindow, EmptyBoardHasOneDrawingFrameAndOnePicture) {
  Create_Empty_KTM(window.get());
  ASSERT_TRUE(window->KTM_Model);
  EXPECT_EQ(window->KTM_Model->FrameCount(), 1);
  EXPECT_EQ(window->KTM_CurrentFrame->OperNum, DRAWING_OPER_NUM);
  auto list = Write_ALL_OperFrames_To_PNG_Files(window.get(), stem);
  ASSERT_TRUE(list);
  EXPECT_EQ(*list, (TPictureList{{"Чертеж", stem + ".png"}}));
}

// Adds an operations table to the window fixture, so that a rename can be followed in the table as
// well as in the frame and the list. The table is registered before any test calls build().
class KtmRename : public KtmWindow {
 protected:
  KtmRename() {
    model::setupTableGrid(g, model::GRID_TTR);
    // Row 0 is set apart from the operations; the loop appends 10, 20 and 30 as rows 1 to 3, with
    // the number in column 1.
    g.setRowCount(1);
    model::Set_TKR_TTR_Grids(nullptr, &g);
    for (const char* op : {"10", "20", "30"}) {
      const int r = g.rowCount();
      g.setRowCount(r + 1);
      g.setCell(1, r, op);
    }
  }
  // The table goes before the board that the base fixture frees: the
  // process's operation index must not point at it meanwhile.
  ~KtmRename() override { model::Set_TKR_TTR_Grids(nullptr, nullptr); }
  // Reads column 1 back from row 1 on, so the result holds the operation numbers in table order.
  std::vector<std::string> ops() {
    std::vector<std::string> out;
    for (int r = 1; r < g.rowCount(); ++r) out.push_back(g.cell(1, r));
    return out;
  }
  model::GridModel g;
};

TEST_F(KtmRename, OutOfSequenceWarnsAndStillRenamesAndANonNumberIsRefused) {
  ASSERT_TRUE(build());
  window->SetOperIndex(4);
  ASSERT_EQ(window->KTM_CurrentFrame->OperNum, 20);
  // Renaming takes two steps: this one checks that the current frame may be renamed and opens the
  // panel, the next applies the typed text and closes it.
  EXPECT_TRUE(window->actRenameOperExecute());
  EXPECT_TRUE(window->actRenameOperEditButtonExecute(" 15 "));
  EXPECT_FALSE(window->RenamePanelVisible);
  // The warning carries the trimmed number, "15" and not " 15 ", and does not stop the rename:
  // frame, list item and table cell all change together.
  EXPECT_TRUE(presenter.saw(std::string(MSG_RENAME_NOT_OF_SEQUENCE) + "15"));
  EXPECT_EQ(window->KTM_CurrentFrame->OperNum, 15);
  EXPECT_EQ(window->OperItems()[4], "Оп. 0015");
  EXPECT_EQ(ops(), (std::vector<std::string>{"10", "15", "30"}));

  // Emptying the recorded messages makes the next checks see only what the refusals say.
  presenter.shown.clear();
  // Text that merely starts with a digit is refused whole, leaving both the frame and the table at
  // 15.
  EXPECT_FALSE(window->actRenameOperEditButtonExecute("1a"));
  EXPECT_TRUE(presenter.saw(MSG_RENAME_NOT_A_NUMBER));
  EXPECT_EQ(window->KTM_CurrentFrame->OperNum, 15);
  EXPECT_EQ(ops(), (std::vector<std::string>{"10", "15", "30"}));
  // A number the table already has, and the drawing, are refused too.
  EXPECT_FALSE(window->actRenameOperEditButtonExecute("30"));
  EXPECT_TRUE(presenter.saw(std::string(MSG_RENAME_DOUBLE_NAME) + "30"));
  // For the drawing the refusal comes at the first step, before any new number is asked for.
  window->SetOperIndex(0);
  EXPECT_FALSE(window->actRenameOperExecute());
  EXPECT_TRUE(presenter.saw(MSG_OPERS_PREVENT_ERASE_DETAIL));
}

// F1 anywhere in the board window asks its owner for the board's help page,
// once per press; a window without an owner's help does nothing.
TEST_F(KtmWindow, F1AsksForTheBoardsHelp) {
  ASSERT_TRUE(build());
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F1);  // no owner: nothing happens
  int asked = 0;
  window->OnShowHelp = [&asked] { ++asked; };
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_EQ(asked, 1);
  QTest::keyClick(window->rgOpers(), Qt::Key_F1);
  EXPECT_EQ(asked, 2) << "F1 from the operation list too";
  // The handler holds a reference to the local counter, and the window outlives this function, so
  // it is detached before the counter goes.
  window->OnShowHelp = nullptr;
}

// The strip's text and font rules work without a window or a board, so a plain test is enough.
TEST(DimStrip, DeviationSignsDrawingCellsAndFontLimits) {
  // Only an unsigned number gains a plus; a sign already there is kept, and an empty deviation
  // stays empty.
  const std::pair<const char*, const char*> signs[] = {{"0.1", "+0.1"}, {"-0.05", "-0.05"}, {"", ""}, {"+0.2", "+0.2"}};
  for (const auto& [in, out] : signs) EXPECT_EQ(SignedDeviationText(in), out) << in;
  TDimParamsStrip s;
  s.Build(DRAWING_OPER_NUM, {"A1", "40", "+0.1", "-0.1"});
  // For the drawing the prefix is hidden and the name "A1" takes the place of the nominal "40",
  // unlike operation 10, whose cell shows "L1:" and "40".
  EXPECT_TRUE(s.Cells[0].PrefixHidden);
  EXPECT_EQ(s.Cells[0].Nom, "A1");
  s.BigFont = 10;
  // A negative wheel step enlarges: 10 becomes 11, and the small font follows at 6. With the first
  // argument false the wheel is not taken.
  EXPECT_TRUE(s.MouseWheel(true, -120));
  EXPECT_EQ(s.BigFont, 11);
  EXPECT_EQ(s.SmallFont, 6);
  EXPECT_FALSE(s.MouseWheel(false, -120));
  // The sizes stop at 3 and 25: a step down from 3 and a step up from 25 are both refused, and the
  // false result says so.
  s.BigFont = 3;
  EXPECT_FALSE(s.MouseWheel(true, 120));
  s.BigFont = 25;
  EXPECT_FALSE(s.MouseWheel(true, -120));
  EXPECT_EQ(s.BigFont, 25);
}

TEST_F(KtmWindow, StatusLampPromptFollowUpAndZoomAboveZero) {
  window->Show_KTM_Status_Prompt("Укажите поверхность", "Поверхность выбрана");
  EXPECT_EQ(window->StatusTag(), STATUS_PROMPT);
  EXPECT_FALSE(window->StatusTimerEnabled());
  // Clearing a prompt that has a follow-up text shows that text as a warning and starts the timer,
  // instead of going straight to idle.
  window->Clear_KTM_Status(false);
  EXPECT_EQ(window->StatusTag(), STATUS_WARN);
  EXPECT_EQ(window->StatusText(), "Поверхность выбрана");
  EXPECT_TRUE(window->StatusTimerEnabled());
  // The tick is called directly, so the test does not wait for the real timer.
  window->StatusTimerTick();
  EXPECT_EQ(window->StatusTag(), STATUS_IDLE);
  EXPECT_FALSE(window->StatusTimerEnabled());

  ASSERT_TRUE(build());
  TvnvxSurfs_and_DimsOperFrame* f = window->KTM_CurrentFrame;
  const float s = f->Scale;
  // Added to the scale, -s would leave exactly 0; such a change is ignored.
  window->Change_KTM_Frame_Scale(-s);
  EXPECT_FLOAT_EQ(f->Scale, s);
  // A copy, since the frame's own origin moves below. Both key presses come before the check, so a
  // shift of exactly one step shows that the unrelated key moves nothing sideways.
  const TPointF o = f->Origin;
  window->FormKeyDown(TKtmKey::Other, true);
  window->FormKeyDown(TKtmKey::Right, true);
  EXPECT_FLOAT_EQ(f->Origin.x, o.x + KTM_KEY_MOVE_STEP);
  const fs::path art = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(art);
  window->grab().save(QString::fromStdString((art / "window.png").string()));
}

// Texts of the visible actions in menu order; the popup hides items instead of removing them, so
// hidden ones must be skipped.
std::vector<std::string> visibleItems(const QMenu& m) {
  std::vector<std::string> out;
  for (const QAction* a : m.actions())
    if (a->isVisible()) out.push_back(a->text().toStdString());
  return out;
}

TEST(EntityPopupKinds, EditAndEraseOnlyForTheEditableKinds) {
  for (int kind : {-65535, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
    // Kind 7 sits between editable kinds but is not one itself. The last two flags stay false for
    // all the kinds tried, negative ones included.
    const bool editable = kind == 4 || kind == 5 || kind == 6 || (kind >= 8 && kind <= 10);
    EXPECT_EQ(SetPopupItems_By_EntityKind(kind), (TPopupItems{editable, editable, false, false})) << kind;
  }
}

TEST_F(KtmWindow, SurfaceLabelPopupOffersEditAndEraseAndEraseRemovesIt) {
  ASSERT_TRUE(build());
  TvnvxSurfs_and_DimsOperFrame* frame = window->KTM_CurrentFrame;
  const auto surfs = frame->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  ASSERT_FALSE(surfs.empty());
  auto* label = dynamic_cast<QtEntityLabel*>(surfs[0]->IDEdit.get());
  ASSERT_NE(label, nullptr);
  KtmEntityPopupMenu* menu = window->PopupMenu_KTM();
  // Until it is adapted to an entity the menu offers nothing.
  EXPECT_TRUE(visibleItems(*menu).empty());
  // A right click on the label opens the board's popup, not the field's edit menu.
  std::vector<std::string> offered;
  // The timer is armed before the event is sent, because opening the popup holds up sendEvent
  // until the menu closes. The callback reads the items while the menu is open, then closes it to
  // let the test go on.
  QTimer::singleShot(50, menu, [&] {
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
    offered = visibleItems(*menu);
    menu->close();
  });
  QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(100, 100));
  QApplication::sendEvent(label->widget(), &ev);
  EXPECT_EQ(offered, (std::vector<std::string>{"Редактировать", "Удалить"}));
  // The entity must survive the closing of the menu, as the erase item triggered below acts on it.
  EXPECT_EQ(menu->PopupEntity(), surfs[0]);
  const std::size_t before = frame->Entities.size();
  menu->Item(1)->trigger();
  EXPECT_LT(frame->Entities.size(), before);
  // Only the old list's size is used from here on; its first pointer belongs to the erased
  // surface.
  EXPECT_TRUE(frame->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo).size() < surfs.size());
  EXPECT_EQ(menu->PopupEntity(), nullptr);
  EXPECT_TRUE(visibleItems(*menu).empty());  // until the next opening adapts it
}

TEST_F(KtmWindow, DimensionLabelPopupErasesTheDimension) {
  ASSERT_TRUE(build());
  TvnvxSurfs_and_DimsOperFrame* frame = window->KTM_CurrentFrame;
  const auto dims = frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo);
  ASSERT_FALSE(dims.empty());
  KtmEntityPopupMenu* menu = window->PopupMenu_KTM();
  // Adapting the menu directly gives the same items as a right click, without opening a popup and
  // its event loop.
  ASSERT_TRUE(menu->AdaptTo(*dims[0]->IDEdit));
  EXPECT_EQ(visibleItems(*menu), (std::vector<std::string>{"Редактировать", "Удалить"}));
  menu->Item(1)->trigger();
  EXPECT_EQ(frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size(), dims.size() - 1);
}

TEST_F(KtmWindow, EditItemRunsTheDimensionEditorAndThePaletteFollowsTheWindow) {
  ASSERT_TRUE(build());
  auto* dim = static_cast<TvnvxEntDim*>(window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).at(0));
  // Stands in for the modal editor: it fills in the nominal and returns true, as if the user had
  // accepted. The hook is shared by the process, so it is cleared after use.
  KtmActions().Dialogs.DimEdit = [](tables::TDimEditState& s) {
    s.edDimNom = "55";
    return true;
  };
  KtmEntityPopupMenu* menu = window->PopupMenu_KTM();
  ASSERT_TRUE(menu->AdaptTo(*dim->IDEdit));
  // Item 0 is the edit entry: it passes through the hook and the accepted "55" ends up in the
  // dimension itself.
  menu->Item(0)->trigger();
  EXPECT_EQ(dim->Nom, "55");
  EXPECT_TRUE(visibleItems(*menu).empty());
  KtmActions().Dialogs.DimEdit = nullptr;

  window->show();
  Tfrm_objects_manage_tools* palette = window->ToolsPalette();
  auto* button = window->findChild<QAction*>(QStringLiteral("sb_ToolBar"));
  ASSERT_NE(button, nullptr);
  button->trigger();
  ASSERT_TRUE(palette->isVisible());
  // The flag drops at the first showing, when the palette is given its place; later showings leave
  // the position alone, as the end of the test checks.
  EXPECT_FALSE(palette->FirstShow());
  QApplication::processEvents();
  const fs::path art = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(art);
  palette->grab().save(QString::fromStdString((art / "palette.png").string()));
  // A shift away from the initial place, as a user's drag would make. The position is read back
  // afterwards, so the last check compares with where the palette really landed.
  palette->move(palette->pos() + QPoint(40, 30));
  const QPoint moved = palette->pos();
  window->hide();
  EXPECT_FALSE(palette->isVisible()) << "the palette goes with the board window";
  window->show();
  EXPECT_TRUE(palette->isVisible());
  // The palette came back with the window, so this press hides it and the next one shows it again.
  button->trigger();
  EXPECT_FALSE(palette->isVisible());
  button->trigger();
  EXPECT_EQ(palette->pos(), moved) << "placed on the first use only";
}

TEST_F(KtmWindow, PaletteDimensionButtonAndTwoLabelClicksMakeADimension) {
  ASSERT_TRUE(build());
  window->show();
  TvnvxSurfs_and_DimsOperFrame* frame = window->KTM_CurrentFrame;
  const std::size_t before = frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size();
  QToolButton* make = window->ToolsPalette()->Button("tb_MakeDim");
  ASSERT_NE(make, nullptr);
  // The button starts a mode that waits for two surfaces; the prompt shows that it is waiting for
  // the first.
  make->click();
  EXPECT_EQ(window->statusText()->text().toStdString(), PROMPT_FIRST_BASE_SURFACE);
  const auto surfs = frame->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo);
  ASSERT_GE(surfs.size(), 3u);
  // The order of the clicks decides the ends: the first label gives Surf1, the second Surf2.
  // Skipping surfs[1] shows that the surfaces need not be neighbours.
  for (TvnvxEntity* s : {surfs[0], surfs[2]}) {
    auto* label = dynamic_cast<QtEntityLabel*>(s->IDEdit.get());
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  }
  const auto dims = frame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo);
  ASSERT_EQ(dims.size(), before + 1);
  // The new dimension is the last in the frame's list, and it starts with the placeholder caption.
  const auto* made = static_cast<const TvnvxEntDim*>(dims.back());
  EXPECT_EQ(made->Surf1, surfs[0]);
  EXPECT_EQ(made->Surf2, surfs[2]);
  EXPECT_EQ(made->IDEdit->Caption(), NEW_DIM_CAPTION);
}

}  // namespace
}  // namespace vz::board::ui

namespace vz::board::ui {
namespace {

TEST_F(KtmWindow, ThePaletteButtonTogglesThePaletteOnAClick) {
  window->resize(1366, 794);
  window->ShowWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbKTM_2"));
  ASSERT_TRUE(bar);
  QAction* action = nullptr;
  // The search goes through this toolbar's own actions, because widgetForAction finds a button
  // only for an action the bar holds.
  for (QAction* a : bar->actions())
    if (a->objectName() == QStringLiteral("sb_ToolBar")) action = a;
  ASSERT_TRUE(action);
  QWidget* button = bar->widgetForAction(action);
  ASSERT_TRUE(button);
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_GT(button->width(), 4);
  Tfrm_objects_manage_tools* palette = window->ToolsPalette();
  ASSERT_TRUE(palette);
  // The checks compare with the starting state, so they test the toggle itself.
  const bool before = palette->isVisible();
  // A real mouse click on the button's widget also covers its being shown, enabled and reachable,
  // which triggering the action would bypass.
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_NE(palette->isVisible(), before) << "the first click shows the palette";
  // Where the user sees it: on the screen, beside the window's right toolbar.
  const QRect screen = window->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(palette->frameGeometry()))
      << palette->frameGeometry().x() << "," << palette->frameGeometry().y() << " " << palette->frameGeometry().width()
      << "x" << palette->frameGeometry().height();
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  EXPECT_EQ(palette->isVisible(), before) << "the second hides it again";
}

}  // namespace
}  // namespace vz::board::ui
