/*
 * Runs the converter program as a child process on a tiny graph in a temporary folder, and checks
 * the files, messages and exit statuses it leaves behind. The fixture makes a fresh folder for a
 * test and deletes it afterwards; run() uses it as the working folder, so stray output would show
 * up there. The last test starts no process and calls the parameter reader, the usage text and the
 * report path directly.
 */
#include "tools/dotconv/dotconv_command.h"
#include "tools/dotconv/heap_report.h"
#include "workbench/os/process.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

namespace vz::tools::dotconv {
namespace {

namespace fs = std::filesystem;

// The environment variable wins over the folder compiled in, so the same test binary can be
// pointed at another build.
std::string converter() {
  const char* bin = std::getenv("VZ_BIN_DIR");
  return std::string(bin ? bin : VZ_BIN_DIR) + "/vortena_graphvizLIN.exe";
}

// Judges a file by its content through the "file" utility, not by its extension. If the pipe can't
// be opened the result is empty, which matches no kind.
std::string fileKind(const std::string& path) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(("file -b '" + path + "'").c_str(), "r"), ::pclose);
  std::array<char, 256> buf{};
  while (p && std::fgets(buf.data(), int(buf.size()), p.get())) out += buf.data();
  return out;
}

class DotConvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("vz_dotconv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dot = (dir / "g.dot").string();
    // The temporary stream is closed at the end of this statement, so the graph is complete on
    // disk before a converter starts.
    std::ofstream(dot) << "digraph{a->b; b->c}\n";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("VORTENA_DOTCONV_BATCH_DIALOGS", "1", 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  os::ProcessResult run(const std::vector<std::string>& args) {
    os::RunOptions o;
    o.captureOutput = true;
    // Messages are looked for in one string, whichever stream they were written to.
    o.stderrToOutput = true;
    o.workDir = dir.string();
    return os::runProcess(converter(), args, o);
  }
  fs::path dir;
  std::string dot;
};

TEST_F(DotConvTest, WritesTheOutputWhileShowingAndEndsWithZeroWhenClosed) {
  std::string png = (dir / "g.png").string();
  auto p = os::startProcess(converter(), {"-Tpng", dot, "-o" + png}, 0);
  ASSERT_NE(p, nullptr);
  // Polls up to 200 times with 50 ms pauses, about 10 seconds at least, before the checks below
  // give a verdict.
  for (int i = 0; i < 200 && fileKind(png).find("PNG image data") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Checked once the picture has been waited for: the file has to appear while the program is
  // still running, not as it ends.
  EXPECT_TRUE(p->running());
  EXPECT_NE(fileKind(png).find("PNG image data"), std::string::npos);
  p->terminate();  // SIGTERM closes the window
  EXPECT_EQ(p->ExitStatus(), 0);
  // The report of the run is never put in the current folder.
  EXPECT_FALSE(fs::exists(dir / "heap.trc"));
}

TEST_F(DotConvTest, CommandLineFailuresEndWithTheirMessageAndStatus243) {
  // Planted under the report's own name in the working folder, so that a run writing its report
  // there would be caught by the text check at the end.
  std::ofstream(dir / "heap.trc") << "someone else's file";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"-TPNG", dot}, "vnvx_GraphViz_View: NOT FOUND FORMAT: \"-TPNG\""},
      {{}, "Параметры запуска АНАЛОГИЧНО списку утилиты dot:\rvortena_graphvizLIN.exe -Tfmt"},
      {{"-Tpng"}, "vnvx_GraphViz_View: NOT FOUND FILE: \"\""},
      {{"-Tpng", (dir / "none.dot").string()},
       "vnvx_GraphViz_View: NOT FOUND FILE: \"" + (dir / "none.dot").string() + "\""},
  };
  for (const Case& c : cases) {
    os::ProcessResult r = run(c.args);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitStatus, 243) << c.message;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  // The two entries are g.dot from the fixture and the planted heap.trc.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // nothing written
  std::ifstream kept(dir / "heap.trc");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "someone else's file");
}

TEST(DotConvCommand, ParametersByPosition) {
  std::string dot = (fs::temp_directory_path() / ("vz_dotconv_cmd_" + std::to_string(::getpid()))).string();
  std::ofstream(dot) << "digraph{}";
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string format, exportFile;
  };
  // The last two rows hold "-T" yet are refused, while "whatever" passes. Stripping one leading
  // option from "-T-Tpng" would still leave "-Tpng", which is not among the formats in the usage
  // text.
  const std::vector<Case> cases = {
      {{"-Tsvg", dot, "-o/tmp/x.svg"}, true, "svg", "/tmp/x.svg"},
      {{"png", dot}, true, "png", ""},  // no "-T": taken without the check
      {{"whatever", dot}, true, "whatever", ""},
      {{"-Tpdf", dot, "/tmp/x.pdf"}, true, "pdf", ""},  // no "-o": only shown
      // Only a leading option is stripped: a path with "-o" or "-T" stays whole.
      {{"-Tpng", dot, "-o/tmp/my-out-Tx.png"}, true, "png", "/tmp/my-out-Tx.png"},
      {{"-Tpng", dot, "/tmp/a-o.png"}, true, "png", ""},
      {{"x-Tpng", dot}, false, "", ""},
      {{"-T-Tpng", dot}, false, "", ""},
  };
  for (const Case& c : cases) {
    DotConvCommand r = readDotConvCommand(c.args, "vortena_graphvizLIN.exe");
    EXPECT_EQ(r.ok, c.ok) << c.args[0];
    // A refused command has only its flag compared; the empty strings in those rows are fillers.
    if (!c.ok) continue;
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(r.dotFile, dot);
    EXPECT_EQ(r.exportFile, c.exportFile);
  }
  fs::remove(dot);
  EXPECT_EQ(
      dotConvUsage("v.exe"),
      "Параметры запуска АНАЛОГИЧНО списку утилиты dot:\rv.exe -Tfmt gfile.dot -ogfile.pdf\r -Tfmt        :Формат "
      "(bmp gif jpg pdf png svg tiff)\r gfile.dot    :входной DOT-файл В КОДИРОВКЕ UTF8!\r -ogfile.ext :выходной "
      "файл заданного Формата");
  EXPECT_EQ(fs::path(heapReportFile()).filename(), "heap.trc");
  EXPECT_NE(fs::path(heapReportFile()).parent_path(), fs::current_path());
}

}  // namespace
}  // namespace vz::tools::dotconv
