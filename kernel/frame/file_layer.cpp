#include "kernel/frame/file_layer.h"

#include "kernel/frame/halt.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_clock.h"
#include "kernel/frame/text_lib.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace vz::kernel::frame {

namespace {

std::int32_t g_lastOpenStatus = 0;

WriteFailure g_writeFailure;
std::function<void(const WriteFailure&)> g_writeFailureStop;
bool g_inWriteFailureStop = false;

std::string trimmed(std::string_view s) { return std::string(trimRight(s)); }

// The failed open of a kernel file for writing ends the run: the workbench
// sees the error number as exit status and finds nothing half-written. The
// line goes to standard output, which carries the report when no report
// file is named: it is in the report's code page 866 like every other text
// of the kernel there, never in 1251.
[[noreturn]] void failOpen(std::string_view text, std::string_view name, int status) {
  std::string line(" ");
  line += trimRight(utf8To866(text));
  line += ' ';
  line += trimRight(name);
  std::fprintf(stdout, "%s\n", line.c_str());
  std::fflush(stdout);
  stopRun(status == 0 ? 1 : status);
}

// A file that is opened for writing and holds data from an earlier run is
// replaced by a new empty file of the same permissions instead of being cut
// to nothing: the file system writes a file cut to nothing back to the disk
// before its close returns, which cost every run about a millisecond for
// each result file it rewrites. Only a plain file of our own with no other
// name is replaced, so that whatever another name, another owner or a
// missing permission makes of the open stays as it was.
std::FILE* openAnew(const std::string& path, const char* mode) {
  const std::string_view m(mode);
  if (m != "w" && m != "w+") return nullptr;
  static const uid_t uid = ::geteuid();
  static const gid_t gid = ::getegid();
  static const mode_t mask = [] {
    const mode_t old = ::umask(0);
    ::umask(old);
    return old;
  }();
  struct stat st {};
  // Our own write permission decides the open of a file of our own.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size == 0 ||
      st.st_uid != uid || st.st_gid != gid || (st.st_mode & S_IWUSR) == 0)
    return nullptr;
  if (::unlink(path.c_str()) != 0) return nullptr;
  const mode_t perms = st.st_mode & 07777;
  const int fd = ::open(path.c_str(), (m == "w" ? O_WRONLY : O_RDWR) | O_CREAT | O_EXCL, perms);
  if (fd < 0) return nullptr;
  if ((perms & ~mask) != perms) ::fchmod(fd, perms);
  std::FILE* file = ::fdopen(fd, mode);
  if (!file) ::close(fd);
  return file;
}

// The steps of a run read their input files again and again (a full
// calculation reads the drawing table five times): the bytes of a file are
// read once and served from memory for as long as the file stays the same
// one, of the same size and times. The kernel's own writes and deletions
// drop the copy of that name at once.
struct ReadCopy {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  std::shared_ptr<const std::string> bytes;
};

constexpr off_t kReadCopyLimit = 4 << 20;

std::unordered_map<std::string, ReadCopy>& readCopies() {
  static std::unordered_map<std::string, ReadCopy> copies;
  return copies;
}

// Buffers of streams that may still be open when their copy is dropped.
std::vector<std::shared_ptr<const std::string>>& servedCopies() {
  static std::vector<std::shared_ptr<const std::string>> served;
  return served;
}

// The files open for writing: a stop leaves none of them half-written.
std::vector<KernelFile*>& openWrites() {
  static std::vector<KernelFile*> files;
  return files;
}

void forgetOpenWrite(KernelFile* f) {
  auto& v = openWrites();
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == f) {
      v[i] = v.back();
      v.pop_back();
      return;
    }
}

std::vector<std::string>& runOutputFiles() {
  static std::vector<std::string> files;
  return files;
}

bool isRunOutputFile(const std::string& path) {
  const std::string name = FileNamePart(path);
  if (name == "VORTENA.ERR" || name == "VOR_NVX.ERR") return true;
  for (const std::string& f : runOutputFiles())
    if (f == path) return true;
  return false;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

void dropReadCopy(const std::string& path) { readCopies().erase(path); }

bool g_writesLater = false;

// The files kept to be written later: name and whole text, in the order kept.
std::vector<std::pair<std::string, std::string>>& laterFiles() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

void dropLaterFile(const std::string& path) {
  auto& v = laterFiles();
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i].first == path) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

// Deletes a plain file or a link; a device or a folder of that name is no
// file of the run's and stays (root may delete a device node).
void removePlain(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) std::remove(path.c_str());
}

