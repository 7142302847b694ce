#include "kernel/frame/run_startup.h"

#include "kernel/frame/errout.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/tests/run_fixture.h"
#include "kernel/frame/text_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace vz::kernel::frame;

namespace {

using test_support::readAll;

// A program directory with its EXT folder and a work directory.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test_support::makeScratchDir("startup");
    fs::create_directories(root / "bin" / "EXT");
    fs::create_directories(root / "work");
    // The program's own data files, as shipped: the start-up checks them whole.
    for (const char* name : {"ZUROZAD13.FMT", "ERRORS13.CNT"})
      fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / name, root / "bin" / "EXT" / name);
    std::ofstream(root / "work" / "VORTENA.OPT") << "[OPTIONS]\nPRINWARN=1\n[NOVARIL-TM]\nNOVARIL-TM_cmd=0\n";
    program = (root / "bin" / "kernodLIN.exe").string();
    clearOptions();
    clearErroutState();
    resetRunStartup();
  }
  void TearDown() override {
    resetRunStartup();
    clearErroutState();
    clearOptions();
    static const char* const kNoArgs[] = {"kernodLIN.exe"};
    setCommandLine(1, kNoArgs);
    fs::remove_all(root);
  }
  // Runs the start-up with the arguments; the exit status of a stop, or 0/1
  // for a normal return without / with "/INFO".
  int start(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const auto& a : args) argv.push_back(a.c_str());
    setCommandLine(static_cast<int>(argv.size()), argv.data());
    try {
      return runStartup() ? 1 : 0;
    } catch (const KernelStop& s) {
      return s.status;
    }
  }
  fs::path root;
  std::string program;
};

}  // namespace

TEST_F(StartupTest, BareReportNameIsTakenInsideTheWorkDirectory) {
  const std::string work = (root / "work").string();
  std::ofstream(root / "work" / "VORTENA.ERR") << "old\n";
  EXPECT_EQ(start({work, "$VORTENA.REZ"}), 0);
  EXPECT_EQ(WorkDir, work + "/");
  EXPECT_EQ(reportFilePath(), work + "/$VORTENA.REZ");
  EXPECT_EQ(messageFilePath(), work + "/$VORTENA.REZ.err");
  EXPECT_TRUE(fs::exists(root / "work" / "$VORTENA.REZ.err"));
  EXPECT_FALSE(fs::exists(root / "work" / "VORTENA.ERR"));  // the previous run's results are gone
  EXPECT_EQ(DataDir, (root / "bin").string() + "/EXT");
  EXPECT_EQ(ERROUTFilePath(), DataDir + "/ERRORS13.CNT");
  EXPECT_EQ(TmpDir.back(), '/');
}

TEST_F(StartupTest, ReportPathWithADirectoryIsTakenAsGiven) {
  fs::create_directories(root / "p");
  const std::string rep = (root / "p" / "$VORTENA.REZ").string();
  EXPECT_EQ(start({(root / "work").string() + "/", rep}), 0);
  EXPECT_EQ(WorkDir, (root / "work").string() + "/");  // no second slash
  EXPECT_EQ(reportFilePath(), rep);
  EXPECT_EQ(messageFilePath(), rep + ".err");
  EXPECT_FALSE(reportIsStandardOutput());
}

TEST_F(StartupTest, WithoutReportArgumentTheStandardStreamsAreUsed) {
  EXPECT_EQ(start({(root / "work").string()}), 0);
  EXPECT_TRUE(reportIsStandardOutput());
  EXPECT_TRUE(reportFilePath().empty());
}

TEST_F(StartupTest, InfoAsThirdArgumentWritesTheBuildInformation) {
  const std::string work = (root / "work").string();
  EXPECT_EQ(start({work, "rep.txt", "/INFO"}), 1);
  flushRunOutputs();
  const std::string err = readAll(root / "work" / "rep.txt.err");
  EXPECT_NE(err.find(utf8To866("Информация о версии сборки ядра системы")), std::string::npos);
  resetRunStartup();
  EXPECT_EQ(start({work, "rep.txt", "x"}), 0);
}

