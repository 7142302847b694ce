#include "graphview/ui/graph_pick_window.h"

#include "graphview/graphview_state.h"
#include "graphview/ui/graph_view_window.h"
#include "workbench/os/process.h"

#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vz::graphview::ui {
namespace {

namespace fs = std::filesystem;

std::string binDir() {
  const char* bin = std::getenv("VZ_BIN_DIR");
  return bin ? bin : VZ_BIN_DIR;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> checkedCaptions(QGroupBox* box, bool onlyChecked) {
  std::vector<std::string> out;
  for (QRadioButton* b : box->findChildren<QRadioButton*>())
    if (!onlyChecked || b->isChecked()) out.push_back(b->text().toStdString());
  return out;
}

class GraphPickWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_gpickwin_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    setGraphPickHook(nullptr);
    setGraphvizViewerDir("");
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(GraphPickWindowTest, ListsTheGraphsSelectsTheFirstAndOffersTheFormats) {
  graphviewState().GraphVizUtilPath.clear();
  Tfrm_GraphViz window;
  EXPECT_EQ(window.windowTitle(), "Визуализация графов размерных связей");
  EXPECT_EQ(window.size(), QSize(932, 531));
  EXPECT_EQ(window.configButton()->toolTip(), "Настройка вызова утилит пакета GraphViz\n/vortena_graphvizLIN.exe");
  EXPECT_EQ(checkedCaptions(window.formats(), false),
            (std::vector<std::string>{"pdf", "svg", "tiff", "png", "jpg", "xdot", "bmp", "gif", "vml"}));
  EXPECT_EQ(checkedCaptions(window.formats(), true), (std::vector<std::string>{"pdf"}));

  std::vector<GraphFileItem> items = {{"B", "Граф отклонений расположения"},
                                      {"B3", "Граф размерных связей по направлению 3"}};
  QTimer::singleShot(0, &window, [&] {
    EXPECT_EQ(checkedCaptions(window.graphs(), false).size(), 2u);
    EXPECT_EQ(checkedCaptions(window.graphs(), true), (std::vector<std::string>{"Граф отклонений расположения"}));
    window.grab().save((fs::temp_directory_path() / "vz_graph_pick_window.png").c_str());
    // The list, the formats and the button row lie in the window, left of
    // the logo and its configuration button, none over another.
    const QRect inside = window.rect();
    const QRect list = window.graphs()->geometry(), kinds = window.formats()->geometry();
    const QRect load(window.loadButton()->mapTo(&window, QPoint(0, 0)), window.loadButton()->size());
    const QRect config(window.configButton()->mapTo(&window, QPoint(0, 0)), window.configButton()->size());
    for (const QRect& r : {list, kinds, load, config}) {
      EXPECT_FALSE(r.isEmpty());
      EXPECT_TRUE(inside.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    EXPECT_FALSE(list.intersects(kinds));
    EXPECT_LE(list.bottom(), kinds.top());
    EXPECT_LE(kinds.bottom(), load.top());
    EXPECT_LT(std::max(list.right(), load.right()), config.left());
    window.formats()->findChildren<QRadioButton*>()[3]->click();  // png
    window.loadButton()->click();
  });
  GraphPickChoice c = window.pick(items);
  EXPECT_TRUE(c.accepted);
  EXPECT_EQ(c.fileIndex, 0);
  EXPECT_EQ(c.formatIndex, 3);
  // A second pick refills the list; Cancel gives no choice.
  QTimer::singleShot(0, &window, [&] {
    EXPECT_EQ(checkedCaptions(window.graphs(), false).size(), 1u);
    window.reject();
  });
  EXPECT_FALSE(window.pick({items[1]}).accepted);
}

// The kernel's graph of the shipped example, from a real calculation: listed
// by the pick window, converted, started in the converter and drawn.
TEST_F(GraphPickWindowTest, TheKernelsGraphOfTheExampleIsPickedConvertedAndDrawn) {
  fs::path project = dir / "P.VORz";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "VORTENA.ETA", project);
  ::setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
  os::RunOptions run;
  run.workDir = dir.string();
  run.captureOutput = true;
  run.stderrToOutput = true;
  os::ProcessResult r = os::runProcess(binDir() + "/vortena-z",
                                       {"--load-prepare-tkr-ttr=" + project.string(), "--exec-kernod-silence=1"}, run);
  ASSERT_TRUE(r.started) << r.error;
  const std::string base = (dir / "VORz.tmp" / "VORTENA.GV").string();
  ASSERT_TRUE(fs::exists(base + "0")) << r.output;

  // The converter is a stand-in that records how it was started.
  fs::path stubDir = dir / "bin";
  fs::create_directories(stubDir);
  fs::path args = dir / "args.txt";
  std::ofstream(stubDir / "vortena_graphvizLIN.exe")
      << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << args.string() << ".part'\nmv '" << args.string()
      << ".part' '" << args.string() << "'\n";
  fs::permissions(stubDir / "vortena_graphvizLIN.exe", fs::perms::owner_all);
  setGraphvizViewerDir(stubDir.string());

  Tfrm_GraphViz* window = installGraphPickWindow(nullptr);
  std::vector<std::string> listed;
  QTimer::singleShot(0, window, [&] {
    listed = checkedCaptions(window->graphs(), false);
    window->loadButton()->click();
  });
  Select_and_Show_Graph_Files(base);
  // The kernel writes a graph for every direction it computes; the example's first is direction 0.
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "Граф размерных связей по направлению 0");
  for (std::size_t i = 0; i < listed.size(); ++i)
    EXPECT_EQ(listed[i], "Граф размерных связей по направлению " + std::to_string(i));
  // The stand-in renames its record into place whole; a loaded machine may
  // take its time to start it.
  for (int i = 0; i < 1200 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(readFile(args), "-Tpdf\n" + base + "0U\n");
  // The conversion against an outside one: iconv, then the omega.
  const std::string utf8 = readFile(base + "0U");
  std::string expected;
  std::unique_ptr<FILE, int (*)(FILE*)> iconv(
      ::popen(("iconv -f CP866 -t UTF-8 '" + base + "0' | tr -d '\\r' | sed 's/wZ/ωZ/g'").c_str(), "r"), ::pclose);
  ASSERT_TRUE(iconv);
  for (int c; (c = std::fgetc(iconv.get())) != EOF;) expected += char(c);
  EXPECT_EQ(utf8, expected);
  EXPECT_NE(utf8.find("по направлению: 0"), std::string::npos);

  // The converted graph drawn in the view and exported to PNG.
  graphviewState().GV_DOT_FILE = base + "0U";
  graphviewState().GV_EXPORT_FILE.clear();
  {
    Tfrm_GraphVizualization view;
    view.show();
    ASSERT_FALSE(view.picture().isNull());
    EXPECT_NE(view.model().PlainGraph(), nullptr);
    view.grab().save((fs::temp_directory_path() / "vz_graph_kernel_view.png").c_str());
    fs::path png = dir / "kernel graph.png";
    view.Export_DOT_FILE_To_Format(png.string(), "png");
    ASSERT_TRUE(fs::exists(png));
    EXPECT_GT(fs::file_size(png), 0u);
    EXPECT_EQ(readFile(png).substr(1, 3), "PNG");
  }
  delete window;

  // The real converter on the same converted file, as the workbench starts it
  // (with an output file asked for, so the drawing can be checked).
  fs::path pdf = dir / "VORTENA.GV0U.pdf";
  auto converter =
      os::startProcess(binDir() + "/vortena_graphvizLIN.exe", {"-Tpdf", base + "0U", "-o" + pdf.string()}, 0);
  ASSERT_NE(converter, nullptr);
  for (int i = 0; i < 1200 && readFile(pdf).find("%%EOF") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(readFile(pdf).substr(0, 4), "%PDF");
  converter->terminate();
  EXPECT_EQ(converter->ExitStatus(), 0);
}

}  // namespace
}  // namespace vz::graphview::ui
