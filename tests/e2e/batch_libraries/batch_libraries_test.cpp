// The workbench copied into a program folder of its own (the program and its
// data folder, as the e2e cases and an installation copy it) and started with
// the dynamic loader's library trace: a batch line of steps that draw nothing
// loads neither QtGui nor QtWidgets; a line that may draw (the board and
// document steps, the windows) loads both, and still ends as it always did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class BatchLibraries : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vz_batch_libraries_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const char* d : {"bin", "p", "cfg", "home", "tmp"}) fs::create_directories(dir / d);
    const fs::path bin = VZ_BIN_DIR;
    fs::copy_file(bin / "vortena-z", dir / "bin" / "vortena-z");
    fs::copy_file(bin / "kernodLIN.exe", dir / "bin" / "kernodLIN.exe");
    fs::copy(bin / "EXT", dir / "bin" / "EXT", fs::copy_options::recursive);
    fs::copy_file(bin / "EXT" / "VORTENA.ETA", dir / "p" / "P.VORz");
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk", dir / "p" / "old.VORk");
  }
  void TearDown() override { fs::remove_all(dir); }

  struct Run {
    int status = -1;
    std::string trace;  ///< standard error with the loader's trace
  };
  /// The copied workbench with `args`, without a display, from the project folder.
  Run run(const std::string& args, bool trace = true) {
    const std::string d = dir.string();
    const std::string cmd = "cd " + quoted(d + "/p") +
                            " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" + quoted(d + "/home") +
                            " XDG_CONFIG_HOME=" + quoted(d + "/cfg") + " TMPDIR=" + quoted(d + "/tmp") +
                            (trace ? " LD_DEBUG=libs " : " ") + quoted(d + "/bin/vortena-z") + " " + args +
                            " </dev/null >/dev/null 2>" + quoted(d + "/trace.txt");
    const int rc = std::system(cmd.c_str());
    Run r;
    // A signal (a bus error of a library mapped past its end) is no exit status.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1000 - (WIFSIGNALED(rc) ? WTERMSIG(rc) : 0);
    r.trace = readText(dir / "trace.txt");
    return r;
  }
  static bool loads(const Run& r, const std::string& lib) {
    return r.trace.find("calling init: ") != std::string::npos && r.trace.find(lib) != std::string::npos;
  }
  fs::path dir;
};

