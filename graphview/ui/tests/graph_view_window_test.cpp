#include "graphview/ui/graph_view_window.h"

#include "graphview/graphview_state.h"
#include "graphview/ui/graph_saveas_dialog.h"
#include "workbench/os/log.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>
#include <QScreen>
#include <QtTest/QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vz::graphview::ui {
namespace {

namespace fs = std::filesystem;

class GraphViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_gvwin_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    graphviewState().GV_DOT_FILE = (dir / "graph.dot").string();
    std::ofstream(graphviewState().GV_DOT_FILE) << "//Граф размерных связей\ndigraph{ a -> b; a -> c; c -> d }\n";
    graphviewState().GV_EXPORT_FILE = (dir / "graph.pdf").string();
    graphviewState().GV_EXPORT_FORMAT = "pdf";
  }
  void TearDown() override {
    setSaveFileDialog(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(GraphViewWindowTest, ShowDrawsPictureCaptionOutputAndFindsTheNodeUnderTheMouse) {
  Tfrm_GraphVizualization view;
  ASSERT_TRUE(view.created());
  view.show();
  EXPECT_EQ(view.windowTitle(), "Граф размерных связей");
  EXPECT_TRUE(fs::file_size(graphviewState().GV_EXPORT_FILE) > 0);
  ASSERT_FALSE(view.picture().isNull());
  EXPECT_EQ(view.width(), view.picture().width() + 13);
  EXPECT_EQ(view.height(), Tfrm_GraphVizualization::BUTTON_ROW_HEIGHT + view.picture().height() + 13);

  const TPTGraph* plain = view.model().PlainGraph();
  ASSERT_NE(plain, nullptr);
  // The bitmap carries Graphviz's pad around the layout: a press on the
  // picture is found back in the layout with that margin taken off.
  const QPoint margin((view.picture().width() - plain->WidthPx) / 2, (view.picture().height() - plain->HeightPx) / 2);
  EXPECT_GT(margin.x(), 0);
  for (const auto& node : plain->Nodes()) {
    TPTPixel p = plain->InchesToPixel(node->X, node->Y);
    view.img_GraphVizMouseDown(QPoint(p.X, p.Y) + margin);
    EXPECT_EQ(view.lastPressedNode(), node->Name);
    // Just right of the box, on the picture, is no longer the node.
    TPTPixel edge = plain->InchesToPixel(node->X + node->Width / 2, node->Y);
    view.img_GraphVizMouseDown(QPoint(edge.X + 2, edge.Y) + margin);
    EXPECT_NE(view.lastPressedNode(), node->Name);
  }
  view.img_GraphVizMouseDown(QPoint(1, 1));
  EXPECT_EQ(view.lastPressedNode(), "");

  view.sb_CopyClippboardClick();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), view.picture().size());
  view.grab().save((fs::temp_directory_path() / "vz_graph_view_window.png").c_str());
}

// A title wider than the graph starts at the picture's left edge, where the
// buttons once lay over it: the picture is shown as Graphviz drew it, every
// pixel, and the buttons stand beside it.
TEST_F(GraphViewWindowTest, ButtonsStandAboveTheWholePicture) {
  std::ofstream(graphviewState().GV_DOT_FILE, std::ios::trunc)
      << "digraph VORTENA {\n a -> b;\n label=\"Схема технологических размеров по направлению: 0\";\n"
         " labelloc=t;\n}\n";
  graphviewState().GV_EXPORT_FILE.clear();
  Tfrm_GraphVizualization view;
  view.show();
  ASSERT_FALSE(view.picture().isNull());
  // The label's own grab holds only what is painted on it (children too).
  const QImage shown = view.pictureLabel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage drawn = view.picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), drawn.size());
  EXPECT_EQ(shown, drawn);
  // In the window, the buttons lie above the picture and off it.
  const QRect picture(view.pictureLabel()->mapTo(&view, QPoint(0, 0)), view.pictureLabel()->size());
  for (QToolButton* b : {view.copyButton(), view.exportButton()}) {
    const QRect button(b->mapTo(&view, QPoint(0, 0)), b->size());
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(button.intersects(picture)) << b->toolTip().toStdString();
    EXPECT_LE(button.bottom(), picture.top());
  }
  // The whole picture is in sight without scrolling.
  EXPECT_GE(view.height() - picture.top(), drawn.height());
  view.grab().save((fs::temp_directory_path() / "vz_graph_view_title.png").c_str());
}

