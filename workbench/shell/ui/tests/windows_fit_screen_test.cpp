// Every window and dialog of the workbench opens inside the available area
// of the screen it opens on: the windows the program makes at its start
// (found as the application's top-level windows) and those made on demand
// (print preview, comparison of results, record editors, chain windows, the
// graph pick window, the column chooser), each shown on every screen where
// a window manager would put it, at the screen's top left, and where it
// would lie centred on a main window at the bottom right corner.
//
// Its own ctest entry runs it on three offscreen screens: a desk screen of
// 1920 × 1080, then the laptop screens 1280 × 800 and 1366 × 768.

#include "graphview/ui/graph_pick_window.h"
#include "graphview/ui/graph_saveas_dialog.h"
#include "workbench/cad/ui/cad_forms.h"
#include "workbench/dialogs/message_dialogs.h"
#include "workbench/dialogs/screen_fit.h"
#include "workbench/dimchain/ui/assembly_window.h"
#include "workbench/dimchain/ui/calc_mode_dialog.h"
#include "workbench/model/model_state.h"
#include "workbench/model/ui/model_ui_state.h"
#include "workbench/model/ui/options_window.h"
#include "workbench/runs/ui/print_preview_window.h"
#include "workbench/runs/ui/results_view_window.h"
#include "workbench/runs/ui/rezults_diff_window.h"
#include "workbench/shell/ui/grid_columns_dialog.h"
#include "workbench/shell/ui/main_window.h"
#include "workbench/shell/ui/memo_fix_font.h"
#include "workbench/shell/ui/record_editor_windows.h"
#include "workbench/shell/ui/secondary_windows.h"
#include "workbench/shell/ui/shell_ui_state.h"
#include "workbench/shell/ui/system_config.h"
#include "workbench/shell/ui/tests/program_folder.h"
#include "workbench/shell/ui/version_info.h"
#include "workbench/tables/grid_routines.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;
using namespace vz::shell::ui;

namespace {

std::string rectText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

/// A window made on demand, by its name.
struct OnDemand {
  const char* name;
  std::function<QWidget*()> make;
};

class WindowsFitTheScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    vz::dialogs::installScreenFit();
    // The windows of the start, made as the program makes them.
    vz::cad::ui::Create_CAD_Forms();
    vz::dialogs::Create_Dialogs_Container();
    Create_Secondary_Windows();
    shellUiState().frm_vorMain = new Tfrm_vorMain();
    shellUiState().frm_MemoFixFont = new Tfrm_MemoFixFont();
    shellUiState().frm_SystemConfig = new Tfrm_SystemConfig();
    shellUiState().frm_registration_form = new Tfrm_registration_form();
  }
  void TearDown() override {
    for (QPointer<QWidget>& w : m_made) delete w.data();
    delete shellUiState().frm_registration_form;
    shellUiState().frm_registration_form = nullptr;
    delete shellUiState().frm_SystemConfig;
    shellUiState().frm_SystemConfig = nullptr;
    delete shellUiState().frm_MemoFixFont;
    shellUiState().frm_MemoFixFont = nullptr;
    delete shellUiState().frm_vorMain;
    Free_Secondary_Windows();
    vz::dialogs::Free_Dialogs_Container();
    vz::cad::ui::Free_CAD_Forms();
  }

  /// Shows the window on the screen with its frame's top left at `at`, as
  /// a window manager or a dialog's centring would put it, and checks that it
  /// lies inside the screen's available area.
  void expectInside(QWidget* w, QScreen* screen, const QPoint& at, const std::string& what) {
    SCOPED_TRACE(what);
    w->hide();
    w->setScreen(screen);
    w->move(at);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << what;
    QApplication::processEvents();
    const QRect area = screen->availableGeometry();
    const QRect frame = w->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << what << ": " << rectText(frame) << " on " << rectText(area);
    // A tabbed window keeps its tabs on the screen.
    for (QTabWidget* tabs : w->findChildren<QTabWidget*>()) {
      if (!tabs->isVisible()) continue;
      const QRect bar(tabs->tabBar()->mapToGlobal(QPoint(0, 0)), tabs->tabBar()->size());
      EXPECT_TRUE(area.contains(bar)) << what << ": tabs at " << rectText(bar);
    }
    w->hide();
  }

  vz::shell::testing::ProgramFolder m_program{"vz_windows_fit_"};
  std::vector<QPointer<QWidget>> m_made;
};

}  // namespace