TEST_F(BatchLibraries, StepsThatDrawNothingLoadNoGuiLibrary) {
  struct Case {
    const char* args;
    int status;
  };
  // The statuses: 0 for the steps that go through (the conversion of the
  // old project writes old.VORz beside it); 64 for the one-minus form with
  // "=", which the batch refuses before any step, windows or none.
  const Case cases[] = {
      {"--load-prepare-tkr-ttr=P.VORz", 0},
      {"--load-prepare-tkr-ttr=P.VORz --exec-kernod-silence=1", 0},
      {"-load-prepare-tkr-ttr P.VORz -exec-kernod-silence 2", 0},
      {"-exec-kernod-silence=2 --load-prepare-tkr-ttr=P.VORz", 64},
      {"--covert-vork=old.VORk", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Run r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    ASSERT_NE(r.trace.find("calling init: "), std::string::npos) << "no loader trace";
    EXPECT_EQ(r.trace.find("libQt6Gui"), std::string::npos);
    EXPECT_EQ(r.trace.find("libQt6Widgets"), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(dir / "p" / "old.VORz"));
}

TEST_F(BatchLibraries, LinesThatMayDrawLoadTheGuiLibrariesAndEndAsBefore) {
  struct Case {
    const char* args;
    int status;
  };
  // 50: the board step without the kernel's work files; 2: the windows
  // without a display; 64: a line refused before any step.
  const Case cases[] = {
      {"--load-prepare-tkr-ttr=P.VORz --make-ktm-silence", 50},
      {"", 2},
      {"P.VORz", 2},
      {"--load-prepare-tkr-ttr=P.VORz --bogus", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Run r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(loads(r, "libQt6Gui"));
    EXPECT_TRUE(loads(r, "libQt6Widgets"));
  }
}

// The windows module missing, cut short or no library at all: the first
// line names its file and why, the next what could not be done and that
// the file is the cause (the build has the windows); no crash, the
// statuses of a run without windows.
TEST_F(BatchLibraries, AMissingOrDamagedWindowsModuleIsNamedAndNoBuildIsBlamed) {
  const fs::path module = dir / "bin" / "EXT" / "libvortena-z-windows.so";
  ASSERT_TRUE(fs::exists(module));
  const std::string whole = readText(module);
  ASSERT_GT(whole.size(), 5000u);
  // Cut, and its header naming no section table (as a library stripped of
  // it): only its loaded segments tell that it is cut. e_shnum is the
  // 16-bit field at byte 60 of the 64-bit header.
  std::string noSections = whole.substr(0, 5000);
  noSections[60] = noSections[61] = '\0';
  // Program headers 1 to 3 (counted from 0, each 56 bytes from e_phoff, the
  // 64-bit field at byte 32) zeroed: the loader would map too little and
  // read its tables from nothing.
  std::string zeroedHeaders = whole;
  std::uint64_t phoff = 0;
  for (int i = 7; i >= 0; --i) phoff = phoff * 256 + static_cast<unsigned char>(whole[32 + i]);
  std::fill(zeroedHeaders.begin() + static_cast<std::ptrdiff_t>(phoff + 56),
            zeroedHeaders.begin() + static_cast<std::ptrdiff_t>(phoff + 4 * 56), '\0');
  struct Damage {
    const char* what;
    std::string bytes;  ///< the file's new content; none: the file is removed
    bool removed;
    const char* says;  ///< in the first line, beside the file's name
  };
  const Damage damages[] = {
      {"removed", {}, true, "No such file"},
      {"cut to 5,000 bytes", whole.substr(0, 5000), false, "повреждена или не является библиотекой VORTENA-Z"},
      {"a text file", "not a library\n", false, "повреждена или не является библиотекой VORTENA-Z"},
      {"the header alone", whole.substr(0, 64), false, "повреждена или не является библиотекой VORTENA-Z"},
      {"cut, no section table", noSections, false, "повреждена или не является библиотекой VORTENA-Z"},
      {"program headers 1 to 3 zeroed", zeroedHeaders, false, "повреждена или не является библиотекой VORTENA-Z"},
  };
  struct Line {
    const char* args;
    int status;
    const char* next;  ///< the line after the module's
  };
  const Line lines[] = {
      {"", 2, "Оконный режим VORTENA недоступен: не загружена оконная часть программы "},
      {"--load-prepare-tkr-ttr=P.VORz --make-ktm-silence", 50,
       "--make-ktm-silence: построение технологической доски не выполнено: не загружена оконная часть программы "},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    fs::remove(module);
    if (!d.removed) std::ofstream(module, std::ios::binary) << d.bytes;
    for (const Line& l : lines) {
      SCOPED_TRACE(l.args);
      const Run r = run(l.args, false);
      EXPECT_EQ(r.status, l.status) << r.trace;
      const std::string first = r.trace.substr(0, r.trace.find('\n'));
      EXPECT_EQ(first.rfind("vortena-z: ", 0), 0u) << r.trace;
      EXPECT_NE(first.find(module.string()), std::string::npos) << r.trace;
      EXPECT_NE(first.find(d.says), std::string::npos) << r.trace;
      EXPECT_NE(r.trace.find(std::string(l.next) + module.string()), std::string::npos) << r.trace;
      EXPECT_EQ(r.trace.find("в этой сборке"), std::string::npos) << r.trace;
    }
  }
}

// Sixteen random bytes written over the library's ELF header and program
// headers, eight times from fixed seeds: whatever they change, the run ends
// with a status, and a refusal names the file and what is wrong; never a
// crash inside the system's loader.
TEST_F(BatchLibraries, RandomChangesInTheLibrarysHeadersAreRefusedOrHarmless) {
  const fs::path module = dir / "bin" / "EXT" / "libvortena-z-windows.so";
  const std::string whole = readText(module);
  const std::size_t headers = 64 + 56 * static_cast<unsigned char>(whole[56]);  // e_phnum at byte 56
  std::uint32_t x = 2463534242u;
  auto next = [&] {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return x;
  };
  int refused = 0;
  for (int change = 0; change < 8; ++change) {
    std::string bytes = whole;
    const std::size_t at = next() % (headers - 16);
    for (std::size_t i = 0; i < 16; ++i) bytes[at + i] = static_cast<char>(next() & 0xFF);
    SCOPED_TRACE("16 bytes at " + std::to_string(at));
    fs::remove(module);
    std::ofstream(module, std::ios::binary) << bytes;
    const Run r = run("--load-prepare-tkr-ttr=P.VORz --make-ktm-silence", false);
    EXPECT_GE(r.status, 0) << r.trace;
    if (r.trace.find("повреждена или не является библиотекой VORTENA-Z") != std::string::npos) {
      ++refused;
      const std::string first = r.trace.substr(0, r.trace.find('\n'));
      EXPECT_NE(first.find(module.string()), std::string::npos) << r.trace;
      EXPECT_EQ(r.status, 50) << r.trace;
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
