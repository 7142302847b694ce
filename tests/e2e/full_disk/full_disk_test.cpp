// The whole batch line of the README (preparation, kernel, board, pictures,
// ODT document) on a small tmpfs left with 0, 4, 8, ... 304 KB free. Each
// level either ends well with every file the same as the roomy run's (after
// the date and time of the report and the folder's own name are blanked), or
// fails with a standard error line that names a file and the full disk; then
// no file of the system's is left empty or cut: each is the roomy run's own,
// or one of the run's accounts (the kernel's report and error file, the CAD
// error file), which say why the run stopped. The project is never touched.
// The levels run in parallel processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kBin = VZ_BIN_DIR;
constexpr int kStepKB = 4;
constexpr int kLastKB = 304;
constexpr int kDiskKB = 2048;  // the tmpfs; the filler leaves the level free

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The level's folder name in every path ("L008", "Lroo"), the date and the
// time of the report's end line and its run time: the only bytes that differ
// between runs.
std::string normalised(std::string text, const std::string& mount) {
  for (std::size_t at = text.find(mount); at != std::string::npos; at = text.find(mount, at))
    text.replace(at, mount.size(), "@DISK@");
  static const std::regex date(R"(\d\d\.\d\d\.\d{4})"), time(R"(\b\d{1,2}:\d\d(:\d\d)?\b)");
  // The run time of the report's last line ("Время расчета: 0.02     linux").
  static const std::regex runTime(R"(\d+\.\d\d(\s+linux))");
  text = std::regex_replace(text, date, "DD.MM.YYYY");
  text = std::regex_replace(text, runTime, "T.TT$1");
  return std::regex_replace(text, time, "HH:MM");
}

// A package's entries and their bytes, read by Python's zipfile (not by the
// workbench's own zip code): the entries' times are not compared.
std::string zipEntries(const fs::path& file) {
  const std::string cmd =
      "python3 -c \"import sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nfor i in z.infolist():\n "
      "sys.stdout.buffer.write(('== '+i.filename+'\\n').encode()+z.read(i.filename))\" " +
      quoted(file.string());
  std::string out;
  if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (::pclose(p) != 0) out = "UNREADABLE ZIP";
  }
  return out;
}

// The CAD error file's code page 1251 in UTF-8, by iconv.
std::string fromCp1251(const std::string& text) {
  iconv_t cd = ::iconv_open("UTF-8", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string out(text.size() * 3 + 1, '\0');
  char* in = const_cast<char*>(text.data());
  char* o = out.data();
  std::size_t inLeft = text.size(), outLeft = out.size();
  ::iconv(cd, &in, &inLeft, &o, &outLeft);
  ::iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

using Files = std::map<std::string, std::string>;

// The calculation the batch writes into the kernel's options file just
// before the kernel starts: a line stop before that step leaves the
// project's own value in the whole file the preparation wrote.
std::string withoutCalcMode(std::string text) {
  static const std::regex mode("NOVARIL-TM_cmd=-?\\d+");
  return std::regex_replace(text, mode, "NOVARIL-TM_cmd=N");
}

Files filesOf(const fs::path& dir, const std::string& mount) {
  Files f;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().filename() == ".fill") continue;
    const std::string name = fs::relative(e.path(), dir).string();
    f[name] = normalised(e.path().extension() == ".odt" ? zipEntries(e.path()) : readAll(e.path()), mount);
    if (name == "VORz.tmp/VORTENA.OPT") f[name] = withoutCalcMode(f[name]);
  }
  return f;
}

struct Level {
  int kb = 0;  // -1: the roomy run
  fs::path mount, home;
  bool mounted = false;
  int status = -1;
  std::string err;
  Files files;
};

// The batch line of the README, run in the level's mount with its own
// settings folder (on the roomy disk).
void runLevel(Level& l, const fs::path& project) {
  const fs::path p = l.mount / "shaft.VORz";
  std::error_code ec;
  fs::copy_file(project, p, ec);
  if (l.kb >= 0) {
    struct statvfs st {};
    ::statvfs(l.mount.c_str(), &st);
    const long long avail = static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
    const long long fill = avail - static_cast<long long>(l.kb) * 1024;
    if (fill > 0) {
      std::ofstream out(l.mount / ".fill", std::ios::binary);
      const std::string block(65536, '\0');
      for (long long left = fill; left > 0; left -= static_cast<long long>(block.size()))
        out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
    }
  }
  const std::string cmd = "cd " + quoted(l.home.string()) + " && HOME=" + quoted(l.home.string()) +
                          " XDG_CONFIG_HOME=" + quoted(l.home.string()) + " TMPDIR=" + quoted(l.home.string()) +
                          " XDG_RUNTIME_DIR=" + quoted(l.home.string()) + " QT_QPA_PLATFORM=offscreen " +
                          quoted(kBin + "/vortena-z") + " --load-prepare-tkr-ttr=" + quoted(p.string()) +
                          " --exec-kernod-silence=3 --make-ktm-silence --write-ktm-png-silence"
                          " --write-odt-rez-png-silence >/dev/null 2>" +
                          quoted((l.home / "stderr").string());
  const int st = std::system(cmd.c_str());
  l.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  l.err = readAll(l.home / "stderr");
  fs::remove(l.mount / ".fill", ec);
  l.files = filesOf(l.mount, l.mount.string());
}