// The copy of a plain file's bytes, read now unless the copy kept is of the
// same file; null for no plain file, an empty one, a large one or a failed read.
std::shared_ptr<const std::string> readCopy(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kReadCopyLimit) return nullptr;
  auto& copies = readCopies();
  auto it = copies.find(path);
  const bool same = it != copies.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
                    it->second.size == st.st_size && sameTime(it->second.mtime, st.st_mtim) &&
                    sameTime(it->second.ctime, st.st_ctim);
  if (!same) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const std::size_t got = std::fread(bytes->data(), 1, bytes->size(), in);
    const bool whole = got == static_cast<std::size_t>(st.st_size) && !std::ferror(in);
    std::fclose(in);
    if (!whole) return nullptr;  // changing under our eyes: read it the plain way
    bytes->resize(got);
    ReadCopy c{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, std::move(bytes)};
    it = copies.insert_or_assign(path, std::move(c)).first;
  }
  return it->second.bytes;
}

std::FILE* openReadCopy(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  const auto bytes = readCopy(path, st);
  if (!bytes) return nullptr;
  std::FILE* file = ::fmemopen(const_cast<char*>(bytes->data()), bytes->size(), "r");
  if (file) servedCopies().push_back(bytes);
  return file;
}

}  // namespace

int openKernelFile(KernelFile& f, std::string_view name, const char* mode) {
  f.close();
  const std::string path = trimmed(name);
  errno = 0;
  const bool reading = std::string_view(mode) == "r";
  if (!reading && !path.empty()) {
    dropReadCopy(path);
    dropLaterFile(path);  // this version replaces the one kept
  }
  std::FILE* file = path.empty() ? nullptr : reading ? openReadCopy(path) : openAnew(path, mode);
  if (!file && !path.empty()) {
    errno = 0;
    file = std::fopen(path.c_str(), mode);
  }
  if (!file) return errno != 0 ? errno : ENOENT;
  f.m_file = file;
  f.m_borrowed = false;
  f.m_path = path;
  f.m_written = false;
  f.m_lastLineLength = -1;
  f.m_writing = !reading;
  f.m_failed = false;
  if (f.m_writing) openWrites().push_back(&f);
  return 0;
}

KernelFile::~KernelFile() { closeFile(false); }

KernelFile::KernelFile(KernelFile&& other) noexcept { *this = std::move(other); }

KernelFile& KernelFile::operator=(KernelFile&& other) noexcept {
  if (this != &other) {
    closeFile(false);
    m_file = other.m_file;
    m_borrowed = other.m_borrowed;
    m_written = other.m_written;
    m_writing = other.m_writing;
    m_failed = other.m_failed;
    m_path = std::move(other.m_path);
    m_lastLineLength = other.m_lastLineLength;
    m_memory = other.m_memory;
    m_memorySize = other.m_memorySize;
    m_later = other.m_later;
    other.m_memory = nullptr;
    other.m_memorySize = 0;
    other.m_later = false;
    if (other.m_writing) {
      forgetOpenWrite(&other);
      openWrites().push_back(this);
    }
    other.m_file = nullptr;
    other.m_borrowed = false;
    other.m_writing = false;
    other.m_lastLineLength = -1;
  }
  return *this;
}

KernelFile KernelFile::borrow(std::FILE* stream, std::string_view name) {
  KernelFile f;
  f.m_file = stream;
  f.m_borrowed = true;
  f.m_path = std::string(name);
  return f;
}

bool KernelFile::writeLine(std::string_view line) {
  if (!m_file) return false;
  // The line's length, not its position: asking the stream for the position
  // costs a system call on every line, and only a backspace needs it.
  errno = 0;
  const bool ok = std::fwrite(line.data(), 1, line.size(), m_file) == line.size() && std::fputc('\n', m_file) != EOF;
  m_lastLineLength = ok && !m_borrowed ? static_cast<long>(line.size()) + 1 : -1;
  m_written = true;
  if (!ok) writeFailed(errno);
  return ok;
}

bool KernelFile::writeText(std::string_view text) {
  if (!m_file) return false;
  errno = 0;
  const bool ok = std::fwrite(text.data(), 1, text.size(), m_file) == text.size();
  m_lastLineLength = -1;
  m_written = true;
  if (!ok) writeFailed(errno);
  return ok;
}

