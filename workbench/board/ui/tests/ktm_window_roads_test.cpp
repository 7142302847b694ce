// The board window as a new user meets it: a dimension picked with the
// palette between surfaces that cannot carry one (one surface twice, two
// directions) is refused with a sentence and leaves nothing behind; the
// window opens inside the laptop screen it is shown on, with the palette's
// button, the save button and the status line in reach; and the board
// follows the project when another one replaces it.
//
// The program runs on three offscreen screens (its ctest environment names
// them): a desk screen of 1920 × 1080, then 1280 × 800 and 1366 × 768.

#include "workbench/board/board_actions.h"
#include "workbench/board/board_procedures.h"
#include "workbench/board/board_state.h"
#include "workbench/board/dim_entity.h"
#include "workbench/board/mark_entities.h"
#include "workbench/board/surf_entity.h"
#include "workbench/board/tests/board_test_util.h"
#include "workbench/cad/expcad_dims.h"
#include "workbench/board/ui/board_scroll_box.h"
#include "workbench/board/ui/ktm_window.h"
#include "workbench/board/ui/tool_palette.h"
#include "workbench/model/model_state.h"
#include "workbench/model/options_table.h"
#include "workbench/model/ttr_operations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace vz::board::ui {
namespace {

namespace fs = std::filesystem;
const fs::path kData = VZ_TEST_DATA_DIR;

class KtmRoads : public testing::BoardTest {
 protected:
#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
  KtmRoads() {
    dir = fs::temp_directory_path() / ("vz_ktm_roads_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* ext : {".CTR", ".DIM", ".OPT"})
      fs::copy(kData / ("board" + std::string(ext)), dir / ("b" + std::string(ext)));
    window = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = window.get();
  }
#pragma GCC diagnostic pop
  ~KtmRoads() override {
    Free_KTM(window.get());
    boardState().frm_KTM = nullptr;
    window.reset();
    model::clearTtrOperations();
    fs::remove_all(dir);
  }
  bool build() { return Create_KTM_via_ProjectFiles(window.get(), (dir / "b").string(), false, false); }

  void click(const TvnvxEntity* e) {
    auto* label = dynamic_cast<QtEntityLabel*>(e->IDEdit.get());
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  }
  std::size_t dimensions() const {
    return window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size();
  }
  // The drawing's surfaces: two of one direction and one of another.
  void pickSurfaces(TvnvxEntSurf*& a, TvnvxEntSurf*& b, TvnvxEntSurf*& across) {
    a = b = across = nullptr;
    for (TvnvxEntity* e : window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntSurf::ClassInfo)) {
      auto* s = static_cast<TvnvxEntSurf*>(e);
      if (!a) a = s;
      else if (!b && s->SurfDir == a->SurfDir) b = s;
      else if (!across && s->SurfDir != a->SurfDir) across = s;
    }
  }

  fs::path dir;
  std::unique_ptr<Tfrm_KTM> window;
};

std::string text(const QLabel* l) { return l->text().toStdString(); }

// «Размер» on the palette, then a surface twice: nothing is made, the box
// says why, the status line says no dimension was made, and the first
// surface stays picked, so that another second surface still makes one.
TEST_F(KtmRoads, ThePalettesDimensionRefusesTheSameSurfaceTwice) {
  ASSERT_TRUE(build());
  window->show();
  TvnvxEntSurf *a, *b, *across;
  pickSurfaces(a, b, across);
  ASSERT_TRUE(a && b);
  const std::size_t before = dimensions();
  window->ToolsPalette()->Button("tb_MakeDim")->click();
  click(a);
  click(a);
  const std::string n = std::to_string(a->SurfID);
  EXPECT_EQ(presenter.shown, std::vector<std::string>{"Размер не создан: начало и конец размера — одна и та же "
                                                      "поверхность (" +
                                                      n +
                                                      ").\nВыберите другую вторую (целевую) поверхность или нажмите "
                                                      "Esc, чтобы отказаться от размера."});
  EXPECT_EQ(dimensions(), before);
  EXPECT_EQ(window->StatusTag(), STATUS_ERROR);
  EXPECT_EQ(text(window->statusText()), "Размер не создан: поверхность " + n +
                                            " выбрана дважды. Выберите другую вторую поверхность (Esc — отказ).");
  EXPECT_FALSE(window->StatusTimerEnabled());
  // The pick goes on from the first surface.
  click(b);
  ASSERT_EQ(dimensions(), before + 1);
  const auto* made =
      static_cast<const TvnvxEntDim*>(window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).back());
  EXPECT_EQ(made->Surf1, a);
  EXPECT_EQ(made->Surf2, b);
  EXPECT_EQ(text(window->statusText()), KTM_MADE_FOLLOW_UP);
}