TEST_F(StartupTest, MissingWorkDirectoryEndsWithTheErrorNumber) {
  testing::internal::CaptureStdout();
  const int status = start({(root / "nowhere").string(), "rep.txt"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, ENOENT);
  EXPECT_NE(out.find((root / "nowhere" / "rep.txt").string()), std::string::npos);
}

TEST_F(StartupTest, MissingCatalogueStopsWithAFailureStatus) {
  fs::remove(root / "bin" / "EXT" / "ZUROZAD13.FMT");
  testing::internal::CaptureStdout();
  const int status = start({(root / "work").string(), "rep.txt"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, kStopStatus);
  EXPECT_NE(out.find("LOAD FORMATS ERR:"), std::string::npos);
  flushRunOutputs();
  const std::string rep = readAll(root / "work" / "rep.txt");
  EXPECT_NE(rep.find("LOAD FORMATS ERR:"), std::string::npos);
  EXPECT_NE(rep.find(utf8To866("Ошибка. Расчет прекращен.")), std::string::npos);
}

TEST_F(StartupTest, MissingMessageFileStopsWithAFailureStatus) {
  fs::remove(root / "bin" / "EXT" / "ERRORS13.CNT");
  testing::internal::CaptureStdout();
  const int status = start({(root / "work").string(), "rep.txt"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, kStopStatus);
  EXPECT_NE(out.find(utf8To866("Сбой при загрузке файла описания ошибок")), std::string::npos);
  EXPECT_NE(out.find("ERRORS13.CNT"), std::string::npos);
}

TEST_F(StartupTest, OverLongArgumentIsRefusedNotCut) {
  const std::string longDir = (root / "work").string() + "/" + std::string(300, 'd');
  testing::internal::CaptureStdout();
  const int status = start({longDir, "rep.txt"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, kStopStatus);
  EXPECT_NE(out.find(utf8To866("длиннее 259 символов")), std::string::npos);
  EXPECT_TRUE(WorkDir.empty());
}

// The workbench passes paths of up to 259 bytes (UTF-8, so a Cyrillic
// letter is two of them); the kernel takes every such argument whole and
// refuses one byte more, before it opens or deletes anything.
TEST_F(StartupTest, ArgumentsOf259BytesAreTakenAndOf260Refused) {
  // A name of exactly n bytes, of Cyrillic letters and one Latin byte when
  // n is odd.
  const auto name = [](std::size_t n) {
    std::string s;
    while (s.size() + 2 <= n) s += "д";
    if (s.size() < n) s += "x";
    return s;
  };
  const std::string work = (root / "work").string();
  const std::string p = (root / "p").string();
  fs::create_directories(p);
  struct Case {
    int arg;  // the long one: 1 the work directory, 2 the report
    std::size_t bytes;
  } cases[] = {{1, 259}, {2, 259}, {1, 260}, {2, 260}};
  for (const Case& c : cases) {
    resetRunStartup();
    const std::string base = c.arg == 1 ? work : p;
    const std::string longArg = base + "/" + name(c.bytes - base.size() - 1);
    ASSERT_EQ(longArg.size(), c.bytes);
    if (c.arg == 1 && c.bytes == 259) {
      fs::create_directories(longArg);
      fs::copy_file(root / "work" / "VORTENA.OPT", fs::path(longArg) / "VORTENA.OPT");
    }
    const std::vector<std::string> args =
        c.arg == 1 ? std::vector<std::string>{longArg, "rep.txt"} : std::vector<std::string>{work, longArg};
    testing::internal::CaptureStdout();
    const int status = start(args);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string what = "argument " + std::to_string(c.arg) + " of " + std::to_string(c.bytes) + " bytes";
    if (c.bytes == 259) {
      // Taken whole: the run reads its options from there and goes on.
      EXPECT_EQ(status, 0) << what << "\n" << out;
      EXPECT_EQ(CommandArg(c.arg), longArg) << what;
      const std::string report = c.arg == 1 ? longArg + "/rep.txt" : longArg;
      if (c.arg == 1) {
        EXPECT_EQ(WorkDir, longArg + "/") << what;
      }
      EXPECT_EQ(reportFilePath(), report) << what;
      EXPECT_TRUE(fs::exists(report)) << what;
      EXPECT_TRUE(fs::exists(report + ".err")) << what;
      EXPECT_EQ(out, "") << what;
      continue;
    }
    EXPECT_EQ(status, kStopStatus) << what;
    EXPECT_EQ(out, utf8To866(" kernodLIN: аргумент " + std::to_string(c.arg) +
                             " командной строки длиннее 259 символов, расчет не выполняется: ") +
                       longArg.substr(0, 60) + "...\n")
        << what;
    EXPECT_TRUE(WorkDir.empty()) << what;
    EXPECT_TRUE(reportFilePath().empty()) << what;
    EXPECT_FALSE(fs::exists(longArg)) << what;
  }
}

// The line that names a damaged data file as the program's, as spelled by hand.
std::string programFileLine(const fs::path& file, const std::string& why) {
  return utf8To866(" kernodLIN: файл программы " + file.string() + " поврежден (" + why +
                   "). Это файл поставки программы, а не проекта: восстановите папку EXT программы (установите ее "
                   "заново). Расчет не выполнен.");
}

// A message-text file the run cannot use stops it at once, and the line
// says which file and why, on standard output and in the report.
TEST_F(StartupTest, UnusableMessageFileStopsWithItsReason) {
  const fs::path cnt = root / "bin" / "EXT" / "ERRORS13.CNT";
  struct Case {
    const char* name;
    bool present;  // an empty file in its place
    const char* reason;
  } cases[] = {{"missing", false, "файл не найден"}, {"empty", true, "файл не читается или пуст"}};
  for (const Case& c : cases) {
    resetRunStartup();
    fs::remove(cnt);
    if (c.present) std::ofstream(cnt).flush();
    testing::internal::CaptureStdout();
    const int status = start({(root / "work").string(), "rep.txt"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, kStopStatus) << c.name;
    const std::string line = utf8To866(" Сбой при загрузке файла описания ошибок: ") + cnt.string() +
                             utf8To866(std::string(" (") + c.reason + ")");
    EXPECT_EQ(out, line + "\n" + programFileLine(cnt, c.reason) + "\n") << c.name;
    flushRunOutputs();
    const std::string rep = readAll(root / "work" / "rep.txt");
    EXPECT_NE(rep.find(line + "\n"), std::string::npos) << c.name << "\n" << rep;
    EXPECT_NE(rep.find(utf8To866("Ошибка. Расчет прекращен.")), std::string::npos) << c.name;
  }
}

// Standard output carries the report when no report file is named, so
// every line the kernel writes there is in the report's code page 866: the
// refusals of the start-up as much as the messages of the run.
TEST_F(StartupTest, LinesOnStandardOutputAreInCodePage866) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool removeMessageFile;
    const char* text;
  } cases[] = {
      {"report in a missing folder",
       {(root / "nowhere").string(), "rep.txt"},
       false,
       "Ошибка открытия для чтения/записи внутреннего файла системы:"},
      {"over-long argument",
       {(root / "work").string() + "/" + std::string(300, 'd'), "rep.txt"},
       false,
       "командной строки длиннее 259 символов, расчет не выполняется"},
      {"missing message file", {(root / "work").string(), "rep.txt"}, true, "Сбой при загрузке файла описания ошибок"},
  };
  for (const Case& c : cases) {
    resetRunStartup();
    if (c.removeMessageFile) fs::remove(root / "bin" / "EXT" / "ERRORS13.CNT");
    testing::internal::CaptureStdout();
    start(c.args);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(utf8To866(c.text)), std::string::npos) << c.name << ": " << out;
    EXPECT_EQ(out.find(c.text), std::string::npos) << c.name << ": UTF-8 on standard output";
    EXPECT_EQ(out.find(Text866To1251(utf8To866(c.text))), std::string::npos) << c.name << ": 1251 on standard output";
  }
}

TEST(Halt, WritesTheStopLineAndThrowsTheStatus) {
  std::vector<std::string> log;
  PrintSinks sinks;
  sinks.log = [&](std::string_view l) { log.emplace_back(l); };
  sinks.message = [](std::string_view) {};
  setPrintSinks(sinks);
  try {
    HALT();
    FAIL() << "HALT returned";
  } catch (const KernelStop& s) {
    EXPECT_EQ(s.status, -13);
  }
  ASSERT_EQ(log.size(), 1u);
  std::string stopLine(" ");
  stopLine += utf8To866("  Ошибка. Расчет прекращен.  ");
  EXPECT_EQ(log[0], stopLine);
  setPrintSinks({});
}

// The shipped data files cut short, overwritten or filled with random bytes:
// the start-up stops before the options are read, and names the file as the
// program's own with what is wrong with it (the first entry or format it
// lacks), on standard output and in the report. The entry the cut loses was
// found by reading the cut file by hand.
TEST_F(StartupTest, DamagedShippedDataStopsNamingTheProgramsFile) {
  const fs::path ext = root / "bin" / "EXT";
  const std::string cnt = readAll(ext / "ERRORS13.CNT");
  const std::string fmt = readAll(ext / "ZUROZAD13.FMT");
  std::string random(3000, ' ');
  std::uint32_t x = 2463534242u;
  for (char& c : random) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  std::string openSlot = cnt;  // K010's first slot without its "]"
  const std::string slot = utf8To866("квалитет [A],");
  openSlot.replace(openSlot.find(slot), slot.size(), utf8To866("квалитет [A,"));
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;
    std::string why;  ///< the reason in the line, UTF-8; empty: only its start is checked
  };
  const Case cases[] = {
      {"messages cut at 5,000 bytes", "ERRORS13.CNT", cnt.substr(0, 5000),
       "сообщение K115 без конца (строки \"@\"): файл обрезан или поврежден"},
      {"messages of random bytes", "ERRORS13.CNT", random, "нет сообщения E001: файл обрезан или поврежден"},
      {"a slot without its \"]\"", "ERRORS13.CNT", openSlot,
       "в сообщении K010 испорчено поле подстановки: файл поврежден"},
      {"catalogue cut to half", "ZUROZAD13.FMT", fmt.substr(0, fmt.size() / 2), ""},
      {"catalogue of random bytes", "ZUROZAD13.FMT", random, "нет формата 1,8: файл обрезан или поврежден"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetRunStartup();
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "ERRORS13.CNT", ext / "ERRORS13.CNT",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "ZUROZAD13.FMT", ext / "ZUROZAD13.FMT",
                  fs::copy_options::overwrite_existing);
    std::ofstream(ext / c.file, std::ios::binary | std::ios::trunc) << c.bytes;
    testing::internal::CaptureStdout();
    const int status = start({(root / "work").string(), "rep.txt"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, kStopStatus);
    const std::string start866 = utf8To866(" kernodLIN: файл программы " + (ext / c.file).string() + " поврежден (");
    const std::size_t at = out.find(start866);
    ASSERT_NE(at, std::string::npos) << out;
    if (!c.why.empty()) {
      EXPECT_NE(out.find(programFileLine(ext / c.file, c.why)), std::string::npos) << out;
    }
    flushRunOutputs();
    const std::string rep = readAll(root / "work" / "rep.txt");
    EXPECT_NE(rep.find(start866), std::string::npos) << rep;
    EXPECT_NE(rep.find(utf8To866("Ошибка. Расчет прекращен.")), std::string::npos);
  }
  // Whole again, the run starts.
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "ERRORS13.CNT", ext / "ERRORS13.CNT",
                fs::copy_options::overwrite_existing);
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "ZUROZAD13.FMT", ext / "ZUROZAD13.FMT",
                fs::copy_options::overwrite_existing);
  resetRunStartup();
  testing::internal::CaptureStdout();
  EXPECT_EQ(start({(root / "work").string(), "rep.txt"}), 0);
  testing::internal::GetCapturedStdout();
}