// The system's accounts of a run that stopped: they say why, so they differ
// from the roomy run's, but they must not be empty or its first part only.
bool isAccount(const std::string& name) {
  return name == "$VORTENA.REZ" || name == "$VORTENA.REZ.err" || name == "VORz.tmp/VORTENA.ERR" ||
         name == "VORz.tmp/VORTENA.err_CAD";
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vz_fdXXXXXX";
    m_root = ::mkdtemp(tmpl);
  }
  void TearDown() override {
    for (Level& l : m_levels)
      if (l.mounted) ::umount(l.mount.c_str());
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  fs::path m_root;
  std::vector<Level> m_levels;
};

TEST_F(FullDisk, EveryLevelIsTheRoomyRunOrNamesTheFullDiskAndLeavesNothingCut) {
  const fs::path project = fs::path(kBin) / "EXT" / "VORTENA.ETA";
  ASSERT_TRUE(fs::exists(project));
  // Every level's mount path has the same length, so that the paths the
  // files hold take the same bytes: "Lroo" for the roomy one, "L008" for 8 KB.
  for (int kb = -1; kb <= kLastKB; kb += (kb < 0 ? 1 : kStepKB)) {
    Level l;
    l.kb = kb;
    char name[8];
    std::snprintf(name, sizeof name, "L%03d", kb);
    const std::string tag = kb < 0 ? "Lroo" : name;
    l.mount = m_root / tag;
    l.home = m_root / ("H" + tag.substr(1));
    fs::create_directories(l.mount);
    fs::create_directories(l.home);
    fs::permissions(l.home, fs::perms::owner_all);  // it is the widget library's runtime folder too
    if (kb >= 0) {
      const std::string size = "size=" + std::to_string(kDiskKB) + "k";
      l.mounted = ::mount("tmpfs", l.mount.c_str(), "tmpfs", 0, size.c_str()) == 0;
      if (!l.mounted) GTEST_SKIP() << "no right to mount a tmpfs (the test runs as root in CI)";
    }
    m_levels.push_back(std::move(l));
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < m_levels.size();) runLevel(m_levels[i], project);
    });
  for (auto& t : workers) t.join();

  const Level& roomy = m_levels.front();
  ASSERT_EQ(roomy.status, 0) << roomy.err;
  const std::string original = readAll(project);
  int failed = 0, whole = 0;
  for (const Level& l : m_levels) {
    if (l.kb < 0) continue;
    SCOPED_TRACE(std::to_string(l.kb) + " KB free, status " + std::to_string(l.status) + ", stderr: " + l.err);
    // The project itself is only read.
    auto project = l.files.find("shaft.VORz");
    ASSERT_NE(project, l.files.end());
    EXPECT_EQ(project->second, normalised(original, l.mount.string()));
    if (l.status == 0) {
      ++whole;
      for (const auto& [name, text] : roomy.files) {
        auto same = l.files.find(name);
        EXPECT_TRUE(same != l.files.end() && same->second == text) << name << " missing or not the roomy run's";
      }
      EXPECT_EQ(l.files.size(), roomy.files.size());
      continue;
    }
    ++failed;
    // The reason: which file, and that the disk is full; no step blames
    // its input or the contour for what the disk did.
    EXPECT_NE(l.err.find("нет места на диске"), std::string::npos);
    EXPECT_NE(l.err.find(l.mount.string() + "/"), std::string::npos);
    for (const char* wrong : {"ошибка ввода-вывода", "BAD Preproc", "Код ошибки", "{ERR}", "FILE IS BAD"})
      EXPECT_EQ(l.err.find(wrong), std::string::npos) << wrong;
    // The preparation and the kernel leave the CAD side a record: it says
    // what standard error says, never a bare code; or, where it could not
    // be written, standard error says so.
    if (l.status == 20 || l.status == 40) {
      const auto cad = l.files.find("VORz.tmp/VORTENA.err_CAD");
      if (cad == l.files.end() || cad->second.empty()) {
        EXPECT_NE(l.err.find("файл ошибок для CAD"), std::string::npos) << "no CAD error file, and nothing says so";
      } else {
        const std::string text = fromCp1251(cad->second);
        const auto at = text.find("ERR-MSG=");
        ASSERT_NE(at, std::string::npos) << text;
        std::string record = text.substr(at + 8, text.find('\n', at) - at - 8);
        EXPECT_FALSE(std::regex_match(record, std::regex(R"((\{ERR\} *)?err_\w+( code: -?\d+)?)"))) << record;
        EXPECT_NE(normalised(l.err, l.mount.string()).find(record), std::string::npos)
            << "the record is not what standard error says: " << record;
      }
    }
    for (const auto& [name, text] : l.files) {
      SCOPED_TRACE(name);
      auto same = roomy.files.find(name);
      // Empty by nature: the work folder's lock, and the CAD error file of a
      // step that marked no cell (one record per faulty cell).
      const bool emptyToo = (same != roomy.files.end() && same->second.empty()) || name == "VORz.tmp/VORTENA.err_CAD";
      EXPECT_TRUE(!text.empty() || emptyToo) << "left empty";
      if (isAccount(name)) {
        if (same != roomy.files.end() && text != same->second) {
          EXPECT_NE(same->second.rfind(text, 0), 0u) << "the roomy run's account cut short";
        }
        continue;
      }
      ASSERT_NE(same, roomy.files.end()) << "no file of a good run";
      EXPECT_EQ(text, same->second) << "differs from the roomy run's (cut?)";
    }
  }
  // The levels reach from a disk too small for the first step to one large
  // enough for the whole line.
  EXPECT_GT(failed, 40);
  EXPECT_GT(whole, 0);
}

}  // namespace