// «Биение» on the palette, then one surface twice: no runout of a surface
// against itself (a row the runout calculation stops on) is made; the box
// and the status line say why, and another second surface makes the runout.
TEST_F(KtmRoads, ThePalettesRunoutRefusesTheSameSurfaceTwice) {
  ASSERT_TRUE(build());
  window->show();
  TvnvxEntSurf *a, *b, *across;
  pickSurfaces(a, b, across);
  ASSERT_TRUE(a && across);
  const auto runouts = [&] { return window->KTM_CurrentFrame->GetEntitiesOfClass(&TvnvxEntBien::ClassInfo).size(); };
  const std::size_t before = runouts();
  window->ToolsPalette()->Button("tb_MakeBien")->click();
  click(a);
  click(a);
  const std::string n = std::to_string(a->SurfID);
  EXPECT_EQ(presenter.shown, std::vector<std::string>{"Биение не создано: поверхность и база биения — одна и та же "
                                                      "поверхность (" +
                                                      n +
                                                      ").\nВыберите другую вторую поверхность или нажмите Esc, "
                                                      "чтобы отказаться от биения."});
  EXPECT_EQ(runouts(), before);
  EXPECT_EQ(window->StatusTag(), STATUS_ERROR);
  EXPECT_EQ(text(window->statusText()), "Биение не создано: поверхность " + n +
                                            " выбрана дважды. Выберите другую вторую поверхность (Esc — отказ).");
  // A runout may join a face and a diameter: the pick goes on to one of another direction.
  click(across);
  EXPECT_EQ(runouts(), before + 1);
  EXPECT_EQ(text(window->statusText()), KTM_MADE_FOLLOW_UP + std::string(". ") + MSG_RUNOUT_NOT_CALCULATED)
      << "the project's runout calculation is off";
}

