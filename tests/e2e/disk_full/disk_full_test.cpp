// The kernel on a disk that fills up: for each size of a small tmpfs, a run
// either ends well with every file the same as on a roomy disk, or ends with
// the error number of a full disk (28), says on standard error which file it
// could not write and why in Russian, and leaves no result file cut: every
// result file still there is the same as on a roomy disk. No message shows a
// template with unfilled slots.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <map>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFixture = fs::path(VZ_TEST_DATA_DIR) / "example_shaft";
const std::string kKernel = std::string(VZ_BIN_DIR) + "/kernodLIN.exe";
const char* const kInputs[] = {"VORTENA.OPT", "VORTENA.TKR", "VORTENA.TTR"};
// The run's own account: kept when cut.
const char* const kRunOutputs[] = {"REZ.TXT", "REZ.TXT.err", "VORTENA.ERR"};

std::string to866(const std::string& utf8) {
  iconv_t cd = iconv_open("CP866", "UTF-8");
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Files = std::map<std::string, std::string>;

// The lines that carry the date and the run time, the only ones that differ
// from run to run, with their digits blanked.
std::string withoutClock(std::string text) {
  for (const std::string& mark : {to866("Расчет закончен"), to866("Время расчета:")}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      for (std::size_t k = at; k < text.size() && text[k] != '\n'; ++k)
        if (text[k] >= '0' && text[k] <= '9') text[k] = '#';
    }
  }
  return text;
}

Files filesOf(const fs::path& dir) {
  Files f;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) f[e.path().filename().string()] = withoutClock(readAll(e.path()));
  return f;
}

// The real kernel on the work folder, without a shell; its standard error
// goes to a file outside the folder. The status as a shell gives it.
int runKernel(const fs::path& work, const fs::path& errFile) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
    if (!err) _exit(126);
    execl(kKernel.c_str(), kKernel.c_str(), work.c_str(), "REZ.TXT", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool copyInputs(const fs::path& to) {
  std::error_code ec;
  for (const char* f : kInputs) {
    fs::copy_file(kFixture / f, to / f, fs::copy_options::overwrite_existing, ec);
    if (ec || fs::file_size(to / f, ec) != fs::file_size(kFixture / f)) return false;
  }
  return true;
}

bool isOneOf(const std::string& name, const char* const* list, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (name == list[i]) return true;
  return false;
}

class DiskFullTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("vz_disk_full_" + std::to_string(getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "roomy");
    fs::create_directories(m_root / "small");
    ASSERT_TRUE(copyInputs(m_root / "roomy"));
    ASSERT_EQ(runKernel(m_root / "roomy", m_root / "roomy.stderr"), 0) << readAll(m_root / "roomy.stderr");
    m_roomy = filesOf(m_root / "roomy");
  }
  void TearDown() override {
    if (m_mounted) umount(m_small().c_str());
    fs::remove_all(m_root);
  }
  fs::path m_small() const { return m_root / "small"; }
  bool mountSmall(int kb) {
    if (m_mounted) umount(m_small().c_str());
    const std::string options = "size=" + std::to_string(kb) + "k";
    m_mounted = mount("tmpfs", m_small().c_str(), "tmpfs", 0, options.c_str()) == 0;
    return m_mounted;
  }

  // What a run on a disk that filled up must leave and say.
  void checkFullDiskRun(const std::string& where, const fs::path& work, int status, const std::string& err) {
    SCOPED_TRACE(where);
    EXPECT_EQ(status, ENOSPC) << err;
    const std::string head = to866(" kernodLIN: файл ") + work.string() + "/";
    EXPECT_EQ(err.rfind(head, 0), 0u) << err;
    EXPECT_NE(err.find(to866(" не записан: нет места на диске.")), std::string::npos) << err;
    const Files left = filesOf(work);
    for (const auto& [name, text] : left) {
      for (const std::string& unfilled : {std::string("[A]"), std::string("[I6]"), to866("сообщение не распознано")})
        EXPECT_EQ(text.find(unfilled), std::string::npos) << name << " shows " << unfilled;
      if (isOneOf(name, kInputs, std::size(kInputs)) || isOneOf(name, kRunOutputs, std::size(kRunOutputs))) continue;
      // A result file still there is a whole one.
      auto it = m_roomy.find(name);
      ASSERT_NE(it, m_roomy.end()) << name << " is no file of a good run";
      EXPECT_EQ(text, it->second) << name << " is left cut";
    }
    // The message, where there was room for it, names the file too.
    auto errFile = left.find("VORTENA.ERR");
    if (errFile != left.end() && errFile->second.find("\x1A\nEFS4\n") != std::string::npos) {
      EXPECT_NE(errFile->second.find(to866("не записан: нет места на диске")), std::string::npos);
    }
  }

  fs::path m_root;
  Files m_roomy;
  bool m_mounted = false;
};

TEST_F(DiskFullTest, EverySizeEndsWellOrSaysTheFileAndLeavesNothingCut) {
  ASSERT_TRUE(fs::exists(kKernel)) << kKernel;
  if (!mountSmall(64)) {
    // No right to mount: a result file the kernel writes anew points at
    // /dev/full, whose every write fails as on a full disk.
    ASSERT_TRUE(copyInputs(m_small()));
    fs::create_symlink("/dev/full", m_small() / "VORTENA.GV0");
    const int status = runKernel(m_small(), m_root / "small.stderr");
    const std::string err = readAll(m_root / "small.stderr");
    checkFullDiskRun("/dev/full", m_small(), status, err);
    EXPECT_NE(err.find("VORTENA.GV0"), std::string::npos) << err;
    return;
  }
  int full = 0, whole = 0;
  for (int kb = 8; kb <= 120; kb += 4) {
    ASSERT_TRUE(mountSmall(kb));
    if (!copyInputs(m_small())) continue;  // not even the input fits
    const int status = runKernel(m_small(), m_root / "small.stderr");
    const std::string err = readAll(m_root / "small.stderr");
    const std::string where = std::to_string(kb) + " KB";
    if (status == 0) {
      ++whole;
      EXPECT_EQ(filesOf(m_small()), m_roomy) << where;
      EXPECT_EQ(err, "") << where;
    } else {
      ++full;
      checkFullDiskRun(where, m_small(), status, err);
    }
  }
  // The sizes reach from a disk too small for the run to one large enough.
  EXPECT_GT(full, 2);
  EXPECT_GT(whole, 0);
}

}  // namespace
