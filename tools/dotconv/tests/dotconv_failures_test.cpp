// The converter's failures of the drawing and its end on SIGTERM.

#include "graphview/graphview_state.h"
#include "graphview/graphviz_binding.h"
#include "tools/dotconv/dotconv_command.h"
#include "tools/dotconv/dotconv_drawing.h"
#include "workbench/os/codepage.h"
#include "workbench/os/log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace vz::tools::dotconv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kGoodDot = "//Граф размерных связей\ndigraph{ \"Схема\" -> b; b -> c }\n";
const std::string kBadDot = "digraph{ a -> ; }}\n";
const std::string kMessageUnreadable = "DOT file cannot be read";
const std::string kMessageNotUtf8 = "DOT-файл не в кодировке UTF-8";
const std::string kMessageNoGraphviz = "Ошибка. Не установлен пакет graphviz.";
const std::string kMessageNotWritten = "Ошибка записи файла графа";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool isPng(const fs::path& p) { return readFile(p).rfind("\x89PNG", 0) == 0; }

/// Where glibc's own UTF-8 decoder first stops, as the judge of the check.
std::optional<std::size_t> iconvFirstInvalid(const std::string& text) {
  iconv_t cd = ::iconv_open("UTF-32LE", "UTF-8");
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* o = out.data();
  std::size_t oLeft = out.size();
  const std::size_t r = ::iconv(cd, &in, &inLeft, &o, &oLeft);
  ::iconv_close(cd);
  if (r != static_cast<std::size_t>(-1)) return std::nullopt;
  return static_cast<std::size_t>(in - text.data());
}

TEST(DotConvUtf8, FirstInvalidByteAgreesWithIconv) {
  const std::string russian = "//Схема технологических размеров\ndigraph{ а -> б }\n";
  const std::string cp866 = os::utf8ToCp866(russian);
  ASSERT_NE(cp866, russian);
  const std::vector<std::string> cases = {
      "",
      "digraph{a->b}",
      russian,
      "ωZ \xF0\x9F\x98\x80 \xEF\xBF\xBD",  // two, three and four bytes
      cp866,                               // a kernel graph not yet converted
      os::utf8ToCp1251(russian),
      "a\xC0\x80",          // an overlong NUL
      "a\xE0\x80\xAF",      // an overlong slash
      "a\xED\xA0\x80z",     // a surrogate
      "a\xF4\x90\x80\x80",  // past U+10FFFF
      "a\xF5\x80\x80\x80",
      "ab\xD0",        // cut at the end
      "ab\xE2\x82",    // cut at the end
      "ab\x80",        // a lone continuation
      "\xD0\xA1\xD0",  // a whole letter, then half of one
  };
  for (const std::string& text : cases) EXPECT_EQ(firstInvalidUtf8(text), iconvFirstInvalid(text)) << text;
  EXPECT_EQ(firstInvalidUtf8(cp866), std::optional<std::size_t>(2));  // the first letter after "//"
}

