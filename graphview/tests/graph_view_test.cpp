/*
 * Runs the graph view against the installed Graphviz libraries, and checks the export dialog's
 * naming rules on their own. The view takes its DOT file and its output file from the shared
 * graphview state, so a test sets those fields before it draws. A draw yields the caption, a
 * bitmap, the optional output file and a parsed plain layout that turns a pixel back into a node.
 * Failures are provoked with broken texts, folders that do not exist and library paths that do not
 * exist; the checks then look at the message and at what the view still holds.
 */
#include "graphview/graph_view.h"

#include "graphview/graphview_state.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <utility>

namespace vz::graphview {
namespace {

namespace fs = std::filesystem;

class GraphViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_gview_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The state outlives a test: an export name left in it would make a later draw write a file
    // that test does not expect.
    resetGraphviewState();
  }
  void TearDown() override {
    view.reset();
    fs::remove_all(dir);
  }
  std::string write(const std::string& name, const std::string& text) {
    std::string p = (dir / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Sets the input, then creates the view and its Graphviz context. A failed ASSERT_TRUE leaves
  // only this helper, so the test body would still go on after it.
  void open(const std::string& dot) {
    graphviewState().GV_DOT_FILE = dot;
    view = std::make_unique<GraphVizualization>();
    ASSERT_TRUE(view->FormCreate("/opt/prog", 1));
  }
  fs::path dir;
  std::unique_ptr<GraphVizualization> view;
};

TEST_F(GraphViewTest, DrawsCaptionPictureOutputFileAndLayout) {
  // The first line is a comment to Graphviz, while the view takes the text after its two slashes
  // as the caption.
  open(write("g.dot", "//Граф направления 1\ndigraph{a->b}\n"));
  // With a file name and a format in the state, the same draw also writes the output file.
  graphviewState().GV_EXPORT_FILE = (dir / "out.pdf").string();
  graphviewState().GV_EXPORT_FORMAT = "pdf";
  view->Draw_DOT_FILE();
  EXPECT_EQ(view->caption(), "Граф направления 1");
  EXPECT_TRUE(fs::file_size(graphviewState().GV_EXPORT_FILE) > 0);
  std::ifstream pdf(graphviewState().GV_EXPORT_FILE, std::ios::binary);
  std::string head(4, '\0');
  pdf.read(head.data(), 4);
  // The signature at the start of the content proves the format; the file name alone would not.
  EXPECT_EQ(head, "%PDF");
  ASSERT_GE(view->bitmap().size(), 2u);
  // A Windows bitmap starts with the bytes "BM".
  EXPECT_EQ(view->bitmap().substr(0, 2), "BM");
  ASSERT_NE(view->PlainGraph(), nullptr);
  // The DOT text sets no dpi, so the default of 96 applies.
  EXPECT_EQ(view->PlainGraph()->Dpi, 96.0);
  EXPECT_EQ(view->PlainGraph()->Nodes().size(), 2u);
  // The centre of node "a", found back from its pixel.
  const TPTNode* a = view->PlainGraph()->FindNodeByName("a");
  // Rounding to whole pixels may shift the point a little, but the centre lies well inside the
  // node's box, so the search must return the same node object.
  TPTPixel p = view->PlainGraph()->InchesToPixel(a->X, a->Y);
  EXPECT_EQ(view->nodeAtPixel(p.X, p.Y), a);
}

TEST_F(GraphViewTest, WithoutSlashesTheCaptionStaysAndNothingIsWritten) {
  open(write("g.dot", "digraph{dpi=150; a}\n"));
  view->Draw_DOT_FILE();
  EXPECT_EQ(view->caption(), GRAPH_VIEW_CAPTION);
  EXPECT_EQ(view->PlainGraph()->Dpi, 150.0);
  // The folder holds g.dot alone, so one entry means that the draw left neither an output nor a
  // temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(GraphViewTest, UnreadableDotTextIsReportedAndKeepsThePreviousPicture) {
  std::string good = write("good.dot", "digraph{a}\n");
  open(good);
  view->Draw_DOT_FILE();
  std::string picture = view->bitmap();
  // The edge has no head and the brace is never closed, so the parser must reject the text.
  graphviewState().GV_DOT_FILE = write("bad.dot", "digraph{ a -> \n");
  try {
    view->Draw_DOT_FILE();
    // FAIL leaves the test body, so the checks below run only after the expected error.
    FAIL() << "no error";
  } catch (const EGraphViewError& e) {
    EXPECT_EQ(std::string(e.what()),
              "vnvx_GraphViz_View: DOT file cannot be read: \"" + graphviewState().GV_DOT_FILE + "\"");
  }
  EXPECT_EQ(view->bitmap(), picture);
  // A failed draw keeps the old bitmap but drops the layout, so code using the view must test
  // PlainGraph() for null even while a picture is present.
  EXPECT_EQ(view->PlainGraph(), nullptr);
  graphviewState().GV_DOT_FILE = (dir / "missing.dot").string();
  EXPECT_THROW(view->Draw_DOT_FILE(), EGraphViewError);
}

// Graphviz reads a DOT text that is not UTF-8 as Latin-1, and its "plain"
// render of such a node name reads freed memory: the view refuses the text
// before the library sees it, as it refuses a text Graphviz cannot parse.
TEST_F(GraphViewTest, ADotTextThatIsNotUtf8IsRefusedAndKeepsThePreviousPicture) {
  // The length 18 takes in every byte of the first text, the line end included. There \xe8
  // announces a three-byte sequence but a blank follows; \x83 is a continuation byte with no lead;
  // \xd0 ends the text with its second byte lacking. The pair \xc0\xaf would give 0x2F in two
  // bytes where one is enough, and \xed\xa0\x80 would give 0xD800, which UTF-8 does not allow.
  const std::pair<const char*, std::string> cases[] = {
      {"the fuzzer's node name", std::string("digraph{1 \xe8 -> 2}\n", 18)},
      {"a kernel graph still in code page 866", "//\x83\xe0\xa0\xe4\ndigraph{a [label=\"\xa0\"]}\n"},
      {"a sequence cut at the end", "digraph{a}\n\xd0"},
      {"an overlong slash", "digraph{a [label=\"\xc0\xaf\"]}\n"},
      {"a surrogate", "digraph{a [label=\"\xed\xa0\x80\"]}\n"},
  };
  open(write("good.dot", "digraph{a->b}\n"));
  view->Draw_DOT_FILE();
  const std::string picture = view->bitmap();
  // With an empty picture the comparisons in the loop would hold without proving anything.
  ASSERT_FALSE(picture.empty());
  for (const auto& [name, text] : cases) {
    graphviewState().GV_DOT_FILE = write("bad.dot", text);
    graphviewState().GV_EXPORT_FILE = (dir / "bad.svg").string();
    graphviewState().GV_EXPORT_FORMAT = "svg";
    try {
      view->Draw_DOT_FILE();
      // ADD_FAILURE records the miss and goes on, so the remaining cases are still tried.
      ADD_FAILURE() << name << ": no error";
    } catch (const EGraphViewError& e) {
      EXPECT_EQ(std::string(e.what()),
                "vnvx_GraphViz_View: DOT file cannot be read: \"" + graphviewState().GV_DOT_FILE + "\"")
          << name;
    }
    EXPECT_EQ(view->bitmap(), picture) << name;
    EXPECT_FALSE(fs::exists(graphviewState().GV_EXPORT_FILE)) << name << ": nothing is written";

    os::LogCapture log;
    const std::string exported = (dir / "export.png").string();
    // Export answers the same unreadable text with false and a log message, where the draw throws.
    EXPECT_FALSE(view->Export_DOT_FILE_To_Format(exported, "png")) << name;
    EXPECT_FALSE(fs::exists(exported)) << name;
    EXPECT_TRUE(log.contains("DOT file cannot be read: \"" + graphviewState().GV_DOT_FILE + "\"")) << name;
  }
}

TEST_F(GraphViewTest, ExportKeepsTheUtf8NameAndReportsAFailedWrite) {
  open(write("g.dot", "digraph{a->b}\n"));
  std::string cyr = (dir / "Граф детали.svg").string();
  EXPECT_TRUE(view->Export_DOT_FILE_To_Format(cyr, "svg"));
  // The Cyrillic letters and the blank must arrive on disk as the UTF-8 name that was asked for.
  EXPECT_TRUE(fs::exists(fs::u8path(cyr)));
  os::LogCapture log;
  std::string nowhere = (dir / "no-such-dir" / "x.png").string();
  // The graph itself is good here, so the false result comes from the write alone.
  EXPECT_FALSE(view->Export_DOT_FILE_To_Format(nowhere, "png"));
  EXPECT_TRUE(log.contains("Ошибка записи файла графа: \"" + nowhere + "\""));
}

TEST(GraphViewCreate, FailedLoadsGiveOneMessageWithProgramAndLibraries) {
  os::LogCapture log;
  GraphVizualization view({"/nonexistent/libA.so.6.0.0", "/nonexistent/libB.so.6.0.0"});
  EXPECT_FALSE(view.FormCreate("/opt/vortena/prog", 2));
  EXPECT_FALSE(view.hasContext());
  int count = 0;
  // Counting the lines shows a message given twice, or once per library, which a plain search of
  // the log would miss.
  for (const std::string& l : log.lines())
    if (l.find("NOT FOUND Dynami Libs") != std::string::npos) {
      ++count;
      EXPECT_EQ(l, "/opt/vortena/prog: NOT FOUND Dynami Libs: /nonexistent/libA.so.6.0.0, /nonexistent/libB.so.6.0.0");
    }
  EXPECT_EQ(count, 1);
}

TEST_F(GraphViewTest, AGraphvizWithoutItsLayoutLibraryEndsTheDrawingWithThePackageMessage) {
  graphviewState().GV_DOT_FILE = write("g.dot", "digraph{a->b}\n");
  // The first library opens and the second does not. Creating the form still succeeds, and the
  // lack shows only when the drawing needs a layout.
  GraphVizualization cgraphOnly({GRAPHVIZ_LIBS[0], "/nonexistent/libnogvc.so.6.0.0"});
  ASSERT_TRUE(cgraphOnly.FormCreate("/opt/prog", 1));
  try {
    cgraphOnly.Draw_DOT_FILE();
    FAIL() << "no error";
  } catch (const EGraphViewError& e) {
    EXPECT_EQ(std::string(e.what()), "Ошибка. Не установлен пакет graphviz.");
  }
  EXPECT_TRUE(cgraphOnly.bitmap().empty());
}

TEST(GraphExportDialog, ChoicesNamesAndExtensions) {
  TGraphvizSaveAs d;
  EXPECT_EQ(d.selectedFormatName(), "jpg");
  EXPECT_EQ(d.filter(), "Графический файл .jpg|*.jpg");
  // The folder keeps its closing slash, and the suggested name is "Graph-" with the file name
  // stripped of its extension.
  d.seedFrom("/home/u/proj/graph.pdf");
  EXPECT_EQ(d.ExportDir, "/home/u/proj/");
  EXPECT_EQ(d.initialFileName(), "Graph-graph");
  d.selectedFormat = 5;  // svg
  d.accept("/tmp/picture");
  EXPECT_EQ(d.ResultFileName, "/tmp/picture.svg");
  EXPECT_EQ(d.ResultFormat, "svg");
  d.accept("/tmp/picture.SVG");
  // The extension is compared with regard to case: ".SVG" does not count as ".svg", so the
  // extension is added once more.
  EXPECT_EQ(d.ResultFileName, "/tmp/picture.SVG.svg");
  d.accept("/tmp/a.b/picture.svg");
  // An ending that already matches is not doubled, and the dot in the folder name a.b plays no
  // part.
  EXPECT_EQ(d.ResultFileName, "/tmp/a.b/picture.svg");
  // Every choice of the list is its own format, the first and the last
  // too; a choice outside the list gives the dialog's first choice, jpg.
  const char* const names[] = {"bmp", "gif", "jpg", "pdf", "png", "svg", "tiff"};
  for (int i = 0; i < 7; ++i) {
    d.selectedFormat = i;
    EXPECT_EQ(d.selectedFormatName(), names[i]) << i;
  }
  // These are the nearest values on either side of the valid range 0 to 6.
  for (int outside : {-1, 7}) {
    d.selectedFormat = outside;
    EXPECT_EQ(d.selectedFormatName(), "jpg") << outside;
  }
}

}  // namespace
}  // namespace vz::graphview