namespace {

// Fills the disk of `dir` to `kb` KB free (or as near as its pages allow).
void leaveFree(const fs::path& dir, int kb) {
  struct statvfs st {};
  ::statvfs(dir.c_str(), &st);
  const long long avail = static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
  std::ofstream out(dir / ".fill", std::ios::binary);
  const std::string block(4096, '\0');
  for (long long left = avail - kb * 1024LL; left > 0; left -= static_cast<long long>(block.size()))
    out.write(block.data(), static_cast<std::streamsize>(std::min<long long>(left, block.size())));
}

}  // namespace

// The old-project conversion on a disk with no room for the new project: the
// user reads that the new file was not written for want of space, never that
// the old project is bad; the old one stays, and no new one is left.
TEST_F(FullDisk, AConversionWithNoRoomNamesTheNewFileAndTheFullDiskNotABadOldProject) {
  const fs::path mount = m_root / "conv", home = m_root / "Hconv";
  fs::create_directories(mount);
  fs::create_directories(home);
  fs::permissions(home, fs::perms::owner_all);
  Level l;
  l.mount = mount;
  l.mounted = ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=512k") == 0;
  if (!l.mounted) GTEST_SKIP() << "no right to mount a tmpfs (the test runs as root in CI)";
  m_levels.push_back(l);
  const fs::path old = mount / "old.VORk";
  fs::copy_file(fs::path(VZ_SOURCE_DIR) / "tests/e2e/workbench/fixtures/old.VORk", old);
  const std::string before = readAll(old);
  for (int kb : {0}) {
    SCOPED_TRACE(std::to_string(kb) + " KB free");
    leaveFree(mount, kb);
    const std::string cmd = "cd " + quoted(home.string()) + " && HOME=" + quoted(home.string()) +
                            " XDG_CONFIG_HOME=" + quoted(home.string()) + " TMPDIR=" + quoted(home.string()) + " " +
                            quoted(kBin + "/vortena-z") + " --covert-vork=" + quoted(old.string()) + " >/dev/null 2>" +
                            quoted((home / "stderr").string());
    const int st = std::system(cmd.c_str());
    const std::string err = readAll(home / "stderr");
    std::error_code ec;
    fs::remove(mount / ".fill", ec);
    ASSERT_TRUE(WIFEXITED(st)) << err;
    EXPECT_EQ(WEXITSTATUS(st), 30) << err;
    EXPECT_NE(err.find("нет места на диске"), std::string::npos) << err;
    EXPECT_NE(err.find((mount / "old.VORz").string()), std::string::npos) << err;
    EXPECT_EQ(err.find("BAD"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(mount / "old.VORz"));
    EXPECT_EQ(readAll(old), before);
  }
}