// A runout made with the runout calculation off says that the calculation
// will leave it aside (and the board built by it will not show it); with
// the calculation on it says only that it was made.
TEST_F(KtmRoads, ARunoutMadeWithTheRunoutCalculationOffSaysTheCalculationLeavesItAside) {
  model::Init_Options_At_Program_Start();
  const std::int32_t option = model::modelState().OPT_IND_PRINBIEN;
  ASSERT_GE(option, 0) << "the options table names the runout calculation";
  struct Case {
    const char* value;
    std::string status;
  };
  const Case cases[] = {
      {"0", KTM_MADE_FOLLOW_UP + std::string(". ") + MSG_RUNOUT_NOT_CALCULATED},
      {"", KTM_MADE_FOLLOW_UP + std::string(". ") + MSG_RUNOUT_NOT_CALCULATED},
      {"1", KTM_MADE_FOLLOW_UP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    model::Set_Option_Value(option, c.value);
    ASSERT_TRUE(build());
    window->show();
    TvnvxEntSurf *a, *b, *across;
    pickSurfaces(a, b, across);
    window->ToolsPalette()->Button("tb_MakeBien")->click();
    click(a);
    click(across);
    EXPECT_EQ(text(window->statusText()), c.status);
  }
  model::Reset_Options_State();
}

// «ХТО» on the palette and a surface: the layer asks its thickness at once.
// Given, the drawing's row the save takes from the board is the surface,
// the layer's surface (its number + 200) and the thickness, the form the
// kernel reads a treatment layer in; not given, no layer is made and the
// user is told why (a layer row without a thickness stops the calculation).
TEST_F(KtmRoads, ThePalettesTreatmentLayerAsksItsThicknessAndItsRowIsTheLayersForm) {
  struct Case {
    const char* what;
    bool accepted;
    const char *nom, *bo, *ho;
    bool made;
  };
  const Case cases[] = {
      {"a thickness with its deviations", true, "0.5", "0.1", "0", true},
      {"the editor closed", false, "0.5", "", "", false},
      {"no thickness", true, "", "", "", false},
      {"a thickness of no size", true, "0", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(build());
    window->show();
    TvnvxSurfs_and_DimsOperFrame* f = window->KTM_CurrentFrame;
    ASSERT_TRUE(f->IsDrawingFrame());
    TvnvxEntSurf *a, *b, *across;
    pickSurfaces(a, b, across);
    const auto dims = [&] { return f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo).size(); };
    const std::size_t before = dims();
    int asked = 0;
    KtmActions().Dialogs.DimEdit = [&](tables::TDimEditState& s) {
      ++asked;
      s.edDimNom = c.nom, s.edDimBO = c.bo, s.edDimHO = c.ho;
      return c.accepted;
    };
    presenter.shown.clear();
    window->ToolsPalette()->Button("tb_MakeDim_XTO_COAT")->click();
    click(a);
    KtmActions().Dialogs.DimEdit = nullptr;
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(dims(), before + (c.made ? 1 : 0));
    if (!c.made) {
      EXPECT_EQ(presenter.shown, std::vector<std::string>{MSG_LAYER_NO_THICKNESS});
      EXPECT_EQ(text(window->statusText()), MSG_LAYER_NO_THICKNESS);
      EXPECT_EQ(window->StatusTag(), STATUS_ERROR);
      continue;
    }
    EXPECT_EQ(text(window->statusText()), KTM_MADE_FOLLOW_UP);
    // The layer is a surface only an operation gives: the user hears, as the
    // row is made, that the technology needs a row producing the layer.
    const std::string n = std::to_string(a->SurfID), l = std::to_string(a->SurfID + 200);
    EXPECT_EQ(presenter.shown, std::vector<std::string>{
                                   "Слой ХТО поверхности " + n + " создан: строка таблицы «Чертеж» «" + n + ", " + l +
                                   ", 0.5, 0.1, 0».\nДля расчета в таблице «Технология» нужна строка операции "
                                   "ХТО, которая получает поверхность " +
                                   l + " (слой поверхности " + n + "): без нее расчет остановится."});
    // The frame as the save writes it, read back as the save reads it for «Чертеж».
    const std::string stem = (dir / "swap").string();
    ASSERT_TRUE(f->SaveToFiles(stem + ".CTR", stem + ".DIM", stem + ".OPR"));
    model::TGridValues rows;
    cad::Read_TKR_Dims_From_expCAD_File(rows, stem + ".DIM", cad::TKR_Column_List(), false);
    const auto cellOf = [](const model::TRowValues& r, int col) {
      for (const auto& v : r)
        if (v.ColIndex == col) return model::trimBlanks(v.CellText);
      return std::string("?");
    };
    const std::string layer = std::to_string(a->SurfID + 200);
    int found = 0;
    for (const model::TRowValues& r : rows) {
      if (cellOf(r, 2) != layer) continue;
      ++found;
      EXPECT_EQ(cellOf(r, 1), std::to_string(a->SurfID));
      EXPECT_EQ(cellOf(r, 3), "0.5");
      EXPECT_EQ(cellOf(r, 4), "0.1");
      EXPECT_EQ(cellOf(r, 5), "0");
    }
    EXPECT_EQ(found, 1) << "one row from surface " << a->SurfID << " to its layer " << layer;
  }
}

// Surfaces of two directions: the box names both with their kinds and
// directions, and the status line never says that something was made.
TEST_F(KtmRoads, ThePalettesDimensionRefusesSurfacesOfTwoDirectionsInWords) {
  ASSERT_TRUE(build());
  window->show();
  TvnvxEntSurf *a, *b, *across;
  pickSurfaces(a, b, across);
  ASSERT_TRUE(a && across);
  const std::size_t before = dimensions();
  window->ToolsPalette()->Button("tb_MakeDim")->click();
  click(a);
  click(across);
  const auto named = [](const TvnvxEntSurf* s) {
    return "поверхность " + std::to_string(s->SurfID) + " (" + model::GetSURFliteralType(s->SurfType) +
           ") — направление " + std::to_string(s->SurfDir);
  };
  EXPECT_EQ(presenter.shown,
            std::vector<std::string>{"Размер не создан: его поверхности лежат в разных направлениях расчета: " +
                                     named(a) + ", " + named(across) +
                                     ".\nРазмер связывает только поверхности одного направления.\nВыберите другую "
                                     "вторую (целевую) поверхность или нажмите Esc, чтобы отказаться от размера."});
  for (const std::string& shown : presenter.shown) EXPECT_EQ(shown.find("DIR SURF"), std::string::npos);
  EXPECT_EQ(dimensions(), before);
  EXPECT_EQ(window->StatusTag(), STATUS_ERROR);
  const std::string da = std::to_string(a->SurfDir);
  EXPECT_EQ(text(window->statusText()), "Размер не создан: поверхности " + std::to_string(a->SurfID) + " и " +
                                            std::to_string(across->SurfID) + " лежат в разных направлениях (" + da +
                                            " и " + std::to_string(across->SurfDir) +
                                            "). Выберите вторую поверхность направления " + da + " (Esc — отказ).");
  EXPECT_FALSE(window->StatusTimerEnabled()) << "no follow-up note is due";
  // Esc gives the pick up: a later click on a surface makes nothing.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  click(b);
  EXPECT_EQ(dimensions(), before);
}

// The board window shown on each screen: inside its available area, as
// large as the design where it fits, with «Панель», «Сохранить» and the
// status line on the screen. The grabs go to the test artefacts.
TEST_F(KtmRoads, TheWindowOpensInsideALaptopScreenWithItsCommandsInReach) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 3) << "the program's environment gives three offscreen screens";
  const fs::path art = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(art);
  for (QScreen* screen : screens) {
    const QRect area = screen->availableGeometry();
    SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
    auto w = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = w.get();
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(w.get(), (dir / "b").string(), false, false));
    // Where the window manager would put a new window: the screen's top left.
    w->move(area.topLeft());
    w->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->screen(), screen);
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(w->width(), std::min(Tfrm_KTM::DESIGN_WIDTH, area.width() - (frame.width() - w->width())));
    struct Part {
      const char* what;
      QWidget* widget;
    };
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbKTM_2"));
    ASSERT_TRUE(bar);
    const Part parts[] = {{"«Панель»", bar->findChild<QToolButton*>(QStringLiteral("sb_ToolBar"))},
                          {"«Сохранить»", w->findChild<QPushButton*>(QStringLiteral("btExportToETAPS_TABLE"))},
                          {"the status line", w->findChild<QWidget*>(QStringLiteral("stbarKTM"))}};
    for (const Part& p : parts) {
      ASSERT_NE(p.widget, nullptr) << p.what;
      EXPECT_TRUE(p.widget->isVisible()) << p.what;
      const QRect on(p.widget->mapToGlobal(QPoint(0, 0)), p.widget->size());
      EXPECT_TRUE(area.contains(on)) << p.what << " at " << on.x() << "," << on.y() << " " << on.width() << "x"
                                     << on.height();
      EXPECT_TRUE(w->geometry().contains(on)) << p.what;
    }
    // The status line is tall enough to read its prompt.
    w->Show_KTM_Status_Prompt(PROMPT_FIRST_BASE_SURFACE, KTM_MADE_FOLLOW_UP);
    QApplication::processEvents();
    EXPECT_GE(w->statusText()->height(), w->statusText()->fontMetrics().height());
    const std::string name = "window_on_" + std::to_string(area.width()) + "x" + std::to_string(area.height()) + ".png";
    EXPECT_TRUE(w->grab().save(QString::fromStdString((art / name).string())));
    Free_KTM(w.get());
    boardState().frm_KTM = window.get();
  }
  // The first size is the design's where the screen has room for it.
  const QRect big(0, 0, 1920, 1080);
  EXPECT_EQ(Tfrm_KTM::FirstGeometry(big, QSize(16, 40), QPoint(10, 10)),
            QRect(10, 10, Tfrm_KTM::DESIGN_WIDTH, Tfrm_KTM::DESIGN_HEIGHT));
  // A window placed partly off a small screen comes back onto it.
  EXPECT_EQ(Tfrm_KTM::FirstGeometry(QRect(0, 24, 1280, 776), QSize(16, 40), QPoint(300, 200)), QRect(0, 24, 1264, 736));
}