bool KernelFile::readLine(std::string& line) {
  line.clear();
  if (!m_file) return false;
  int c = 0;
  bool any = false;
  // One lock of the stream for the line, not one for each character.
  ::flockfile(m_file);
  while ((c = getc_unlocked(m_file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  ::funlockfile(m_file);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

void KernelFile::backspace() {
  if (!m_file || m_borrowed || m_lastLineLength < 0) return;
  std::fflush(m_file);
  const long start = std::ftell(m_file) - m_lastLineLength;
  if (start >= 0 && ftruncate(fileno(m_file), start) == 0) std::fseek(m_file, start, SEEK_SET);
  m_lastLineLength = -1;
}

void KernelFile::flush() {
  if (!m_file) return;
  errno = 0;
  if (std::fflush(m_file) != 0 && m_written) writeFailed(errno);
}

void KernelFile::close() { closeFile(true); }

// The lines of a file are buffered: a full disk often shows only when the
// buffer goes to the disk, at the flush or the close.
void KernelFile::closeFile(bool mayStop) {
  if (m_writing) forgetOpenWrite(this);
  m_writing = false;
  if (m_later) {
    m_later = false;
    if (m_file) std::fclose(m_file);  // sets m_memory and m_memorySize
    m_file = nullptr;
    dropLaterFile(m_path);
    laterFiles().emplace_back(m_path, m_memory ? std::string(m_memory, m_memorySize) : std::string());
    std::free(m_memory);
    m_memory = nullptr;
    m_memorySize = 0;
  }
  if (m_file) {
    errno = 0;
    const bool ok = m_borrowed ? std::fflush(m_file) == 0 : std::fclose(m_file) == 0;
    const int error = errno;
    m_file = nullptr;
    // Its last lines are lost, or an earlier write or flush of it failed (the
    // lost bytes never come back even when the close goes well): a file cut
    // there is not left to be read as a whole one, the error file included
    // (the stop writes its message anew). A failure is told once only.
    if (m_written && (m_failed || !ok) && !m_borrowed && !m_path.empty()) {
      dropReadCopy(m_path);
      removePlain(m_path);
    }
    if (!ok && m_written && !m_failed) {
      if (mayStop) writeFailed(error);
      else if (g_writeFailure.error == 0) g_writeFailure = {m_path, error != 0 ? error : EIO};
    }
  }
  m_file = nullptr;
  m_borrowed = false;
  m_written = false;
  m_failed = false;
  m_lastLineLength = -1;
}

void KernelFile::writeFailed(int error) {
  // Standard error is where the failure is told: its own failure is not one
  // the run can report.
  if (m_borrowed && m_file == stderr) return;
  m_failed = true;
  writeFailedAt(m_path.empty() && m_file == stdout ? std::string("stdout") : m_path, error);
}

void writeFailedAt(const std::string& path, int error) {
  const WriteFailure failure{path, error != 0 ? error : EIO};
  if (g_writeFailure.error == 0) g_writeFailure = failure;
  if (!g_writeFailureStop || g_inWriteFailureStop) return;
  g_inWriteFailureStop = true;
  g_writeFailureStop(failure);  // normally ends the run by its stop
  g_inWriteFailureStop = false;
}

const WriteFailure& firstWriteFailure() { return g_writeFailure; }

void markWriteFailureTold() { g_writeFailure.told = true; }

std::string writeFailureReason(int error) {
  switch (error) {
    case ENOSPC:
      return "нет места на диске";
    case EDQUOT:
      return "превышена дисковая квота";
    case EFBIG:
      return "превышен допустимый размер файла";
    case EIO:
      return "ошибка ввода-вывода";
    case EROFS:
      return "диск только для чтения";
    default:
      return "ошибка записи (код " + std::to_string(error) + ")";
  }
}

void setWriteFailureStop(std::function<void(const WriteFailure&)> stop) { g_writeFailureStop = std::move(stop); }

void markRunOutputFile(const std::string& path) { runOutputFiles().push_back(path); }

void resetWriteFailures() {
  runOutputFiles().clear();
  g_writeFailure = {};
  g_writeFailureStop = nullptr;
  g_inWriteFailureStop = false;
}

void discardUnfinishedFiles() {
  const std::vector<KernelFile*> open = openWrites();
  for (KernelFile* f : open) {
    if (!f->m_file || f->m_borrowed) continue;
    bool keep = false;
    if (isRunOutputFile(f->m_path)) {
      struct stat st {};
      keep = std::fflush(f->m_file) == 0 && std::ferror(f->m_file) == 0 && ::fstat(fileno(f->m_file), &st) == 0 &&
             st.st_size > 0;
    }
    if (keep) continue;
    const std::string path = f->m_path;
    f->m_written = false;  // its loss is the stop's own: no second failure to record
    f->closeFile(false);
    dropReadCopy(path);
    removePlain(path);
  }
}

std::size_t openWrittenFileCount() { return openWrites().size(); }

void KernelFile::closeAndDelete() {
  const bool owned = m_file && !m_borrowed;
  const std::string path = m_path;
  close();
  dropReadCopy(path);
  if (owned) removePlain(path);
}

std::int32_t lastOpenStatus() { return g_lastOpenStatus; }

void OpenReadWriteFile(KernelFile& f, std::string_view name) {
  g_lastOpenStatus = openKernelFile(f, name, "w+");
  if (g_lastOpenStatus != 0)
    failOpen("Ошибка открытия для чтения/записи внутреннего файла системы:", name, g_lastOpenStatus);
}

void OpenWriteFile(KernelFile& f, std::string_view name) {
  g_lastOpenStatus = openKernelFile(f, name, "w");
  if (g_lastOpenStatus != 0) failOpen("Ошибка открытия или записи внутреннего файла системы:", name, g_lastOpenStatus);
}

std::int16_t OpenOldAppend(KernelFile& f, std::string_view name) {
  f.close();
  const std::string path = trimmed(name);
  // "a" would create a missing file; the existing one is wanted.
  if (path.empty() || access(path.c_str(), F_OK) != 0) return static_cast<std::int16_t>(ENOENT);
  const int status = openKernelFile(f, path, "a");
  return static_cast<std::int16_t>(status);
}

int OpenOldRead(KernelFile& f, std::string_view name) { return openKernelFile(f, name, "r"); }

std::shared_ptr<const std::string> fileBytes(std::string_view name) {
  const std::string path = trimmed(name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  if (st.st_size == 0) {
    // Nothing to keep, but it must be a file that opens.
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return nullptr;
    std::fclose(in);
    return std::make_shared<const std::string>();
  }
  if (auto bytes = readCopy(path, st)) return bytes;
  std::FILE* in = std::fopen(path.c_str(), "r");  // too large to keep: read for this caller only
  if (!in) return nullptr;
  auto bytes = std::make_shared<std::string>();
  char buf[65536];
  for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes->append(buf, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return nullptr;
  return bytes;
}

void setWritesLater(bool on) {
  g_writesLater = on;
  if (!on) laterFiles().clear();
}

bool writesLater() { return g_writesLater; }

// Whether an open for writing may succeed: a file or folder the run cannot
// write is opened at once, so that its failure stops the run where it
// always has, with the same message and status.
static bool mayWrite(const std::string& path) {
  if (::access(path.c_str(), W_OK) == 0) return true;
  if (errno != ENOENT) return false;
  const std::string dir = DirPart(path);
  return ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0;
}

void openLaterFile(KernelFile& f, std::string_view name) {
  if (!g_writesLater || !mayWrite(trimmed(name))) return OpenWriteFile(f, name);
  f.close();
  g_lastOpenStatus = 0;
  f.m_file = ::open_memstream(&f.m_memory, &f.m_memorySize);
  if (!f.m_file) return OpenWriteFile(f, name);  // no memory for it: written at once
  f.m_later = true;
  f.m_borrowed = false;
  f.m_path = trimmed(name);
  f.m_written = false;
  f.m_lastLineLength = -1;
  f.m_writing = false;
  f.m_failed = false;
}

void writeLaterFiles() {
  while (!laterFiles().empty()) {
    const auto [path, text] = std::move(laterFiles().front());
    laterFiles().erase(laterFiles().begin());
    KernelFile f;
    OpenWriteFile(f, path);
    f.writeText(text);
    f.close();
  }
}

std::size_t laterFileCount() { return laterFiles().size(); }

void DeleteFile(std::string_view name) {
  const std::string path = trimmed(name);
  dropReadCopy(path);
  dropLaterFile(path);
  removePlain(path);
}

void DeleteOldResults(std::string_view dir) {
  const std::string d = trimmed(dir);
  for (const char* name : kRunResultFiles) DeleteFile(d + name);
}

std::string AddSlashToDir(std::string_view text) {
  std::string s = trimmed(text);
  if (!s.empty() && s.back() != '/') s.push_back('/');
  return s;
}

std::string DirPart(std::string_view path) {
  const std::string p = trimmed(path);
  const auto pos = p.rfind('/');
  return pos == std::string::npos ? std::string() : p.substr(0, pos + 1);
}

std::string FileNamePart(std::string_view path) {
  const std::string p = trimmed(path);
  const auto pos = p.rfind('/');
  return pos == std::string::npos ? p : p.substr(pos + 1);
}

std::string ProgramDir() { return DirPart(GetArgText(0, static_cast<int>(kPathWidth))); }

std::string GetTmpDir() {
  const char* v = std::getenv("TMPDIR");
  const std::string value = v ? trimmed(v) : std::string();
  if (isBlank(value)) return "/tmp/";
  return value + "/";
}

int CopyTextFile(std::string_view source, std::string_view target) {
  KernelFile in;
  KernelFile out;
  if (OpenOldRead(in, source) != 0) return 1;
  if (openKernelFile(out, target, "w") != 0) return 1;
  std::string line;
  while (in.readLine(line)) {
    if (line.size() > 1000) line.resize(1000);
    if (!out.writeLine(trimRight(line))) return 1;
  }
  if (std::ferror(in.handle())) return 1;
  out.flush();
  return std::ferror(out.handle()) ? 1 : 0;
}

void ClearErroutTest() { Opt.ERROUT_TEST = 0; }

}  // namespace vz::kernel::frame
