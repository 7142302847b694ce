/*
 * Checks the listing of graph files beside a base path, their conversion from code page 866 to
 * UTF-8 and the start of an external converter. The fixture tests work on real files in a
 * temporary folder, where a shell script takes the converter's place and records its arguments. A
 * hook answers for the pick window; hook and converter folder are shared state, so the fixture
 * clears both after each test. The whole path from list to pick, conversion and start is run by
 * PickConvertsRemovesTheStaleOutputAndStartsTheViewer.
 */
#include "graphview/graph_pick.h"

#include "graphview/graphview_state.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace vz::graphview {
namespace {

namespace fs = std::filesystem;

class GraphPickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("vz_gpick_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    base = (dir / "VORTENA.GV").string();
  }
  void TearDown() override {
    // The hooks capture locals of the test body by reference, so none may stay installed once the
    // body has ended.
    setGraphPickHook(nullptr);
    setGraphvizViewerDir("");
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next line runs.
  void write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
  // A file that cannot be opened reads as the empty string, so a missing one shows up as a failed
  // comparison.
  std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// A stand-in converter that writes its argument count and arguments.
  std::string installStubConverter() {
    fs::path stubDir = dir / "bin";
    fs::create_directories(stubDir);
    std::string args = (dir / "args.txt").string();
    std::string stub = (stubDir / "vortena_graphvizLIN.exe").string();
    // The count comes first and then one argument a line, so a path with a blank stays one line
    // and a wrongly split one raises the count.
    write(stub, "#!/bin/sh\n{ echo $#; for a in \"$@\"; do echo \"$a\"; done; } > '" + args + ".part'\nmv '" + args +
                    ".part' '" + args + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    setGraphvizViewerDir(stubDir.string());
    return args;
  }
  // Polls at most 1200 times with 50 ms between, about a minute; after that the empty read fails
  // the caller's comparison.
  std::string waitFor(const std::string& file) {
    // The stand-in renames its record into place whole; a loaded machine may
    // take its time to start it.
    for (int i = 0; i < 1200 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return read(file);
  }
  fs::path dir;
  std::string base;
};

TEST_F(GraphPickTest, ListsTheGraphFilesThatExistWithTheirCaptions) {
  write(base, "digraph{}");
  write(base + "3", "digraph{}");
  auto items = listGraphFiles(base);
  // Stops the test on a wrong count, since the lines below index both items.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].file, base);
  EXPECT_EQ(items[0].caption, "Граф отклонений расположения");
  EXPECT_EQ(items[1].file, base + "3");
  EXPECT_EQ(items[1].caption, "Граф размерных связей по направлению 3");
}

TEST_F(GraphPickTest, NoGraphFileGivesTheMessageAndNoPick) {
  bool picked = false;
  setGraphPickHook([&](const std::vector<GraphFileItem>&) {
    picked = true;
    return GraphPickChoice{};
  });
  os::LogCapture log;
  Select_and_Show_Graph_Files(base);
  EXPECT_FALSE(picked);
  EXPECT_TRUE(log.contains("«VORTENA-Новарил ТМ»: Файлы описания графа не обнаружены в каталоге проекта."));
}

// Three changes show in one line: the six code page 866 bytes become UTF-8 letters, wZ becomes ωZ,
// and CR LF becomes a lone LF.
TEST_F(GraphPickTest, ConvertsCodePage866AndOmega) {
  // "wZ" and "Размер" in code page 866.
  write(base + "1", "digraph{ a [label=\"wZ1 \x90\xa0\xa7\xac\xa5\xe0\"]; }\r\n");
  ASSERT_TRUE(Convert_GV_File_To_UTF8(base + "1", base + "1U", "wZ", "ωZ"));
  EXPECT_EQ(read(base + "1U"), "digraph{ a [label=\"ωZ1 Размер\"]; }\n");
}

TEST_F(GraphPickTest, UnwritableTargetStopsTheConversion) {
  write(base, "digraph{}");
  // The folder "none" does not exist, so no file can be created in it.
  EXPECT_FALSE(Convert_GV_File_To_UTF8(base, (dir / "none" / "x").string(), "wZ", "ωZ"));
}

// The target is written only from a source read whole: a source that
// cannot be read leaves no target, an empty one least of all, and a
// target already there (the graph of an earlier run) stays as it was.
TEST_F(GraphPickTest, AnUnreadableSourceLeavesNoTarget) {
  // Linux lets a folder be opened for reading but fails the read, so this case fails at a later
  // step than a missing file does.
  fs::create_directories(dir / "folder");
  struct Case {
    const char* what;
    std::string source;
    const char* earlier;  ///< the target's content before, or nullptr: none
  };
  const Case cases[] = {
      {"a missing source", (dir / "none.GV").string(), nullptr},
      {"a folder as the source", (dir / "folder").string(), nullptr},
      {"a missing source over an earlier graph", (dir / "none.GV").string(), "digraph{ old }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = (dir / "out.GVU").string();
    // The cases share one target name; a file left by the case before would spoil the check for
    // absence.
    fs::remove(target);
    if (c.earlier) write(target, c.earlier);
    os::LogCapture log;
    EXPECT_FALSE(Convert_GV_File_To_UTF8(c.source, target, "wZ", "ωZ"));
    EXPECT_TRUE(log.contains(c.source)) << "the message names the source";
    if (c.earlier) {
      EXPECT_EQ(read(target), c.earlier);
    } else {
      EXPECT_FALSE(fs::exists(target));
    }
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "no temporary copy left: " << e.path();
  }
}

TEST_F(GraphPickTest, TheViewerGetsExactlyFormatAndFile) {
  std::string args = installStubConverter();
  EXPECT_EQ(Exec_vortena_graphviz_Viewer("/p/VORTENA.GV0U", ""), 0);
  // An empty output path adds no -o argument, hence a count of 2.
  EXPECT_EQ(waitFor(args), "2\n-Tpdf\n/p/VORTENA.GV0U\n");
  // Without this the next wait would find the old record and return at once.
  fs::remove(args);
  EXPECT_EQ(Exec_vortena_graphviz_Viewer("/p/a b.dot", "/q/out.pdf"), 0);
  // The -o and its path form a single argument, so the count is 3 and not 4, and the blank in "a
  // b.dot" splits nothing.
  EXPECT_EQ(waitFor(args), "3\n-Tpdf\n/p/a b.dot\n-o/q/out.pdf\n");
}

TEST_F(GraphPickTest, AViewerThatDoesNotStartIsReportedWithItsPath) {
  setGraphvizViewerDir((dir / "nowhere").string());
  os::LogCapture log;
  EXPECT_EQ(Exec_vortena_graphviz_Viewer(base, ""), GRAPHVIZ_VIEWER_NOT_STARTED);
  EXPECT_TRUE(log.contains((dir / "nowhere" / "vortena_graphvizLIN.exe").string()));
}

TEST_F(GraphPickTest, PickConvertsRemovesTheStaleOutputAndStartsTheViewer) {
  std::string args = installStubConverter();
  write(base, "digraph{}");
  write(base + "2", "digraph{ wZ }");
  write(base + "2.svg", "stale");
  std::vector<std::string> shown;
  setGraphPickHook([&](const std::vector<GraphFileItem>& items) {
    for (const auto& i : items) shown.push_back(i.caption);
    return GraphPickChoice{true, 1, 1};  // the second file, svg
  });
  Select_and_Show_Graph_Files(base);
  EXPECT_EQ(shown.size(), 2u);
  // The script writes no svg, so the old file can only have gone by the removal before the start.
  EXPECT_FALSE(fs::exists(base + "2.svg"));
  EXPECT_EQ(read(base + "2U"), "digraph{ ωZ }\n");
  // The viewer is handed the converted copy with the suffix U, not the source that was picked.
  EXPECT_EQ(waitFor(args), "2\n-Tpdf\n" + base + "2U\n");
}

TEST(GraphPickHint, TheConfigHintNamesTheConverter) {
  // With an empty path the hint falls back to the default converter path, which forms its second
  // line.
  graphviewState().GraphVizUtilPath.clear();
  EXPECT_EQ(graphVizConfigHint(GRAPHVIZ_CONFIG_HINT),
            "Настройка вызова утилит пакета GraphViz\n/vortena_graphvizLIN.exe");
}

}  // namespace
}  // namespace vz::graphview