// A board built while the window has never been shown (the first
// calculation of a run) fits the screen's window as a board built later
// does, with every label inside the board's area; «Панель» then opens the
// palette at its first click, its left edge at the right panel's left
// where the screen has room for it, over none of the board's labels.
TEST_F(KtmRoads, TheFirstBuildFitsLikeALaterOneAndThePaletteLeavesTheLabelsFree) {
  const fs::path art = fs::path(VZ_BIN_DIR).parent_path() / "test-artefacts" / "board_window";
  fs::create_directories(art);
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
    auto w = std::make_unique<Tfrm_KTM>();
    boardState().frm_KTM = w.get();
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(w.get(), (dir / "b").string(), false, false));
    w->move(area.topLeft());
    w->ShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    KtmScrollBoxWidget* box = w->VORScrollBox();
    const auto labelsOutside = [&] {
      std::string out;
      for (QLineEdit* e : box->findChildren<QLineEdit*>())
        if (e->isVisible() && !box->rect().contains(e->geometry()))
          out += " «" + e->text().toStdString() + "» at " + std::to_string(e->x()) + "," + std::to_string(e->y());
      return out;
    };
    const std::vector<float> first = [&] {
      std::vector<float> v;
      for (int i = 0; i < w->KTM_Model->FrameCount(); ++i)
        v.insert(v.end(), {w->KTM_Model->ModelFrame(i)->Scale, w->KTM_Model->ModelFrame(i)->Origin.x,
                           w->KTM_Model->ModelFrame(i)->Origin.y});
      return v;
    }();
    EXPECT_EQ(labelsOutside(), "");
    const std::string name = "first_build_on_" + std::to_string(area.width()) + "x" + std::to_string(area.height());
    EXPECT_TRUE(w->grab().save(QString::fromStdString((art / (name + ".png")).string())));
    // The same files built again into the shown window.
    ASSERT_TRUE(Create_KTM_via_ProjectFiles(w.get(), (dir / "b").string(), false, false));
    QApplication::processEvents();
    std::vector<float> later;
    for (int i = 0; i < w->KTM_Model->FrameCount(); ++i)
      later.insert(later.end(), {w->KTM_Model->ModelFrame(i)->Scale, w->KTM_Model->ModelFrame(i)->Origin.x,
                                 w->KTM_Model->ModelFrame(i)->Origin.y});
    ASSERT_EQ(first.size(), later.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], later[i], 1e-3f * std::abs(later[i]) + 1e-3f) << i;
    EXPECT_EQ(labelsOutside(), "");

    auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbKTM_2"));
    auto* commands = w->findChild<QToolBar*>(QStringLiteral("tb_KTM_1"));
    ASSERT_TRUE(bar && commands);
    QWidget* button = bar->findChild<QToolButton*>(QStringLiteral("sb_ToolBar"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    Tfrm_objects_manage_tools* palette = w->ToolsPalette();
    ASSERT_TRUE(palette->isVisible()) << "the first click shows the palette";
    QApplication::processEvents();
    const QRect placed = palette->frameGeometry();
    EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                       << placed.height();
    const int panelLeft = commands->mapToGlobal(QPoint(0, 0)).x();
    // Its left edge at the right panel's left, or as near to it as the screen lets it be.
    if (panelLeft + placed.width() <= area.right() + 1) EXPECT_EQ(placed.left(), panelLeft);
    else EXPECT_LT(placed.left(), panelLeft);
    for (QLineEdit* e : box->findChildren<QLineEdit*>())
      if (e->isVisible()) {
        EXPECT_FALSE(placed.intersects(QRect(e->mapToGlobal(QPoint(0, 0)), e->size())))
            << "«" << e->text().toStdString() << "» under the palette";
      }
    // A sentence longer than the window is wide leaves the window on the screen.
    w->Show_KTM_Status_Error(std::string(40, ' ') + KTM_MADE_FOLLOW_UP + ". " + MSG_RUNOUT_NOT_CALCULATED + ". " +
                             MSG_LAYER_NO_THICKNESS + " " + MSG_LAYER_NO_THICKNESS);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().width() << " wide with a long status line";
    Free_KTM(w.get());
    boardState().frm_KTM = window.get();
  }
}