TEST(DotConvDisplay, APlatformFindsItsScreen) {
  struct Case {
    const char *platform, *display, *wayland;
    bool available;
  };
  const Case cases[] = {
      {"", "", "", false},
      {"", ":0", "", true},
      {"", "", "wayland-0", true},
      {"xcb", "", "wayland-0", false},
      {"xcb", ":1", "", true},
      {"wayland", ":1", "", false},
      {"wayland-egl", "", "wayland-0", true},
      {"offscreen", "", "", true},
      {"vnc:size=800x600", "", "", true},
      {"xcb;offscreen", "", "", true},
      {"xcb;wayland", "", "", false},
      {"xcb:nograb", ":0", "", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(displayAvailable(c.platform, c.display, c.wayland), c.available)
        << c.platform << " / " << c.display << " / " << c.wayland;
}

// ---- the drawing, in-process on the real Graphviz --------------------------------

class ConverterDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_dotconv_draw_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    graphview::resetGraphviewState();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(ConverterDrawingTest, FailuresGiveAMessageAndFailWhenAFileWasAskedFor) {
  struct Case {
    std::string name;
    std::string dot;      ///< the DOT file's bytes
    bool noRender;        ///< the Graphviz in use lacks its render entry points
    std::string format;   ///< as the command line gives it
    bool wantsFile;       ///< "-o" given
    std::string message;  ///< empty: none
    int status;
    bool pictured;  ///< the window would show a picture
  };
  const std::string cp866 = os::utf8ToCp866(kGoodDot);
  const std::vector<Case> cases = {
      {"drawn and written", kGoodDot, false, "png", true, "", 0, true},
      {"drawn and only shown", kGoodDot, false, "png", false, "", 0, true},
      {"unparsable, written", kBadDot, false, "png", true, kMessageUnreadable, DOTCONV_FAILED, false},
      {"unparsable, only shown", kBadDot, false, "png", false, kMessageUnreadable, 0, false},
      {"code page 866, written", cp866, false, "png", true, kMessageNotUtf8 + " (байт 3)", DOTCONV_FAILED, false},
      {"code page 866, only shown", cp866, false, "png", false, kMessageNotUtf8, 0, false},
      {"no render entry points, written", kGoodDot, true, "png", true, kMessageNoGraphviz, DOTCONV_FAILED, false},
      {"no render entry points, only shown", kGoodDot, true, "png", false, kMessageNoGraphviz, 0, false},
      {"a format word Graphviz does not know", kGoodDot, false, "whatever", true, kMessageNotWritten, DOTCONV_FAILED,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dot = dir / "g.dot";
    std::ofstream(dot, std::ios::binary | std::ios::trunc) << c.dot;
    const fs::path out = dir / "g.png";
    // An older output of the same name stays whole when the drawing fails.
    std::ofstream(out, std::ios::trunc) << "older picture";
    DotConvCommand command;
    command.ok = true;
    command.format = c.format;
    command.dotFile = dot.string();
    command.exportFile = c.wantsFile ? out.string() : "";

    graphview::GraphVizualization view;
    ASSERT_TRUE(view.FormCreate("/opt/vortena_graphvizLIN.exe", 1));
    graphview::GraphvizSlots& slots = graphview::graphvizSlots();
    const graphview::GraphvizSlots bound = slots;
    if (c.noRender) {
      slots.gvRender = nullptr;
      slots.gvRenderData = nullptr;
      slots.gvRenderFilename = nullptr;
    }
    os::LogCapture log;
    const ConverterDrawing r = drawForConverter(view, command);
    slots = bound;

    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.failed, !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines().back());
    }
    if (c.message.empty()) {
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    // What the window would show: the picture of a good drawing only.
    EXPECT_EQ(!view.bitmap().empty(), c.pictured);
    const bool written = c.wantsFile && c.message.empty();
    EXPECT_EQ(isPng(out), written);
    if (!written) {
      EXPECT_EQ(readFile(out), "older picture");
    }
    // Nothing is left beside the output, and the view names the real file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
    EXPECT_EQ(graphview::graphviewState().GV_EXPORT_FILE, command.exportFile);
  }
}

// What the output file was when the picture for the window was drawn.
struct PictureWatch {
  static inline fs::path out;
  static inline std::string seen;  ///< the output's bytes at the first picture
  static inline bool drawn = false;
  static inline int (*real)(graphview::GvcContext*, graphview::AgGraph*, const char*, char**, std::uint64_t*) = nullptr;
  static int renderData(graphview::GvcContext* gvc, graphview::AgGraph* g, const char* format, char** result,
                        std::uint64_t* length) {
    if (!drawn && std::string_view(format) == "bmp") {
      drawn = true;
      seen = fs::exists(out) ? readFile(out) : "(none)";
    }
    return real(gvc, g, format, result, length);
  }
};

TEST_F(ConverterDrawingTest, TheOutputHasItsNameBeforeThePictureOfTheWindowIsDrawn) {
  const fs::path dot = dir / "g.dot";
  std::ofstream(dot, std::ios::binary) << kGoodDot;
  const fs::path out = dir / "g.png";
  DotConvCommand command;
  command.ok = true;
  command.format = "png";
  command.dotFile = dot.string();
  command.exportFile = out.string();
  struct Case {
    std::string name;
    bool older;    ///< an older output of that name is there
    bool picture;  ///< the picture for the window can be drawn
  };
  for (const Case& c : std::vector<Case>{{"over an older file", true, true},
                                         {"a new file", false, true},
                                         {"failed picture, older file", true, false},
                                         {"failed picture, no older file", false, false}}) {
    SCOPED_TRACE(c.name);
    fs::remove(out);
    if (c.older) std::ofstream(out, std::ios::trunc) << "older picture";
    graphview::resetGraphviewState();
    graphview::GraphVizualization view;
    ASSERT_TRUE(view.FormCreate("/opt/vortena_graphvizLIN.exe", 1));
    graphview::GraphvizSlots& slots = graphview::graphvizSlots();
    const graphview::GraphvizSlots bound = slots;
    PictureWatch::out = out;
    PictureWatch::drawn = false;
    PictureWatch::seen.clear();
    PictureWatch::real = bound.gvRenderData;
    slots.gvRenderData = c.picture ? &PictureWatch::renderData : nullptr;
    os::LogCapture log;
    const ConverterDrawing r = drawForConverter(view, command);
    slots = bound;

    if (c.picture) {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(log.lines().empty()) << log.lines().front();
      ASSERT_TRUE(PictureWatch::drawn);
      EXPECT_EQ(PictureWatch::seen.rfind("\x89PNG", 0), 0u)
          << "the output when the window's picture was drawn: " << PictureWatch::seen.substr(0, 16);
      EXPECT_TRUE(isPng(out));
    } else {
      // The drawing failed after its file was named: the file of before.
      EXPECT_EQ(r.status, DOTCONV_FAILED);
      EXPECT_TRUE(log.contains(kMessageNoGraphviz));
      if (c.older) EXPECT_EQ(readFile(out), "older picture");
      else EXPECT_FALSE(fs::exists(out));
    }
    // Nothing is left beside the output.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), c.older || c.picture ? 2 : 1);
  }
}

// ---- the real program -------------------------------------------------------

std::string converter() {
  const char* bin = std::getenv("VZ_BIN_DIR");
  return std::string(bin ? bin : VZ_BIN_DIR) + "/vortena_graphvizLIN.exe";
}

/// The converter started with the environment changed: `unset` taken out,
/// `set` ("NAME=value") put in; its standard output and error go to `log`.
pid_t startConverter(const std::vector<std::string>& args, const std::vector<std::string>& unset,
                     const std::vector<std::string>& set, const fs::path& log) {
  std::vector<std::string> env = set;
  for (char** e = environ; *e; ++e) {
    const std::string var(*e);
    const std::string name = var.substr(0, var.find('='));
    bool dropped = false;
    for (const std::string& u : unset) dropped = dropped || name == u;
    for (const std::string& s : set) dropped = dropped || name == s.substr(0, s.find('='));
    if (!dropped) env.push_back(var);
  }
  std::vector<std::string> argStore = {converter()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

/// The exit status once the program has ended within `limit`; none when it
/// is still running then (it is killed, so no test hangs on it).
std::optional<int> exitWithin(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

class ConverterProgramTest : public ConverterDrawingTest {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
};

TEST_F(ConverterProgramTest, AFailedDrawingOfAnAskedFileEndsWith243AndNoFile) {
  struct Case {
    std::string name, dot, message;
  };
  const std::vector<Case> cases = {
      {"unparsable", kBadDot, kMessageUnreadable},
      {"code page 866", os::utf8ToCp866(kGoodDot), kMessageNotUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dot = write("g.dot", c.dot);
    const fs::path png = dir / "g.png";
    const fs::path log = dir / "out.txt";
    pid_t p = startConverter({"-Tpng", dot, "-o" + png.string()}, {},
                             {"QT_QPA_PLATFORM=offscreen", "VORTENA_DOTCONV_BATCH_DIALOGS=1"}, log);
    ASSERT_GT(p, 0);
    EXPECT_EQ(exitWithin(p, 20s), 243);
    EXPECT_NE(readFile(log).find(c.message), std::string::npos) << readFile(log);
    EXPECT_FALSE(fs::exists(png));
    fs::remove(log);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
}

TEST_F(ConverterProgramTest, SigtermEndsTheConverterInEveryState) {
  const std::string good = write("good.dot", kGoodDot);
  const std::string bad = write("bad.dot", kBadDot);
  const fs::path png = dir / "good.png";
  const std::vector<std::string> noDisplay = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                              "VORTENA_DOTCONV_BATCH_DIALOGS"};
  const std::vector<std::string> offscreenBoxes = {"QT_QPA_PLATFORM=offscreen"};
  struct Case {
    std::string name;
    std::vector<std::string> args;
    bool display;
    /// The SIGTERM waits for this in the output: a signal that comes while
    /// the program is still being loaded, before its own code runs, would
    /// only show the default end.
    std::string ready;
    bool waitForPicture;  ///< and for the output picture
    bool sigterm;         ///< sent when ready (the other cases end by themselves)
    std::optional<int> status;
    std::string message;
  };
  const std::string usage = "Параметры запуска АНАЛОГИЧНО списку утилиты dot:";
  const std::vector<Case> cases = {
      // Without a screen no box can show: the message goes to standard error.
      {"no parameters, no display", {}, false, usage, false, true, 243, usage},
      {"picture asked for, no display", {"-Tpng", good, "-o" + png.string()}, false, "", false, false, 0, ""},
      {"only shown, no display", {"-Tpng", good}, false, "", false, false, 243, "нет дисплея"},
      // The box waits for a click that never comes; SIGTERM ends it.
      {"usage box waiting", {}, true, usage, false, true, 243, usage},
      {"missing file box waiting",
       {"-Tpng", (dir / "none.dot").string()},
       true,
       "NOT FOUND FILE",
       false,
       true,
       243,
       "NOT FOUND FILE"},
      {"box of a failed drawing that is only shown",
       {"-Tpng", bad},
       true,
       kMessageUnreadable,
       false,
       true,
       0,
       kMessageUnreadable},
      // The window open after writing its picture.
      {"window open", {"-Tpng", good, "-o" + png.string()}, true, "", true, true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(png);
    const fs::path log = dir / "out.txt";
    pid_t p = c.display ? startConverter(c.args, {"VORTENA_DOTCONV_BATCH_DIALOGS"}, offscreenBoxes, log)
                        : startConverter(c.args, noDisplay, {}, log);
    ASSERT_GT(p, 0);
    if (!c.ready.empty()) {
      EXPECT_TRUE(waitFor([&] { return readFile(log).find(c.ready) != std::string::npos; }, 20s)) << readFile(log);
    }
    if (c.waitForPicture) {
      EXPECT_TRUE(waitFor([&] { return isPng(png); }, 20s));
    }
    if (c.sigterm) {
      std::this_thread::sleep_for(300ms);  // the box or the window is up and waiting
      ::kill(p, SIGTERM);                  // (a program that has ended already is not reaped yet)
    }
    EXPECT_EQ(exitWithin(p, 5s), c.status) << readFile(log);
    if (!c.message.empty()) {
      EXPECT_NE(readFile(log).find(c.message), std::string::npos) << readFile(log);
    }
    if (c.name == "picture asked for, no display") {
      EXPECT_TRUE(isPng(png));
    }
  }
}

}  // namespace
}  // namespace vz::tools::dotconv