TEST_F(WindowsFitTheScreen, EveryWindowOpensInsideTheAvailableAreaOfItsScreen) {
  // The column chooser of the stage plan, the widest table: a box a column.
  vz::tables::TGridColumnsChoice choice;
  vz::model::GridModel& plan = *vz::model::modelState().TABLE_GRIDS[vz::model::GRID_PLN];
  choice.open(plan, [](std::string_view text) { return int(text.size()) * 8; });
  const OnDemand onDemand[] = {
      {"print preview", [] { return new vz::runs::ui::Tfrm_Preview(); }},
      {"comparison of results", [] { return new vz::runs::ui::Tfrm_RezultsDiff(); }},
      {"results view", [] { return new vz::runs::ui::Tfrm_Results_view(); }},
      {"surface editor", [] { return new Tfrm_SurfEdit(); }},
      {"dimension editor", [] { return new Tfrm_DimEdit(); }},
      {"chain window", [] { return new vz::dimchain::ui::Tfrm_DimsChain_preproc({}); }},
      {"chain method", [] { return new vz::dimchain::ui::Tfrm_dimschain_askuser_calcmodeselect(); }},
      {"graph pick window", [] { return new vz::graphview::ui::Tfrm_GraphViz(); }},
      {"graph save-as", [] { return new vz::graphview::ui::Tfrm_graphviz_saveas(); }},
      {"column chooser", [&] { return new Tfrm_grid_columns(choice); }},
  };
  std::vector<std::pair<std::string, QWidget*>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
      windows.emplace_back(w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString(),
                           w);
  for (const OnDemand& d : onDemand) {
    QWidget* w = d.make();
    m_made.emplace_back(w);
    windows.emplace_back(d.name, w);
  }
  // The windows that were taller than a laptop screen are among them.
  auto has = [&](auto* sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    for (const auto& [name, w] : windows)
      if (dynamic_cast<T*>(w)) return true;
    return false;
  };
  EXPECT_TRUE(has(static_cast<vz::runs::ui::Tfrm_Preview*>(nullptr)));
  EXPECT_TRUE(has(static_cast<vz::model::ui::Tfrm_all_Options*>(nullptr)));
  EXPECT_TRUE(has(static_cast<Tfrm_vorMain*>(nullptr)));

  const fs::path art = vz::shell::testing::artefactsDir() / "windows_fit";
  fs::create_directories(art);
  // The screens a workbench is used on, from a laptop's up; the default
  // offscreen screen is smaller than any of them.
  std::vector<QScreen*> screens;
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->geometry().width() >= 1280 && screen->geometry().height() >= 768) screens.push_back(screen);
  if (screens.empty()) GTEST_SKIP() << "its own ctest entry runs it on the desk and laptop screens";
  for (QScreen* screen : screens) {
    const QRect area = screen->availableGeometry();
    const std::string size = std::to_string(area.width()) + "x" + std::to_string(area.height());
    // The main window lies on this screen, as the boxes centred on it do.
    shellUiState().frm_vorMain->setScreen(screen);
    shellUiState().frm_vorMain->move(area.topLeft());
    for (const auto& [name, w] : windows) {
      const std::string what = name + " on " + size;
      ASSERT_NO_FATAL_FAILURE(expectInside(w, screen, area.topLeft(), what + ", top left"));
      // Where the screen has room for it, the print preview keeps its
      // design size of 800 × 900.
      if (dynamic_cast<vz::runs::ui::Tfrm_Preview*>(w) && area.height() >= 1000) {
        EXPECT_EQ(w->size(), QSize(800, 900)) << what;
      }
      ASSERT_NO_FATAL_FAILURE(
          expectInside(w, screen, area.center() + QPoint(area.width() / 4, area.height() / 4), what + ", low right"));
      if (area.height() <= 800) {
        w->move(area.topLeft());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->grab().save(QString::fromStdString((art / (name + "_" + size + ".png")).string()));
        w->hide();
      }
    }
  }
}

// The rule itself: the design size where the area has room for it, the area
// less the frame where it has not, and the place moved only as far as the
// frame needs to lie inside.
TEST(ScreenFitRule, DesignSizeBoundedByTheAreaAndPlacedInsideIt) {
  struct Case {
    const char* what;
    QRect area;
    QSize frame, design;
    QPoint at;
    QRect expected;
  };
  const Case cases[] = {
      {"room for it", QRect(0, 0, 1920, 1080), QSize(16, 40), QSize(800, 900), QPoint(10, 10), QRect(10, 10, 800, 900)},
      {"too tall", QRect(0, 0, 1280, 800), QSize(16, 40), QSize(800, 900), QPoint(240, 0), QRect(240, 0, 800, 760)},
      {"too tall, too low", QRect(0, 0, 1280, 800), QSize(16, 40), QSize(572, 924), QPoint(300, 200),
       QRect(300, 0, 572, 760)},
      {"too wide and tall, second screen", QRect(1920, 24, 1366, 744), QSize(16, 40), QSize(1400, 900),
       QPoint(2000, 100), QRect(1920, 24, 1350, 704)},
      {"off the left", QRect(0, 0, 1280, 800), QSize(0, 0), QSize(400, 300), QPoint(-50, 100), QRect(0, 100, 400, 300)},
      {"off the right", QRect(0, 0, 1280, 800), QSize(10, 30), QSize(400, 300), QPoint(1100, 100),
       QRect(870, 100, 400, 300)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vz::dialogs::fitGeometry(c.area, c.frame, c.design, c.at), c.expected) << c.what;
}