TEST_F(GraphViewWindowTest, ExportDialogProposesTheNameAndWritesTheChosenFormat) {
  Tfrm_GraphVizualization view;
  view.show();
  SaveFileRequest seen;
  std::string chosen = (dir / "picture").string();
  setSaveFileDialog([&](QWidget*, const SaveFileRequest& r) {
    seen = r;
    return chosen;
  });
  Tfrm_graphviz_saveas* dialog = view.saveAsDialog();
  // The modal dialog is answered from inside its own event loop.
  QTimer::singleShot(0, dialog, [dialog] {
    auto buttons = dialog->formats()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 7);
    EXPECT_TRUE(buttons[2]->isChecked());  // jpg at first
    dialog->grab().save((fs::temp_directory_path() / "vz_graph_saveas_dialog.png").c_str());
    buttons[5]->click();  // svg
    dialog->saveAsButton()->click();
  });
  view.sb_ExportSaveAsClick();
  EXPECT_EQ(seen.directory, dir.string() + "/");
  EXPECT_EQ(seen.fileName, "Graph-graph");
  EXPECT_EQ(seen.filter, "Графический файл .svg|*.svg");
  ASSERT_TRUE(fs::exists(chosen + ".svg"));
  std::ifstream svg(chosen + ".svg");
  std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);

  // A cancelled file dialog cancels the export: nothing is written.
  fs::remove(chosen + ".svg");
  setSaveFileDialog([](QWidget*, const SaveFileRequest&) { return std::string(); });
  QTimer::singleShot(0, dialog, [dialog] { dialog->saveAsButton()->click(); });
  view.sb_ExportSaveAsClick();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(fs::exists(chosen + ".svg"));
  EXPECT_FALSE(fs::exists(chosen + ".svg.svg"));
}

TEST_F(GraphViewWindowTest, MissingLibrariesEndTheApplicationWithMinus13AfterOneMessage) {
  os::LogCapture log;
  GraphViewOptions options;
  options.libraries = {"/nonexistent/libX.so.6.0.0", "/nonexistent/libY.so.6.0.0"};
  Tfrm_GraphVizualization view(options);
  EXPECT_FALSE(view.created());
  EXPECT_EQ(QCoreApplication::exec(), -13);
  int messages = 0;
  for (const std::string& l : log.lines())
    messages += l.find(
                    "NOT FOUND Dynami Libs: /nonexistent/libX.so.6.0.0, "
                    "/nonexistent/libY.so.6.0.0") != std::string::npos;
  EXPECT_EQ(messages, 1);
}

// A graph taller than the screen (a kernel graph of many dimensions): the
// window opens inside the available area of the screen it is shown on,
// wherever it was put, and the whole drawing scrolls inside it. Its own
// ctest environment gives three screens: 1920 × 1080, 1280 × 800, 1366 × 768.
TEST_F(GraphViewWindowTest, ATallGraphOpensInsideEachScreenAndScrolls) {
  std::string dot = "digraph VORTENA {\n";
  for (int i = 0; i < 30; ++i) dot += " n" + std::to_string(i) + " -> n" + std::to_string(i + 1) + ";\n";
  std::ofstream(graphviewState().GV_DOT_FILE, std::ios::trunc) << dot << "}\n";
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    SCOPED_TRACE(std::to_string(area.width()) + "x" + std::to_string(area.height()));
    for (const QPoint at : {area.topLeft(), area.center()}) {
      Tfrm_GraphVizualization view;
      ASSERT_TRUE(view.created());
      view.setScreen(screen);
      view.move(at);
      view.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
      ASSERT_FALSE(view.picture().isNull());
      ASSERT_GT(view.picture().height(), area.height()) << "the graph is taller than the screen";
      const QRect frame = view.frameGeometry();
      EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height();
      // The whole drawing is there, to be scrolled to.
      EXPECT_EQ(view.pictureLabel()->size(), view.picture().size());
      if (area.height() == 800) view.grab().save((fs::temp_directory_path() / "vz_graph_view_tall_1280x800.png").c_str());
    }
  }
}

}  // namespace
}  // namespace vz::graphview::ui