// The entries of codes issued through the kernel's wrappers are checked as
// those issued by ERROUT itself, and the file is checked as it is read
// whether its bytes are kept for the messages or, past the size kept (4 MB
// of comment lines at its end), read line by line. The damaged entries
// were found in the file by hand.
TEST_F(StartupTest, EveryIssuedCodeIsCheckedHoweverTheFileIsRead) {
  const fs::path ext = root / "bin" / "EXT";
  const std::string cnt = readAll(fs::path(VZ_SOURCE_DIR) / "EXT" / "ERRORS13.CNT");
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = cnt;
    const std::size_t at = text.find(utf8To866(from));
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, utf8To866(from).size(), utf8To866(to));
  };
  std::string large(4u << 20, ' ');
  for (std::size_t i = 0; i + 1 < large.size(); i += 64) large[i] = '!', large[i + 63] = '\n';
  large.back() = '\n';
  std::string eightLines;
  for (int i = 0; i < 8; ++i) eightLines += "  " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  ///< empty: the run starts
  };
  const Case cases[] = {
      {"W202's slot without its \"]\"", replaced("у посадки [A] не задан", "у посадки [A не задан"),
       "в сообщении W202 испорчено поле подстановки: файл поврежден"},
      {"a slot of W202's second line without its \"]\"", replaced("  размеров [I6].", "  размеров [I6."),
       "в сообщении W202 испорчено поле подстановки: файл поврежден"},
      {"WGRJ of more lines than an entry has", replaced("DIM_DIST=3.\n@\n", "DIM_DIST=3.\n" + eightLines + "@\n"),
       "сообщение WGRJ без конца (строки \"@\"): файл обрезан или поврежден"},
      {"no K163", replaced("\nK163", "\nX163"), "нет сообщения K163: файл обрезан или поврежден"},
      {"whole, read line by line", cnt + large, ""},
      {"W202's slot without its \"]\", read line by line",
       replaced("у посадки [A] не задан", "у посадки [A не задан") + large,
       "в сообщении W202 испорчено поле подстановки: файл поврежден"},
      {"WGRJ of more lines than an entry has, read line by line",
       replaced("DIM_DIST=3.\n@\n", "DIM_DIST=3.\n" + eightLines + "@\n") + large,
       "сообщение WGRJ без конца (строки \"@\"): файл обрезан или поврежден"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetRunStartup();
    std::ofstream(ext / "ERRORS13.CNT", std::ios::binary | std::ios::trunc) << c.bytes;
    testing::internal::CaptureStdout();
    const int status = start({(root / "work").string(), "rep.txt"});
    const std::string out = testing::internal::GetCapturedStdout();
    if (c.why.empty()) {
      EXPECT_EQ(status, 0) << out;
      continue;
    }
    EXPECT_EQ(status, kStopStatus) << out;
    EXPECT_NE(out.find(programFileLine(ext / "ERRORS13.CNT", c.why)), std::string::npos) << out;
  }
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "EXT" / "ERRORS13.CNT", ext / "ERRORS13.CNT",
                fs::copy_options::overwrite_existing);
}