// «Открыть» replaces the project: the main window frees the board and gives
// it an empty one. An open board window closes, its list holds the empty
// board's one frame instead of the old operations, and its save says why it
// cannot save (no board built yet), not disk space or rights.
TEST_F(KtmRoads, TheBoardFollowsAnotherProjectAndItsSaveSaysTheTrueReason) {
  ASSERT_TRUE(build());
  window->ShowWindow();
  window->SetOperIndex(2);
  window->Show_KTM_Status_Prompt(PROMPT_FIRST_BASE_SURFACE, KTM_MADE_FOLLOW_UP);
  ASSERT_GT(window->rgOpers()->count(), 1);
  Free_KTM(window.get());
  Create_Empty_KTM(window.get());
  EXPECT_FALSE(window->isVisible()) << "the old project's board is gone with it";
  EXPECT_EQ(window->OperItems(), std::vector<std::string>{"Чертеж"});
  ASSERT_EQ(window->rgOpers()->count(), 1);
  EXPECT_EQ(window->rgOpers()->item(0)->text().toStdString(), "Чертеж");
  EXPECT_EQ(window->rgOpers()->currentRow(), 0);
  EXPECT_EQ(window->KTM_CurrentFrame, window->KTM_Model->ModelFrame(0));
  EXPECT_EQ(text(window->statusText()), "");
  window->ShowWindow();
  presenter.shown.clear();
  window->findChild<QPushButton*>(QStringLiteral("btExportToETAPS_TABLE"))->click();
  EXPECT_EQ(presenter.shown, std::vector<std::string>{MSG_BOARD_EMPTY});
  EXPECT_FALSE(presenter.saw("свободное место"));
}

// A frame that has surfaces but no dimension, and one without a setup, are
// named as such; only a failed write speaks of the disk.
TEST_F(KtmRoads, ASaveTheFrameCannotGiveSaysWhatTheFrameLacks) {
  ASSERT_TRUE(build());
  TvnvxSurfs_and_DimsOperFrame* f = window->KTM_CurrentFrame;
  for (TvnvxEntity* d : f->GetEntitiesOfClass(&TvnvxEntDim::ClassInfo)) f->RemoveEntity(d);
  presenter.shown.clear();
  EXPECT_FALSE(window->actSaveCurrentOperExecute());
  EXPECT_EQ(presenter.shown, std::vector<std::string>{MSG_FRAME_NO_DIMENSIONS});
  window->SetOperIndex(2);
  window->KTM_CurrentFrame->SetSetup(nullptr);
  presenter.shown.clear();
  EXPECT_FALSE(window->actSaveCurrentOperExecute());
  EXPECT_EQ(presenter.shown, std::vector<std::string>{MSG_FRAME_NO_SETUP});
}

}  // namespace
}  // namespace vz::board::ui
