// The desktop opener: the "Exec" line of the default application with its
// field codes removed, and the application started with the file as one
// argument, whatever characters its name holds.

#include "workbench/cad/desktop_opener.h"

#include "workbench/model/tests/contour_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace vz::cad;
using vz::model::testing::readText;
using vz::model::testing::scratchDir;
using vz::model::testing::writeText;
namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// The XDG folders of the test, the caller's restored afterwards.
struct DesktopOpener : ::testing::Test {
  fs::path dir;
  // Each variable's earlier value; "\x01" marks one that was not set, so that TearDown can tell it
  // from one set to an empty text.
  std::vector<std::pair<std::string, std::string>> saved;
  void SetUp() override {
    dir = scratchDir("opener");
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* old = std::getenv(v);
      // The text is copied at once, because the pointer from getenv may no longer hold after the
      // setenv calls below.
      saved.emplace_back(v, old ? old : "\x01");
    }
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (dir / "etc").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "local").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "share").c_str(), 1);
    // Only the data and configuration folders the tests write to are made; the home, etc and local
    // paths are merely named here.
    fs::create_directories(dir / "share" / "applications");
    fs::create_directories(dir / "config");
  }
  void TearDown() override {
    for (const auto& [k, v] : saved) v == "\x01" ? ::unsetenv(k.c_str()) : ::setenv(k.c_str(), v.c_str(), 1);
    fs::remove_all(dir);
  }
  // Adds the closing semicolon to the type list itself, so several types are passed as
  // "text/plain;application/x-openscad". The path returned is what the lookup is expected to give.
  fs::path app(const std::string& name, const std::string& exec, const std::string& mime) {
    fs::path p = dir / "share" / "applications" / name;
    writeText(p, "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\nMimeType=" + mime + ";\n");
    return p;
  }
};

}  // namespace

TEST_F(DesktopOpener, FieldCodesOfTheExecLine) {
  const std::string f = "/tmp/a b;rm -rf $HOME `x`.scad";
  struct Case {
    const char* exec;
    Args args;
  };
  // The file takes the place of its field code, goes last when no code takes it, and is passed
  // once even for "%f %F". Other codes vanish and "%%" becomes "%". An unclosed quote or an empty
  // line gives no arguments at all.
  const Case cases[] = {
      {"openscad %f", {"openscad", f}},
      {"openscad", {"openscad", f}},
      {"\"/opt/my app/run\" --view %U", {"/opt/my app/run", "--view", f}},
      {"prog %i %c %k %f", {"prog", f}},
      {"prog %f %F", {"prog", f}},
      {"prog --p=100%% %d", {"prog", "--p=100%", f}},
      {"prog \"say \\\"hi\\\" \\$x\"", {"prog", "say \"hi\" $x", f}},
      {"prog \"unterminated", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exec);
    EXPECT_EQ(desktopExecArguments(c.exec, f), c.args);
  }
}

TEST_F(DesktopOpener, DefaultApplicationOfTheType) {
  const fs::path a = app("a-viewer.desktop", "a %f", "application/x-openscad");
  const fs::path b = app("b-viewer.desktop", "b %f", "text/plain;application/x-openscad");
  EXPECT_EQ(defaultDesktopFileForMime("application/x-openscad"), a.string()) << "the first that declares it";
  EXPECT_EQ(defaultDesktopFileForMime("image/png"), "");
  // The first name in the list has no desktop file, so the lookup must go on to b-viewer, which
  // now wins over the a-viewer found above.
  writeText(dir / "config" / "mimeapps.list",
            "[Default Applications]\napplication/x-openscad=missing.desktop;b-viewer.desktop;\n");
  EXPECT_EQ(defaultDesktopFileForMime("application/x-openscad"), b.string()) << "the chosen default";
}

TEST_F(DesktopOpener, ApplicationGetsTheFileAsOneArgument) {
  const fs::path rec = dir / "rec.sh";
  // The script records the argument count and then one argument per line. A name split at its
  // blank would raise the count above 2.
  writeText(rec, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + (dir / "args.tmp").string() + "\"\nmv \"" +
                     (dir / "args.tmp").string() + "\" \"" + (dir / "args").string() + "\"\n");
  // The Exec line names the script itself, so it has to be executable.
  fs::permissions(rec, fs::perms::owner_all);
  app("rec.desktop", rec.string() + " --model %f", "application/x-openscad");
  // A shell given this name unquoted would end the command at the semicolon and run touch, leaving
  // a pwned.scad behind.
  const fs::path model = dir / "a b;touch pwned.scad";
  writeText(model, "cube(1);\n");
  // Success does not mean the script has finished, hence the wait below of at most 2400 × 25 ms,
  // one minute.
  ASSERT_TRUE(openWithDesktopDefault(model.string()));
  // The record is renamed into place whole; a loaded machine may take its
  // time to start the application.
  for (int i = 0; i < 2400 && !fs::exists(dir / "args"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(readText(dir / "args"), "2\n--model\n" + model.string() + "\n");
  // The name in touch is relative, so both the scratch folder and the test's own working folder
  // are looked into.
  EXPECT_FALSE(fs::exists(dir / "pwned.scad"));
  EXPECT_FALSE(fs::exists("pwned.scad"));
}
